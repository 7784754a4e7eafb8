#include "TestInstance.h"
#include "FakeNmcli.h"
#include "app/globals/Globals.h"
#include "app/ui/pages/AccountPage.h"
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTimer>
#include <QUdpSocket>
#include <cmath>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// Test servers take their ports below the kernel's ephemeral range (32768
// and up), where a port the kernel handed out and took back could go to a
// parallel test's server or to any client socket's own end before the
// instance binds it. Each test process claims a block of its own there,
// with a lock that goes with the process, so two parallel tests never pick
// the same port between their check and their bind; within the block the
// ports go round, each checked free when it is handed out.
static constexpr int PORT_RANGE_START = 20000, PORT_BLOCK = 64, PORT_BLOCKS = 187;

static int claimed_block() {
    static const int block = [] {
        const QString dir = QDir::tempPath() + QStringLiteral("/velmo-test-ports");
        QDir().mkpath(dir);
        const int first = QRandomGenerator::securelySeeded().bounded(PORT_BLOCKS);
        for (int i = 0; i < PORT_BLOCKS; ++i) {
            const int b = (first + i) % PORT_BLOCKS;
            const int fd = ::open(qPrintable(dir + QStringLiteral("/block-%1").arg(b)), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
            if (fd < 0) continue;
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return b;   // held open until the process ends
            ::close(fd);
        }
        qFatal("No block of test ports is free: more than %d test processes at once", PORT_BLOCKS);
        return 0;
    }();
    return block;
}

// One round for TCP and UDP alike, so every port handed out is another one.
static int next_in_block = 0;

template <class Bind> static int unused_port(Bind bind) {
    const int base = PORT_RANGE_START + claimed_block() * PORT_BLOCK;
    for (int i = 0; i < PORT_BLOCK; ++i)
        if (const int port = base + next_in_block++ % PORT_BLOCK; bind(quint16(port))) return port;
    return 0;
}

int TestInstance::free_tcp_port() {
    return unused_port([](quint16 port) { return QTcpServer().listen(QHostAddress::LocalHost, port); });
}

int TestInstance::free_udp_port() {
    return unused_port([](quint16 port) { return QUdpSocket().bind(QHostAddress::LocalHost, port); });
}

// A fresh simulator's start opens the Wi-Fi form, which scans at once when
// offline: every test process has a stand-in "nmcli" first on PATH from its
// start, so the machine's own tool never runs. Tests that look at the calls
// put a FakeNmcli of their own in front of it.
static FakeNmcli fallback_nmcli;

QString TestInstance::pack_path() { return QStringLiteral(VELMO_TEST_BUILD_DIR "/VelmoArcherySimulator.pck"); }

TestInstance::TestInstance(bool remote, bool start_main, const QString& data_root, const std::function<void(AppOptions&)>& options) {
    if (data_root.isEmpty()) {
        _tmp = std::make_unique<QTemporaryDir>();
        _data_root = _tmp->path();
    } else {
        _data_root = data_root;
    }
    AppOptions o;
    o.arguments = QStringList{QStringLiteral("VelmoArcherySimulator")};
    if (remote) o.arguments << QStringLiteral("--remote");
    o.user_data_root = _data_root;
    o.own_pack_path = pack_path();
    o.discovery_target = QStringLiteral("127.0.0.1");
    // Nothing a test runs may leave the machine: the probe asks a closed loopback port.
    o.internet_probe_url = QStringLiteral("http://127.0.0.1:%1/generate_204").arg(free_tcp_port());
    o.restart = [count = _restarts] { ++*count; };
    if (options) options(o);
    _tree = make_app_instance(o);
    // Real durations follow the driven scene clock, so they stay deterministic.
    SceneTree* tree = _tree.get();
    _tree->set_monotonic_source([tree] { return tree->ticks_msec(); });
    // Each instance gets ports of its own unless the test wrote them.
    const QString dir = _data_root + (remote ? QStringLiteral("/VelmoArcheryRemote") : QStringLiteral("/VelmoArcherySimulator"));
    const QString ports = dir + QStringLiteral("/portSettings.json");
    if (!QFile::exists(ports)) {
        QDir().mkpath(dir);
        QFile f(ports);
        if (f.open(QIODevice::WriteOnly))
            f.write(QJsonDocument(QJsonObject{{"serverPort", free_tcp_port()}, {"httpPort", free_tcp_port()}, {"broadcastPort", free_udp_port()}, {"discoveryEnabled", true}})
                        .toJson());
    }
    if (start_main) start();
}

TestInstance::~TestInstance() { _tree.reset(); }

void TestInstance::start() {
    QQuickItem* m = _tree->instantiate(QStringLiteral("Main"));
    Q_ASSERT(m);
    if (pass_account_page && globals_of(_tree.get())->is_main()) {
        auto* once = new QObject(m);
        QObject::connect(_tree.get(), &SceneTree::node_added, once, [this, once](Node* node) {
            auto* page = qobject_cast<AccountPage*>(node);
            if (!page) return;
            delete once;
            // Unless the test has gone elsewhere meanwhile.
            _tree->call_deferred(page, [this, page] {
                if (!page->is_queued_for_deletion() && main() && main()->get_current_scene_root() == page)
                    page->_on_skip_button_up();
            });
        });
    }
    _tree->root()->add_child(m);
}

Main* TestInstance::main() const { return main_of(_tree.get()); }

void TestInstance::run(double seconds) {
    const int n = int(std::lround(seconds * 60.0));
    for (int i = 0; i < n; ++i) {
        QCoreApplication::processEvents();
        _tree->advance(1.0 / 60.0);
    }
}

QStringList TestInstance::alerts() const {
    QStringList out;
    if (QQuickItem* list = main() ? main()->alert_list() : nullptr)
        for (QQuickItem* line : list->childItems())
            if (const QString text = line->property("alert_text").toString(); !text.isEmpty()) out << text;
    return out;
}

void TestInstance::pump_events() {
    QEventLoop loop;
    QTimer::singleShot(1, &loop, &QEventLoop::quit);
    loop.exec();
}

bool TestInstance::run_until(const std::function<bool()>& pred, double seconds) {
    const int n = int(std::lround(seconds * 60.0));
    for (int i = 0; i < n; ++i) {
        if (pred()) return true;
        pump_events();
        _tree->advance(1.0 / 60.0);
    }
    return pred();
}

bool TestInstance::run_until_still(const std::function<bool()>& pred, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (pred()) return true;
        pump_events();
        _tree->advance(0.0);
    }
    return pred();
}
