// DocumentBase: the small document framework under the record. It owns the
// file path, the title and the modified flag, and runs Open and Save around the
// derived document's Serialize, showing the framework's messages itself.
#pragma once

#include <string>

#include "record/archive.h"

// Shown when a load ends early or the file describes something impossible.
inline constexpr const char* kUnexpectedFormatMessage = "予期しないファイル形式です。";
// Shown, with the file and the cause on the next line, when a save fails.
inline constexpr const char* kSaveFailedMessage = "ドキュメントの保存に失敗しました。";
// Shown, with the file and the cause on the next line, when a file cannot be
// opened or read.
inline constexpr const char* kOpenFailedMessage = "ドキュメントを開けませんでした。";

class DocumentBase {
  public:
    // documentName titles a new document (and is what Save As proposes).
    explicit DocumentBase(std::string documentName);
    virtual ~DocumentBase() = default;
    DocumentBase(const DocumentBase&) = delete;
    DocumentBase& operator=(const DocumentBase&) = delete;

    // Writes the document to a storing archive or reads it from a loading
    // one. A reader that finds the data impossible marks the archive with
    // ArchiveError::BadFormat.
    virtual void Serialize(Archive& archive);
    // Empties the document. Called before every load and by OnNewDocument.
    virtual void DeleteContents();
    // Makes the document new: empty, no path, titled with the document name,
    // not modified.
    virtual bool OnNewDocument();

    // Opens the file at path:
    // - it cannot be opened: a message naming it and the cause; nothing
    //   changes; false;
    // - 0 bytes: emptied, path and title taken; true;
    // - otherwise emptied and Serialize'd; if the archive fails (ends early or
    //   BadFormat), emptied again, kUnexpectedFormatMessage, then made new;
    //   false. Else path and title taken; true.
    bool OnOpenDocument(const std::string& path);
    // Saves to path without ever losing the old file; on failure shows
    // kSaveFailedMessage with the file and the cause, changes nothing and
    // returns false. On success the path and title are the file's.
    bool OnSaveDocument(const std::string& path);
    // The save of OnSaveDocument without its message: false with an errno
    // value in error (see file_io.h) when the file could not be written.
    bool SaveToFile(const std::string& path, int& error);

    const std::string& GetPathName() const { return m_pathName; }
    const std::string& GetTitle() const { return m_title; }
    const std::string& GetDocumentName() const { return m_documentName; }
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

  private:
    void TakePath(const std::string& path);

    std::string m_documentName;
    std::string m_pathName;
    std::string m_title;
    bool m_modified = false;
};
