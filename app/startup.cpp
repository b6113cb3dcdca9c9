#include "app/startup.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/callbacks.h"

namespace {

struct TextureFile {
    const char* name;
    int32_t wrap;
};

// The path a relative file name is read from, so the message says where the program looked.
std::string pathOf(const char* name) {
    if (name[0] == '/') return name;
    char folder[4096];
    if (getcwd(folder, sizeof folder) == nullptr) return name;
    return std::string(folder) + "/" + name;
}

void loadTexture(Velmar::Texture& texture, const TextureFile& file) {
    // A missing or unreadable file leaves the texture empty; the program runs on, and says so.
    if (texture.loadImage(file.name, file.wrap, GL_LINEAR, 0, 0) < 0)
        std::fprintf(stderr, "quorlin: could not read the picture %s\n", pathOf(file.name).c_str());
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

void setViewAndCamera(int width, int height, double farPlane) {
    static double lastAspect = 4.0 / 3.0;
    if (height > 0) lastAspect = static_cast<double>(width) / height;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(20.0, lastAspect, 0.1, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 12.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}

void startQuorlin(int* argc, char** argv) {
    glutInit(argc, argv);
    glutInitWindowPosition(100, 50);
    glutInitWindowSize(640, 480);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutCreateWindow("Quorlin");
    registerCallbacks();
    initScene(appState);
    glClearColor(0.9f, 0.9f, 0.9f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    setViewAndCamera(640, 480, 100.0);
    glutMainLoop();
}
