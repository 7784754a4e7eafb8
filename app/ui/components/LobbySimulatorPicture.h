#pragma once
// Shows a simulator card's screenshot, already cut to the card's size.
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class LobbySimulatorCard;

class LobbySimulatorPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LobbySimulatorCard* card READ card WRITE set_card NOTIFY card_changed)
public:
    explicit LobbySimulatorPicture(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {}
    LobbySimulatorCard* card() const { return _card; }
    void set_card(LobbySimulatorCard* card);
    void paint(QPainter* painter) override;
signals:
    void card_changed();

private:
    QPointer<LobbySimulatorCard> _card;
};
