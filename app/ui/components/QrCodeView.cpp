#include "app/ui/components/QrCodeView.h"
#include <QPainter>

QrCodeView::QrCodeView(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void QrCodeView::set_image(const QImage& image) {
    if (image == _image) return;
    _image = image;
    emit image_changed();
    update();
}

void QrCodeView::paint(QPainter* painter) {
    if (_image.isNull()) return;
    const qreal side = qMin(width(), height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(QRectF((width() - side) / 2, (height() - side) / 2, side, side), _image);
}
