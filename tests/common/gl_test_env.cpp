#include "tests/common/gl_test_env.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

int window = 0;

void emptyDisplay() {}

class GlEnvironment : public ::testing::Environment {
public:
    GlEnvironment(int* argc, char** argv) : argc_(argc), argv_(argv) {}
    void SetUp() override {
        glutInit(argc_, argv_);
        glutInitWindowPosition(0, 0);
        glutInitWindowSize(640, 480);
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
        window = glutCreateWindow("quorlin-gl-test");
        // freeglut aborts in glutMainLoopEvent without a display callback.
        glutDisplayFunc(emptyDisplay);
        glutHideWindow();
        glutMainLoopEvent();
    }

private:
    int* argc_;
    char** argv_;
};

}  // namespace

int glTestWindow() { return window; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new GlEnvironment(&argc, argv));
    int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    // Check for leaks now, while the GL driver is still loaded: after it unloads, its own
    // memory would look lost.
    __lsan_do_leak_check();
#endif
    return result;
}
