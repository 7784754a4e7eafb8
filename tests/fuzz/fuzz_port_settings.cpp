// libFuzzer target for the port settings: any bytes as "portSettings.json",
// loaded as either edition loads it. Ports stay usable; a file that is no
// JSON object is kept aside whole; what is saved loads back the same.
#include "app/globals/network/NetworkConfig.h"
#include "FuzzScratch.h"
#include <QJsonDocument>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

static bool usable(int port) { return port >= 1 && port <= 65535; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    NetworkConfig c;
    c.settings_path = fuzz::fresh_file(QLatin1String(NetworkConfig::FILE_NAME), text);
    c.load_settings();
    if (!usable(c.discovery_port) || !usable(c.server_port) || !usable(c.http_port)) __builtin_trap();
    if (!QJsonDocument::fromJson(text).isObject()) {
        const QString aside = fuzz::only_file_starting(QStringLiteral("portSettings.json.corrupt."));
        if (QFile::exists(c.settings_path) || aside.isEmpty() || fuzz::read(aside) != text) __builtin_trap();
    }
    if (!c.save_settings()) __builtin_trap();
    NetworkConfig again;
    again.settings_path = c.settings_path;
    again.load_settings();
    if (again.to_dict() != c.to_dict()) __builtin_trap();
    return 0;
}
