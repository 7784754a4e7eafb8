#pragma once
// The controls of the match setup page's shooter form ("ShooterProfile"):
// the name field "Name/Text" (a TextField), the drop-downs "Vitals/Text" and
// "Zoom/Text" (ComboBoxes whose items carry "label" and "value"), and the
// toggles "PauseBestShot/Text" and "SaveShooter/Text". It reads and sets
// them; the page decides when, and guards its own change handlers.
#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>

class Node;
class ToggleButton;

class ShooterFormView {
public:
    // The form is the page's node at form_path.
    void attach(Node* page, const QString& form_path);
    QQuickItem* form() const;
    QQuickItem* control(const char* path) const;
    QQuickItem* name_field() const { return control("Name/Text"); }
    QQuickItem* vitals() const { return control("Vitals/Text"); }
    QQuickItem* zoom() const { return control("Zoom/Text"); }
    ToggleButton* pause_toggle() const;
    ToggleButton* save_toggle() const;

    // Drop-downs: the option table's entries in order; no item chosen.
    static void fill(QQuickItem* combo, const QVariantList& options);
    // Chooses the item whose id is `id`; with none the choice stays.
    static void select_id(QQuickItem* combo, int id);
    // The chosen item's id, or the first item's when none is chosen.
    static int selected_id(QQuickItem* combo);
    static int id_at(QQuickItem* combo, int index);
    static bool has_id(QQuickItem* combo, int id);
    static void set_toggle(ToggleButton* toggle, bool on);

    QString name_text() const;
    void set_name_text(const QString& text);
    bool name_has_focus() const;
    int caret() const;
    void set_caret(int column);
    // Gives the name field the focus with its whole text selected.
    void focus_name();

    // Shows a working record in the controls.
    void load(const QVariantMap& record);
    // Takes the controls' values into a working record.
    void store(QVariantMap& record) const;

private:
    QPointer<Node> _page;
    QString _path;
};
