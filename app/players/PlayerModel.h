#pragma once
// A scene player's state and rules, apart from any tree, peer or layout:
// whether the page is paused, the bar's clock, and what the page and its
// buttons show of them (the dimming layer, the during- or after-shot group).
// Both players hold one; the page runs the media and the shots, its peer
// table runs the commands here, and a late remote takes `state()` whole.
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class PlayerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the scene players")
    Q_PROPERTY(bool paused READ paused NOTIFY paused_changed)
    // The bar's clock in seconds: it moves on the simulator, a remote shows the simulator's.
    Q_PROPERTY(double clock READ clock NOTIFY clock_changed)
    // The buttons show their after-shot group.
    Q_PROPERTY(bool after_shot READ after_shot NOTIFY after_shot_changed)
    // "Overlay": shown while paused and after a shot.
    Q_PROPERTY(bool overlay_visible READ overlay_visible NOTIFY overlay_visible_changed)
public:
    using QObject::QObject;

    bool paused() const { return _paused; }
    double clock() const { return _clock; }
    bool after_shot() const { return _after_shot; }
    bool overlay_visible() const { return _overlay; }

    // A pause shows the dimming, a resume hides it, also when a shot stands.
    void set_paused(bool on);
    // A clock that is no finite number is not taken.
    Q_INVOKABLE void set_clock(double seconds);
    // A shot stands: the after-shot group and the dimming.
    void show_shot();
    // An Edit: the during-shot group again, undimmed.
    void open_edit();

    // What a late peer takes: "paused" and "clock"; keys missing are left as they are.
    QVariantMap state() const;
    void take_whole(const QVariantMap& state);

signals:
    void paused_changed();
    void clock_changed();
    void after_shot_changed();
    void overlay_visible_changed();

private:
    void set_after_shot(bool on);
    void set_overlay(bool on);
    bool _paused = false;
    double _clock = 0.0;
    bool _after_shot = false;
    bool _overlay = false;
};
