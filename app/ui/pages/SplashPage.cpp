/*
 * Runs the timed splash and the start-up work behind it. _ready starts the internet check, updates
 * the served copies and then starts the timer, whose remaining time _process turns into progress.
 * At the timeout the logo fades, splash_completed is emitted and the page frees itself. Nothing
 * here waits for the internet check, which leaves its result in the flags.
 */
#include "app/ui/pages/SplashPage.h"
#include "engine/FileHash.h"
#include "app/Main.h"
#include "app/globals/Constants.h"
#include "app/globals/Flags.h"
#include "app/globals/Globals.h"
#include "app/globals/Network.h"
#include "engine/Resources.h"
#include "engine/SceneTree.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

SplashPage::SplashPage(QQuickItem* parent) : Node(parent), _timer(new Timer(this)) {
    _timer->set_name(QStringLiteral("Timer"));
    // The timeout ends in queue_free, so it must come only once.
    _timer->one_shot = true;
    _timer->wait_time = SPLASH_SECONDS;
    connect(_timer, &Timer::timeout, this, [this] { engine::detach(_on_timer_timeout()); });
}

// Runs apart from the page: the answer may come after the splash is gone,
// and it still counts as long as the flags exist.
static engine::Task<> check_internet_into_flags(QPointer<Network> network, QPointer<Main> main) {
    // The caller has made sure that the network node exists. Main may be destroyed during the
    // wait, so it is tested again afterwards.
    const bool online = co_await network->check_internet();
    if (!main || !main->Flags) co_return;
    // Set for either result, so that offline can be told from not yet known.
    main->Flags->internet_checked = true;
    main->Flags->internet_online = online;
}

void SplashPage::_start_internet_check() {
    Main* m = main_of(this);
    if (!m || !m->Network) return;
    engine::detach(check_internet_into_flags(m->Network, m));
}

QStringList SplashPage::_copy_served_files(const QString& exports_dir) const {
    QStringList copied;
    if (!tree()) return copied;
    Resources* res = tree()->resources();
    QDir().mkpath(exports_dir);
    for (const QString& name : res->list_dir(QLatin1String(SERVED_FILES_DIR))) {
        const QString source = res->resolve(QLatin1String(SERVED_FILES_DIR) + '/' + name);
        if (!QFileInfo(source).isFile()) continue;
        const QString dest = exports_dir + '/' + name;
        // Contents are compared, not dates or sizes; a missing copy skips the hashing and is
        // written at once.
        if (QFileInfo(dest).isFile() && FileHash::md5_hex(dest) == FileHash::md5_hex(source)) continue;
        qInfo("Splash: copying served file: %s", qUtf8Printable(name));
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) {
            qCritical("Splash: failed to open source: %s", qUtf8Printable(source));
            continue;
        }
        // Written beside the old copy and renamed over it, so remotes never
        // download half a file.
        QSaveFile out(dest);
        if (!out.open(QIODevice::WriteOnly)) {
            qCritical("Splash: failed to open dest: %s", qUtf8Printable(dest));
            continue;
        }
        // Reads 1 MiB at a time, so a large file is never held whole in memory: 2.5 MiB takes
        // three reads, and a fourth, empty one ends the loop.
        QByteArray chunk;
        while (!(chunk = in.read(1 << 20)).isEmpty()) out.write(chunk);
        // commit also fails when an earlier write did; the old copy then stays in place and the
        // name is not reported as copied.
        if (!out.commit()) {
            qCritical("Splash: failed to open dest: %s", qUtf8Printable(dest));
            continue;
        }
        copied.append(name);
    }
    return copied;
}

void SplashPage::_ready() {
    _start_internet_check();
    // Copying finishes before the timer starts, so a long copy does not use up the splash time.
    if (globals_of(this) && globals_of(this)->is_main()) _copy_served_files(tree()->user_data_dir() + '/' + QLatin1String(EXPORTS_DIR));
    _timer->start();
    set_process(true);
}

void SplashPage::set_progress(double value) {
    if (_progress == value) return;
    _progress = value;
    emit progress_changed();
}

void SplashPage::set_logo_opacity(double value) {
    if (_logo_opacity == value) return;
    _logo_opacity = value;
    emit logo_opacity_changed();
}

void SplashPage::_process(double) {
    // A stopped timer must not overwrite the 100 set at the timeout, and a wait time of zero would
    // divide by zero.
    if (_timer->is_stopped() || _timer->wait_time <= 0) return;
    // With 2.5 seconds in all and 1.0 left, this gives 60.
    set_progress((_timer->wait_time - _timer->time_left()) / _timer->wait_time * 100.0);
}

engine::Task<> SplashPage::_on_timer_timeout() {
    qInfo("Splash timer finished");
    set_progress(100.0);
    const double t = Constants::SCENE_CHANGE_TIME;
    // The fade and the wait below share the same length, so splash_completed comes when the logo
    // should be gone.
    tree()->create_tween(this)->tween_property(this, "logo_opacity", 0.0, t);
    co_await wait_seconds(t);
    emit splash_completed();
    queue_free();
}
