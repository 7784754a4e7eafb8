#pragma once
// The home page's state and rules, apart from any tree or peer: the preview
// text, whether Quick Shoot is offered, and what Start and Quick Shoot do
// with the selected module's record. The selection itself is the module
// service's, which every peer holds in step, also after a late join or a
// reconnect, and each peer's preview follows it; the page puts fades and
// pages on screen, and its peer table runs its RPCs.
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class HomeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home page")
    // The preview text "Panel/Description" shows, and its opacity while it cross-fades.
    Q_PROPERTY(QString description READ description NOTIFY description_changed)
    Q_PROPERTY(double description_opacity READ description_opacity WRITE set_description_opacity NOTIFY description_opacity_changed)
    // Quick Shoot is offered only for a module that allows it.
    Q_PROPERTY(bool quick_shoot_enabled READ quick_shoot_enabled NOTIFY quick_shoot_enabled_changed)
public:
    using QObject::QObject;

    static constexpr const char* SELECT_MODULE_TEXT = "Select a module to continue";
    static constexpr const char* GAME_MISSING_SCENES_TEXT = "Game module missing setup or start scene";
    static constexpr const char* GAME_MISSING_START_TEXT = "Game module missing start scene";
    static constexpr const char* DOWNLOADS_TEXT = "Modules or updates are available for download. Do you want to do this now?";
    static constexpr const char* DOWNLOADS_ACTION = "go_to_downloads";

    // What Start or Quick Shoot leads to: an alert, or the page to open.
    struct Step {
        QString alert;
        QString scene;
    };
    // Start: a game module's own setup page, else its start page; any other
    // type the match setup. Quick Shoot: a game module's start page, else
    // the match runner.
    static Step start_step(const QVariantMap& record);
    static Step quick_shoot_step(const QVariantMap& record);
    static bool quick_shoot_allowed(const QVariantMap& record);
    // The alerts this page sends to its peers; no other text is shown from one.
    static bool is_page_alert(const QString& text);

    QString description() const { return _description; }
    double description_opacity() const { return _description_opacity; }
    void set_description_opacity(double value);
    bool quick_shoot_enabled() const { return _quick_shoot_enabled; }

    // The selected module's record changed.
    void set_record(const QVariantMap& record);
    // The preview's new content, once its fade has brought it in.
    void set_description(const QString& text);

signals:
    void description_changed();
    void description_opacity_changed();
    void quick_shoot_enabled_changed();

private:
    QString _description;
    double _description_opacity = 1.0;
    bool _quick_shoot_enabled = false;
};
