#pragma once
// The modules a row shows, in display order: key, registry record and card
// picture of each. The row's strip makes one card per entry, named by key.
#include <QAbstractListModel>
#include <QImage>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class HomeModuleRowModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each row makes its own.")
public:
    struct Entry {
        QString key;
        QVariantMap record;
        QImage art;
    };
    enum Role { KeyRole = Qt::UserRole + 1,
                RecordRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(_entries.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces every entry: the strip drops its cards and makes the new ones.
    void set_entries(const QList<Entry>& entries);
    const Entry* entry(const QString& key) const;

private:
    QList<Entry> _entries;
};
