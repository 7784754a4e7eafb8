#pragma once
// A call of an invokable method by name with values from the network: the
// values are checked against the parameter types before anything runs, so a
// text never reaches an int parameter and a real never becomes an integer.
#include <QMetaMethod>
#include <QPointer>
#include <QVariant>

class MethodCall {
public:
    // Finds `method` taking args.size() parameters and converts the
    // arguments. False, with the reason in *why, when no overload fits.
    bool prepare(QObject* target, const QString& method, const QVariantList& args, QString* why);
    bool invoke() const;

    // Converts one value to `want`; false when that would change its meaning.
    // Handles int, qlonglong, double, bool, QString, QVariantMap, QVariantList,
    // QStringList, QPointF, QByteArray and QVariant (anything).
    static bool coerce(const QVariant& in, QMetaType want, QVariant& out);

private:
    QPointer<QObject> _target;
    QMetaMethod _method;
    mutable QVariantList _args;   // the meta-call takes pointers to them
};
