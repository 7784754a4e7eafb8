#pragma once
// A ranked row of the score pages: rank, the shooter's name (bold, with an
// optional tail after " | " in the regular face) and the total.
#include "engine/Node.h"
#include <QtQml/qqmlregistration.h>

class ScorePostRoundRow : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int rank READ rank WRITE set_rank NOTIFY changed)
    Q_PROPERTY(QString shooter READ shooter WRITE set_shooter NOTIFY changed)
    Q_PROPERTY(int total READ total WRITE set_total NOTIFY changed)
    Q_PROPERTY(bool show_total READ show_total WRITE set_show_total NOTIFY changed)
public:
    explicit ScorePostRoundRow(QQuickItem* parent = nullptr);
    static constexpr const char* SCENE_PATH = "app/ui/components/ScorePostRoundRow";

    int rank() const { return _rank; }
    void set_rank(int v);
    QString shooter() const { return _shooter; }
    void set_shooter(const QString& v);
    int total() const { return _total; }
    void set_total(int v);
    bool show_total() const { return _show_total; }
    void set_show_total(bool v);

    void _ready() override;

signals:
    void changed();

private:
    void _apply_rank();
    void _apply_shooter();
    void _apply_total();
    void _apply_show_total();
    int _rank = 0;
    QString _shooter;
    int _total = 0;
    bool _show_total = true;
    double _shooter_right = 0.0;   // the name area's right edge as laid out
};
