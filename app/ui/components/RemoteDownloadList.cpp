#include "app/ui/components/RemoteDownloadList.h"
#include "app/ui/components/RemoteDownloadCard.h"
#include "engine/SceneTree.h"
#include <QNetworkAccessManager>

RemoteDownloadList::RemoteDownloadList(SceneTree* tree, QObject* parent)
    : QAbstractListModel(parent), _tree(tree), _http(new QNetworkAccessManager(this)) {}

QList<RemoteDownloadCard*> RemoteDownloadList::cards() const { return _rows; }

void RemoteDownloadList::clear() {
    beginResetModel();
    for (RemoteDownloadCard* c : std::as_const(_rows)) {
        disconnect(c, nullptr, this, nullptr);
        delete c;
    }
    _rows.clear();
    endResetModel();
    _queue.clear();
    _pending = _next = _in_flight = 0;
    _failed = false;
    emit count_changed();
}

void RemoteDownloadList::add(const QVariantMap& info) {
    auto* card = new RemoteDownloadCard(_tree, _http, this);
    card->setup(info);
    connect(card, &RemoteDownloadCard::download_completed, this,
            [this, card](bool ok, const QVariantMap& i) { _on_download_completed(card, ok, i); });
    connect(card, &RemoteDownloadCard::status_changed, this, [this, card] { _row_changed(card, StatusRole); });
    connect(card, &RemoteDownloadCard::progress_changed, this, [this, card] { _row_changed(card, ProgressRole); });
    beginInsertRows({}, int(_rows.size()), int(_rows.size()));
    _rows.append(card);
    endInsertRows();
    _queue.append(card);
    emit count_changed();
}

void RemoteDownloadList::start() {
    _pending = int(_queue.size());
    _next = 0;
    _in_flight = 0;
    _failed = false;
    _start_next_download();
}

void RemoteDownloadList::_start_next_download() {
    while (_in_flight < MAX_CONCURRENT_DOWNLOADS && _next < _queue.size()) {
        RemoteDownloadCard* card = _queue.at(_next++);
        if (!card) continue;
        ++_in_flight;
        // What the running downloads may still write counts against the free space too.
        card->start_download([this] {
            qint64 reserved = 0;
            for (const QPointer<RemoteDownloadCard>& other : std::as_const(_queue))
                if (other) reserved += other->bytes_still_expected();
            return reserved;
        });
    }
}

void RemoteDownloadList::tick(double delta) {
    for (RemoteDownloadCard* c : std::as_const(_rows)) c->tick(delta);
}

void RemoteDownloadList::_on_download_completed(RemoteDownloadCard* card, bool success, const QVariantMap& info) {
    --_in_flight;
    if (success) {
        _pending = qMax(0, _pending - 1);
    } else {
        _failed = true;
        emit download_failed(info);
    }
    // The card has shown its last status for this frame.
    QPointer<RemoteDownloadCard> guard(card);
    _tree->call_deferred(this, [this, guard] { if (guard) _remove_row(guard); });
    _start_next_download();
    if (success && _pending == 0 && !_failed) emit all_succeeded();
}

void RemoteDownloadList::_remove_row(RemoteDownloadCard* card) {
    const int row = int(_rows.indexOf(card));
    if (row < 0) return;
    beginRemoveRows({}, row, row);
    _rows.removeAt(row);
    endRemoveRows();
    card->deleteLater();
    emit count_changed();
}

void RemoteDownloadList::_row_changed(RemoteDownloadCard* card, int role) {
    const int row = int(_rows.indexOf(card));
    if (row >= 0) emit dataChanged(index(row), index(row), {role});
}

int RemoteDownloadList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(_rows.size()); }

QVariant RemoteDownloadList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _rows.size()) return {};
    const RemoteDownloadCard* c = _rows.at(index.row());
    switch (role) {
    case LabelRole: return c->label();
    case StatusRole: return c->status();
    case ProgressRole: return c->progress();
    default: return {};
    }
}

QHash<int, QByteArray> RemoteDownloadList::roleNames() const {
    return {{LabelRole, "label"}, {StatusRole, "status"}, {ProgressRole, "progress"}};
}
