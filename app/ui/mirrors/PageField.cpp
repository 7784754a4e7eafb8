#include "app/ui/mirrors/PageField.h"
#include "app/ui/components/NumberField.h"
#include "app/ui/mirrors/PeerValue.h"
#include "app/ui/mirrors/TextMirror.h"
#include <algorithm>
#include <cmath>

QVariant PageField::as_kind(const QVariant& v) const {
    switch (kind) {
    case Kind::Bool: return v.toBool();
    case Kind::Int:
    case Kind::Option: return int(std::lround(v.toDouble()));
    case Kind::Real: return v.toDouble();
    case Kind::Text: return v.toString();
    }
    return {};
}

bool PageField::offers(const QVariant& v) const {
    return std::any_of(options.cbegin(), options.cend(), [&](const QVariant& o) { return o.toMap().value(QStringLiteral("value")) == v; });
}

QVariant PageField::fit(const QVariant& v) const {
    switch (kind) {
    case Kind::Bool: return v.toBool();
    case Kind::Text: return TextMirror::bounded(v.toString(), int(max));
    case Kind::Option: {
        if (!PeerValue::is_number(v)) return {};
        const QVariant o = as_kind(v);
        return offers(o) ? o : QVariant();
    }
    case Kind::Int:
    case Kind::Real:
        if (!PeerValue::is_number(v)) return {};
        return as_kind(NumberField::fit_to(v.toDouble(), min, max, step));
    }
    return {};
}

QString PageField::check(const QVariant& v) const {
    switch (kind) {
    case Kind::Bool: return v.typeId() == QMetaType::Bool ? QString() : QStringLiteral("a value that is no bool");
    case Kind::Text:
        if (v.typeId() != QMetaType::QString) return QStringLiteral("a value that is no text");
        return v.toString().size() <= max ? QString() : QStringLiteral("a text too long");
    case Kind::Option:
        if (!PeerValue::is_integer(v)) return QStringLiteral("a value that is no integer");
        return offers(as_kind(v)) ? QString() : QStringLiteral("a value not in the list");
    case Kind::Int:
        if (!PeerValue::is_integer(v)) return QStringLiteral("a value that is no integer");
        break;
    case Kind::Real:
        if (!PeerValue::is_real(v) || !std::isfinite(v.toDouble())) return QStringLiteral("a value that is no finite number");
        break;
    }
    const double d = v.toDouble();
    if (d < min || d > max) return QStringLiteral("a value out of range");
    return fit(v).toDouble() == d ? QString() : QStringLiteral("a value off the step");
}

QVariant PageField::fit_or_default(const QVariant& v) const {
    bool typed = false;
    switch (kind) {
    case Kind::Bool: typed = v.typeId() == QMetaType::Bool; break;
    case Kind::Text: typed = v.typeId() == QMetaType::QString; break;
    default: typed = PeerValue::is_number(v);
    }
    const QVariant fitted = typed ? fit(v) : QVariant();
    return fitted.isValid() ? fitted : default_value();
}

QVariant PageField::option_at(int row) const {
    if (row < 0 || row >= options.size()) return {};
    return options.at(row).toMap().value(QStringLiteral("value"));
}

QVariantMap PageField::definition() const {
    return {{QStringLiteral("label"), QLatin1String(label)}, {QStringLiteral("hint"), QLatin1String(hint)},
            {QStringLiteral("min_value"), min}, {QStringLiteral("max_value"), max},
            {QStringLiteral("step"), step}, {QStringLiteral("options"), options}};
}

QVariantList PageField::rows(std::initializer_list<const char*> labels) {
    QVariantList out;
    for (const char* label : labels) out.append(QVariantMap{{QStringLiteral("label"), QLatin1String(label)}, {QStringLiteral("value"), int(out.size())}});
    return out;
}

const PageField* PageField::find(const QVector<PageField>& fields, const QString& key) {
    for (const PageField& f : fields)
        if (key == QLatin1String(f.key)) return &f;
    return nullptr;
}

QVariantMap PageField::definitions(const QVector<PageField>& fields) {
    QVariantMap out;
    for (const PageField& f : fields) out.insert(QLatin1String(f.key), f.definition());
    return out;
}
