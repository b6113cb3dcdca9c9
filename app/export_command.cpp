/*
 * Handles help on the command line, export of printed sheets with no window, and the e key's
 * export from the window. runExportCommand finds exactly one export mode, parses the options and
 * two plain arguments, then loads and develops the cut with its console report set aside. It
 * writes one sheet through writeSheetFile, which checks the ending, draws into a file from
 * openOutputFile and removes that file when drawing or closing fails. The e key writes the net
 * first and the tiling sheet only after the net succeeds.
 */
#include "app/export_command.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

#include "app/cut_files.h"
#include "app/output_file.h"
#include "app/status_line.h"
#include "engine/cut_file.h"
#include "files/file_names.h"
#include "platform/platform.h"
#include "texture/picture_files.h"
#include "spread/development.h"

namespace {

const char* const kHelp =
    "usage: quorlin [CUT.json]\n"
    "       quorlin --export-net|--export-tiling OUT.pdf|.svg|.png CUT.json [options]\n"
    "\n"
    "  CUT.json              start with this cut drawn, developed when it is complete\n"
    "  --export-net OUT      write the development's net (to cut out and fold) to OUT, no window\n"
    "  --export-tiling OUT   write a sheet of the development's copies tiling the plane to OUT\n"
    "  --edge-mm L           export: a face's edge on paper in millimetres, 5 to 1000 (net 60, tiling 30)\n"
    "                        (for another --shape, its longest edge)\n"
    "  --page a4|letter      export: the paper size (a4)\n"
    "  --no-texture          export: flat light grey instead of the face picture\n"
    "  --no-tabs             export: no glue tabs on the net\n"
    "  --verbose             export: print the development's report as the window does\n"
    "  --shape A:B:C         the solid: a tetrahedron with four congruent faces, its vertices\n"
    "                        alternate corners of an A x B x C box (1:1:1, the regular one)\n"
    "  -display NAME         the X display to open (default: DISPLAY)\n"
    "  -h, --help            print this help and exit\n"
    "\n"
    "OUT's ending chooses the format. Files are written to the folder quorlin is started from.\n"
    "In the window, ? or F1 lists the keys.\n";

bool isExportMode(const std::string& arg) { return arg == "--export-net" || arg == "--export-tiling"; }

// Prints the reason on standard error and gives exit status 1, for runExportCommand to return at
// once.
int refuse(const std::string& why) {
    std::fprintf(stderr, "quorlin: %s\n", why.c_str());
    return 1;
}

// strtod must consume at least one character and the whole text, so "60mm" and "" fail. The value
// must then lie within kMinEdgeMm to kMaxEdgeMm inclusive, and a NaN fails both comparisons. edge
// is written before the check, even on failure.
bool readEdge(const char* text, double& edge) {
    char* end = nullptr;
    edge = std::strtod(text, &end);
    return end != text && *end == '\0' && edge >= kMinEdgeMm && edge <= kMaxEdgeMm;
}

}  // namespace

bool readCutFileAside(const std::string& path, CutEngine& engine, bool develop, std::ostream& report,
                      std::string& problem) {
    // cout's buffer is swapped for the report's while loading and developing, so anything the
    // engine prints to standard output is captured. The original buffer is restored before the
    // single return.
    std::streambuf* console = std::cout.rdbuf(report.rdbuf());
    const bool loaded = loadCutFile(path, engine, problem);
    if (loaded && develop && engine.isCutComplete()) buildDevelopment(engine);
    std::cout.rdbuf(console);
    return loaded;
}

bool isExportOption(const std::string& arg) {
    return isExportMode(arg) || arg == "--edge-mm" || arg == "--page" || arg == "--no-texture" ||
           arg == "--no-tabs" || arg == "--verbose";
}

int runHelpCommand(int argc, char** argv) {
    // Any -h or --help wins, wherever it stands; -1 tells the caller to go on.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
    return -1;
}

bool writeSheetFile(AppState& state, const CutEngine& engine, SheetKind kind, const SheetOptions& options,
                    const std::string& path) {
    const SheetFormat format = sheetFormatOf(path);
    if (format == SheetFormat::unknown) {
        std::fprintf(stderr, "quorlin: %s: the output must end in .pdf, .svg or .png\n", path.c_str());
        showNotWritten(state, path);
        return false;
    }
    std::FILE* file = openOutputFile(path);
    std::string problem;
    // drawn stays false when no file could be opened, so that case also ends as not written.
    bool drawn = file && drawPrintedSheet(currentDevelopment(engine), kind, options, format, file, problem);
    if (file && !drawn) std::fprintf(stderr, "quorlin: could not write %s: %s\n", path.c_str(), problem.c_str());
    // The file is closed even after a failed drawing, and only then is the partial file removed.
    const bool closed = closeOutputFile(file, path);
    if (!drawn || !closed) {
        if (file) unlink(path.c_str());
        showNotWritten(state, path);
        return false;
    }
    reportWritten(state, path);
    return true;
}

int runExportCommand(int argc, char** argv) {
    int modeAt = 0;
    // The first pass only finds the mode, so options may stand before or after it. A second mode
    // is refused.
    for (int i = 1; i < argc; ++i)
        if (isExportMode(argv[i])) {
            if (modeAt != 0) return refuse("give one of --export-net and --export-tiling");
            modeAt = i;
        }
    if (modeAt == 0) return -1;
    const std::string mode = argv[modeAt];
    SheetOptions options;
    bool verbose = false;
    std::string out, cut;
    // In the second pass, plain words are taken in order, first as the output and then as the cut
    // file. For example, `quorlin --export-net net.pdf star.json --page letter` writes net.pdf
    // from star.json.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i == modeAt) {
            continue;
        } else if (arg == "--edge-mm") {
            if (i + 1 >= argc || !readEdge(argv[i + 1], options.edgeMm))
                return refuse("--edge-mm needs a length in millimetres from 5 to 1000");
            ++i;
        } else if (arg == "--page") {
            // A missing value reads as empty and is refused the same way as a wrong one.
            const std::string page = i + 1 < argc ? argv[i + 1] : "";
            if (page != "a4" && page != "letter") return refuse("--page needs a4 or letter");
            options.letter = page == "letter";
            ++i;
        } else if (arg == "--no-texture") {
            options.texture = false;
        } else if (arg == "--no-tabs") {
            options.tabs = false;
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--shape") {
            std::string why = "needs three numbers A:B:C, such as 1:1:2";
            if (i + 1 >= argc || !parseShape(argv[i + 1], options.shape, why)) return refuse("--shape " + why);
            ++i;
        } else if (!arg.empty() && arg[0] == '-') {
            return refuse("unknown option " + arg + " (quorlin --help lists the options)");
        } else if (out.empty()) {
            out = arg;
        } else if (cut.empty()) {
            cut = arg;
        } else {
            return refuse("more than one output and one cut file given: '" + arg + "'");
        }
    }
    if (out.empty() || cut.empty()) return refuse("usage: quorlin " + mode + " OUT.pdf|.svg|.png CUT.json [options]");
    // The ending is checked before the cut is read, so a bad output name fails without loading
    // anything.
    if (sheetFormatOf(out) == SheetFormat::unknown) return refuse(out + ": the output must end in .pdf, .svg or .png");
    CutEngine engine;
    std::ostringstream report;
    std::string message;
    const bool loaded = readCutFileAside(cut, engine, true, report, message);
    // With --verbose, the report is printed even when the load failed, before the reason.
    if (verbose) std::cout << report.str() << std::flush;
    if (!loaded) return refuse(message);
    // readCutFileAside develops only complete cuts, so an incomplete one has nothing to draw.
    if (!engine.isCutComplete()) return refuse("cut file '" + cut + "': the cut is not complete, so it has no development");
    // The command line always uses the first face picture; the e key uses the picture chosen in
    // the window.
    options.picturePath = picturePath(kFacePictureFiles[0]);
    // writeSheetFile uses the state only for its status messages, so a fresh one serves here.
    AppState state;
    return writeSheetFile(state, engine, mode == "--export-net" ? SheetKind::net : SheetKind::tiling, options, out) ? 0 : 1;
}

void exportCurrentDevelopment(AppState& state, const CutEngine& engine, std::time_t now) {
    if (!isDeveloped(engine)) {
        showStatus(state, "Nothing to print: the cut has no development yet.", state.lastTick);
        return;
    }
    SheetOptions options;
    // Picture files are numbered from 1 while faceTextureIndex counts from 0, so index 0 gives
    // "tex1.png".
    options.picturePath = picturePath("tex" + std::to_string(state.faceTextureIndex + 1) + ".png");
    for (int k = 0; k < 3; ++k) options.shape[k] = state.solid.proportions[k];
    // One local time names both sheets, so the net and the tiling files share their time stamp.
    const std::tm local = localTimeOf(now);
    // The tiling sheet is tried only when the net was written.
    if (writeSheetFile(state, engine, SheetKind::net, options, timeStampedName("quorlin-net", local, printedSheetEnding())))
        writeSheetFile(state, engine, SheetKind::tiling, options,
                       timeStampedName("quorlin-tiling", local, printedSheetEnding()));
}
