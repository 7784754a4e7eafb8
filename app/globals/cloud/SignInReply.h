#pragma once
// What an answer of the authentication service to a sign-in (or sign-up) or
// to a token exchange says: the session's tokens, or why there are none.
#include "app/globals/cloud/RestReply.h"

struct SignInReply {
    // Tokens are accepted for at most this long before a refresh.
    static constexpr double LONGEST_SECONDS = 86400.0;
    static constexpr double DEFAULT_SECONDS = 3600.0;

    bool ok = false;   // both tokens came
    QString code;      // when not ok: the service's code, or "MALFORMED_ANSWER"
    QString message;
    QString id_token;
    QString refresh_token;
    QString local_id;
    QString email;     // "" after a token exchange, which does not name it
    double expires_seconds = DEFAULT_SECONDS;   // finite, in (0, LONGEST_SECONDS]

    // accounts:signInWithPassword and accounts:signUp
    static SignInReply of_sign_in(const RestReply& r);
    // the token service's refresh_token grant
    static SignInReply of_refresh(const RestReply& r);
};
