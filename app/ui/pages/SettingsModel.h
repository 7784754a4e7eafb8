#pragma once
// The settings page's state and rules, apart from any tree, peer or layout:
// the fields defined once (key, kind, default, range, step, options, label),
// their values, the active panel, and what fits a field. The layout binds
// its rows to these definitions; the page forwards peers' calls here through
// its peer table.
#include "app/ui/mirrors/PageField.h"
#include "app/ui/mirrors/TextMirror.h"
#include <QObject>
#include <QVariantMap>
#include <QVector>
#include <QtQml/qqmlregistration.h>

class SettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings page")
    // Every field's value by its store key.
    Q_PROPERTY(QVariantMap values READ values NOTIFY values_changed)
    Q_PROPERTY(QString active_panel READ active_panel NOTIFY active_panel_changed)
    Q_PROPERTY(bool post_round_time_visible READ post_round_time_visible NOTIFY values_changed)
    // Every field's definition by its key, for its row: label, hint, min_value, max_value, step, options.
    Q_PROPERTY(QVariantMap definitions READ definitions CONSTANT)
public:
    explicit SettingsModel(QObject* parent = nullptr);

    static const QVector<PageField>& fields();
    static const PageField* field(const QString& key) { return PageField::find(fields(), key); }
    // The Remote and Info panels hold the network service's settings, the
    // others the local settings file.
    static bool is_network(const PageField& f);
    // Local fields and the network's switch go to the peers as settings; the
    // ports and the name with their carets, by their own RPCs.
    static bool goes_as_setting(const PageField& f) { return !is_network(f) || f.kind == PageField::Kind::Bool; }
    static constexpr const char* PANELS[] = {"Timing", "Calibration", "Remote", "Sensor", "Info"};
    static constexpr const char* NAME_DEFAULT = "VelmoArcherySimulator";
    static constexpr const char* AUTO_CONTINUE = "autoContinuePostRoundScore";
    static constexpr const char* HTTP_PORT = "httpPort";
    static constexpr const char* SERVER_NAME = "serverName";
    static constexpr const char* PANEL_KEY = "panel";   // the active panel in a whole state
    static constexpr const char* DROPPED_TEXT = "Settings: dropped %1 for \"%2\"";

    QVariantMap values() const { return _values; }
    QVariant value(const QString& key) const { return _values.value(key); }
    QString active_panel() const { return _active_panel; }
    bool post_round_time_visible() const { return _values.value(QLatin1String(AUTO_CONTINUE)).toBool(); }
    TextMirror* text_mirror() { return &_text; }

    // Which field's text line has the focus on this peer.
    Q_INVOKABLE void set_focus(const QString& key, bool focused) { _text.set_focus(key, focused); }
    static QVariantMap definitions();

    // An edit on this peer: fitted to the field (range, step, list, length)
    // and taken; the fitted value is what the peers are sent. Invalid when
    // the key is no field.
    QVariant edit(const QString& key, const QVariant& value);
    // Whether a value from a peer fits the key's field; "" or the reason.
    static QString check(const QString& key, const QVariant& value);
    void set_active_panel(const QString& name);
    // The stored values of the network fields or of the local ones, fitted
    // as their rows show them (a missing or mistyped one counts as absent).
    void load(const QVariantMap& stored, bool network);
    QVariantMap values_of(bool network) const;
    // The fields of a panel back to their defaults.
    void reset_panel(const QString& panel);
    // The whole state for a late peer, and taking one whole.
    QVariantMap state() const;
    void take_whole(const QVariantMap& state);

    // Peer commands (the page's peer table).
    Q_INVOKABLE void set_setting(const QString& key, const QVariant& value);
    Q_INVOKABLE void set_port_field(const QString& key, const QVariant& value, const QVariant& caret);
    Q_INVOKABLE void set_server_name(const QVariant& name, const QVariant& caret);

signals:
    void values_changed();
    void active_panel_changed();
    void caret_requested(const QString& key, int column);

private:
    bool take_checked(const QString& key, const QVariant& value);
    void take_text(const QString& key, const QVariant& value, const QVariant& caret);
    void set(const QString& key, const QVariant& value);

    QVariantMap _values;
    QString _active_panel = QStringLiteral("Timing");
    TextMirror _text;
};
