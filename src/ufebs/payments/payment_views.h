// PaymentViews: what the payment windows do besides showing a record - the modes of a view, the
// default file name, the ED108 register's sum check, the protection-code verdict and the
// buttons that reach other parts of the program (history, print, answers, the carrying packet).
// The windows call these; the type registry's view slots of ED108-ED114 are the view*() below.
#pragma once

#include "ufebs/payments/payment_records.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cUFEBC;

class PaymentViews {
public:
    // ---- View slots (modes 0 view, 1 process an incoming file, 2 view with the file name, 3
    // only the file name) ---------------------------------------------------------------------
    // 1 accepted in mode 1 or the name set in mode 3; 0 otherwise (also when the default name
    // is refused); UFEBS_NOT_AVAILABLE without a bound window.
    static int viewED101(cUFEBC& u, gED101& r, int mode, std::string_view error = {},
                         std::string_view session = {});
    static int viewED103(cUFEBC& u, gED103& r, int mode, std::string_view error = {},
                         std::string_view session = {});
    static int viewED104(cUFEBC& u, gED104& r, int mode, std::string_view error = {},
                         std::string_view session = {});
    static int viewED105(cUFEBC& u, gED105& r, int mode, std::string_view error = {},
                         std::string_view session = {});
    static int viewED107(cUFEBC& u, gED107& r, int mode, std::string_view error = {},
                         std::string_view session = {});
    static int viewED108(cUFEBC& u, gED108& r, int mode, std::string_view error = {},
                         std::string_view session = {});
    static int viewED109(cUFEBC& u, gED109& r, int mode, std::string_view status = {},
                         std::string_view session = {});
    // Viewing only: 0, or UFEBS_NOT_AVAILABLE without a bound window.
    static int viewED110(cUFEBC& u, gED110& r, std::string_view session = {});
    static int viewED111(cUFEBC& u, gED111& r, std::string_view session = {});
    static int viewED113(cUFEBC& u, gED103& r);
    static int viewED114(cUFEBC& u, gED104& r);
    // The ED108 register window and the window of one transfer.
    static int viewED108Reestr(cUFEBC& u, gED108& r);
    static int viewED108Entry(cUFEBC& u, const tqCTT& e);

    // The default file name of an incoming message: SZCURRPATH + type + "_" + the two day digits
    // of EDDate + "_" + EDAuthor + "_" + EDNo as nine digits + ".xml", set into `fn` when it is
    // empty. The author must be ten digits and the whole name must fit the file-name field
    // (so it stays in the day folder): otherwise nothing is set, the operator is told why and
    // the answer is false.
    static bool fillFileName(cUFEBC& u, std::string_view type, int32_t date,
                             std::string_view author, int32_t no, stext<255>& fn);

    // The register's count and total (kopecks); true when there is a register.
    static bool registerTotals(const gED108& r, std::size_t& count, int64_t& total);
    // The sum check of an ED108 with a register: the three-line message when the order's amount
    // is not the register's total. 1 different, 0 equal or no register.
    static int checkRegisterSum(const gED108& r);

    // The protection code's verdict through the type's check slot: 1 valid, 0 not valid, below
    // 0 not checked (no code, or the check could not be made); `text` the line the windows
    // show ("" without a code).
    static int zkVerdict(cUFEBC& u, std::string_view type, void* rec, std::string& text);

    // "Прохождение документа" and "Печать ED" of the workplace, for one message; when the
    // workplace does not provide them the operator is told. Their result.
    static int history(cUFEBC& u, std::string_view type, std::string_view author, int32_t date,
                       int32_t no);
    static int print(cUFEBC& u, std::string_view author, int32_t date, int32_t no);
    // "Ответить": an ED274 answering the message through the ED274 creation slot.
    static int answerED274(cUFEBC& u, std::string_view type, void* rec);
    // "Создать ED243": the window "Создание запроса" on a clarification request about the
    // message (its reference, account document and amount filled in); the window's result.
    static int requestED243(cUFEBC& u, std::string_view type, void* rec);
    // "Создать ED244": an answer with the code ("09" or "19") on the message through the ED244
    // creation slot.
    static int answerED244(cUFEBC& u, std::string_view type, void* rec, std::string_view code);
    // "Создать ED204 отзыв": a recall of the bank's own message through the ED204 creation slot.
    static int recallED204(cUFEBC& u, std::string_view type, void* rec);
    // "Проверить": the payment field checks of the type. 0 nothing found, else the checks'
    // result with their lines in `text`; a type without checks answers 0.
    static int checkPayment(cUFEBC& u, std::string_view type, void* rec, std::string& text);
    // The box "Проверить" shows for the checks' result: nothing found, or the checks' lines
    // with their result number as a detail line.
    static void showCheck(int rc, const std::string& text);
    // "Просмотр Запроса": the message the payment answers (its GInitialED) in its own view; a
    // reference without a number names none and the operator is told. mViewED_ByRef's result,
    // -1 when there is nothing to show.
    static int viewInitial(cUFEBC& u, const gEDRef& ref);
    // "Файл:": the file the message came in, opened with the desktop's program for it; the
    // operator is told when there is no file or nothing could open it. true opened.
    static bool openSourceFile(std::string_view file);
    // "Пакет": the message's carrier by the identifier of the file that brought it - the day's
    // ED273 of that file, else its PacketEID. 0 shown, -1 none found (the operator is told).
    static int viewCarrier(cUFEBC& u, int32_t fileId);
};

} // namespace tq
