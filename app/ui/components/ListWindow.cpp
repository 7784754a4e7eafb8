#include "app/ui/components/ListWindow.h"
#include <cmath>

ListWindow::ListWindow(QObject* parent) : QSortFilterProxyModel(parent) {
    for (auto sig : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(this, sig, this, &ListWindow::bump);
    connect(this, &QAbstractItemModel::modelReset, this, &ListWindow::bump);
    connect(this, &QAbstractItemModel::layoutChanged, this, &ListWindow::bump);
}

void ListWindow::bump() {
    ++_revision;
    emit revision_changed();
}

void ListWindow::set_source(QAbstractItemModel* model) {
    if (sourceModel() == model) return;
    setSourceModel(model);
    // A row that comes or goes before the window moves the rows after it.
    if (model) {
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { invalidateFilter(); bump(); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { invalidateFilter(); bump(); });
    }
}

void ListWindow::set_first(int first) {
    first = qMax(0, first);
    if (_first == first) return;
    _first = first;
    invalidateFilter();
    emit window_changed();
}

void ListWindow::set_count(int count) {
    count = qMax(0, count);
    if (_count == count) return;
    _count = count;
    invalidateFilter();
    emit window_changed();
}

void ListWindow::show(double offset, double viewport, double pitch) {
    if (!(pitch > 0)) return;
    set_first(int(std::floor(offset / pitch)) - MARGIN_ROWS);
    set_count(int(std::ceil(viewport / pitch)) + 2 * MARGIN_ROWS + 1);
}

int ListWindow::source_row(int row) const {
    const QModelIndex i = mapToSource(index(row, 0));
    return i.isValid() ? i.row() : -1;
}

bool ListWindow::filterAcceptsRow(int source_row, const QModelIndex&) const {
    return source_row >= _first && source_row < _first + _count;
}
