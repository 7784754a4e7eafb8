#pragma once
// One simulator found on the network, as the lobby shows it: its name and
// its live screenshot, due again every THUMBNAIL_REFRESH_INTERVAL from the
// simulator's file server and fetched when the list gives the card its turn
// (never while this remote is connected, never two requests at once). A
// picture that cannot be had shows the name in its place. A tap reports the
// server key unless a drag of the row is under way. The card counts the
// time since its simulator was last heard; the list drops it when too long.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QNetworkAccessManager;
#include <QNetworkReply>

class LobbySimulatorCard : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString title READ title NOTIFY look_changed)
    Q_PROPERTY(bool selected READ selected WRITE set_selected NOTIFY look_changed)
    Q_PROPERTY(bool failed READ failed NOTIFY look_changed)
    Q_PROPERTY(bool show_title READ show_title NOTIFY look_changed)
    Q_PROPERTY(QImage picture READ picture NOTIFY picture_changed)
    Q_PROPERTY(bool has_picture READ has_picture NOTIFY picture_changed)
public:
    static constexpr double THUMBNAIL_REFRESH_INTERVAL = 5.0;
    static constexpr double REQUEST_TIMEOUT = 4.0;
    static constexpr qint64 MAX_PICTURE_BYTES = qint64{2} * 1024 * 1024;
    static constexpr int MAX_PICTURE_SIDE = 4096;

    // What a card asks of the program around it; unset, neither holds.
    struct Surroundings {
        std::function<bool()> connected;   // this remote is connected to a simulator
        std::function<bool()> scrolling;   // a drag of a list is under way
    };

    // around: kept by the card's list, which outlives it.
    LobbySimulatorCard(const Surroundings* around, QNetworkAccessManager* http, QObject* parent = nullptr);
    ~LobbySimulatorCard() override;

    void setup(const QVariantMap& entry, const QString& server_key);
    QString get_server_key() const { return _server_key; }
    QVariantMap entry() const { return _entry; }
    // One frame of the scene clock: the refresh timer, the request's time-out and the silence.
    void tick(double delta);
    // An announcement of this simulator came again.
    void heard() { _silence = 0.0; }
    double silence() const { return _silence; }
    // Starts the screenshot request when one is due; true when it did.
    bool fetch_thumbnail();

    QString title() const { return _title; }
    bool selected() const { return _selected; }
    void set_selected(bool on);
    bool failed() const { return _failed; }
    // A simulator that offers no screenshot shows its name in the picture's place.
    bool show_title() const { return _selected || _failed || _thumbnail_url.isEmpty(); }
    QImage picture() const { return _picture; }
    bool has_picture() const { return !_picture.isNull(); }
    bool is_fetching() const { return _reply != nullptr; }

    Q_INVOKABLE void _on_select_pressed();
    void _on_thumbnail_request_completed(int status, const QByteArray& body);

    // The target-sized middle of the image scaled to cover it; a target
    // with a side of 0 or less stands for the card's own picture size.
    static QImage _crop_to_fill(const QImage& image, QSize target);
    // JPEG, else PNG, else WebP; null when none fits or the picture is too big.
    static QImage decode_picture(const QByteArray& body);

signals:
    void card_pressed(const QString& server_key);
    void look_changed();
    void picture_changed();

private:
    void _set_failed();
    const Surroundings* _around;
    QPointer<QNetworkAccessManager> _http;
    QVariantMap _entry;
    QString _server_key;
    QString _title;
    QString _thumbnail_url;
    bool _selected = false;
    bool _failed = false;
    bool _refreshing = false;
    bool _due = false;
    double _silence = 0.0;
    double _refresh_left = 0.0;
    double _request_age = 0.0;
    QImage _picture;
    QPointer<QNetworkReply> _reply;
};
