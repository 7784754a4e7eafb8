#pragma once
// The modules a row shows, in display order, each with its key and registry
// record. Cards are made only for the entries that are or were near the
// visible part of the strip: the model's rows are that shown run of entries
// (`first_shown` … `last_shown`, one run that only grows until the next
// fill), so the strip makes a card for each row, named by its key, and a
// spacer on either side stands in for the entries without a card.
#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class HomeModuleRowModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each row makes its own.")
    // Every entry of the row, with or without its card.
    Q_PROPERTY(int count READ count NOTIFY shown_changed)
    // Entries before and after the shown run.
    Q_PROPERTY(int before_shown READ before_shown NOTIFY shown_changed)
    Q_PROPERTY(int after_shown READ after_shown NOTIFY shown_changed)
public:
    struct Entry {
        QString key;
        QVariantMap record;
    };
    enum Role { KeyRole = Qt::UserRole + 1,
                RecordRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : shown_count(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces every entry; none is shown until `show` asks.
    void set_entries(const QList<Entry>& entries);
    // Widens the shown run to take in entries first … last (clamped); true
    // when it grew. The strip makes the new cards before this returns.
    bool show(int first, int last);

    int count() const { return int(_entries.size()); }
    int first_shown() const { return _first; }
    int last_shown() const { return _first + shown_count() - 1; }
    int shown_count() const { return _shown; }
    int before_shown() const { return _shown ? _first : count(); }
    int after_shown() const { return _shown ? count() - 1 - last_shown() : 0; }
    // Sets one field in the record of every entry, with or without its card.
    void set_field(const QString& field, const QVariant& value);
    // Position of the key's entry in the row, or -1.
    int slot_of(const QString& key) const;
    const Entry* entry(const QString& key) const;
    const Entry* entry_at(int slot) const { return slot >= 0 && slot < count() ? &_entries[slot] : nullptr; }

signals:
    void shown_changed();

private:
    QList<Entry> _entries;
    int _first = 0;
    int _shown = 0;
};
