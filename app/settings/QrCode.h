#pragma once
// QR code pictures from libqrencode: the text as UTF-8 bytes behind an ECI
// designator, the generator's own error-correction level, version and mask.
// Pure and thread-safe, so the settings page renders on the worker pool.
#include <QImage>
#include <QString>

class QrCode {
public:
    static constexpr int ECI_UTF8 = 26;
    static constexpr int MODULE_PIXELS = 8;
    static constexpr int QUIET_ZONE = 4;

    // (modules + 2 × quiet zone) × 8 px square, black on white; null when
    // the text does not fit a QR code.
    static QImage render(const QString& text);
};
