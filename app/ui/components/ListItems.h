#pragma once
class QQuickItem;

// Takes every child out of `parent` at once and frees it at the end of the
// frame, so a list can be refilled in the same frame.
void free_list_items(QQuickItem* parent);
