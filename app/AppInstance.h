#pragma once
// Builds one instance of the program: a scene tree whose context is the
// program's Globals, with the edition's user data folder and the program's own
// data pack mounted. Shared by main(), the test instances and the benchmarks.
#include "app/AppOptions.h"
#include <memory>

class SceneTree;

std::unique_ptr<SceneTree> make_app_instance(const AppOptions& options = {});
