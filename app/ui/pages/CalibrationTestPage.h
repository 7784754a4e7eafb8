#pragma once
// Shows a hit mark with its coordinates at every calibrated touch, on every
// peer, so the operator sees whether touches land where they should.
#include "engine/Node.h"
#include <QPointer>
#include <QtQml/qqmlregistration.h>

struct InputEvent;
class HitMark;

class CalibrationTestPage : public Node {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit CalibrationTestPage(QQuickItem* parent = nullptr);
    static constexpr int MARK_Z = 1000;

    QPointer<HitMark> current_mark;

    // "x, y" with each coordinate rounded half away from zero.
    static QString mark_text(const QPointF& position);

    Q_INVOKABLE void _on_close_button_up();
    // RPCs: any peer, run everywhere and locally.
    Q_INVOKABLE void _rpc_spawn_hit_mark(const QPointF& position);
    Q_INVOKABLE void _rpc_close_calibration_test();

    void _ready() override;
    void _input(const InputEvent& event) override;

private:
    void _show_mark(const QPointF& position);
};
