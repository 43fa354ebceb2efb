// The Windows half of the file layer: UTF-16 at every call into the system,
// and the same promise for a save as on POSIX systems (write beside the
// target, flush, then one rename over it).
#include "record/file_io.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>

namespace fs = std::filesystem;

namespace {

// Every temporary name this process tries is new, so two saves running at
// once in one process never collide; other processes are kept apart by the
// process id and by CREATE_NEW.
std::atomic<unsigned> g_temporaryCounter{0};

// The errno value that says what a Windows error says, so that the messages
// need not know which system failed.
int ErrnoFromWindowsError(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_PRIVILEGE_NOT_HELD:
            return EACCES;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            return EBUSY;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILE_TOO_LARGE:
            return EFBIG;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
            return kBadFileName;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        default:
            return EIO;
    }
}

int LastError() {
    return ErrnoFromWindowsError(::GetLastError());
}

// Owns a handle from CreateFileW.
class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }
    void Reset(HANDLE handle) {
        Close();
        m_handle = handle;
    }
    bool Close() {
        if (!IsOpen()) {
            return true;
        }
        const bool closed = ::CloseHandle(m_handle) != 0;
        m_handle = INVALID_HANDLE_VALUE;
        return closed;
    }

  private:
    HANDLE m_handle;
};

bool WriteAll(HANDLE file, std::span<const unsigned char> bytes, int& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) {
            error = LastError();
            return false;
        }
        done += written;
    }
    return true;
}

// Looks at an existing target as the save will see it: false with the cause
// when it is not a file on a disk (a console, a printer port, a pipe). A
// symbolic link is followed, so that the save replaces the file it points to
// and not the link.
bool ResolveExistingFile(fs::path& target, DWORD attributes, int& error) {
    // No access asked for: the file may be open elsewhere with any sharing.
    FileHandle file(::CreateFileW(target.c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) {
        error = LastError();
        return false;
    }
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK) {
        error = kNotRegularFile;
        return false;
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        std::wstring resolved(MAX_PATH, L'\0');
        for (;;) {
            const DWORD length = ::GetFinalPathNameByHandleW(file.Get(), resolved.data(),
                                                             static_cast<DWORD>(resolved.size()),
                                                             FILE_NAME_NORMALIZED);
            if (length == 0) {
                error = LastError();
                return false;
            }
            if (length < resolved.size()) {
                resolved.resize(length);
                break;
            }
            resolved.resize(length);
        }
        target = fs::path(resolved);
    }
    return true;
}

}  // namespace

bool PathFromUtf8(const std::string& text, fs::path& path, int& error) {
    if (text.empty()) {
        path.clear();
        return true;
    }
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                             static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) {
        error = kBadFileName;
        return false;
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                          wide.data(), length);
    path = fs::path(std::move(wide));
    return true;
}

bool Utf8FromUtf16(std::wstring_view text, std::string& utf8) {
    if (text.empty()) {
        utf8.clear();
        return true;
    }
    const int length =
        ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(),
                              static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return false;
    }
    utf8.assign(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                          utf8.data(), length, nullptr, nullptr);
    return true;
}

std::string Utf8FromPath(const fs::path& path) {
    std::string utf8;
    if (Utf8FromUtf16(path.native(), utf8)) {
        return utf8;
    }
    // A name the system made with an unpaired surrogate: shown with U+FFFD in
    // its place, which is all a message can do with it.
    const std::wstring& wide = path.native();
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                             nullptr, 0, nullptr, nullptr);
    utf8.assign(static_cast<std::size_t>(std::max(length, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                          length, nullptr, nullptr);
    return utf8;
}

bool IsWritableFile(const std::string& path) {
    fs::path name;
    int error = 0;
    if (path.empty() || !PathFromUtf8(path, name, error)) {
        return false;
    }
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

void IgnoreFileSizeSignal() {}

bool ReplaceFileContents(const std::string& path, std::span<const unsigned char> bytes,
                         int& error) {
    if (path.empty()) {
        error = ENOENT;
        return false;
    }
    fs::path target;
    if (!PathFromUtf8(path, target, error)) {
        return false;
    }

    // The attributes the user gave the old file that a new one should keep.
    // ReplaceFileW would keep them (and the file's security) by itself, but
    // some of its failures leave the target under no name at all; one rename
    // never does.
    DWORD keptAttributes = 0;
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            error = EISDIR;
            return false;
        }
        // The rename would replace a read-only file just as well; refuse it as
        // writing into it would be refused.
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            error = EACCES;
            return false;
        }
        if (!ResolveExistingFile(target, attributes, error)) {
            return false;
        }
        keptAttributes = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                       FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    } else if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
        error = LastError();
        return false;
    }

    fs::path directory = target.parent_path();
    if (directory.empty()) {
        directory = L".";
    }
    fs::path temporary;
    // Not inheritable, and shared with no one until it is renamed.
    FileHandle file(INVALID_HANDLE_VALUE);
    for (int attempt = 0; attempt < 100 && !file.IsOpen(); ++attempt) {
        temporary =
            directory / (L".larkstonefold-save-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                         std::to_wstring(g_temporaryCounter.fetch_add(1)) + L".tmp");
        file.Reset(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsOpen()) {
            const DWORD code = ::GetLastError();
            if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
                error = ErrnoFromWindowsError(code);
                return false;
            }
        }
    }
    if (!file.IsOpen()) {
        error = EEXIST;
        return false;
    }

    auto abandon = [&](int cause) {
        file.Close();
        ::DeleteFileW(temporary.c_str());
        error = cause;
        return false;
    };
    if (keptAttributes != 0) {
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = keptAttributes;
        ::SetFileInformationByHandle(file.Get(), FileBasicInfo, &basic, sizeof basic);
    }
    int cause = 0;
    if (!WriteAll(file.Get(), bytes, cause)) {
        return abandon(cause);
    }
    if (!::FlushFileBuffers(file.Get())) {
        return abandon(LastError());
    }
    if (!file.Close()) {
        return abandon(LastError());
    }
    // Write-through: the call returns once the new name is on the disk, which
    // is what syncing the folder does on POSIX systems.
    if (!::MoveFileExW(temporary.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return abandon(LastError());
    }
    return true;
}
