/*
 * Sets the seed once, in the constructor, from two clocks.
 */
#include "app/globals/Constants.h"
#include "engine/SceneRegistry.h"
#include <QDateTime>
#include <chrono>

VELMO_SCENE("app/globals/Constants", Constants);

Constants::Constants(QQuickItem* parent) : Node(parent) {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    // 5000 ms and 1234567 ticks give 5000 + 567 = 5567.
    SEED = double(QDateTime::currentMSecsSinceEpoch()) + double(us % 1000);
}
