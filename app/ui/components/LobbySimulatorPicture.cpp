#include "app/ui/components/LobbySimulatorPicture.h"
#include "app/ui/components/LobbySimulatorCard.h"
#include <QPainter>

void LobbySimulatorPicture::set_card(LobbySimulatorCard* card) {
    if (_card == card) return;
    if (_card) disconnect(_card, nullptr, this, nullptr);
    _card = card;
    if (card) connect(card, &LobbySimulatorCard::picture_changed, this, [this] { update(); });
    update();
    emit card_changed();
}

void LobbySimulatorPicture::paint(QPainter* painter) {
    if (!_card || _card->picture().isNull()) return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(boundingRect(), _card->picture());
}
