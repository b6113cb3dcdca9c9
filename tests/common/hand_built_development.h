#pragma once
// A development a test fills in by hand, kept in the engine as its current one.
#include <memory>

#include "spread/development.h"

// A copy of the engine's current development, put in its place and returned for editing.
inline Development& handBuiltDevelopment(CutEngine& engine) {
    auto development = std::make_shared<Development>(currentDevelopment(engine));
    engine.development = development;
    return *development;
}
