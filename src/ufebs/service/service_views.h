// The windows of the service messages on the message frame, and the rows their lists and
// prints select: a message shows only the rows of the day-wide lists that it carried.
#pragma once

#include "platform/picture.h"
#include "platform/report.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs_blocks.h"

#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;
struct gED207;
struct gED211;
struct gED215;
struct gED245;

// Binds the frame views, the ED211 print and the ED214 creation to the registered types.
void bindServiceViews();

// The rows of a day-wide list that belong to a message: those that carry its key; a row without
// one (read before the key was kept) by the file identifier; every row when the message has
// neither (a message read by the dispatcher).
std::vector<const tqEDInfo*> ed207Rows(const gED207& r, const std::vector<tqEDInfo>& list);
std::vector<const tqTransInfo*> ed211Rows(const gED211& r, const std::vector<tqTransInfo>& list);
std::vector<const tqEDCopy*> ed215Rows(const gED215& r, const std::vector<tqEDCopy>& list);

// The model of a type's window over a record (for tests and tools).
EdFrameModel serviceModel(cUFEBC& u, std::string_view type, void* rec, int mode);
// Whether the window of a service type has the "SigValue" button: ED201, ED205 and the types
// the bank sends; the other notices and answers show no protection code.
bool serviceShowsZK(std::string_view type);

// "Выписка по корсчету": the statement with its own entries of the list.
report::Report ed211Report(cUFEBC& u, const gED211& r, const std::vector<tqTransInfo>& list);
// cUFEBC.mPrintED211: the printer choice, then the pages (preview when asked); 0.
int mPrintED211(cUFEBC& u, const gED211& r, const std::vector<tqTransInfo>& list);

// The rows of the ED245 window's tree: the group rows (level 1) and their messages (level 2).
struct tqED245Tree {
    std::string SZSTR;
    int32_t LEVEL = 0;
    gEDRef GED;
    std::string SZEDAUTHOR;
    gEDRef GREFPACKETEID;
    gEDRef GREFED273;
};
std::vector<tqED245Tree> mViewED245_Tree(cUFEBC& u, const gED245& r);
// The right-button menu of a row of that tree: the message, then its packet and its ED273,
// each enabled only when the row names it.
std::string ed245PopupText(const tqED245Tree& row);

// "в АБС": the received file handed to the core banking system's loader script through the
// workplace's window "Загруз XML в АБС через запуск CMD" (WorkplaceTools::mMakeXML2ABSCmd);
// its result.
int serviceFileToABS(cUFEBC& u, std::string_view file);

// A payment copy of a statement or an account information in the view window of its type, in
// view mode, with the copy's control-code text; ED107 and ED109 only when asked. 1 opened, 0
// when the copy's type has no window here.
int serviceOpenCopy(cUFEBC& u, const EdAny& a, const std::string& ctrl, bool alsoEd107And109);

// An amount with two decimals as the windows show it ("" for 0 when `blankZero`).
std::string sumText(const edsum& s, bool blankZero = false);

} // namespace tq
