#pragma once
// Printed sheets from the command line, without a display, and from the window's keys.
#include <ctime>
#include <string>

#include "app/app_state.h"
#include "engine/cut_engine.h"
#include "sheet/sheet.h"

// quorlin --export-net|--export-tiling OUT CUT.json [--edge-mm L] [--page a4|letter]
// [--no-texture] [--no-tabs]. Returns -1 when the command line asks for no export, else the
// process's exit status: 0 written, 1 bad input (one line on standard error saying why).
int runExportCommand(int argc, char** argv);

// Writes one sheet to `path` through openOutputFile; a failed sheet leaves no file.
bool writeSheetFile(AppState& state, const CutEngine& engine, SheetKind kind, const SheetOptions& options,
                    const std::string& path);

// The e key: the net and the tiling sheet of the current development as PDF files in the
// working directory, with the face picture on show.
void exportCurrentDevelopment(AppState& state, const CutEngine& engine, std::time_t now);
