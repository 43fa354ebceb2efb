// Reading a .dat record named on the command line.
#pragma once

#include <string>

#include "record/document.h"

// Reads the record at path into document (emptied first). False with the
// reason in why, in words for the terminal, when the file cannot be read or
// does not hold a whole record; an empty file reads as an empty record.
bool ReadRecordFile(const std::string& path, CLarkstonefoldDoc& document, std::string& why);
