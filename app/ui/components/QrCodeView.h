#pragma once
// Draws a QR code picture module for module: scaled without smoothing, so
// every module stays a sharp square at any size.
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QrCodeView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE set_image NOTIFY image_changed)
public:
    explicit QrCodeView(QQuickItem* parent = nullptr);
    QImage image() const { return _image; }
    void set_image(const QImage& image);
    void paint(QPainter* painter) override;

signals:
    void image_changed();

private:
    QImage _image;
};
