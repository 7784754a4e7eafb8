#pragma once
// The film decoded by QtMultimedia (GStreamer backend) into the page's
// VideoOutput item, read straight from a mounted pack.
#include "app/players/VideoSource.h"
#include <QMediaPlayer>
#include <optional>

class Resources;

class QtVideoSource : public VideoSource {
    Q_OBJECT
public:
    // `video_output` is the VideoOutput item (or a QVideoSink) that shows the film.
    QtVideoSource(const Resources* resources, QObject* video_output, QObject* parent = nullptr);
    ~QtVideoSource() override;

    void load(const QString& resource_path) override;
    // Starts the media backend, once per process: the first player pays for
    // it (tens of ms), better at start-up than in the frame a scene opens.
    static void warm_up();
    void set_halted(bool halted) override;
    bool is_halted() const override { return _halted; }
    double position() const override;
    void seek(double seconds) override;

    QMediaPlayer* media_player() { return &_player; }

private:
    void apply_pending_seek();
    const Resources* _resources;
    QMediaPlayer _player;
    bool _halted = true;
    // A seek asked for before the stream can seek, applied once it can.
    std::optional<double> _pending_seek;
};
