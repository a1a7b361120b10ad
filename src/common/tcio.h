// tcIO: the file and text utility that almost every object creates for itself.
//
// One object, its methods spread over several files by topic (tcio_*.cpp). Text arguments
// and results are CP1251; results written into a caller's buffer are cut to its capacity.
// Failures are shown through the message port with the method name as caption and are
// reported by the result; no exception leaves a method.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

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


    // ---- Paths, folders and drives (tcio_paths.cpp) ----------------------------------------


    // ---- Text conversions (tcio_text.cpp) --------------------------------------------------
    // Code pages work in place on a string of stated capacity (the buffer holds a C string).
    int mConvertCodePage(char* s, std::size_t capacity, int fromCodePage, int toCodePage);
    int mAnsi2Utf8(char* s, std::size_t capacity);
    int mUtf82Ansi(char* s, std::size_t capacity);
    int mUpperRus(char* s, std::size_t capacity);
    int mTranslit(std::string_view text, char* out, std::size_t capacity);
    int mTranslitRUR6(std::string_view text, char* out, std::size_t capacity);
    int mSqueezeSpaces(char* s, std::size_t capacity);
    int mDelSpaces(char* s, std::size_t capacity);
    int mApos2Quote(char* s, std::size_t capacity);
    int mQuote2Apos(char* s, std::size_t capacity);
    int mCountChar(std::string_view text, char c);
    int mEncodeBase64(const void* data, std::size_t count, char* out, std::size_t capacity);
    int mBase64Decode(std::string_view text, char* out, std::size_t capacity);
    int mBase64DecodeBin(std::string_view text, char* out, std::size_t capacity);
    int mBase64DecodeLines(std::string_view text, char* out, std::size_t capacity);
    int mBin2Hex(const void* data, std::size_t count, char* out, std::size_t capacity, int layout,
                 int direction);
    int mHexToBin(std::string_view text, void* out, std::size_t size, int direction);
    int mBits2Long(int32_t& value, int count, const int32_t* bits);
    int mLong2Bits(int32_t value, int count, int32_t* bits);
    int mNewGUIDHex(char* out, std::size_t capacity);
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
    cMisc* PCMISC = nullptr;      // error texts
    cRPCRT4* PCRPCRT4 = nullptr;  // UUIDs
};

} // namespace tq
