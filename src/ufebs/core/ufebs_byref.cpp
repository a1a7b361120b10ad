// View by reference: a message of the day found by (EDAuthor, EDDate, EDNo) and shown in the
// view window of its type. The day list gives the type; payments are found in the payment
// lists, and a payment the day holds only as a copy inside a statement is shown from the copy.
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"

#include <mutex>

namespace tq {

namespace {

// The message a list entry holds, shown in its type's window in view mode with the entry's
// diagnostic and settlement run.
void showHeld(cUFEBC& u, const EdAny& held, std::string_view diag = {},
              std::string_view run = {}) {
    if (held)
        edRegistry().view(u, held, 0, diag, run);
}

} // namespace

int cUFEBC::mViewStub() {
    message("Документ выписки за другой день", "Заглушка");
    return 0;
}

int cUFEBC::mViewED_ByRef(std::string_view author, int32_t date, int32_t no) {
    return viewByRef(author, date, no, false);
}

int cUFEBC::mViewEPD_ByRef(std::string_view author, int32_t date, int32_t no) {
    viewPaymentByRef(author, date, no);
    return 0;
}

int cUFEBC::mViewEDCopy_ByRef(std::string_view author, int32_t date, int32_t no, int fallback) {
    mInit();
    std::lock_guard<std::recursive_mutex> g(owner_);
    author = author.substr(0, 10);
    for (const tqEDCopy& c : *PQEDCOPY) {
        if (c.EDAUTHOR.view() != author || c.EDDATE != date || c.EDNO != no)
            continue;
        // Only copies of payments have a window; an ED113 copy is not shown.
        if (edRegistry().listedPayment(edParseWhole(c.ED_TYPE.view())) && c.ED_TYPE.size() == 3)
            showHeld(*this, c.SZBUFFER, c.SZCTRLCODE.view());
        return 0;
    }
    if (fallback == 0)
        viewByRef(author, date, no, true);
    return -1;
}

int cUFEBC::mViewED11x_ByRef(std::string_view author, int32_t date, int32_t no) {
    mInit();
    std::lock_guard<std::recursive_mutex> g(owner_);
    author = author.substr(0, 10);
    for (const tqED1__& p : *PQED11_) {
        if (p.EDAUTHOR.view() != author || p.EDDATE != date || p.EDNO != no)
            continue;
        if (p.ED_TYPE == 113 || p.ED_TYPE == 114)
            showHeld(*this, p.SZBUFFER);
        break;
    }
    return 0;
}

// 0 shown, -1 when the day holds the message nowhere. `chained`: the payment lists and the
// copies were searched already, so a payment type found in the day list is not searched for
// again (the chain day list, payments, copies, day list never runs twice).
int cUFEBC::viewByRef(std::string_view author, int32_t date, int32_t no, bool chained) {
    mInit();
    if (date != LDATE) {
        mViewED_ByRefOtherDay(author, date, no);
        return 0;
    }
    std::lock_guard<std::recursive_mutex> g(owner_);
    author = author.substr(0, 10);
    std::string type;
    if (const tqEDDay* r = PQED->find(author, date, no))
        type = r->SZTYPE.str();
    auto notFound = [&] {
        message("Внимание!",
                "Запись не найдена в списке документов дня|EDAuthor = " + std::string(author) +
                    "|EDDate = " + edDateText(date) + "|EDno = " + std::to_string(no),
                Icon::Warning, BtnOk, BtnOk);
        return -1;
    };
    if (type.empty()) {
        if (!chained && mViewEDCopy_ByRef(author, date, no, 1) == 0)
            return 0;
        return notFound();
    }
    if (edRegistry().listedPayment(type))
        return chained ? notFound() : viewPaymentByRef(author, date, no);
    if (type == "ED113" || type == "ED114")
        return mViewED11x_ByRef(author, date, no);
    // The clarification request and its answer come in two formats; the day holds one of them.
    if (type == "ED243" || type == "ED244") {
        if (FED243_V2 == 1)
            type += "_V2";
        else if (FED243_V2 != 0)
            return 0;
    }
    // A packet of cash documents has no view by reference; neither has a type whose library has
    // not registered one yet.
    if (type == "PacketCash" ||
        edRegistry().viewByRef(*this, type, author, date, no) == UFEBS_NOT_AVAILABLE)
        message("Просмотр не выполнен",
                "Просмотр " + type + " не прописан.||Подробности: mViewED_ByRef",
                Icon::Information, BtnOk, BtnOk);
    return 0;
}

// 0 shown (or handed on), -1 when neither the payment lists nor the copies hold it.
int cUFEBC::viewPaymentByRef(std::string_view author, int32_t date, int32_t no) {
    mInit();
    std::lock_guard<std::recursive_mutex> g(owner_);
    author = author.substr(0, 10);
    for (const tqED1__& p : *PQED1__) {
        if (p.EDAUTHOR.view() != author || p.EDDATE != date || p.EDNO != no)
            continue;
        if (edRegistry().listedPayment(p.ED_TYPE)) {
            showHeld(*this, p.SZBUFFER, p.ERRORDIAGNOSTIC.view(), p.SZTRIP.view());
            return 0;
        }
        return viewByRef(author, date, no, true);
    }
    return mViewEDCopy_ByRef(author, date, no, 0);
}

} // namespace tq
