/*
 * Fits a fixed-size design surface into a resizable window and passes the window's events to the
 * scene tree in design coordinates. The constructor hangs the tree's root in the window, start()
 * then adds the main scene and runs the frame loop, and the destructor undoes the link. fit()
 * writes the root's scale and position and to_design() reads them back, so input follows the
 * current layout.
 */
#include "app/AppWindow.h"
#include "app/globals/Globals.h"
#include "app/players/VideoSurface.h"
#include "engine/SceneTree.h"
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSurfaceFormat>
#include <QTouchEvent>

AppWindow::AppWindow(SceneTree* tree) : _tree(tree) {
    const bool remote = globals_of(tree)->is_remote();
    setTitle(QLatin1String(remote ? REMOTE_TITLE : SIMULATOR_TITLE));
    setMinimumSize(QSize(MIN_WIDTH, MIN_HEIGHT));
    setColor(Qt::black);
    // Zone fills and marks are polygons: smooth their edges on the GPU too.
    QSurfaceFormat fmt = format();
    // The format has to be set before the native window is created; a later change would not reach
    // the existing surface.
    fmt.setSamples(4);
    setFormat(fmt);
    resize(1280, 720);
    QQuickItem* root = tree->root();
    root->setSize(QSizeF(DESIGN_WIDTH, DESIGN_HEIGHT));
    // Scaling about the top left keeps position() equal to the drawn corner, which fit() and
    // to_design() both count on.
    root->setTransformOrigin(QQuickItem::TopLeft);
    root->setParentItem(contentItem());
    tree->attach_window(this);
    // Before the scene graph starts, so its sink's GL context is made with it.
    new VideoSurface(tree, this);
    fit();
}

AppWindow::~AppWindow() {
    // The tree is not owned here and can outlive the window, so the loop stops first and the root
    // leaves contentItem before that is destroyed.
    _tree->stop_frame_loop();
    _tree->attach_window(nullptr);
    _tree->root()->setParentItem(nullptr);
}

bool AppWindow::start(bool show) {
    QQuickItem* main = _tree->instantiate(QStringLiteral("Main"));
    if (!main) return false;
    _tree->root()->add_child(main);
    if (show) {
        if (globals_of(_tree)->is_remote())
            this->show();
        else
            showFullScreen();
    }
    _tree->start_frame_loop();
    return true;
}

void AppWindow::fit() {
    // The smaller ratio keeps the whole design visible and the rest becomes equal bars. At
    // 1280x1024 the scale is 0.667, the drawn height 720 and the top offset 152.
    const double s = qMin(width() / double(DESIGN_WIDTH), height() / double(DESIGN_HEIGHT));
    QQuickItem* root = _tree->root();
    root->setScale(s);
    root->setPosition(QPointF((width() - DESIGN_WIDTH * s) / 2.0, (height() - DESIGN_HEIGHT * s) / 2.0));
}

QPointF AppWindow::to_design(const QPointF& p) const {
    QQuickItem* root = _tree->root();
    // Inverse of fit(): at 1280x1024 the window point (640, 512) gives (960, 540). A scale of zero
    // is replaced by 1 to avoid dividing by it.
    return (p - root->position()) / (root->scale() > 0 ? root->scale() : 1.0);
}

void AppWindow::resizeEvent(QResizeEvent* e) {
    QQuickWindow::resizeEvent(e);
    fit();
}

bool AppWindow::event(QEvent* e) {
    // Looked at before the items see it; never consumed here.
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* te = static_cast<QTouchEvent*>(e);
        for (const QEventPoint& p : te->points()) {
            InputEvent ev;
            ev.index = p.id();
            ev.position = to_design(p.position());
            if (p.state() == QEventPoint::Updated) {
                ev.type = InputEvent::ScreenDrag;
            } else if (p.state() == QEventPoint::Pressed || p.state() == QEventPoint::Released) {
                ev.type = InputEvent::ScreenTouch;
                ev.pressed = p.state() == QEventPoint::Pressed;
            } else {
                // A finger that has not moved yields no event.
                continue;
            }
            _tree->dispatch_input(ev);
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        // Mouse events synthesized from a touch are dropped, as the touch itself was dispatched
        // above and one tap would count twice.
        if (me->button() != Qt::LeftButton || me->source() != Qt::MouseEventNotSynthesized) break;
        InputEvent ev;
        ev.type = InputEvent::ScreenTouch;
        ev.index = 0;
        ev.position = to_design(me->position());
        ev.pressed = e->type() == QEvent::MouseButtonPress;
        ev.from_mouse = true;
        _tree->dispatch_input(ev);
        break;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (!(me->buttons() & Qt::LeftButton) || me->source() != Qt::MouseEventNotSynthesized) break;
        InputEvent ev;
        ev.type = InputEvent::ScreenDrag;
        ev.index = 0;
        ev.position = to_design(me->position());
        ev.from_mouse = true;
        _tree->dispatch_input(ev);
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(e);
        InputEvent ev;
        ev.type = InputEvent::Key;
        ev.key = ke->key();
        ev.pressed = e->type() == QEvent::KeyPress;
        ev.echo = ke->isAutoRepeat();
        _tree->dispatch_input(ev);
        break;
    }
    default:
        break;
    }
    return QQuickWindow::event(e);
}
