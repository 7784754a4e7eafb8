#pragma once
// The calibration test page: the node that puts its model
// (CalibrationTestModel) in the tree and shows its mark, with its
// coordinates, at every calibrated touch on every peer, so the operator sees
// whether touches land where they should.
#include "app/ui/pages/CalibrationTestModel.h"
#include "engine/Node.h"
#include <QPointer>
#include <QtQml/qqmlregistration.h>

struct InputEvent;
class HitMark;
class PageSnapshot;

class CalibrationTestPage : public Node {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit CalibrationTestPage(QQuickItem* parent = nullptr);
    static constexpr int MARK_Z = 1000;

    CalibrationTestModel* model() { return &_model; }
    QPointer<HitMark> current_mark;

    Q_INVOKABLE void _on_close_button_up();
    // RPC (see the peer table).
    Q_INVOKABLE void _rpc_close_calibration_test();

    void _ready() override;
    void _input(const InputEvent& event) override;

private:
    void _show_mark(const QPointF& position, const QString& text);

    CalibrationTestModel _model;
    PageSnapshot* _snapshot;
};
