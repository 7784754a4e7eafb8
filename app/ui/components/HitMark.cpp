#include "app/ui/components/HitMark.h"
#include "engine/SceneTree.h"
#include "engine/SceneTreeTimer.h"
#include "engine/Tween.h"
#include <QFont>
#include <QFontMetricsF>
#include <QQuickWindow>

HitMark::HitMark(QQuickItem* parent) : HitMarkSprite(parent) {}

HitMark::~HitMark() {
    if (_wipe) _wipe->kill();
}

QQuickItem* HitMark::mask() const { return get_node_or_null(QStringLiteral("WipeMask")); }
QQuickItem* HitMark::panel() const { return get_node_or_null(QStringLiteral("WipeMask/TextPanel")); }
QQuickItem* HitMark::label() const { return get_node_or_null(QStringLiteral("WipeMask/TextPanel/Label")); }

bool HitMark::is_wipe_running() const { return _wipe && _wipe->is_running(); }

void HitMark::set_hit_text(const QString& t) {
    _hit_text = t;
    apply_text();
    emit changed();
}

void HitMark::set_freeze_animation(const QString& a) {
    _freeze_animation = a;
    apply_freeze();
    emit changed();
}

void HitMark::set_freeze_frame(int f) {
    _freeze_frame = f;
    apply_freeze();
    emit changed();
}

void HitMark::set_dimmed(bool d) {
    _dimmed = d;
    apply_look();
    emit changed();
}

void HitMark::_enter_tree() {
    _base_scale = scale();
    for (QQuickItem* item : {mask(), panel(), label()}) {
        if (!item) continue;
        item->setAcceptedMouseButtons(Qt::NoButton);
        item->setAcceptTouchEvents(false);
        item->setAcceptHoverEvents(false);
    }
    apply_text();
    apply_look();
    tree()->call_deferred(this, [this] { start(); });
}

// Runs at the end of the mark's first frame in the tree, so the creator's
// position and settings of that frame are in place.
void HitMark::start() {
    apply_counter_scale();
    if (QQuickWindow* w = window(); w && !_following_window) {
        _following_window = true;
        connect(w, &QWindow::widthChanged, this, &HitMark::on_window_resized);
        connect(w, &QWindow::heightChanged, this, &HitMark::on_window_resized);
    }
    choose_side();
    close_wipe();
    set_speed_scale(sprite_speed_scale);
    connect(this, &HitMarkSprite::frame_changed, this, &HitMark::on_frame_changed, Qt::UniqueConnection);
    connect(this, &HitMarkSprite::animation_finished, this, &HitMark::on_animation_finished, Qt::UniqueConnection);
    if (auto_play) play_hit(animation().isEmpty() ? QStringLiteral("default") : animation());
    else apply_freeze();
}

void HitMark::on_window_resized() {
    apply_counter_scale();
    choose_side();
    close_wipe();
}

void HitMark::apply_freeze() {
    if (auto_play || !is_inside_tree()) return;
    QString name = !_freeze_animation.isEmpty() ? _freeze_animation : !animation().isEmpty() ? animation() : QStringLiteral("default");
    set_animation(name);
    const int count = frame_count(name);
    if (!has_frames() || count <= 0) return;
    stop();
    set_frame(_freeze_frame >= 0 && _freeze_frame < count ? _freeze_frame : count - 1);
}

void HitMark::play_hit(const QString& name, double custom_speed, bool from_end) {
    set_speed_scale(custom_speed >= 0.0 ? custom_speed : sprite_speed_scale);
    if (!from_end) {
        set_animation(name);
        set_frame(0);
    }
    play(name, from_end);
    ++_play_serial;
    close_wipe();
    _animation_done = _wipe_done = _emission_pending = false;
    _wipe_pending = wipe_start_frame > 0;
    if (!_wipe_pending) open_wipe();
}

void HitMark::show_text_at_hit(const QPointF&) {
    apply_text();
    choose_side();
    close_wipe();
    _wipe_pending = wipe_start_frame > 0;
    if (!_wipe_pending) open_wipe();
}

void HitMark::on_frame_changed() {
    if (_wipe_pending && frame() >= wipe_start_frame) {
        _wipe_pending = false;
        open_wipe();
    }
}

void HitMark::on_animation_finished() {
    _animation_done = true;
    if (_wipe_pending) {
        // Shorter than the start frame: the text opens now and the finish waits for it.
        _wipe_pending = false;
        open_wipe();
        return;
    }
    check_finish();
}

void HitMark::apply_text() {
    QQuickItem *p = panel(), *l = label();
    if (!mask() || !p || !l) return;
    l->setProperty("text", _hit_text);
    const double w = l->implicitWidth() + 2.0 * text_padding.x();
    _panel_size = QSizeF(w, PANEL_HEIGHT);
    p->setSize(_panel_size);
    l->setSize(QSizeF(l->implicitWidth(), l->implicitHeight()));
    l->setPosition(QPointF(text_padding.x(), (PANEL_HEIGHT - l->implicitHeight()) / 2.0));
    place_panel();
}

void HitMark::choose_side() {
    if (!mask() || !panel() || !label()) return;
    const QPointF at = mapToScene(QPointF(0, 0));
    const double scale_on_screen = mapToScene(QPointF(1, 0)).x() - at.x();
    double right = 0.0;
    if (QQuickWindow* w = window()) {
        right = w->width();
    } else {
        QQuickItem* top = this;
        while (top->parentItem()) top = top->parentItem();
        const double width = top->width() > 0 ? top->width() : design_size.width();
        right = top->x() + width * top->scale();
    }
    _text_on_right = at.x() + (text_margin + _panel_size.width()) * scale_on_screen <= right;
    place_panel();
}

// The panel stays put in the mark's coordinates while the mask moves over it.
void HitMark::place_panel() {
    QQuickItem *m = mask(), *p = panel();
    if (!m || !p) return;
    const double panel_x = _text_on_right ? text_margin : -text_margin - _panel_size.width();
    p->setPosition(QPointF(panel_x - m->x(), 0.0));
}

void HitMark::close_wipe() {
    QQuickItem* m = mask();
    if (!m) return;
    if (_wipe) _wipe->kill();
    m->setClip(true);
    m->setSize(QSizeF(0.0, _panel_size.height()));
    m->setPosition(QPointF(_text_on_right ? text_margin : -text_margin, -PANEL_HEIGHT / 2.0));
    place_panel();
}

double HitMark::reference_width() const {
    QQuickItem* l = label();
    if (!l) return _panel_size.width();
    const QFont font = l->property("font").value<QFont>();
    QString text = QLatin1String(WIPE_REFERENCE_TEXT);
    if (font.capitalization() == QFont::AllUppercase) text = text.toUpper();
    const double w = QFontMetricsF(font).horizontalAdvance(text) + 2.0 * text_padding.x();
    return w > 0.0 ? w : _panel_size.width();
}

void HitMark::open_wipe() {
    QQuickItem* m = mask();
    if (!m || !panel() || !label() || !is_inside_tree()) return;
    if (_wipe) _wipe->kill();
    const double width = _panel_size.width();
    const double duration = wipe_duration * width / reference_width();
    Tween* tw = tree()->create_tween(this);
    _wipe = tw;
    tw->tween_property(m, "width", width, duration).set_ease(QEasingCurve::InOutSine);
    if (!_text_on_right) {
        tw->set_parallel(true);
        tw->tween_property(m, "x", -text_margin - width, duration).set_ease(QEasingCurve::InOutSine);
    }
    connect(m, &QQuickItem::xChanged, this, &HitMark::place_panel, Qt::UniqueConnection);
    connect(tw, &Tween::finished, this, [this, tw] {
        if (_wipe != tw) return;
        _wipe_done = true;
        check_finish();
    });
}

void HitMark::apply_counter_scale() {
    if (!lock_canvas_scale || design_size.width() <= 0 || design_size.height() <= 0) return;
    QQuickWindow* w = window();
    if (!w) return;
    const double stretch = std::min(w->width() / design_size.width(), w->height() / design_size.height());
    if (stretch > 0.0) setScale(_base_scale / stretch);
}

// Dimmed, the artwork draws at DIM_ALPHA; a flat panel keeps its own fill
// and border at DIM_ALPHA twice (its dimmed style under the same tint), while
// its label fades once, as a tint on the panel alone would leave it.
void HitMark::apply_look() {
    const double a = art_alpha();
    QQuickItem *p = panel(), *l = label();
    if (p && !_styles_read) {
        QObject* border = p->property("border").value<QObject*>();
        _panel_flat = p->property("color").canConvert<QColor>() && border;
        if (_panel_flat) {
            _panel_fill = p->property("color").value<QColor>();
            _panel_border = border->property("color").value<QColor>();
        }
    }
    if (l && !_styles_read) _label_color = l->property("color").value<QColor>();
    _styles_read = _styles_read || (p && l);
    if (p) {
        if (_panel_flat) {
            auto faded = [a](QColor c) { c.setAlphaF(float(c.alphaF() * (a < 1.0 ? DIM_ALPHA * a : 1.0))); return c; };
            p->setProperty("color", faded(_panel_fill));
            p->property("border").value<QObject*>()->setProperty("color", faded(_panel_border));
        } else {
            p->setOpacity(a);
        }
    }
    if (l && _label_color.isValid()) {
        QColor c = _label_color;
        if (_panel_flat) c.setAlphaF(float(c.alphaF() * a));
        l->setProperty("color", c);
    }
}

void HitMark::check_finish() {
    if (!_animation_done || !_wipe_done || _emission_pending || !is_inside_tree()) return;
    _emission_pending = true;
    SceneTreeTimer* t = tree()->create_timer(finish_hold_seconds);
    connect(t, &SceneTreeTimer::timeout, this, [this, serial = _play_serial] {
        if (serial == _play_serial && is_inside_tree()) emit hit_finished();
    });
}
