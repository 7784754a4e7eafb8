#pragma once
// The page that opens every turn of a match: the shooter's name, the credit
// of the scene to come and a countdown of "shotLoadingTime" with a progress
// bar. The match runner acts on the countdown's time-out. Pause and quit work
// from every peer.
#include "engine/Node.h"
#include <QPointF>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class PageSnapshot;
class Timer;

class LoadingPage : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString shooter_name READ shooter_name WRITE set_shooter_name NOTIFY shooter_name_changed)
    Q_PROPERTY(QVariantMap credit READ credit WRITE set_credit NOTIFY credit_changed)
    Q_PROPERTY(double progress_value READ progress_value WRITE set_progress_value NOTIFY progress_value_changed)
    // The credit as shown: a logo that loaded, else the text; set on entering the tree.
    Q_PROPERTY(bool logo_shown READ logo_shown NOTIFY shown_credit_changed)
    Q_PROPERTY(QUrl logo_source READ logo_source NOTIFY shown_credit_changed)
    Q_PROPERTY(QPointF logo_scale READ logo_scale NOTIFY shown_credit_changed)
    Q_PROPERTY(QPointF logo_position READ logo_position NOTIFY shown_credit_changed)
    Q_PROPERTY(QString credit_text READ credit_text NOTIFY shown_credit_changed)
public:
    explicit LoadingPage(QQuickItem* parent = nullptr);
    static constexpr double DEFAULT_SHOT_LOADING_TIME = 5.0;
    static constexpr double MIN_SHOT_LOADING_TIME = 0.1;

    QString shooter_name() const { return _shooter_name; }
    void set_shooter_name(const QString& v);
    QVariantMap credit() const { return _credit; }
    void set_credit(const QVariantMap& v);
    double progress_value() const { return _progress_value; }
    void set_progress_value(double v);

    bool logo_shown() const { return !_logo_source.isEmpty(); }
    QUrl logo_source() const { return _logo_source; }
    QPointF logo_scale() const { return _logo_scale; }
    QPointF logo_position() const { return _logo_position; }
    QString credit_text() const { return _credit_text; }

    Timer* timer() const { return _timer; }
    Q_INVOKABLE bool is_paused() const;
    double _get_shot_loading_time() const;

    Q_INVOKABLE void _on_player_buttons_pause_pressed();
    Q_INVOKABLE void _on_quit_pressed();
    // RPCs of the peer table.
    Q_INVOKABLE void _rpc_set_paused(bool paused);
    Q_INVOKABLE void _rpc_quit();

    void _ready() override;
    void _process(double delta) override;

signals:
    void shooter_name_changed();
    void credit_changed();
    void progress_value_changed();
    void shown_credit_changed();

private:
    void _setup_credit();
    void _sync_pause_icon();
    void _refresh_pause_icon();
    Timer* _timer;
    PageSnapshot* _snapshot;
    QString _shooter_name;
    QVariantMap _credit;
    double _progress_value = 0.0;
    QUrl _logo_source;
    QPointF _logo_scale{1.0, 1.0};
    QPointF _logo_position;
    QString _credit_text;
    bool _quitting = false;
};
