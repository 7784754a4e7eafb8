/*
 * Checks a timeline that drives point tracks and fires timed events. seek() jumps: it updates the
 * values and fires nothing, while advance_to() plays forward and fires the events it passes. The
 * tests record both through callbacks and compare what was written and fired.
 */
#include "app/scene/SceneTimeline.h"
#include <QtTest>

// A timeline with one track (0,0) at 1 s → (100,50) at 3 s and events at 0, 1, 2, 2 and 5.
struct Fixture {
    // The callbacks below capture this, so a Fixture has to stay where it was built; each test
    // keeps it as a local.
    SceneTimeline tl;
    QPointF value;
    QStringList fired;
    Fixture() {
        tl.set_length(5.0);
        const int t = tl.add_point_track([this](const QPointF& p) { value = p; });
        tl.add_point_key(t, 3.0, {100, 50});   // keys may come out of order
        tl.add_point_key(t, 1.0, {0, 0});
        // Two events share time 2 to check that they fire in the order added, and the one at 6
        // lies past the length of 5.
        for (auto [time, name] : {std::pair{2.0, "b"}, {0.0, "zero"}, {1.0, "a"}, {2.0, "c"}, {5.0, "end"}, {6.0, "past"}})
            tl.add_event(time, [this, n = QString::fromLatin1(name)] { fired << n; });
    }
};

class TestSceneTimeline : public QObject {
    Q_OBJECT
private slots:
    void values_follow_keys_linearly_data() {
        QTest::addColumn<double>("time");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("before the first key holds it") << 0.5 << QPointF(0, 0);
        QTest::newRow("at the first key") << 1.0 << QPointF(0, 0);
        QTest::newRow("midway") << 2.0 << QPointF(50, 25);
        // Three quarters of the way from 1 to 3: (2.5 - 1) / 2 = 0.75, which gives (75, 37.5).
        QTest::newRow("three quarters") << 2.5 << QPointF(75, 37.5);
        QTest::newRow("after the last key holds it") << 4.0 << QPointF(100, 50);
        QTest::newRow("past the length is held at the length") << 9.0 << QPointF(100, 50);
        QTest::newRow("negative time is held at 0") << -1.0 << QPointF(0, 0);
    }
    void values_follow_keys_linearly() {
        QFETCH(double, time);
        QFETCH(QPointF, expected);
        Fixture f;
        f.tl.seek(time);
        QCOMPARE(f.value, expected);
        QVERIFY(f.fired.isEmpty());   // a jump fires nothing
    }

    void advance_fires_each_key_once_in_order() {
        Fixture f;
        // start() writes the track value but leaves the event at 0 to the first advance.
        f.tl.start();
        QCOMPARE(f.value, QPointF(0, 0));
        QVERIFY(f.fired.isEmpty());
        f.tl.advance_to(0.016);
        QCOMPARE(f.fired, (QStringList{"zero"}));
        // The target time is included, so both events at 2 fire in this step.
        f.tl.advance_to(2.0);
        QCOMPARE(f.fired, (QStringList{"zero", "a", "b", "c"}));
        QCOMPARE(f.value, QPointF(50, 25));
        f.tl.advance_to(2.0);   // standing still fires nothing again
        f.tl.advance_to(4.9);
        QCOMPARE(f.fired.size(), 4);
        f.tl.advance_to(7.0);   // held at the length: the key at the end fires, the one past it never
        QCOMPARE(f.fired, (QStringList{"zero", "a", "b", "c", "end"}));
        QCOMPARE(f.tl.position(), 5.0);
    }

    void seek_then_advance_fires_only_what_follows() {
        Fixture f;
        f.tl.start();
        f.tl.seek(1.5);
        QCOMPARE(f.value, QPointF(25, 12.5));
        f.tl.advance_to(2.5);
        QCOMPARE(f.fired, (QStringList{"b", "c"}));   // "zero" and "a" were jumped over
        f.tl.advance_to(1.0);                         // going back is a jump
        QCOMPARE(f.fired.size(), 2);
        QCOMPARE(f.value, QPointF(0, 0));
        // The event at 1 does not fire: after a jump to 1, only events later than 1 are played.
        f.tl.advance_to(2.0);   // played again, so fired again
        QCOMPARE(f.fired, (QStringList{"b", "c", "b", "c"}));
    }

    void an_event_that_jumps_stops_the_rest() {
        SceneTimeline tl;
        QStringList fired;
        // The callback seeks while advance_to(3.0) is still running. The advance has to give up
        // there, leaving the position at 1 and the event at 2 unfired.
        tl.add_event(1.0, [&] { fired << "hold"; tl.seek(1.0); });
        tl.add_event(2.0, [&] { fired << "later"; });
        tl.start();
        tl.advance_to(3.0);
        QCOMPARE(fired, (QStringList{"hold"}));
        QCOMPARE(tl.position(), 1.0);
        // Goes on from 1 without firing "hold" again, or the timeline could never get past it.
        tl.advance_to(3.0);
        QCOMPARE(fired, (QStringList{"hold", "later"}));
    }

    void clear_empties_the_timeline() {
        Fixture f;
        f.tl.clear();
        QCOMPARE(f.tl.track_count(), 0);
        QCOMPARE(f.tl.event_count(), 0);
        // Advancing an emptied timeline is allowed and must not reach the old callbacks.
        f.tl.advance_to(3.0);
        QVERIFY(f.fired.isEmpty());
    }

    void track_without_keys_writes_nothing() {
        SceneTimeline tl;
        int writes = 0;
        // With no key there is no value to hold, so the callback is not called with a default
        // point.
        tl.add_point_track([&](const QPointF&) { ++writes; });
        tl.seek(1.0);
        tl.advance_to(2.0);
        QCOMPARE(writes, 0);
    }
};

QTEST_GUILESS_MAIN(TestSceneTimeline)
#include "tst_scene_timeline.moc"
