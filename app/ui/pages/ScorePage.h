#pragma once
// What the score pages share: the node that puts the page's ScoreModel in
// the tree, the countdown that continues by itself (counted on the
// simulator, its seconds sent to the others), the board's reveal, the
// "Get Ready" announcement fitted to its label, and the one peer table of
// the three pages. A remote that arrives, reconnects or opens the page late
// takes the simulator's model whole. The match runner reaches a score page
// through its model alone.
#include "app/controllers/match/ScoreModel.h"
#include "engine/Node.h"
#include <QPointer>

class PageSnapshot;
class Timer;
class Tween;

class ScorePage : public Node {
    Q_OBJECT
    Q_PROPERTY(ScoreModel* model READ model CONSTANT)
    Q_PROPERTY(QString announcement READ announcement NOTIFY announcement_changed)
public:
    ScorePage(ScoreModel::Redo redo, QQuickItem* parent);

    ScoreModel* model() { return &_model; }
    const ScoreModel* model() const { return &_model; }
    // "<name> Get Ready", as it fits its label.
    QString announcement() const { return _announcement; }
    Timer* countdown() const { return _timer; }

    Q_INVOKABLE void _on_continue_button_up();
    Q_INVOKABLE void _on_redo_button_up();
    Q_INVOKABLE void _on_timer_timeout();

    void _ready() override;
    void _process(double delta) override;

    // A settings key in seconds, at least 0.1 s; `fallback` without the settings service.
    double setting_seconds(const char* key, double fallback) const;
    static bool text_fits(const QQuickItem* label, const QString& text);

signals:
    void announcement_changed();

protected:
    // Pages with a countdown make it in their constructor.
    void make_countdown();
    void start_countdown(double wait);
    // After 0.1 s, `board` grows to its first height and the rows' height
    // over 0.2 s per row; a second reveal replaces the first.
    void reveal(QQuickItem* board, const QList<QQuickItem*>& rows);
    // "<name> Get Ready" at the end of the frame, shortened until it fits the label at `label_path`.
    void announce(const QString& label_path, const QString& name);
    // The board's rows anew, after a change of the model in the tree.
    virtual void rebuild() = 0;

private:
    void set_announcement(const QString& text);
    ScoreModel _model;
    PageSnapshot* _snapshot;
    Timer* _timer = nullptr;
    QString _announcement;
    QPointer<Tween> _reveal;
    double _board_height = -1.0;
};
