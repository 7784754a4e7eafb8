#pragma once
// The quick-shoot picker's state and rules, apart from any tree or peer:
// the offered shooters (the grid's rows, a row chosen while selected), the
// selected module's shooter limits, the toggle that keeps within the
// maximum and whether Start may be pressed. The picker's peer table runs the
// toggle on the simulator alone and hands its choice to the remotes.
#include "app/controllers/setup/ShooterListModel.h"
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QuickShootModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the quick-shoot picker")
    Q_PROPERTY(ShooterListModel* shooters READ shooters CONSTANT)
    Q_PROPERTY(bool start_enabled READ start_enabled NOTIFY start_enabled_changed)
public:
    explicit QuickShootModel(QObject* parent = nullptr);

    ShooterListModel* shooters() const { return _shooters; }
    bool start_enabled() const { return _start_enabled; }
    // The chosen ids in the grid's order.
    QStringList selected() const { return _shooters->chosen_ids(); }

    // max 0 or less: no maximum.
    void set_limits(int min, int max);
    // New rows, none chosen.
    void offer(const QList<QPair<QVariantMap, QString>>& rows);
    // Selects or deselects an offered shooter; a selection past the maximum
    // is refused without a message. False when nothing changed.
    bool toggle(const QString& id);
    // The simulator's choice: false (and nothing taken) when it is past the maximum.
    bool take(const QStringList& ids);
    bool fits_limits(int count) const;

signals:
    void start_enabled_changed();

private:
    void update_start();
    ShooterListModel* _shooters;
    int _min = 1;
    int _max = 0;
    bool _start_enabled = false;
};
