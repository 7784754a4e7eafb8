#include "app/ui/components/SimpleLineChart.h"
#include "app/ui/Theme.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

SimpleLineChart::SimpleLineChart(QQuickItem* parent)
    : QQuickPaintedItem(parent), line_color(Theme::chart_line()), axis_color(Theme::chart_axis()),
      grid_color(Theme::chart_grid()), text_color(Theme::text_light()), background_color(Theme::ink()) {
    setAntialiasing(true);
    connect(this, &SimpleLineChart::style_changed, this, [this] { update(); });
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void SimpleLineChart::set_title(const QString& t) {
    if (_title == t) return;
    _title = t;
    emit title_changed();
    update();
}

void SimpleLineChart::set_series(const QVector<double>& xs, const QVector<double>& ys) {
    if (xs.size() != ys.size())
        qWarning("SimpleLineChart: series of %lld x and %lld y values; drawing the first %lld", qlonglong(xs.size()),
                 qlonglong(ys.size()), qlonglong(std::min(xs.size(), ys.size())));
    _xs = xs;
    _ys = ys;
    update();
}

void SimpleLineChart::clear_series() {
    _xs.clear();
    _ys.clear();
    update();
}

ChartSettings SimpleLineChart::settings() const {
    ChartSettings s;
    s.line_color = line_color;
    s.axis_color = axis_color;
    s.grid_color = grid_color;
    s.text_color = text_color;
    s.label_font_size = label_font_size;
    s.grid_line_width = grid_line_width;
    s.axis_line_width = axis_line_width;
    s.x_tick_count = x_tick_count;
    s.y_tick_count = y_tick_count;
    s.padding_left = padding_left;
    s.padding_right = padding_right;
    s.padding_top = padding_top;
    s.padding_bottom = padding_bottom;
    return s;
}

QFont SimpleLineChart::label_font() const {
    QFont f;
    f.setPixelSize(std::max(1, label_font_size));
    return f;
}

QVector<ChartCommand> SimpleLineChart::draw_commands() const {
    return ChartGeometry::layout(width(), height(), _xs, _ys, settings(), QFontMetricsF(label_font()).height());
}

void SimpleLineChart::paint(QPainter* p) {
    p->fillRect(QRectF(0, 0, width(), height()), background_color);
    QFont title_font;
    title_font.setPixelSize(std::max(1, title_font_size));
    title_font.setBold(true);
    p->setFont(title_font);
    p->setPen(text_color);
    p->drawText(QRectF(padding_left, 0, std::max(0.0, width() - padding_left - padding_right), padding_top),
                Qt::AlignLeft | Qt::AlignVCenter, _title);
    const QFont font = label_font();
    const QFontMetricsF fm(font);
    p->setFont(font);
    p->setRenderHint(QPainter::Antialiasing, true);
    for (const ChartCommand& c : draw_commands()) {
        switch (c.kind) {
        case ChartCommand::Line:
            p->setPen(QPen(c.color, c.width, Qt::SolidLine, Qt::FlatCap));
            p->drawLine(c.points[0], c.points[1]);
            break;
        case ChartCommand::Polyline:
            p->setPen(QPen(c.color, c.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p->drawPolyline(c.points.constData(), int(c.points.size()));
            break;
        case ChartCommand::Dot:
            p->setPen(Qt::NoPen);
            p->setBrush(c.color);
            p->drawEllipse(c.points[0], c.width, c.width);
            p->setBrush(Qt::NoBrush);
            break;
        case ChartCommand::Text: {
            const double advance = fm.horizontalAdvance(c.text);
            const double shift = c.align == ChartCommand::Center ? advance / 2 : c.align == ChartCommand::Right ? advance
                                                                                                                : 0;
            p->setPen(c.color);
            p->drawText(QPointF(c.points[0].x() - shift, c.points[0].y()), c.text);
            break;
        }
        }
    }
}
