// tcIO: the file and text utility that almost every object creates for itself.
//
// One object, its methods spread over several files by topic (tcio_*.cpp). Text arguments
// and results are CP1251; results written into a caller's buffer are cut to its capacity.
// Failures are shown through the message port with the method name as caption and are
// reported by the result; no exception leaves a method.
#pragma once

#include "common/files_queue.h"
#include "common/text_windows.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "platform/status.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

namespace fs {
class File;
struct ReadAhead;
}
class cMisc;
class cRPCRT4;
struct tqPrinters;

class tcIO {
public:
    tcIO();
    ~tcIO();
    tcIO(const tcIO&) = delete;
    tcIO& operator=(const tcIO&) = delete;

    // ---- Object ---------------------------------------------------------------------------
    int mInit();
    int mKill();

    // ---- File and buffer I/O (tcio_files.cpp) ---------------------------------------------
    // Heap blocks: zero-filled, always at least one NUL after the data; the holder frees a
    // block with mHeapFree, which also clears the holder's reference.
    char* mHeapAlloc(std::size_t size);
    int mHeapFree(char*& block);
    // The whole file in a new heap block of size + 1 bytes (size + reserve + 1); 0 on failure.
    // The quiet flag silences only the message about opening the file.
    char* ReadFile(std::string_view name, std::size_t& size, bool quiet = false);
    char* mFile2MemSize(std::string_view name, std::size_t& size, std::size_t reserve,
                        bool quiet = false);
    // At most capacity − 1 bytes and a NUL after them; the count read, 0 on failure.
    int File2Buff(std::string_view name, char* buf, std::size_t capacity, bool quiet = false);
    int File2BuffVerbose(std::string_view name, char* buf, std::size_t capacity);
    // 0; −1 when the file cannot be created; 254 when the write fails.
    int Buff2File(std::string_view name, const void* buf, std::size_t length);
    // −1 when the file cannot be created, else non-zero for a good write and 0 for a bad one.
    int mBuff2FileQuiet(std::string_view name, const void* buf, std::size_t length);
    int mBuff2FileDated(std::string_view name, const void* buf, std::size_t length, int32_t date,
                        int32_t time);
    // 0; −1 create failed; 254 a write failed; 253 a write wrote nothing.
    int mBuff2FileByBlock(std::string_view name, const void* buf, std::size_t length);
    // Raw handles (nullptr = none): a new or truncated file for writing; an existing file for
    // reading and writing.
    fs::File* Create_File(std::string_view name);
    fs::File* Open_File(std::string_view name, bool quiet = false);
    int Write_File(fs::File* handle, const void* buf, std::size_t length);
    int Close_File(fs::File*& handle);
    // Size, time and date of the last write of the one file a name or pattern matches; zeros
    // when none or several match (several also show a message).
    int mGetFileSize(std::string_view pattern, int32_t& size, int32_t& time, int32_t& date);
    int mSetFileTime(std::string_view name, int32_t date, int32_t time);
    int mSetFileTimeByHandle(fs::File* handle, int32_t date, int32_t time);
    // Crc32NoFinalXor over the file's content; 0 when it cannot be read.
    uint32_t mFileCRC32(std::string_view name);

    // ---- Paths, folders and drives (tcio_paths.cpp) ----------------------------------------
    // Path parts: "\" and "/" both separate; results are cut to the caller's capacity.
    int mGetFilePath(std::string_view path, char* out, std::size_t capacity);
    int mGetFileName(std::string_view path, char* out, std::size_t capacity);
    int mSplitPath(std::string_view path, char* folder, std::size_t folderCapacity, char* name,
                   std::size_t nameCapacity);
    int mGetFileExt(std::string_view name, char* out, std::size_t capacity);
    int mDelFileExt(char* name);
    int mDelFileExtCopy(std::string_view name, char* out, std::size_t capacity);
    int mAddBackslash(char* path, std::size_t capacity);
    int mDelBackslash(char* path);
    // Creates every missing folder; mode 0: the last component is a file name, 1: a folder.
    // 0; −1 a folder could not be made; −2 / −3 a network path without server / share end.
    int mCreatePath(std::string_view path, int mode);
    // Drive letters mapped to folders; `defined` is the caller's record of its one mapping.
    int mVirtualDriveCreate(std::string_view device, std::string_view target, bool quiet,
                            bool& defined);
    int mVirtualDriveRemove(std::string_view device, std::string_view target, bool quiet,
                            bool& defined);
    int mDriveTypeName(int code, char* out, std::size_t capacity);
    // 0 or the system error code.
    int mNetConnect(std::string_view share, std::string_view password, std::string_view user);
    // 0 when the value exists and is a string; −1 otherwise.
    int mRegReadStr(uint32_t root, std::string_view subKey, char* out, std::size_t size,
                    std::string_view valueName);

    // ---- Text conversions (tcio_text.cpp) --------------------------------------------------
    // Code pages work in place on a string of stated capacity (the buffer holds a C string).
    int mConvertCodePage(char* s, std::size_t capacity, int fromCodePage, int toCodePage);
    int mAnsi2Utf8(char* s, std::size_t capacity);
    int mUtf82Ansi(char* s, std::size_t capacity);
    int mUpperRus(char* s, std::size_t capacity);
    int mTranslit(std::string_view text, char* out, std::size_t capacity);
    int mTranslitRUR6(std::string_view text, char* out, std::size_t capacity);
    // The SWIFT character set of MT texts (Cyrillic letters, "№", apostrophe, slashes, "%",
    // "&" and quotes as the payment texts' RUR6 set has them, Latin runs in apostrophes).
    int mTranslitSWIFT(std::string_view text, char* out, std::size_t capacity);
    int mSqueezeSpaces(char* s, std::size_t capacity);
    int mDelSpaces(char* s, std::size_t capacity);
    int mApos2Quote(char* s, std::size_t capacity);
    int mQuote2Apos(char* s, std::size_t capacity);
    int mCountChar(std::string_view text, char c);
    int mEncodeBase64(const void* data, std::size_t count, char* out, std::size_t capacity);
    // The same with the same window, as a whole text: in lines of lineWidth characters each
    // ending with CR LF when lineWidth is above 0.
    std::string mEncodeBase64(std::string_view bytes, std::size_t lineWidth = 0);
    int mBase64Decode(std::string_view text, char* out, std::size_t capacity);
    int mBase64DecodeBin(std::string_view text, char* out, std::size_t capacity);
    int mBase64DecodeLines(std::string_view text, char* out, std::size_t capacity);
    int mBin2Hex(const void* data, std::size_t count, char* out, std::size_t capacity, int layout,
                 int direction);
    int mHexToBin(std::string_view text, void* out, std::size_t size, int direction);
    int mBits2Long(int32_t& value, int count, const int32_t* bits);
    int mLong2Bits(int32_t value, int count, int32_t* bits);
    int mNewGUIDHex(char* out, std::size_t capacity);
    // A new UUID as 8-4-4-4-12 hexadecimal digits; 1, or 0 with an empty text when the system
    // gives none.
    int mNewGUIDStr(char* out, std::size_t capacity);
    int mNewGUIDText(char* out, std::size_t capacity);
    int mUtcTimeNow(int32_t& time);
    int mUtcDateTimeISO(char* out, std::size_t capacity);

    // ---- Sums and dates in words (tcio_words.cpp) ------------------------------------------
    // An amount in words: "Одна тысяча двести тридцать четыре рубля 56 копеек". The amount
    // comes as whole kopecks (money is never floating point here); more than 12 rouble
    // digits or a negative amount gives an empty text and a beep. Returns 0.
    int mSum2Words(int64_t kopecks, char* out, std::size_t capacity);
    // A date (day number; for layout 2 a month number) in one of the layouts 0..9.
    std::string mDate2Words(int32_t date, int layout);

    // ---- Directory listings and text queues (tcio_lists.cpp) -------------------------------
    // Appends the files of a folder tree matching masks ("|" between them; "" = "*.*"):
    // deepest folders first, then per mask in order. Every entry carries `tag` in FLAG.
    // A file that its full name cannot address is left out: a name that reads as a path
    // ("..\x", "C:x") or a full name longer than SZFULLNAME holds. Returns 1.
    int mDir2Queue(Queue<tqFiles>& q, std::string_view folder, bool thisFolderOnly,
                   std::string_view masks, int32_t tag = 0);
    // The same for the folder itself (not the folders below it), reading its files as it lists
    // them (fs::ReadAhead): `contents` is emptied, then holds an element for each row appended,
    // the file's bytes when they were read. For a caller that reads every file it lists.
    int mDir2QueueRead(Queue<tqFiles>& q, std::string_view folder, std::string_view masks,
                       const fs::ReadAhead& ahead,
                       std::vector<std::optional<std::string>>& contents);
    // Empties the queue and lists each of several folders ("|" between them). Returns 0.
    int mDirs2Queue(Queue<tqFiles>& q, std::string_view folders, bool thisFolderOnly,
                    std::string_view masks, int32_t tag = 0);

    // One entry per piece of the text between delimiters, into the record's first field.
    template <class T>
    int mStr2Queue(std::string_view text, Queue<T>& q, bool append, std::string_view delim) {
        if (!append)
            q.free();
        T buf{};
        const RecordDesc& d = descriptor<T>();
        splitPieces(text, delim, [&](std::string_view piece) {
            if (piece.empty())
                buf = T{};
            else
                d.set(&buf, 1, piece);
            q.add(buf);
        });
        return 0;
    }
    template <class T> int mText2Queue(std::string_view text, Queue<T>& q, bool append) {
        return mStr2Queue(text, q, append, "\r\n");
    }
    template <class T> int mList2Queue(std::string_view text, Queue<T>& q, bool append) {
        return mStr2Queue(text, q, append, "|");
    }
    // Option bits: 1 the file is in the OEM page (866); 2 lines end with LF alone; any value
    // of 2 or more keeps the queue's entries. 0, or −1 when the file cannot be read.
    template <class T> int mFile2Queue(std::string_view name, Queue<T>& q, int options) {
        std::string text;
        if (!fileText(name, options, text))
            return -1;
        return mStr2Queue(text, q, options >= 2, (options & 2) ? "\n" : "\r\n");
    }
    // Splits a text into elements first.. of an array of texts of `elemSize` bytes each; the
    // n-th element takes the rest. The number of the last element filled, −1 when n <= 0.
    int mStr2Array(std::string_view text, int n, std::string_view delim, int first, char* array,
                   std::size_t elemSize);
    template <std::size_t N>
    int mStr2Array(std::string_view text, int n, std::string_view delim, int first,
                   cstring<N>* array) {
        static_assert(sizeof(cstring<N>) == N);
        return mStr2Array(text, n, delim, first, reinterpret_cast<char*>(array), N);
    }

    // The pieces of a text at a delimiter: trailing blanks of the text and of each piece
    // removed, each cut to 2,047 characters; an empty delimiter gives the whole text.
    static void splitPieces(std::string_view text, std::string_view delim,
                            const std::function<void(std::string_view)>& add);

    // ---- Programs, shell, printers and viewers (tcio_programs.cpp) --------------------------
    // Runs a command line (split into arguments as the C runtime does, never given to a
    // shell), hidden, in `workDir` (empty: the start folder); with `wait`, waits at most
    // 65,535 ms and lets a program still running go on. 0 started, 1 not started.
    int mRunProgram(std::string_view commandLine, int wait, std::string_view workDir = {});
    // The same for an argument vector already made, such as proc::argvFromTemplate gives
    // for a template whose tokens are expanded argument by argument.
    int mRunProgramArgv(const std::vector<std::string>& argv, int wait,
                        std::string_view workDir = {});
    // Opens a file or an address with the desktop's program for it: above 32 on success.
    int mShellOpen(std::string_view target);
    int mShellOpenStr(std::string_view paddedTarget);
    // Prints a file on the default printer.
    void mShellPrint(std::string_view fileName);
    // Empties the queue and adds the installed printers. Returns 0.
    int mGetPrinters(Queue<tqPrinters>& printers);
    // The list format of the printer list's three columns. Returns 0.
    int mPrinterListFormat(char* out, std::size_t capacity);
    // File dialogs: `name` is the proposal in and the choice out (a C string of `capacity`).
    // Non-zero when a file was chosen. The choice keeps the case it was chosen in: file names
    // are case-sensitive here.
    int mFileDialog(std::string_view caption, char* name, std::size_t capacity, int flags);
    int mFileDialogByExt(char* name, std::size_t capacity);
    // Shows a text in the viewer until the operator closes it. Returns 0.
    int mViewBuff(std::string_view text, int dos, std::string_view fileName);
    // Reads a text file (from the DOS code page with `dos`) into the viewer; -1 when the
    // file cannot be read.
    int mViewTxtFile(std::string_view fileName, int dos);

    // ---- Fields -----------------------------------------------------------------------------
    cMisc* PCMISC = nullptr;     // error texts
    cRPCRT4* PCRPCRT4 = nullptr; // UUIDs

private:
    // The text of a file for mFile2Queue (quiet read, OEM converted when asked).
    bool fileText(std::string_view name, int options, std::string& text);
    // The error text of a failure of the file layer ("2: FILE NOT FOUND").
    std::string errorText(Status failure);
};

} // namespace tq
