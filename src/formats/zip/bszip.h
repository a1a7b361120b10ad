// cBSZIP: zip archives through the library "bszip.dll", loaded at run time and reached only
// through its entry points: list a zip, extract one member into a folder, build a zip from
// files on disk.
//
// The library keeps one current archive per process: operations on two zips must not
// interleave on different threads.
#pragma once

#include "formats/zip/zip_list.h"
#include "platform/dyn.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class tcIO;

class cBSZIP {
public:
    cBSZIP();
    ~cBSZIP();
    cBSZIP(const cBSZIP&) = delete;
    cBSZIP& operator=(const cBSZIP&) = delete;

    // 0, -1 (library not loaded), -2 (an entry point missing).
    int mInit();
    int mKill();

    // ---- Wrappers: 1-based indexes; -99 when the entry point is missing ----------------------
    int mOpenZipFile(std::string_view zipName);
    int mCloseZipFile();
    int mGetTotalFiles();
    // Copies the library's text into out (cut to capacity); a null answer leaves out as it is.
    int mGetFileName(int index, char* out, std::size_t capacity);
    int mGetFilePath(int index, char* out, std::size_t capacity);
    int32_t mGetFileDate(int index); // runtime date; 0 when the entry point is missing
    int32_t mGetFileTime(int index); // runtime time; 0 when the entry point is missing
    int mGetFileSize(int index);
    int mGetCompressedFileSize(int index);
    int mFileIsEncrypted(int index);
    int mGetLastErrorAsText(char* out, std::size_t capacity);
    int mExtractOne(int index, std::string_view folder, std::string_view password);
    int mCreateNewZip(std::string_view zipName);
    int mOrderFile(std::string_view file, std::string_view storeAs);
    int mCompressFiles(std::string_view folder, int option);

    // ---- Composite operations -----------------------------------------------------------------
    // 0, -1 (init), -2 (the zip cannot be opened).
    int mZipList(std::string_view zipName, Queue<qZipList>& list);
    // The member list's columns: header and picture of each, "|" between columns.
    int mZipListFormat(std::string& format);
    // Extracts the first member whose name equals memberName in any letter case into the
    // folder; 0 (also when none matches), -1 (init or open), -2 (extraction failed).
    int mUnZipOneFile(std::string_view zipName, std::string_view memberName,
                      std::string_view folder, std::string_view password = {});
    // Extracts the member into a private temporary folder and opens it with the desktop's
    // handler when it is a document; 0, or -1 when it was not extracted or not opened.
    int mUnZipAndOpen(std::string_view zipName, std::string_view memberName);
    // Opens one member with the desktop: the member named (any letter case) is extracted under
    // its own base name into `folder` (a new private temporary folder when empty) and handed
    // to the desktop, only when it is a document (isDocumentType). A member name with a path,
    // "..", or a stored name that would leave the folder is refused. 0 opened; -1 the archive
    // did not open; -2 the member was not extracted or is not a document (each said in a box).
    int mUnzipOpen(std::string_view zipName, std::string_view memberName,
                   std::string_view folder = {});
    // A new zip holding one file under its bare name; 0, -1 init, -2 create, -3 order,
    // -4 compress or close.
    int mEnZipFile(std::string_view zipName, std::string_view file);
    // A new zip of two files; 0, -1 init, -2 create, -3/-4 first/second file, -5 compress,
    // -6 close.
    int mEnZip2Files(std::string_view file1, std::string_view file2, std::string_view zipName);
    // The same as a plain procedure, for objects that are handed its address.
    static int mEnZip2FilesProc(cBSZIP* object, const char* file1, const char* file2,
                                const char* zipName, int spare);

    // Document types that mUnZipAndOpen hands to the desktop (lower case, with the dot).
    static bool isDocumentType(std::string_view fileName);

    // ---- Fields -------------------------------------------------------------------------------
    uint8_t INIT = 0;
    void* FA[35] = {};
    cstring<255> DLLNAME;
    uint8_t DLLLOADED = 0;
    dyn::Handle DLLHANDLE = nullptr;
    cstring<255> SZTEMPDIR;
    cstring<255> SZLASTFILE;
    tcIO* CIO = nullptr;

private:
    void* slot(int n) const { return FA[n - 1]; }
    void missing(int n) const;
    int packFiles(std::string_view zipName, std::string_view file1, std::string_view file2,
                  bool two);
};

} // namespace tq
