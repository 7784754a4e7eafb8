#pragma once
// What the score pages share: Continue on any peer ends the page once on every
// peer, an optional countdown that continues by itself, the board's reveal and
// the "Get Ready" announcement fitted to its label.
#include "engine/Node.h"

class Timer;

class ScorePage : public Node {
    Q_OBJECT
    Q_PROPERTY(int remaining_seconds READ remaining_seconds WRITE set_remaining_seconds NOTIFY remaining_seconds_changed)
public:
    explicit ScorePage(QQuickItem* parent = nullptr);

    int remaining_seconds() const { return _remaining_seconds; }
    void set_remaining_seconds(int s);
    Timer* countdown() const { return _timer; }
    bool is_finished() const { return _finished; }

    Q_INVOKABLE void _on_continue_button_up();
    Q_INVOKABLE void _on_timer_timeout();
    // RPC, any peer, also run locally: emits `completed` and frees the page.
    Q_INVOKABLE void _rpc_continue();

    void _process(double delta) override;

    // A settings key in seconds, at least 0.1 s; `fallback` without the settings service.
    double setting_seconds(const char* key, double fallback) const;
    static bool text_fits(const QQuickItem* label, const QString& text);

signals:
    void completed();
    void remaining_seconds_changed();

protected:
    // Pages with a countdown make it in their constructor.
    void make_countdown();
    void start_countdown(double wait);
    // The label that shows remaining_seconds.
    virtual QQuickItem* time_label() const { return nullptr; }
    // Repeats of Continue or Redo from several peers act once.
    bool finish();
    // After 0.1 s, `board` grows by the rows' height over 0.2 s per row.
    void reveal(QQuickItem* board, const QList<QQuickItem*>& rows);
    // "<name> Get Ready" at the end of the frame, shortened until it fits.
    void announce(const QString& label_path, const QString& name);

private:
    Timer* _timer = nullptr;
    int _remaining_seconds = 0;
    bool _finished = false;
};
