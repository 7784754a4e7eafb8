#include "app/ui/pages/AccountModel.h"

const QStringList AccountModel::PANELS{QStringLiteral("Empty"), QStringLiteral("WifiSetup"),
                                       QStringLiteral("SignIn"), QStringLiteral("CreateAccount"),
                                       QStringLiteral("VerifyAccount"), QStringLiteral("ResetPassword"),
                                       QStringLiteral("VerifyReset"), QStringLiteral("SignedIn")};

static const QStringList FIELD_KEYS{QLatin1String(AccountModel::SIGN_IN_EMAIL), QLatin1String(AccountModel::CREATE_EMAIL),
                                    QLatin1String(AccountModel::RESET_EMAIL)};

AccountModel::AccountModel(QObject* parent) : QObject(parent), _text(MAX_FIELD_LENGTH) {
    connect(&_text, &TextMirror::caret_requested, this, &AccountModel::caret_requested);
}

AccountModel::Opening AccountModel::decide(bool signed_in, bool booted, bool checked, bool online, bool has_wifi_form,
                                           bool remote) {
    if (remote) return {QStringLiteral("SignIn"), false, false};
    if (signed_in) return booted ? Opening{QStringLiteral("SignedIn"), false, false} : Opening{QStringLiteral("Empty"), true, false};
    if (checked && !online && has_wifi_form) return {QStringLiteral("WifiSetup"), false, true};
    return {QStringLiteral("SignIn"), false, false};
}

bool AccountModel::edit(const QString& key, const QString& text) {
    if (!FIELD_KEYS.contains(key) || !_text.fits(text)) return false;
    if (_fields.value(key).toString() != text) {
        _fields[key] = text;
        emit field_texts_changed();
    }
    return true;
}

void AccountModel::set_field_text(const QString& key, const QString& text, int caret) {
    if (edit(key, text)) _text.taken(key, int(text.size()), caret);
}

void AccountModel::set_panel(const QString& name) {
    if (_panel == name) return;
    _panel = name;
    emit panel_changed();
}

void AccountModel::swap(const QString& from, const QString& to, const char* focus_key) {
    if (_panel != from) return;
    set_panel(to);
    emit swap_started(from, to, focus_key ? QLatin1String(focus_key) : QString());
}

void AccountModel::set_email(const QString& email) {
    if (_email == email) return;
    _email = email;
    emit email_changed();
}

void AccountModel::set_status(const QString& text) {
    if (_status == text) return;
    _status = text;
    emit status_text_changed();
}

void AccountModel::set_pending(bool on) {
    if (_pending == on) return;
    _pending = on;
    emit pending_changed();
}

void AccountModel::set_cloud_ready(bool on) {
    if (_cloud_ready == on) return;
    _cloud_ready = on;
    emit cloud_ready_changed();
}

QVariantMap AccountModel::state() const {
    return {{QStringLiteral("panel"), _panel},
            {QStringLiteral("email"), _email},
            {QStringLiteral("status"), _status},
            {QStringLiteral("pending"), _pending},
            {QStringLiteral("cloud_ready"), _cloud_ready}};
}

void AccountModel::take_whole(const QVariantMap& state) {
    auto text = [&](const char* key) { return state.value(QLatin1String(key)).toString().left(MAX_FIELD_LENGTH); };
    if (state.contains(QStringLiteral("email"))) set_email(text("email"));
    if (state.contains(QStringLiteral("status"))) set_status(text("status"));
    if (state.contains(QStringLiteral("pending"))) set_pending(state.value(QStringLiteral("pending")).toBool());
    if (state.contains(QStringLiteral("cloud_ready"))) set_cloud_ready(state.value(QStringLiteral("cloud_ready")).toBool());
    const QString panel = state.value(QStringLiteral("panel")).toString();
    if (!PANELS.contains(panel)) return;
    set_panel(panel);
    emit panel_taken(panel);
}

void AccountModel::show_create_account() {
    set_status({});
    swap(QStringLiteral("SignIn"), QStringLiteral("CreateAccount"), CREATE_EMAIL);
}

void AccountModel::show_reset_password() {
    set_status({});
    swap(QStringLiteral("SignIn"), QStringLiteral("ResetPassword"), RESET_EMAIL);
}

// Back from a form or a confirmation, and on from the Wi-Fi form once the
// simulator is online.
void AccountModel::show_sign_in(const QString& from) {
    static const QStringList known{QStringLiteral("WifiSetup"), QStringLiteral("CreateAccount"), QStringLiteral("ResetPassword"),
                                   QStringLiteral("VerifyAccount"), QStringLiteral("VerifyReset")};
    set_status({});
    swap(known.contains(from) ? from : QStringLiteral("Empty"), QStringLiteral("SignIn"), SIGN_IN_EMAIL);
}

void AccountModel::show_verify_account() {
    set_pending(false);
    set_status({});
    swap(QStringLiteral("CreateAccount"), QStringLiteral("VerifyAccount"));
}

void AccountModel::show_verify_reset() {
    set_pending(false);
    set_status(QLatin1String(RESET_SENT_TEXT));
    swap(QStringLiteral("ResetPassword"), QStringLiteral("VerifyReset"));
}

void AccountModel::show_status(const QString& text) {
    set_pending(false);
    set_status(text.left(MAX_FIELD_LENGTH));
}
