#pragma once
// The late-join snapshot of a page. A remote that arrives, reconnects or
// opens the page late asks the simulator for the page's whole state and
// takes it whole: `take` replaces the model's state and ends any local
// transition still running (a fade, a panel swap) instead of racing it.
// The page's peer table names `request` (a remote asking the simulator) and
// `apply` (from the simulator) under the page's own wire names.
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <functional>

class Node;

class PageSnapshot : public QObject {
    Q_OBJECT
public:
    PageSnapshot(Node* page, const char* apply_wire, std::function<QVariantMap()> state,
                 std::function<void(const QVariantMap&)> take);

    // On a connected remote: asks the simulator once the page is ready.
    void ask(const char* request_wire) { ask_simulator(_page, request_wire); }
    // The same for any of the page's requests to the simulator.
    static void ask_simulator(Node* page, const char* request_wire);

    // On the simulator: every remote takes the state now, so a change made
    // on a remote before its answer came is not undone by that answer.
    void push();

    Q_INVOKABLE void request();
    Q_INVOKABLE void apply(const QVariantMap& state);

private:
    QPointer<Node> _page;
    const char* _apply_wire;
    std::function<QVariantMap()> _state;
    std::function<void(const QVariantMap&)> _take;
};
