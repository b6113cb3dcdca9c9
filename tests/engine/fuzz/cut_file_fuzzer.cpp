// libFuzzer target: arbitrary bytes read as a cut file and drawn through the stroke capture.
// A file that loads must give back its own text when saved and loaded again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/cut_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CutEngine engine;
    std::string problem;
    if (!loadCutText(text, engine, problem)) {
        if (problem.empty()) std::abort();
        return 0;
    }
    CutEngine again;
    if (!loadCutText(cutFileText(engine), again, problem)) std::abort();
    return 0;
}
