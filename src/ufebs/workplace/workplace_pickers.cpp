/*
 * Runs the small picker and service windows: an entry prepares its data, calls the bound window
 * and turns the outcome into a result code. The ED11x search ends by looking up the ED273 that
 * shares a file with the chosen payment. The receiver picker builds its rows from the day's
 * participant records, and the filter and BIC helpers match what the operator types against them.
 * Day lists are read under the owner lock of the day they belong to, and these guards are released
 * before a window or message is shown.
 */
#include "ufebs/workplace/workplace_pickers.h"

#include "common/tcio.h"
#include "platform/codepage.h"
#include "platform/not_available.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_day.h"
#include "ufebs/incoming/epd_pick.h"
#include "ufebs/incoming/pick_windows.h"
#include "ufebs/workplace/day_instances.h"
#include "ufebs/workplace/workplace_lists.h"
#include "ufebs/workplace/workplace_picker_windows.h"

#include <atomic>
#include <set>

namespace tq {

namespace {

// The date "Поиск ED11?" searched last; the window opens on it the next time.
std::atomic<int32_t> gLastED11xDate{0};

} // namespace

// ---- "Поиск ED11?" --------------------------------------------------------------------------

int WorkplacePickers::mSelectED11x(cUFEBC& u, Queue<tqED1__>* list, gEDRef& key, int flags,
                                   gEDRef* second) {
    u.mInit();
    PickWindows* w = PickWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    EpdPick p(u, list, key, flags);
    p.ed11x = true;
    p.startDate = gLastED11xDate.load();
    p.start();
    w->pickEPD(p);
    // Remembered even when the operator leaves without choosing; a zero date keeps the former one.
    if (p.searchedDate)
        gLastED11xDate = p.searchedDate;
    if (p.result != 1)
        return 0;
    // The lookup's result is not passed on: the payment counts as chosen and 1 is returned even if
    // no ED273 is found.
    if (second)
        packetOfED11x(u, list, key, *second);
    return 1;
}

int WorkplacePickers::packetOfED11x(cUFEBC& u, Queue<tqED1__>* list, const gEDRef& key,
                                    gEDRef& second) {
    // The day the payment belongs to: the loaded one, or an instance loaded before.
    std::shared_ptr<cUFEBC> keep;
    cUFEBC* day = &u;
    if (key.EDDATE != u.LDATE) {
        // The shared pointer keeps the other day's object alive for the rest of the call, since
        // day is only a raw pointer.
        keep = DayInstances(u).loaded(key.EDDATE);
        day = keep.get();
        // The caller's list is for the loaded day, so another day is searched through its own
        // PQED11_.
        list = nullptr;
    }
    int32_t fileId = 0;
    if (day) {
        std::lock_guard<std::recursive_mutex> g(day->ownerLock());
        const Queue<tqED1__>* payments = list ? list : day->PQED11_.get();
        if (payments)
            for (const tqED1__& r : *payments)
                if (r.EDNO == key.EDNO && r.EDDATE == key.EDDATE &&
                    r.EDAUTHOR.view() == key.EDAUTHOR.view()) {
                    fileId = r.GFILEPOS.ID;
                    break;
                }
    }
    // Zero covers a day that is not loaded, a payment not found and one without a file. Returning
    // here also guarantees that day is not null below.
    if (fileId == 0) {
        message("", "Файл не найден у ED11", Icon::Warning);
        return 0;
    }
    std::lock_guard<std::recursive_mutex> g(day->ownerLock());
    const EdType* t = edRegistry().find("ED273");
    EdDayList* packets = t ? day->PQ("ED273") : nullptr;
    if (!packets)
        return 0;
    // Positions in the day list count from 1.
    for (std::size_t i = 1; i <= packets->records(); ++i) {
        const void* rec = packets->at(i);
        if (edFileId(*t, rec) != fileId)
            continue;
        second.EDNO = edNo(*t, rec);
        second.EDDATE = edDate(*t, rec);
        second.EDAUTHOR = edAuthor(*t, rec);
        return 1;
    }
    return 0;
}

int32_t WorkplacePickers::lastED11xDate() {
    return gLastED11xDate.load();
}

// ---- The receiver picker ----------------------------------------------------------------------

Queue<tqReceiverRow> WorkplacePickers::receiverRows(cUFEBC& u) {
    Queue<tqReceiverRow> rows;
    std::set<std::string> seen;
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    const std::string_view own = trim(u.SZBIC.view());
    for (const tqCustomerInfo& c : workplaceLists(u).PQCUSTOMERINFO) {
        const std::string bic(trim(c.BIC.view()));
        const std::string_view kind = trim(c.MEMBERTYPE.view());
        // The insert stands last, so a record refused for its kind does not use up the BIC for a
        // later record that qualifies.
        if (bic.empty() || bic == own || (kind != "1" && kind != "2") || !seen.insert(bic).second)
            continue;
        tqReceiverRow r;
        // BIC "041234567" gives UIS "1234567000". For a BIC of one or two characters the start
        // equals its size, so substr returns empty text instead of throwing.
        r.UIS = bic.substr(bic.size() > 2 ? 2 : bic.size(), 7) + "000";
        r.BIC = bic;
        r.SZMEMBERTYPE = c.SZMEMBERTYPE.empty() ? kind : c.SZMEMBERTYPE.view();
        r.NAME = c.NAME.view();
        rows.add(r);
    }
    return rows;
}

std::size_t WorkplacePickers::receiverFilter(const Queue<tqReceiverRow>& all, bool& byBic,
                                             std::string_view bic, bool byName,
                                             std::string_view name, Queue<tqReceiverRow>& shown) {
    const std::string_view b = trim(bic);
    if (b.empty())
        byBic = false;
    const std::string n = upper1251(trim(name));
    // Emptied before the loop reads the source, so shown must not be the same queue as all.
    shown.free();
    std::size_t selected = 0;
    for (const tqReceiverRow& r : all) {
        if (byBic && r.BIC.view().substr(0, b.size()) != b)
            continue;
        // An empty name is found at position 0 of any text, so it lets every row through.
        if (byName && upper1251(r.NAME.view()).find(n) == std::string::npos)
            continue;
        shown.add(r);
        // The position counts from 1 within the shown rows, not within all. The first exact match
        // wins, and it is looked for even when the BIC filter is off.
        if (!selected && !b.empty() && r.BIC.view() == b)
            selected = shown.records();
    }
    return selected;
}

std::string WorkplacePickers::receiverBic(std::string_view uis) {
    // "1234567000" gives "041234567", the reverse of the UIS built in receiverRows for a BIC that
    // begins with "04".
    return "04" + std::string(trim(uis).substr(0, 7));
}

int WorkplacePickers::mSelectReceiverED374(cUFEBC& u, std::size_t width, std::string& text) {
    std::string uis = text;
    const int r = mSelectReceiver(u, receiverRows(u), ReceiverSearch::BicAndName, uis);
    if (r != 1)
        return r;
    text = uis.substr(0, width);
    return 1;
}

int WorkplacePickers::mSelectReceiver(cUFEBC& u, const Queue<tqReceiverRow>& rows,
                                      ReceiverSearch search, std::string& uis) {
    WorkplacePickerWindows* w = WorkplacePickerWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    // The window works on a copy, so leaving without a choice cannot alter the caller's text.
    std::string chosen = uis;
    if (w->receiverED374(u, rows, search, chosen) != 1)
        return 0;
    uis = chosen;
    return 1;
}

// ---- Windows of the services ----------------------------------------------------------------

int WorkplacePickers::mED501Contacts(cUFEBC& u, std::string_view bic, int flag) {
    WorkplacePickerWindows* w = WorkplacePickerWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    // A nonzero flag drops the BIC and passes empty text; the window's own result is ignored.
    w->ed501Contacts(u, flag == 0 ? trim(bic) : std::string_view());
    return 0;
}

int WorkplacePickers::mSetARMNumbers(cUFEBC& u) {
    WorkplacePickerWindows* w = WorkplacePickerWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    w->armNumbers(u);
    return 0;
}

int WorkplacePickers::mExportToFile(cUFEBC& u, std::string_view file, std::string_view data) {
    WorkplacePickerWindows* w = WorkplacePickerWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    // The window's result is dropped, so 0 does not tell the caller that a file was written.
    w->exportToFile(u, file, data);
    return 0;
}

} // namespace tq
