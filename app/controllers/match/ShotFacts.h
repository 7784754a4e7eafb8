#pragma once
// What the statistics read of one entry of "scores": a shot record, a bare
// number (a score without possible points) or an empty entry.
#include <QVariant>

struct ShotFacts {
    int score = 0;
    int possible = 0;
    double shot_time = -1.0;   // below 0: no timed shot
    bool redo_used = false;
    bool edit_used = false;

    static ShotFacts read(const QVariant& entry);
    bool is_critical() const { return possible > 0 && score == possible; }
};

// The mean of the shot times that are 0 or more; 0.0 when there is none.
class ShotTimeMean {
public:
    void add(double t) {
        if (t >= 0) {
            _sum += t;
            ++_n;
        }
    }
    double value() const { return _n > 0 ? _sum / _n : 0.0; }

private:
    double _sum = 0.0;
    int _n = 0;
};
