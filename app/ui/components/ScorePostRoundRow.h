#pragma once
// A ranked row of the score pages: rank, the shooter's name (bold, with an
// optional tail after " | " in the regular face) and the total.
#include "engine/Node.h"
#include <QtQml/qqmlregistration.h>

class ScorePostRoundRow : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int rank READ rank WRITE set_rank NOTIFY rank_changed)
    Q_PROPERTY(QString shooter READ shooter WRITE set_shooter NOTIFY shooter_changed)
    Q_PROPERTY(QString shooter_markup READ shooter_markup NOTIFY shooter_changed)
    Q_PROPERTY(int total READ total WRITE set_total NOTIFY total_changed)
    Q_PROPERTY(bool show_total READ show_total WRITE set_show_total NOTIFY show_total_changed)
public:
    explicit ScorePostRoundRow(QQuickItem* parent = nullptr);
    static constexpr const char* SCENE_PATH = "app/ui/components/ScorePostRoundRow";

    int rank() const { return _rank; }
    void set_rank(int v);
    QString shooter() const { return _shooter; }
    void set_shooter(const QString& v);
    // The name as rich-text markup, for the layout's RichLabel.
    QString shooter_markup() const;
    int total() const { return _total; }
    void set_total(int v);
    bool show_total() const { return _show_total; }
    void set_show_total(bool v);

signals:
    void rank_changed();
    void shooter_changed();
    void total_changed();
    void show_total_changed();

private:
    int _rank = 0;
    QString _shooter;
    int _total = 0;
    bool _show_total = true;
};
