/*
 * Finds the program's data folder and its gallery, and brings cuts into the window from a file or
 * from text, saves the current cut and reports written files. Each load goes first into a scratch
 * engine, so a file that fails leaves the current cut and shape as they were. A loaded cut
 * replaces the engine through showArrivedCut, which records its lines for undo and develops it
 * when complete. Written text goes through writeOutputText, which reports the absolute path on
 * standard output and the status line. stepGallery keeps galleryIndex and wraps around the sorted
 * list of gallery files.
 */
#include "app/cut_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "app/output_file.h"
#include "app/shape_controls.h"
#include "app/status_line.h"
#include "app/undo.h"
#include "engine/cut_file.h"
#include "files/file_names.h"
#include "spread/development.h"
#include "texture/picture_files.h"

#ifndef QUORLIN_DATA_FROM_PROGRAM
// The installed data folder, relative to the executable's folder; the build may define another.
#define QUORLIN_DATA_FROM_PROGRAM "../share/quorlin"
#endif

namespace {

// True only when stat succeeds and the path is a regular file; stat follows symbolic links, so a
// link to a file counts, while a folder or a missing path does not.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Reads the executable's path from /proc/self/exe. readlink writes no terminator, so the returned
// length bounds the string. A failed read gives the working folder "."; an executable directly
// under the root, such as "/quorlin" with its slash at 0, gives "/".
std::string programFolder() {
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return ".";
    const std::string path(buffer, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

// Strips the folder and the last ending: "/d/gallery/star.json" gives "star", and a name with no
// dot comes back whole.
std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// The first face picture beside the executable marks the program's own folder. Otherwise the
// relative installed folder is appended, not resolved.
std::string dataFolder() {
    const std::string program = programFolder();
    if (isRegularFile(program + "/" + kFacePictureFiles[0])) return program;
    return program + "/" + QUORLIN_DATA_FROM_PROGRAM;
}

// A regular file under `name` relative to the working directory wins over the data folder's copy.
std::string picturePath(const std::string& name) {
    if (isRegularFile(name)) return name;
    return dataFolder() + "/" + name;
}

// A missing gallery folder gives an empty list. readdir returns entries in no set order, so the
// sort fixes the order that g and G step through.
std::vector<std::string> galleryFiles() {
    const std::string folder = dataFolder() + "/gallery";
    std::vector<std::string> files;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return files;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // Keeps only regular files whose names end in ".json" and are longer than the ending, so a
        // file named just ".json" is skipped.
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0 && isRegularFile(folder + "/" + name))
            files.push_back(folder + "/" + name);
    }
    closedir(dir);
    std::sort(files.begin(), files.end());
    return files;
}

std::string absolutePath(const std::string& path) {
    // A path that starts with a slash comes back as given. If the working folder cannot be read,
    // the relative path comes back unchanged.
    if (!path.empty() && path[0] == '/') return path;
    char folder[4096];
    if (getcwd(folder, sizeof folder) == nullptr) return path;
    // The root folder (the page's) already ends in its slash.
    const std::string base = folder;
    // Joins with exactly one slash: "/" and "a.json" give "/a.json", while "/home/x" and "a.json"
    // give "/home/x/a.json".
    return base.back() == '/' ? base + path : base + "/" + path;
}

namespace {

// The one place a load's outcome is shown. A failure goes to standard error and the status line
// and leaves engine untouched; a success moves the scratch engine in.
bool showLoaded(AppState& state, CutEngine& engine, bool loaded, CutEngine&& cut, const std::string& message,
                unsigned nowMs) {
    if (!loaded) {
        std::fprintf(stderr, "quorlin: %s\n", message.c_str());
        showStatus(state, "Not loaded: " + message, nowMs);
        return false;
    }
    showArrivedCut(state, engine, std::move(cut));
    return true;
}

}  // namespace

void showArrivedCut(AppState& state, CutEngine& engine, CutEngine&& arrived) {
    engine = std::move(arrived);
    // Only finished strokes are kept from the arriving cut; any stroke in progress is dropped.
    engine.currentStroke.clearStroke();
    recordArrivedCut(state, engine);
    // The dump's region selection starts again from the first region of the new cut.
    state.dumpRegion = 0;
    // The clock is set back to zero only when a development was actually built (a non-zero
    // result).
    if (engine.isCutComplete() && buildDevelopment(engine) != 0) state.animClock = 0;
}

namespace {
// A cut that names a shape shows it; without one the shape shown stays.
void showNamedShape(AppState& state, bool loaded, const double shape[3]) {
    // Callers start shape at all zeros, so a positive first proportion means the cut named a
    // shape.
    if (loaded && shape[0] > 0.0) showShape(state, shape);
}
}  // namespace

bool showCutFile(AppState& state, CutEngine& engine, const std::string& path, unsigned nowMs) {
    CutEngine cut;
    std::string message;
    double shape[3] = {0.0, 0.0, 0.0};
    const bool loaded = loadCutFile(path, cut, message, shape);
    showNamedShape(state, loaded, shape);
    // The shape is applied only after a successful load, so a failed file changes neither the
    // shape nor the cut.
    return showLoaded(state, engine, loaded, std::move(cut), message, nowMs);
}

bool showCutText(AppState& state, CutEngine& engine, const std::string& text, const std::string& source,
                 unsigned nowMs) {
    CutEngine cut;
    std::string problem;
    double shape[3] = {0.0, 0.0, 0.0};
    const bool loaded = loadCutText(text, cut, problem, shape);
    showNamedShape(state, loaded, shape);
    // The problem is prefixed with `source` and a colon, so the messages say where the text came
    // from.
    return showLoaded(state, engine, loaded, std::move(cut), source + ": " + problem, nowMs);
}

std::string cutFileName(const std::tm& t) { return timeStampedName("quorlin-cut", t, "json"); }

bool saveCurrentCut(AppState& state, const CutEngine& engine, std::time_t now) {
    // Only finished strokes count, so a line still being drawn leaves nothing to save. The file
    // also records the solid's current proportions.
    if (engine.strokes.empty()) {
        showStatus(state, "Nothing to save: no line is finished yet.", state.lastTick);
        return false;
    }
    return writeOutputText(state, cutFileName(localTimeOf(now)), cutFileText(engine, state.solid.proportions));
}

bool stepGallery(AppState& state, CutEngine& engine, int step) {
    // The folder is read afresh on every step, so files added or removed while the program runs
    // are seen, and the index refers to the current list.
    const std::vector<std::string> files = galleryFiles();
    if (files.empty()) {
        std::fprintf(stderr, "quorlin: no gallery of cuts in %s/gallery\n", dataFolder().c_str());
        showStatus(state, "No gallery of cuts was found.", state.lastTick);
        return false;
    }
    const int count = static_cast<int>(files.size());
    // From no gallery cut yet (-1), g shows the first and G the last.
    int next = state.galleryIndex < 0 ? (step > 0 ? 0 : count - 1) : state.galleryIndex + step;
    // Wraps both ways. With 5 files, index 4 plus 1 gives 0. Index 0 minus 1 gives -1, and ((-1 %
    // 5) + 5) % 5 turns that into 4; C++'s % keeps the sign of a negative left side, hence the
    // added count.
    next = ((next % count) + count) % count;
    if (!showCutFile(state, engine, files[static_cast<size_t>(next)], state.lastTick)) return false;
    // galleryIndex changes only after a successful load; a file that fails keeps the index where
    // it was.
    state.galleryIndex = next;
    showStatus(state,
               "Gallery " + std::to_string(next + 1) + "/" + std::to_string(count) + ": " +
                   baseName(files[static_cast<size_t>(next)]),
               state.lastTick);
    return true;
}

void reportWritten(AppState& state, const std::string& path) {
    const std::string where = absolutePath(path);
    std::cout << "wrote " << where << std::endl;
    showStatus(state, "Wrote " + where, state.lastTick);
}

void showNotWritten(AppState& state, const std::string& path) {
    showStatus(state, "Could not write " + absolutePath(path) + " (see the console)", state.lastTick);
}

bool writeOutputText(AppState& state, const std::string& path, const std::string& text) {
    std::FILE* file = openOutputFile(path);
    // An unopened file is still handed to closeOutputFile, and its result alone decides which
    // report follows.
    if (file) std::fputs(text.c_str(), file);
    if (!closeOutputFile(file, path)) {
        showNotWritten(state, path);
        return false;
    }
    reportWritten(state, path);
    return true;
}
