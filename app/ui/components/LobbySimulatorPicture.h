#pragma once
// Shows a simulator card's screenshot, already cut to the card's size.
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class LobbySimulatorPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE set_image NOTIFY image_changed)
public:
    explicit LobbySimulatorPicture(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {}
    QImage image() const { return _image; }
    void set_image(const QImage& image);
    void paint(QPainter* painter) override;
signals:
    void image_changed();
private:
    QImage _image;
};
