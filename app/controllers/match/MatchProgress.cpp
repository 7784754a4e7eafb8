#include "app/controllers/match/MatchProgress.h"

MatchProgress::Next MatchProgress::advance(int shooter_count, int total_shots, int arrows_per_round, int round_count,
                                           const std::function<bool()>& time_exceeded) {
    if (current_shooter < shooter_count - 1) {
        ++current_shooter;
        return Next::Turn;
    }
    current_shooter = 0;
    ++current_scene;
    if (current_scene >= total_shots || (time_exceeded && time_exceeded())) return Next::Final;
    if (current_arrow == arrows_per_round - 1) {
        current_arrow = 0;
        if (current_round == round_count - 1) return Next::Final;
        ++current_round;
        return Next::PostRound;
    }
    ++current_arrow;
    return Next::Turn;
}

int MatchProgress::total_shots(int scene_count, int max_arrows) {
    return (max_arrows > 0 && max_arrows < scene_count) ? max_arrows : scene_count;
}

int MatchProgress::round_count(int total_shots, int arrows_per_round) {
    if (arrows_per_round < 1) return 0;
    return (total_shots + arrows_per_round - 1) / arrows_per_round;
}
