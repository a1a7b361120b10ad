// xl3: one workbook file being written or read. The writer keeps the open compound file,
// the step counter and the positions it fixes up at close; the reader keeps the buffer it
// walks and the tables of the stream being read.
#pragma once

#include "formats/xls/tistorage.h"
#include "formats/xls/tistream.h"
#include "formats/xls/tole.h"

#include "platform/fixed_text.h"
#include "platform/fs.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tq {

class xl3 {
public:
    static constexpr int kMaxSheets = 255;

    cstring<255> FN;
    std::unique_ptr<tOLE> POLE;
    tIStorage PISTORAGE;
    tIStream PISTREAM;

    // ---- Writer ----
    int32_t WRSTATUS = 0;  // 0 opened, 1 fonts, 2 formats, 3 XF, 5 sheet list, 1000 sheets
    int32_t WRSHEETS = 0;
    int32_t WRSHEETID = 0;
    int32_t WRFONTS = 0, WRFORMATS = 0, WRXFS = 0, WRSTYLES = 0;
    // Per sheet: offset of the sheet-list record's position field, offset of the sheet's BOF.
    std::array<std::array<int64_t, 2>, kMaxSheets + 1> WRBOUNDSHEETBOFPOS{};
    // Per sheet: offset of the INDEX body, highest column and row used (1-based).
    std::array<std::array<int64_t, 3>, kMaxSheets + 1> WRINDEXPOS{};
    int32_t WRSELECTEDSHEET = 0;
    int32_t WRERROR = 0;   // first failed stream write (a workbook with one is not written)
    std::vector<uint8_t> XBUFF; // the record being built

    // ---- Reader ----
    const uint8_t* FBASE = nullptr;
    uint64_t FILESIZE = 0;
    uint64_t FP = 0;               // offset of the next unread byte
    uint16_t VERSION = 0;
    uint16_t SUBSTREAMTYPE = 0;
    void* P_PARAM = nullptr;
    int32_t IDFORMAT = 0;
    int64_t BOFPTR = -1;
    std::vector<std::string> SSTABLE;
    struct Sheet {
        std::string name;
        uint32_t offset;
    };
    std::vector<uint16_t> XFQUEUE;  // format index of every XF record, in order
    std::vector<Sheet> SHEETQUEUE;
    int32_t RWMIC = 0, RWMAC = 0;
    int32_t CURSHEET = 0, ALLSHEETS = 0, IDXF = 0;
    int32_t ROW = 0, COL = 0;
    uint8_t F_DEBUG = 0;
    cstring<255> DEBUGFILE;
    std::unique_ptr<fs::File> DEBUGHF; // the trace file while it is open
};

} // namespace tq
