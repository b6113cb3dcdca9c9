#pragma once
// The application state as the program starts: the solid shown unturned.
#include "app/app_state.h"

struct StartedAppState : AppState {
    StartedAppState() {
        for (int i = 0; i < kSolidVertexCount; ++i) rotatedVertices[i] = solidVertices[i];
    }
};
