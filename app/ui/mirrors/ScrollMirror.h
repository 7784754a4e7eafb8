#pragma once
// The scroll mirror of a node's lists: each move of a list on one peer is
// sent to the others (unreliably: only the latest position counts), except
// while a received position is being applied and for a short quiet time
// after it, so two peers never echo positions to each other. The simulator
// holds the positions: a remote that arrives late asks it, and sends none of
// its own moves until the answer is in (a list it places itself as it
// fills, say, never moves the simulator's).
// The node's peer table names `set` (or `set_at`; any peer, not run on the
// caller) and `request` (a remote asking the simulator) under its own wire
// names.
#include <QObject>
#include <QPointer>
#include <limits>
#include <vector>

class Node;
class Scroll_Container;

class ScrollMirror : public QObject {
    Q_OBJECT
public:
    static constexpr int QUIET_MSEC = 120;
    enum class Axis { Vertical,
                      Horizontal };

    ScrollMirror(Node* node, const char* set_wire, Axis axis = Axis::Vertical);

    // The list whose moves are sent and on which received positions land.
    void follow(Scroll_Container* list);
    // Several lists under one wire: each position travels with its list's
    // index first (`set_at`).
    void follow(const QList<Scroll_Container*>& lists);
    // On a connected remote: asks the simulator once the node is ready.
    void ask(const char* request_wire);

    Q_INVOKABLE void set(double value) { set_at(0, value); }
    Q_INVOKABLE void set_at(int index, double value);
    Q_INVOKABLE void request();

private:
    struct Followed {
        QPointer<Scroll_Container> list;
        double last = std::numeric_limits<double>::quiet_NaN();
    };
    void add(Scroll_Container* list);
    double position(const Scroll_Container* list) const;
    void apply(Followed& f, double value);
    void moved(size_t index);
    void send(size_t index, double value, int peer);

    QPointer<Node> _node;
    const char* _set_wire;
    Axis _axis;
    bool _indexed = false;
    bool _waiting = false;
    bool _applying = false;
    qint64 _quiet_until = 0;
    std::vector<Followed> _lists;
};
