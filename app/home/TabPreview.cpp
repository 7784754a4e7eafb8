/*
 * Holds a preview's text, opacity and default picture, and gives picture and text a fade each, so
 * that a change of one never stops the other's.
 */
#include "app/home/TabPreview.h"
#include "app/ui/components/ModulePicture.h"

void TabPreview::set_description_opacity(double value) {
    if (_description_opacity == value) return;
    _description_opacity = value;
    emit description_opacity_changed();
}

void TabPreview::set_description(const QString& text) {
    if (_description == text) return;
    _description = text;
    emit description_changed();
}

ModulePicture* TabPreview::image() const { return _image; }

void TabPreview::set_image(ModulePicture* image) {
    _image = image;
    _default_picture = image ? image->texture() : QImage();
}

void TabPreview::apply_texture(SceneTree* tree, const QImage& picture, double fade_time) {
    if (!_image) return;
    const QImage shown = picture.isNull() ? _default_picture : picture;
    // Compares the identity of the image data, not pixels: copies that share data match, while one
    // file decoded twice gives two keys and so a fade.
    const bool same = _image->texture().cacheKey() == shown.cacheKey();
    QPointer<ModulePicture> target(_image);
    _picture_fade.run(tree, _image, "opacity", fade_time, same, [target, shown] {
        if (target) target->set_texture(shown);
    });
}

void TabPreview::apply_description(SceneTree* tree, const QString& text, double fade_time) {
    QPointer<TabPreview> self(this);
    // The comparison is with the text now held, not one a running fade has yet to set.
    _text_fade.run(tree, this, "description_opacity", fade_time, _description == text, [self, text] {
        if (self) self->set_description(text);
    });
}
