#pragma once
#include "engine/Node.h"

// Run-time flags that one page sets and another reads later; never stored.
class Flags : public Node {
    Q_OBJECT
public:
    using Node::Node;
    bool booted = false;
    bool scrolling = false;
    QString modules_tab;
    QString collection_edit_key;
    QString last_saved_collection_key;
    QString last_selected_module_path;
    bool module_download_or_remove_pending_restart = false;
    bool internet_checked = false;
    bool internet_online = false;
    bool downloads_prompt_shown = false;
};
