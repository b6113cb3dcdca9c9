#pragma once
// Files the program reads are named by people (a cut file, a picture): a FIFO or a device under
// such a name would block or never end, so only regular files are read, and opening one never
// waits.
#include <cstddef>
#include <cstdio>
#include <string>

// `path` opened for reading bytes; nullptr, with `problem` saying why, when it cannot be opened
// or is not a regular file.
std::FILE* openRegularFile(const std::string& path, std::string& problem);

// The whole file into `text`, read no further than the first block past maxBytes (a longer
// file shows as longer than maxBytes). False, with `problem`, when it cannot be opened or read.
bool readWholeFile(const std::string& path, size_t maxBytes, std::string& text, std::string& problem);
