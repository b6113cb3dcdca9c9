#pragma once
// Files for tests: reading one whole, listing a folder of fixtures, a fresh temporary folder
// removed with its contents, and working in a folder for a while.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

inline std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The paths of the regular files in `folder` whose names end in `ending`, hidden ones left out,
// sorted; empty when the folder does not exist.
inline std::vector<std::string> filesEndingIn(const std::string& folder, const std::string& ending) {
    std::vector<std::string> paths;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name[0] == '.' || name.size() < ending.size()) continue;
        if (name.compare(name.size() - ending.size(), ending.size(), ending) == 0) paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Makes `folder` the working folder while alive (`entered` says whether it did), then goes back to
// the folder it was started from.
struct WorkingFolder {
    explicit WorkingFolder(const std::string& folder) {
        char here[4096];
        if (getcwd(here, sizeof here) == nullptr) return;
        home = here;
        entered = chdir(folder.c_str()) == 0;
    }
    ~WorkingFolder() {
        if (entered) {
            EXPECT_EQ(chdir(home.c_str()), 0) << home;
        }
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    std::string home;
    bool entered = false;
};

// A new empty folder named after `stem` under $TMPDIR (or /tmp); empty when it could not be made.
inline std::string makeScratchFolder(const std::string& stem) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + stem + "-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// A scratch folder removed with its contents when the object goes; `path` is empty when it could
// not be made.
struct ScratchFolder {
    explicit ScratchFolder(const std::string& stem) : path(makeScratchFolder(stem)) {}
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    std::string file(const std::string& name) const { return path + "/" + name; }
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path;
};
