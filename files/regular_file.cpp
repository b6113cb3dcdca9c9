/*
 * Reads only regular files. openRegularFile opens a descriptor, checks its kind with fstat and
 * only then wraps it in a FILE; readWholeFile reads through that FILE in 64 KiB blocks.
 */
#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::FILE* openRegularFile(const std::string& path, std::string& problem) {
    // O_NONBLOCK keeps open from waiting on a FIFO that has no writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = std::string("it cannot be opened: ") + std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    std::FILE* file = nullptr;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        problem = "it is not a regular file";
    else if ((file = ::fdopen(fd, "rb")) == nullptr)
        problem = std::string("it cannot be opened: ") + std::strerror(errno);
    // Every failure after open closes the descriptor here; on success the FILE owns it and fclose
    // closes it.
    if (file == nullptr) ::close(fd);
    return file;
}

bool readWholeFile(const std::string& path, size_t maxBytes, std::string& text, std::string& problem) {
    std::FILE* file = openRegularFile(path, problem);
    if (file == nullptr) return false;
    char buffer[65536];
    size_t got = 0;
    while (text.size() <= maxBytes && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    const bool read = !std::ferror(file);
    if (!read) problem = std::string("it cannot be read: ") + std::strerror(errno);
    std::fclose(file);
    return read;
}
