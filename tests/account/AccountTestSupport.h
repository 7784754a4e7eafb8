#pragma once
// Shared by the account page tests: the page a started instance shows.
#include "TestInstance.h"
#include "app/ui/pages/AccountPage.h"
#include <QQuickItem>

namespace accounttest {

inline AccountPage* live_page(TestInstance& t) {
    for (QQuickItem* c : t.main()->childItems())
        if (auto* p = qobject_cast<AccountPage*>(c); p && !p->is_queued_for_deletion() && p->is_node_ready()) return p;
    return nullptr;
}

// The visible panel of a page: the one child panel shown.
inline QString shown_panel(AccountPage* page) {
    QString shown;
    for (const char* name : {"Empty", "WifiSetup", "SignIn", "CreateAccount", "VerifyAccount", "ResetPassword",
                             "VerifyReset", "SignedIn"}) {
        auto* item = page->findChild<QQuickItem*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
        if (item && item->isVisible() && item->opacity() > 0.99) shown += QLatin1String(name);
    }
    return shown;
}

}   // namespace accounttest
