#include "app/ui/pages/HomeModel.h"
#include "app/ScenePaths.h"

namespace {

bool is_game(const QVariantMap& record) { return record.value(QStringLiteral("type")).toString() == QLatin1String("game"); }
QString scene_of(const QVariantMap& record, const char* key) { return record.value(QLatin1String(key)).toString().trimmed(); }

}   // namespace

HomeModel::Step HomeModel::start_step(const QVariantMap& record) {
    if (!is_game(record)) return {{}, QLatin1String(ScenePaths::MATCH_SETUP_CONTROLLER)};
    const QString setup = scene_of(record, "setup_scene");
    const QString start = scene_of(record, "start_scene");
    if (setup.isEmpty() && start.isEmpty()) return {QLatin1String(GAME_MISSING_SCENES_TEXT), {}};
    return {{}, setup.isEmpty() ? start : setup};
}

HomeModel::Step HomeModel::quick_shoot_step(const QVariantMap& record) {
    if (!is_game(record)) return {{}, QLatin1String(ScenePaths::MATCH_RUNNER)};
    const QString start = scene_of(record, "start_scene");
    if (start.isEmpty()) return {QLatin1String(GAME_MISSING_START_TEXT), {}};
    return {{}, start};
}

bool HomeModel::quick_shoot_allowed(const QVariantMap& record) { return record.value(QStringLiteral("quick_start")).toBool(); }

bool HomeModel::is_page_alert(const QString& text) {
    return text == QLatin1String(SELECT_MODULE_TEXT) || text == QLatin1String(GAME_MISSING_SCENES_TEXT) ||
           text == QLatin1String(GAME_MISSING_START_TEXT);
}

void HomeModel::set_record(const QVariantMap& record) {
    const bool on = quick_shoot_allowed(record);
    if (_quick_shoot_enabled == on) return;
    _quick_shoot_enabled = on;
    emit quick_shoot_enabled_changed();
}
