// libFuzzer target for the cloud configuration: any bytes as the pack's
// "assets/cloud.json" and, after the first zero byte if there is one, the
// user's "cloud.json". What is accepted names a project and a key, sends
// only over TLS (or plain HTTP to this machine), and its endpoints stay on
// the configured hosts.
#include "app/globals/cloud/CloudConfig.h"
#include "FuzzScratch.h"
#include <QHostAddress>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

static bool safe(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    if (url.scheme() == QLatin1String("https")) return true;
    return url.scheme() == QLatin1String("http") && (url.host() == QLatin1String("localhost") || QHostAddress(url.host()).isLoopback());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype zero = bytes.indexOf('\0');
    const QByteArray pack = zero < 0 ? bytes : bytes.left(zero);
    const QByteArray user = zero < 0 ? QByteArray() : bytes.mid(zero + 1);
    const auto c = CloudConfig::from_texts(pack, user, QStringLiteral("cloud.json"));
    if (!c) return 0;
    if (c->project_id.isEmpty() || c->api_key.isEmpty()) __builtin_trap();
    if (!safe(c->auth_url) || !safe(c->secure_token_url) || !safe(c->firestore_url)) __builtin_trap();
    const QUrl sign_in = c->accounts_endpoint(QStringLiteral("signInWithPassword"));
    const QUrl token = c->token_endpoint();
    const QUrl listing = c->collection_endpoint(QStringLiteral("modules"));
    if (sign_in.host() != c->auth_url.host() || token.host() != c->secure_token_url.host() || listing.host() != c->firestore_url.host())
        __builtin_trap();
    return 0;
}
