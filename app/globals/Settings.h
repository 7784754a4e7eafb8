#pragma once
// The settings store: one JSON object in "settings.json", cached in memory
// and written whole at every save.
#include "engine/Node.h"
#include <QVariantMap>

class Settings : public Node {
    Q_OBJECT
public:
    using Node::Node;
    static constexpr const char* SETTINGS_PATH = "settings.json";
    static constexpr const char* SAVE_FAILED_TEXT = "Settings could not be saved.";
    static constexpr const char* READ_FAILED_TEXT = "Settings could not be read; the defaults are used until they are saved again.";

    QVariantMap values;

    void load_settings();
    // Whether "settings.json" now holds `values`; a failure is also shown as an alert.
    Q_INVOKABLE bool save();
    // Qt's containers copy on write, so the copy is independent at every depth.
    Q_INVOKABLE QVariantMap get_values() const { return values; }
    Q_INVOKABLE QVariant get_value(const QString& key, const QVariant& default_value = {}) const { return values.value(key, default_value); }
    Q_INVOKABLE bool set_values(const QVariantMap& new_values, bool save_now = true, bool merge = true);
    Q_INVOKABLE bool set_value(const QString& key, const QVariant& value, bool save_now = true);
    Q_INVOKABLE bool erase_value(const QString& key, bool save_now = true);

    void _enter_tree() override;

private:
    bool _loaded = false;
};
