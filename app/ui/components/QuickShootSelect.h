#pragma once
// The quick-shoot picker, a popup of the Home page: the roster's shooters
// enabled for quick shoot, of whom the user picks some within the selected
// module's shooter limits. Start hands deep copies of the picked records,
// in roster order, to whoever listens to start_requested. The Home page
// opens it on every peer; every tap in it is an RPC that runs on every peer.
//
// Children the layout gives: "Panel/Scroll/Grid" (the buttons),
// "Panel/Buttons/StartButton" and "Panel/Buttons/CancelButton".
#include "app/ui/components/PopupPanel.h"
#include <QHash>
#include <QPointer>
#include <QSet>

class IconButton;

class QuickShootSelect : public PopupPanel {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit QuickShootSelect(QQuickItem* parent = nullptr);
    static constexpr const char* SCENE_PATH = "app/ui/components/QuickShootSelect";
    static constexpr const char* NONE_ENABLED_TEXT = "No shooters enabled for Quick Shoot. Enable them in Shooters.";

    int _min_shooters = 1;
    int _max_shooters = 0;   // 0 or less: no maximum
    QSet<QString> _selected_ids;
    QHash<QString, QPointer<IconButton>> _button_by_id;

    // Fills and shows the popup (on every peer, as Home calls it).
    Q_INVOKABLE void open();
    QQuickItem* grid() const;
    QQuickItem* start_button() const;

    void _get_module_limits();
    void _populate_grid();
    void _update_start_button();
    QVariantList _get_selected_shooters() const;

    // RPCs: any peer, also run locally.
    Q_INVOKABLE void _rpc_toggle_shooter(const QString& shooter_id);
    Q_INVOKABLE void _rpc_start_pressed();
    Q_INVOKABLE void _rpc_cancel_pressed();

    void _enter_tree() override;
    void _ready() override;

signals:
    void start_requested(const QVariantList& selected_shooters);

private slots:
    void _on_start_button_up();
    void _on_cancel_button_up();

private:
    void _on_shooter_button_up(IconButton* button);
    bool fits_limits(int count) const;
    QVariantList quick_shoot_roster() const;
};
