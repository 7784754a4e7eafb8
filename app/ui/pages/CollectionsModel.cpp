#include "app/ui/pages/CollectionsModel.h"
#include "app/collections/CollectionRecord.h"
#include <optional>

static const QStringList PANELS{QLatin1String(CollectionsModel::SCENES), QLatin1String(CollectionsModel::PREVIEW),
                                QLatin1String(CollectionsModel::INFO)};

CollectionsModel::CollectionsModel(QObject* parent)
    : QObject(parent), _name_text(NAME_MAX_LENGTH), _description_text(MAX_TEXT_LENGTH) {
    connect(&_name_text, &TextMirror::caret_requested, this, [this](const QString&, int c) { emit name_caret_requested(c); });
    connect(&_description_text, &TextMirror::caret_requested, this, [this](const QString&, int c) { emit description_caret_requested(c); });
}

QString CollectionsModel::done_text() const {
    if (_panel == QLatin1String(SCENES)) return QStringLiteral("Review");
    if (_panel == QLatin1String(PREVIEW)) return QStringLiteral("Info");
    return QStringLiteral("Save");
}

void CollectionsModel::set_panel(const QString& panel) {
    if (_panel == panel) return;
    _panel = panel;
    emit panel_changed();
}

void CollectionsModel::open_on(const QString& panel) {
    if (PANELS.contains(panel)) set_panel(panel);
}

void CollectionsModel::go_to(const QString& panel) {
    if (_leaving || !PANELS.contains(panel)) return;
    set_panel(panel);
    emit swap_started(panel);
}

void CollectionsModel::enter_edit_mode(const QString& key, const QVariantMap& record, const SceneSelection::Registry& registry,
                                       bool favorite) {
    _is_edit_mode = true;
    _edit_collection_key = key;
    _edit_collection_data = record;
    emit edit_mode_changed();
    _selection.seed(record.value(QStringLiteral("scenes")).toList(), registry);
    for (const QString& k : _selection.order())
        if (const auto it = _known.constFind(k); it != _known.cend()) _selection.entry(k)->origin_path = it->origin_path;
    emit selection_changed();
    set_name_text(_name_text.bounded(record.value(QStringLiteral("name")).toString()));
    set_description_text(_description_text.bounded(record.value(QStringLiteral("description")).toString()));
    set_favorite(favorite);
    const QString cover = record.value(QStringLiteral("cover")).toString();
    const QString thumbnail = record.value(QStringLiteral("thumbnail")).toString();
    if (!cover.isEmpty() && !thumbnail.isEmpty()) set_pictures({cover, thumbnail});
}

// ---- selection ----

// The first card of a scene stands for it, as its ticks do.
void CollectionsModel::know_scene(const QString& key, const SceneSelectionEntry& entry) {
    if (!_known.contains(key)) _known.insert(key, entry);
}

void CollectionsModel::place_scene(const QString& key, const QString& origin_path) {
    if (SceneSelectionEntry* e = _selection.entry(key); e && e->origin_path.isEmpty()) e->origin_path = origin_path;
}

bool CollectionsModel::tick(const QString& key, const SceneSelectionEntry& entry) {
    if (_leaving || !_selection.add(key, entry)) return false;
    emit selection_changed();
    return true;
}

bool CollectionsModel::untick(const QString& key) {
    if (_leaving || !_selection.remove(key)) return false;
    emit selection_changed();
    return true;
}

// ---- Done ----

CollectionsModel::Done CollectionsModel::done() {
    if (_leaving) return {};
    if (_panel == QLatin1String(SCENES)) {
        go_to(QLatin1String(PREVIEW));
        return {};
    }
    if (_panel == QLatin1String(PREVIEW)) {
        go_to(QLatin1String(INFO));
        return {};
    }
    const QString alert = save_check();
    return {alert.isEmpty(), alert};
}

QString CollectionsModel::save_check() const {
    if (_selection.order().isEmpty() || _selection.scene_records().isEmpty()) return QLatin1String(SELECT_SCENE_TEXT);
    if (_name.trimmed().isEmpty()) return QLatin1String(ENTER_TITLE_TEXT);
    return {};
}

QVariantList CollectionsModel::scene_entries() const {
    QVariantList out;
    for (const QVariantMap& s : _selection.scene_records()) out.append(CollectionRecord::scene_entry(s));
    return out;
}

// ---- pictures ----

void CollectionsModel::set_pictures(const CollectionPictures::Choice& choice) {
    if (_pictures == choice) return;
    _pictures = choice;
    emit pictures_changed();
}

bool CollectionsModel::line_up_pictures(bool simulator, QRandomGenerator& rng) {
    const QStringList c = covers(), t = thumbnails();
    if (c.isEmpty() || t.isEmpty()) {
        set_pictures({});
        return simulator;
    }
    if (!simulator) return false;
    set_pictures(_is_edit_mode ? CollectionPictures::keep_or_draw(_pictures, c, t, rng) : CollectionPictures::draw_pair(c, t, rng));
    return true;
}

void CollectionsModel::shuffle_cover() { set_pictures({CollectionPictures::next_after(covers(), _pictures.cover), _pictures.thumbnail}); }

void CollectionsModel::shuffle_thumbnail() {
    set_pictures({_pictures.cover, CollectionPictures::next_after(thumbnails(), _pictures.thumbnail)});
}

bool CollectionsModel::set_favorite(bool on) {
    if (_favorite == on) return false;
    _favorite = on;
    emit favorite_changed();
    return true;
}

// ---- texts ----

void CollectionsModel::set_name_text(const QString& name) {
    if (_name == name) return;
    _name = name;
    emit collection_name_changed();
}

void CollectionsModel::set_description_text(const QString& text) {
    if (_description == text) return;
    _description = text;
    emit collection_description_changed();
}

bool CollectionsModel::edit_name(const QString& text) {
    const QString kept = _name_text.bounded(text);
    if (kept == _name) return false;
    set_name_text(kept);
    return true;
}

bool CollectionsModel::edit_description(const QString& text) {
    const QString kept = _description_text.bounded(text);
    if (kept == _description) {
        if (kept != text) emit collection_description_changed();   // the box takes back what it may hold
        return false;
    }
    set_description_text(kept);
    if (kept != text) emit collection_description_changed();
    return true;
}

void CollectionsModel::set_focus(const QString& key, bool focused) {
    if (key == QLatin1String(NAME_KEY)) _name_text.set_focus(key, focused);
    else if (key == QLatin1String(DESCRIPTION_KEY)) _description_text.set_focus(key, focused);
}

void CollectionsModel::set_name(const QString& name_value, int caret_column) {
    if (_leaving || !_name_text.fits(name_value)) return;
    set_name_text(name_value);
    _name_text.taken(QLatin1String(NAME_KEY), int(name_value.size()), caret_column);
}

void CollectionsModel::set_description(const QString& text_value, int caret_line, int caret_column) {
    if (_leaving || !_description_text.fits(text_value)) return;
    set_description_text(text_value);
    _description_text.taken(QLatin1String(DESCRIPTION_KEY), int(text_value.size()), caret_position(text_value, caret_line, caret_column));
}

QPair<int, int> CollectionsModel::line_and_column(const QString& text, int caret) {
    const int pos = qBound(0, caret, int(text.size()));
    const int line = int(QStringView(text).left(pos).count(QLatin1Char('\n')));
    const int line_start = pos == 0 ? 0 : int(text.lastIndexOf(QLatin1Char('\n'), pos - 1)) + 1;
    return {line, pos - line_start};
}

int CollectionsModel::caret_position(const QString& text, int line, int column) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    const int l = qBound(0, line, int(std::max<qsizetype>(lines.size(), 1)) - 1);
    int pos = 0;
    for (int i = 0; i < l; ++i) pos += int(lines.at(i).size()) + 1;
    return pos + qBound(0, column, int(lines.value(l).size()));
}

// ---- states between peers ----

// A state's text, or nothing when the key holds something else.
static std::optional<QString> state_text(const QVariantMap& state, const char* key) {
    const QVariant v = state.value(QLatin1String(key), QString());
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    return v.toString();
}

QVariantMap CollectionsModel::info_state() const {
    return {{QStringLiteral("favorite"), _favorite}, {QStringLiteral("thumb1"), _pictures.cover}, {QStringLiteral("thumb2"), _pictures.thumbnail}};
}

bool CollectionsModel::take_info_state(const QVariantMap& state) {
    const QVariant fav = state.value(QStringLiteral("favorite"), false);
    const std::optional<QString> cover = state_text(state, "thumb1");
    const std::optional<QString> thumbnail = state_text(state, "thumb2");
    if (_leaving || fav.typeId() != QMetaType::Bool || !cover || !thumbnail
        || !CollectionPictures::acceptable({*cover, *thumbnail}, covers(), thumbnails()))
        return false;
    set_favorite(fav.toBool());
    set_pictures({*cover, *thumbnail});
    return true;
}

QVariantMap CollectionsModel::state() const {
    QVariantMap s = info_state();
    s.insert(QStringLiteral("edit_key"), _edit_collection_key);
    s.insert(QStringLiteral("scenes"), QVariantList(_selection.order().cbegin(), _selection.order().cend()));
    s.insert(QLatin1String(NAME_KEY), _name);
    s.insert(QLatin1String(DESCRIPTION_KEY), _description);
    s.insert(QStringLiteral("panel"), _panel);
    return s;
}

// The simulator's selection, texts, panel and Info state replace this
// peer's. Each ticked scene is taken as this peer knows it: its Scenes card,
// else the stored scene of the edited collection.
bool CollectionsModel::take_whole(const QVariantMap& state) {
    const std::optional<QString> name = state_text(state, NAME_KEY);
    const std::optional<QString> description = state_text(state, DESCRIPTION_KEY);
    const std::optional<QString> panel = state_text(state, "panel");
    const QVariant scenes = state.value(QStringLiteral("scenes"));
    if (_leaving || !name || !description || !panel || scenes.typeId() != QMetaType::QVariantList || !_name_text.fits(*name)
        || !_description_text.fits(*description) || !PANELS.contains(*panel))
        return false;
    SceneSelection taken;
    for (const QVariant& v : scenes.toList()) {
        const QString key = v.toString();
        if (v.typeId() != QMetaType::QString || taken.contains(key)) continue;
        if (const auto it = _known.constFind(key); it != _known.cend()) taken.add(key, *it);
        else if (const SceneSelectionEntry* e = _selection.entry(key)) taken.add(key, *e);
    }
    _selection = taken;
    emit selection_changed();
    set_name_text(*name);
    set_description_text(*description);
    take_info_state(state);
    set_panel(*panel);
    emit panel_taken(*panel);
    return true;
}
