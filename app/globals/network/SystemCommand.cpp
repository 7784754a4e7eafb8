/*
 * Runs one process per call and turns its exit, crash or failed start into a single ended()
 * signal, on which the waiting coroutine resumes.
 */
#include "app/globals/network/SystemCommand.h"
#include "engine/Wait.h"
#include <QProcess>

SystemCommand::SystemCommand(QObject* parent) : QObject(parent) {}

engine::Task<> SystemCommand::run(QString program, QStringList args, QByteArray input) {
    delete _process;
    _process = new QProcess(this);
    _process->setProcessChannelMode(QProcess::MergedChannels);
    _exit_code = -1;
    _output.clear();
    _running = true;
    connect(_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        _finish(status == QProcess::NormalExit ? code : -1);
    });
    // A process that fails to start emits no finished(), so without this handler the wait would
    // not end.
    connect(_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) _finish(-1);
    });
    _process->start(program, args);
    // A tool that failed to start may have reported it already.
    if (_running) {
        if (!input.isEmpty()) _process->write(input);
        _process->closeWriteChannel();
        co_await engine::wait_signal(this, this, &SystemCommand::ended);
    }
}

void SystemCommand::_finish(int code) {
    if (!_running) return;
    _running = false;
    _exit_code = code;
    // Stored before ended() is emitted, so the resumed caller finds the exit code and output
    // complete.
    _output = _process->readAll();
    emit ended();
}
