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


    // ---- Directory listings and text queues (tcio_lists.cpp) -------------------------------


    // ---- Programs, shell, printers and viewers (tcio_programs.cpp) --------------------------


    // ---- Fields -----------------------------------------------------------------------------
    cMisc* PCMISC = nullptr;      // error texts
    cRPCRT4* PCRPCRT4 = nullptr;  // UUIDs
};

} // namespace tq
