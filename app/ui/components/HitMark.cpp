/*
 * Plays the mark's sprite animation and, from a chosen frame on, slides open a mask that uncovers
 * the text panel beside it. Entering the tree measures the text and defers the rest to start,
 * which fixes the scale, picks the side, closes the wipe, and then plays or freezes the sprite.
 * The panel size and side must be settled before the wipe opens, because its width, direction and
 * duration come from them. hit_finished needs both the animation and the wipe to end, followed by
 * a hold time.
 */
#include "app/ui/components/HitMark.h"
#include "app/ScenePaths.h"
#include "app/globals/Globals.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include "engine/SceneTreeTimer.h"
#include "engine/Tween.h"
#include <QFont>
#include <QFontMetricsF>
#include <QQuickWindow>

VELMO_LAYOUT_PATHS(ScenePaths::HIT_MARK, {"WipeMask", "WipeMask/TextPanel", "WipeMask/TextPanel/Label"});
VELMO_LAYOUT_PATHS(ScenePaths::MISS_MARK, {"WipeMask", "WipeMask/TextPanel", "WipeMask/TextPanel/Label"});

HitMark::HitMark(QQuickItem* parent) : HitMarkSprite(parent) {}

HitMark::~HitMark() {
    if (_wipe) _wipe->kill();
}

QQuickItem* HitMark::mask() const { return required_node(QStringLiteral("WipeMask")); }
QQuickItem* HitMark::panel() const { return required_node(QStringLiteral("WipeMask/TextPanel")); }
QQuickItem* HitMark::label() const { return required_node(QStringLiteral("WipeMask/TextPanel/Label")); }

bool HitMark::is_wipe_running() const { return _wipe && _wipe->is_running(); }

// The label shows the text through its binding; the panel then fits it.
void HitMark::set_hit_text(const QString& t) {
    if (t != _hit_text) {
        _hit_text = t;
        emit hit_text_changed();
    }
    // Runs after the signal, so that the label's binding has the new text before its width is
    // measured.
    apply_text();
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
    if (d == _dimmed) return;
    _dimmed = d;
    emit dimmed_changed();
}

void HitMark::set_wipe_x(double x) {
    if (x == _wipe_x) return;
    _wipe_x = x;
    emit wipe_x_changed();
    // The panel lies inside the mask, so each move of the mask needs an opposite shift of the
    // panel.
    place_panel();
}

void HitMark::set_wipe_width(double w) {
    if (w == _wipe_width) return;
    _wipe_width = w;
    emit wipe_width_changed();
}

void HitMark::_enter_tree() {
    _base_scale = scale();
    for (QQuickItem* item : {mask(), panel(), label()}) {
        if (!item) continue;
        // The text parts take no mouse, touch or hover input, so they do not block what lies
        // beneath them.
        item->setAcceptedMouseButtons(Qt::NoButton);
        item->setAcceptTouchEvents(false);
        item->setAcceptHoverEvents(false);
    }
    apply_text();
    tree()->call_deferred(this, [this] { start(); });
}

// Runs at the end of the mark's first frame in the tree, so the creator's
// position and settings of that frame are in place.
void HitMark::start() {
    // The scale comes first because choose_side measures the mark through its scene transform. The
    // side comes before close_wipe, which parks the mask at that side's inner edge.
    apply_counter_scale();
    if (QQuickWindow* w = window(); w && !_following_window) {
        _following_window = true;
        connect(w, &QWindow::widthChanged, this, &HitMark::on_window_resized);
        connect(w, &QWindow::heightChanged, this, &HitMark::on_window_resized);
    }
    choose_side();
    close_wipe();
    set_speed_scale(sprite_speed_scale);
    // start runs on each entry into the tree; the unique connection keeps the handlers from being
    // attached twice.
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
    // Before the mark is in the tree the freeze setters only store their values; start applies
    // them later.
    if (auto_play || !is_inside_tree()) return;
    QString name = !_freeze_animation.isEmpty() ? _freeze_animation : !animation().isEmpty() ? animation()
                                                                                             : QStringLiteral("default");
    set_animation(name);
    const int count = frame_count(name);
    if (!has_frames() || count <= 0) return;
    stop();
    // A frame outside the animation, including the default -1, selects the last one: with 12
    // frames, both -1 and 12 show frame 11.
    set_frame(_freeze_frame >= 0 && _freeze_frame < count ? _freeze_frame : count - 1);
}

void HitMark::play_hit(const QString& name, double custom_speed, bool from_end) {
    // A negative custom_speed, the default, means the mark's own sprite_speed_scale.
    set_speed_scale(custom_speed >= 0.0 ? custom_speed : sprite_speed_scale);
    if (!from_end) {
        set_animation(name);
        set_frame(0);
    }
    play(name, from_end);
    // Invalidates a hold still running for the previous play, so its timer does not report this
    // play as finished.
    ++_play_serial;
    close_wipe();
    _animation_done = _wipe_done = _emission_pending = false;
    _wipe_pending = wipe_start_frame > 0;
    if (!_wipe_pending) open_wipe();
}

void HitMark::show_text_at_hit(const QPointF&) {
    apply_text();
    // The side follows from the mark's own position on the page; the sprite animation is not
    // restarted.
    choose_side();
    close_wipe();
    _wipe_pending = wipe_start_frame > 0;
    if (!_wipe_pending) open_wipe();
}

void HitMark::on_frame_changed() {
    // Compares with >= so that a step that jumps past the start frame still opens the text.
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
    QQuickItem* l = label();
    if (!mask() || !panel() || !l) return;
    // Only the width follows the text: a label 168 wide with padding 16 gives a panel of 200 by
    // 106.
    const QSizeF size(l->implicitWidth() + 2.0 * text_padding.x(), PANEL_HEIGHT);
    if (size != _panel_size) {
        _panel_size = size;
        emit panel_size_changed();
    }
    place_panel();
}

void HitMark::choose_side() {
    if (!mask() || !panel() || !label()) return;
    const QPointF at = mapToScene(QPointF(0, 0));
    // The length of one local unit in the scene, which includes the scale of the mark and of its
    // parents.
    const double scale_on_screen = mapToScene(QPointF(1, 0)).x() - at.x();
    // The right edge of the page area the scene is drawn in: a window of
    // another shape than the page has bars beside it where text is cut off.
    QQuickItem* page = tree() ? tree()->root() : nullptr;
    if (!page) {
        page = this;
        while (page->parentItem()) page = page->parentItem();
    }
    const double width = page->width() > 0 ? page->width() : design_size.width();
    const double right = page->mapToScene(QPointF(width, 0)).x();
    // With scale 1, margin 105, a panel 200 wide and a right edge at 1920, a mark at x 1600 ends
    // at 1905 and keeps its text on the right; at 1700 it would end at 2005, so the text goes
    // left.
    _text_on_right = at.x() + (text_margin + _panel_size.width()) * scale_on_screen <= right;
    place_panel();
}

// The panel stays put in the mark's coordinates while the mask moves over it.
void HitMark::place_panel() {
    const double panel_x = _text_on_right ? text_margin : -text_margin - _panel_size.width();
    // With the text on the left, margin 105 and width 200, the panel stays at -305: the offset is
    // -200 while the mask is at -105 and 0 once the mask has reached -305.
    if (panel_x - _wipe_x == _panel_offset) return;
    _panel_offset = panel_x - _wipe_x;
    emit panel_offset_changed();
}

void HitMark::close_wipe() {
    if (!mask()) return;
    // A tween left running would go on writing the width and position that are reset below.
    if (_wipe) _wipe->kill();
    set_wipe_width(0.0);
    set_wipe_x(_text_on_right ? text_margin : -text_margin);
    // set_wipe_x returns early when x is unchanged, yet the side or the panel size may have
    // changed, so the panel is placed explicitly.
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
    if (!mask() || !panel() || !label() || !is_inside_tree()) return;
    if (_wipe) _wipe->kill();
    const double width = _panel_size.width();
    // Keeps the wipe's average speed the same for all texts: wipe_duration is the time for the
    // reference text. At 0.15 s and a reference width of 200, a panel 300 wide takes 0.225 s.
    const double duration = wipe_duration * width / reference_width();
    Tween* tw = tree()->create_tween(this);
    _wipe = tw;
    tw->tween_property(this, "wipe_width", width, duration).set_ease(QEasingCurve::InOutSine);
    // On the left the mask must grow away from the mark, so x moves as the width grows. Both use
    // the same duration and easing, which holds the right edge at -text_margin: halfway through a
    // width of 200, x is -205 and the width 100.
    if (!_text_on_right) {
        tw->set_parallel(true);
        tw->tween_property(this, "wipe_x", -text_margin - width, duration).set_ease(QEasingCurve::InOutSine);
    }
    connect(tw, &Tween::finished, this, [this, tw] {
        // Ignores a tween that a newer wipe has replaced.
        if (_wipe != tw) return;
        _wipe_done = true;
        check_finish();
    });
}

// A remote's window shows a copy of the simulator's page at the tablet's
// size: there the mark is scaled with the page, as large against the scene
// as the simulator shows it at the design size.
void HitMark::apply_counter_scale() {
    if (!lock_canvas_scale || design_size.width() <= 0 || design_size.height() <= 0) return;
    QQuickWindow* w = window();
    if (!w) return;
    if (Globals* g = globals_of(this); g && g->is_remote()) return setScale(_base_scale);
    // Cancels the window's scaling: a 960 by 540 window against a 1920 by 1080 design gives 0.5,
    // so the mark's scale is doubled. The smaller ratio counts when the shapes differ.
    const double stretch = std::min(w->width() / design_size.width(), w->height() / design_size.height());
    if (stretch > 0.0) setScale(_base_scale / stretch);
}

void HitMark::check_finish() {
    // Called from both endings; the first finds the other flag unset and returns.
    // _emission_pending keeps a second timer from starting during the hold.
    if (!_animation_done || !_wipe_done || _emission_pending || !is_inside_tree()) return;
    _emission_pending = true;
    SceneTreeTimer* t = tree()->create_timer(finish_hold_seconds);
    connect(t, &SceneTreeTimer::timeout, this, [this, serial = _play_serial] {
        if (serial == _play_serial && is_inside_tree()) emit hit_finished();
    });
}
