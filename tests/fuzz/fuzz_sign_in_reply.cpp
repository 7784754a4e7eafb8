// libFuzzer target for the account service's sign-in replies: any bytes as
// the body of an answer to a sign-in and to a token exchange, under the
// statuses and network errors a reply can carry (the first two bytes pick
// them). Tokens are taken only from a good answer, with a usable lifetime;
// every other answer gives a code to tell the user.
#include "app/globals/cloud/SignInReply.h"
#include "FuzzScratch.h"
#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

static void check(const SignInReply& a) {
    if (a.ok) {
        if (a.id_token.isEmpty() || a.refresh_token.isEmpty() || !a.code.isEmpty()) __builtin_trap();
        if (!std::isfinite(a.expires_seconds) || !(a.expires_seconds > 0.0) || a.expires_seconds > SignInReply::LONGEST_SECONDS) __builtin_trap();
    } else if (a.code.isEmpty() || a.message.isEmpty() || !a.id_token.isEmpty() || !a.refresh_token.isEmpty()) {
        __builtin_trap();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static const int statuses[] = {0, 200, 201, 302, 400, 401, 403, 500, 503};
    const int status = statuses[data[0] % (sizeof statuses / sizeof statuses[0])];
    const auto error = data[1] % 2 ? QNetworkReply::NoError : QNetworkReply::NetworkError(data[1] % 410);
    const QByteArray body(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const RestReply r = RestReply::from(status, error, body);
    check(SignInReply::of_sign_in(r));
    check(SignInReply::of_refresh(r));
    return 0;
}
