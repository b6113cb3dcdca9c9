#pragma once
// The real binary run from a shell in a scratch folder, as a user runs it.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/common/test_files.h"

struct Outcome {
    int status;
    std::string out, err;
};

// Runs quorlin with `arguments` in `folder`, its environment first changed by `environment`
// (words for env(1)).
inline Outcome runQuorlin(const ScratchFolder& folder, const std::string& environment, const std::string& arguments) {
    const std::string command = "cd " + folder.path + " && env " + environment + " " + QUORLIN_BINARY + " " +
                                arguments + " > " + folder.file("out.txt") + " 2> " + folder.file("err.txt");
    const int raw = std::system(command.c_str());
    const Outcome outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readTextFile(folder.file("out.txt")),
                          readTextFile(folder.file("err.txt"))};
    std::remove(folder.file("out.txt").c_str());
    std::remove(folder.file("err.txt").c_str());
    return outcome;
}

inline std::string galleryCut(const char* name) { return std::string(QUORLIN_GALLERY_DIR) + "/" + name + ".json"; }
