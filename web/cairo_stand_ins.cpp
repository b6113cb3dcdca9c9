// What the page does where the desktop draws with cairo, which has no browser build here:
// the w key's window picture comes from the canvas itself (as a download), and the printed
// sheets (e) are drawn as SVG by the program's own painter, from the same layout.
#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <ctime>

#include "app/cut_files.h"
#include "app/window_picture.h"
#include "sheet/sheet.h"
#include "sheet/sheet_svg.h"

namespace {

// The canvas as drawn this frame (the drawing buffer is still whole inside the display
// callback), downloaded under the file's name.
EM_JS(int, pageDownloadCanvas, (const char* name), {
    var canvas = Module['canvas'];
    if (!canvas || !canvas.toBlob) return 0;
    var fileName = UTF8ToString(name);
    canvas.toBlob(function (blob) {
        var link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = fileName.substring(fileName.lastIndexOf('/') + 1);
        document.body.appendChild(link);
        link.click();
        link.remove();
    }, 'image/png');
    return 1;
});

}  // namespace

std::string windowPictureName(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
    return std::string("quorlin-window_") + stamp + ".png";
}

bool writeWindowPicture(AppState& state, const std::string& path) {
    if (!pageDownloadCanvas(path.c_str())) {
        reportNotWritten(state, path);
        return false;
    }
    reportWritten(state, path);
    return true;
}

SheetFormat sheetFormatOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return SheetFormat::unknown;
    std::string ending = path.substr(dot + 1);
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::pair<const char*, SheetFormat> known[] = {
        {"pdf", SheetFormat::pdf}, {"svg", SheetFormat::svg}, {"png", SheetFormat::png}};
    for (const auto& k : known)
        if (ending == k.first) return k.second;
    return SheetFormat::unknown;
}

const char* printedSheetEnding() { return "svg"; }

bool writeSheet(const Development& development, SheetKind kind, const SheetOptions& options, SheetFormat format,
                std::FILE* out, std::string& problem) {
    if (format == SheetFormat::svg) return writeSheetSvg(development, kind, options, out, problem);
    problem = "the page prints SVG sheets; PDF and PNG sheets are made by the desktop program";
    return false;
}
