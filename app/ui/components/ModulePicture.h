#pragma once
// A picture given as an image (as Files.load_image_as_texture loads it),
// scaled to fill the item and cropped, with rounded corners. A null image
// shows nothing, so whatever lies below shows through.
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class ModulePicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius MEMBER radius)
    Q_PROPERTY(bool has_texture READ has_texture NOTIFY texture_changed)
public:
    explicit ModulePicture(QQuickItem* parent = nullptr);
    double radius = 0.0;

    QImage texture() const { return _texture; }
    void set_texture(const QImage& image);
    bool has_texture() const { return !_texture.isNull(); }

    void paint(QPainter* painter) override;

signals:
    void texture_changed();

private:
    QImage _texture;
};
