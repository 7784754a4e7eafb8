#pragma once
// A stand-in "nmcli" first on PATH: a shell script in a temporary folder that
// records each call's arguments and standard input and answers a scan or a
// connection with the output and exit code the test set.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

class FakeNmcli {
public:
    FakeNmcli() : _old_path(qgetenv("PATH")) {
        QFile script(_dir.filePath("nmcli"));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\n"
                     "d=$(dirname \"$0\")\n"
                     "n=$(ls \"$d\" | grep -c '^argv')\n"
                     "printf '%s\\n' \"$@\" > \"$d/argv$n\"\n"
                     "cat > \"$d/stdin$n\"\n"
                     "while [ -e \"$d/hold\" ]; do sleep 0.02; done\n"
                     "if [ \"$1\" = \"-t\" ]; then k=scan; else k=connect; fi\n"
                     "cat \"$d/$k.out\" 2>/dev/null\n"
                     "exit $(cat \"$d/$k.rc\" 2>/dev/null || echo 0)\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", _dir.path().toLocal8Bit() + ':' + _old_path);
        answer_scan("", 0);
        answer_connect("", 0);
    }
    ~FakeNmcli() { qputenv("PATH", _old_path); }

    void answer_scan(const QByteArray& out, int rc) { _write("scan", out, rc); }
    void answer_connect(const QByteArray& out, int rc) { _write("connect", out, rc); }
    // While held, a call that has started (and been recorded) does not end.
    void hold(bool on) {
        QFile f(_dir.filePath("hold"));
        if (on) f.open(QIODevice::WriteOnly);
        else f.remove();
    }
    // Makes the tool fail to start: nothing named nmcli on PATH any more.
    void remove() { QFile::remove(_dir.filePath("nmcli")); }

    int calls() const { return int(QDir(_dir.path()).entryList({"argv*"}, QDir::Files).size()); }
    QStringList argv(int call) const { return QString::fromUtf8(_read("argv", call)).split('\n', Qt::SkipEmptyParts); }
    QByteArray input(int call) const { return _read("stdin", call); }
    // Everything the tool was given, arguments and input, of every call.
    QByteArray everything() const {
        QByteArray all;
        for (int i = 0; i < calls(); ++i) all += _read("argv", i) + _read("stdin", i);
        return all;
    }

private:
    void _write(const char* kind, const QByteArray& out, int rc) {
        QFile o(_dir.filePath(QLatin1String(kind) + ".out"));
        o.open(QIODevice::WriteOnly);
        o.write(out);
        QFile r(_dir.filePath(QLatin1String(kind) + ".rc"));
        r.open(QIODevice::WriteOnly);
        r.write(QByteArray::number(rc));
    }
    QByteArray _read(const char* kind, int call) const {
        QFile f(_dir.filePath(QLatin1String(kind) + QString::number(call)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir _dir;
    QByteArray _old_path;
};
