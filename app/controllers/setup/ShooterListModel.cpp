/*
 * Keeps the shooters as rows in memory and tells the views about each change they can see. Ids are
 * unique and never empty, because append and reset skip records that would break this. The methods
 * that take an id find their row through row_of, a search from the first row on. Changes in the
 * number of rows go between the model's begin and end calls and are followed by count_changed.
 */
#include "app/controllers/setup/ShooterListModel.h"
#include "app/controllers/setup/SetupShooterRecords.h"

// A flat list: a valid parent is a row, and rows have no children.
int ShooterListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant ShooterListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    const Row& r = _rows.at(index.row());
    switch (role) {
    case ShooterIdRole: return r.id;
    case Qt::DisplayRole:
    case LabelRole: return r.label;
    case ChosenRole: return r.chosen;
    default: return {};
    }
}

QHash<int, QByteArray> ShooterListModel::roleNames() const {
    return {{ShooterIdRole, "shooter_id"}, {LabelRole, "label"}, {ChosenRole, "chosen"}};
}

QStringList ShooterListModel::ids() const {
    QStringList out;
    for (const Row& r : _rows) out << r.id;
    return out;
}

QStringList ShooterListModel::labels() const {
    QStringList out;
    for (const Row& r : _rows) out << r.label;
    return out;
}

QList<QVariantMap> ShooterListModel::records() const {
    QList<QVariantMap> out;
    for (const Row& r : _rows) out << r.record;
    return out;
}

int ShooterListModel::row_of(const QString& id) const {
    // Trimmed like the stored ids, so " a1 " finds the row "a1".
    const QString key = id.trimmed();
    if (key.isEmpty()) return -1;
    for (int i = 0; i < count(); ++i)
        if (_rows.at(i).id == key) return i;
    return -1;
}

QVariantMap ShooterListModel::record(const QString& id) const {
    const int row = row_of(id);
    return row < 0 ? QVariantMap() : _rows.at(row).record;
}

QString ShooterListModel::label(const QString& id) const {
    const int row = row_of(id);
    return row < 0 ? QString() : _rows.at(row).label;
}

bool ShooterListModel::chosen(const QString& id) const {
    const int row = row_of(id);
    return row >= 0 && _rows.at(row).chosen;
}

QStringList ShooterListModel::chosen_ids() const {
    QStringList out;
    for (const Row& r : _rows)
        if (r.chosen) out << r.id;
    return out;
}

bool ShooterListModel::append(const QVariantMap& record, const QString& label) {
    const QString id = SetupShooterRecords::id_of(record);
    if (id.isEmpty() || contains(id)) return false;
    // Has to run before the row is added, with the new row's index as first and last: 3 rows give
    // 3 and 3.
    beginInsertRows({}, count(), count());
    _rows.append(Row{id, record, label});
    endInsertRows();
    emit count_changed();
    return true;
}

void ShooterListModel::reset(const QList<QPair<QVariantMap, QString>>& rows) {
    beginResetModel();
    _rows.clear();
    for (const auto& [record, label] : rows) {
        const QString id = SetupShooterRecords::id_of(record);
        // contains sees the rows taken so far, so the first of two records with the same id wins.
        // Every row starts as not chosen.
        if (id.isEmpty() || contains(id)) continue;
        _rows.append(Row{id, record, label});
    }
    endResetModel();
    emit count_changed();
}

bool ShooterListModel::remove(const QString& id) {
    const int row = row_of(id);
    if (row < 0) return false;
    beginRemoveRows({}, row, row);
    _rows.removeAt(row);
    endRemoveRows();
    emit count_changed();
    return true;
}

void ShooterListModel::changed(int row, const QList<int>& roles) {
    const QModelIndex i = index(row);
    emit dataChanged(i, i, roles);
}

// The id names the row; a record without one keeps the row's.
void ShooterListModel::set_record(const QString& id, const QVariantMap& record) {
    const int row = row_of(id);
    if (row < 0) return;
    QVariantMap r = record;
    if (SetupShooterRecords::id_of(r).isEmpty()) r.insert(QStringLiteral("id"), _rows.at(row).id);
    // No dataChanged here, since no role serves the record. A new name reaches the button only
    // through set_label.
    _rows[row].record = r;
}

void ShooterListModel::set_label(const QString& id, const QString& label) {
    const int row = row_of(id);
    if (row < 0 || _rows.at(row).label == label) return;
    _rows[row].label = label;
    // Both roles are named because data answers both with the label.
    changed(row, {LabelRole, Qt::DisplayRole});
}

void ShooterListModel::set_chosen(const QString& id, bool on) {
    const int row = row_of(id);
    // Setting the present state again sends no signal, so views do not update for nothing.
    if (row < 0 || _rows.at(row).chosen == on) return;
    _rows[row].chosen = on;
    changed(row, {ChosenRole});
}
