#include "app/ui/components/HomeModuleRowModel.h"

QVariant HomeModuleRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _shown) return {};
    const Entry& e = _entries[_first + index.row()];
    switch (role) {
    case KeyRole: return e.key;
    case RecordRole: return e.record;
    default: return {};
    }
}

QHash<int, QByteArray> HomeModuleRowModel::roleNames() const { return {{KeyRole, "key"}, {RecordRole, "record"}}; }

void HomeModuleRowModel::set_entries(const QList<Entry>& entries) {
    beginResetModel();
    _entries = entries;
    _first = 0;
    _shown = 0;
    endResetModel();
    emit shown_changed();
}

bool HomeModuleRowModel::show(int first, int last) {
    first = qMax(0, first);
    last = qMin(count() - 1, last);
    if (first > last) return false;
    if (_shown == 0) {
        beginInsertRows({}, 0, last - first);
        _first = first;
        _shown = last - first + 1;
        endInsertRows();
        emit shown_changed();
        return true;
    }
    bool grew = false;
    if (first < _first) {
        beginInsertRows({}, 0, _first - first - 1);
        _shown += _first - first;
        _first = first;
        endInsertRows();
        grew = true;
    }
    if (last > last_shown()) {
        const int added = last - last_shown();
        beginInsertRows({}, _shown, _shown + added - 1);
        _shown += added;
        endInsertRows();
        grew = true;
    }
    if (grew) emit shown_changed();
    return grew;
}

void HomeModuleRowModel::set_field(const QString& field, const QVariant& value) {
    for (Entry& e : _entries) e.record.insert(field, value);
    if (_shown > 0) emit dataChanged(index(0), index(_shown - 1), {RecordRole});
}

int HomeModuleRowModel::slot_of(const QString& key) const {
    for (int i = 0; i < _entries.size(); ++i)
        if (_entries[i].key == key) return i;
    return -1;
}

const HomeModuleRowModel::Entry* HomeModuleRowModel::entry(const QString& key) const {
    const int slot = slot_of(key);
    return slot < 0 ? nullptr : &_entries[slot];
}
