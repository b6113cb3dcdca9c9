/*
 * Names and writes the w key's picture. It refuses a window of no size, opens the file, writes the
 * PNG, closes the file, and puts success or failure on the status line.
 */
#include "app/window_picture.h"

#include <cstdio>

#include "app/cut_files.h"
#include "app/output_file.h"
#include "files/file_names.h"
#include "platform/platform.h"

std::string windowPictureName(std::time_t now) { return timeStampedName("quorlin-window", localTimeOf(now), "png"); }

bool writeWindowPicture(AppState& state, const std::string& path) {
    const int32_t width = state.windowWidth, height = state.windowHeight;
    if (width <= 0 || height <= 0) return false;
    std::FILE* file = openOutputFile(path);
    bool written = file && writeWindowPng(width, height, file);
    // The file is closed even after a failed write, and a failed close also counts as not written.
    written = closeOutputFile(file, path) && written;
    if (!written) {
        showNotWritten(state, path);
        return false;
    }
    reportWritten(state, path);
    return true;
}
