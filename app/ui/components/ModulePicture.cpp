#include "app/ui/components/ModulePicture.h"
#include <QPainter>
#include <QPainterPath>

ModulePicture::ModulePicture(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void ModulePicture::set_texture(const QImage& image) {
    if (image.cacheKey() == _texture.cacheKey()) return;
    _texture = image;
    update();
    emit texture_changed();
}

void ModulePicture::paint(QPainter* painter) {
    if (_texture.isNull() || width() <= 0 || height() <= 0) return;
    const QRectF target(0, 0, width(), height());
    // Fill the item, cropping whichever side is too long.
    const double scale = std::max(width() / _texture.width(), height() / _texture.height());
    const QSizeF shown(width() / scale, height() / scale);
    const QRectF source(QPointF((_texture.width() - shown.width()) / 2, (_texture.height() - shown.height()) / 2), shown);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(target, radius, radius);
    painter->setClipPath(clip);
    painter->drawImage(target, _texture, source);
}
