#include "app/ui/pages/SettingsModel.h"
#include "app/settings/NetworkSettingsCheck.h"
#include "app/ui/mirrors/PeerValue.h"
#include <QDebug>

using PeerValue::is_integer;

namespace {
void warn_dropped(const QString& why, const QString& key) {
    qWarning().noquote() << QString::fromLatin1(SettingsModel::DROPPED_TEXT).arg(why, key);
}
}   // namespace

const QVector<PageField>& SettingsModel::fields() {
    using K = PageField::Kind;
    static const QVector<PageField> all = {
        {"rememberCalibration", "Calibration", K::Bool, false, 0, 0, 0, "Remember the calibration"},
        {"calibrationGridRows", "Calibration", K::Int, 2, 2, 10, 1, "Rows of targets"},
        {"calibrationGridColumns", "Calibration", K::Int, 2, 2, 10, 1, "Columns of targets"},
        {"shotLoadingTime", "Timing", K::Real, 5.0, 0.1, 60, 0.1, "Loading time before each shot (s)"},
        {"postShotTime", "Timing", K::Real, 10.0, 0.1, 60, 0.1, "Scene time after the shot (s)"},
        {"midRoundScoreTime", "Timing", K::Real, 10.0, 0.1, 120, 0.1, "Score time after each shot (s)"},
        {AUTO_CONTINUE, "Timing", K::Bool, true, 0, 0, 0, "Continue after the round by itself"},
        {"postRoundScoreTime", "Timing", K::Real, 60.0, 0.1, 600, 0.1, "Score time after the round (s)"},
        {"arrowTypeIndex", "Sensor", K::Option, 0, 0, 0, 0, "Arrow type", PageField::rows({"Carbon", "Aluminium", "Wood", "Crossbow bolt"})},
        {"sampleTime", "Sensor", K::Real, 0.1, 0.01, 2, 0.01, "Sample time (s)"},
        {"outlierThreshold", "Sensor", K::Real, 10.0, 0, 100, 0.1, "Outlier threshold"},
        {"discoveryEnabled", "Remote", K::Bool, true, 0, 0, 0, "Announce on the local network"},
        {"broadcastPort", "Remote", K::Int, 45555, 1024, 65535, 1, "Discovery port"},
        {HTTP_PORT, "Remote", K::Int, 8080, 1024, 65535, 1, "Download port"},
        {"serverPort", "Remote", K::Int, 45556, 1024, 65535, 1, "Communication port"},
        {SERVER_NAME, "Info", K::Text, QString::fromLatin1(NAME_DEFAULT), 0, NetworkSettingsCheck::MAX_NAME_LENGTH, 0, "Simulator name"},
    };
    return all;
}

bool SettingsModel::is_network(const PageField& f) { return qstrcmp(f.group, "Remote") == 0 || qstrcmp(f.group, "Info") == 0; }

SettingsModel::SettingsModel(QObject* parent) : QObject(parent), _text(int(field(QLatin1String(SERVER_NAME))->max)) {
    for (const PageField& f : fields()) _values.insert(QLatin1String(f.key), f.default_value());
    connect(&_text, &TextMirror::caret_requested, this, &SettingsModel::caret_requested);
}

QVariantMap SettingsModel::definitions() {
    static const QVariantMap all = PageField::definitions(fields());
    return all;
}

void SettingsModel::set(const QString& key, const QVariant& value) {
    if (_values.value(key) == value && _values.value(key).typeId() == value.typeId()) return;
    _values.insert(key, value);
    emit values_changed();
}

QVariant SettingsModel::edit(const QString& key, const QVariant& value) {
    const PageField* f = field(key);
    const QVariant v = f ? f->fit(value) : QVariant();
    if (v.isValid()) set(key, v);
    return v;
}

QString SettingsModel::check(const QString& key, const QVariant& value) {
    const PageField* f = field(key);
    return f ? f->check(value) : QStringLiteral("an unknown key");
}

void SettingsModel::set_active_panel(const QString& name) {
    if (name == _active_panel) return;
    _active_panel = name;
    emit active_panel_changed();
}

void SettingsModel::load(const QVariantMap& stored, bool network) {
    for (const PageField& f : fields())
        if (is_network(f) == network) set(QLatin1String(f.key), f.fit_or_default(stored.value(QLatin1String(f.key))));
}

QVariantMap SettingsModel::values_of(bool network) const {
    QVariantMap out;
    for (const PageField& f : fields())
        if (is_network(f) == network) out.insert(QLatin1String(f.key), _values.value(QLatin1String(f.key)));
    return out;
}

void SettingsModel::reset_panel(const QString& panel) {
    for (const PageField& f : fields())
        if (panel == QLatin1String(f.group)) set(QLatin1String(f.key), f.default_value());
}

QVariantMap SettingsModel::state() const {
    QVariantMap s = _values;
    s.insert(QLatin1String(PANEL_KEY), _active_panel);
    return s;
}

void SettingsModel::take_whole(const QVariantMap& state) {
    for (auto it = state.cbegin(); it != state.cend(); ++it) {
        if (it.key() == QLatin1String(PANEL_KEY)) continue;
        take_checked(it.key(), it.value());
    }
    const QString panel = state.value(QLatin1String(PANEL_KEY)).toString();
    for (const char* p : PANELS)
        if (panel == QLatin1String(p)) set_active_panel(panel);
}

bool SettingsModel::take_checked(const QString& key, const QVariant& value) {
    const QString why = check(key, value);
    if (!why.isEmpty()) {
        warn_dropped(why, key);
        return false;
    }
    set(key, field(key)->fit(value));
    return true;
}

void SettingsModel::set_setting(const QString& key, const QVariant& value) {
    const PageField* f = field(key);
    if (f && !goes_as_setting(*f)) {
        warn_dropped(QStringLiteral("an unknown key"), key);
        return;
    }
    take_checked(key, value);
}

// Elsewhere than where it was typed the text is replaced, and a focused
// line takes the sender's caret column.
void SettingsModel::take_text(const QString& key, const QVariant& value, const QVariant& caret) {
    if (!is_integer(caret)) {
        warn_dropped(QStringLiteral("a caret that is no integer"), key);
        return;
    }
    if (!take_checked(key, value)) return;
    const QVariant shown = _values.value(key);
    const int length = int(shown.typeId() == QMetaType::QString ? shown.toString().size() : QString::number(shown.toInt()).size());
    _text.taken(key, length, caret.toInt());
}

void SettingsModel::set_port_field(const QString& key, const QVariant& value, const QVariant& caret) {
    const PageField* f = field(key);
    if (!f || goes_as_setting(*f) || f->kind != PageField::Kind::Int) {
        warn_dropped(QStringLiteral("an unknown key"), key);
        return;
    }
    take_text(key, value, caret);
}

void SettingsModel::set_server_name(const QVariant& name, const QVariant& caret) { take_text(QLatin1String(SERVER_NAME), name, caret); }
