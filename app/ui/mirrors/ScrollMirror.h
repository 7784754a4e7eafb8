#pragma once
// The scroll mirror of a page's vertical list: each move of the list on one
// peer is sent to the others (unreliably: only the latest position counts),
// except while a received position is being applied and for a short quiet
// time after it, so two peers never echo positions to each other. A remote
// that arrives late asks the simulator, which answers the asker alone.
// The page's peer table names `set` (any peer, not run on the caller) and
// `request` (a remote asking the simulator) under the page's own wire names.
#include <QObject>
#include <QPointer>
#include <limits>

class Node;
class Scroll_Container;

class ScrollMirror : public QObject {
    Q_OBJECT
public:
    static constexpr int QUIET_MSEC = 120;

    ScrollMirror(Node* page, const char* set_wire);

    // The list whose moves are sent and on which received positions land.
    void follow(Scroll_Container* list);
    // On a connected remote: asks the simulator once the page is ready.
    void ask(const char* request_wire);

    Q_INVOKABLE void set(double value);
    Q_INVOKABLE void request();

private:
    void moved();

    QPointer<Node> _page;
    QPointer<Scroll_Container> _list;
    const char* _set_wire;
    bool _applying = false;
    qint64 _quiet_until = 0;
    double _last = std::numeric_limits<double>::quiet_NaN();
};
