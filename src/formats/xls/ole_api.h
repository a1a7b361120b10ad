// The structured-storage library as the workbook code sees it: the status codes, the
// interfaces of storages, streams and element enumerators, and the library's entry points.
//
// On Windows this was ole32.dll. Here the library is our own compound-file implementation
// (compound_file.h), registered under the name "ole32.dll" and reached the same way: the
// binding object tOLE loads the library by name and resolves its entry points into slots.
// Interfaces are objects with a method table (virtual functions); Release ends an object.
#pragma once

#include "formats/xls/ole_storage.h"

#include <cstdint>

namespace tq::ole {

// Status codes (0 success; negative values are failures, as the library reports them).
enum : int32_t {
    kOk = 0,
    kFalse = 1,
    kNotImplemented = static_cast<int32_t>(0x80004001),
    kInvalidArg = static_cast<int32_t>(0x80070057),
    kInvalidFunction = static_cast<int32_t>(0x80030001),
    kFileNotFound = static_cast<int32_t>(0x80030002),
    kPathNotFound = static_cast<int32_t>(0x80030003),
    kAccessDenied = static_cast<int32_t>(0x80030005),
    kInsufficientMemory = static_cast<int32_t>(0x80030008),
    kInvalidPointer = static_cast<int32_t>(0x80030009),
    kWriteFault = static_cast<int32_t>(0x8003001D),
    kReadFault = static_cast<int32_t>(0x8003001E),
    kFileAlreadyExists = static_cast<int32_t>(0x80030050),
    kMediumFull = static_cast<int32_t>(0x80030070),
    kInvalidHeader = static_cast<int32_t>(0x800300FB),
    kInvalidName = static_cast<int32_t>(0x800300FC),
    kInvalidFlag = static_cast<int32_t>(0x800300FF),
    kDocfileCorrupt = static_cast<int32_t>(0x80030109),
    kOldFormat = static_cast<int32_t>(0x80030104), // not a compound file
};

// Access modes the program uses.
enum : uint32_t {
    kModeRead = 0x0,
    kModeReadWrite = 0x2,
    kModeShareExclusive = 0x10,
    kModeShareDenyNone = 0x40,
    kModeCreate = 0x1000,
    kModePriority = 0x40000,
};

// Element types of an enumeration.
enum : uint32_t { kTypeStorage = 1, kTypeStream = 2 };

// Entry points of the library, in the binding's slot order.
using FnCoInitialize = int32_t (*)(void* reserved);
using FnCoUninitialize = void (*)();
using FnStgOpenStorage = int32_t (*)(const char16_t* name, OleStorage* priority, uint32_t mode,
                                     char16_t** exclude, uint32_t reserved, OleStorage** out);
using FnStgCreateDocfile = int32_t (*)(const char16_t* name, uint32_t mode, uint32_t reserved,
                                       OleStorage** out);
using FnCLSIDFromProgID = int32_t (*)(const char16_t* progId, void* clsid);
using FnCLSIDFromString = int32_t (*)(const char16_t* text, void* clsid);
using FnCoBuildVersion = uint32_t (*)();
using FnCoTaskMemFree = void (*)(void* block);

// Makes the library known under its name "ole32.dll" (idempotent; every tOLE.Init calls it).
void registerOle32();

} // namespace tq::ole
