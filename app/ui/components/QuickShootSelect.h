#pragma once
// The quick-shoot picker, a popup of the Home page: the roster's shooters
// enabled for quick shoot, of whom the user picks some within the selected
// module's shooter limits. Start hands deep copies of the picked records,
// in roster order, to whoever listens to start_requested. The Home page
// opens it on every peer; Start and Cancel are RPCs that run on every peer.
// A tap on a shooter goes to the simulator, which alone decides the choice
// (taps that cross under the maximum would otherwise settle differently on
// each peer) and sends the result to the remotes.
//
// The layout shows the model's `shooters` (a button per offered shooter,
// named by its id, its look following the row's choice) and binds Start to
// its `start_enabled`.
#include "app/ScenePaths.h"
#include "app/ui/components/PopupPanel.h"
#include "app/ui/components/QuickShootModel.h"
#include <QHash>
#include <QPointer>

class IconButton;

class QuickShootSelect : public PopupPanel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QuickShootModel* model READ model CONSTANT)
public:
    explicit QuickShootSelect(QQuickItem* parent = nullptr);
    static constexpr const char* SCENE_PATH = ScenePaths::QUICK_SHOOT_SELECT;
    static constexpr const char* NONE_ENABLED_TEXT = "No shooters enabled for Quick Shoot. Enable them in Shooters.";

    // The grid's buttons as its view made them, by shooter id.
    QHash<QString, QPointer<IconButton>> _button_by_id;

    QuickShootModel* model() { return &_model; }

    // Fills and shows the popup (on every peer, as Home calls it).
    Q_INVOKABLE void open();

    void _get_module_limits();
    void _populate_grid();
    QVariantList _get_selected_shooters() const;

    // RPCs: Start and Cancel on every peer; a toggle runs on the simulator alone.
    Q_INVOKABLE void _rpc_toggle_shooter(const QString& shooter_id);
    // The simulator's choice, in grid order, to the remotes.
    Q_INVOKABLE void _rpc_apply_selected_shooters(const QStringList& shooter_ids);
    Q_INVOKABLE void _rpc_start_pressed();
    Q_INVOKABLE void _rpc_cancel_pressed();

    // On the peer where the user acted.
    Q_INVOKABLE void _on_shooter_button_up(const QString& shooter_id);
    Q_INVOKABLE void _on_start_button_up();
    Q_INVOKABLE void _on_cancel_button_up();
    // A button the grid's view made: it joins the scene tree.
    Q_INVOKABLE void _on_shooter_button_added(QQuickItem* button);

    void _ready() override;

signals:
    void start_requested(const QVariantList& selected_shooters);

private:
    QVariantList quick_shoot_roster() const;
    QuickShootModel _model;
};
