#pragma once
// One scene of the collections page: its picture with a type badge, a tick
// and its name. A tap on "Select" or on the tick "Checked" asks for the
// opposite tick (never while a list scrolls); the page carries the request to
// every peer by scene key and applies it with `apply_checked`, after which
// the card signals `selection_toggled`.
//
// The layout binds the tick's look to "Checked" and the badges
// "Thumbnail/PhotoIcon" and "Thumbnail/VideoIcon" to `media_type`; the card
// reaches "Checked" and its own picture "Thumbnail/Art".
#include "engine/Node.h"
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class ToggleButton;

class SceneThumbnail : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY look_changed)
    Q_PROPERTY(QString media_type READ media_type NOTIFY look_changed)
    Q_PROPERTY(bool has_art READ has_art NOTIFY look_changed)
public:
    explicit SceneThumbnail(QQuickItem* parent = nullptr);

    // Attached by the page.
    QString scene_key;
    QVariantMap scene_data;
    QString module_key;
    QString origin_path;

    QString title() const { return scene_data.value(QStringLiteral("name")).toString(); }
    QString media_type() const { return _media_type; }
    bool has_art() const { return _has_art; }
    bool checked() const;

    // "PhotoIcon" shows for "photo", "VideoIcon" for "video", neither otherwise.
    void set_media_type(const QString& media_type);
    void set_scene(const QString& key, const QVariantMap& scene);
    void set_art(const QImage& image);
    // Silent by default: no `selection_toggled`, no request. With emit the
    // toggle changes as a user's change of "Checked" would.
    void set_checked(bool pressed, bool emit_change = false);
    // A tick that reached this peer: set silently, then signalled.
    void apply_checked(bool pressed);

    // The layout's handlers.
    Q_INVOKABLE void _on_select_button_up();
    Q_INVOKABLE void _on_checked_toggled(bool pressed);

signals:
    void selection_toggled(bool is_selected);
    // The user asks for this tick state; the page sends it to every peer.
    void check_requested(bool pressed);
    void look_changed();

private:
    ToggleButton* toggle() const;
    bool scrolling() const;
    QString _media_type;
    bool _has_art = false;
    bool _selection_syncing = false;
};
