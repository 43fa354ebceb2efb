#include "cli/record_input.h"

#include <fstream>

#include "record/archive.h"
#include "record/file_io.h"

bool ReadRecordFile(const std::string& path, CLarkstonefoldDoc& document, std::string& why) {
    document.DeleteContents();
    std::ifstream stream;
    std::uint64_t size = 0;
    int error = 0;
    if (!OpenForReading(path, stream, size, error)) {
        why = "cannot read it: " + DescribeFileError(error);
        return false;
    }
    if (size == 0) {
        return true;
    }
    Archive archive(stream, size);
    switch (document.ReadRecord(archive)) {
        case RecordReadResult::Read:
            return true;
        case RecordReadResult::WrongHeader:
            why = std::string("not a Larkstonefold record (its header is not \"") + kRecordHeader +
                  "\")";
            break;
        case RecordReadResult::EndOfFile:
            why = "damaged record: the file ends before the record does (" + std::to_string(size) +
                  " bytes)";
            break;
        case RecordReadResult::CountOutOfRange:
            why = "damaged record: its move count is outside 0..60";
            break;
    }
    document.DeleteContents();
    return false;
}
