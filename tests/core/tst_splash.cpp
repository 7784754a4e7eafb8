/*
 * Exercises the splash page of a test instance: copying served files out of a mounted pack, the
 * timed progress bar and fade that end in splash_completed, and the network probe that fills the
 * internet flags. init() makes a new instance before each test and cleanup() drops it. The copy
 * tests build a small pack, mount it and call _copy_served_files() directly with their own
 * destination folder. The timing test instead advances the instance's tree and reads its clock.
 */
#include "CoreFixture.h"
#include "app/globals/Flags.h"
#include "app/globals/Network.h"
#include "app/ui/pages/SplashPage.h"
#include "engine/PackBuilder.h"
#include "engine/Resources.h"
#include "engine/Timer.h"
#include <QCryptographicHash>
#include <QSignalSpy>
#include <QtTest>

using namespace core_test;

class TestSplash : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> t;
    SplashPage* splash() const { return t->main()->get<SplashPage>("Splash"); }

private slots:
    void init() { t = instance(); }
    void cleanup() { t.reset(); }

    void copies_only_files_whose_md5_differs() {
        QTemporaryDir src;
        write_file(src.path() + "/served_files/same.bin", "identical bytes");
        write_file(src.path() + "/served_files/changed.bin", "new content A");
        write_file(src.path() + "/served_files/fresh.bin", "never copied");
        const QString pack = src.path() + "/served.pck";
        // build() returns an error text, so the empty string means that the pack was written.
        QCOMPARE(PackBuilder::build(src.path(), pack, {"served_files"}), QString());
        QVERIFY(t->tree()->resources()->mount(pack));
        const QString exports = t->user_dir() + "/exports";
        write_file(exports + "/same.bin", "identical bytes");
        // Both texts are 13 bytes long, so a comparison by size alone would miss the change.
        write_file(exports + "/changed.bin", "new content B");   // one byte apart
        // The time is noted before the copy, so rewriting the identical file would show up even
        // though its bytes stay the same.
        const QDateTime same_time = QFileInfo(exports + "/same.bin").lastModified();
        QTest::ignoreMessage(QtInfoMsg, "Splash: copying served file: changed.bin");
        QTest::ignoreMessage(QtInfoMsg, "Splash: copying served file: fresh.bin");
        const QStringList copied = splash()->_copy_served_files(exports);
        QCOMPARE(copied, (QStringList{"changed.bin", "fresh.bin"}));
        QCOMPARE(read_file(exports + "/changed.bin"), QByteArray("new content A"));
        QCOMPARE(read_file(exports + "/fresh.bin"), QByteArray("never copied"));
        QCOMPARE(QFileInfo(exports + "/same.bin").lastModified(), same_time);
        // After the first pass the MD5s agree, so a second pass has nothing to copy.
        QVERIFY(splash()->_copy_served_files(exports).isEmpty());
    }

    void unwritable_destination_is_skipped() {
        QTemporaryDir src;
        write_file(src.path() + "/served_files/a.bin", "a");
        write_file(src.path() + "/served_files/b.bin", "b");
        const QString pack = src.path() + "/served.pck";
        QCOMPARE(PackBuilder::build(src.path(), pack, {"served_files"}), QString());
        QVERIFY(t->tree()->resources()->mount(pack));
        const QString exports = t->user_dir() + "/exports";
        // A folder cannot be opened for writing as a file, which makes the copy of a.bin fail on
        // every platform without changing permissions.
        QDir().mkpath(exports + "/a.bin");   // a folder where the copy should go
        QTest::ignoreMessage(QtInfoMsg, "Splash: copying served file: a.bin");
        QTest::ignoreMessage(QtCriticalMsg, qPrintable("Splash: failed to open dest: " + exports + "/a.bin"));
        QTest::ignoreMessage(QtInfoMsg, "Splash: copying served file: b.bin");
        // The failed file is left out of the result, and the loop goes on to b.bin instead of
        // stopping.
        QCOMPARE(splash()->_copy_served_files(exports), QStringList{"b.bin"});
    }

    void progress_fade_and_completion() {
        SplashPage* s = splash();
        QVERIFY(s);
        // The page frees itself once it is done, so the raw pointer must not be used after that.
        // The guard turns null at that moment and lets the test check it.
        QPointer<SplashPage> guard(s);
        QSignalSpy done(s, &SplashPage::splash_completed);
        double logo_opacity = -1;
        // The opacity is read inside the signal because the logo is gone once the frame has ended.
        connect(s, &SplashPage::splash_completed, this, [&] { logo_opacity = s->get_node_or_null("Logo")->opacity(); });
        auto* timer = s->get<Timer>("Timer");
        const double total = timer->wait_time;
        // run() takes a duration, so the time already on the clock is subtracted. With a wait of 4
        // s and 0.5 s elapsed it would run 1.5 s, to the middle of the wait, where the bar should
        // be near 50.
        t->run(total / 2 - t->tree()->time());
        QVERIFY(qAbs(s->get_node_or_null("ProgressBar")->property("value").toDouble() - 50.0) < 2.0);
        QTest::ignoreMessage(QtInfoMsg, "Splash timer finished");
        t->run_until([&] { return timer->is_stopped(); });
        const double finished_at = t->tree()->time();
        QVERIFY(t->run_until([&] { return done.size() == 1; }, 1.0));
        // The 0.2 s between the timer's stop and the signal is the fade, measured on the tree's
        // clock.
        QVERIFY(qAbs(t->tree()->time() - finished_at - 0.2) < 0.02);
        QCOMPARE(logo_opacity, 0.0);
        QVERIFY(!guard);   // freed at the end of that frame
    }

    void internet_check_fills_the_flags() {
        Flags* flags = t->main()->Flags;
        QVERIFY(t->main()->Network);
        // The test instance's probe asks a closed loopback port: "offline".
        QVERIFY(t->run_until([&] { return flags->internet_checked; }, 5.0));
        // The flag being false proves nothing by itself, so the test first waits until the check
        // is marked as done.
        QVERIFY(!flags->internet_online);
    }
};

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
