#include "PageState.h"
#include "TestInstance.h"
#include "TwoInstances.h"
#include "engine/Node.h"
#include <QQuickItem>

namespace {

bool seen(const QQuickItem* item, const QQuickItem* page) {
    for (const QQuickItem* i = item; i; i = i->parentItem()) {
        if (!i->isVisible() || i->opacity() <= 0.0) return false;
        if (i == page) return true;
    }
    return true;
}

QString path_under(const QQuickItem* item, const QQuickItem* page) {
    QStringList parts;
    for (const QQuickItem* i = item; i && i != page; i = i->parentItem())
        if (!i->objectName().isEmpty()) parts.prepend(i->objectName());
    return parts.join(QLatin1Char('/'));
}

QString shown(const QQuickItem* item) {
    static const QList<QPair<const char*, const char*>> props = {
        {"text", "text"}, {"currentIndex", "index"}, {"button_pressed", "on"}, {"checked", "checked"}, {"disabled", "disabled"},
        {"scroll_horizontal", "x"}, {"scroll_vertical", "y"}};
    QStringList out;
    for (const auto& [prop, label] : props) {
        const QVariant v = item->property(prop);
        if (v.isValid()) out << QStringLiteral("%1=%2").arg(QLatin1String(label), v.toString());
    }
    out << QStringLiteral("enabled=%1").arg(item->isEnabled());
    // A dimmed button, or a fade that never ended.
    if (item->opacity() < 1.0) out << QStringLiteral("opacity=%1").arg(item->opacity(), 0, 'f', 2);
    return out.join(QLatin1Char(';'));
}

void walk(const QQuickItem* item, const QQuickItem* page, const QStringList& left_out, QMap<QString, QString>& out) {
    for (const QQuickItem* c : item->childItems()) {
        if (!seen(c, page)) continue;
        const QString path = path_under(c, page);
        bool skipped = false;
        // "A" leaves out A and what is inside it, "A/" only what is inside it.
        for (const QString& prefix : left_out)
            skipped = skipped || (prefix.endsWith(QLatin1Char('/')) ? path.startsWith(prefix) : path == prefix || path.startsWith(prefix + QLatin1Char('/')));
        if (skipped) continue;
        if (!c->objectName().isEmpty()) out.insert(path, shown(c));
        walk(c, page, left_out, out);
    }
}

}   // namespace

QMap<QString, QString> PageState::of(QQuickItem* page, const QStringList& left_out) {
    QMap<QString, QString> out;
    if (!page) return out;
    out.insert(QStringLiteral("(page)"), page->objectName());
    walk(page, page, left_out, out);
    return out;
}

// The live page under Main, or under the controller that Main shows (a
// remote that joined late holds the authority's copy, which its own page
// changes never named current).
QMap<QString, QString> PageState::of(TestInstance& t, const QStringList& left_out) {
    QQuickItem* page = nullptr;
    const auto live = [](QQuickItem* c, const char* folder) {
        auto* n = qobject_cast<Node*>(c);
        return n && !n->is_queued_for_deletion() && n->scene_file_path().startsWith(QLatin1String(folder)) ? n : nullptr;
    };
    if (t.main())
        for (QQuickItem* c : t.main()->childItems()) {
            if (Node* n = live(c, "app/ui/pages/")) page = n;
            else if (live(c, "app/controllers/"))
                for (QQuickItem* inner : c->childItems())
                    if (Node* p = live(inner, "app/ui/pages/")) page = p;
        }
    return of(page, left_out);
}

QString PageState::diff(const QMap<QString, QString>& sim, const QMap<QString, QString>& remote) {
    QStringList lines;
    QStringList keys = sim.keys() + remote.keys();
    keys.removeDuplicates();
    keys.sort();
    for (const QString& k : keys) {
        const QString a = sim.value(k, QStringLiteral("(not seen)")), b = remote.value(k, QStringLiteral("(not seen)"));
        if (a != b) lines << QStringLiteral("%1: simulator %2, remote %3").arg(k, a, b);
    }
    return lines.join(QLatin1Char('\n'));
}

bool PageState::settled_alike(TwoInstances& two, int remote, const QStringList& left_out, QString* differences, double seconds) {
    auto compare = [&] { return diff(of(two.sim(), left_out), of(two.remote(remote), left_out)); };
    // Every transition runs its course first; a late answer may need more.
    two.run(1.0);
    two.run_until([&] { return compare().isEmpty(); }, seconds);
    two.run(0.5);
    const QString d = compare();
    if (differences) *differences = d;
    return d.isEmpty();
}
