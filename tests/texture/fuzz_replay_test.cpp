// Every seed of the fuzz target and every file it ever found, replayed as the target runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/texture/fuzz/load_every_ending.h"
#include "tests/texture/texture_test_support.h"

namespace {

// Gathers the regular files of one folder under TEXTURE_FUZZ_DIR and skips names beginning with a
// dot; the order is whatever the directory iterator yields.
std::vector<std::filesystem::path> filesIn(const char* folder) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path dir = std::filesystem::path(TEXTURE_FUZZ_DIR) / folder;
    // Given an error code, the iterator does not throw for a missing folder; it equals the end at
    // once, so the loop runs zero times and the list comes back empty.
    std::error_code missing;  // no regressions yet is fine
    for (const auto& entry : std::filesystem::directory_iterator(dir, missing)) {
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            files.push_back(entry.path());
    }
    return files;
}

TEST(FuzzReplay, SeedsAndRegressionsLoadOrFailCleanly) {
    texture_fuzz::boundDecoderMemory();
    texture_test::ScratchDir scratch;
    texture_fuzz::BoundedTexture texture;
    std::vector<std::filesystem::path> files = filesIn("corpus");
    // Only the corpus must have files, so the test cannot pass having loaded nothing; regressions
    // are optional and are replayed after the seeds.
    ASSERT_FALSE(files.empty());
    for (const auto& file : filesIn("regressions")) files.push_back(file);
    for (const auto& file : files) {
        const std::vector<uint8_t> bytes = texture_test::readBytes(file.string());
        EXPECT_TRUE(texture_fuzz::loadUnderEveryEnding(bytes.data(), bytes.size(),
                                                       scratch.path("replay"), texture))
            << file;
    }
}

}  // namespace
