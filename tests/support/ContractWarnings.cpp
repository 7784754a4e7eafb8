// Fails the running test on the engine's contract warnings: a misspelt RPC
// name or a layout path that no longer names a node only logs at run time, so
// every test executable on this support library turns those lines into
// failures.
//
// QTest installs its own message handler when it starts a run and does not
// forward to an earlier one, so ours goes on top of it once a test function is
// running (seen from an application event filter: no scene is built without
// events) and forwards every line to it. Seeing a contract line, it registers
// QTest::failOnWarning for it before forwarding, so a line the test expects
// with QTest::ignoreMessage is still swallowed and anything else fails the
// current test row through QTest's own reporting.
#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>
#include <QTest>

namespace {

QtMessageHandler s_qtest_handler = nullptr;

const QRegularExpression& contract_line() {
    static const QRegularExpression re(QStringLiteral("^(RPC not configured: |Layout .* has no node )"));
    return re;
}

void on_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && QTest::currentTestFunction() && QThread::currentThread() == QCoreApplication::instance()->thread()
        && contract_line().match(message).hasMatch())
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(message) + QStringLiteral("$")));
    s_qtest_handler(type, context, message);
}

class HandlerInstaller : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!s_qtest_handler && QTest::currentTestFunction()) {
            s_qtest_handler = qInstallMessageHandler(on_message);
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }
};

void install_after_qtest() { QCoreApplication::instance()->installEventFilter(new HandlerInstaller); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(install_after_qtest)
