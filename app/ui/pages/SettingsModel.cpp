#include "app/ui/pages/SettingsModel.h"
#include "app/settings/NetworkSettingsCheck.h"
#include "app/ui/components/NumberField.h"
#include "app/ui/mirrors/PeerValue.h"
#include <QDebug>
#include <cmath>

using PeerValue::is_integer;
using PeerValue::is_number;
using PeerValue::is_real;

namespace {
void warn_dropped(const QString& why, const QString& key) {
    qWarning().noquote() << QString::fromLatin1(SettingsModel::DROPPED_TEXT).arg(why, key);
}
}   // namespace

const QVector<SettingsModel::Field>& SettingsModel::fields() {
    static const QVector<Field> all = {
        {"rememberCalibration", "Calibration", Kind::Bool, 0, 0, 0, 0, "Remember the calibration", false, {}},
        {"calibrationGridRows", "Calibration", Kind::Int, 2, 2, 10, 1, "Rows of targets", false, {}},
        {"calibrationGridColumns", "Calibration", Kind::Int, 2, 2, 10, 1, "Columns of targets", false, {}},
        {"shotLoadingTime", "Timing", Kind::Float, 5.0, 0.1, 60, 0.1, "Loading time before each shot (s)", false, {}},
        {"postShotTime", "Timing", Kind::Float, 10.0, 0.1, 60, 0.1, "Scene time after the shot (s)", false, {}},
        {"midRoundScoreTime", "Timing", Kind::Float, 10.0, 0.1, 120, 0.1, "Score time after each shot (s)", false, {}},
        {AUTO_CONTINUE, "Timing", Kind::Bool, 1, 0, 0, 0, "Continue after the round by itself", false, {}},
        {"postRoundScoreTime", "Timing", Kind::Float, 60.0, 0.1, 600, 0.1, "Score time after the round (s)", false, {}},
        {"arrowTypeIndex", "Sensor", Kind::Index, 0, 0, 0, 0, "Arrow type", false, {"Carbon", "Aluminium", "Wood", "Crossbow bolt"}},
        {"sampleTime", "Sensor", Kind::Float, 0.1, 0.01, 2, 0.01, "Sample time (s)", false, {}},
        {"outlierThreshold", "Sensor", Kind::Float, 10.0, 0, 100, 0.1, "Outlier threshold", false, {}},
        {"discoveryEnabled", "Remote", Kind::Bool, 1, 0, 0, 0, "Announce on the local network", true, {}},
        {"broadcastPort", "Remote", Kind::Port, 45555, 1024, 65535, 1, "Discovery port", true, {}},
        {HTTP_PORT, "Remote", Kind::Port, 8080, 1024, 65535, 1, "Download port", true, {}},
        {"serverPort", "Remote", Kind::Port, 45556, 1024, 65535, 1, "Communication port", true, {}},
        {SERVER_NAME, "Info", Kind::Text, 0, 0, NetworkSettingsCheck::MAX_NAME_LENGTH, 0, "Simulator name", true, {}},
    };
    return all;
}

const SettingsModel::Field* SettingsModel::field(const QString& key) {
    for (const Field& f : fields())
        if (key == QLatin1String(f.key)) return &f;
    return nullptr;
}

SettingsModel::SettingsModel(QObject* parent) : QObject(parent), _text(NetworkSettingsCheck::MAX_NAME_LENGTH) {
    for (const Field& f : fields()) _values.insert(QLatin1String(f.key), default_of(f));
    connect(&_text, &TextMirror::caret_requested, this, &SettingsModel::caret_requested);
}

QVariantMap SettingsModel::definition(const QString& key) const {
    const Field* f = field(key);
    if (!f) return {};
    return {{QStringLiteral("label"), QLatin1String(f->label)}, {QStringLiteral("min_value"), f->min},
            {QStringLiteral("max_value"), f->max}, {QStringLiteral("step"), f->step},
            {QStringLiteral("options"), f->options}};
}

QVariant SettingsModel::default_of(const Field& f) {
    switch (f.kind) {
    case Kind::Bool: return f.fallback != 0;
    case Kind::Int:
    case Kind::Index:
    case Kind::Port: return int(f.fallback);
    case Kind::Float: return f.fallback;
    case Kind::Text: return QString::fromLatin1(NAME_DEFAULT);
    }
    return {};
}

QVariant SettingsModel::as_kind(const Field& f, const QVariant& v) {
    switch (f.kind) {
    case Kind::Bool: return v.toBool();
    case Kind::Int:
    case Kind::Index:
    case Kind::Port: return int(std::lround(v.toDouble()));
    case Kind::Float: return v.toDouble();
    case Kind::Text: return v.toString();
    }
    return {};
}

void SettingsModel::set(const QString& key, const QVariant& value) {
    if (_values.value(key) == value && _values.value(key).typeId() == value.typeId()) return;
    _values.insert(key, value);
    emit values_changed();
}

QVariant SettingsModel::edit(const QString& key, const QVariant& value) {
    const Field* f = field(key);
    if (!f) return {};
    QVariant v;
    switch (f->kind) {
    case Kind::Bool: v = value.toBool(); break;
    case Kind::Text: v = _text.bounded(value.toString()); break;
    case Kind::Index: {
        const int i = int(std::lround(value.toDouble()));
        if (i < 0 || i >= f->options.size()) return {};
        v = i;
        break;
    }
    default:
        if (!std::isfinite(value.toDouble())) return {};
        v = as_kind(*f, NumberField::fit_to(value.toDouble(), f->min, f->max, f->step));
    }
    set(key, v);
    return v;
}

QString SettingsModel::check(const QString& key, const QVariant& value) const {
    const Field* f = field(key);
    if (!f) return QStringLiteral("an unknown key");
    switch (f->kind) {
    case Kind::Bool:
        return value.typeId() == QMetaType::Bool ? QString() : QStringLiteral("a value that is no bool");
    case Kind::Text:
        if (value.typeId() != QMetaType::QString) return QStringLiteral("a value that is no text");
        return _text.fits(value.toString()) ? QString() : QStringLiteral("a text too long");
    case Kind::Int:
    case Kind::Index:
    case Kind::Port:
        if (!is_integer(value)) return QStringLiteral("a value that is no integer");
        break;
    case Kind::Float:
        if (!is_real(value) || !std::isfinite(value.toDouble())) return QStringLiteral("a value that is no finite number");
        break;
    }
    const double v = value.toDouble();
    if (f->kind == Kind::Index) return v >= 0 && v < f->options.size() ? QString() : QStringLiteral("an index out of the list");
    if (v < f->min || v > f->max) return QStringLiteral("a value out of range");
    return {};
}

void SettingsModel::set_active_panel(const QString& name) {
    if (name == _active_panel) return;
    _active_panel = name;
    emit active_panel_changed();
}

void SettingsModel::load(const QVariantMap& stored, bool network) {
    for (const Field& f : fields()) {
        if (f.network != network) continue;
        const QVariant v = stored.value(QLatin1String(f.key));
        bool fits = false;
        switch (f.kind) {
        case Kind::Bool: fits = v.typeId() == QMetaType::Bool; break;
        case Kind::Text: fits = v.typeId() == QMetaType::QString; break;
        case Kind::Index: fits = is_number(v) && v.toDouble() >= 0 && std::lround(v.toDouble()) < f.options.size(); break;
        default: fits = is_number(v);
        }
        // An index outside the list leaves the selection as it is.
        if (!fits && f.kind == Kind::Index) continue;
        const QVariant taken = fits ? as_kind(f, v) : default_of(f);
        set(QLatin1String(f.key), f.kind == Kind::Float || f.kind == Kind::Int ? as_kind(f, NumberField::fit_to(taken.toDouble(), f.min, f.max, f.step)) : taken);
    }
}

QVariantMap SettingsModel::values_of(bool network) const {
    QVariantMap out;
    for (const Field& f : fields())
        if (f.network == network) out.insert(QLatin1String(f.key), _values.value(QLatin1String(f.key)));
    return out;
}

void SettingsModel::reset_panel(const QString& panel) {
    for (const Field& f : fields())
        if (panel == QLatin1String(f.panel)) set(QLatin1String(f.key), default_of(f));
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
    set(key, as_kind(*field(key), value));
    return true;
}

void SettingsModel::set_setting(const QString& key, const QVariant& value) {
    const Field* f = field(key);
    if (f && f->network && f->kind != Kind::Bool) {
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
    const Field* f = field(key);
    if (!f || f->kind != Kind::Port) {
        warn_dropped(QStringLiteral("an unknown key"), key);
        return;
    }
    take_text(key, value, caret);
}

void SettingsModel::set_server_name(const QVariant& name, const QVariant& caret) { take_text(QLatin1String(SERVER_NAME), name, caret); }
