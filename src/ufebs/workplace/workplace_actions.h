// WorkplaceActions: what the main window's buttons, popups and day tabs open that belongs to
// the workplace's services, lists, dialogs, checks and prints. Each entry is named after the
// operation it stands for; an empty entry answers with the program's "not in this version" box.
// The program's assembly fills the entries that are built; the window calls through run().
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace tq {

class cUFEBC;
struct gEDRef;

struct WorkplaceActions {
    using Fn = std::function<int(cUFEBC&)>;
    using RefFn = std::function<int(cUFEBC&, const gEDRef&)>;
    using IntFn = std::function<int(cUFEBC&, int)>;
    using FileFn = std::function<int(cUFEBC&, std::string_view, int)>;

    // Settings tab (its fields and buttons), the contour switch after the window's own part.
    Fn mSettingsTab;
    Fn mSwitchContour;
    Fn mLoadListCA; // the SPFS counterparty list read again for the contour now in force
    // Day tabs and the day tree's popup.
    IntFn mViewDayBase;     // "База" (0), "Ошибки" (1), F10
    Fn mViewListBESP;       // "Участники БЭСПа"
    Fn mViewReport318;      // "Вед+счет"
    Fn mHasReport318;       // "Вед+счет" shown: 1 while the day holds the service report
    Fn mViewED2xxList;      // "ED2*"
    Fn mCreateRequest;      // day-tree popup 1 and "Запрос"
    Fn mCreateED801;        // popup 2
    Fn mCreateED243;        // popup 3
    Fn mCreateED244;        // popup 4 and "ED 244"
    Fn mCreateED244Packet;  // popup 5
    Fn mCreateED240;        // popup 6
    Fn mCreateED242;        // popup 7
    Fn mCheckSentWithABS;   // popup 8
    Fn mCreateED501;        // popup 9 and "ED 501"
    Fn mCheckAllByPNU;      // popup 10
    Fn mCheckAllByAntiDrop; // popup 11
    Fn mMBK_ED244_Import;   // popup 12
    Fn mPrint_MCI;          // F8
    IntFn mNOP2ABS;         // F9 (the row of the day tree)
    Fn mViewRNPList;        // PEPD popup "Список отправленных"
    Fn mPrintStatement;     // "Поступления/Списания" popup "Печать"
    Fn mED274List;          // "На оплату": F4, "Ответ по списку"
    Fn mCreateED999;        // "Зонд" popup
    Fn mCashPopup;          // "Касса" popup and "ED 462"
    IntFn mCreateOnTab;     // the creation buttons of "СПФС" and "7xx8xx" (their number)
    Fn mLoadPNUList;        // the PNU check of the day load (skipped while empty)
    // Exchange tab: a received information file opened by its kind (file, quiet flag).
    FileFn mOpenDocFile;

    // Runs an entry: its result, or the "not in this version" box and UFEBS_NOT_AVAILABLE.
    static int run(const Fn& f, cUFEBC& u, std::string_view what);
    static int run(const RefFn& f, cUFEBC& u, const gEDRef& ref, std::string_view what);
    static int run(const IntFn& f, cUFEBC& u, int arg, std::string_view what);
    static int run(const FileFn& f, cUFEBC& u, std::string_view file, int quiet,
                   std::string_view what);
};

// The workplace's actions of the program (filled by the assembly; tests change them).
WorkplaceActions& workplaceActions();

} // namespace tq
