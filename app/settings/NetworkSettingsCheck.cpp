/*
 * Vets proposed port settings and tidies a server name. refusal() runs the cheap tests first: the
 * range of each port, then a clash between the two TCP ports, and last a trial bind of each port
 * that changes. The first problem found decides the text.
 */
#include "app/settings/NetworkSettingsCheck.h"
#include <QTcpServer>
#include <QUdpSocket>

namespace {
struct PortKey {
    const char* key;
    const char* label;
    bool udp;
};
constexpr PortKey PORT_KEYS[] = {{"broadcastPort", "Discovery port", true},
                                 {"httpPort", "Download port", false},
                                 {"serverPort", "Communication port", false}};
}   // namespace

bool NetworkSettingsCheck::can_bind(int port, bool udp) {
    if (udp) {
        QUdpSocket socket;
        return socket.bind(QHostAddress::AnyIPv4, quint16(port), QUdpSocket::ShareAddress);
    }
    // The probe is a local object, so its destructor releases the port again on return.
    QTcpServer server;
    return server.listen(QHostAddress::AnyIPv4, quint16(port));
}

QString NetworkSettingsCheck::refusal(const QVariantMap& wanted, const QVariantMap& current) {
    for (const PortKey& p : PORT_KEYS) {
        // A missing or non-numeric value converts to 0 and is refused here, so can_bind() later
        // gets a port that fits quint16.
        const int port = wanted.value(QLatin1String(p.key)).toInt();
        if (port < MIN_PORT || port > MAX_PORT) return QString::fromLatin1(OUT_OF_RANGE_TEXT).arg(QLatin1String(p.label)).arg(port);
    }
    const int http = wanted.value(QStringLiteral("httpPort")).toInt();
    if (http == wanted.value(QStringLiteral("serverPort")).toInt()) return QString::fromLatin1(SAME_PORT_TEXT).arg(http);
    for (const PortKey& p : PORT_KEYS) {
        const int port = wanted.value(QLatin1String(p.key)).toInt();
        if (port != current.value(QLatin1String(p.key)).toInt() && !can_bind(port, p.udp))
            return QString::fromLatin1(PORT_BUSY_TEXT).arg(QLatin1String(p.label)).arg(port);
    }
    return {};
}

QString NetworkSettingsCheck::clean_name(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        if (c.isPrint()) out.append(c);
    // The second trim removes a space that the cut may leave at the end.
    return out.trimmed().left(MAX_NAME_LENGTH).trimmed();
}
