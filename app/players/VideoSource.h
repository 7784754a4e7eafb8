#pragma once
// The film of a video scene: load, play, halt, seek and its position. The
// player page reads the scene time from here every frame, so tests swap in a
// source driven by the scene clock instead of a real decoder.
#include <QObject>

class VideoSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // A resource path of the instance's packs; "" unloads the stream.
    virtual void load(const QString& resource_path) = 0;
    // Running is the wish of the page; a source without a stream stays at 0.
    virtual void set_halted(bool halted) = 0;
    virtual bool is_halted() const = 0;
    // Seconds from the start of the film.
    virtual double position() const = 0;
    virtual void seek(double seconds) = 0;

signals:
    // The film has played to its end.
    void finished();
};
