// The POSIX half of the file layer.
#include "record/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Every temporary name this process tries is new, so two saves running at
// once in one process never collide; other processes are kept apart by the
// process id and by O_EXCL.
std::atomic<unsigned> g_temporaryCounter{0};

bool WriteAll(int fd, std::span<const unsigned char> bytes, int& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the rename itself durable. A failure here does not undo a save that
// has already replaced the file, so it is not reported.
void SyncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

// A path is its bytes here: names that are not UTF-8 still open, as they do
// in every other program on the system.
bool PathFromUtf8(const std::string& text, fs::path& path, int&) {
    path = fs::path(text);
    return true;
}

std::string Utf8FromPath(const fs::path& path) {
    return path.string();
}

bool IsWritableFile(const std::string& path) {
    return !path.empty() && ::access(path.c_str(), W_OK) == 0;
}

void IgnoreFileSizeSignal() {
    // Asked at every save, not once: a handler someone installed on purpose
    // stays, and a default restored since (in a child process, say) is
    // ignored again.
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        std::signal(SIGXFSZ, SIG_IGN);
    }
}

bool ReplaceFileContents(const std::string& path, std::span<const unsigned char> bytes,
                         int& error) {
    IgnoreFileSizeSignal();
    if (path.empty()) {
        error = ENOENT;
        return false;
    }
    fs::path target(path);
    std::error_code ec;
    // Saving through a link replaces the file it points to, not the link.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) {
            target = resolved;
        }
    }

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists) {
        if (S_ISDIR(existing.st_mode)) {
            error = EISDIR;
            return false;
        }
        if (!S_ISREG(existing.st_mode)) {
            error = kNotRegularFile;
            return false;
        }
        // The rename would replace a read-only file just as well; refuse it as
        // writing into it would be refused.
        if (::access(target.c_str(), W_OK) != 0) {
            error = errno;
            return false;
        }
    } else if (errno != ENOENT) {
        error = errno;
        return false;
    }

    fs::path directory = target.parent_path();
    if (directory.empty()) {
        directory = ".";
    }
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = (directory / (".larkstonefold-save-" + std::to_string(::getpid()) + "-" +
                                  std::to_string(g_temporaryCounter.fetch_add(1)) + ".tmp"))
                        .string();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            error = errno;
            return false;
        }
    }
    if (fd < 0) {
        error = EEXIST;
        return false;
    }

    auto abandon = [&](int cause) {
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(temporary.c_str());
        error = cause;
        return false;
    };
    if (exists) {
        // Keep the permissions the user gave the old file.
        ::fchmod(fd, existing.st_mode & 07777);
    }
    int cause = 0;
    if (!WriteAll(fd, bytes, cause)) {
        return abandon(cause);
    }
    if (::fsync(fd) != 0) {
        return abandon(errno);
    }
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) {
        return abandon(errno);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        return abandon(errno);
    }
    SyncDirectory(directory);
    return true;
}
