/*
 * Moves shooter values between a record map and the form's controls: load writes a record into
 * them, store reads them back. The controls are looked up by node path at each call, and only the
 * page pointer and the path are kept. A missing page or control therefore makes reads give a
 * default and most writes do nothing. attach has to come first, and the drop-downs need their
 * options before load, since an item can be chosen only once the model holds it.
 */
#include "app/controllers/setup/ShooterFormView.h"
#include "app/controllers/setup/SetupShooterRecords.h"
#include "app/globals/Shooters.h"
#include "app/ui/components/ToggleButton.h"
#include "engine/Node.h"

static const QString K_NAME = QStringLiteral("name");
static const QString K_VITALS = QStringLiteral("vitals");
static const QString K_ZOOM = QStringLiteral("zoom");
static const QString K_PAUSE = QStringLiteral("pause_on_best");
static const QString K_SAVE = QStringLiteral("save_shooter");

// Only remembers where to look, so the form's nodes need not exist yet.
void ShooterFormView::attach(Node* page, const QString& form_path) {
    _page = page;
    _path = form_path;
}

QQuickItem* ShooterFormView::form() const { return _page ? _page->get_node_or_null(_path) : nullptr; }

QQuickItem* ShooterFormView::control(const char* path) const {
    return _page ? _page->get_node_or_null(_path + QLatin1Char('/') + QLatin1String(path)) : nullptr;
}

ToggleButton* ShooterFormView::pause_toggle() const { return qobject_cast<ToggleButton*>(control("PauseBestShot/Text")); }
ToggleButton* ShooterFormView::save_toggle() const { return qobject_cast<ToggleButton*>(control("SaveShooter/Text")); }

void ShooterFormView::fill(QQuickItem* combo, const QVariantList& options) {
    if (!combo) return;
    combo->setProperty("model", QVariant());
    combo->setProperty("model", options);
    // Set after the model, because a ComboBox that is given items can choose the first one by
    // itself.
    combo->setProperty("currentIndex", -1);
}

// Gives 0 for a missing drop-down, a negative index or an index past the end, so 0 can't be told
// apart from an item whose value is 0.
int ShooterFormView::id_at(QQuickItem* combo, int index) {
    QVariant v;
    if (!combo || index < 0) return 0;
    QMetaObject::invokeMethod(combo, "valueAt", Q_RETURN_ARG(QVariant, v), Q_ARG(int, index));
    return v.toInt();
}

static int index_of_id(QQuickItem* combo, int id) {
    int index = -1;
    if (combo) QMetaObject::invokeMethod(combo, "indexOfValue", Q_RETURN_ARG(int, index), Q_ARG(QVariant, QVariant(id)));
    return index;
}

bool ShooterFormView::has_id(QQuickItem* combo, int id) { return index_of_id(combo, id) >= 0; }

void ShooterFormView::select_id(QQuickItem* combo, int id) {
    const int index = index_of_id(combo, id);
    if (index >= 0) combo->setProperty("currentIndex", index);
}

int ShooterFormView::selected_id(QQuickItem* combo) {
    if (!combo) return 0;
    const int index = combo->property("currentIndex").toInt();
    return id_at(combo, index >= 0 ? index : 0);
}

// The pressed state is set through the no-signal call, so the icon is brought into line by a call
// of its own.
void ShooterFormView::set_toggle(ToggleButton* toggle, bool on) {
    if (!toggle) return;
    toggle->set_pressed_no_signal(on);
    toggle->_apply_icon(on);
}

QString ShooterFormView::name_text() const {
    QQuickItem* f = name_field();
    return f ? f->property("text").toString() : QString();
}

void ShooterFormView::set_name_text(const QString& text) {
    if (QQuickItem* f = name_field()) f->setProperty("text", text);
}

bool ShooterFormView::name_has_focus() const {
    QQuickItem* f = name_field();
    return f && f->hasActiveFocus();
}

int ShooterFormView::caret() const {
    QQuickItem* f = name_field();
    return f ? f->property("cursorPosition").toInt() : 0;
}

void ShooterFormView::set_caret(int column) {
    // Keeps the caret inside the present text: with "Anna" in the field, 9 becomes 4 and -1
    // becomes 0.
    if (QQuickItem* f = name_field()) f->setProperty("cursorPosition", qBound(0, column, int(name_text().size())));
}

void ShooterFormView::focus_name() {
    QQuickItem* f = name_field();
    if (!f) return;
    f->forceActiveFocus();
    QMetaObject::invokeMethod(f, "selectAll");
}

void ShooterFormView::load(const QVariantMap& record) {
    set_name_text(record.value(K_NAME).toString());
    set_toggle(pause_toggle(), record.value(K_PAUSE, false).toBool());
    set_toggle(save_toggle(), record.value(K_SAVE, true).toBool());
    // Only a shooter marked new shows this row. The toggle keeps its value while hidden, and store
    // still reads it.
    if (QQuickItem* row = control("SaveShooter")) row->setVisible(record.value(QStringLiteral("is_new"), false).toBool());
    select_id(vitals(), record.value(K_VITALS, int(Shooters::IMPACT)).toInt());
    select_id(zoom(), record.value(K_ZOOM, int(Shooters::ZOOM_DEFAULT)).toInt());
}

// Updates the record in place, so keys the form has no control for keep their values.
void ShooterFormView::store(QVariantMap& record) const {
    record.insert(K_NAME, SetupShooterRecords::shown_name(name_text()));
    if (SetupShooterRecords::id_of(record).isEmpty()) record.insert(QStringLiteral("id"), SetupShooterRecords::generate_uuid());
    // A missing toggle leaves the record's value alone, whereas a missing drop-down below writes
    // 0.
    if (ToggleButton* t = pause_toggle()) record.insert(K_PAUSE, t->button_pressed());
    if (ToggleButton* t = save_toggle()) record.insert(K_SAVE, t->button_pressed());
    record.insert(K_VITALS, selected_id(vitals()));
    record.insert(K_ZOOM, selected_id(zoom()));
    // A record without scores gets an empty list, as does one whose value is of another type; an
    // existing list is kept.
    if (record.value(QStringLiteral("scores")).typeId() != QMetaType::QVariantList) record.insert(QStringLiteral("scores"), QVariantList());
}
