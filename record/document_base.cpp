#include "record/document_base.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <utility>

#include "flow/message.h"
#include "record/file_io.h"

namespace fs = std::filesystem;

namespace {

std::string FileFailureText(const char* headline, const std::string& path, int error) {
    return std::string(headline) + "\n" + path + "\n" + DescribeFileErrorJapanese(error);
}

}  // namespace

DocumentBase::DocumentBase(std::string documentName)
    : m_documentName(std::move(documentName)), m_title(m_documentName) {}

void DocumentBase::Serialize(Archive&) {}

void DocumentBase::DeleteContents() {}

bool DocumentBase::OnNewDocument() {
    DeleteContents();
    m_pathName.clear();
    m_title = m_documentName;
    m_modified = false;
    return true;
}

void DocumentBase::TakePath(const std::string& path) {
    fs::path file;
    int error = 0;
    if (!PathFromUtf8(path, file, error)) {
        // Not reached: the file was just opened or saved under this name.
        m_pathName = path;
        m_title = path;
        return;
    }
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    m_pathName = ec ? path : Utf8FromPath(absolute.lexically_normal());
    m_title = Utf8FromPath(file.filename());
}

bool DocumentBase::OnOpenDocument(const std::string& path) {
    std::ifstream stream;
    std::uint64_t size = 0;
    int error = 0;
    if (!OpenForReading(path, stream, size, error)) {
        ShowMessage(FileFailureText(kOpenFailedMessage, path, error), MessageIcon::Warning,
                    MessageButtons::Ok);
        return false;
    }

    DeleteContents();
    // Marked for the length of the load: if it fails half-way the document no
    // longer holds what it held, and the reset below is what makes that right.
    SetModifiedFlag(true);
    if (size > 0) {
        Archive archive(stream, size);
        Serialize(archive);
        if (archive.Failed()) {
            DeleteContents();
            ShowMessage(kUnexpectedFormatMessage, MessageIcon::Warning, MessageButtons::Ok);
            OnNewDocument();
            return false;
        }
    }
    SetModifiedFlag(false);
    TakePath(path);
    return true;
}

bool DocumentBase::SaveToFile(const std::string& path, int& error) {
    Archive archive;
    Serialize(archive);
    if (archive.Failed()) {
        error = EINVAL;
        return false;
    }
    if (!ReplaceFileContents(path, archive.StoredBytes(), error)) {
        return false;
    }
    SetModifiedFlag(false);
    TakePath(path);
    return true;
}

bool DocumentBase::OnSaveDocument(const std::string& path) {
    int error = 0;
    if (SaveToFile(path, error)) {
        return true;
    }
    ShowMessage(FileFailureText(kSaveFailedMessage, path, error), MessageIcon::Warning,
                MessageButtons::Ok);
    return false;
}
