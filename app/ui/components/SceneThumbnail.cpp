/*
 * Runs one card that can be ticked, where the tick itself lives in the "Checked" toggle and not in
 * a field here. A user's tap only emits check_requested; the tick is settled when apply_checked()
 * comes back with it. That call sets the toggle silently, with _selection_syncing raised so that
 * _on_checked_toggled() can't turn it into a new request.
 */
#include "app/ui/components/SceneThumbnail.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/globals/Flags.h"
#include "app/globals/Globals.h"
#include "app/ui/components/ModulePicture.h"
#include "app/ui/components/ToggleButton.h"
#include "engine/LayoutPaths.h"
#include <QScopedValueRollback>

VELMO_LAYOUT_PATHS(ScenePaths::SCENE_THUMBNAIL, {"Checked", "Thumbnail/Art", "Thumbnail/PhotoIcon", "Thumbnail/VideoIcon", "Select"});

SceneThumbnail::SceneThumbnail(QQuickItem* parent) : Node(parent) {}

ToggleButton* SceneThumbnail::toggle() const { return required<ToggleButton>(QStringLiteral("Checked")); }

bool SceneThumbnail::checked() const {
    const ToggleButton* t = toggle();
    return t && t->button_pressed();
}

bool SceneThumbnail::scrolling() const {
    Main* m = main_of(this);
    return m && m->Flags && m->Flags->scrolling;
}

void SceneThumbnail::set_media_type(const QString& media_type) {
    if (_media_type == media_type) return;
    _media_type = media_type;
    emit look_changed();
}

void SceneThumbnail::set_scene(const QString& key, const QVariantMap& scene) {
    scene_key = key;
    scene_data = scene;
    emit look_changed();
}

void SceneThumbnail::set_art(const QImage& image) {
    // The card's own picture item: no other card shares it.
    if (auto* art = required<ModulePicture>(QStringLiteral("Thumbnail/Art"))) art->set_texture(image);
    // A null image counts as no art, so passing one clears the flag again.
    _has_art = !image.isNull();
    emit look_changed();
}

void SceneThumbnail::set_checked(bool pressed, bool emit_change) {
    ToggleButton* t = toggle();
    if (!t) return;
    // _selection_syncing stays as it is on this path, so the toggle's change is not held back from
    // becoming a request.
    if (emit_change) {
        t->set_button_pressed(pressed);
        return;
    }
    // The flag gets its former value back on leaving the scope, also when calls are nested.
    const QScopedValueRollback<bool> syncing(_selection_syncing, true);
    t->set_pressed_no_signal(pressed);
    t->_apply_icon(pressed);
}

void SceneThumbnail::apply_checked(bool pressed) {
    set_checked(pressed);
    emit selection_toggled(pressed);
}

void SceneThumbnail::_on_select_button_up() {
    if (scrolling()) return;
    // "Select" does not flip the toggle, so the opposite state is asked for here, while
    // _on_checked_toggled() passes on a state that has already flipped.
    emit check_requested(!checked());
}

void SceneThumbnail::_on_checked_toggled(bool pressed) {
    if (_selection_syncing) return;
    if (scrolling()) {
        // A drag's release never ticks: the toggle springs back.
        set_checked(!pressed);
        return;
    }
    emit check_requested(pressed);
}
