// Loading a 1000 x 500 PNG and JPEG: the whole load (decode, stretch to 1024 x 512, upload)
// beside the library decode into the buffer alone, and the two steps of our own tail.
// Needs an X display (or xvfb-run) for the GL context.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/common/test_files.h"
#include "texture/image_load.h"
#include "texture/texture.h"

namespace {

// Scratch folder the pictures are written to; stays empty if it could not be made, and main
// removes it only when it is not empty.
std::string folder;

std::string picturePath(const char* ending) { return folder + "/picture." + ending; }

// Times the full loadImage path for one file; glFinish makes each iteration wait until GL has
// finished with the upload, so that work is counted in the iteration that caused it.
void loadWhole(benchmark::State& state, const char* ending) {
    const std::string path = picturePath(ending);
    Velmar::Texture t;
    for (auto _ : state) {
        if (t.loadImage(path.c_str(), GL_REPEAT, GL_LINEAR, 0, 0) != 0)
            state.SkipWithError("load failed");
        glFinish();
    }
}

// Reopens the file on every iteration, so opening and closing the file are timed along with the
// decode; an ending of "png" picks the PNG decoder, and any other ending picks the JPEG one.
void decodeOnly(benchmark::State& state, const char* ending) {
    const std::string path = picturePath(ending);
    const bool png = std::string(ending) == "png";
    Velmar::Texture t;
    for (auto _ : state) {
        FILE* file = std::fopen(path.c_str(), "rb");
        const int32_t result = png ? Velmar::decodePng(file, t) : Velmar::decodeJpeg(file, t);
        std::fclose(file);
        if (result != 0) state.SkipWithError("decode failed");
        // Keeps the decoded pixels in use, so the decode cannot be treated as unused work.
        benchmark::DoNotOptimize(t.pixels);
    }
}

void BM_LoadPng(benchmark::State& state) { loadWhole(state, "png"); }
void BM_DecodePngOnly(benchmark::State& state) { decodeOnly(state, "png"); }
void BM_LoadJpeg(benchmark::State& state) { loadWhole(state, "jpg"); }
void BM_DecodeJpegOnly(benchmark::State& state) { decodeOnly(state, "jpg"); }

void BM_ResampleTo1024x512(benchmark::State& state) {
    Velmar::Texture t;
    for (auto _ : state) {
        // The buffer is reallocated and refilled outside the timed part, so every timed resample
        // starts from the same 1000 x 500 input.
        state.PauseTiming();
        t.allocate(1000, 500);
        t.fill(0xFF336699u);
        state.ResumeTiming();
        t.resampleToTextureSize();
    }
}

// Uploads the same 1024 x 512 buffer again and again; glFinish waits until each upload has
// finished.
void BM_Upload1024x512(benchmark::State& state) {
    Velmar::Texture t;
    t.allocate(1024, 512);
    t.fill(0xFF336699u);
    for (auto _ : state) {
        t.upload(GL_REPEAT, GL_LINEAR);
        glFinish();
    }
}

BENCHMARK(BM_LoadPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePngOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpegOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResampleTo1024x512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Upload1024x512)->Unit(benchmark::kMillisecond);

void emptyDisplay() {}

// The fixed seed gives the same plasma picture on every run; the JPEG is saved at quality 90.
// Returns false if the folder is empty or either convert command returns non-zero.
bool makePictures() {
    folder = makeScratchFolder("quorlin-texture-bench");
    if (folder.empty()) return false;
    const std::string source = "/usr/bin/convert -seed 11 -size 1000x500 plasma: -depth 8 ";
    return std::system((source + "'" + picturePath("png") + "'").c_str()) == 0 &&
           std::system((source + "-quality 90 '" + picturePath("jpg") + "'").c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutCreateWindow("quorlin-texture-bench");
    glutDisplayFunc(emptyDisplay);
    // The window is only there for the GL context, so it is hidden and pending events are handled
    // once.
    glutHideWindow();
    glutMainLoopEvent();
    const bool made = makePictures();
    int status = 1;
    if (made) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        status = 0;
    } else {
        std::fprintf(stderr, "could not make the pictures with /usr/bin/convert\n");
    }
    // The error_code form of remove_all reports a failed removal through ignored instead of
    // throwing, and the exit status stays as it was.
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    return status;
}
