#include "app/globals/cloud/SignInReply.h"
#include <cmath>

static QString text(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }

// A number or a numeric text ("3600"); anything else, or a value out of
// range, gives the default.
static double lifetime(const QJsonValue& v) {
    const double seconds = v.isString() ? v.toString().toDouble() : v.toDouble();
    if (!std::isfinite(seconds) || !(seconds > 0.0)) return SignInReply::DEFAULT_SECONDS;
    return std::min(seconds, SignInReply::LONGEST_SECONDS);
}

static SignInReply read(const RestReply& r, const char* id_key, const char* refresh_key, const char* local_key,
                        const char* expires_key) {
    SignInReply out;
    out.id_token = text(r.body, id_key);
    out.refresh_token = text(r.body, refresh_key);
    out.ok = r.ok() && !out.id_token.isEmpty() && !out.refresh_token.isEmpty();
    if (!out.ok) {
        out.id_token.clear();
        out.refresh_token.clear();
        out.code = r.ok() ? QStringLiteral("MALFORMED_ANSWER") : r.error_code();
        out.message = r.ok() ? QStringLiteral("the answer holds no tokens") : r.error_message();
        return out;
    }
    out.local_id = text(r.body, local_key);
    out.expires_seconds = lifetime(r.body.value(QLatin1String(expires_key)));
    return out;
}

SignInReply SignInReply::of_sign_in(const RestReply& r) {
    SignInReply out = read(r, "idToken", "refreshToken", "localId", "expiresIn");
    if (out.ok) out.email = text(r.body, "email");
    return out;
}

SignInReply SignInReply::of_refresh(const RestReply& r) { return read(r, "id_token", "refresh_token", "user_id", "expires_in"); }
