/*
 * Drives the app's controls inside a shown window and checks scrolling, buttons, number entry,
 * toggle icons and rich text. Before each test init() starts a program instance, hangs its tree
 * root into a QQuickWindow and hides the start-up page; cleanup() takes this apart again. The
 * mouse helpers work in window coordinates, so the tests that use them depend on where the
 * controls are placed. Tests with a _data partner run once for each row, with a new instance each
 * time. A few controls are built on the stack without a tree, where only their own arithmetic or
 * markup is looked at.
 */
#include "CoreFixture.h"
#include "app/globals/Flags.h"
#include "app/ui/Theme.h"
#include "app/ui/components/HorizontalScrollContainer.h"
#include "app/ui/components/IconButton.h"
#include "app/ui/components/NumberField.h"
#include "app/ui/components/NumberInput.h"
#include "app/ui/components/RichTextLabel.h"
#include "app/ui/components/RichTextSup.h"
#include "app/ui/components/ScrollBarItem.h"
#include "app/ui/components/Scroll_Container.h"
#include "app/ui/components/ToggleButton.h"
#include "engine/PackBuilder.h"
#include "engine/Resources.h"
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

using namespace core_test;

// The QQuickItem constructor sets both the visual parent and the QObject owner, so the caller does
// not delete the item. Inside a Scroll_Container it serves as the content, and what it has beyond
// the container's size is the room to scroll: 2000 high in 400 leaves 1600.
static QQuickItem* box(QQuickItem* parent, QRectF r) {
    auto* i = new QQuickItem(parent);
    i->setPosition(r.topLeft());
    i->setSize(r.size());
    return i;
}

// The test object lives through the whole run, but t and w are renewed for each test, so no
// pointer into them may be kept from one test to the next.
class TestControls : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> t;
    // Declared after t, so that it is destroyed first if both go with the test object; cleanup()
    // keeps to the same order.
    std::unique_ptr<QQuickWindow> w;
    // The scrolling flag belongs to the whole instance. The tests expect it to be true from the
    // start of a drag through the coasting, and false once the list has stopped or is freed.
    Flags* flags() const { return t->main()->Flags; }

    // Page scroller (600x400, content 600x2000) holding a sideways list at
    // y 100 (600x200, content 3000x200) whose first item is an icon button.
    struct Lists {
        // Null when lists(false) leaves the page scroller out.
        Scroll_Container* outer;
        HorizontalScrollContainer* list;
        IconButton* button;
    };
    // The pointers returned are good until cleanup() or until a test frees the item. Without the
    // page scroller the list goes straight into main, and the vertical part of a drag then has
    // nothing to move.
    Lists lists(bool with_outer = true) {
        Lists l{};
        QQuickItem* host = t->main();
        if (with_outer) {
            l.outer = new Scroll_Container;
            l.outer->setSize({600, 400});
            box(l.outer, {0, 0, 600, 2000});
            t->main()->add_child(l.outer);
            // The list must go into the scrolled content and not into the scroller itself, or it
            // would not move with the page.
            host = l.outer->content();
        }
        l.list = new HorizontalScrollContainer;
        l.list->setPosition({0, 100});
        l.list->setSize({600, 200});
        // As high as the list and five times as wide, so there is room for 3000 - 600 = 2400
        // sideways and none up and down. That is what leaves vertical movement to the page.
        QQuickItem* row = box(l.list, {0, 0, 3000, 200});
        tree_add_child(host, l.list);
        l.button = qobject_cast<IconButton*>(t->tree()->instantiate(IconButton::SCENE_PATH));
        // This makes the button cover x 0 to 300 and y 100 to 300, so the press at (150, 200) in
        // the tests below lands in its middle.
        l.button->setSize({300, 200});
        l.button->setProperty("label_text", "Ann");
        tree_add_child(row, l.button);
        return l;
    }
    void press(QPoint p) { QTest::mousePress(w.get(), Qt::LeftButton, {}, p); }
    void move(QPoint p) { QTest::mouseMove(w.get(), p); }
    void release(QPoint p) { QTest::mouseRelease(w.get(), Qt::LeftButton, {}, p); }

private slots:
    void init() {
        t = instance();
        w = std::make_unique<QQuickWindow>();
        w->resize(1920, 1080);
        // Items get mouse events and count as visible only as part of a window's scene, so the
        // tree's root is placed under the window's content item before anything is tested.
        t->tree()->root()->setParentItem(w->contentItem());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Nothing of the start-up page may lie over the controls under test.
        for (QQuickItem* c : t->main()->childItems())
            if (c->objectName() != "AlertList") c->setVisible(false);
    }
    void cleanup() {
        // Destroying the window also destroys its content item, so the root is taken off it first.
        // The instance goes last, because the tree is still needed here.
        t->tree()->root()->setParentItem(nullptr);
        w.reset();
        t.reset();
    }

    // Follows one drag from the press to the end of coasting. The horizontal part moves the list
    // and the vertical part passes on to the page; the release must neither tap the button nor
    // stop the movement at once.
    void drag_scrolls_both_ways_then_coasts_at_30_fps() {
        Lists l = lists();
        QSignalSpy started(l.list, &Scroll_Container::scroll_started), ended(l.list, &Scroll_Container::scroll_ended);
        QSignalSpy tapped(l.button, &IconButton::pressed);
        press({150, 200});
        QPointF v;
        QPoint p(150, 200);
        for (int i = 0; i < 3; ++i) {
            p += QPoint(-10, -4);
            move(p);
            // Repeats the blending expected of the control, where each movement pulls the velocity
            // part of the way towards the newest step. With a blend of 0.35, x goes from 0 to
            // -3.5, then -5.775, then -7.25375.
            v += (QPointF(-10, -4) - v) * HorizontalScrollContainer::VELOCITY_BLEND;
        }
        QVERIFY(flags()->scrolling);
        QCOMPARE(started.size(), 1);
        // Three steps of 10 sideways and of 4 upwards count in full, with nothing held back for
        // recognising the drag.
        QCOMPARE(l.list->scroll_horizontal(), 30.0);
        QCOMPARE(l.outer->scroll_vertical(), 12.0);
        release(p);
        QCOMPARE(tapped.size(), 0);   // the release that ends a drag is no tap
        QVERIFY(qAbs(l.list->velocity().x() - v.x()) < 1e-9);
        t->tree()->advance(1.0 / 30.0);
        // A thirtieth of a second carries the list on by twice the velocity: 30 + 2 * 7.25375 =
        // 44.5075. The velocity is then 0.81 of what it was, the same as 0.9 applied twice.
        QVERIFY(qAbs(l.list->scroll_horizontal() - (30.0 - 2 * v.x())) < 1e-6);
        QVERIFY(qAbs(l.list->velocity().x() - v.x() * 0.81) < 1e-6);
        QVERIFY(t->run_until([&] { return ended.size() == 1; }, 3.0));
        QVERIFY(!flags()->scrolling);
        // Still one: coasting is part of the same scroll and does not announce a new start.
        QCOMPARE(started.size(), 1);
    }

    void slow_release_ends_on_the_next_frame_and_fitting_axes_stay() {
        // With no page around it, the list has nowhere to pass the 10 pixels down. The one pixel
        // to the left does scroll it, which gives the narrowing below something to undo.
        Lists l = lists(false);
        QSignalSpy ended(l.list, &Scroll_Container::scroll_ended);
        press({150, 200});
        move({149, 210});   // blended velocity (-0.35, 3.5): its length is above the threshold
        move({149, 210});   // still: the velocity shrinks only through movements
        release({149, 210});
        QCOMPARE(l.list->scroll_vertical(), 0.0);   // no room up and down, no outer
        l.list->content()->setWidth(600);           // now the content fits sideways too
        QVERIFY(t->run_until([&] { return ended.size() == 1; }, 2.0));
        // Content of 600 in a list of 600 leaves no range, so the offset has to be back at 0
        // although the list was released with some velocity left.
        QCOMPARE(l.list->scroll_horizontal(), 0.0);
        QVERIFY(!flags()->scrolling);
    }

    // The counterpart of the drag: press and release at one point must get through both scrollers
    // to the button and must not raise the flag.
    void tap_reaches_the_button() {
        Lists l = lists();
        QSignalSpy tapped(l.button, &IconButton::pressed);
        press({150, 200});
        release({150, 200});
        QCOMPARE(tapped.size(), 1);
        QVERIFY(!flags()->scrolling);
    }

    void freeing_a_scrolling_list_clears_the_flag() {
        Lists l = lists();
        press({150, 200});
        move({120, 200});
        QVERIFY(flags()->scrolling);
        // Letting go after 30 pixels leaves the list coasting, so the flag is still up when the
        // list is freed. If the list went without clearing it, the instance would stay marked as
        // scrolling with nothing left to end it.
        release({120, 200});
        l.list->queue_free();
        // The deletion is only queued, so a frame has to run before its effect can be checked.
        t->frames(1);
        QVERIFY(!flags()->scrolling);
    }

    void page_scroller_takes_the_press_on_a_drag() {
        auto* outer = new Scroll_Container;
        outer->setSize({600, 400});
        QQuickItem* column = box(outer, {0, 0, 600, 2000});
        t->main()->add_child(outer);
        auto* b = qobject_cast<IconButton*>(t->tree()->instantiate(IconButton::SCENE_PATH));
        b->setSize({600, 120});
        tree_add_child(column, b);
        QSignalSpy tapped(b, &IconButton::pressed), started(outer, &Scroll_Container::scroll_started);
        press({300, 300});
        // Ten moves of 10 pixels make 100 in all. The check below asks for more than 60 and so
        // does not pin the exact distance.
        for (int y = 290; y >= 200; y -= 10) move({300, y});
        release({300, 200});
        QCOMPARE(tapped.size(), 0);
        QCOMPARE(started.size(), 1);
        QVERIFY(outer->scroll_vertical() > 60);
        QVERIFY(!b->down());
    }

    void bars_show_only_when_asked() {
        auto* s = new Scroll_Container;
        s->setSize({300, 300});
        box(s, {0, 0, 300, 900});
        t->main()->add_child(s);
        // isVisible() also takes an item's parents into account, so the scroller must be in the
        // tree under a visible main before this can give true.
        auto bar_visible = [&] {
            for (QQuickItem* c : s->childItems())
                if (qobject_cast<ScrollBarItem*>(c) && c->isVisible()) return true;
            return false;
        };
        // Hidden is the starting state, even though content 900 high in 300 overflows. The same
        // overflow gives the bar a reason to appear once hiding is turned off.
        QVERIFY(s->hide_bars());
        QVERIFY(!bar_visible());
        s->set_hide_bars(false);
        QVERIFY(bar_visible());
    }

    void icon_button_badge_and_fitted_text_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("show_initial");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<bool>("badge");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "Ann" << true << 420.0 << "A" << true << "Ann";
        // Switching the badge off only hides it; its letter is still worked out.
        QTest::newRow("badge off") << "Ann" << false << 420.0 << "A" << false << "Ann";
        QTest::newRow("empty") << "" << true << 420.0 << "" << false << "";
        QTest::newRow("too long") << QString(40, 'W') << true << 420.0 << "W" << true << "W*...";   // shortened
        // At a width of 130 not one letter fits beside the dots, so they stand alone, while the
        // badge keeps its letter.
        QTest::newRow("no room even for dots") << "Maximilian" << true << 130.0 << "M" << true << "...";
    }
    void icon_button_badge_and_fitted_text() {
        QFETCH(QString, text);
        QFETCH(bool, show_initial);
        QFETCH(double, width);
        QFETCH(QString, initial);
        QFETCH(bool, badge);
        QFETCH(QString, shown);
        auto* b = qobject_cast<IconButton*>(t->tree()->instantiate(IconButton::SCENE_PATH));
        b->setWidth(width);
        b->set_show_initial(show_initial);
        b->set_label_text(text);
        t->main()->add_child(b);
        QQuickItem* badge_item = b->get_node_or_null("Initial");
        QCOMPARE(badge_item->property("text").toString(), initial);
        QCOMPARE(badge_item->isVisible(), badge);
        // The star splits an expected text that depends on the font. For the 40 letters W only the
        // first letter, the dots and a length below 40 are checked, not how many letters fit.
        if (shown.contains('*')) QVERIFY(b->text().startsWith(shown.section('*', 0, 0)) && b->text().endsWith("...") && b->text().size() < text.size());
        else QCOMPARE(b->text(), shown);
        // Shortening touches only what is displayed; the full text must remain readable from the
        // button.
        QCOMPARE(b->label_text(), text);
    }

    void icon_button_takes_layout_text_and_disabled_colour() {
        auto* b = qobject_cast<IconButton*>(t->tree()->instantiate(IconButton::SCENE_PATH));
        // The text comes in through set_text() before the button enters the tree, and has to turn
        // up as label_text() and in the badge's owner afterwards.
        b->set_text("Zoe");
        b->set_show_initial(true);
        t->main()->add_child(b);
        QCOMPARE(b->label_text(), QString("Zoe"));
        QQuickItem* badge = b->get_node_or_null("Initial");
        const QColor enabled = badge->property("color").value<QColor>();
        b->set_disabled(true);
        t->frames(1);
        QVERIFY(badge->property("color").value<QColor>() != enabled);
        b->set_radio_button(true);
        QCOMPARE(b->theme_type_variation(), QString("ButtonIconReverse"));
    }

    // The two looks and their disabled state, as the theme gives them.
    void icon_button_looks_data() {
        QTest::addColumn<bool>("radio");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<QColor>("back");
        QTest::addColumn<QColor>("font");
        QTest::addColumn<QColor>("badge");
        // Qt Test calls a data function before init(), so the theme colours are read here while no
        // instance exists.
        QTest::newRow("plain") << false << false << Theme::accent() << Theme::on_accent() << Theme::text();
        QTest::newRow("plain disabled") << false << true << Theme::accent() << Theme::on_accent() << Theme::on_accent();
        QTest::newRow("radio") << true << false << Theme::button_reverse() << Theme::text() << Theme::text();
        // Disabling takes the reverse look away: the row expects the same three colours as the
        // disabled plain button. On the plain button only the badge changes.
        QTest::newRow("radio disabled") << true << true << Theme::accent() << Theme::on_accent() << Theme::on_accent();
    }
    void icon_button_looks() {
        QFETCH(bool, radio);
        QFETCH(bool, disabled);
        QFETCH(QColor, back);
        QFETCH(QColor, font);
        QFETCH(QColor, badge);
        auto* b = qobject_cast<IconButton*>(t->tree()->instantiate(IconButton::SCENE_PATH));
        b->set_label_text("Ann");
        b->set_show_initial(true);
        b->set_radio_button(radio);
        t->main()->add_child(b);
        b->set_disabled(disabled);
        t->frames(1);
        QCOMPARE(b->get_node_or_null("Background")->property("color").value<QColor>(), back);
        QCOMPARE(b->get_node_or_null("Label")->property("color").value<QColor>(), font);
        QCOMPARE(b->get_node_or_null("Initial")->property("color").value<QColor>(), badge);
    }

    void number_input_wraps_data() {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("start");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<double>("expected");
        // Stepping past a limit goes round to the other one: 10 + 1 gives 1 and 1 - 1 gives 10,
        // where a directly set value would be held at the limit.
        QTest::newRow("plus at max") << 1.0 << 10.0 << 1.0 << 10.0 << true << 1.0;
        QTest::newRow("minus at min") << 1.0 << 10.0 << 1.0 << 1.0 << false << 10.0;
        QTest::newRow("tenths") << 0.0 << 1.0 << 0.1 << 0.5 << true << 0.6;
        QTest::newRow("inside") << 1.0 << 10.0 << 1.0 << 4.0 << false << 3.0;
    }
    void number_input_wraps() {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, step);
        QFETCH(double, start);
        QFETCH(bool, plus);
        QFETCH(double, expected);
        auto* n = qobject_cast<NumberInput*>(t->tree()->instantiate("app/ui/components/NumberInput"));
        t->main()->add_child(n);
        NumberField* f = n->field();
        // Step and limits go in before the start value, because set_value() rounds and limits by
        // what is set at that time.
        f->set_step(step);
        f->set_min_value(min);
        f->set_max_value(max);
        f->set_value(start);
        if (plus) n->_on_increment_button_up();
        else n->_on_decrement_button_up();
        QCOMPARE(f->value(), expected);
        // The label has to follow the field and use the same formatting, so 0.6 with a step of 0.1
        // reads "0.6".
        QCOMPARE(n->findChild<QQuickItem*>("ValueLabel")->property("text").toString(), NumberField::format_value(expected, step));
    }

    void value_label_decimals_data() {
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("tenth, half") << 0.1 << 2.5 << "2.5";
        // The step sets the largest number of decimals, not a fixed one: 3.0 with a step of 0.1
        // loses its zero.
        QTest::newRow("tenth, whole") << 0.1 << 3.0 << "3";
        QTest::newRow("quarter") << 0.25 << 1.75 << "1.75";
        QTest::newRow("whole") << 1.0 << 5.0 << "5";
        QTest::newRow("whole rounds") << 1.0 << 4.6 << "5";
        QTest::newRow("five decimals") << 1e-5 << 0.123456 << "0.12346";
        // This step would need seven decimals but is held at six, so 0.1234567 is rounded to
        // 0.123457.
        QTest::newRow("six decimals") << 0.0000011 << 0.1234567 << "0.123457";
        // Below what six decimals can show, the step counts as having none, and 2.4 is rounded to
        // a whole number.
        QTest::newRow("step too small to count") << 1e-7 << 2.4 << "2";
    }
    void value_label_decimals() {
        QFETCH(double, step);
        QFETCH(double, value);
        QFETCH(QString, label);
        QCOMPARE(NumberField::format_value(value, step), label);
        QVERIFY(NumberField::step_decimals(step) <= 6);
    }

    void number_field_rounds_to_step_and_limits_data() {
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("set");
        QTest::addColumn<double>("expected");
        QTest::newRow("half step") << 0.5 << 2.3 << 2.5;
        QTest::newRow("tenth noise") << 0.1 << 1.30000000000000004 << 1.3;
        // For the label this step has no decimals, but the stored value must not be rounded that
        // way, or 2.3456789 would become 2.
        QTest::newRow("tiny step keeps the value") << 1e-7 << 2.3456789 << 2.3456789;
        QTest::newRow("above max") << 1.0 << 20.0 << 10.0;
        QTest::newRow("below min") << 1.0 << -3.0 << 1.0;
        // A step of 0 turns rounding off; the limits of 1 and 10 still hold.
        QTest::newRow("no step") << 0.0 << 2.345 << 2.345;
    }
    void number_field_rounds_to_step_and_limits() {
        QFETCH(double, step);
        QFETCH(double, set);
        QFETCH(double, expected);
        NumberField f;
        f.set_min_value(1.0);
        f.set_max_value(10.0);
        f.set_step(step);
        f.set_value(set);
        QVERIFY(qAbs(f.value() - expected) < 1e-12);
    }

    void stepper_popup_opens_only_when_visible() {
        auto* n = qobject_cast<NumberInput*>(t->tree()->instantiate("app/ui/components/NumberInput"));
        n->setPosition({100, 100});
        t->main()->add_child(n);
        n->setVisible(false);
        // Called directly, since a hidden control gets no mouse events. The handler itself has to
        // refuse to open.
        n->_on_popup_trigger_up();
        QVERIFY(!n->is_popup_open());
        n->setVisible(true);
        press({150, 130});   // on the field: the trigger lies over it
        release({150, 130});
        QVERIFY(n->is_popup_open());
        QCOMPARE(n->popup()->property("y").toDouble(), n->field()->height() + NumberInput::POPUP_GAP);
        n->_on_done_button_up();
        // Polled with the event loop running, so the popup may take a moment to close.
        QTRY_VERIFY(!n->is_popup_open());
    }

    void text_entry_mode_hides_the_trigger() {
        auto* n = qobject_cast<NumberInput*>(t->tree()->instantiate("app/ui/components/NumberInput"));
        t->main()->add_child(n);
        QQuickItem* line = n->field()->line_edit();
        QVERIFY(line->property("readOnly").toBool());
        n->set_allow_text_entry(true);
        // The trigger lies over the field and would take the presses meant for typing, so it has
        // to go when typing is allowed.
        QVERIFY(!n->get_node_or_null("PopupTrigger")->isVisible());
        QVERIFY(!line->property("readOnly").toBool());
        line->setProperty("text", "7");
        // Setting the text property alone does not finish an edit, so the signal that Return or a
        // loss of focus would send is raised by hand.
        QMetaObject::invokeMethod(line, "editingFinished");
        QCOMPARE(n->field()->value(), 7.0);
        line->setProperty("text", "seven");
        QMetaObject::invokeMethod(line, "editingFinished");
        QCOMPARE(n->field()->value(), 7.0);
        // Text that is no number changes nothing, and the line goes back to showing the value
        // still held.
        QCOMPARE(line->property("text").toString(), QString("7"));
    }

    void toggle_icons() {
        QTemporaryDir src;
        QImage img(8, 8, QImage::Format_RGB32);
        QDir().mkpath(src.path() + "/assets");
        img.fill(Qt::red);
        img.save(src.path() + "/assets/on.png");
        img.fill(Qt::blue);
        img.save(src.path() + "/assets/off.png");
        QCOMPARE(PackBuilder::build(src.path(), src.path() + "/icons.pck", {"assets"}), QString());
        QVERIFY(t->tree()->resources()->mount(src.path() + "/icons.pck"));
        auto* b = qobject_cast<ToggleButton*>(t->tree()->instantiate("app/ui/components/ToggleButton"));
        // One path comes without its ending and one with it; both must lead to a .png in the
        // mounted pack.
        b->checked_icon = "assets/on";
        b->unchecked_icon = "assets/off.png";
        t->main()->add_child(b);
        QVERIFY(b->icon_url().toString().endsWith("/assets/off.png"));
        b->_apply_icon(true);
        QVERIFY(b->icon_url().toString().endsWith("/assets/on.png"));
        // _apply_icon() changes the picture only, so the button is still unpressed here.
        QVERIFY(!b->button_pressed());
        // Puts the button into the pressed state quietly, so that the next call is a real change
        // back and has to swap the icon.
        b->set_pressed_no_signal(true);
        b->set_button_pressed(false);
        QVERIFY(b->icon_url().toString().endsWith("/assets/off.png"));
    }

    void sup_effect_data() {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<double>("scale");
        QTest::newRow("defaults") << "1[sup]st[/sup]" << QPointF(0, -10) << 0.65;
        // space becomes the x offset and raise the y offset with its sign turned, as y grows
        // downwards: raise=-15 lowers the text by 15. The default of -10 is thus a raise of 10.
        QTest::newRow("final score place") << "1[sup raise=-15 scale=0.65 space=30]st[/sup] Place" << QPointF(30, 15) << 0.65;
        QTest::newRow("scale only") << "1[sup scale=0.5]st[/sup]" << QPointF(0, -10) << 0.5;
    }
    void sup_effect() {
        QFETCH(QString, markup);
        QFETCH(QPointF, offset);
        QFETCH(double, scale);
        RichTextLabel label;
        label.install_effect(new RichTextSup(&label));
        label.set_text(markup);
        QVERIFY(label.parsed_text().startsWith("1st"));
        // Glyph 0 is the 1 before the tag and must stay untouched; glyph 1 is the first letter
        // inside it.
        const CharFx plain = label.char_fx(label.glyphs().at(0));
        QCOMPARE(plain.offset, QPointF());
        QCOMPARE(plain.scale, 1.0);
        const CharFx sup = label.char_fx(label.glyphs().at(1));
        QCOMPARE(sup.offset, offset);
        QCOMPARE(sup.scale, scale);
    }

    void rich_text_markup() {
        RichTextLabel label;
        // [lb] and [rb] stand for literal brackets, so the "[b]" they form is text and starts no
        // bold. A tag that is not known, here [u], stays in the text as written.
        label.set_text("[b]Ann[/b] [lb]b[rb] [u]x");
        QCOMPARE(label.parsed_text(), QString("Ann [b] [u]x"));
        QVERIFY(label.glyphs().at(0).bold);
        QVERIFY(!label.glyphs().at(4).bold);
    }
};

// The class with Q_OBJECT lives in a .cpp, so moc's output has to be included after it; without
// that the program does not link.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
