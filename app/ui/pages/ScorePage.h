#pragma once
// What the score pages share: Continue on any peer ends the page once on every
// peer, Redo where the page offers it, an optional countdown that continues by
// itself, the board's reveal and the "Get Ready" announcement fitted to its
// label. The match runner reaches the score pages through this class alone.
#include "engine/Node.h"

class Timer;

class ScorePage : public Node {
    Q_OBJECT
    Q_PROPERTY(int remaining_seconds READ remaining_seconds WRITE set_remaining_seconds NOTIFY remaining_seconds_changed)
    Q_PROPERTY(QString announcement READ announcement NOTIFY announcement_changed)
public:
    explicit ScorePage(QQuickItem* parent = nullptr);

    int remaining_seconds() const { return _remaining_seconds; }
    void set_remaining_seconds(int s);
    // "<name> Get Ready", as it fits its label.
    QString announcement() const { return _announcement; }
    Timer* countdown() const { return _timer; }
    bool is_finished() const { return _finished; }

    Q_INVOKABLE void _on_continue_button_up();
    Q_INVOKABLE void _on_redo_button_up();
    Q_INVOKABLE void _on_timer_timeout();
    // RPC, any peer, also run locally: emits `completed` and frees the page.
    Q_INVOKABLE void _rpc_continue();
    // RPC, any peer, also run locally: emits `redo_requested`; frees the page
    // where offer_redo said so, else the runner frees it.
    Q_INVOKABLE void _rpc_redo();

    void _process(double delta) override;

    // A settings key in seconds, at least 0.1 s; `fallback` without the settings service.
    double setting_seconds(const char* key, double fallback) const;
    static bool text_fits(const QQuickItem* label, const QString& text);

signals:
    void completed();
    void redo_requested();
    void remaining_seconds_changed();
    void announcement_changed();

protected:
    // Pages with a countdown make it in their constructor.
    void make_countdown();
    void start_countdown(double wait);
    // Pages with a Redo button say so in their constructor.
    void offer_redo(bool frees_page);
    // Repeats of Continue or Redo from several peers act once.
    bool finish();
    // After 0.1 s, `board` grows by the rows' height over 0.2 s per row.
    void reveal(QQuickItem* board, const QList<QQuickItem*>& rows);
    // "<name> Get Ready" at the end of the frame, shortened until it fits the label at `label_path`.
    void announce(const QString& label_path, const QString& name);

private:
    void set_announcement(const QString& text);
    Timer* _timer = nullptr;
    int _remaining_seconds = 0;
    QString _announcement;
    bool _redo_frees_page = false;
    bool _finished = false;
};
