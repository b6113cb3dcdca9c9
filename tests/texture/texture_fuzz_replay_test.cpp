// Every seed of the fuzz target and every file it ever found, replayed as the target runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/test_files.h"
#include "tests/texture/fuzz/load_every_ending.h"
#include "tests/texture/texture_test_support.h"

namespace {

// No regressions yet is fine: a missing folder lists nothing.
std::vector<std::string> filesIn(const char* folder) {
    return filesEndingIn(std::string(TEXTURE_FUZZ_DIR) + "/" + folder, "");
}

TEST(FuzzReplay, SeedsAndRegressionsLoadOrFailCleanly) {
    texture_fuzz::boundDecoderMemory();
    ScratchFolder scratch(texture_test::kScratchStem);
    texture_fuzz::BoundedTexture texture;
    std::vector<std::string> files = filesIn("corpus");
    ASSERT_FALSE(files.empty());
    for (const auto& file : filesIn("regressions")) files.push_back(file);
    for (const auto& file : files) {
        const std::vector<uint8_t> bytes = texture_test::readBytes(file);
        EXPECT_TRUE(texture_fuzz::loadUnderEveryEnding(bytes.data(), bytes.size(),
                                                       scratch.file("replay"), texture))
            << file;
    }
}

}  // namespace
