#include "app/export_command.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/cut_files.h"
#include "app/output_file.h"
#include "app/status_line.h"
#include "engine/cut_file.h"

namespace {

int refuse(const std::string& why) {
    std::fprintf(stderr, "quorlin: %s\n", why.c_str());
    return 1;
}

bool readEdge(const char* text, double& edge) {
    char* end = nullptr;
    edge = std::strtod(text, &end);
    return end != text && *end == '\0' && edge >= kMinEdgeMm && edge <= kMaxEdgeMm;
}

std::string timedName(const char* what, const char* ending, std::time_t now) {
    std::tm t{};
    localtime_r(&now, &t);
    char name[96];
    std::snprintf(name, sizeof name, "quorlin-%s_%04d%02d%02d_%02d%02d%02d.%s", what, t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, ending);
    return name;
}

}  // namespace

bool writeSheetFile(AppState& state, const CutEngine& engine, SheetKind kind, const SheetOptions& options,
                    const std::string& path) {
    const SheetFormat format = sheetFormatOf(path);
    if (format == SheetFormat::unknown) {
        std::fprintf(stderr, "quorlin: %s: the output must end in .pdf, .svg or .png\n", path.c_str());
        reportNotWritten(state, path);
        return false;
    }
    std::FILE* file = openOutputFile(path);
    std::string problem;
    bool drawn = file && writeSheet(engine, kind, options, format, file, problem);
    if (file && !drawn) std::fprintf(stderr, "quorlin: could not write %s: %s\n", path.c_str(), problem.c_str());
    const bool closed = closeOutputFile(file, path);
    if (!drawn || !closed) {
        if (file) unlink(path.c_str());
        reportNotWritten(state, path);
        return false;
    }
    reportWritten(state, path);
    return true;
}

int runExportCommand(int argc, char** argv) {
    if (argc < 2) return -1;
    const std::string mode = argv[1];
    if (mode != "--export-net" && mode != "--export-tiling") return -1;
    SheetOptions options;
    std::string out, cut;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--edge-mm") {
            if (i + 1 >= argc || !readEdge(argv[i + 1], options.edgeMm))
                return refuse("--edge-mm needs a length in millimetres from 5 to 1000");
            ++i;
        } else if (arg == "--page") {
            const std::string page = i + 1 < argc ? argv[i + 1] : "";
            if (page != "a4" && page != "letter") return refuse("--page needs a4 or letter");
            options.letter = page == "letter";
            ++i;
        } else if (arg == "--no-texture") {
            options.texture = false;
        } else if (arg == "--no-tabs") {
            options.tabs = false;
        } else if (!arg.empty() && arg[0] == '-') {
            return refuse("unknown option " + arg);
        } else if (out.empty()) {
            out = arg;
        } else if (cut.empty()) {
            cut = arg;
        } else {
            return refuse("more than one output and one cut file given");
        }
    }
    if (out.empty() || cut.empty()) return refuse("usage: quorlin " + mode + " OUT.pdf|.svg|.png CUT.json [options]");
    if (sheetFormatOf(out) == SheetFormat::unknown) return refuse(out + ": the output must end in .pdf, .svg or .png");
    CutEngine engine;
    std::string message;
    if (!loadCutFile(cut, engine, message)) return refuse(message);
    if (!engine.isCutComplete()) return refuse("cut file '" + cut + "': the cut is not complete, so it has no development");
    engine.buildDevelopment();
    options.picturePath = picturePath("tex1.png");
    AppState state;
    return writeSheetFile(state, engine, mode == "--export-net" ? SheetKind::net : SheetKind::tiling, options, out) ? 0 : 1;
}

void exportCurrentDevelopment(AppState& state, const CutEngine& engine, std::time_t now) {
    if (engine.regions.empty()) {
        showStatus(state, "Nothing to print: the cut has no development yet.", state.lastTick);
        return;
    }
    SheetOptions options;
    options.picturePath = picturePath("tex" + std::to_string(state.faceTextureIndex + 1) + ".png");
    if (writeSheetFile(state, engine, SheetKind::net, options, timedName("net", "pdf", now)))
        writeSheetFile(state, engine, SheetKind::tiling, options, timedName("tiling", "pdf", now));
}
