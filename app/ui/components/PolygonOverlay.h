#pragma once
// One scoring zone of a scene, laid over the picture: corner points that the
// players set (once, or every frame along the video's timeline), a smoothed
// translucent fill in its layer's colour, and the hit test of every shot.
#include "engine/Node.h"
#include <QColor>
#include <QPolygonF>
#include <QtQml/qqmlregistration.h>

// "vertex_0" … "vertex_19": stored, animatable corner properties; higher
// indices are written as dynamic properties of the same name.
#define VELMO_ZONE_VERTEX(N)                                            \
    Q_PROPERTY(QPointF vertex_##N READ vertex_##N WRITE set_vertex_##N) \
public:                                                                 \
    QPointF vertex_##N() const { return vertex(N); }                    \
    void set_vertex_##N(const QPointF& p) { set_vertex(N, p); }         \
                                                                        \
private:

class PolygonOverlay : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool is_active READ is_active WRITE set_is_active NOTIFY display_changed)
    Q_PROPERTY(bool show_overlay READ show_overlay WRITE set_show_overlay NOTIFY display_changed)
    Q_PROPERTY(int score_index READ score_index WRITE set_score_index NOTIFY display_changed)
    Q_PROPERTY(int z_index_value READ z_index_value WRITE set_z_index_value NOTIFY display_changed)
    Q_PROPERTY(int z_index_rank READ z_index_rank WRITE set_z_index_rank NOTIFY display_changed)
    Q_PROPERTY(QColor fill_color READ fill_color WRITE set_fill_color NOTIFY fill_color_changed)
    // What the layout fills: the smoothed outline, empty when nothing is drawn.
    Q_PROPERTY(QList<QPointF> drawn_outline READ drawn_points NOTIFY drawn_outline_changed)
    VELMO_ZONE_VERTEX(0)
    VELMO_ZONE_VERTEX(1) VELMO_ZONE_VERTEX(2) VELMO_ZONE_VERTEX(3) VELMO_ZONE_VERTEX(4)
        VELMO_ZONE_VERTEX(5) VELMO_ZONE_VERTEX(6) VELMO_ZONE_VERTEX(7) VELMO_ZONE_VERTEX(8) VELMO_ZONE_VERTEX(9)
            VELMO_ZONE_VERTEX(10) VELMO_ZONE_VERTEX(11) VELMO_ZONE_VERTEX(12) VELMO_ZONE_VERTEX(13) VELMO_ZONE_VERTEX(14)
                VELMO_ZONE_VERTEX(15) VELMO_ZONE_VERTEX(16) VELMO_ZONE_VERTEX(17) VELMO_ZONE_VERTEX(18) VELMO_ZONE_VERTEX(19) public : static constexpr const char* GROUP = "Polygons";
    static constexpr double MIN_DRAWN_SIZE = 5.0;
    static constexpr const char* VERTEX_PROPERTY_PREFIX = "vertex_";

    explicit PolygonOverlay(QQuickItem* parent = nullptr);

    Q_INVOKABLE void set_vertex_count(int count);
    Q_INVOKABLE void set_vertex(int index, const QPointF& position);
    // Vertex n as the property "vertex_n" reads it: (0, 0) past the end.
    Q_INVOKABLE QPointF vertex(int index) const;
    int vertex_count() const { return int(_vertices.size()); }
    const QList<QPointF>& vertices() const { return _vertices; }
    // The set vertices in index order: all but those at exactly (0, 0).
    const QList<QPointF>& points() const;

    bool is_active() const { return _is_active; }
    void set_is_active(bool on);
    Q_INVOKABLE void _set_active(bool is_active = true) { set_is_active(is_active); }
    bool show_overlay() const { return _show_overlay; }
    void set_show_overlay(bool on);
    int score_index() const { return _score_index; }
    void set_score_index(int index);
    // Points of this zone's score index (12, 10, 5 or 0).
    Q_INVOKABLE int score_points() const;
    int z_index_value() const { return _z_index_value; }
    void set_z_index_value(int value);
    int z_index_rank() const { return _z_index_rank; }
    void set_z_index_rank(int rank);
    QColor fill_color() const { return _fill_color; }
    void set_fill_color(const QColor& c);

    Q_INVOKABLE void _update_fill_color();
    Q_INVOKABLE void _update_fill_color_miss();
    static QColor normal_fill(int rank);
    static QColor miss_fill(int rank);

    Q_INVOKABLE QList<QPointF> get_smoothed_points(int samples_per_seg = 24) const;
    Q_INVOKABLE bool contains_point(const QPointF& local_point, int samples_per_seg = 24) const;

    QPolygonF drawn_outline() const { return _drawn; }
    QList<QPointF> drawn_points() const { return _drawn; }

    void _enter_tree() override;

signals:
    void display_changed();
    void fill_color_changed();
    void drawn_outline_changed();

protected:
    bool event(QEvent* e) override;

private:
    void rebuild_points() const;
    void update_visibility();
    void request_redraw();
    void redraw();
    QList<QPointF> _vertices;
    mutable QList<QPointF> _points;
    mutable bool _points_stale = false;
    bool _is_active = false;
    bool _show_overlay = true;
    int _score_index = 0;
    int _z_index_value = 0;
    int _z_index_rank = 0;
    QColor _fill_color;
    QPolygonF _drawn;
    bool _redraw_pending = false;
};
