#pragma once
// The in-scene bar for two shooters side by side: shooter 1's name and score
// on the left, shooter 2's mirrored on the right, one arrow tally and clock,
// and a pair of result panels for each shooter.
#include "app/ui/components/BottomBarBase.h"
#include <QtQml/qqmlregistration.h>

class BottomBar2 : public BottomBarBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString shooter_1_name READ shooter_1_name WRITE set_shooter_1_name NOTIFY shooter_1_name_changed)
    Q_PROPERTY(QString shooter_2_name READ shooter_2_name WRITE set_shooter_2_name NOTIFY shooter_2_name_changed)
    Q_PROPERTY(int shooter_1_score READ shooter_1_score WRITE set_shooter_1_score NOTIFY shooter_1_score_changed)
    Q_PROPERTY(int shooter_2_score READ shooter_2_score WRITE set_shooter_2_score NOTIFY shooter_2_score_changed)
    Q_PROPERTY(bool show_scores READ show_scores WRITE set_show_scores NOTIFY show_scores_changed)
    // Shooter 2's name line and panel labels (shooter 1 has the base's).
    Q_PROPERTY(QString name_line_2 READ name_line_2 NOTIFY name_line_2_changed)
    Q_PROPERTY(QString hit_label_2 READ hit_label_2 NOTIFY hit_label_2_changed)
    Q_PROPERTY(QString miss_label_2 READ miss_label_2 NOTIFY miss_label_2_changed)
public:
    static constexpr const char* NAME_LINE_2_PATH = "GrayGradient2/WhiteGradient/NameAndScore";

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
    QString name_line_2() const { return _name_line_2; }
    QString hit_label_2() const { return _hit_label_2; }
    QString miss_label_2() const { return _miss_label_2; }

    // shooter_index 2 is the right shooter; any other value the left one.
    Q_INVOKABLE void show_hit(int best_score, int possible, int shooter_index = 1);
    // shooter_index 1 or 2 resets that shooter's panels, any other value both.
    Q_INVOKABLE void reset_hit_miss(bool animated = true, int shooter_index = 0);

signals:
    void shooter_1_name_changed();
    void shooter_2_name_changed();
    void shooter_1_score_changed();
    void shooter_2_score_changed();
    void show_scores_changed();
    void name_line_2_changed();
    void hit_label_2_changed();
    void miss_label_2_changed();

protected:
    void rebuild() override;
    void record_base_positions() override;

private:
    struct Side {
        const char* hit;
        const char* miss;
        QString& hit_label;
        QString& miss_label;
        double hit_base_x = 0.0;
        double miss_base_x = 0.0;
        QPointer<Tween> slide;
    };
    void set_name(int i, const QString& n);
    void set_score(int i, int s);
    QString _names[2];
    int _scores[2] = {0, 0};
    bool _show_scores = true;
    QString _name_line_2;
    QString _hit_label_2;
    QString _miss_label_2;
    Side _sides[2] = {{"Hit", "Miss", _hit_label, _miss_label, 0.0, 0.0, {}}, {"Hit2", "Miss2", _hit_label_2, _miss_label_2, 0.0, 0.0, {}}};
};
