#pragma once
// Draws a QR code picture module for module: scaled without smoothing, so
// every module stays a sharp square at any size.
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QrCodeView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // A QImage; typed loosely because QML tooling knows no QImage.
    Q_PROPERTY(QVariant image READ image_value WRITE set_image_value NOTIFY image_changed)
public:
    explicit QrCodeView(QQuickItem* parent = nullptr);
    QImage image() const { return _image; }
    void set_image(const QImage& image);
    QVariant image_value() const { return _image; }
    void set_image_value(const QVariant& v) { set_image(v.value<QImage>()); }
    void paint(QPainter* painter) override;

signals:
    void image_changed();

private:
    QImage _image;
};
