#pragma once
// The page on which one shooter takes one shot at a still scene: the
// picture with fixed target zones, a clock counting up, and no end but the
// one after a shot. A remote's touch is only sent; the simulator decides it.
#include "app/players/ScenePlayerPage.h"
#include <QtQml/qqmlregistration.h>

class PhotoPlayerPage : public ScenePlayerPage {
    Q_OBJECT
    QML_ELEMENT
    // The scene's picture, shown in "PhotoContent/PhotoRect".
    Q_PROPERTY(QUrl photo_source READ photo_source NOTIFY photo_source_changed)
public:
    explicit PhotoPlayerPage(QQuickItem* parent = nullptr);

    QUrl photo_source() const { return _photo_source; }

    bool is_timer_paused() const override;

    // Applies a scored shot on this peer.
    void _apply_shot(const QPointF& position, double shot_time, int best_points, int possible_points);

    Q_INVOKABLE void _rpc_request_shot(const QPointF& input_pos, double shot_time);
    Q_INVOKABLE void _rpc_handle_shot(const QPointF& input_pos, double shot_time, int best_points, int possible_points);

    void _enter_tree() override;

signals:
    void photo_source_changed();

protected:
    void _take_scene(const SceneData& scene, bool from_file) override;
    void _take_shot(const QPointF& position, double shot_time) override;
    void _apply_hold() override;
    QString content_path() const override { return QStringLiteral("PhotoContent"); }

private:
    void _apply_picture();
    void set_photo_source(const QUrl& url);
    QUrl _photo_source;
};
