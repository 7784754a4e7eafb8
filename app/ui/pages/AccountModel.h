#pragma once
// The account page's state and rules, apart from any tree, peer or cloud:
// the panel shown and which panel may follow which, the e-mail the
// simulator is signed in with, the status line, whether a request runs,
// whether the cloud is set up, and the mirrored e-mail fields. The page puts
// the panel changes on screen and talks to the cloud; its peer table runs
// the commands here.
#include "app/ui/mirrors/TextMirror.h"
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class AccountModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the account page")
    Q_PROPERTY(QString panel READ panel NOTIFY panel_changed)
    Q_PROPERTY(QString email READ email NOTIFY email_changed)
    Q_PROPERTY(QString status_text READ status_text NOTIFY status_text_changed)
    Q_PROPERTY(bool pending READ pending NOTIFY pending_changed)
    Q_PROPERTY(bool cloud_ready READ cloud_ready NOTIFY cloud_ready_changed)
    // The mirrored e-mail fields by key ("sign_in_email", "create_email", "reset_email").
    Q_PROPERTY(QVariantMap field_texts READ field_texts NOTIFY field_texts_changed)
    Q_PROPERTY(int max_field_length READ max_field_length CONSTANT)
public:
    explicit AccountModel(QObject* parent = nullptr);

    static const QStringList PANELS;
    static constexpr const char* SIGN_IN_EMAIL = "sign_in_email";
    static constexpr const char* CREATE_EMAIL = "create_email";
    static constexpr const char* RESET_EMAIL = "reset_email";
    static constexpr const char* RESET_SENT_TEXT = "If an account exists for this address, an e-mail has been sent.";
    static constexpr const char* MISMATCH_TEXT = "The passwords do not match.";
    static constexpr int MAX_FIELD_LENGTH = 320;   // the longest e-mail address

    // What the page does when it opens, from this peer's own state.
    struct Opening {
        QString panel;   // the panel shown first
        bool go_on;      // straight on to the next page, as after a sign-in
        bool scan;       // the Wi-Fi form scans at once
    };
    static Opening decide(bool signed_in, bool booted, bool checked, bool online, bool has_wifi_form, bool remote);

    QString panel() const { return _panel; }
    QString email() const { return _email; }
    QString status_text() const { return _status; }
    bool pending() const { return _pending; }
    bool cloud_ready() const { return _cloud_ready; }
    QVariantMap field_texts() const { return _fields; }
    int max_field_length() const { return MAX_FIELD_LENGTH; }
    QString field(const char* key) const { return _fields.value(QLatin1String(key)).toString(); }

    // The line of that key has the focus on this peer.
    Q_INVOKABLE void set_focus(const QString& key, bool focused) { _text.set_focus(key, focused); }
    // A keystroke on this peer: false when the text is no field's or too
    // long, and so is not sent either.
    bool edit(const QString& key, const QString& text);

    // Panel changes: from the panel named, else nothing (a press that
    // crossed another change on its way).
    void swap(const QString& from, const QString& to, const char* focus_key = nullptr);
    void set_email(const QString& email);
    void set_status(const QString& text);
    void set_pending(bool on);
    void set_cloud_ready(bool on);

    // The whole state for a late peer, and taking one: keys missing are left
    // as they are; a panel given is shown at once.
    QVariantMap state() const;
    void take_whole(const QVariantMap& state);

    // Peer commands (the page's peer table).
    Q_INVOKABLE void set_field_text(const QString& key, const QString& text, int caret);
    Q_INVOKABLE void show_create_account();
    Q_INVOKABLE void show_reset_password();
    Q_INVOKABLE void show_sign_in(const QString& from);
    Q_INVOKABLE void show_verify_account();
    Q_INVOKABLE void show_verify_reset();
    Q_INVOKABLE void show_status(const QString& text);

signals:
    void panel_changed();
    void email_changed();
    void status_text_changed();
    void pending_changed();
    void cloud_ready_changed();
    void field_texts_changed();
    // The page fades from one panel to the other / shows one at once.
    void swap_started(const QString& from, const QString& to, const QString& focus_key);
    void panel_taken(const QString& name);
    // The line of that key takes focus / puts its caret there if it has focus.
    void focus_requested(const QString& key);
    void caret_requested(const QString& key, int column);

private:
    void set_panel(const QString& name);

    QString _panel = QStringLiteral("Empty");
    QString _email;
    QString _status;
    bool _pending = false;
    bool _cloud_ready = false;
    QVariantMap _fields;
    TextMirror _text;
};
