#include "app/ui/components/PolygonOverlay.h"
#include "app/scene/SceneData.h"
#include "app/ui/Theme.h"
#include "app/scene/ZoneOutline.h"
#include "engine/SceneTree.h"
#include <QDynamicPropertyChangeEvent>

PolygonOverlay::PolygonOverlay(QQuickItem* parent) : Node(parent), _fill_color(normal_fill(0)) {
    add_to_group(QLatin1String(GROUP));
    update_visibility();
}

void PolygonOverlay::set_vertex_count(int count) {
    // The points stay as the corners gave them until a corner is set.
    if (_points_stale) rebuild_points();
    _vertices.resize(std::max(count, 0));
}

void PolygonOverlay::set_vertex(int index, const QPointF& position) {
    if (index < 0) return;
    if (index >= _vertices.size()) _vertices.resize(index + 1);
    _vertices[index] = position;
    // A frame moves every corner: the points are gathered once, when read.
    _points_stale = true;
    request_redraw();
}

QPointF PolygonOverlay::vertex(int index) const {
    return (index >= 0 && index < _vertices.size()) ? _vertices[index] : QPointF();
}

// A write of "vertex_<n>" past the declared properties arrives as a dynamic property.
bool PolygonOverlay::event(QEvent* e) {
    if (e->type() == QEvent::DynamicPropertyChange) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName();
        if (name.startsWith(VERTEX_PROPERTY_PREFIX)) {
            bool ok = false;
            const int index = name.mid(int(qstrlen(VERTEX_PROPERTY_PREFIX))).toInt(&ok);
            const QVariant v = property(name.constData());
            if (ok && v.canConvert<QPointF>()) set_vertex(index, v.toPointF());
        }
    }
    return Node::event(e);
}

const QList<QPointF>& PolygonOverlay::points() const {
    if (_points_stale) rebuild_points();
    return _points;
}

void PolygonOverlay::rebuild_points() const {
    _points_stale = false;
    _points.clear();
    for (const QPointF& v : std::as_const(_vertices))
        if (v != QPointF(0.0, 0.0)) _points.append(v);
}

void PolygonOverlay::set_is_active(bool on) {
    _is_active = on;
    update_visibility();
    request_redraw();
    emit display_changed();
}

void PolygonOverlay::set_show_overlay(bool on) {
    _show_overlay = on;
    update_visibility();
    request_redraw();
    emit display_changed();
}

void PolygonOverlay::update_visibility() { setVisible(_show_overlay && _is_active); }

void PolygonOverlay::set_score_index(int index) {
    _score_index = index;
    emit display_changed();
}

int PolygonOverlay::score_points() const { return SceneData::points_for_score_index(_score_index); }

void PolygonOverlay::set_z_index_value(int value) {
    _z_index_value = value;
    setZ(value);
    _update_fill_color();
    request_redraw();
    emit display_changed();
}

void PolygonOverlay::set_z_index_rank(int rank) {
    _z_index_rank = rank;
    _update_fill_color();
    request_redraw();
    emit display_changed();
}

void PolygonOverlay::set_fill_color(const QColor& c) {
    if (c == _fill_color) return;
    _fill_color = c;
    emit fill_color_changed();
}

QColor PolygonOverlay::normal_fill(int rank) {
    QColor c = Theme::hit_accent();
    c.setAlphaF(rank <= 0 ? 0.4f : rank == 1 ? 0.6f
                                             : 0.95f);
    return c;
}

QColor PolygonOverlay::miss_fill(int rank) {
    QColor c = rank <= 0 ? Theme::zone_miss_low() : rank == 1 ? Theme::miss_grey()
                                                              : Theme::zone_miss_high();
    c.setAlphaF(rank <= 0 ? 0.2f : rank == 1 ? 0.4f
                                             : 0.5f);
    return c;
}

void PolygonOverlay::_update_fill_color() { set_fill_color(normal_fill(_z_index_rank)); }

void PolygonOverlay::_update_fill_color_miss() {
    set_fill_color(miss_fill(_z_index_rank));
    request_redraw();
}

QList<QPointF> PolygonOverlay::get_smoothed_points(int samples_per_seg) const { return ZoneOutline::smoothed(points(), samples_per_seg); }

bool PolygonOverlay::contains_point(const QPointF& local_point, int samples_per_seg) const {
    return ZoneOutline::contains(get_smoothed_points(samples_per_seg), local_point);
}

void PolygonOverlay::_enter_tree() { request_redraw(); }

// Redraws are painted once at the end of the frame, however many writes asked for one.
void PolygonOverlay::request_redraw() {
    if (!is_inside_tree() || _redraw_pending) return;
    _redraw_pending = true;
    tree()->call_deferred(this, [this] {
        _redraw_pending = false;
        redraw();
    });
}

void PolygonOverlay::redraw() {
    QPolygonF outline;
    if (isVisible() && points().size() >= 3) {
        const QRectF box = QPolygonF(points()).boundingRect();
        if (box.width() >= MIN_DRAWN_SIZE && box.height() >= MIN_DRAWN_SIZE) {
            const QList<QPointF> smooth = get_smoothed_points(ZoneOutline::SAMPLES_PER_SEGMENT);
            if (smooth.size() >= 3) outline = QPolygonF(smooth);
        }
    }
    if (outline == _drawn) return;
    _drawn = outline;
    emit drawn_outline_changed();
}
