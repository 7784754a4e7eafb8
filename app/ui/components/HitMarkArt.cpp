/*
 * Paints the marks with vector strokes and gradients instead of images. The frame number becomes a
 * progress value t from 0 to 1, and each effect takes its own stretch of t through phase, so a
 * picture depends only on the current state and frames can be painted in any order. The animation
 * name selects the calibration target or the impact, and the kind selects hit or miss within the
 * impact. Drawing is centred on the origin, which paint moves to the middle of the item first.
 */
#include "app/ui/components/HitMarkArt.h"
#include "app/ui/Theme.h"
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace {
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// Progress of t within [a, b], 0 before and 1 after.
double phase(double t, double a, double b) { return clamp01((t - a) / (b - a)); }
// Starts fast and slows towards the end: 0.5 gives 0.875.
double ease_out(double u) { return 1.0 - (1.0 - u) * (1.0 - u) * (1.0 - u); }
// Runs from 0 to 1 but overshoots on the way, peaking at about 1.12 near u = 0.56, which gives the
// reticle its bounce.
double ease_out_back(double u) {
    const double c = 1.9;
    const double v = u - 1.0;
    return 1.0 + (c + 1.0) * v * v * v + c * v * v;
}
QColor with_alpha(QColor c, double a) {
    c.setAlphaF(float(clamp01(a)));
    return c;
}

// Leaves its pen and an empty brush set on the painter, so code that draws afterwards must choose
// its own.
void ring(QPainter* p, double r, const QColor& c, double width) {
    p->setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
    p->setBrush(Qt::NoBrush);
    p->drawEllipse(QPointF(0, 0), r, r);
}

void halo(QPainter* p, double r, double alpha) {
    QRadialGradient g(QPointF(0, 0), r);
    auto shade = [](int a) { QColor c = Theme::black(); c.setAlpha(a); return c; };
    g.setColorAt(0.0, shade(int(110 * alpha)));
    g.setColorAt(0.7, shade(int(80 * alpha)));
    g.setColorAt(1.0, shade(0));
    p->setPen(Qt::NoPen);
    p->setBrush(g);
    p->drawEllipse(QPointF(0, 0), r, r);
}

void flash(QPainter* p, double r, const QColor& core, const QColor& edge, double alpha) {
    QRadialGradient g(QPointF(0, 0), r);
    g.setColorAt(0.0, with_alpha(Theme::white(), alpha));
    g.setColorAt(0.35, with_alpha(core, alpha * 0.9));
    g.setColorAt(1.0, with_alpha(edge, 0.0));
    p->setPen(Qt::NoPen);
    p->setBrush(g);
    p->drawEllipse(QPointF(0, 0), r, r);
}

// Every stroke sits on a dark outline, so the mark reads on bright video and on the orange zones alike.
void hit_reticle(QPainter* p) {
    halo(p, 68, 1.0);
    // The dark pass must come first: it is 9 wide and the white one on top 5, which leaves a 2
    // unit rim on both sides of each stroke.
    for (const auto& [extra, c] : {std::pair{4.0, Theme::mark_outline()}, {0.0, Theme::white()}}) {
        ring(p, 40, c, 5.0 + extra);
        p->setPen(QPen(c, 5.0 + extra, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 4; ++i) {
            const double a = i * M_PI / 2.0;
            p->drawLine(QPointF(47 * std::cos(a), 47 * std::sin(a)), QPointF(62 * std::cos(a), 62 * std::sin(a)));
        }
    }
    ring(p, 23, Theme::mark_outline(), 8.0);
    ring(p, 23, Theme::mark_ring(), 4.0);
    p->setPen(QPen(Theme::mark_outline(), 2.0));
    p->setBrush(Theme::white());
    p->drawEllipse(QPointF(0, 0), 10, 10);
    p->setPen(Qt::NoPen);
    p->setBrush(Theme::hit_accent());
    p->drawEllipse(QPointF(0, 0), 6.5, 6.5);
}

void miss_reticle(QPainter* p) {
    halo(p, 62, 1.0);
    ring(p, 36, Theme::mark_outline(), 8);
    ring(p, 36, Theme::miss_grey(), 4);
    for (const auto& [w, c] : {std::pair{9.0, Theme::mark_outline()}, {5.0, Theme::mark_cross()}}) {
        p->setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
        p->drawLine(QPointF(-15, -15), QPointF(15, 15));
        p->drawLine(QPointF(-15, 15), QPointF(15, -15));
    }
}
}   // namespace

HitMarkArt::HitMarkArt(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    // paint reads the stored state afresh, so a change only has to request a repaint.
    connect(this, &HitMarkArt::changed, this, [this] { update(); });
}

void HitMarkArt::paint(QPainter* p) {
    p->setRenderHint(QPainter::Antialiasing);
    p->translate(width() / 2.0, height() / 2.0);
    // With 13 frames, frame 6 gives 6 / 12 = 0.5. A single frame counts as finished, which shows
    // the final look and avoids dividing by zero.
    const double t = _frame_count > 1 ? clamp01(double(_frame) / (_frame_count - 1)) : 1.0;
    if (_animation == QLatin1String("calibration")) paint_calibration(p, t);
    else paint_impact(p, t);
}

// Flash and sparks, a shock ring, and the reticle popping in to stay.
void HitMarkArt::paint_impact(QPainter* p, double t) const {
    const bool hit = _kind == Hit;
    const QColor accent = hit ? Theme::hit_accent() : Theme::miss_grey();
    const double shock = phase(t, 0.0, 0.6);
    // The ring grows from radius 16 to 108 for a hit or 86 for a miss, while it fades and thins
    // from 8 to 1.
    if (shock < 1.0) ring(p, 16 + (hit ? 92 : 70) * ease_out(shock), with_alpha(accent, 1.0 - shock), 7.0 * (1.0 - shock) + 1.0);
    const double burst = phase(t, 0.0, 0.3);
    if (burst < 1.0) flash(p, 26 + 84 * ease_out(burst), hit ? Theme::mark_flash() : Theme::mark_flash_miss(), accent, 1.0 - burst);
    const double sparks = phase(t, 0.04, 0.5);
    if (hit && sparks > 0.0 && sparks < 1.0) {
        p->setPen(QPen(with_alpha(Theme::mark_spark(), 1.0 - sparks), 3.0, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 10; ++i) {
            const double a = i * 2.0 * M_PI / 10.0 + 0.3;
            // The inner end travels from 24 to 74 while the length shrinks from 22 to 0, so the
            // sparks fly outwards and burn out.
            const double r0 = 24 + 50 * ease_out(sparks), r1 = r0 + 22 * (1.0 - sparks);
            p->drawLine(QPointF(r0 * std::cos(a), r0 * std::sin(a)), QPointF(r1 * std::cos(a), r1 * std::sin(a)));
        }
    }
    const double pop = phase(t, 0.12, 0.6);
    // Until t passes 0.12 there is no reticle, and a scale of 0 is never applied.
    if (pop <= 0.0) return;
    p->save();
    p->scale(ease_out_back(pop), ease_out_back(pop));
    // Opacity is full after a third of the pop, at t = 0.28, well before the scaling settles at
    // 0.6.
    p->setOpacity(clamp01(pop * 3.0));
    if (hit) hit_reticle(p);
    else miss_reticle(p);
    p->restore();
}

// Frame 0 is the target to press; playing, an arc closes around it, then
// the target flashes and turns into a completed mark.
void HitMarkArt::paint_calibration(QPainter* p, double t) const {
    // The arc closes over the first 80 percent, the change to the completed mark takes the next
    // 12, and the rest holds the result.
    const double lock = phase(t, 0.0, 0.8);
    const double done = phase(t, 0.8, 0.92);
    halo(p, 92, 1.0);
    p->setPen(QPen(with_alpha(Theme::white(), 0.85), 2.0));
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2.0;
        p->drawLine(QPointF(20 * std::cos(a), 20 * std::sin(a)), QPointF(78 * std::cos(a), 78 * std::sin(a)));
    }
    const double r = 50.0 - 6.0 * ease_out(lock);
    ring(p, r, Theme::white(), 3.0);
    if (lock > 0.0) {
        p->setPen(QPen(Theme::hit_accent(), 7.0, Qt::SolidLine, Qt::RoundCap));
        // drawArc counts in sixteenths of a degree, with negative spans running clockwise: it
        // starts at the top, and lock 0.5 gives -2880, half a circle. The arc runs 9 units outside
        // the ring.
        p->drawArc(QRectF(-r - 9, -r - 9, 2 * r + 18, 2 * r + 18), 90 * 16, int(-360 * 16 * lock));
    }
    if (done > 0.0) {
        if (done < 1.0) flash(p, 40 + 60 * ease_out(done), Theme::mark_flash(), Theme::hit_accent(), 1.0 - done);
        p->setPen(Qt::NoPen);
        p->setBrush(with_alpha(Theme::hit_accent(), 0.9 * done));
        p->drawEllipse(QPointF(0, 0), r - 6, r - 6);
        QPainterPath check;
        // y grows downwards, so the tick goes down to (-5, 13) and then up to the right.
        check.moveTo(-16, 1);
        check.lineTo(-5, 13);
        check.lineTo(18, -12);
        p->setBrush(Qt::NoBrush);
        p->setPen(QPen(with_alpha(Theme::white(), done), 7.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p->drawPath(check);
    } else {
        p->setPen(QPen(Theme::white(), 2.0));
        p->setBrush(Theme::hit_accent());
        p->drawEllipse(QPointF(0, 0), 9, 9);
    }
}
