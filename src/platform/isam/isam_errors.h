// The keyed-record store's result codes: the runtime's ISAM error numbers, which callers and
// messages compare against, and their texts.
#pragma once

#include <string>

namespace tq::isam {

enum Error : int {
    Ok = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,
    FileLocked = 32,
    RecordNotAvailable = 33, // a sequential read ran off the end of the key
    RecordNotFound = 35,     // no record has the key value asked for
    InvalidDataFile = 36,    // not a data file of ours, or the wrong owner password
    FileNotOpen = 37,
    DuplicateKey = 40,
    InvalidRecordDeclaration = 47, // stored in another record layout
    FileAlreadyOpen = 52,
    FileSystemError = 90,
};

// The runtime's text of a code in Russian with the runtime's own words after it
// ("Запись не найдена (Record Not Found)"); "Ошибка N (Error N)" for others.
std::string errorText(int code);

} // namespace tq::isam
