/*
 * Opens output files with POSIX calls so that every check is made on the descriptor actually
 * opened, and only then hands it to stdio; closing flushes the file and reports the first failure
 * once.
 */
#include "app/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

void printWriteFailure(const std::string& path, const char* reason) {
    std::fprintf(stderr, "quorlin: could not write %s: %s\n", path.c_str(), reason);
}

}  // namespace

std::FILE* openOutputFile(const std::string& path) {
    // No O_TRUNC here: a FIFO or device must be refused before anything is done to it, and
    // O_NONBLOCK keeps the open itself from waiting on a FIFO with no reader.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        int err = errno;
        // O_NOFOLLOW makes open fail with ELOOP when the last path component is a symbolic link,
        // and that case is reported in plain words.
        printWriteFailure(path, err == ELOOP ? "it is a symbolic link" : std::strerror(err));
        return nullptr;
    }
    struct stat info {};
    const char* failure = nullptr;
    if (::fstat(fd, &info) != 0) {
        failure = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        failure = "it is not a regular file";
    } else if (::ftruncate(fd, 0) != 0) {
        failure = std::strerror(errno);
    } else {
        int flags = ::fcntl(fd, F_GETFL);
        // Blocking is restored once the file is known to be regular, so stdio writes behave as
        // usual.
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) failure = std::strerror(errno);
    }
    std::FILE* file = failure ? nullptr : ::fdopen(fd, "w");
    if (!file) {
        if (!failure) failure = std::strerror(errno);
        ::close(fd);
        printWriteFailure(path, failure);
    }
    return file;
}

bool closeOutputFile(std::FILE* file, const std::string& path) {
    if (!file) return false;
    bool written = std::fflush(file) == 0 && !std::ferror(file);
    // errno is taken before fclose can change it; a close error replaces the result only when the
    // writes succeeded, so the first failure is the one printed.
    int err = written ? 0 : errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        err = errno;
    }
    if (!written) printWriteFailure(path, err ? std::strerror(err) : "write error");
    return written;
}
