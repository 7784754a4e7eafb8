#pragma once
// The keys of a shooter record, in the roster file and on the pages that
// edit it (with the setup page's own marks for a shooter of this match).
#include <QString>

namespace ShooterRecordKeys {
inline const QString K_ID = QStringLiteral("id");
inline const QString K_NAME = QStringLiteral("name");
inline const QString K_VITALS = QStringLiteral("vitals");
inline const QString K_ZOOM = QStringLiteral("zoom");
inline const QString K_PAUSE = QStringLiteral("pause_on_best");
inline const QString K_QUICK = QStringLiteral("quick_shoot");
inline const QString K_ARROWS = QStringLiteral("default_arrow_count");
inline const QString K_SCORES = QStringLiteral("scores");
inline const QString K_SELECTED = QStringLiteral("selected");
inline const QString K_SAVE = QStringLiteral("save_shooter");
inline const QString K_NEW = QStringLiteral("is_new");
}
