#pragma once
// A button for lists of people and items: icon, an optional first-letter
// badge ("Initial"), the full text fitted to its width with "...", two looks
// (theme variations "ButtonIcon" and "ButtonIconReverse"). While a list is
// being dragged (`scrolling` of Flags) its press and release are lost.
//
// Signals as an ordinary button (BaseButton).
#include "app/ui/components/BaseButton.h"
#include <QFont>

class IconButton : public BaseButton {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool show_initial READ show_initial WRITE set_show_initial NOTIFY look_changed)
    Q_PROPERTY(bool radio_button READ radio_button WRITE set_radio_button NOTIFY look_changed)
    Q_PROPERTY(QString label_text READ label_text WRITE set_label_text NOTIFY look_changed)
    // The shown text, possibly shortened.
    Q_PROPERTY(QString text READ text WRITE set_text NOTIFY look_changed)
    Q_PROPERTY(QString theme_type_variation READ theme_type_variation WRITE set_theme_type_variation NOTIFY look_changed)
    // A resource path ("assets/images/icons/square"; ".png" is tried when the path has none).
    Q_PROPERTY(QString icon_path READ icon_path WRITE set_icon_path NOTIFY look_changed)
    Q_PROPERTY(QUrl icon_url READ icon_url NOTIFY look_changed)
    // The first-letter badge: its letter, whether it shows, and whether it
    // takes the disabled colour (refreshed by refresh_initial_color).
    Q_PROPERTY(QString initial READ initial NOTIFY look_changed)
    Q_PROPERTY(bool initial_visible READ initial_visible NOTIFY look_changed)
    Q_PROPERTY(bool initial_dimmed READ initial_dimmed NOTIFY look_changed)
    // The room and font the layout gives the shown text, which is fitted to them.
    Q_PROPERTY(qreal fit_width READ fit_width WRITE set_fit_width NOTIFY look_changed)
    Q_PROPERTY(QFont fit_font READ fit_font WRITE set_fit_font NOTIFY look_changed)
public:
    explicit IconButton(QQuickItem* parent = nullptr);
    static constexpr const char* SCENE_PATH = "app/ui/components/IconButton";

    bool show_initial() const { return _show_initial; }
    void set_show_initial(bool on);
    bool radio_button() const { return _radio_button; }
    void set_radio_button(bool on);
    QString label_text() const { return _label_text; }
    void set_label_text(const QString& t);
    QString text() const { return _text; }
    void set_text(const QString& t);
    QString theme_type_variation() const { return _variation; }
    void set_theme_type_variation(const QString& v);
    QString icon_path() const { return _icon_path; }
    void set_icon_path(const QString& p);
    QUrl icon_url() const { return _icon_url; }
    QString initial() const { return _initial; }
    bool initial_visible() const { return _show_initial && !_initial.isEmpty(); }
    bool initial_dimmed() const { return _initial_dimmed; }
    qreal fit_width() const { return _fit_width; }
    void set_fit_width(qreal w);
    QFont fit_font() const { return _fit_font; }
    void set_fit_font(const QFont& f);
    // While a list scrolls, presses and releases are lost.
    bool input_blocked() const { return scrolling_now(); }

    // Recolours the badge for the present state.
    Q_INVOKABLE void refresh_initial_color();

    void _enter_tree() override;
    void _ready() override;
    void _process(double delta) override;

signals:
    void look_changed();

protected:
    bool accepts_input() const override { return !scrolling_now(); }

private:
    void refresh_initial();
    void refresh_text();
    void resolve_icon();
    bool scrolling_now() const;
    QString _label_text, _text, _variation = QStringLiteral("ButtonIcon"), _icon_path;
    QString _initial;
    QUrl _icon_url;
    QFont _fit_font;
    qreal _fit_width = 0;
    bool _show_initial = false, _radio_button = false, _initial_dimmed = false;
    bool _seen_disabled = false;
};
