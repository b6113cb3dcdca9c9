#include "app/startup.h"

#include <GL/freeglut.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/callbacks.h"
#include "app/cut_files.h"
#include "engine/cut_engine.h"
#include "render/camera.h"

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

}  // namespace

void initScene(AppState& state) {
    for (int i = 0; i < 4; ++i) state.rotatedVertices[i] = state.solidVertices[i];
    const TextureFile faceFiles[4] = {
        {"tex1.png", GL_REPEAT}, {"tex2.png", GL_REPEAT}, {"tex3.png", GL_REPEAT}, {"tex4.png", GL_REPEAT}};
    const TextureFile buttonFiles[3] = {
        {"recut.png", GL_CLAMP}, {"reset.png", GL_CLAMP}, {"texturebutton.png", GL_CLAMP}};
    for (int i = 0; i < 4; ++i) loadTexture(state.faceTextures[i], faceFiles[i]);
    for (int i = 0; i < 3; ++i) loadTexture(state.buttonTextures[i], buttonFiles[i]);
}

int startQuorlin(int* argc, char** argv) {
    // A cut file alone on the command line is read before the display is opened, so a bad one
    // is told even where no display is.
    const bool cutFirst = *argc == 2 && argv[1][0] != '-';
    if (cutFirst && !showCutFile(appState, cutEngine, argv[1], 0)) return 1;
    glutInit(argc, argv);
    // What GLUT leaves of the command line: at most one cut file to start with.
    if (!cutFirst && (*argc > 2 || (*argc == 2 && argv[1][0] == '-'))) {
        std::fprintf(stderr, "usage: quorlin [CUT.json]\n"
                             "       quorlin --export-net|--export-tiling OUT.pdf|.svg|.png CUT.json [options]\n");
        return 1;
    }
    if (!cutFirst && *argc == 2 && !showCutFile(appState, cutEngine, argv[1], 0)) return 1;
    glutInitWindowPosition(100, 50);
    glutInitWindowSize(640, 480);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutCreateWindow("Quorlin");
    registerCallbacks();
    initScene(appState);
    glClearColor(0.9f, 0.9f, 0.9f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    setViewAndCamera(640, 480, kStartFarPlane);
    glutMainLoop();
    return 0;
}
