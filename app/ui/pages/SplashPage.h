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
public:
    explicit SplashPage(QQuickItem* parent = nullptr);
    static constexpr double SPLASH_SECONDS = 2.5;
    static constexpr const char* SERVED_FILES_DIR = "served_files";
    static constexpr const char* EXPORTS_DIR = "exports";

    // Copies each served file into `exports_dir` when the copy is missing or
    // its MD5 differs; gives the names copied.
    QStringList _copy_served_files(const QString& exports_dir) const;

    void _ready() override;
    void _process(double delta) override;

signals:
    void splash_completed();

private:
    void _start_internet_check();
    engine::Task<> _on_timer_timeout();
    Timer* _timer;
};
