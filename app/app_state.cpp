/*
 * Defines the single global application state and cut engine, both built before main.
 */
#include "app/app_state.h"

AppState appState;
CutEngine cutEngine;
