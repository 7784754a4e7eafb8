#include "app/scene/ZoneOutline.h"
#include "app/ui/components/PolygonOverlay.h"
#include "engine/SceneTree.h"
#include <QSignalSpy>
#include <QtTest>

using Points = QList<QPointF>;

class TestPolygonOverlay : public QObject {
    Q_OBJECT
    std::unique_ptr<SceneTree> tree;

    PolygonOverlay* zone(const Points& vertices = {}, bool in_tree = true) {
        auto* z = qobject_cast<PolygonOverlay*>(tree->instantiate(QStringLiteral("app/ui/components/PolygonOverlay")));
        Q_ASSERT(z);
        z->set_is_active(true);
        z->set_vertex_count(int(vertices.size()));
        for (int i = 0; i < vertices.size(); ++i) z->set_vertex(i, vertices[i]);
        if (in_tree) tree->root()->add_child(z);
        tree->advance(0.016);
        return z;
    }

private slots:
    void init() { tree = std::make_unique<SceneTree>(); }
    void cleanup() { tree.reset(); }

    void scene_puts_the_zone_in_its_group() {
        PolygonOverlay* z = zone();
        QVERIFY(z->is_in_group("Polygons"));
        QCOMPARE(tree->get_nodes_in_group("Polygons").size(), 1);
        QCOMPARE(z->fill_color(), QColor::fromRgbF(239 / 255.f, 96 / 255.f, 32 / 255.f, 0.4f));
    }

    void corner_at_origin_is_dropped() {
        PolygonOverlay* z = zone({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
        QCOMPARE(z->points(), (Points{{100, 0}, {100, 100}, {0, 100}}));
        QCOMPARE(z->get_smoothed_points().size(), 73);
    }

    void square_outline_bulges_past_its_edges() {
        PolygonOverlay* z = zone({{10, 10}, {110, 10}, {110, 110}, {10, 110}});
        const Points outline = z->get_smoothed_points();
        QCOMPARE(outline.size(), 97);
        for (qsizetype i = 0; i < 4; ++i) QCOMPARE(outline[i * 24], z->points()[i]);
        QCOMPARE(outline.last(), outline.first());
        QVERIFY(qAbs(outline[12].x() - 60) < 1e-9 && qAbs(outline[12].y() + 2.5) < 1e-9);
        QVERIFY(z->contains_point({60, 5}));
        QVERIFY(z->contains_point({60, -2.4}));
        QVERIFY(!z->contains_point({60, -3}));
        QVERIFY(!z->contains_point({5, 5}));
        QCOMPARE(z->drawn_outline(), QPolygonF(outline));   // drawn as it scores
        // ...and the layout's fill follows it.
        QObject* fill = z->get_node_or_null(QStringLiteral("Fill"));
        QVERIFY(fill);
        QObject* polyline = nullptr;
        for (QObject* o : fill->findChildren<QObject*>())
            if (QByteArray(o->metaObject()->className()).contains("PathPolyline")) polyline = o;
        QVERIFY(polyline);
        QCOMPARE(polyline->property("path").value<QList<QPointF>>(), outline);
    }

    void concave_zone_hit_test_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("inside");
        // A "C" opening to the right: its smoothed outline, sampled below.
        QTest::newRow("in the upper arm") << QPointF(150, 40) << true;
        QTest::newRow("in the back") << QPointF(40, 150) << true;
        QTest::newRow("in the notch") << QPointF(170, 150) << false;
        QTest::newRow("left of the back") << QPointF(-20, 150) << false;
        QTest::newRow("far away") << QPointF(900, 900) << false;
    }
    void concave_zone_hit_test() {
        QFETCH(QPointF, point);
        QFETCH(bool, inside);
        PolygonOverlay* z = zone({{10, 10}, {200, 10}, {200, 80}, {80, 80}, {80, 220}, {200, 220}, {200, 290}, {10, 290}});
        QCOMPARE(z->contains_point(point), inside);
    }

    void border_counts_as_inside() {
        PolygonOverlay* z = zone({{10, 10}, {200, 10}, {200, 80}, {80, 80}, {80, 220}, {200, 220}, {200, 290}, {10, 290}});
        const Points outline = z->get_smoothed_points();
        for (int i = 0; i + 1 < outline.size(); ++i) {
            const QPointF a = outline[i], b = outline[i + 1];
            QVERIFY2(z->contains_point(a), "an outline sample");
            QVERIFY2(z->contains_point((a + b) / 2.0), "a point on an outline edge");
            // Just off the edge on its outer side (the outline runs clockwise on screen).
            const QPointF d = b - a;
            const double len = std::hypot(d.x(), d.y());
            if (len < 1e-3) continue;
            const QPointF outward = QPointF(d.y(), -d.x()) / len;
            QVERIFY2(!z->contains_point((a + b) / 2.0 + outward * 0.01), "just outside an edge");
        }
    }

    void too_few_points_never_score() {
        PolygonOverlay* two = zone({{10, 10}, {200, 200}});
        QCOMPARE(two->get_smoothed_points(), (Points{{10, 10}, {200, 200}}));
        QVERIFY(!two->contains_point({10, 10}));
        QVERIFY(two->drawn_outline().isEmpty());
        QVERIFY(zone({{10, 10}})->get_smoothed_points().isEmpty());
        QVERIFY(zone()->get_smoothed_points().isEmpty());
        QVERIFY(ZoneOutline::smoothed({}).isEmpty());
    }

    void thin_zone_scores_but_is_not_drawn() {
        PolygonOverlay* z = zone({{10, 10}, {14, 60}, {10, 110}});
        QVERIFY(z->drawn_outline().isEmpty());
        QVERIFY(z->contains_point({12, 60}));
    }

    void fill_colours_by_rank_data() {
        QTest::addColumn<int>("rank");
        QTest::addColumn<QColor>("normal");
        QTest::addColumn<QColor>("miss");
        auto c = [](int rgb, double a) { QColor k(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); k.setAlphaF(float(a)); return k; };
        QTest::newRow("-1 like 0") << -1 << c(0xEF6020, 0.4) << c(0xCBCBCB, 0.2);
        QTest::newRow("0") << 0 << c(0xEF6020, 0.4) << c(0xCBCBCB, 0.2);
        QTest::newRow("1") << 1 << c(0xEF6020, 0.6) << c(0xD7D7D7, 0.4);
        QTest::newRow("2") << 2 << c(0xEF6020, 0.95) << c(0xFBFBFB, 0.5);
        QTest::newRow("7 like 2") << 7 << c(0xEF6020, 0.95) << c(0xFBFBFB, 0.5);
    }
    void fill_colours_by_rank() {
        QFETCH(int, rank);
        QFETCH(QColor, normal);
        QFETCH(QColor, miss);
        PolygonOverlay* z = zone();
        z->set_z_index_value(rank * 10);
        z->set_z_index_rank(rank);
        QCOMPARE(z->fill_color(), normal);
        QCOMPARE(z->z(), qreal(rank * 10));
        z->_update_fill_color_miss();
        QCOMPARE(z->fill_color(), miss);
        z->_update_fill_color();
        QCOMPARE(z->fill_color(), normal);
    }

    void vertex_properties() {
        PolygonOverlay* z = zone({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
        const QMetaObject* mo = z->metaObject();
        for (int i = 0; i < 20; ++i) QVERIFY(mo->indexOfProperty(qPrintable(QStringLiteral("vertex_%1").arg(i))) >= 0);
        QCOMPARE(z->property("vertex_2").toPointF(), QPointF(3, 3));
        QCOMPARE(z->property("vertex_25").toPointF(), QPointF(0, 0));
        z->setProperty("vertex_7", QPointF(7, 7));
        QCOMPARE(z->vertex_count(), 8);
        for (int i = 4; i < 7; ++i) QCOMPARE(z->vertex(i), QPointF(0, 0));
        QCOMPARE(z->points().size(), 5);
        z->setProperty("vertex_30", QPointF(30, 30));   // past the listed ones
        QCOMPARE(z->vertex_count(), 31);
        QCOMPARE(z->vertex(30), QPointF(30, 30));
        z->setProperty("vertex_x", QPointF(9, 9));   // not a vertex property
        QCOMPARE(z->vertex_count(), 31);
        z->set_vertex_count(2);   // resizes without rebuilding the points
        QCOMPARE(z->points().size(), 6);
        z->set_vertex(1, {5, 5});
        QCOMPARE(z->points(), (Points{{1, 1}, {5, 5}}));
    }

    void visibility_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("show");
        QTest::newRow("active and shown") << true << true;
        QTest::newRow("inactive") << false << true;
        QTest::newRow("hidden by the vitals") << true << false;
        QTest::newRow("neither") << false << false;
    }
    void visibility() {
        QFETCH(bool, active);
        QFETCH(bool, show);
        PolygonOverlay* z = zone({{10, 10}, {110, 10}, {60, 110}});
        z->_set_active(active);
        z->set_show_overlay(show);
        tree->advance(0.016);
        QCOMPARE(z->isVisible(), active && show);
        QCOMPARE(z->drawn_outline().isEmpty(), !(active && show));
        QVERIFY(z->contains_point({60, 40}));   // the test ignores activity and visibility
    }

    void redraws_once_per_frame_and_only_in_the_tree() {
        PolygonOverlay* z = zone({}, false);
        QSignalSpy drawn(z, &PolygonOverlay::drawn_outline_changed);
        for (int i = 0; i < 3; ++i) z->set_vertex(i, {10.0 + 100 * (i % 2), 10.0 + 50 * i});
        tree->advance(0.016);
        QCOMPARE(drawn.count(), 0);   // values wait for the tree
        tree->root()->add_child(z);
        tree->advance(0.016);
        QCOMPARE(drawn.count(), 1);
        for (int f = 0; f < 30; ++f) z->set_vertex(f % 3, {10.0 + f, 10.0 + 40 * (f % 3)});
        tree->advance(0.016);
        QCOMPARE(drawn.count(), 2);
    }
};

QTEST_MAIN(TestPolygonOverlay)
#include "tst_polygon_overlay.moc"
