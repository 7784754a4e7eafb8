#pragma once
// What a peer's current page shows, for comparing peers: every named item
// that is seen (visible, with its ancestors, and not transparent), by its
// path under the page, with its text, selection, on/off, enabled state,
// opacity and, for a scroll container, its offsets. Items the
// pages show on one edition only are left out by path ("A": A and what is
// inside it; "A/": only what is inside it).
//
//     QString diff;
//     QVERIFY2(PageState::settled_alike(two, 0, {"Remote/QRColumn"}, &diff), qPrintable(diff));
#include <QMap>
#include <QString>
#include <QStringList>

class QQuickItem;
class TestInstance;
class TwoInstances;

namespace PageState {

// Path under the page -> "text=...;index=...;on=...;enabled=..." of each seen item.
QMap<QString, QString> of(QQuickItem* page, const QStringList& left_out = {});
QMap<QString, QString> of(TestInstance& t, const QStringList& left_out = {});
// The differences, one line each ("" when alike).
QString diff(const QMap<QString, QString>& sim, const QMap<QString, QString>& remote);
// Lets both peers settle on the scene clock (every fade and swap over, the
// answers in), then compares the simulator's page with the remote's.
bool settled_alike(TwoInstances& two, int remote, const QStringList& left_out, QString* differences, double seconds = 5.0);

}   // namespace PageState
