// xlRun: the workbook operations. The writer is driven through one numbered command entry
// (iWriteXLS); the reader walks a workbook and reports what it finds to a callback
// (iReadXLS); queues are exported (iWriteQueues, iWriteFromQueue) and read back
// (iReadInQueue) over those two.
#pragma once

#include "formats/xls/cxls.h"
#include "formats/xls/xls_queue.h"
#include "formats/xls/xls_windows.h"

#include "platform/fixed_text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class xl3;

// Writer command numbers.
enum XlsCommand : int32_t {
    XlsReal = 5,
    XlsString = 6,
    XlsDateTime = 7,
    XlsFormula = 8,
    XlsBlank = 9,
    XlsOpen = 31,
    XlsOpen2 = 32,
    XlsClose = 33,
    XlsRichString = 40,
    XlsRow = 41,
    XlsColWidth = 44,
    XlsAddFont = 45,
    XlsAddXF = 48,
    XlsAddSheet = 50,
    XlsSheet = 51,
    XlsLeftMargin = 52,
    XlsRightMargin = 53,
    XlsZoom = 54,
    XlsTopMargin = 55,
    XlsBottomMargin = 56,
    XlsPrintGridLines = 57,
    XlsGridSet = 58,
    XlsPageSetup = 59,
};

// Value kinds the reader reports.
enum XlsKind : int32_t {
    XlsKindFormat = 0,
    XlsKindBool = 1,
    XlsKindError = 2,
    XlsKindUShort = 3,
    XlsKindNumber = 5,
    XlsKindText = 6,
    XlsKindDate = 7,
};

// One value handed to the reader's callback.
struct XlsValue {
    std::string_view text;  // kinds 0, 2, 6 and element / sheet names
    double real = 0;        // kinds 5, 7
    uint8_t byte = 0;       // kind 1
    uint16_t ushort = 0;    // kind 3
};

// Reader callback: (operation, A, B, value, user value, kind) -> non-zero to stop (or, for
// operation 6 on a storage element, 1 to enter it).
using XlsCallback = int32_t (*)(int32_t op, int32_t a, int32_t b, const XlsValue& v, void* user,
                                int32_t kind);

// One formula item: a BIFF8 token number and its text.
struct XlsFormulaItem {
    int32_t type = 0;
    cstring<81> text;
};

// Workbook and sheet descriptions of iWriteQueues.
struct XlsBookDesc {
    std::string FN;
    uint8_t F1904 = 0;
    uint8_t FRUNSHELL = 0;
    cstring<31> DEFFONT;
    int32_t DEFFONTSIZE = 0;
};

struct XlsPrintSet {
    int16_t PAPERSIZE = 0, SCALE = 0, PAGESTART = 0, FITWIDTH = 0, FITHHEIGHT = 0, COPIES = 0;
    uint8_t FLEFTTORIGHT = 0, FDRAFT = 0, LANDSCAPE = 0;
    double LEFTMARGIN = 0, RIGHTMARGIN = 0;
    uint8_t HCENTER = 0;
    double TOPMARGIN = 0, BOTTOMMARGIN = 0;
    uint8_t VCENTER = 0, PRINTGRIDLINES = 0;
    int16_t PRINTHEADERS = 0;
    double HEADERMARGIN = 0;
    const char* PSZHEADER = nullptr;
    double FOOTERMARGIN = 0;
    const char* PSZFOOTER = nullptr;
};

struct XlsSheetDesc {
    const char* PSZSHEETNAME = nullptr;   // nullptr: "Tab " and the sheet's number
    const XlsQueueView* PQQUEUE = nullptr;
    cstring<255> SZBODYTEXT;              // title in B1; empty: the sheet name
    int32_t FLAG = 0;                     // bit 0 header row; bits 2-4 text style
    int16_t NSCL = 0, DSCL = 0;           // zoom
    // 1-based descriptor index of a whole-number field of the record; when set, records
    // whose field is not 0 are left out.
    int32_t PLFIELD = 0;
    const int32_t* PLROWHEIGHT = nullptr;
    int32_t STARTROW = 0;
    int32_t STARTCOL = 0;
    const int32_t* PACOLWIDTHS = nullptr;
    int32_t ACOLWIDTHSSIZE = 0;
    uint8_t NOGRIDSET = 0;
    uint8_t VISIBLE = 0;
    XlsPrintSet GPRINTSET;
};

class xlRun {
public:
    // ---- Writer (xlrun_write.cpp) ----
    static int32_t iWriteXLS(cXLS* x, int32_t command, intptr_t a1 = 0, intptr_t a2 = 0,
                             intptr_t a3 = 0, intptr_t a4 = 0, intptr_t a5 = 0, intptr_t a6 = 0,
                             intptr_t a7 = 0);

    // ---- Reader (xlrun_read.cpp) ----
    // Flags: 2 debug trace, 0x40000000 read the file as a plain BIFF stream.
    static int32_t iReadXLS(std::string_view file, XlsCallback cb, void* user, uint32_t flags);
    static double mRKValue(uint32_t rk);
    static std::string mErrorText(uint8_t code);

    // ---- Queue export (xlrun_queue.cpp) ----
    static int32_t iWriteQueues(cXLS* x, const XlsBookDesc* book, int32_t sheets,
                                const XlsSheetDesc* desc);

    // ---- Front ends (xlrun_front.cpp) ----
    static int32_t iWriteFromQueue(cXLS* x, char* fileName, std::size_t fileNameSize,
                                   const XlsQueueView& q, int32_t mode,
                                   const int32_t* rowHeight, std::string_view columns,
                                   int32_t options, std::string_view title);
    static int32_t iReadInQueue(cXLS* x, std::string_view file, XlsQueueView& q, uint32_t flags,
                                std::string_view filter, char* sheetName,
                                std::size_t sheetNameSize, int32_t sheet, char* listFormat,
                                std::size_t listFormatSize);
    static std::string mColumnLetters(int32_t column);
    static int32_t mColumnNumber(std::string_view letters);

    // ---- Formula cells (xlrun_formula.cpp) ----
    // Builds the token string of the items; -1 (after its message) for an unsupported token.
    static int32_t mFormulaRecord(const XlsFormulaItem* items, int32_t count,
                                  std::vector<uint8_t>& tokens);
    // An A1 reference or A1:B2 area: rows 0-based, column words with the relative bits.
    static bool mParseArea(std::string_view text, uint16_t& row1, uint16_t& col1, uint16_t& row2,
                           uint16_t& col2, bool& isArea);
};

} // namespace tq
