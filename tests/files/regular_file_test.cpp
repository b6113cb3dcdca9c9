/*
 * Tests readWholeFile and openRegularFile on files in a scratch folder: sizes around a byte limit,
 * a missing path, a directory and a FIFO, each failure with its exact problem text.
 */
#include "files/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/common/test_files.h"

namespace {

// Writes count bytes of the repeating letters a to z. A count of 0 gives an empty file.
void writeBytes(const std::string& path, size_t count) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    for (size_t i = 0; i < count; ++i) std::fputc('a' + int(i % 26), file);
    std::fclose(file);
}

TEST(RegularFile, ReadsWholeFilesUpToTheLimitAndShowsALongerOneAsLonger) {
    ScratchFolder folder("quorlin-files");
    ASSERT_FALSE(folder.path.empty());
    const size_t kLimit = 100000;  // past one read block
    const struct {
        size_t bytes;
        bool whole;  // read whole; else read past the limit and stopped
    } cases[] = {{0, true}, {1, true}, {kLimit, true}, {kLimit + 1, false}, {3 * kLimit, false}};
    for (const auto& c : cases) {
        const std::string path = folder.file("f" + std::to_string(c.bytes));
        writeBytes(path, c.bytes);
        std::string text, problem;
        // The return stays true even past the limit. A file that is too long shows only as text
        // longer than kLimit.
        ASSERT_TRUE(readWholeFile(path, kLimit, text, problem)) << c.bytes << ": " << problem;
        EXPECT_EQ(problem, "");
        if (c.whole)
            EXPECT_EQ(text, readTextFile(path)) << c.bytes;
        else
            EXPECT_GT(text.size(), kLimit) << c.bytes;
    }
}

TEST(RegularFile, RefusesWhatIsNoRegularFileWithoutWaiting) {
    std::string text, problem;
    EXPECT_FALSE(readWholeFile("/nonexistent/file", 10, text, problem));
    // The system error text follows the fixed prefix "it cannot be opened: ".
    EXPECT_EQ(problem, "it cannot be opened: No such file or directory");
    // A directory opens, but it is refused as not a regular file.
    EXPECT_FALSE(readWholeFile("/", 10, text, problem));
    EXPECT_EQ(problem, "it is not a regular file");
    ScratchFolder folder("quorlin-files");
    const std::string fifo = folder.file("pipe");
    struct stat made {};
    // The FIFO part is skipped where mkfifo fails or the result is not a FIFO.
    if (mkfifo(fifo.c_str(), 0600) != 0 || stat(fifo.c_str(), &made) != 0 || !S_ISFIFO(made.st_mode))
        GTEST_SKIP() << "no FIFO can be made here";
    // No writer ever comes: opening must not wait for one.
    EXPECT_EQ(openRegularFile(fifo, problem), nullptr);
    EXPECT_EQ(problem, "it is not a regular file");
}

}  // namespace
