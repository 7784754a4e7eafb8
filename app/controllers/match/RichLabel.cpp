#include "app/controllers/match/RichLabel.h"
#include "app/controllers/match/RichName.h"
#include "engine/Node.h"
#include "engine/SceneTree.h"
#include <QFont>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

QQuickItem* RichLabel::ensure(SceneTree* tree, QQuickItem* container, const Style& style) {
    if (!tree || !container) return nullptr;
    for (QQuickItem* c : container->childItems())
        if (c->objectName() == QLatin1String("RichLabel")) return c;
    QQmlComponent comp(tree->qml_engine());
    comp.setData("import QtQuick\n"
                 "Text { objectName: \"RichLabel\"; textFormat: Text.RichText; wrapMode: Text.NoWrap; clip: true;"
                 " elide: Text.ElideNone; horizontalAlignment: Text.AlignLeft; verticalAlignment: Text.AlignVCenter }",
                 QUrl());
    auto* label = qobject_cast<QQuickItem*>(comp.create());
    if (!label) return nullptr;
    QQmlEngine::setObjectOwnership(label, QQmlEngine::CppOwnership);
    label->setProperty("color", style.color);
    // The plain label's font carries over, so the layout sets the size.
    QQuickItem* plain = nullptr;
    for (QQuickItem* c : container->childItems())
        if (c->objectName() == QLatin1String("Label")) plain = c;
    QFont f = (plain ? plain : label)->property("font").value<QFont>();
    f.setBold(false);
    if (style.pixel_size > 0) f.setPixelSize(style.pixel_size);
    label->setProperty("font", f);
    label->setPosition(QPointF(style.left_margin, 0));
    label->setSize(QSizeF(std::max(0.0, container->width() - style.left_margin - style.right_margin), container->height()));
    QObject::connect(container, &QQuickItem::widthChanged, label, [label, container, style] {
        label->setWidth(std::max(0.0, container->width() - style.left_margin - style.right_margin));
    });
    QObject::connect(container, &QQuickItem::heightChanged, label, [label, container] { label->setHeight(container->height()); });
    tree_add_child(container, label);
    if (plain) plain->setVisible(false);
    return label;
}

void RichLabel::set_markup(QQuickItem* label, const QString& markup) {
    if (!label) return;
    const int px = label->property("font").value<QFont>().pixelSize();
    label->setProperty("text", RichName::to_html(markup, px > 0 ? px : 36));
}
