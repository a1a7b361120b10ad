/*
 * Prepares a new ED214, checks it and sends it out, and opens the library's two windows.
 * mCreateED214 fills a form with defaults and passes it to the bound window; ed214Create takes the
 * edited form, checks it, writes the text, hands it over and records its key. The form owns the
 * record between these steps, and its fields are mostly reached by label through the type's table.
 * The loaded day must be set first, because both the date and the free number come from it.
 */
#include "ufebs/service/service_create.h"

#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_link.h"
#include "ufebs/incoming/day_services.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tq {

namespace {

std::string value(const EdAny& a, const char* label) {
    return a && a.type->table ? edValueText(*a.type->table, a.rec.get(), label) : std::string();
}

// The bank's number for a new message to the territorial office: the next one after the
// highest the bank used on the day.
int32_t freeEdNo(cUFEBC& u) {
    // Only this bank's messages of the loaded day count. With numbers 3 and 7 of its own and 9
    // from another author the result is 8; gaps are not reused, and an empty day gives 1.
    int32_t top = 0;
    if (u.PQED)
        for (const tqEDDay* r : u.PQED->ordered())
            if (r->EDAUTHOR.view() == u.SZCODE.view().substr(0, 10) && r->EDDATE == u.LDATE)
                top = std::max(top, r->EDNO);
    return top + 1;
}

} // namespace

bool edSetValue(const EdType& t, void* rec, const char* label, std::string_view text) {
    return t.table && edSetValue(*t.table, rec, label, text);
}

ED214Form ed214Form(cUFEBC& u, std::string_view author, int32_t date, const edsum& sum,
                    int32_t no) {
    ED214Form f;
    f.rec = edRegistry().make("ED214");
    // An unregistered type leaves the record empty; ed214Create tests for this before it touches
    // the record.
    if (!f.rec)
        return f;
    const EdType& t = *f.rec.type;
    void* r = f.rec.rec.get();
    u.mFillCodeList(f.codes, "AcptCode");
    edSetValue(t, r, "XMLNS", "urn:cbr-ru:ed:v2.0");
    edSetValue(t, r, "EDDATE", std::to_string(u.LDATE));
    edSetValue(t, r, "EDAUTHOR", u.SZCODE.view().substr(0, 10));
    edSetValue(t, r, "ACPTCODE", "3");
    edSetValue(t, r, "EDNO", std::to_string(freeEdNo(u)));
    std::string name;
    // Our own name goes into the record, while the initial author's name is kept only in the form
    // for display.
    DayServices::mGetNameByUIS(u, u.SZCODE.view().substr(0, 10), name);
    edSetValue(t, r, "SZEDAUTHOR", name);
    if (!author.empty()) {
        DayServices::mGetNameByUIS(u, author, f.initialName);
    }
    if (const EdField* g = edFieldNamed(*t.table, "GINITIALED")) {
        // The reference is written in place through the field's offset, so GINITIALED has to be a
        // gEDRef. An empty author or a zero date or number leaves that member as it was made.
        auto& ref = *reinterpret_cast<gEDRef*>(static_cast<char*>(r) + g->offset);
        if (!author.empty())
            ref.EDAUTHOR = author;
        if (date)
            ref.EDDATE = date;
        if (no)
            ref.EDNO = no;
    }
    if (sum.v)
        edSetValue(t, r, "SUMPT", std::to_string(sum.v));
    return f;
}

std::string ed214Missing(const ED214Form& f) {
    std::string out;
    auto need = [&](bool empty, const char* label) {
        // Labels are joined with "|", for example "EDReceiver *|Код акцепта *".
        if (empty)
            out += (out.empty() ? "" : "|") + std::string(label);
    };
    need(value(f.rec, "EDRECEIVER").empty(), "EDReceiver *");
    need(value(f.rec, "ACPTCODE").empty(), "Код акцепта *");
    // An unset number reads as "0", so zero counts as missing here and in the reference below.
    need(value(f.rec, "SUMPT") == "0" || value(f.rec, "SUMPT").empty(),
         "Сумма, предъявленная к акцепту *");
    need(value(f.rec, "GINITIALED/EDNO") == "0" || value(f.rec, "GINITIALED/EDDATE") == "0" ||
             value(f.rec, "GINITIALED/EDAUTHOR").empty(),
         "Идентификаторы исходного ЭС ED213 *");
    return out;
}

int ed214Create(cUFEBC& u, ED214Form& f, std::string* text) {
    if (!f.rec) {
        message("Внимание!", "ED214 не прописан.", Icon::Warning);
        return 0;
    }
    const std::string missing = ed214Missing(f);
    if (!missing.empty()) {
        message("Внимание!", "Не заполнены поля:|" + missing, Icon::Warning);
        return 0;
    }
    const EdType& t = *f.rec.type;
    void* r = f.rec.rec.get();
    // The key is read back from the record, since it may have been edited after the form was
    // filled.
    int32_t no = edNo(t, r);
    const int32_t date = edDate(t, r);
    const std::string author(edAuthor(t, r));
    // Checked before the text is written, so a duplicate key produces no output.
    if (u.PQED && u.PQED->find(author, date, no)) {
        message("Внимание!", "ED с номером " + std::to_string(no) + " уже существует",
                Icon::Warning);
        return 0;
    }
    std::string out;
    if (edWriteZK(u, t, r, out, 0) != 1)
        return 0;
    // Copied before the hand-over, so the caller has the text even if the call then returns 0.
    if (text)
        *text = out;
    EdHandOverFn hand = edHandOver();
    if (!hand) {
        message("Внимание!", "Файл не выгружен|" + t.name, Icon::Warning);
        return 0;
    }
    if (hand(u, out, no, date, author, "ED214") == 0)
        return 0;
    // Recorded only after a successful hand-over; a failed attempt adds no key here, and its
    // number can be tried again.
    DayServices::mAddED2List(u, author, date, no);
    return 1;
}

int mCreateED214(cUFEBC& u, std::string_view author, int32_t date, const edsum& sum, int32_t no) {
    if (u.LDATE == 0) {
        message("Внимание!", "День не загружен", Icon::Warning);
        return 0;
    }
    ED214Form f = ed214Form(u, author, date, sum, no);
    ServiceWindows* w = ServiceWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    // The window's own result is dropped: 0 comes back whether or not a message was created.
    w->createED214(u, f);
    return 0;
}

int mViewED2xxList(cUFEBC& u) {
    ServiceWindows* w = ServiceWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    w->viewED2xxList(u);
    return 0;
}

} // namespace tq
