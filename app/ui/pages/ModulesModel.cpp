/*
 * Keeps the shown tab and the download flag, and checks or reshapes names and values for the page.
 * A tab name must pass is_tab before set_shown_tab stores it. After that, show_tab requests a
 * swap, while take_whole, reading a map shaped like state(), has the tab shown at once.
 */
#include "app/ui/pages/ModulesModel.h"
#include <cmath>

bool ModulesModel::is_tab(const QString& name) {
    for (const char* t : TABS)
        if (name == QLatin1String(t)) return true;
    return false;
}

QString ModulesModel::card_name(const QString& key, const QSet<QString>& taken) {
    QString base = key;
    base.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..")) base = QStringLiteral("Module");
    QString unique = base;
    // Numbers start at 2: key "a/b" with "a_b" and "a_b_2" taken gives "a_b_3".
    for (int n = 2; taken.contains(unique); ++n) unique = base + QStringLiteral("_%1").arg(n);
    return unique;
}

bool ModulesModel::controls_fit(const QVariantList& controls) {
    if (controls.size() != 7) return false;
    // No conversion is tried for the flags, so an int 1 is refused.
    for (int i = 0; i < 5; ++i)
        if (controls[i].typeId() != QMetaType::Bool) return false;
    for (int i = 5; i < 7; ++i)
        if (!controls[i].canConvert<double>() || !std::isfinite(controls[i].toDouble())) return false;
    return true;
}

void ModulesModel::set_download_running(bool on) {
    if (_download_running == on) return;
    _download_running = on;
    emit download_running_changed();
}

void ModulesModel::set_shown_tab(const QString& name) {
    if (_shown_tab == name) return;
    _shown_tab = name;
    emit shown_tab_changed();
}

void ModulesModel::show_tab(const QString& name) {
    if (!is_tab(name)) return;
    set_shown_tab(name);
    // Emitted even if this tab is already shown.
    emit tab_requested(name);
}

QVariantMap ModulesModel::state() const { return {{QStringLiteral("tab"), _shown_tab}}; }

// The tab changes at once only when it differs: a swap to the same tab runs on.
void ModulesModel::take_whole(const QVariantMap& state) {
    const QString tab = state.value(QStringLiteral("tab")).toString();
    // A map without "tab" yields an empty name, which is_tab refuses.
    if (!is_tab(tab) || tab == _shown_tab) return;
    set_shown_tab(tab);
    emit tab_taken(tab);
}
