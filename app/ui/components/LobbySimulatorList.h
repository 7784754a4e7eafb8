#pragma once
// The simulators the lobby has heard of, one card each, in order of
// discovery and keyed by address and ports, so repeated announcements of
// one simulator keep one card.
#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class LobbySimulatorCard;
class Node;
class QNetworkAccessManager;

class LobbySimulatorList : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY count_changed)
public:
    enum Role { CardRole = Qt::UserRole + 1,
                KeyRole };

    explicit LobbySimulatorList(Node* page, QObject* parent = nullptr);

    // "ip:serverPort:httpPort", a missing port counting 0.
    static QString server_key(const QVariantMap& info);
    // The entry with "thumbnail_url" when the announcement names a screenshot.
    static QVariantMap simulator_entry(const QVariantMap& info);

    bool contains(const QString& key) const { return find(key) != nullptr; }
    LobbySimulatorCard* find(const QString& key) const;
    // A new card at the end; false for a known key.
    bool add(const QVariantMap& entry, const QString& key);
    void clear();
    void set_selected_key(const QString& key);
    void tick(double delta);
    QList<LobbySimulatorCard*> cards() const { return _cards; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void card_pressed(const QString& server_key);
    void count_changed();

private:
    QPointer<Node> _page;
    QNetworkAccessManager* _http;
    QList<LobbySimulatorCard*> _cards;
};
