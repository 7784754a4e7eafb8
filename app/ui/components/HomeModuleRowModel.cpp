#include "app/ui/components/HomeModuleRowModel.h"

QVariant HomeModuleRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _entries.size()) return {};
    const Entry& e = _entries[index.row()];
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
    endResetModel();
}

const HomeModuleRowModel::Entry* HomeModuleRowModel::entry(const QString& key) const {
    for (const Entry& e : _entries)
        if (e.key == key) return &e;
    return nullptr;
}
