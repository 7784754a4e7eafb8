#pragma once
// The home page's state and rules, apart from any tree or peer: whether
// Quick Shoot is offered, and what Start and Quick Shoot do
// with the selected module's record. The selection itself is the module
// service's, which every peer holds in step, also after a late join or a
// reconnect, and each peer's preview (the page's TabPreview) follows it; the
// page puts fades and pages on screen, and its peer table runs its RPCs.
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class HomeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home page")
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

    bool quick_shoot_enabled() const { return _quick_shoot_enabled; }

    // The selected module's record changed.
    void set_record(const QVariantMap& record);

signals:
    void quick_shoot_enabled_changed();

private:
    bool _quick_shoot_enabled = false;
};
