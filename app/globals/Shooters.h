#pragma once
// The shooter roster ("shooters.json"), the per-shooter choices shared by the
// whole program, and the hand-over of the coming match's shooters and
// settings to the match runner.
//
// Records are QVariantMaps. Qt's containers are values (copy on write), so
// the lists given out here are the caller's own; a caller that changes the
// roster writes it back with set_shooters, or changes `shooters` in place.
#include "engine/Node.h"
#include <QVariantList>

class Shooters : public Node {
    Q_OBJECT
public:
    using Node::Node;

    // When a shooter sees the target zones.
    enum Vitals { IMPACT = 0,
                  ALWAYS = 1,
                  NEVER = 2,
                  BESTSHOT = 3 };
    Q_ENUM(Vitals)
    // Which of a scene's zoom settings applies ("in", "normal", "out").
    enum Zoom { IN = 0,
                NORMAL = 1,
                OUT = 2 };
    Q_ENUM(Zoom)
    static constexpr Zoom ZOOM_DEFAULT = NORMAL;
    static constexpr int DEFAULT_ARROW_COUNT = 5;
    static constexpr const char* SHOOTERS_PATH = "shooters.json";
    // {"label", "value"} per value, in value order, for drop-down lists.
    static const QVariantList VITALS_OPTIONS;
    static const QVariantList ZOOM_OPTIONS;

    QVariantList shooters;
    int arrows_per_round = DEFAULT_ARROW_COUNT;
    int max_arrows = 0;      // 0: every scene of the module
    int shooting_time = 0;   // minutes; 0 or less: no limit
    bool quick_shoot = false;
    QVariantList match_shooters;

    void load_shooters();
    // Replaces the roster and writes it; gives whether the file was written.
    bool set_shooters(const QVariantList& new_shooters);
    void quick_shoot_setup_with_list(const QVariantList& match_list);
    void quick_shoot_setup();
    QVariantList get_selected_shooters() const;

    void _enter_tree() override;

private:
    void prepare_quick_shoot(const QVariantList& list);
    bool _loaded = false;
};
