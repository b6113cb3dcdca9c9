// The page's side of the platform seam: the window picture is the canvas's own PNG, and the
// printed sheets are the SVG the program paints itself (there is no cairo in the browser). The
// files written reach the user as downloads (page_pre.js).
#include <emscripten.h>

#include <vector>

#include "platform/frame_counter.h"
#include "platform/platform.h"
#include "platform/x_display.h"
#include "sheet/sheet_svg.h"

namespace {

// The canvas as drawn this frame (the drawing buffer is still whole inside the display
// callback), encoded by the browser and held until it is copied out; its length, 0 for none.
EM_JS(int, pageEncodeCanvas, (), {
    var canvas = Module['canvas'];
    if (!canvas || !canvas.toDataURL) return 0;
    var url = canvas.toDataURL('image/png');
    var text = atob(url.substring(url.indexOf(',') + 1));
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    Module['encodedCanvas'] = bytes;
    return bytes.length;
});

EM_JS(void, pageTakeEncodedCanvas, (unsigned char* to), {
    HEAPU8.set(Module['encodedCanvas'], to);
    delete Module['encodedCanvas'];
});

}  // namespace

const char* printedSheetEnding() { return "svg"; }

bool drawPrintedSheet(const Development& development, SheetKind kind, const SheetOptions& options, SheetFormat format,
                      std::FILE* out, std::string& problem) {
    if (format == SheetFormat::svg) return writeSheetSvg(development, kind, options, out, problem);
    problem = "the page prints SVG sheets; PDF and PNG sheets are made by the desktop program";
    return false;
}

// The browser gives the canvas, and places full screen itself.
std::string displayProblem(const std::string&) { return ""; }
void releaseCheckedDisplay() {}
bool windowManagerRuns() { return true; }

// The page counts its frames as it draws them (gl_compat.cpp).
void countFrame(uint32_t) {}

void restWhileStill() {}

bool writeWindowPng(int32_t, int32_t, std::FILE* out) {
    const int length = pageEncodeCanvas();
    if (length <= 0) return false;
    std::vector<unsigned char> png(static_cast<size_t>(length));
    pageTakeEncodedCanvas(png.data());
    return std::fwrite(png.data(), 1, png.size(), out) == png.size();
}
