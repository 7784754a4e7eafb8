// libFuzzer target for the saved sign-in (the session kept for the next
// start): any bytes as its file. What is accepted holds an e-mail and a
// refresh token and is written and read back the same; anything else is set
// aside whole, never left to be overwritten.
#include "app/globals/cloud/SavedSignIn.h"
#include "FuzzScratch.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = fuzz::fresh_file(QStringLiteral("session.json"), bytes);
    const auto s = SavedSignIn::read(path);
    if (!s) {
        const QString aside = fuzz::only_file_starting(QStringLiteral("session.json.corrupt."));
        if (QFile::exists(path) || aside.isEmpty() || fuzz::read(aside) != bytes) __builtin_trap();
        return 0;
    }
    if (s->email.isEmpty() || s->refresh_token.isEmpty()) __builtin_trap();
    if (!s->write(path)) __builtin_trap();
    const auto again = SavedSignIn::read(path);
    if (!again || again->email != s->email || again->refresh_token != s->refresh_token) __builtin_trap();
    return 0;
}
