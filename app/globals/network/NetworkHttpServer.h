#pragma once
// The simulator's HTTP file server: the route "/files" over the user data
// folder (FileRequestPath), served on a thread of its own
// (FileServingThread), and a small JPEG of the window every 5 s that remotes
// show on their simulator cards. In the remote edition it never serves.
#include "app/globals/network/FileServer.h"
#include "app/globals/network/FileServingThread.h"
#include "app/globals/network/WindowPicture.h"
#include <QImage>
#include <QPointer>
#include <future>
#include <memory>

class Timer;

class NetworkHttpServer : public FileServer {
    Q_OBJECT
public:
    using FileServer::FileServer;

    static constexpr const char* SCREENSHOT_FILE = "exports/screenshot.jpg";
    static constexpr int MAX_SCREENSHOT_WIDTH = 640;
    static constexpr double SCREENSHOT_INTERVAL = 5.0;
    static constexpr double FIRST_SCREENSHOT_DELAY = 1.0;
    static constexpr int SCREENSHOT_QUALITY = 75;
    static constexpr const char* PORT_IN_USE_TEXT = "Download port %1 is in use. Change it in Settings > Remote.";

    void start(int port) override;
    void stop() override;
    void set_screenshot_paused(bool paused) override { _paused = paused; }
    bool is_screenshot_paused() const { return _paused; }
    // Listening now; false before start, after stop or on a busy port.
    bool is_listening() const;
    int port() const;
    // What each client may cost; tests shorten the time-outs before a start.
    FileServingLimits limits;

    // The size remotes get: at most 640 px wide, the height scaled alike and
    // cut to a whole number.
    static QSize size_for_remotes(const QSize& window);
    static QImage scaled_for_remotes(const QImage& picture);
    // Asks for the shown window's next frame at the remotes' size
    // (WindowPicture); the frame loop never waits for a render. Encoding and
    // the write run on a worker. One picture at a time: a request while one
    // is under way is skipped.
    void take_screenshot();
    // Blocks (running events) until the picture asked for is on disk.
    void wait_for_screenshot();

    void _exit_tree() override;

private:
    void start_screenshots();
    void stop_screenshot_timer();
    void on_taken(const QImage& picture);
    bool picture_under_way();
    static void save_for_remotes(const QImage& picture, const QString& path);
    std::unique_ptr<FileServingThread> _server;
    QPointer<Timer> _screenshot_timer;
    QPointer<Timer> _first_screenshot;
    bool _paused = false;
    WindowPicture _picture;
    double _grab_asked_at = 0;   // scene time
    std::future<void> _writing;   // its destructor waits for the worker
};
