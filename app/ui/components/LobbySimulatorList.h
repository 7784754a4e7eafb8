#pragma once
// The simulators the lobby has heard of, one card each, in order of
// discovery and keyed by address and ports, so repeated announcements of
// one simulator keep one card. A range has one simulator or a few: the list
// holds at most MAX_SIMULATORS (a new key past them is ignored, with one
// console line per FULL_LOG_INTERVAL), a card not heard from for
// EXPIRY_SECONDS leaves it, and at most MAX_THUMBNAIL_REQUESTS screenshot
// requests run at once across the cards, taken in turn. All on the scene clock.
#include "app/ui/components/LobbySimulatorCard.h"
#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QNetworkAccessManager;

class LobbySimulatorList : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY count_changed)
public:
    enum Role { CardRole = Qt::UserRole + 1,
                KeyRole };

    static constexpr int MAX_SIMULATORS = 16;
    static constexpr double EXPIRY_SECONDS = 30.0;
    static constexpr int MAX_THUMBNAIL_REQUESTS = 2;
    static constexpr double FULL_LOG_INTERVAL = 10.0;

    explicit LobbySimulatorList(QObject* parent = nullptr);
    // What every card asks of the program around it (the lobby page sets it).
    void set_surroundings(LobbySimulatorCard::Surroundings around) { _around = std::move(around); }

    // "ip:serverPort:httpPort", a missing port counting 0.
    static QString server_key(const QVariantMap& info);
    // The entry with "thumbnail_url" when the announcement names a screenshot.
    static QVariantMap simulator_entry(const QVariantMap& info);

    bool contains(const QString& key) const { return find(key) != nullptr; }
    LobbySimulatorCard* find(const QString& key) const;
    // A new card at the end; false for a known key (heard again) or a full list.
    bool add(const QVariantMap& entry, const QString& key);
    void clear();
    void set_selected_key(const QString& key);
    // Ages the cards, drops the silent ones and starts the screenshot requests that have their turn.
    void tick(double delta);
    QList<LobbySimulatorCard*> cards() const { return _cards; }
    int thumbnail_requests() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void card_pressed(const QString& server_key);
    void count_changed();

private:
    void _remove_silent_cards();
    void _start_thumbnail_requests();

    LobbySimulatorCard::Surroundings _around;
    QNetworkAccessManager* _http;
    QList<LobbySimulatorCard*> _cards;
    int _next_thumbnail = 0;   // the card whose turn comes first
    double _since_full_log = FULL_LOG_INTERVAL;
};
