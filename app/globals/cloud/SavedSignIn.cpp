#include "app/globals/cloud/SavedSignIn.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

static const QLatin1String EMAIL_KEY("email");
static const QLatin1String TOKEN_KEY("refresh_token");
static constexpr QFile::Permissions OWNER_ONLY = QFile::ReadOwner | QFile::WriteOwner;

std::optional<SavedSignIn> SavedSignIn::read(const QString& path) {
    QFile f(path);
    if (!f.exists()) return std::nullopt;
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning("Saved sign-in cannot be opened: %s", qUtf8Printable(path));
        return std::nullopt;
    }
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    f.close();
    SavedSignIn s{o.value(EMAIL_KEY).toString(), o.value(TOKEN_KEY).toString()};
    if (!s.email.isEmpty() && !s.refresh_token.isEmpty()) return s;
    const QString aside = path + QStringLiteral(".corrupt.") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmss"));
    QFile::rename(path, aside);
    qWarning("Saved sign-in unreadable, set aside: %s", qUtf8Printable(aside));
    return std::nullopt;
}

bool SavedSignIn::write(const QString& path) const {
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir) || !QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        qCritical("Failed to save the sign-in: cannot make %s", qUtf8Printable(dir));
        return false;
    }
    QSaveFile f(path);
    // The temporary file is owner-only before the token goes into it.
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(OWNER_ONLY)) {
        qCritical("Failed to save the sign-in: cannot write %s", qUtf8Printable(path));
        return false;
    }
    const QJsonObject o{{EMAIL_KEY, email}, {TOKEN_KEY, refresh_token}};
    f.write(QJsonDocument(o).toJson(QJsonDocument::Compact));
    if (!f.commit()) {
        qCritical("Failed to save the sign-in: cannot write %s", qUtf8Printable(path));
        return false;
    }
    return true;
}

void SavedSignIn::remove(const QString& path) {
    if (QFile::exists(path) && !QFile::remove(path))
        qCritical("Failed to remove the saved sign-in: %s", qUtf8Printable(path));
}
