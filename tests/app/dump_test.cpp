#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/dump.h"

namespace {

std::string readFile(const std::string& name) {
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quorlin-dump-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }
    std::string dir_;
};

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
    EXPECT_EQ(dumpFileName(2, fixedTime()), "delauneydbg002_20070315_142501.txt");
    EXPECT_EQ(dumpFileName(1234, fixedTime()), "delauneydbg1234_20070315_142501.txt");
}

TEST_F(DumpTest, OutlineWithFortyDecimals) {
    CutEngine engine;
    engine.regions.resize(1);
    engine.regions[0].outline = {{0.5, 0.25}, {1, 0}};
    std::string name = dir_ + "/out.txt";
    ASSERT_EQ(writeRegionDump(engine, name, 0), 1);
    std::string zeros40(40, '0');
    std::string expected = "2\n0." + std::string("5") + std::string(39, '0') + "\t0.25" +
                           std::string(38, '0') + "\n1." + zeros40 + "\t0." + zeros40 + "\n";
    EXPECT_EQ(readFile(name), expected);
}

TEST_F(DumpTest, EmptyOutlineWritesZero) {
    CutEngine engine;
    engine.regions.resize(1);
    std::string name = dir_ + "/empty.txt";
    ASSERT_EQ(writeRegionDump(engine, name, 0), 1);
    EXPECT_EQ(readFile(name), "0\n");
}

TEST_F(DumpTest, UnwritableFileReturnsZero) {
    CutEngine engine;
    engine.regions.resize(1);
    EXPECT_EQ(writeRegionDump(engine, dir_ + "/no/such/dir/x.txt", 0), 0);
}

TEST_F(DumpTest, CounterTakenModuloTheRegions) {
    CutEngine engine;
    engine.regions.resize(3);
    engine.regions[1].outline = {{0.5, 0.5}};
    AppState state;
    state.dumpRegion = 4;
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(dumpSelectedRegion(state, engine, now), 1);
    std::string text = readFile(dumpFileName(1, local));
    EXPECT_EQ(text.substr(0, 2), "1\n");
    engine.regions.clear();
    EXPECT_EQ(dumpSelectedRegion(state, engine, now), 0);
    ASSERT_EQ(chdir(old), 0);
}

}  // namespace
