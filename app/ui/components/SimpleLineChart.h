#pragma once
// A line chart that draws itself: one series of (Unix time, value) points
// joined by a line over a grid, UTC dates below, values to the left and a
// title above. What it draws comes from ChartGeometry.
#include "app/ui/components/ChartGeometry.h"
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class SimpleLineChart : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE set_title NOTIFY title_changed)
    Q_PROPERTY(QColor line_color MEMBER line_color NOTIFY style_changed)
    Q_PROPERTY(QColor axis_color MEMBER axis_color NOTIFY style_changed)
    Q_PROPERTY(QColor grid_color MEMBER grid_color NOTIFY style_changed)
    Q_PROPERTY(QColor text_color MEMBER text_color NOTIFY style_changed)
    Q_PROPERTY(QColor background_color MEMBER background_color NOTIFY style_changed)
    Q_PROPERTY(int title_font_size MEMBER title_font_size NOTIFY style_changed)
    Q_PROPERTY(int label_font_size MEMBER label_font_size NOTIFY style_changed)
    Q_PROPERTY(double grid_line_width MEMBER grid_line_width NOTIFY style_changed)
    Q_PROPERTY(double axis_line_width MEMBER axis_line_width NOTIFY style_changed)
    Q_PROPERTY(int x_tick_count MEMBER x_tick_count NOTIFY style_changed)
    Q_PROPERTY(int y_tick_count MEMBER y_tick_count NOTIFY style_changed)
    Q_PROPERTY(double padding_left MEMBER padding_left NOTIFY style_changed)
    Q_PROPERTY(double padding_right MEMBER padding_right NOTIFY style_changed)
    Q_PROPERTY(double padding_top MEMBER padding_top NOTIFY style_changed)
    Q_PROPERTY(double padding_bottom MEMBER padding_bottom NOTIFY style_changed)
public:
    explicit SimpleLineChart(QQuickItem* parent = nullptr);

    QString title() const { return _title; }
    void set_title(const QString& t);
    QColor line_color;
    QColor axis_color;
    QColor grid_color;
    QColor text_color;
    QColor background_color;
    int title_font_size = 32;
    int label_font_size = 24;
    double grid_line_width = 2.0;
    double axis_line_width = 2.0;
    int x_tick_count = 5;
    int y_tick_count = 5;
    double padding_left = 96.0;
    double padding_right = 48.0;
    double padding_top = 80.0;
    double padding_bottom = 72.0;

    Q_INVOKABLE void set_series(const QVector<double>& xs, const QVector<double>& ys);
    Q_INVOKABLE void clear_series();
    const QVector<double>& xs() const { return _xs; }
    const QVector<double>& ys() const { return _ys; }
    // What a redraw at the current size draws.
    QVector<ChartCommand> draw_commands() const;
    void paint(QPainter* painter) override;

signals:
    void title_changed();
    void style_changed();

private:
    ChartSettings settings() const;
    QFont label_font() const;
    QString _title = QStringLiteral("Avg. Match Scores");
    QVector<double> _xs;
    QVector<double> _ys;
};
