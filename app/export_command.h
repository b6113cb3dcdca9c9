#pragma once
// Printed sheets from the command line, without a display, and from the window's keys.
#include <ctime>
#include <ostream>
#include <string>

#include "app/app_state.h"
#include "engine/cut_engine.h"
#include "sheet/sheet.h"

// quorlin --help (or -h) anywhere on the command line: every option, one line each, on
// standard output. Returns -1 when not asked for, else the exit status 0.
int runHelpCommand(int argc, char** argv);

// quorlin --export-net|--export-tiling OUT CUT.json [--edge-mm L] [--page a4|letter]
// [--no-texture] [--no-tabs] [--verbose]. Returns -1 when the command line asks for no export,
// else the process's exit status: 0 written, 1 bad input (one line on standard error saying
// why). Prints only the files written; with --verbose, the development's report before them.
int runExportCommand(int argc, char** argv);

// Reads the cut file into `engine`, and builds its development when `develop` and the cut is
// complete, with the console report going to `report` instead of standard output. False, with
// `problem` naming the file and what is wrong, when it cannot be read.
bool readCutFileAside(const std::string& path, CutEngine& engine, bool develop, std::ostream& report,
                      std::string& problem);

// The options that only an export takes, for the window's command line to refuse by name.
bool isExportOption(const std::string& arg);

// Writes one sheet to `path` through openOutputFile; a failed sheet leaves no file.
bool writeSheetFile(AppState& state, const CutEngine& engine, SheetKind kind, const SheetOptions& options,
                    const std::string& path);

// The e key: the net and the tiling sheet of the current development as PDF files in the
// working directory, with the face picture on show.
void exportCurrentDevelopment(AppState& state, const CutEngine& engine, std::time_t now);
