#pragma once
// A column title of the round grid: "Round %d" on a background that is
// tinted for odd rounds only.
#include "engine/Node.h"
#include <QtQml/qqmlregistration.h>

class ScoreMidRoundHeaderLabel : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int round_num READ round_num WRITE set_round_num NOTIFY round_num_changed)
    Q_PROPERTY(QString title READ title NOTIFY round_num_changed)
    Q_PROPERTY(bool odd READ odd NOTIFY round_num_changed)
public:
    explicit ScoreMidRoundHeaderLabel(QQuickItem* parent = nullptr);
    static constexpr const char* SCENE_PATH = "app/ui/components/ScoreMidRoundHeaderLabel";

    int round_num() const { return _round_num; }
    void set_round_num(int v);
    // "Round %d"; "Round" before a round is set.
    QString title() const;
    bool odd() const;

signals:
    void round_num_changed();

private:
    int _round_num = 0;
};
