#include "record/file_io.h"

#include <cerrno>
#include <system_error>

namespace fs = std::filesystem;

bool OpenForReading(const std::string& path, std::ifstream& stream, std::uint64_t& size,
                    int& error) {
    fs::path file;
    if (!PathFromUtf8(path, file, error)) {
        return false;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (ec) {
        error = ec.value();
        return false;
    }
    if (fs::is_directory(status)) {
        error = EISDIR;
        return false;
    }
    if (!fs::is_regular_file(status)) {
        error = kNotRegularFile;
        return false;
    }
    errno = 0;
    stream.open(file, std::ios::in | std::ios::binary);
    if (!stream.is_open()) {
        error = errno != 0 ? errno : EIO;
        return false;
    }
    const std::uintmax_t length = fs::file_size(file, ec);
    if (ec) {
        stream.close();
        error = ec.value();
        return false;
    }
    size = length;
    return true;
}

std::string DescribeFileError(int error) {
    if (error == kNotRegularFile) {
        return "not a regular file";
    }
    if (error == kBadFileName) {
        return "not a file name this system can use";
    }
    return std::generic_category().message(error);
}

std::string DescribeFileErrorJapanese(int error) {
    switch (error) {
        case kNotRegularFile:
            return "通常のファイルではありません。";
        case kBadFileName:
            return "ファイル名に使えない文字が含まれています。";
        case ENOENT:
        case ENOTDIR:
            return "ファイルまたはフォルダーが見つかりません。";
        case EACCES:
        case EPERM:
            return "アクセスが拒否されました。";
        case EROFS:
            return "読み取り専用の場所です。";
        case EISDIR:
            return "フォルダーです。";
        case ENOSPC:
#if defined(EDQUOT)  // the Windows C runtime knows no quotas
        case EDQUOT:
#endif
            return "ディスクの空き領域が不足しています。";
        case EFBIG:
            return "ファイルが大きすぎます。";
        case ENAMETOOLONG:
            return "ファイル名が長すぎます。";
        case EBUSY:
        case ETXTBSY:
            return "ファイルは使用中です。";
        default:
            return "入出力エラーが発生しました (" + std::generic_category().message(error) + ")。";
    }
}
