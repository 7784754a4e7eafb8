#pragma once
// Shared by the core tests: an instance started after its files are in
// place, and the file helpers.
#include "TestFiles.h"
#include "TestInstance.h"
#include <QJsonDocument>
#include <memory>

namespace core_test {

// `before_start` may put files into the user data folder before Main loads them.
inline std::unique_ptr<TestInstance> instance(const std::function<void(const QString& user_dir)>& before_start = {}, bool remote = false) {
    auto t = std::make_unique<TestInstance>(remote, false);
    if (before_start) before_start(t->user_dir());
    t->start();
    return t;
}

}   // namespace core_test
