#include "TestInstance.h"
#include "app/AppWindow.h"
#include "app/ui/components/HitMark.h"
#include "engine/SceneTree.h"
#include <QFontMetricsF>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

static constexpr double DT = 1.0 / 120.0;

class TestHitMark : public QObject {
    Q_OBJECT
    std::unique_ptr<SceneTree> tree;

    HitMark* mark(const char* scene = "app/ui/components/HitMark") {
        auto* m = qobject_cast<HitMark*>(tree->instantiate(QLatin1String(scene)));
        Q_ASSERT(m);
        return m;
    }
    QQuickItem* mask(HitMark* m) { return m->get_node_or_null(QStringLiteral("WipeMask")); }
    QQuickItem* panel(HitMark* m) { return m->get_node_or_null(QStringLiteral("WipeMask/TextPanel")); }
    QQuickItem* label(HitMark* m) { return m->get_node_or_null(QStringLiteral("WipeMask/TextPanel/Label")); }
    // Scene time until the mask is fully open, frame by frame.
    double time_to_open(HitMark* m) {
        double t = 0.0;
        while (mask(m)->width() < m->panel_size().width() - 1e-9 && t < 5.0) {
            tree->advance(DT);
            t += DT;
        }
        return t;
    }
    double reference_width(HitMark* m) {
        QFont f = label(m)->property("font").value<QFont>();
        return QFontMetricsF(f).horizontalAdvance(QStringLiteral("CRITICAL HIT")) + 32.0;
    }

private slots:
    void init() { tree = std::make_unique<SceneTree>(); }
    void cleanup() { tree.reset(); }

    void wipe_reveals_every_text_at_one_speed_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("the reference text") << "Critical Hit";
        QTest::newRow("a short text") << "Hit";
        QTest::newRow("no text") << "";
        QTest::newRow("a long text") << "123, 456 (touch 3)";
    }
    void wipe_reveals_every_text_at_one_speed() {
        QFETCH(QString, text);
        HitMark* m = mark();
        m->set_hit_text(text);
        m->setPosition({300, 500});
        tree->root()->add_child(m);
        QCOMPARE(label(m)->property("text").toString(), text);   // shown before the mark starts
        tree->advance(DT);                                       // starts at the end of its first frame
        QVERIFY(m->is_playing());
        QCOMPARE(mask(m)->width(), 0.0);
        if (text.isEmpty()) QCOMPARE(m->panel_size().width(), 32.0);
        QCOMPARE(m->panel_size().height(), 106.0);
        const double expected = 0.15 * m->panel_size().width() / reference_width(m);
        if (text == QLatin1String("Critical Hit")) QVERIFY(qAbs(expected - 0.15) < 1e-9);
        QVERIFY2(qAbs(time_to_open(m) - expected) <= DT + 1e-9, qPrintable(QString::number(expected)));
    }

    void text_side_follows_the_room_on_the_right_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("right");
        QTest::newRow("room on the right") << 300.0 << true;
        QTest::newRow("near the right edge") << 1800.0 << false;
    }
    void text_side_follows_the_room_on_the_right() {
        QFETCH(double, x);
        QFETCH(bool, right);
        HitMark* m = mark();
        m->set_hit_text(QStringLiteral("Critical Hit"));
        m->setPosition({x, 400});
        tree->root()->add_child(m);
        tree->advance(DT);
        QCOMPARE(m->text_on_right(), right);
        const double w = m->panel_size().width();
        const double panel_left = right ? 105.0 : -105.0 - w;
        QList<double> mask_left;
        for (int i = 0; i < 30; ++i) {
            tree->advance(DT);
            // The panel stands still in the mark's coordinates while the mask opens over it.
            QCOMPARE(mask(m)->x() + panel(m)->x(), panel_left);
            QCOMPARE(mask(m)->y(), -53.0);
            mask_left << mask(m)->x();
        }
        QCOMPARE(mask_left.last(), right ? 105.0 : -105.0 - w);
        QCOMPARE(mask(m)->width(), w);
        if (!right) QVERIFY(mask_left.first() > mask_left.last());   // revealed from the mark to the left
    }

    // In a window wider than the page the page is centred with bars beside
    // it: the room on the right ends at the page's edge, not the window's.
    void text_side_follows_the_page_area_in_a_wider_window() {
        QQuickWindow w;
        w.resize(2560, 1080);
        Node* root = tree->root();
        root->setParentItem(w.contentItem());
        root->setSize({1920, 1080});
        root->setPosition({320, 0});
        HitMark* m = mark();
        m->set_hit_text(QStringLiteral("Critical Hit"));
        m->setPosition({1800, 400});
        root->add_child(m);
        tree->advance(DT);
        QVERIFY(!m->text_on_right());
        root->setParentItem(nullptr);
    }

    void finish_follows_animation_and_wipe() {
        // "default" runs 36 frames at 60 fps: 0.6 s. A start frame past its end
        // opens the text when it ends; the signal follows 1 s after the wipe.
        HitMark* m = mark();
        m->wipe_start_frame = 100;
        m->set_hit_text(QStringLiteral("Critical Hit"));
        m->setPosition({300, 300});
        QSignalSpy finished(m, &HitMark::hit_finished);
        tree->root()->add_child(m);
        tree->advance(DT);
        double t = 0.0, opened_at = -1.0, wiped_at = -1.0, finished_at = -1.0;
        while (t < 3.0) {
            tree->advance(DT);
            t += DT;
            if (opened_at < 0 && m->is_wipe_running()) opened_at = t;
            if (wiped_at < 0 && mask(m)->width() >= m->panel_size().width()) wiped_at = t;
            if (finished_at < 0 && finished.count()) finished_at = t;
        }
        QVERIFY(qAbs(opened_at - 0.6) <= DT + 1e-9);
        QVERIFY(qAbs(wiped_at - 0.75) <= 2 * DT + 1e-9);
        QVERIFY(qAbs(finished_at - wiped_at - 1.0) <= DT + 1e-9);
        QCOMPARE(finished.count(), 1);
    }

    void calibration_target_waits_frozen_then_plays() {
        HitMark* m = mark();
        m->setScale(0.65);
        m->set_animation(QStringLiteral("calibration"));
        m->auto_play = false;
        m->set_freeze_frame(0);
        m->set_hit_text(QStringLiteral("Point Complete"));
        m->wipe_start_frame = 177;
        m->setPosition({960, 540});
        QSignalSpy finished(m, &HitMark::hit_finished);
        tree->root()->add_child(m);
        for (int i = 0; i < 240; ++i) tree->advance(DT);   // two seconds, still frozen
        QCOMPARE(m->frame(), 0);
        QVERIFY(!m->is_playing());
        QCOMPARE(mask(m)->width(), 0.0);
        QCOMPARE(m->scale(), 0.65);
        m->play_hit(QStringLiteral("calibration"));
        double t = 0.0, opened_at = -1.0, finished_at = -1.0;
        while (t < 6.0) {
            tree->advance(DT);
            t += DT;
            if (opened_at < 0 && m->is_wipe_running()) opened_at = t;
            if (finished_at < 0 && finished.count()) finished_at = t;
        }
        QVERIFY(qAbs(opened_at - 177.0 / 60.0) <= DT + 1e-9);
        const double wipe = 0.15 * m->panel_size().width() / reference_width(m);
        const double done = std::max(200.0 / 60.0, 177.0 / 60.0 + wipe);
        QVERIFY(qAbs(finished_at - (done + 1.0)) <= 2 * DT + 1e-9);
        QCOMPARE(finished.count(), 1);
    }

    void frozen_frame_data() {
        QTest::addColumn<int>("freeze");
        QTest::addColumn<int>("shown");
        QTest::newRow("-1 shows the last") << -1 << 199;
        QTest::newRow("past the end shows the last") << 500 << 199;
        QTest::newRow("0 shows the first") << 0 << 0;
        QTest::newRow("a middle frame") << 42 << 42;
    }
    void frozen_frame() {
        QFETCH(int, freeze);
        QFETCH(int, shown);
        HitMark* m = mark();
        m->auto_play = false;
        m->set_freeze_animation(QStringLiteral("calibration"));
        m->set_freeze_frame(freeze);
        tree->root()->add_child(m);
        tree->advance(DT);
        QCOMPARE(m->animation(), QStringLiteral("calibration"));
        QCOMPARE(m->frame(), shown);
        tree->advance(0.5);
        QCOMPARE(m->frame(), shown);
        m->set_freeze_frame(3);   // re-applied at once
        QCOMPARE(m->frame(), 3);
    }

    void one_signal_per_play() {
        HitMark* m = mark();
        m->finish_hold_seconds = 0.5;
        QSignalSpy finished(m, &HitMark::hit_finished);
        tree->root()->add_child(m);
        for (int i = 0; i < 120; ++i) tree->advance(DT);   // animation 0.6 s, wipe 0.15 s: now in the hold
        QCOMPARE(finished.count(), 0);
        m->play_hit();   // the earlier hold ends without a signal
        for (int i = 0; i < 600; ++i) tree->advance(DT);
        QCOMPARE(finished.count(), 1);
    }

    void looping_animation_never_finishes() {
        HitMark* m = mark();
        m->set_sprite_animations({{QStringLiteral("default"), QVariantMap{{"frames", 4}, {"fps", 60}, {"loop", true}}}});
        QSignalSpy finished(m, &HitMark::hit_finished);
        tree->root()->add_child(m);
        for (int i = 0; i < 600; ++i) tree->advance(DT);
        QVERIFY(m->is_playing());
        QCOMPARE(finished.count(), 0);
    }

    void mark_freed_during_the_hold_emits_nothing() {
        QPointer<HitMark> m = mark();
        int emitted = 0;
        connect(m, &HitMark::hit_finished, this, [&] { ++emitted; });
        tree->root()->add_child(m);
        for (int i = 0; i < 120; ++i) tree->advance(DT);
        m->queue_free();
        for (int i = 0; i < 240; ++i) tree->advance(DT);
        QVERIFY(!m);
        QCOMPARE(emitted, 0);
    }

    void dimmed_look() {
        HitMark* m = mark();
        tree->root()->add_child(m);
        const QColor fill = panel(m)->property("color").value<QColor>();
        const QColor text = label(m)->property("color").value<QColor>();
        m->set_dimmed(true);
        QCOMPARE(m->art_alpha(), 0.55);
        QCOMPARE(m->panel_alpha(), 0.55 * 0.55);
        QVERIFY(qAbs(panel(m)->property("color").value<QColor>().alphaF() - fill.alphaF() * 0.3025) < 0.01);
        QVERIFY(qAbs(label(m)->property("color").value<QColor>().alphaF() - text.alphaF() * 0.55) < 0.01);
        QCOMPARE(m->get_node_or_null(QStringLiteral("Sprite"))->opacity(), 0.55);
        QCOMPARE(mask(m)->opacity(), 1.0);   // the tint is the mark's own, not its children's
        m->set_dimmed(false);
        QCOMPARE(panel(m)->property("color").value<QColor>(), fill);
        QCOMPARE(label(m)->property("color").value<QColor>(), text);
    }

    void counter_scale_keeps_window_pixels_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<double>("scale");
        QTest::newRow("design size") << QSize(1920, 1080) << 0.8;
        QTest::newRow("twice as large") << QSize(3840, 2160) << 0.4;
        QTest::newRow("two thirds") << QSize(1280, 720) << 1.2;
        QTest::newRow("wider, as high") << QSize(2560, 1080) << 0.8;
    }
    void counter_scale_keeps_window_pixels() {
        QFETCH(QSize, window);
        QFETCH(double, scale);
        QQuickWindow w;
        w.resize(1920, 1080);
        tree->root()->setParentItem(w.contentItem());
        HitMark* m = mark();
        m->setScale(0.8);   // the creator's scale stays the base
        tree->root()->add_child(m);
        tree->advance(DT);
        QCOMPARE(m->scale(), 0.8);
        w.resize(window);
        QVERIFY(qAbs(m->scale() - scale) < 1e-9);
        tree->root()->setParentItem(nullptr);
    }

    // A remote's window shows the simulator's page scaled to the tablet: its
    // marks scale with the scene, at any window size.
    void on_a_remote_the_marks_follow_the_scene_data() {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QSize>("window");
        for (const char* scene : {"app/ui/components/HitMark", "app/ui/components/MissMark"})
            for (const QSize& size : {QSize(1280, 720), QSize(1280, 800), QSize(2560, 1600)})
                QTest::addRow("%s, %dx%d", scene + 18, size.width(), size.height()) << QString(scene) << size;
    }
    void on_a_remote_the_marks_follow_the_scene() {
        QFETCH(QString, scene);
        QFETCH(QSize, window);
        TestInstance remote(true, false);
        AppWindow w(remote.tree());
        w.resize(1920, 1080);
        auto* m = qobject_cast<HitMark*>(remote.tree()->instantiate(scene));
        QVERIFY(m);
        remote.tree()->root()->add_child(m);
        remote.frames(2);
        w.resize(window);
        remote.frames(2);
        QCOMPARE(m->scale(), 1.0);
        // Against the scene the mark is as large as on the simulator at the design size.
        const double scene_scale = remote.tree()->root()->scale();
        QVERIFY(qAbs(m->mapToScene(QPointF(100, 0)).x() - m->mapToScene(QPointF(0, 0)).x() - 100 * scene_scale) < 1e-6);
    }

    void miss_mark_is_a_hit_mark_with_its_own_look() {
        HitMark* m = mark("app/ui/components/MissMark");
        tree->root()->add_child(m);
        QCOMPARE(m->hit_text(), QStringLiteral("Miss"));
        QVERIFY(m->frame_count(QStringLiteral("default")) > 0);
        tree->advance(DT);
        QVERIFY(m->is_playing());
    }
};

QTEST_MAIN(TestHitMark)
#include "tst_hit_mark.moc"
