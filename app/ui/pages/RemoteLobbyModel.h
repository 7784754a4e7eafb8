#pragma once
// The remote lobby's state and rules, apart from any tree, peer or network
// service: the simulators heard of (one card each), the one tapped last, the
// address fields a tap fills, the status text, and which panels show. The
// page runs the connection attempt and writes its outcome here; the layout
// binds to what is here. A lobby has no peer to mirror: it is shown only
// while this remote has no simulator.
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class LobbySimulatorList;

class RemoteLobbyModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the remote lobby page")
    Q_PROPERTY(QString description READ description NOTIFY description_changed)
    Q_PROPERTY(bool next_visible READ next_visible NOTIFY next_visible_changed)
    Q_PROPERTY(bool settings_visible READ settings_visible NOTIFY settings_visible_changed)
    Q_PROPERTY(bool downloads_visible READ downloads_visible NOTIFY downloads_visible_changed)
    Q_PROPERTY(QString server_ip READ server_ip WRITE set_server_ip NOTIFY fields_changed)
    Q_PROPERTY(int server_port READ server_port WRITE set_server_port NOTIFY fields_changed)
    Q_PROPERTY(int http_port READ http_port WRITE set_http_port NOTIFY fields_changed)
    Q_PROPERTY(int min_port READ min_port CONSTANT)
    Q_PROPERTY(int max_port READ max_port CONSTANT)
    Q_PROPERTY(QString selected_server_key READ selected_server_key NOTIFY selected_server_key_changed)
    Q_PROPERTY(LobbySimulatorList* simulators READ simulators CONSTANT)
public:
    explicit RemoteLobbyModel(QObject* parent = nullptr);

    static constexpr int DEFAULT_SERVER_PORT = 45556;
    static constexpr int DEFAULT_HTTP_PORT = 8080;
    static constexpr int MIN_PORT = 1;
    static constexpr int MAX_PORT = 65535;
    static constexpr int MAX_VISIBLE_CARDS = 5;

    static constexpr const char* SELECT_TEXT = "Select a simulator from the list or enter server details in Settings.";
    static constexpr const char* FOUND_TEXT = "Select a simulator below, then tap Connect.\n\nTap settings for advanced options.";
    static constexpr const char* DETAILS_TEXT = "%1\n\nIP: %2\nServer port: %3\nHTTP port: %4";
    static constexpr const char* SEARCHING_TEXT = "Searching for simulators...";
    static constexpr const char* LOADING_TEXT = "Loading simulator info...";
    static constexpr const char* NO_IP_TEXT = "Enter a server IP.";
    static constexpr const char* UNAVAILABLE_TEXT = "Connection unavailable.";
    static constexpr const char* NO_RESPONSE_TEXT = "No response from simulator.";
    static constexpr const char* UPDATE_ALERT = "Remote App Update Required";
    static constexpr const char* UPDATE_TEXT =
        "Remote App Update Required\n\nPlease go to Settings > Remote on the main computer and scan the QR code to download the update.";
    static constexpr const char* CHECKING_TEXT = "Checking downloads...";
    static constexpr const char* FAILED_TEXT = "Download failed. Please retry.";
    static constexpr const char* CONNECTED_TEXT = "Connected.";

    QString description() const { return _description; }
    bool next_visible() const { return _next_visible; }
    bool settings_visible() const { return _settings_visible; }
    bool downloads_visible() const { return _downloads_visible; }
    QString server_ip() const { return _server_ip; }
    void set_server_ip(const QString& ip);
    int server_port() const { return _server_port; }
    void set_server_port(int port);   // bounded to MIN_PORT..MAX_PORT
    int http_port() const { return _http_port; }
    void set_http_port(int port);
    int min_port() const { return MIN_PORT; }
    int max_port() const { return MAX_PORT; }
    QString selected_server_key() const { return _selected_server_key; }
    LobbySimulatorList* simulators() const { return _simulators; }

    // The fields from the saved port settings: the last attempt's address
    // when there is one, the ports or their defaults.
    void take_port_settings(const QVariantMap& settings);
    // The page's handlers' rules. A simulator announced itself
    // (`_on_server_found`, every announcement, repeats included).
    void add_simulator(const QVariantMap& info);
    // A card was tapped (`_on_card_pressed`): the fields take its simulator, the text its details.
    void select_simulator(const QString& server_key);
    // "Refresh": the simulators found are forgotten; the selection and the fields stay.
    void refresh();
    // The settings button shows or hides the manual fields.
    Q_INVOKABLE void toggle_settings();
    // The start of "Connect": the address to try, or "" when there is none to try.
    QString connect_address();
    // The connection ended: no simulators, no downloads, the opening text.
    void disconnected();
    // The attempt's status text, and whether its downloads show.
    void set_description(const QString& text);
    void set_downloads_visible(bool on);

signals:
    void description_changed();
    void next_visible_changed();
    void settings_visible_changed();
    void downloads_visible_changed();
    void fields_changed();
    void selected_server_key_changed();
    // The row's cards went: the page puts the row back at its start.
    void simulators_forgotten();

private:
    void forget_simulators();
    void set_next_visible(bool on);

    LobbySimulatorList* _simulators;
    QString _description = QLatin1String(SELECT_TEXT);
    bool _next_visible = false;
    bool _settings_visible = false;
    bool _downloads_visible = false;
    QString _server_ip;
    int _server_port = DEFAULT_SERVER_PORT;
    int _http_port = DEFAULT_HTTP_PORT;
    QString _selected_server_key;
};
