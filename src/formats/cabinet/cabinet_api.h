// The cabinet library's creation interface as the cabinet binding uses it: the parameter
// block, the callbacks and the entry points it calls. Texts are CP1251 program paths.
#pragma once

#include <cstdint>

namespace tq::cabinet {

struct CabParams {
    uint32_t mediaSize = 0;       // bytes a cabinet may take
    uint32_t folderThreshold = 0; // bytes after which a folder is closed
    uint32_t reserveHeader = 0, reserveFolder = 0, reserveData = 0;
    int32_t cabinetNumber = 0;
    int32_t diskNumber = 0;
    int32_t failOnIncompressible = 0;
    uint16_t setId = 0;
    char diskName[256] = {};
    char cabinetName[256] = {};
    char cabinetPath[256] = {};
};

struct ErrorRecord {
    int32_t code = 0;     // 0 none, else the library's error number
    int32_t type = 0;     // the C runtime's errno where one applies
    int32_t hasError = 0;
};

using FilePlacedFn = int (*)(CabParams*, const char* file, long size, int continuation, void* pv);
using AllocFn = void* (*)(unsigned long size);
using FreeFn = void (*)(void* block);
using OpenFn = intptr_t (*)(const char* file, int oflag, int pmode, int* err, void* pv);
using ReadWriteFn = unsigned (*)(intptr_t handle, void* buffer, unsigned count, int* err,
                                 void* pv);
using CloseFn = int (*)(intptr_t handle, int* err, void* pv);
using SeekFn = long (*)(intptr_t handle, long distance, int seekType, int* err, void* pv);
using DeleteFn = int (*)(const char* file, int* err, void* pv);
using GetTempFileFn = int (*)(char* buffer, int size, void* pv);
using GetNextCabinetFn = int (*)(CabParams*, unsigned long previousSize, void* pv);

using GetDllVersionFn = const char* (*)();
using FCICreateFn = void* (*)(ErrorRecord*, FilePlacedFn, AllocFn, FreeFn, OpenFn, ReadWriteFn,
                              ReadWriteFn, CloseFn, SeekFn, DeleteFn, GetTempFileFn, CabParams*,
                              void* pv);
using FCIDestroyFn = int (*)(void* context);

inline constexpr struct {
    const char* name;
    int slot;
} kEntries[14] = {{"GetDllVersion", 1},      {"DllGetVersion", 2},  {"Extract", 3},
                  {"DeleteExtractedFiles", 4}, {"FCICreate", 10},   {"FCIAddFile", 11},
                  {"FCIFlushFolder", 12},    {"FCIFlushCabinet", 13}, {"FCIDestroy", 14},
                  {"FDICreate", 20},         {"FDIIsCabinet", 21},  {"FDICopy", 22},
                  {"FDIDestroy", 23},        {"FDITruncateCabinet", 24}};

// Registers the in-process library behind "cabinet.dll". Safe to call more than once.
void registerStandIn();

} // namespace tq::cabinet
