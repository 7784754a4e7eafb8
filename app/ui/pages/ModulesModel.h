#pragma once
// The Modules page's state and rules, apart from any tree or peer: the tab
// shown, whether some card of the Download tab downloads ("Download All" or
// "Stop All"), the arguments a confirmation waits with, and the bounds of
// what a peer may send. The page puts the tab swaps and the cards on
// screen; its peer table runs the commands here.
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <array>

class ModulesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Modules page")
    // The tab whose button is disabled: the one shown or being brought in.
    Q_PROPERTY(QString shown_tab READ shown_tab NOTIFY shown_tab_changed)
    // "Download All", or "Stop All" while some card of the Download tab downloads.
    Q_PROPERTY(QString download_all_text READ download_all_text NOTIFY download_running_changed)
public:
    using QObject::QObject;

    static constexpr const char* FAVORITE = "Favorite";
    static constexpr const char* COLLECTIONS = "Collections";
    static constexpr const char* DOWNLOAD = "Download";
    // The three tab lists, by the index that names them between peers.
    static constexpr std::array<const char*, 3> TABS{FAVORITE, COLLECTIONS, DOWNLOAD};

    static constexpr const char* CLEAR_FAVORITES_TEXT = "Are you sure you want to clear all favorites?";
    static constexpr const char* DELETE_COLLECTION_TEXT = "Are you sure you want to delete this collection?";
    static constexpr const char* RESTART_TEXT = "A restart is required to complete these changes.";
    static constexpr const char* DOWNLOAD_ALL_TEXT = "Download All";
    static constexpr const char* STOP_ALL_TEXT = "Stop All";
    static constexpr const char* ACTION_CLEAR_FAVORITES = "clear_favorites";
    static constexpr const char* ACTION_DELETE_COLLECTION = "delete_collection";
    static constexpr const char* ACTION_RESTART = "restart";
    // Longest file key or action taken from a peer.
    static constexpr int MAX_KEY_LENGTH = 512;

    static bool is_tab(const QString& name);
    // The name of a new Download card, the same on every peer: its module
    // key or file key as one path part, with a number when a card of the
    // row (`taken`) has that name.
    static QString card_name(const QString& key, const QSet<QString>& taken);
    static bool key_fits(const QString& key) { return key.size() <= MAX_KEY_LENGTH; }
    // A card's shown controls as a peer sends them: five flags, the bar's
    // value and maximum (finite).
    static bool controls_fit(const QVariantList& controls);

    QString shown_tab() const { return _shown_tab; }
    bool download_running() const { return _download_running; }
    QString download_all_text() const { return QLatin1String(_download_running ? STOP_ALL_TEXT : DOWNLOAD_ALL_TEXT); }
    void set_download_running(bool on);

    // A collection waiting for its deletion to be confirmed; taken once.
    void set_pending_collection(const QString& key) { _pending_collection = key; }
    QString take_pending_collection() { return std::exchange(_pending_collection, QString()); }
    QString pending_collection() const { return _pending_collection; }

    // The tab a peer asked for: its button at once, the swap by the page.
    void show_tab(const QString& name);

    // The page's own part of the whole state for a late peer, and taking it.
    QVariantMap state() const;
    void take_whole(const QVariantMap& state);

    // Peer commands (the page's peer table).
    Q_INVOKABLE void show_favorite() { show_tab(QLatin1String(FAVORITE)); }
    Q_INVOKABLE void show_collections() { show_tab(QLatin1String(COLLECTIONS)); }
    Q_INVOKABLE void show_download() { show_tab(QLatin1String(DOWNLOAD)); }

signals:
    void shown_tab_changed();
    void download_running_changed();
    // The page swaps to the tab / shows it at once, ending any swap.
    void tab_requested(const QString& name);
    void tab_taken(const QString& name);

private:
    void set_shown_tab(const QString& name);

    QString _shown_tab = QLatin1String(FAVORITE);
    bool _download_running = false;
    QString _pending_collection;
};
