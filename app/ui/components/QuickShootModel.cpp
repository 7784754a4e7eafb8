#include "app/ui/components/QuickShootModel.h"
#include <QSet>

QuickShootModel::QuickShootModel(QObject* parent) : QObject(parent), _shooters(new ShooterListModel(this)) {}

void QuickShootModel::set_limits(int min, int max) {
    _min = min;
    _max = max;
    update_start();
}

void QuickShootModel::offer(const QList<QPair<QVariantMap, QString>>& rows) {
    _shooters->reset(rows);   // rows without an id are left out
    update_start();
}

bool QuickShootModel::toggle(const QString& id) {
    const QString key = id.trimmed();
    if (!_shooters->contains(key)) return false;
    const bool on = !_shooters->chosen(key);
    if (on && _max > 0 && _shooters->chosen_ids().size() >= _max) return false;
    _shooters->set_chosen(key, on);
    update_start();
    return true;
}

bool QuickShootModel::take(const QStringList& ids) {
    QSet<QString> chosen;
    for (const QString& id : ids)
        if (_shooters->contains(id)) chosen.insert(id);
    if (_max > 0 && chosen.size() > _max) return false;
    for (const QString& id : _shooters->ids()) _shooters->set_chosen(id, chosen.contains(id));
    update_start();
    return true;
}

bool QuickShootModel::fits_limits(int count) const { return count >= _min && (_max <= 0 || count <= _max); }

void QuickShootModel::update_start() {
    const bool on = fits_limits(int(_shooters->chosen_ids().size()));
    if (_start_enabled == on) return;
    _start_enabled = on;
    emit start_enabled_changed();
}
