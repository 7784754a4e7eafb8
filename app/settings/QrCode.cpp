/*
 * Encodes text with libqrencode and paints each dark module as a square of black pixels on a white
 * grey-scale image. The unique_ptrs free the library's objects on every return path.
 */
#include "app/settings/QrCode.h"
#include <qrencode.h>
#include <cstring>
#include <memory>

QImage QrCode::render(const QString& text) {
    const QByteArray data = text.toUtf8();
    std::unique_ptr<QRinput, decltype(&QRinput_free)> input(QRinput_new(), QRinput_free);
    if (!input || QRinput_appendECIheader(input.get(), ECI_UTF8) != 0 || QRinput_append(input.get(), QR_MODE_8, int(data.size()), reinterpret_cast<const unsigned char*>(data.constData())) != 0)
        return {};
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeInput(input.get()), QRcode_free);
    if (!code) return {};
    const int modules = code->width;
    // A 21-module code gives (21 + 2 × 4) × 8 = 232 px a side.
    const int side = (modules + 2 * QUIET_ZONE) * MODULE_PIXELS;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // Only the lowest bit holds the module's colour; the others describe its role.
            if (!(code->data[y * modules + x] & 1)) continue;
            const int px = (x + QUIET_ZONE) * MODULE_PIXELS, py = (y + QUIET_ZONE) * MODULE_PIXELS;
            for (int row = 0; row < MODULE_PIXELS; ++row)
                memset(image.scanLine(py + row) + px, 0, MODULE_PIXELS);
        }
    }
    return image;
}
