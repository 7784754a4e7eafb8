#pragma once
// The in-scene bar for two shooters side by side: shooter 1's name and score
// on the left, shooter 2's mirrored on the right, one arrow tally and clock,
// and a pair of result panels for each shooter.
#include "app/ui/components/BottomBarBase.h"
#include <QtQml/qqmlregistration.h>

class BottomBar2 : public BottomBarBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString shooter_1_name READ shooter_1_name WRITE set_shooter_1_name NOTIFY changed)
    Q_PROPERTY(QString shooter_2_name READ shooter_2_name WRITE set_shooter_2_name NOTIFY changed)
    Q_PROPERTY(int shooter_1_score READ shooter_1_score WRITE set_shooter_1_score NOTIFY changed)
    Q_PROPERTY(int shooter_2_score READ shooter_2_score WRITE set_shooter_2_score NOTIFY changed)
    Q_PROPERTY(bool show_scores READ show_scores WRITE set_show_scores NOTIFY changed)
public:
    explicit BottomBar2(QQuickItem* parent = nullptr);

    QString shooter_1_name() const { return _names[0]; }
    void set_shooter_1_name(const QString& n) { set_name(0, n); }
    QString shooter_2_name() const { return _names[1]; }
    void set_shooter_2_name(const QString& n) { set_name(1, n); }
    int shooter_1_score() const { return _scores[0]; }
    void set_shooter_1_score(int s) { set_score(0, s); }
    int shooter_2_score() const { return _scores[1]; }
    void set_shooter_2_score(int s) { set_score(1, s); }
    bool show_scores() const { return _show_scores; }
    void set_show_scores(bool on);

    // shooter_index 2 is the right shooter; any other value the left one.
    Q_INVOKABLE void show_hit(int best_score, int possible, int shooter_index = 1);
    // shooter_index 1 or 2 resets that shooter's panels, any other value both.
    Q_INVOKABLE void reset_hit_miss(bool animated = true, int shooter_index = 0);

protected:
    void rebuild() override;
    void record_base_positions() override;

private:
    struct Side {
        const char* hit;
        const char* miss;
        double hit_base_x = 0.0;
        double miss_base_x = 0.0;
        QPointer<Tween> slide;
    };
    void set_name(int i, const QString& n);
    void set_score(int i, int s);
    QString _names[2];
    int _scores[2] = {0, 0};
    bool _show_scores = true;
    Side _sides[2] = {{"Hit", "Miss", 0.0, 0.0, {}}, {"Hit2", "Miss2", 0.0, 0.0, {}}};
};
