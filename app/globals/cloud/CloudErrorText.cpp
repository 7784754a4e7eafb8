/*
 * Cuts an error code down to its first word and looks that up in a fixed table of sentences, with
 * a general sentence for the rest.
 */
#include "app/globals/cloud/CloudErrorText.h"
#include <QHash>

// The match is exact and case-sensitive on the text before the first space: "WEAK_PASSWORD :
// Password should be at least 6 characters" is looked up as "WEAK_PASSWORD". The three codes for a
// wrong address or password share one sentence, which does not tell which of the two was wrong.
QString CloudErrorText::sentence(const QString& code) {
    static const QHash<QString, QString> sentences{
        {QStringLiteral("EMAIL_EXISTS"), QStringLiteral("An account already exists for this e-mail address.")},
        {QStringLiteral("WEAK_PASSWORD"), QStringLiteral("The password is too weak: use at least 6 characters.")},
        {QStringLiteral("INVALID_EMAIL"), QStringLiteral("The e-mail address is not valid.")},
        {QStringLiteral("MISSING_EMAIL"), QStringLiteral("Please enter an e-mail address.")},
        {QStringLiteral("MISSING_PASSWORD"), QStringLiteral("Please enter a password.")},
        {QStringLiteral("EMAIL_NOT_FOUND"), QStringLiteral("The e-mail address or the password is wrong.")},
        {QStringLiteral("INVALID_PASSWORD"), QStringLiteral("The e-mail address or the password is wrong.")},
        {QStringLiteral("INVALID_LOGIN_CREDENTIALS"), QStringLiteral("The e-mail address or the password is wrong.")},
        {QStringLiteral("USER_DISABLED"), QStringLiteral("This account has been disabled.")},
        {QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"), QStringLiteral("Too many attempts. Please try again later.")},
        {QLatin1String(NETWORK_ERROR),
         QStringLiteral("The cloud service cannot be reached. Please check the internet connection.")},
    };
    // The service may follow the code with " : " and an explanation.
    const QString key = code.section(QLatin1Char(' '), 0, 0).trimmed();
    // Reached for an empty code too, so the caller always has something to show.
    return sentences.value(key, QStringLiteral("The cloud service refused the request."));
}
