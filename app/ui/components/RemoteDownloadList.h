#pragma once
// The downloads of one lobby attempt: the list the lobby shows (one row per
// card still running or waiting) and the queue that runs them, at most
// MAX_CONCURRENT_DOWNLOADS at once, in planning order. A failed download
// frees its slot, so the rest of the plan still downloads, but the attempt
// is then marked failed and `all_succeeded` never comes.
#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QNetworkAccessManager;
class RemoteDownloadCard;
class SceneTree;

class RemoteDownloadList : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY count_changed)
public:
    static constexpr int MAX_CONCURRENT_DOWNLOADS = 5;
    enum Role { LabelRole = Qt::UserRole + 1,
                StatusRole,
                ProgressRole };

    RemoteDownloadList(SceneTree* tree, QObject* parent = nullptr);

    // Frees every card of an earlier attempt, without reports.
    void clear();
    // One card per DownloadInfo, in order; nothing starts yet.
    void add(const QVariantMap& info);
    void start();
    void tick(double delta);

    int pending() const { return _pending; }
    int in_flight() const { return _in_flight; }
    bool has_failed() const { return _failed; }
    int queued() const { return int(_queue.size()); }
    QList<RemoteDownloadCard*> cards() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void all_succeeded();
    void download_failed(const QVariantMap& info);
    void count_changed();

private:
    void _start_next_download();
    void _on_download_completed(RemoteDownloadCard* card, bool success, const QVariantMap& info);
    void _remove_row(RemoteDownloadCard* card);
    void _row_changed(RemoteDownloadCard* card, int role);

    SceneTree* _tree;
    QNetworkAccessManager* _http;
    QList<QPointer<RemoteDownloadCard>> _queue;   // planning order
    QList<RemoteDownloadCard*> _rows;             // still shown
    int _pending = 0;
    int _next = 0;
    int _in_flight = 0;
    bool _failed = false;
};
