#pragma once
// The four counters of a match and how they move after the score page of a
// shot: the next shooter, the next scene index, the page after the round or
// the end of the match.
#include <functional>

struct MatchProgress {
    int current_shooter = 0;
    int current_scene = 0;   // 0-based shot of the match
    int current_arrow = 0;   // 0-based arrow within the round
    int current_round = 0;

    enum class Next { Turn,
                      PostRound,
                      Final };

    // `time_exceeded` is asked only after the last shooter's shot at a scene index.
    Next advance(int shooter_count, int total_shots, int arrows_per_round, int round_count,
                 const std::function<bool()>& time_exceeded);
    void reset() { *this = MatchProgress{}; }

    // Shots per shooter: every scene, or `max_arrows` when that is lower.
    static int total_shots(int scene_count, int max_arrows);
    static int round_count(int total_shots, int arrows_per_round);
};
