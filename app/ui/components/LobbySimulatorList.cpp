#include "app/ui/components/LobbySimulatorList.h"
#include <QNetworkAccessManager>
#include <algorithm>

LobbySimulatorList::LobbySimulatorList(QObject* parent) : QAbstractListModel(parent), _http(new QNetworkAccessManager(this)) {}

QString LobbySimulatorList::server_key(const QVariantMap& info) {
    return QStringLiteral("%1:%2:%3")
        .arg(info.value(QStringLiteral("ip")).toString())
        .arg(info.value(QStringLiteral("serverPort"), 0).toInt())
        .arg(info.value(QStringLiteral("httpPort"), 0).toInt());
}

QVariantMap LobbySimulatorList::simulator_entry(const QVariantMap& info) {
    QVariantMap entry = info;
    QString path = info.value(QStringLiteral("thumbnailPath")).toString().trimmed();
    if (path.isEmpty()) return entry;
    if (path.startsWith(QLatin1Char('/'))) path = path.mid(1);
    entry.insert(QStringLiteral("thumbnail_url"), QStringLiteral("http://%1:%2/%3")
                                                      .arg(info.value(QStringLiteral("ip")).toString())
                                                      .arg(info.value(QStringLiteral("httpPort"), 8080).toInt())
                                                      .arg(path));
    return entry;
}

LobbySimulatorCard* LobbySimulatorList::find(const QString& key) const {
    for (LobbySimulatorCard* c : _cards)
        if (c->get_server_key() == key) return c;
    return nullptr;
}

bool LobbySimulatorList::add(const QVariantMap& entry, const QString& key) {
    if (LobbySimulatorCard* known = find(key)) {
        known->heard();
        return false;
    }
    if (_cards.size() >= MAX_SIMULATORS) {
        if (_since_full_log >= FULL_LOG_INTERVAL) {
            _since_full_log = 0.0;
            qWarning("Remote lobby: %d simulators listed; ignoring %s", MAX_SIMULATORS, qUtf8Printable(key.left(80)));
        }
        return false;
    }
    auto* card = new LobbySimulatorCard(&_around, _http, this);
    card->setup(entry, key);
    connect(card, &LobbySimulatorCard::card_pressed, this, &LobbySimulatorList::card_pressed);
    beginInsertRows({}, int(_cards.size()), int(_cards.size()));
    _cards.append(card);
    endInsertRows();
    emit count_changed();
    return true;
}

void LobbySimulatorList::clear() {
    if (_cards.isEmpty()) return;
    beginResetModel();
    qDeleteAll(_cards);
    _cards.clear();
    endResetModel();
    emit count_changed();
}

void LobbySimulatorList::set_selected_key(const QString& key) {
    for (LobbySimulatorCard* c : std::as_const(_cards)) c->set_selected(c->get_server_key() == key);
}

void LobbySimulatorList::tick(double delta) {
    _since_full_log += delta;
    for (LobbySimulatorCard* c : std::as_const(_cards)) c->tick(delta);
    _remove_silent_cards();
    _start_thumbnail_requests();
}

void LobbySimulatorList::_remove_silent_cards() {
    for (int row = int(_cards.size()) - 1; row >= 0; --row) {
        if (_cards.at(row)->silence() < EXPIRY_SECONDS) continue;
        beginRemoveRows({}, row, row);
        LobbySimulatorCard* gone = _cards.takeAt(row);
        endRemoveRows();
        // Its delegate may still be drawn this frame.
        disconnect(gone, nullptr, this, nullptr);
        gone->deleteLater();
        if (_next_thumbnail > row) --_next_thumbnail;
        emit count_changed();
    }
}

int LobbySimulatorList::thumbnail_requests() const {
    return int(std::count_if(_cards.cbegin(), _cards.cend(), [](const LobbySimulatorCard* c) { return c->is_fetching(); }));
}

void LobbySimulatorList::_start_thumbnail_requests() {
    const int n = int(_cards.size());
    int running = thumbnail_requests();
    for (int i = 0; i < n && running < MAX_THUMBNAIL_REQUESTS; ++i) {
        const int row = (_next_thumbnail + i) % n;
        if (!_cards.at(row)->fetch_thumbnail()) continue;
        ++running;
        _next_thumbnail = (row + 1) % n;
    }
}

int LobbySimulatorList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(_cards.size()); }

QVariant LobbySimulatorList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _cards.size()) return {};
    LobbySimulatorCard* c = _cards.at(index.row());
    if (role == CardRole) return QVariant::fromValue(static_cast<QObject*>(c));
    if (role == KeyRole) return c->get_server_key();
    return {};
}

QHash<int, QByteArray> LobbySimulatorList::roleNames() const { return {{CardRole, "card"}, {KeyRole, "server_key"}}; }
