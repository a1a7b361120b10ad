// WorkplaceServices: small services of the UFEBS object for the workplace's windows: the
// message-type tabs shown only for the types the day holds, the test-message window, the
// search of a message in the core banking system through the installed hooks, and the window
// of the code lists with its maintenance aid.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;
struct gTestEDParams;

// A control of a window as the type tabs see it, in control order.
struct TypeTabControl {
    std::string text;
    std::function<void(std::string_view)> setText; // the control's text
    std::function<void(bool)> showParent;          // shows or hides the tab that holds it
};

// A row of the code-list workbook (columns A, B, C of its first sheet).
struct tqCodeRow {
    cstring<31> SZCODE;
    cstring<255> SZDESC;
    cstring<1024> SZFULLDESC;
};
TQ_RECORD(tqCodeRow, TQ_FIELD(SZCODE), TQ_FIELD(SZDESC), TQ_FIELD(SZFULLDESC))

class WorkplaceServices {
public:
    // cUFEBC.mShowTypeTabs over the controls of the current window. 0.
    static int mShowTypeTabs(cUFEBC& u, std::vector<TypeTabControl>& controls);
    // cUFEBC.mSelectTestED: the test-message window with the caller's preset type; its result,
    // UFEBS_NOT_AVAILABLE when no window is installed.
    static int mSelectTestED(cUFEBC& u, gTestEDParams& params);
    // cUFEBC.mABS_FindED: command 3 of the core system's hook; its result, -1 (after "Не задан
    // класс для запуска") when no hook is installed.
    static int mABS_FindED(cUFEBC& u, std::string_view author, int32_t no, int32_t date);
    // cUFEBC.mViewListCodes: the window "Список кодов". 0.
    static int mViewListCodes(cUFEBC& u);

    // The code lists' workbook: key "CodesWorkbook" of section UFEBC, "d:\UFEBS_Codes.xls" when
    // not set.
    static std::string codesWorkbook(cUFEBC& u);
    // The maintenance aid: the workbook's first sheet made into source rows of the code-table
    // filler, written beside it (same name, extension ".inc"); whole rows only, at most
    // 128,000 characters. The path written goes into `out`; 0, -1 the workbook cannot be read,
    // -2 the text cannot be written. A message box shows the outcome.
    static int mCodesAid(cUFEBC& u, std::string_view workbook, std::string& out);
    // The source text of the rows (exposed for the aid's callers and tests).
    static std::string codesSource(std::string_view listType, const std::vector<tqCodeRow>& rows,
                                   std::size_t maxChars);
};

} // namespace tq
