#pragma once
// A module preview: the picture and text of the module selected on the home
// page, or tapped in one tab of the Modules page, each cross-faded. The
// picture its image holds when the page opens is its default.
#include "app/home/PreviewFade.h"
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class ModulePicture;
class SceneTree;

class TabPreview : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each tab of the Modules page has one.")
    Q_PROPERTY(QString description READ description NOTIFY description_changed)
    Q_PROPERTY(double description_opacity READ description_opacity WRITE set_description_opacity NOTIFY description_opacity_changed)
public:
    using QObject::QObject;

    QString description() const { return _description; }
    double description_opacity() const { return _description_opacity; }
    void set_description_opacity(double value);

    // The tab's picture item; what it shows now becomes the default picture.
    void set_image(ModulePicture* image);
    ModulePicture* image() const;
    QImage default_picture() const { return _default_picture; }

    // `picture` null: the default picture.
    void apply_texture(SceneTree* tree, const QImage& picture, double fade_time);
    void apply_description(SceneTree* tree, const QString& text, double fade_time);

signals:
    void description_changed();
    void description_opacity_changed();

private:
    void set_description(const QString& text);

    QPointer<ModulePicture> _image;
    QImage _default_picture;
    QString _description;
    double _description_opacity = 1.0;
    PreviewFade _picture_fade;
    PreviewFade _text_fade;
};
