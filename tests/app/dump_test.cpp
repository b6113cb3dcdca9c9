/*
 * Tests the region dump: file names built from the region number and the time, the outline text
 * written with forty decimals, exact read-back of the outlines of every regression cut, and how
 * each failure is reported. DumpTest gives every test a scratch folder and enters it only when a
 * dump is named relative to the working folder. RegionOneDump adds a two-region engine and a fixed
 * time, so the name of the next dump is known in advance. The failure tests check the return value
 * and that standard error gets exactly the expected line.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/dump.h"
#include "app/input.h"
#include "app/output_file.h"
#include "app/status_line.h"
#include "engine/cut_file.h"
#include "tests/common/console_capture.h"
#include "tests/common/test_files.h"
#include "tests/common/outline_dump.h"
#include "spread/development.h"
#include "tests/common/hand_built_development.h"

namespace {

class DumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path.empty());
        dir_ = scratch_.path;
    }
    // Leaves the scratch folder, if it was entered, before the folder is removed.
    void TearDown() override { inDir_.reset(); }
    // Dumps are named relative to the working folder: work in the temporary one.
    void enterDir() {
        inDir_ = std::make_unique<WorkingFolder>(dir_);
        ASSERT_TRUE(inDir_->entered);
    }
    ScratchFolder scratch_{"quorlin-dump"};
    std::string dir_;
    std::unique_ptr<WorkingFolder> inDir_;
};

// `count` regions, region 1 holding the one point (0.5, 0.5).
CutEngine engineWithRegions(size_t count) {
    CutEngine engine;
    Development& development = handBuiltDevelopment(engine);
    // The development is changed in place in the engine; count must be at least 2 for region 1 to
    // exist, and the other regions keep empty outlines.
    development.regions.resize(count);
    development.regions[1].outline = {{0.5, 0.5}};
    return engine;
}

std::tm fixedTime() {
    std::tm t{};
    t.tm_year = 2007 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 15;
    t.tm_hour = 14;
    t.tm_min = 25;
    t.tm_sec = 1;
    return t;
}

TEST_F(DumpTest, FileNameFromRegionAndTime) {
    // Region numbers are padded to three digits, and longer ones are written in full.
    EXPECT_EQ(dumpFileName(2, fixedTime()), "delauneydbg002_20070315_142501.txt");
    EXPECT_EQ(dumpFileName(1234, fixedTime()), "delauneydbg1234_20070315_142501.txt");
}

TEST_F(DumpTest, OutlineWithFortyDecimals) {
    CutEngine engine;
    Development& development = handBuiltDevelopment(engine);
    development.regions.resize(1);
    development.regions[0].outline = {{0.5, 0.25}, {1, 0}};
    std::string name = dir_ + "/out.txt";
    ASSERT_EQ(writeRegionDump(engine, name, 0), 1);
    std::string zeros40(40, '0');
    // The first line is the point count; each point is x, a tab and y with forty decimals each:
    // 0.5 is "0.5" and 39 zeros, 0.25 is "0.25" and 38 zeros.
    std::string expected = "2\n0." + std::string("5") + std::string(39, '0') + "\t0.25" +
                           std::string(38, '0') + "\n1." + zeros40 + "\t0." + zeros40 + "\n";
    EXPECT_EQ(readTextFile(name), expected);
}

// What the d key writes is what the regression outlines hold: the outline of every region of
// every regression cut reads back from its dump as the very same doubles.
TEST_F(DumpTest, DumpedOutlinesReadBackExactly) {
    // Runs every regression cut in the fixture folder through build, dump and read-back.
    for (const std::string& path : filesEndingIn(QUORLIN_CUT_FIXTURE_DIR, ".json")) {
        CutEngine engine;
        std::string message;
        ASSERT_TRUE(loadCutFile(path, engine, message)) << message;
        {
            // Keeps the build's console text out of the test output.
            ConsoleCapture quiet;
            ASSERT_EQ(buildDevelopment(engine), 1) << path;
        }
        for (uint32_t k = 0; k < currentDevelopment(engine).regions.size(); ++k) {
            const std::string name = dir_ + "/region" + std::to_string(k) + ".txt";
            ASSERT_EQ(writeRegionDump(engine, name, k), 1);
            std::vector<Point2d> outline;
            ASSERT_TRUE(readOutlineDump(name, outline)) << name;
            const std::vector<Point2d>& written = currentDevelopment(engine).regions[k].outline;
            ASSERT_EQ(outline.size(), written.size()) << path << " region " << k;
            for (size_t i = 0; i < outline.size(); ++i) {
                // Compared with ==, with no tolerance: each point must come back bit for bit.
                EXPECT_TRUE(outline[i].x == written[i].x && outline[i].y == written[i].y)
                    << path << " region " << k << " point " << i;
            }
        }
    }
}

TEST_F(DumpTest, EmptyOutlineWritesZero) {
    CutEngine engine;
    handBuiltDevelopment(engine).regions.resize(1);
    std::string name = dir_ + "/empty.txt";
    ASSERT_EQ(writeRegionDump(engine, name, 0), 1);
    // An empty outline gives just the count line, "0".
    EXPECT_EQ(readTextFile(name), "0\n");
}

TEST_F(DumpTest, UnwritableFileReturnsZero) {
    CutEngine engine;
    handBuiltDevelopment(engine).regions.resize(1);
    // A file that cannot be opened gives 0 rather than a dump.
    EXPECT_EQ(writeRegionDump(engine, dir_ + "/no/such/dir/x.txt", 0), 0);
}

TEST_F(DumpTest, CounterTakenModuloTheRegions) {
    CutEngine engine = engineWithRegions(3);
    AppState state;
    // Counter 4 with 3 regions picks region 1, whose dump starts with its point count, 1.
    state.dumpRegion = 4;
    enterDir();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(dumpSelectedRegion(state, engine, now), 1);
    std::string text = readTextFile(dumpFileName(1, local));
    EXPECT_EQ(text.substr(0, 2), "1\n");
    // With no regions there is nothing to pick, and the dump returns 0.
    handBuiltDevelopment(engine).regions.clear();
    EXPECT_EQ(dumpSelectedRegion(state, engine, now), 0);
}

// What the dump does when the name it is about to write is already taken by something that is not
// a regular file: nothing is written through it, 0 comes back and one line on standard error names
// the file. Each case plants its own obstacle under the name of the next dump.
struct Obstacle {
    const char* label;
    void (*plant)(const std::string& name, const std::string& target);
};

const Obstacle kObstacles[] = {
    {"link to an existing file",
     [](const std::string& name, const std::string& target) {
         // The target holds known text, so a write through the link would show as changed content.
         std::ofstream(target) << "precious\n";
         ASSERT_EQ(symlink(target.c_str(), name.c_str()), 0);
     }},
    {"link to a missing file",
     [](const std::string& name, const std::string& target) {
         // The link points to a missing file, so a dump that followed it would create the target.
         ASSERT_EQ(symlink(target.c_str(), name.c_str()), 0);
     }},
    {"FIFO", [](const std::string& name, const std::string&) { ASSERT_EQ(mkfifo(name.c_str(), 0600), 0); }},
    {"folder", [](const std::string& name, const std::string&) { ASSERT_EQ(mkdir(name.c_str(), 0700), 0); }},
};

// Two regions with the counter on region 1, at a fixed time: `name` is its dump's name.
class RegionOneDump : public DumpTest {
protected:
    void SetUp() override {
        DumpTest::SetUp();
        state.dumpRegion = 1;
        // A fixed time and region make name exactly the file dumpSelectedRegion will try.
        localtime_r(&now, &local);
        name = dumpFileName(1, local);
    }
    CutEngine engine = engineWithRegions(2);
    AppState state;
    const std::time_t now = 1173968701;
    std::tm local{};
    std::string name;
};

TEST_F(RegionOneDump, NameTakenByALinkFifoOrFolderIsNotWrittenThrough) {
    enterDir();
    for (const Obstacle& obstacle : kObstacles) {
        SCOPED_TRACE(obstacle.label);
        // Each obstacle starts from an emptied folder, so one obstacle never stands in the way of
        // the next.
        std::system(("rm -rf " + dir_ + "/*").c_str());
        const std::string target = dir_ + "/target.txt";
        obstacle.plant(name, target);
        struct stat before {};
        const bool targetExisted = stat(target.c_str(), &before) == 0;
        testing::internal::CaptureStderr();
        EXPECT_EQ(dumpSelectedRegion(state, engine, now), 0);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(name), std::string::npos) << err;
        // Exactly one line on standard error, not one per failed step.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        if (targetExisted) {
            EXPECT_EQ(readTextFile(target), "precious\n");
        } else {
            EXPECT_NE(access(target.c_str(), F_OK), 0) << "the link's target was created";
        }
    }
}

TEST_F(DumpTest, SecondDumpInTheSameSecondReplacesTheFile) {
    CutEngine engine;
    handBuiltDevelopment(engine).regions.resize(1);
    std::string name = dir_ + "/again.txt";
    // The old file is longer than the dump, so only truncation leaves nothing of it after "0".
    std::ofstream(name) << "a much longer text than the dump will write\n";
    ASSERT_EQ(writeRegionDump(engine, name, 0), 1);
    EXPECT_EQ(readTextFile(name), "0\n");
}

// Root writes into any folder, so the unwritable folder is tried by an unprivileged child.
TEST_F(DumpTest, UnwritableFolderIsReportedOnce) {
    // Read and search only: no new file can be made in the folder, except by root.
    ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child's standard error goes into the pipe, so the parent reads exactly what the dump
        // reports.
        dup2(pipeEnds[1], 2);
        // Exit code 2 is kept for failing to drop root, apart from the dump's own results: 0 for
        // refused, 1 for a claimed success.
        if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
        CutEngine engine;
        handBuiltDevelopment(engine).regions.resize(1);
        // _exit ends the child without running the test framework's teardown or exit handlers
        // twice.
        _exit(writeRegionDump(engine, dir_ + "/locked.txt", 0) == 0 ? 0 : 1);
    }
    // Closing the parent's write end lets read see end of file once the child exits.
    close(pipeEnds[1]);
    std::string err;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) err.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not drop privileges";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the dump claimed success";
    EXPECT_EQ(err, "quorlin: could not write " + dir_ + "/locked.txt: Permission denied\n");
    // The refused dump must not have created the file.
    EXPECT_NE(access((dir_ + "/locked.txt").c_str(), F_OK), 0);
}

// A full disk shows only when the buffered text is flushed: the close must say so.
TEST(OutputFile, FullDiskIsReportedAtClose) {
    // /dev/full opens normally, but each write to it fails with no space left.
    std::FILE* file = std::fopen("/dev/full", "w");
    ASSERT_NE(file, nullptr);
    // The 100 bytes stay in the stdio buffer, so this print seems to succeed.
    std::fprintf(file, "%s\n", std::string(100, 'x').c_str());
    testing::internal::CaptureStderr();
    // The flush at close is where the write fails, and closeOutputFile must report it.
    EXPECT_FALSE(closeOutputFile(file, "/dev/full"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quorlin: could not write /dev/full: No space left on device\n");
}

}  // namespace

namespace {

// The 'd' key says on the status line which file it wrote, or that it could not.
TEST_F(RegionOneDump, TheKeySaysWhichFileWasWritten) {
    enterDir();
    handleKey(state, engine, 'd', now);
    EXPECT_EQ(statusTextAt(state, engine, state.lastTick), "Wrote " + name);
    std::remove(name.c_str());
    // A folder under the dump's name makes the second press fail.
    ASSERT_EQ(mkdir(name.c_str(), 0700), 0);
    testing::internal::CaptureStderr();
    handleKey(state, engine, 'd', now);
    // The console line is captured and dropped; only the status text is under test here.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(statusTextAt(state, engine, state.lastTick),
              "Could not write " + name + " (the console says why).");
}

}  // namespace
