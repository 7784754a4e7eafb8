#pragma once
// The calibration test page's state and rule, apart from any tree or peer:
// the one mark now shown, at a touch's calibrated position in the page, and
// the text it reads. A position from a peer is taken only within the bound
// that the sending side keeps too.
#include <QObject>
#include <QPointF>
#include <QVariantMap>
#include <optional>

class CalibrationTestModel : public QObject {
    Q_OBJECT
public:
    explicit CalibrationTestModel(QObject* parent = nullptr) : QObject(parent) {}

    // Far beyond any screen, and well inside what the text rounds exactly.
    static constexpr double MAX_COORDINATE = 1.0e6;
    static constexpr const char* MARK_KEY = "mark";   // the mark's position, in a whole state

    // "x, y" with each coordinate rounded half away from zero.
    static QString mark_text(const QPointF& position);
    static bool fits(const QPointF& position);

    std::optional<QPointF> mark() const { return _mark; }

    // Peer command: the mark moves to that position.
    Q_INVOKABLE void show_mark(const QPointF& position);

    // The mark for a late peer, and taking it whole (no mark: none shown).
    QVariantMap state() const;
    void take_whole(const QVariantMap& state);

signals:
    void mark_shown(const QPointF& position, const QString& text);
    void mark_cleared();

private:
    std::optional<QPointF> _mark;
};
