#pragma once
// A list of shooters as its page shows it: each row a shooter's record, the
// text its button shows and whether it is chosen. Rows are named by the
// record's trimmed id, so a view's button for a row can carry that id as its
// node name and have the same path on every peer.
#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class ShooterListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the page that holds the list")
    Q_PROPERTY(int count READ count NOTIFY count_changed)
public:
    enum Role { ShooterIdRole = Qt::UserRole + 1,
                LabelRole,
                ChosenRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(_rows.size()); }
    QStringList ids() const;
    QStringList labels() const;
    QList<QVariantMap> records() const;
    bool contains(const QString& id) const { return row_of(id) >= 0; }
    int row_of(const QString& id) const;
    // The row's record; empty when no row has the id.
    QVariantMap record(const QString& id) const;
    QString label(const QString& id) const;
    bool chosen(const QString& id) const;
    QStringList chosen_ids() const;

    // Adds a row for a record that has an id; false when the id is blank or listed.
    bool append(const QVariantMap& record, const QString& label);
    void reset(const QList<QPair<QVariantMap, QString>>& rows);
    bool remove(const QString& id);
    void set_record(const QString& id, const QVariantMap& record);
    void set_label(const QString& id, const QString& label);
    void set_chosen(const QString& id, bool on);

signals:
    void count_changed();

private:
    struct Row {
        QString id;
        QVariantMap record;
        QString label;
        bool chosen = false;
    };
    void changed(int row, const QList<int>& roles);
    QList<Row> _rows;
};
