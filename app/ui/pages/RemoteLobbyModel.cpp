#include "app/ui/pages/RemoteLobbyModel.h"
#include "app/ui/components/LobbySimulatorCard.h"
#include "app/ui/components/LobbySimulatorList.h"

RemoteLobbyModel::RemoteLobbyModel(QObject* parent) : QObject(parent), _simulators(new LobbySimulatorList(this)) {
    connect(_simulators, &LobbySimulatorList::card_pressed, this, &RemoteLobbyModel::select_simulator);
    // Cards come with announcements and go when their simulator falls silent.
    connect(_simulators, &LobbySimulatorList::count_changed, this, [this] {
        set_next_visible(_simulators->rowCount() > MAX_VISIBLE_CARDS);
        if (_simulators->rowCount() == 0 && _description == QLatin1String(FOUND_TEXT)) set_description(QLatin1String(SELECT_TEXT));
    });
}

void RemoteLobbyModel::set_description(const QString& text) {
    if (_description == text) return;
    _description = text;
    emit description_changed();
}

void RemoteLobbyModel::set_next_visible(bool on) {
    if (_next_visible == on) return;
    _next_visible = on;
    emit next_visible_changed();
}

void RemoteLobbyModel::set_downloads_visible(bool on) {
    if (_downloads_visible == on) return;
    _downloads_visible = on;
    emit downloads_visible_changed();
}

void RemoteLobbyModel::set_server_ip(const QString& ip) {
    if (_server_ip == ip) return;
    _server_ip = ip;
    emit fields_changed();
}

void RemoteLobbyModel::set_server_port(int port) {
    port = qBound(MIN_PORT, port, MAX_PORT);
    if (_server_port == port) return;
    _server_port = port;
    emit fields_changed();
}

void RemoteLobbyModel::set_http_port(int port) {
    port = qBound(MIN_PORT, port, MAX_PORT);
    if (_http_port == port) return;
    _http_port = port;
    emit fields_changed();
}

void RemoteLobbyModel::take_port_settings(const QVariantMap& settings) {
    const QString ip = settings.value(QStringLiteral("serverIP")).toString();
    if (!ip.isEmpty()) set_server_ip(ip);
    set_server_port(settings.value(QStringLiteral("serverPort"), DEFAULT_SERVER_PORT).toInt());
    set_http_port(settings.value(QStringLiteral("httpPort"), DEFAULT_HTTP_PORT).toInt());
}

void RemoteLobbyModel::add_simulator(const QVariantMap& info) {
    const QString key = LobbySimulatorList::server_key(info);
    if (!_simulators->add(LobbySimulatorList::simulator_entry(info), key)) return;
    set_description(QLatin1String(FOUND_TEXT));
}

void RemoteLobbyModel::select_simulator(const QString& server_key) {
    if (_selected_server_key != server_key) {
        _selected_server_key = server_key;
        emit selected_server_key_changed();
    }
    const LobbySimulatorCard* card = _simulators->find(server_key);
    if (!card) {
        set_description(QLatin1String(SELECT_TEXT));
    } else {
        const QVariantMap e = card->entry();
        set_server_ip(e.value(QStringLiteral("ip")).toString());
        set_server_port(e.value(QStringLiteral("serverPort"), DEFAULT_SERVER_PORT).toInt());
        set_http_port(e.value(QStringLiteral("httpPort"), DEFAULT_HTTP_PORT).toInt());
        set_description(QString::fromLatin1(DETAILS_TEXT)
                            .arg(e.value(QStringLiteral("name"), QStringLiteral("Simulator")).toString(),
                                 e.value(QStringLiteral("ip")).toString())
                            .arg(e.value(QStringLiteral("serverPort"), 0).toInt())
                            .arg(e.value(QStringLiteral("httpPort"), 0).toInt()));
    }
    _simulators->set_selected_key(server_key);
}

void RemoteLobbyModel::forget_simulators() {
    _simulators->clear();
    emit simulators_forgotten();
}

void RemoteLobbyModel::refresh() {
    forget_simulators();
    set_description(QLatin1String(SEARCHING_TEXT));
}

void RemoteLobbyModel::toggle_settings() {
    _settings_visible = !_settings_visible;
    emit settings_visible_changed();
}

QString RemoteLobbyModel::connect_address() {
    set_description(QLatin1String(LOADING_TEXT));
    const QString address = _server_ip.trimmed();
    if (address.isEmpty()) set_description(QLatin1String(NO_IP_TEXT));
    return address;
}

void RemoteLobbyModel::disconnected() {
    set_downloads_visible(false);
    forget_simulators();
    set_description(QLatin1String(SELECT_TEXT));
}
