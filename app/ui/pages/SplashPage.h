#pragma once
// The simulator's first page: starts the internet check, brings the served
// files in "exports" up to date, shows a timed progress bar, fades its logo
// and hands over to the root node.
#include "engine/Node.h"
#include <QtQml/qqmlregistration.h>

class Timer;

class SplashPage : public Node {
    Q_OBJECT
    QML_ELEMENT
    // How far the splash timer has run, 0 to 100.
    Q_PROPERTY(double progress READ progress NOTIFY progress_changed)
    // Faded to 0 when the timer runs out.
    Q_PROPERTY(double logo_opacity READ logo_opacity WRITE set_logo_opacity NOTIFY logo_opacity_changed)
public:
    explicit SplashPage(QQuickItem* parent = nullptr);
    static constexpr double SPLASH_SECONDS = 2.5;
    static constexpr const char* SERVED_FILES_DIR = "served_files";
    static constexpr const char* EXPORTS_DIR = "exports";

    // Copies each served file into `exports_dir` when the copy is missing or
    // its MD5 differs; gives the names copied.
    QStringList _copy_served_files(const QString& exports_dir) const;

    double progress() const { return _progress; }
    double logo_opacity() const { return _logo_opacity; }
    void set_logo_opacity(double value);

    void _ready() override;
    void _process(double delta) override;

signals:
    void splash_completed();
    void progress_changed();
    void logo_opacity_changed();

private:
    void _start_internet_check();
    engine::Task<> _on_timer_timeout();
    void set_progress(double value);
    Timer* _timer;
    double _progress = 0.0;
    double _logo_opacity = 1.0;
};
