// The entry points of bszip.dll as the zip binding calls them. Texts are CP1251,
// NUL-terminated; indexes are 0-based; 0 is success where a result is a status.
#pragma once

namespace tq::bszip {

using OpenZipFileFn = int (*)(const char* zipName);
using CloseZipFileFn = int (*)();
using GetTotalFilesFn = int (*)();
using GetTextByIndexFn = const char* (*)(int index);   // zGetFileName, zGetFilePath
using GetNumberByIndexFn = int (*)(int index);          // sizes, DOS date and time, encrypted
using GetLastErrorAsTextFn = const char* (*)();
using ExtractOneFn = int (*)(int index, const char* folder, const char* password, int flatten,
                             int reserved1, void* progress, int reserved2, int reserved3);
using CreateNewZipFn = int (*)(const char* zipName);
using OrderFileFn = int (*)(const char* file, const char* storeAs, int reserved);
using CompressFilesFn = int (*)(const char* tempFolder, const char* reserved1, int option,
                                int reserved2, int reserved3, const char* reserved4,
                                int reserved5);

// The library's 35 entry points, in the binding's slot order.
inline constexpr const char* kEntryNames[35] = {
    "zIsSpanned",         "zGetComment",          "zGetOrderedBytes",
    "zGetOrderedFiles",   "zDeleteFiles",         "zCompressFiles",
    "zOrderByWildcards",  "zOrderFile",           "zCreateNewZip",
    "zSelectByWildcards", "zUnselectAll",         "zSelectFile",
    "zFileIsSelected",    "zGetLastOperResult",   "zFileIsEncrypted",
    "zGetCompressedFileSize", "zGetFileSize",     "zGetFileTime",
    "zGetFileDate",       "zGetFilePath",         "zGetFileExt",
    "zGetFileName",       "zExtractAll",          "zExtractSelected",
    "zExtractOne",        "zCancelOperation",     "zGetRunTimeInfo",
    "zGetSkippedFiles",   "zGetLastErrorAsText",  "zGetSelectedBytes",
    "zGetSelectedFiles",  "zGetTotalBytes",       "zGetTotalFiles",
    "zCloseZipFile",      "zOpenZipFile"};

// Registers the in-process library that stands behind "bszip.dll" (over libzip). Safe to
// call more than once.
void registerStandIn();

} // namespace tq::bszip
