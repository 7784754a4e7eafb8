#pragma once
// The rows of a list model that a scrolled view can see: `first` and the
// `count` rows after it. A view over a long list makes delegates for these
// rows only and places each at its `source_row`.
#include <QSortFilterProxyModel>
#include <QtQml/qqmlregistration.h>

class ListWindow : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the page that holds the list")
    Q_PROPERTY(int first READ first WRITE set_first NOTIFY window_changed)
    Q_PROPERTY(int count READ count WRITE set_count NOTIFY window_changed)
    // Changes whenever rows come, go or move, so positions bound to `source_row` are read again.
    Q_PROPERTY(int revision READ revision NOTIFY revision_changed)
public:
    explicit ListWindow(QObject* parent = nullptr);

    void set_source(QAbstractItemModel* model);
    int first() const { return _first; }
    void set_first(int first);
    int count() const { return _count; }
    void set_count(int count);
    int revision() const { return _revision; }
    // Shows the rows of a view scrolled by `offset` with `viewport` in
    // sight, rows `pitch` apart, and a few rows either side.
    Q_INVOKABLE void show(double offset, double viewport, double pitch);
    // The source model's row of the window's row `row`; -1 when there is none.
    Q_INVOKABLE int source_row(int row) const;

signals:
    void window_changed();
    void revision_changed();

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

private:
    static constexpr int MARGIN_ROWS = 3;
    void bump();
    int _first = 0;
    int _count = 0;
    int _revision = 0;
};
