#pragma once
// One run of a system tool, started asynchronously so that the frame loop,
// the sockets and the touch frame go on while it works. Its standard and
// error output come back mixed; input, when given, is written to its
// standard input and the channel closed (secrets never go on its command line).
#include "engine/Task.h"
#include <QByteArray>
#include <QObject>
#include <QStringList>

class QProcess;

class SystemCommand : public QObject {
    Q_OBJECT
public:
    explicit SystemCommand(QObject* parent = nullptr);

    // Runs program with args and waits for its end without blocking.
    // Exit code -1: it could not be started or it crashed.
    engine::Task<> run(QString program, QStringList args, QByteArray input = {});

    int exit_code() const { return _exit_code; }
    const QByteArray& output() const { return _output; }

signals:
    void ended();

private:
    void _finish(int code);

    QProcess* _process = nullptr;
    int _exit_code = -1;
    QByteArray _output;
    bool _running = false;
};
