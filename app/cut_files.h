#pragma once
// Cut files in the window and on the command line: a file shown as the current cut, the current
// cut saved, the gallery stepped through, and where the program's own files and the files it
// writes are.
#include <ctime>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "engine/cut_engine.h"

// The folder of the program's pictures and gallery: the folder of its executable in a build,
// the installed data folder beside it otherwise.
std::string dataFolder();

// Where the picture `name` is read from: the working directory when it holds one, else the data
// folder.
std::string picturePath(const std::string& name);

// The gallery's cut files, sorted by name.
std::vector<std::string> galleryFiles();

// `path` made absolute against the working directory, for messages.
std::string absolutePath(const std::string& path);

// Every cut that arrives whole (a cut file, the gallery, a link) comes in here: `arrived`
// replaces the current cut, its lines become the undo history as if drawn one by one, and a
// complete cut is developed.
void showArrivedCut(AppState& state, CutEngine& engine, CutEngine&& arrived);

// Loads the cut file as the current cut through showArrivedCut. False, with one line on
// standard error naming the file and what is wrong, changes nothing.
bool showCutFile(AppState& state, CutEngine& engine, const std::string& path, unsigned nowMs);

// The same for the text of a cut file that came another way (a link); `source` names it in
// the messages.
bool showCutText(AppState& state, CutEngine& engine, const std::string& text, const std::string& source,
                 unsigned nowMs);

// "quorlin-cut_%04d%02d%02d_%02d%02d%02d.json" from the local time t.
std::string cutFileName(const std::tm& t);

// The s key: writes the finished strokes to a cut file in the working directory.
bool saveCurrentCut(AppState& state, const CutEngine& engine, std::time_t now);

// The g (step 1) and G (step -1) keys: shows the next or previous cut of the gallery.
bool stepGallery(AppState& state, CutEngine& engine, int step);

// Writes `text` to `path` through openOutputFile. Prints the written file's path on standard
// output and says it on the status line; a file that cannot be written is said as well.
bool writeOutputText(AppState& state, const std::string& path, const std::string& text);

// A written file: its path on standard output and on the status line.
void reportWritten(AppState& state, const std::string& path);
// A file that could not be written, on the status line (the console already has the reason).
void showNotWritten(AppState& state, const std::string& path);
