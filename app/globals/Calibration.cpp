/*
 * Holds the touch calibration and keeps the settings in step with it. Each newly made calibration
 * goes through _apply, which takes it over, raises the flag and stores it. On entering the tree a
 * stored one is taken over directly, without being written back.
 */
#include "app/globals/Calibration.h"
#include "app/globals/Globals.h"
#include "app/globals/Services.h"
#include "app/globals/Settings.h"
#include "engine/SceneRegistry.h"
#include "engine/multiplayer/MultiplayerSynchronizer.h"

VELMO_SCENE("app/globals/Calibration", Calibration);

Calibration::Calibration(QQuickItem* parent) : Node(parent) {
    auto* sync = new MultiplayerSynchronizer;
    sync->set_name(QStringLiteral("MultiplayerSynchronizer"));
    // Has to match the name of the Q_PROPERTY in the header.
    sync->properties = {QStringLiteral("calibrated")};
    // The network service shows it to a remote once that remote has loaded its packs.
    sync->public_visibility = false;
    add_child(sync);
}

MultiplayerSynchronizer* Calibration::synchronizer() const {
    return get<MultiplayerSynchronizer>(QStringLiteral("MultiplayerSynchronizer"));
}

void Calibration::set_calibrated(bool on) {
    if (calibrated == on) return;
    calibrated = on;
    emit calibrated_changed();
}

void Calibration::_enter_tree() { _load_from_settings(); }

void Calibration::_apply(const CalibrationGrid& c) {
    data = c;
    // Comes after data is set, so handlers of calibrated_changed find the new calibration. A
    // second calibration sends no signal, as the flag is already true.
    set_calibrated(true);
    _persist_if_enabled();
}

bool Calibration::set_calibration_formulas(const QVariantMap& screen_coords, const QVariantMap& touch_coords) {
    QList<QPointF> screen, touch;
    // One key order fills both lists, so equal positions belong to the same corner. A missing key
    // counts as the point (0, 0).
    for (const char* key : {UPPER_LEFT, LOWER_LEFT, UPPER_RIGHT, LOWER_RIGHT}) {
        screen.append(screen_coords.value(QLatin1String(key)).toPointF());
        touch.append(touch_coords.value(QLatin1String(key)).toPointF());
    }
    const CalibrationGrid fit = CalibrationGrid::fit_affine(screen, touch);
    if (!fit.has_calibration()) return false;
    _apply(fit);
    return true;
}

void Calibration::set_calibration_grid(int rows, int cols, const QList<QPointF>& screen_points, const QList<QPointF>& touch_points) {
    if (const auto g = CalibrationGrid::grid(rows, cols, screen_points, touch_points)) _apply(*g);
}

// Takes the two matrices as given, with no check like the ones above.
void Calibration::_set_calibration(const calibration::Matrix& x, const calibration::Matrix& y) {
    _apply(CalibrationGrid::affine(x, y));
}

void Calibration::_load_from_settings() {
    Services* services = services_of(this);
    if (!services || !services->Settings) return;
    const QVariantMap s = services->Settings->get_values();
    if (!s.value(QLatin1String(REMEMBER_KEY)).toBool()) return;
    // A remote's settings are the simulator's copy; it maps nothing.
    if (globals_of(this)->is_remote()) return;
    if (const auto stored = CalibrationGrid::from_settings(s)) {
        data = *stored;
        set_calibrated(true);
    }
}

// The remember setting is tested at loading, not here.
void Calibration::_persist_if_enabled() {
    Services* s = services_of(this);
    if (!s || !s->Settings || globals_of(this)->is_remote()) return;
    Settings* settings = s->Settings;
    QVariantMap set;
    QStringList erase;
    if (!data.to_settings(&set, &erase)) return;
    // All values are set and erased first, then saved once.
    for (auto it = set.cbegin(); it != set.cend(); ++it) settings->set_value(it.key(), it.value(), false);
    for (const QString& key : erase) settings->erase_value(key, false);
    if (!settings->save()) qCritical("%s", PERSIST_FAILED_TEXT);
}
