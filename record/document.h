// CLarkstonefoldDoc: the record of one game, which side moved first and every
// stone placed in order, and its .dat file:
//
//   counted string "## Larkstonefold data ##" (written as 24 and the 24 bytes)
//   int32 first player, int32 entry count N (0..60),
//   N times: int32 move index, colour, column, row.
//
// All integers little-endian; 33 + 16 * N bytes. The game flow appends an
// entry after every stone; the document is never marked modified.
#pragma once

#include <array>

#include "record/archive.h"
#include "record/document_base.h"

inline constexpr const char* kRecordHeader = "## Larkstonefold data ##";
inline constexpr const char* kRecordDocumentName = "棋譜";
// Shown when a file's header is not the record's.
inline constexpr const char* kWrongHeaderMessage = "ファイル形式が違います。    ";

enum class RecordReadResult {
    Read,
    // Not a record: nothing after the header was read.
    WrongHeader,
    // The file ends before the record does.
    EndOfFile,
    // The entry count lies outside 0..60.
    CountOutOfRange,
};

class CLarkstonefoldDoc : public DocumentBase {
  public:
    static constexpr int kMaxEntries = 60;

    CLarkstonefoldDoc();

    void Serialize(Archive& archive) override;
    void DeleteContents() override;
    bool OnNewDocument() override;

    // Appends the entry (moveIndex, color, x, y) and sets the first player.
    // Does nothing when all 60 entries are in use.
    void AddMove(int firstPlayer, int moveIndex, int color, int x, int y);
    // Forgets the entries from `entry` on (a move taken back and what followed
    // it). Nothing happens for an entry the record does not hold.
    void RemoveMovesFrom(int entry);

    // The halves of Serialize, without its message box. ReadRecord expects an
    // emptied document; after anything but Read the document may hold part of
    // what was read and should be emptied.
    void WriteRecord(Archive& archive) const;
    RecordReadResult ReadRecord(Archive& archive);

    // -1: the player moved first (black); 1: the computer did.
    int m_firstPlayer;
    int m_moveCount;
    std::array<int, kMaxEntries> m_moveIndex;
    std::array<int, kMaxEntries> m_moveColor;
    std::array<int, kMaxEntries> m_moveX;
    std::array<int, kMaxEntries> m_moveY;
};
