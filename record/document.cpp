#include "record/document.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "flow/message.h"

CLarkstonefoldDoc::CLarkstonefoldDoc() : DocumentBase(kRecordDocumentName) {
    CLarkstonefoldDoc::DeleteContents();
}

void CLarkstonefoldDoc::DeleteContents() {
    m_firstPlayer = -1;
    m_moveCount = 0;
    m_moveIndex.fill(0);
    m_moveColor.fill(0);
    m_moveX.fill(0);
    m_moveY.fill(0);
    DocumentBase::DeleteContents();
}

bool CLarkstonefoldDoc::OnNewDocument() {
    if (!DocumentBase::OnNewDocument()) {
        return false;
    }
    DeleteContents();
    return true;
}

void CLarkstonefoldDoc::AddMove(int firstPlayer, int moveIndex, int color, int x, int y) {
    // A game has 60 squares to fill, so a 61st stone means the caller has lost
    // track; storing it would run off the arrays.
    if (m_moveCount < 0 || m_moveCount >= kMaxEntries) {
        return;
    }
    m_firstPlayer = firstPlayer;
    m_moveIndex[m_moveCount] = moveIndex;
    m_moveColor[m_moveCount] = color;
    m_moveX[m_moveCount] = x;
    m_moveY[m_moveCount] = y;
    m_moveCount += 1;
}

void CLarkstonefoldDoc::RemoveMovesFrom(int entry) {
    if (entry < 0 || entry >= m_moveCount) {
        return;
    }
    for (int i = entry; i < m_moveCount && i < kMaxEntries; ++i) {
        m_moveIndex[i] = 0;
        m_moveColor[i] = 0;
        m_moveX[i] = 0;
        m_moveY[i] = 0;
    }
    m_moveCount = entry;
}

void CLarkstonefoldDoc::WriteRecord(Archive& archive) const {
    // The fields are public, so a count may have been set to something the
    // arrays cannot back; write only what exists, so every file we write can
    // be read again.
    const int count = std::clamp(m_moveCount, 0, kMaxEntries);
    archive.WriteString(kRecordHeader);
    archive.WriteInt32(m_firstPlayer);
    archive.WriteInt32(count);
    for (int i = 0; i < count; ++i) {
        archive.WriteInt32(m_moveIndex[i]);
        archive.WriteInt32(m_moveColor[i]);
        archive.WriteInt32(m_moveX[i]);
        archive.WriteInt32(m_moveY[i]);
    }
}

RecordReadResult CLarkstonefoldDoc::ReadRecord(Archive& archive) {
    // Compared as C strings, so a text longer than the header's differs from
    // it within its first 25 bytes; no more than that is kept of a header
    // whatever its length.
    std::string header;
    if (!archive.ReadString(header, std::strlen(kRecordHeader) + 1)) {
        return RecordReadResult::EndOfFile;
    }
    // A zero byte inside the text read ends it.
    if (std::strcmp(header.c_str(), kRecordHeader) != 0) {
        return RecordReadResult::WrongHeader;
    }
    int firstPlayer = 0;
    int count = 0;
    if (!archive.ReadInt32(firstPlayer) || !archive.ReadInt32(count)) {
        return RecordReadResult::EndOfFile;
    }
    if (count < 0 || count > kMaxEntries) {
        return RecordReadResult::CountOutOfRange;
    }
    m_firstPlayer = firstPlayer;
    for (int i = 0; i < count; ++i) {
        if (!archive.ReadInt32(m_moveIndex[i]) || !archive.ReadInt32(m_moveColor[i]) ||
            !archive.ReadInt32(m_moveX[i]) || !archive.ReadInt32(m_moveY[i])) {
            return RecordReadResult::EndOfFile;
        }
        m_moveCount = i + 1;
    }
    return RecordReadResult::Read;
}

void CLarkstonefoldDoc::Serialize(Archive& archive) {
    if (archive.IsStoring()) {
        WriteRecord(archive);
        return;
    }
    switch (ReadRecord(archive)) {
        case RecordReadResult::WrongHeader:
            // Not a failure to the framework: the open succeeds with an empty
            // record.
            ShowMessage(kWrongHeaderMessage, MessageIcon::Warning, MessageButtons::Ok);
            break;
        case RecordReadResult::CountOutOfRange:
            archive.SetError(ArchiveError::BadFormat);
            break;
        case RecordReadResult::EndOfFile:
            // The archive already carries its end-of-file error.
        case RecordReadResult::Read:
            break;
    }
}
