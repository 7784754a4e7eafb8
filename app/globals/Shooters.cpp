#include "app/globals/Shooters.h"
#include "app/globals/Files.h"
#include "app/globals/Services.h"
#include "app/globals/ShooterIds.h"
#include "app/globals/UserLists.h"
#include "engine/SceneRegistry.h"
#include <QFileInfo>
#include <algorithm>

VELMO_SCENE("app/globals/Shooters", Shooters);

static QVariantMap option(const char* label, int value) {
    return {{QStringLiteral("label"), QString::fromLatin1(label)}, {QStringLiteral("value"), value}};
}

const QVariantList Shooters::VITALS_OPTIONS = {
    option("On Impact", IMPACT), option("Always", ALWAYS), option("Never", NEVER), option("At Best Shot", BESTSHOT)};
const QVariantList Shooters::ZOOM_OPTIONS = {option("In", IN), option("Normal", NORMAL), option("Out", OUT)};

static bool is_record(const QVariant& v) { return v.typeId() == QMetaType::QVariantMap; }

static bool is_quick_shoot(const QVariant& v) { return v.toMap().value(QStringLiteral("quick_shoot"), false).toBool(); }

void Shooters::_enter_tree() {
    if (_loaded) return;
    _loaded = true;
    load_shooters();
}

void Shooters::load_shooters() {
    Services* s = services_of(this);
    if (!s || !s->Files) return;
    if (!QFileInfo(s->Files->user_path(QLatin1String(SHOOTERS_PATH))).isFile()) return;
    shooters = ShooterIds::unique_ids(UserLists::roster(s->Files->read_json_array(QLatin1String(SHOOTERS_PATH))));
}

bool Shooters::set_shooters(const QVariantList& new_shooters) {
    shooters = UserLists::roster(new_shooters);
    Services* s = services_of(this);
    if (!s || !s->Files) return false;
    return s->Files->write_json(QLatin1String(SHOOTERS_PATH), shooters);
}

// The smallest "default_arrow_count" over the list's records (5 when missing),
// never below one arrow.
void Shooters::prepare_quick_shoot(const QVariantList& list) {
    int smallest = -1;
    for (const QVariant& v : list) {
        if (!is_record(v)) continue;
        const int n = v.toMap().value(QStringLiteral("default_arrow_count"), DEFAULT_ARROW_COUNT).toInt();
        smallest = smallest < 0 ? n : std::min(smallest, n);
    }
    arrows_per_round = smallest < 0 ? DEFAULT_ARROW_COUNT : std::max(1, smallest);
    max_arrows = 0;
    quick_shoot = true;
    match_shooters = list;
}

void Shooters::quick_shoot_setup_with_list(const QVariantList& match_list) { prepare_quick_shoot(match_list); }

void Shooters::quick_shoot_setup() {
    QVariantList list;
    for (const QVariant& v : std::as_const(shooters))
        if (is_record(v) && is_quick_shoot(v)) list.append(v);
    prepare_quick_shoot(list);
}

QVariantList Shooters::get_selected_shooters() const {
    if (!match_shooters.isEmpty()) return match_shooters;
    if (!quick_shoot) return shooters;
    QVariantList out;
    for (const QVariant& v : shooters)
        if (is_record(v) && is_quick_shoot(v)) out.append(v);
    return out;
}
