#include "app/startup.h"

#include <GL/freeglut.h>

#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "app/callbacks.h"
#include "app/cut_files.h"
#include "app/export_command.h"
#include "app/shape_controls.h"
#include "engine/cut_engine.h"
#include "platform/x_display.h"
#include "render/camera.h"
#include "texture/picture_files.h"

namespace {

struct TextureFile {
    const char* name;
    int32_t wrap;
};

void loadTexture(Velmar::Texture& texture, const TextureFile& file) {
    // A missing or unreadable file leaves the texture empty; the program runs on, and says so.
    const std::string path = picturePath(file.name);
    if (texture.loadImage(path.c_str(), file.wrap, GL_LINEAR, 0, 0) < 0)
        std::fprintf(stderr, "quorlin: could not read the picture %s\n", absolutePath(path).c_str());
}

// The window's command line: at most one cut file, and the X toolkit's own options, which
// glutInit takes; -display also names the display to check.
struct WindowCommandLine {
    std::string cutFile;
    std::string display;
    std::string problem;  // one line, empty when the command line is good
};

bool takesValue(const std::string& arg) { return arg == "-display" || arg == "-geometry"; }

bool isToolkitSwitch(const std::string& arg) {
    return arg == "-direct" || arg == "-indirect" || arg == "-iconic" || arg == "-gldebug" || arg == "-sync";
}

WindowCommandLine readWindowCommandLine(int argc, char** argv) {
    WindowCommandLine line;
    for (int i = 1; i < argc && line.problem.empty(); ++i) {
        const std::string arg = argv[i];
        if (takesValue(arg)) {
            if (i + 1 >= argc) line.problem = arg + " needs a value";
            else if (arg == "-display") line.display = argv[i + 1];
            ++i;
        } else if (isToolkitSwitch(arg)) {
            continue;
        } else if (isExportOption(arg)) {
            line.problem = arg + " only goes with --export-net or --export-tiling";
        } else if (!arg.empty() && arg[0] == '-') {
            line.problem = "unknown option " + arg + " (quorlin --help lists the options)";
        } else if (line.cutFile.empty()) {
            line.cutFile = arg;
        } else {
            line.problem = "more than one cut file given: '" + line.cutFile + "' and '" + arg + "'";
        }
    }
    return line;
}

// The cut file read into a scratch engine, with nothing said but what is wrong with it, so
// that a bad file is told before the display, even where there is none.
bool cutFileReadable(const std::string& path) {
    CutEngine scratch;
    std::ostringstream ignored;
    std::string message;
    const bool loaded = readCutFileAside(path, scratch, false, ignored, message);
    if (!loaded) std::fprintf(stderr, "quorlin: %s\n", message.c_str());
    return loaded;
}

}  // namespace

void initScene(AppState& state) {
    for (int i = 0; i < 4; ++i) state.rotatedVertices[i] = state.solidVertices[i];
    for (int i = 0; i < 4; ++i) loadTexture(state.faceTextures[i], {kFacePictureFiles[i], GL_REPEAT});
    for (int i = 0; i < 3; ++i) loadTexture(state.buttonTextures[i], {kButtonPictureFiles[i], GL_CLAMP});
}

int startQuorlin(int* argc, char** argv) {
    double shape[3];
    bool shapeGiven = false;
    if (!takeShapeOption(argc, argv, shape, shapeGiven)) return 1;
    if (shapeGiven) showShape(appState, shape);
    const WindowCommandLine line = readWindowCommandLine(*argc, argv);
    if (!line.problem.empty()) {
        std::fprintf(stderr, "quorlin: %s\n", line.problem.c_str());
        return 1;
    }
    if (!line.cutFile.empty() && !cutFileReadable(line.cutFile)) return 1;
    const std::string noDisplay = displayProblem(line.display);
    if (!noDisplay.empty()) {
        std::fprintf(stderr, "%s\n", noDisplay.c_str());
        return 1;
    }
    if (!line.cutFile.empty() && !showCutFile(appState, cutEngine, line.cutFile, 0)) return 1;
    appState.startHint = line.cutFile.empty() ? 1 : 0;
    glutInit(argc, argv);
    glutInitWindowPosition(100, 50);
    glutInitWindowSize(640, 480);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutCreateWindow("Quorlin");
    releaseCheckedDisplay();
    registerCallbacks();
    initScene(appState);
    glClearColor(0.9f, 0.9f, 0.9f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    setViewAndCamera(640, 480, kStartFarPlane);
    glutMainLoop();
    return 0;
}
