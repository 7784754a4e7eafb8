#pragma once
// A page's field defined once: its store key, the page's group of it (a
// settings panel, the match settings, the shooter form), kind, default,
// range, step, options and label. The layout binds its row to the field's
// definition, and what an edit takes and what a peer may send are bounded
// here, so the sending and the receiving side fit a value the same way.
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>
#include <initializer_list>

struct PageField {
    enum class Kind { Bool,
                      Int,
                      Real,
                      Option,
                      Text };
    const char* key;
    const char* group;
    Kind kind;
    QVariant fallback;
    // A number's range and step (0: any); a text's longest length is max.
    double min = 0, max = 0, step = 0;
    const char* label = "";
    // The choices of an option field, {label, value} records.
    QVariantList options = {};
    // Said under a number's row, or in a text line while it is empty.
    const char* hint = "";

    QVariant default_value() const { return as_kind(fallback); }
    // A value as an edit on this peer takes it: a number rounded to the step
    // within the range (whole for Int), an offered option, a text cut to its
    // length. Invalid when none fits: no finite number, an option not offered.
    QVariant fit(const QVariant& v) const;
    // Whether a peer's value is what an edit could have sent: "" or the reason.
    QString check(const QVariant& v) const;
    // A stored or taken value fitted; the default when it is of another type or fits not.
    QVariant fit_or_default(const QVariant& v) const;
    // The value of the option in the row (invalid past the list).
    QVariant option_at(int row) const;
    // What the layout's row binds to: label, hint, min_value, max_value, step, options.
    QVariantMap definition() const;

    // Options whose values are their rows.
    static QVariantList rows(std::initializer_list<const char*> labels);
    static const PageField* find(const QVector<PageField>& fields, const QString& key);
    // Every field's definition by its key.
    static QVariantMap definitions(const QVector<PageField>& fields);

private:
    QVariant as_kind(const QVariant& v) const;
    bool offers(const QVariant& v) const;
};
