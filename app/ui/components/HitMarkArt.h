#pragma once
// The frames of the hit and miss marks, drawn from the frame number: an
// impact flash and shock ring settling into a reticle (hit), a grey ring and
// cross (miss), and the calibration target that locks on once pressed.
// The item is centred on the mark's point.
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class HitMarkArt : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kind kind MEMBER _kind NOTIFY changed)
    Q_PROPERTY(QString animation MEMBER _animation NOTIFY changed)
    Q_PROPERTY(int frame MEMBER _frame NOTIFY changed)
    Q_PROPERTY(int frame_count MEMBER _frame_count NOTIFY changed)
public:
    enum Kind { Hit,
                Miss };
    Q_ENUM(Kind)
    explicit HitMarkArt(QQuickItem* parent = nullptr);
    void paint(QPainter* p) override;

signals:
    void changed();

private:
    void paint_impact(QPainter* p, double t) const;
    void paint_calibration(QPainter* p, double t) const;
    Kind _kind = Hit;
    QString _animation;
    int _frame = 0;
    int _frame_count = 1;
};
