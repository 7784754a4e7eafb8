#include "app/ui/components/LobbySimulatorPicture.h"
#include <QPainter>

void LobbySimulatorPicture::set_image(const QImage& image) {
    if (_image == image) return;
    _image = image;
    update();
    emit image_changed();
}

void LobbySimulatorPicture::paint(QPainter* painter) {
    if (_image.isNull()) return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(boundingRect(), _image);
}
