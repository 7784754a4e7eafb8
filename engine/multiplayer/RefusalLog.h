#pragma once
// Console warnings about what a peer sent that was refused. A misbehaving
// peer can cause any number of them, so they go out in a burst and then at a
// steady trickle; the count of lines held back goes out with the next line.
#include <QString>
#include <QtGlobal>

class RefusalLog {
public:
    static constexpr int BURST = 100;
    static constexpr int PER_SECOND = 2;

    // Writes the warning unless the rate is used up.
    static void warn(const QString& line);

    // The rate itself, on a clock of milliseconds.
    class Bucket {
    public:
        // True when a line may go out at now_ms; *held then holds how many
        // were refused since the last one that went out.
        bool admit(qint64 now_ms, qint64* held);

    private:
        double _tokens = BURST;
        qint64 _last_ms = -1;
        qint64 _held = 0;
    };
};
