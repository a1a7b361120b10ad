// The service messages of statements, reports, clarifications, presented payments and the
// urgent payment system's directory in the day: their registration, the answers linked to the
// requests, the day's lists read from the messages, the answers and creations the operator
// starts from them, and their prints.
#pragma once

#include "platform/bound_windows.h"
#include "platform/queue.h"
#include "platform/report.h"
#include "platform/report_lines.h"
#include "ufebs/service/svc_records.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq {

class Ed243v2Form;

class cUFEBC;
struct tq113_114;

// Registers ED217, ED219-ED222, ED241, ED243 and ED244 (both formats), ED273, ED318, ED319,
// ED330, ED333, ED373, ED374, and the loaders, windows, linkings, creations and prints of the
// requests declared with their writers (ED218, ED240, ED242, ED274-ED276).
void registerUfebsServiceB();

// ---- The day's lists, read from the messages of the day (each row with its message's key) ----
std::vector<tqCreditInfo> svcCreditInfo(cUFEBC& u);
std::vector<tqAccDocInfo> svcAccDocInfo(cUFEBC& u);
std::vector<tqEDRequisiteList> svcRequisiteList(cUFEBC& u);
std::vector<tqTUInfo> svcTUInfo(cUFEBC& u);             // offices without their participants
std::vector<tqCustomerInfo> svcCustomerInfo(cUFEBC& u); // participants of every office
// The participants of the urgent payment system by BIC (the later message's values win), in
// BIC order.
std::vector<tqListBESP> svcListBESP(cUFEBC& u);
// The workplace's participant lists (PQCUSTOMERINFO, PQLISTBESP: the BESP list window, the
// participant look-up) made again from the day's directories.
void svcWorkplaceLists(cUFEBC& u);
// The stop-list rows a filed directory adds to the day's stop list (PQSTOPBESP): each
// participant whose participation is stopped ("2") or has a stoppage date, in file order.
void svcStopEntries(cUFEBC& u, const gED374& r);
// The key of the latest report 0401318 (ED219) of the day; EDNO 0 when none.
gEDRef svcReport318(cUFEBC& u);

// ---- "На оплату" ------------------------------------------------------------------------------
// Completes the tab's recall (ED275) and recall-result (ED276) rows with the payment requirement
// or collection order they concern (type, payer, payee, purpose, sum and its key): an ED276
// through the recall it answers. Messages of the loaded day are found in its lists, those of
// another day read from the file that day's index names (a recall file once per run). A message
// that cannot be found is reported and its row left as it was. 0.
int svcLinkED27_ToED11_(cUFEBC& u, Queue<tq113_114>& list);

// ---- File names --------------------------------------------------------------------------------
// A clarification's default name: the day folder, the element, the two day digits, EDAuthor
// only when it is ten digits, EDNo as nine digits: nothing the sender wrote leaves the day
// folder.
std::string svcClarificationFileName(cUFEBC& u, const EdType& t, const void* rec);
// ED219's: the day folder, "ED219_", the day, "_", ReportID only when it is digits, "_", EDNo.
std::string svcReportFileName(cUFEBC& u, const EdType& t, const void* rec);

// The text of an ED219's report: positions P_PTR1..P_PTR2 of its file (its own name, else the
// day's file it was loaded from), read only inside the file (positions out of order or past its
// end give an empty text); a short report's text as read.
std::string svcReportText(cUFEBC& u, const gED219& r);


// ---- Answers and creations ---------------------------------------------------------------------
// The operator's choices; the UI library binds them (tests their own).
class SvcWindows : public BoundWindows<SvcWindows> {
public:
    virtual ~SvcWindows() = default;
    // The answer to a recall ED275: 1 "1 - ЭС отозвано", 2 "2 - Безотзывное ЭС", 0 none.
    virtual int pickED276Answer() = 0;
    // "Создание ED274": 1 "Создать", 0 "Выход". `codes` are the InfoCode rows (code, text).
    virtual int editED274(cUFEBC& u, gED274& r,
                          const std::vector<std::pair<std::string, std::string>>& codes) = 0;
    // "Создание ED243 v2" on its form: 1 "Создать", 0 "Выход"; the field list rows marked "*"
    // go.
    virtual int editED243v2(cUFEBC& u, Ed243v2Form& f) = 0;
};

// "ED276 ответ" of an ED275: the answer built, protected, handed over and registered. The
// hand-over's result (non-zero handed over); 0 when nothing left ("День не загружен" without a
// loaded day, no answer chosen).
int svcAnswerED275(cUFEBC& u, const gED275& recall);
// The same with the answer code given (1 or 2), without asking.
int svcAnswerED275(cUFEBC& u, const gED275& recall, int infoCode);

// "Создание ED274" for a payment of the day (ED113 or ED114 of an ED273). The hand-over's
// result; 0 nothing created.
int svcCreateED274(cUFEBC& u, const gEDRef& payment);
// "Просмотр ED273 - исходного пакета" of an ED274. With `loadDay` the InitialED is shown by
// reference (its day loaded when it must be). Without it the day's rows "274" of "На оплату"
// whose ED274 has the same InitialED give the payments: the day's ED273 of that InitialED is
// shown with them in mode 0; when no row matches, or that ED273 is not in the day, it is shown
// by reference. The window's result; 0 when the InitialED has no EDNo.
int svcViewInitialED274(cUFEBC& u, const gED274& r, bool loadDay);
// The payment rows that window lists (ED_TYPE 113 or 114, their parent the InitialED, parent
// type "ED273").
std::vector<tqED1__> svcInitialED274Rows(cUFEBC& u, const gED274& r);
// "Создание ED243 v2": from scratch or prefilled from `from`; `fields`, when given, are the
// field list's rows (label, value) of a request handed over, else the list takes the payment's
// numbers from its day. The hand-over's result; 0 nothing created; 1 after "День не загружен".
int svcCreateED243v2(cUFEBC& u, const gED243_v2* from,
                     const std::vector<std::pair<std::string, std::string>>* fields = nullptr);

// ---- Prints (page model; printed through the print choice and the preview) --------------------
report::Report svcPrintED273Pages(cUFEBC& u, const gED273& r);
report::Report svcPrintED27_Pages(cUFEBC& u, const std::vector<gEDRef>& keys);
// The clarification answer (either format) and request (second format): head, codes,
// references, the details the presence bits name, the passage, and the payment in question on
// its paper form when the day of its date holds it (ED101; for the request ED101 and ED103).
report::Report svcPrintED244Pages(cUFEBC& u, const EdType& t, const void* rec);
report::Report svcPrintED243v2Pages(cUFEBC& u, const gED243_v2& r);
// The first-format request: head, the details band its request code names (03 and 06 the
// payment's details, 08 the fields the mask asks for), the payment's identifiers, the passage,
// and the payment on its form when the day of its date holds it.
report::Report svcPrintED243Pages(cUFEBC& u, const gED243& r);
// The passage of a message (its history) under `heading` with the table "Электронный
// документ"; nothing when the history is empty.
void svcHistoryLines(cUFEBC& u, report::Lines& l, std::string_view heading, const gEDRef& key);
// The answer code "08"'s text: each filled AccDocAddInfo field as label, value and a blank, at
// most 512 characters.
std::string svcAccDocAddInfoText(const gAccDocAddInfo& x);
report::Report svcPrint0401318Pages(cUFEBC& u, const gED219& r);
// The report 0401318 of a text: the part before the line of "0401319" in 5 points, then on a
// new page the rest in 8 points, every character of both.
report::Report svcPrintReport318Text(std::string_view text);
// The two parts of a report text (the first ends with the last line break before "0401319").
void svcSplit0401318(std::string_view text, std::string& first, std::string& second);
// cUFEBC.mPrintReport318: the printer choice "Печать отчета " + the text's length, then the
// pages. 0.
int svcPrintReport318(cUFEBC& u, std::string_view text);
// cUFEBC.mViewReport318: the day's ED219 of report 0401318 shown, 1; 0 when there is none.
int svcViewReport318(cUFEBC& u);

} // namespace tq
