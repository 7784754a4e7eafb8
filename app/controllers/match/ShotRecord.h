#pragma once
// One shot of a match as it is kept in a shooter's "scores" and written to
// the statistics history.
#include <QPointF>
#include <QVariant>
#include <optional>

struct ShotRecord {
    int score = 0;   // -3 is a no-score shot: no target zone was active
    int highest_possible = 0;
    double shot_time = -1.0;   // -1: no shot
    QString scene_path;
    QString module_id;
    QString module_type;
    std::optional<QPointF> coordinates;
    bool redo_used = false;
    bool edit_used = false;

    static constexpr int NO_SCORE = -3;

    // From what a player reports; a shot with no possible points is a no-score shot.
    static ShotRecord from_report(int best, int possible, double shot_time, const std::optional<QPointF>& pos);
    QVariantMap to_map() const;

    // How a match names its module: "collection", else "fileName", else "name".
    static QString module_id_of(const QVariantMap& module);
    // The played module's type; a collection's scene takes its own module's type.
    static QString module_type_of(const QVariantMap& module, const QVariantMap& scene_module);
};
