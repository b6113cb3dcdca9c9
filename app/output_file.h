#pragma once
// Files the program writes land in folders other people may share, so they are created without
// following a symbolic link planted under the name, and a write that fails says so once.
#include <cstdio>
#include <string>

// Opens `path` for writing, creating it or emptying an existing regular file. Refuses a symbolic
// link (its target is left untouched) and anything that is not a regular file (a FIFO, a device,
// a folder). On failure: nullptr, and one line on standard error naming the file and the reason.
std::FILE* openOutputFile(const std::string& path);

// Flushes and closes a file from openOutputFile. false, with one line on standard error, when any
// write or the close failed (a full disk, a quota). A nullptr file counts as a failure already
// reported by openOutputFile and prints nothing more.
bool closeOutputFile(std::FILE* file, const std::string& path);
