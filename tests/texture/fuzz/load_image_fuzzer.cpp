// libFuzzer target: arbitrary bytes loaded as a BMP, a PNG and a JPEG. Built and run by
// tools/fuzz_images.sh, which needs an X display (or xvfb-run) for the GL context.
#include <GL/freeglut.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/texture/fuzz/load_every_ending.h"

namespace {

std::string stem;

void emptyDisplay() {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    texture_fuzz::boundDecoderMemory();
    int glutArgc = 1;
    char* glutArgv[] = {(*argv)[0], nullptr};
    glutInit(&glutArgc, glutArgv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutCreateWindow("quorlin-fuzz");
    glutDisplayFunc(emptyDisplay);  // freeglut aborts in glutMainLoopEvent without one
    glutHideWindow();
    glutMainLoopEvent();
    const char* folder = std::getenv("TEXTURE_FUZZ_SCRATCH");
    stem = std::string(folder != nullptr ? folder : "/tmp") + "/input-" + std::to_string(getpid());
    (void)argc;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static texture_fuzz::BoundedTexture texture;
    if (!texture_fuzz::loadUnderEveryEnding(data, size, stem, texture)) std::abort();
    return 0;
}
