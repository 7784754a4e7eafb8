#include "app/ui/components/BottomBarBase.h"
#include "app/globals/Globals.h"
#include "app/Main.h"
#include "app/globals/Helpers.h"
#include "app/globals/Shooters.h"
#include "app/ui/Theme.h"
#include "engine/SceneTree.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QFontMetricsF>
#include <limits>

BottomBarBase::BottomBarBase(QQuickItem* parent) : Node(parent) {}

BottomBarBase::~BottomBarBase() = default;

void BottomBarBase::set_remaining_text(const QString& t) {
    if (t == _remaining_text) return;
    _remaining_text = t;
    request_rebuild();
    emit remaining_text_changed();
}

void BottomBarBase::set_current_shot(int n) {
    if (n == _current_shot) return;
    _current_shot = n;
    request_rebuild();
    emit current_shot_changed();
}

void BottomBarBase::set_total_shots(int n) {
    if (n == _total_shots) return;
    _total_shots = n;
    request_rebuild();
    emit total_shots_changed();
}

void BottomBarBase::set_count_down(bool on) {
    if (on == _count_down) return;
    _count_down = on;
    emit count_down_changed();
}

void BottomBarBase::set_time(double t) {
    if (t == _time) return;
    _time = t;
    if (is_inside_tree()) tree()->call_deferred(this, [this] { rebuild_clock(); });
    emit time_changed();
}

void BottomBarBase::request_rebuild() {
    if (!is_inside_tree() || _rebuild_pending) return;
    _rebuild_pending = true;
    tree()->call_deferred(this, [this] {
        _rebuild_pending = false;
        if (is_inside_tree()) rebuild();
    });
}

void BottomBarBase::_enter_tree() {
    rebuild_clock();
    request_rebuild();
}

void BottomBarBase::_ready() {
    rebuild_clock();
    request_rebuild();
    record_base_positions();
    if (auto* timer = required<Timer>(QStringLiteral("ClockTimer")); timer && timer->is_stopped()) {
        // Seconds of the clock are real seconds, also across a stalled frame.
        timer->set_monotonic(true);
        timer->start(1.0);
    }
}

BottomBarBase::Tally BottomBarBase::tally(int arrows_per_round, int current_shot, int total_shots) {
    const int t = std::max(total_shots, 0);
    const int a = arrows_per_round > 0 ? arrows_per_round : t;
    const int c = std::max(current_shot, 0);
    int start = 0;
    if (a > 0) start = (c > 0 && c % a == 0) ? c - a : (c / a) * a;
    const int size = t > 0 ? std::min(a, std::max(t - start, 0)) : a;
    const int used = std::clamp(c - start, 0, size);
    return {size - used, used};
}

QString BottomBarBase::clock_text(double seconds) {
    // Clamped before the cast: a float beyond int's range (or NaN) has no int.
    constexpr double top = std::numeric_limits<int>::max();
    const int whole = seconds > 0.0 ? int(std::min(seconds, top)) : 0;
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString BottomBarBase::rich_text(const QList<Run>& runs) {
    QString html;
    for (const Run& r : runs) {
        QString style = QStringLiteral("font-family:'Display'; font-size:%1px; font-weight:%2; white-space:pre;")
                            .arg(r.size)
                            .arg(r.bold ? 700 : 400);
        if (r.color.isValid()) style += QStringLiteral(" color:%1;").arg(r.color.name());
        html += QStringLiteral("<span style=\"%1\">%2</span>").arg(style, r.text.toHtmlEscaped());
    }
    return html;
}

bool BottomBarBase::set_line(QString& line, const QString& text) {
    if (line == text) return false;
    line = text;
    return true;
}

QString BottomBarBase::fitted_name(const QString& name, const QString& rest) const {
    Main* m = main_of(this);
    if (!m || !m->Helpers) return name;
    const QQuickItem* measure = required_node(QStringLiteral("NameMeasure"));
    const QVariant f = measure ? measure->property("font") : QVariant();
    if (!f.canConvert<QFont>()) return name;
    QFont plain = f.value<QFont>();
    plain.setBold(false);
    plain.setPixelSize(TEXT_SIZE);
    const qreal room = measure->width() - QFontMetricsF(plain).horizontalAdvance(rest);
    return Helpers::truncate_to_width(f.value<QFont>(), std::max<qreal>(room, 1.0), name);
}

void BottomBarBase::rebuild_tally() {
    if (!has_line(TALLY_LINE_PATH)) return;
    Main* m = main_of(this);
    const Tally t = tally(m && m->Shooters ? m->Shooters->arrows_per_round : 0, _current_shot, _total_shots);
    if (set_line(_tally_line, rich_text({{_remaining_text + QStringLiteral("  ")},
                                         {QString(t.remaining, QLatin1Char('I')), true},
                                         {QString(t.used, QLatin1Char('I')), true, TEXT_SIZE, Theme::bar_used_arrow()}})))
        emit tally_line_changed();
}

void BottomBarBase::rebuild_clock() {
    if (!has_line(CLOCK_LINE_PATH)) return;
    if (set_line(_clock_line, rich_text({{QStringLiteral("Time  |  ") + clock_text(_time) + QStringLiteral(" Seconds")}})))
        emit clock_line_changed();
}

bool BottomBarBase::parent_says(const char* method) const {
    QQuickItem* p = parentItem();
    if (!p || p->metaObject()->indexOfMethod(QByteArray(method) + "()") < 0) return false;
    bool answer = false;
    QMetaObject::invokeMethod(p, method, Qt::DirectConnection, Q_RETURN_ARG(bool, answer));
    return answer;
}

// Only the simulator's bar moves its clock, and not while its page holds it.
void BottomBarBase::_on_timer_timeout() {
    if (multiplayer() && multiplayer()->get_unique_id() != 1) return;
    if (parent_says("is_timer_paused") || parent_says("is_paused")) return;
    _time += _count_down ? -1.0 : 1.0;
    rebuild_clock();
    emit time_changed();
}

QString* BottomBarBase::show_result(const Panels& panels, int best_score, int possible, double target_x, QPointer<Tween>& slide) {
    if (!panels.hit || !panels.miss) return nullptr;
    QQuickItem* panel = best_score > 0 ? panels.hit : panels.miss;
    QString* label = nullptr;
    QString text;
    if (best_score > 0) {
        label = &panels.hit_label;
        text = QStringLiteral("Hit +%1").arg(best_score);
    } else if (possible == 0) {
        label = &panels.miss_label;
        text = QLatin1String(NO_SHOT_TEXT);
    }
    if (label && !set_line(*label, text)) label = nullptr;
    if (slide) slide->kill();
    if (is_inside_tree()) {
        slide = tree()->create_tween(this);
        slide->tween_property(panel, "x", target_x, SLIDE_SECONDS).set_ease(QEasingCurve::InOutSine);
    }
    return label;
}

void BottomBarBase::reset_panels(const QList<QPair<QQuickItem*, double>>& panels, bool animated, QPointer<Tween>& slide) {
    if (slide) slide->kill();
    if (!animated || !is_inside_tree()) {
        for (const auto& [panel, x] : panels) panel->setX(x);
        return;
    }
    slide = tree()->create_tween(this);
    slide->set_parallel(true);
    for (const auto& [panel, x] : panels) slide->tween_property(panel, "x", x, SLIDE_SECONDS).set_ease(QEasingCurve::InOutSine);
}
