#include "app/players/QtVideoSource.h"
#include "engine/Resources.h"
#include <QDebug>
#include <cmath>

QtVideoSource::QtVideoSource(const Resources* resources, QObject* video_output, QObject* parent)
    : VideoSource(parent), _resources(resources) {
    _player.setVideoOutput(video_output);
    connect(&_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia) emit finished();
    });
    connect(&_player, &QMediaPlayer::seekableChanged, this, [this](bool on) { if (on) apply_pending_seek(); });
    connect(&_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& text) {
        qWarning().noquote() << "Video" << _player.source().toString() << "cannot play:" << text;
    });
}

QtVideoSource::~QtVideoSource() {
    _player.stop();
    // The decoder goes while the player is whole: torn down with the player,
    // its pads leave into a half-destroyed backend (a crash when a scene ends
    // right after its film started).
    _player.setSource(QUrl());
    _player.setVideoOutput(nullptr);
}

void QtVideoSource::warm_up() {
    static const bool started = [] {
        const QMediaPlayer player;
        return true;
    }();
    Q_UNUSED(started);
}

void QtVideoSource::load(const QString& resource_path) {
    _pending_seek.reset();
    const QUrl url = resource_path.isEmpty() || !_resources ? QUrl() : _resources->url(resource_path);
    if (!resource_path.isEmpty() && url.isEmpty()) qWarning().noquote() << "Video" << resource_path << "is not in the program's resources";
    _player.setSource(url);
    if (!_halted) _player.play();
}

void QtVideoSource::set_halted(bool halted) {
    if (_halted == halted) return;
    _halted = halted;
    if (_player.source().isEmpty()) return;
    if (halted) _player.pause();
    else _player.play();
}

double QtVideoSource::position() const {
    if (_pending_seek) return *_pending_seek;
    return _player.position() / 1000.0;
}

void QtVideoSource::seek(double seconds) {
    _pending_seek = seconds;
    if (_player.isSeekable()) apply_pending_seek();
}

void QtVideoSource::apply_pending_seek() {
    if (!_pending_seek) return;
    _player.setPosition(std::llround(*_pending_seek * 1000.0));
    _pending_seek.reset();
}
