// Pictures of the shared controls: icon buttons in their states, the number
// input with its popup, a rich-text place label and an alert; the confirm
// dialog; the splash page.
#include "ScreenshotWindow.h"
#include "TestInstance.h"
#include "app/ui/components/IconButton.h"
#include "app/ui/components/NumberField.h"
#include "app/ui/components/NumberInput.h"
#include "app/ui/components/RichTextLabel.h"
#include "app/ui/components/RichTextSup.h"
#include <QtTest>

class ControlShots : public QObject, ScreenshotStage {
    Q_OBJECT

private slots:
    void init() { open_stage(); }
    void cleanup() { close_stage(); }

    void controls_and_confirm() {
        const QStringList names{"Bea", "Charlotte Featherstonehaugh", "Dan", "Eve"};
        for (int i = 0; i < names.size(); ++i) {
            auto* b = qobject_cast<IconButton*>(app->tree()->instantiate(IconButton::SCENE_PATH));
            QVERIFY(b);
            b->set_name(QStringLiteral("Button") + QChar(u'A' + i));
            b->setPosition({80, 80 + 120.0 * i});
            b->setSize({300, 96});
            b->set_show_initial(true);
            b->set_radio_button(i != 1);
            b->set_label_text(names.at(i));
            if (i == 2) b->set_disabled(true);
            app->main()->add_child(b);
        }
        auto* n = qobject_cast<NumberInput*>(app->tree()->instantiate("app/ui/components/NumberInput"));
        QVERIFY(n);
        n->setPosition({1200, 100});
        app->main()->add_child(n);
        n->field()->set_step(0.5);
        n->field()->set_value(7.5);
        n->open_popup();
        auto* place = new RichTextLabel;
        place->install_effect(new RichTextSup(place));
        QFont f;
        f.setPixelSize(72);
        f.setBold(true);
        place->set_font(f);
        place->set_text("1[sup raise=-15 scale=0.65 space=30]st[/sup] Place");
        place->setPosition({500, 600});
        place->setSize({600, 120});
        app->main()->add_child(place);
        app->main()->show_alert("Communication port 9080 is in use. Change it in Settings > Remote.");
        app->run(0.2);
        shots->grab(QStringLiteral("controls"));

        QQuickItem* confirm = app->tree()->instantiate("app/ui/components/Confirm");
        QVERIFY(confirm);
        confirm->setProperty("confirm_text", "Delete the shooter \"Charlotte\"?");
        app->main()->add_child(confirm);
        app->run(0.1);
        shots->grab(QStringLiteral("confirm"));
    }

    void splash() {
        QQuickItem* splash = app->tree()->instantiate("app/ui/pages/Splash");
        QVERIFY(splash);
        app->main()->add_child(splash);
        app->run(1.2);
        shots->grab(QStringLiteral("splash"));
    }
};

QTEST_MAIN(ControlShots)
#include "shots_controls.moc"
