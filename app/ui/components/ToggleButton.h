#pragma once
// A toggle button that shows one icon when on and another when off.
#include "app/ui/components/BaseButton.h"

class ToggleButton : public BaseButton {
    Q_OBJECT
    QML_ELEMENT
    // Resource paths of the two images.
    Q_PROPERTY(QString checked_icon MEMBER checked_icon)
    Q_PROPERTY(QString unchecked_icon MEMBER unchecked_icon)
    // The image shown now.
    Q_PROPERTY(QUrl icon_url READ icon_url NOTIFY icon_changed)
public:
    explicit ToggleButton(QQuickItem* parent = nullptr);
    QString checked_icon, unchecked_icon;
    QUrl icon_url() const { return _icon_url; }

    // Shows the icon for `on` without touching the toggle state.
    Q_INVOKABLE void _apply_icon(bool on);

    void _ready() override;

signals:
    void icon_changed();

private:
    QUrl _icon_url;
};
