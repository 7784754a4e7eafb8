#pragma once
// The bar along the bottom of a shooting scene: the shooter's name and
// score, the arrows of the round, the clock, and after a shot the panel that
// slides in with the result.
#include "app/ui/components/BottomBarBase.h"
#include <QtQml/qqmlregistration.h>

class BottomBar : public BottomBarBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString shooter_name READ shooter_name WRITE set_shooter_name NOTIFY shooter_name_changed)
    Q_PROPERTY(int score READ score WRITE set_score NOTIFY score_changed)
    Q_PROPERTY(QString score_text READ score_text WRITE set_score_text NOTIFY score_text_changed)
    Q_PROPERTY(QString score_suffix READ score_suffix WRITE set_score_suffix NOTIFY score_suffix_changed)
public:
    explicit BottomBar(QQuickItem* parent = nullptr);

    QString shooter_name() const { return _shooter_name; }
    void set_shooter_name(const QString& n);
    int score() const { return _score; }
    void set_score(int s);
    QString score_text() const { return _score_text; }
    void set_score_text(const QString& t);
    QString score_suffix() const { return _score_suffix; }
    void set_score_suffix(const QString& s);

    Q_INVOKABLE void show_hit(int best_score, int possible);
    Q_INVOKABLE void reset_hit_miss(bool animated = true);

signals:
    void shooter_name_changed();
    void score_changed();
    void score_text_changed();
    void score_suffix_changed();

protected:
    void rebuild() override;
    void record_base_positions() override;

private:
    QString _shooter_name;
    int _score = 0;
    QString _score_text;
    QString _score_suffix = QStringLiteral("Pts.");
    double _hit_base_x = 0.0;
    double _miss_base_x = 0.0;
    QPointer<Tween> _slide;
};
