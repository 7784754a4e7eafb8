#include "app/globals/Settings.h"
#include "app/globals/Alerts.h"
#include "app/globals/Files.h"
#include "app/globals/Globals.h"
#include "app/globals/Services.h"
#include "app/globals/JsonText.h"
#include "engine/SceneRegistry.h"
#include <QFileInfo>

VELMO_SCENE("app/globals/Settings", Settings);

// Loaded once, on the first entry: Main adds Files before Settings.
void Settings::_enter_tree() {
    if (_loaded) return;
    _loaded = true;
    load_settings();
}

void Settings::load_settings() {
    values.clear();
    Services* s = services_of(this);
    if (!s || !s->Files) return;
    if (!QFileInfo(s->Files->user_path(QLatin1String(SETTINGS_PATH))).isFile()) return;
    const QByteArray text = s->Files->read_json_text(QLatin1String(SETTINGS_PATH));
    const auto read = JsonText::object(text, QLatin1String(SETTINGS_PATH));
    if (read) {
        values = *read;
        return;
    }
    // The remote's copy is the simulator's; the simulator tells its own user.
    if (!globals_of(this)->is_remote()) globals_of(this)->alerts()->show_alert(QLatin1String(READ_FAILED_TEXT));
}

bool Settings::save() {
    Services* s = services_of(this);
    if (!s || !s->Files) {
        qCritical("Settings.save(): Files global unavailable; settings not written.");
        return false;
    }
    if (s->Files->write_json(QLatin1String(SETTINGS_PATH), values)) return true;
    globals_of(this)->alerts()->show_alert(QLatin1String(SAVE_FAILED_TEXT));
    return false;
}

bool Settings::set_values(const QVariantMap& new_values, bool save_now, bool merge) {
    if (merge) {
        for (auto it = new_values.cbegin(); it != new_values.cend(); ++it) values.insert(it.key(), it.value());
    } else {
        values = new_values;
    }
    return save_now ? save() : true;
}

bool Settings::set_value(const QString& key, const QVariant& value, bool save_now) {
    values.insert(key, value);
    return save_now ? save() : true;
}

bool Settings::erase_value(const QString& key, bool save_now) {
    values.remove(key);
    return save_now ? save() : true;
}
