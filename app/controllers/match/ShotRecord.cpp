#include "app/controllers/match/ShotRecord.h"

ShotRecord ShotRecord::from_report(int best, int possible, double shot_time, const std::optional<QPointF>& pos) {
    ShotRecord r;
    r.score = possible == 0 ? NO_SCORE : best;
    r.highest_possible = possible;
    r.shot_time = shot_time;
    r.coordinates = pos;
    return r;
}

QVariantMap ShotRecord::to_map() const {
    QVariant coords;   // null without a position
    if (coordinates)
        coords = QVariantMap{{QStringLiteral("x"), coordinates->x()}, {QStringLiteral("y"), coordinates->y()}};
    else
        coords = QVariant::fromValue(nullptr);
    return {{QStringLiteral("score"), score},
            {QStringLiteral("highest_possible"), highest_possible},
            {QStringLiteral("shot_time"), shot_time},
            {QStringLiteral("scene_path"), scene_path},
            {QStringLiteral("module_id"), module_id},
            {QStringLiteral("module_type"), module_type},
            {QStringLiteral("coordinates"), coords},
            {QStringLiteral("redo_used"), redo_used},
            {QStringLiteral("edit_used"), edit_used}};
}

QString ShotRecord::module_id_of(const QVariantMap& module) {
    if (module.value(QStringLiteral("type")).toString() == QLatin1String("collection")) return QStringLiteral("collection");
    const QString file = module.value(QStringLiteral("fileName")).toString();
    return file.isEmpty() ? module.value(QStringLiteral("name")).toString() : file;
}

QString ShotRecord::module_type_of(const QVariantMap& module, const QVariantMap& scene_module) {
    const QString type = module.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("collection") && scene_module.contains(QStringLiteral("type")))
        return scene_module.value(QStringLiteral("type")).toString();
    return type;
}
