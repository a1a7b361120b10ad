// The letters ED501 and the service reports ED510 and ED511 in the type registry: their field
// tables, the letter's reader (its document and attachment decoded whole), the letter's text,
// the answer linking, the windows of the reports by the message frame, and the import hook.
#include "common/tcio.h"
#include "common/tqxml.h"
#include "platform/base64.h"
#include "platform/clock.h"
#include "platform/number_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/ed_view.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_hooks.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/financial/ed501_editor.h"
#include "ufebs/financial/fin_letter.h"
#include "ufebs/financial/fin_records.h"
#include "ufebs/financial/fin_swift_deps.h"
#include "ufebs/financial/fin_type.h"
#include "ufebs/financial/financial.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/rnp_reports.h"
#include "ufebs/workplace/workplace_tools.h"

#include <cstring>
#include <string>
#include <vector>

namespace tq {

namespace {

// The bank name of a UIS as the letters show it: the bank directory's name of the BIC "04" and
// the UIS's first seven characters.
template <class T, auto Uis, auto Name> void bankOfUis(cUFEBC& u, void* r) {
    // The members are template arguments, so one body serves both the author and the receiver and
    // can be passed to then() as a plain function of (cUFEBC&, void*). A UIS "4525000000" is
    // looked up as BIC "044525000". An empty UIS skips the lookup and leaves the name empty, so no
    // name of an earlier value stays behind.
    T& g = edRecord<T>(r);
    std::string s;
    const std::string_view uis = (g.*Uis).view();
    if (!uis.empty())
        u.mGetBankNameByBIC("04" + std::string(uis.substr(0, 7)), s);
    g.*Name = s;
}

// Expands to three table rows separated by commas, so it can stand only inside a row list such as
// those below.
#define FIN_KEY_ROWS(T) finNsRow<T>(), finNoRow<T>(), finDateRow<T>()

} // namespace

// ---- Field tables ------------------------------------------------------------------------------

const EdTable& tED501() {
    using T = gED501;
    // The table is built on the first call and lives until the program ends, so the reference may
    // be kept. The rows of the two encoded elements and of the signature namespace are marked
    // noWrite; the letter's text comes from ed501Text.
    static const EdTable t = finTable<T>(
        "ED501",
        {
            FIN_KEY_ROWS(T),
            ED_ROW(T, EDAUTHOR, "EDAuthor", Text)
                .F()
                .then(&bankOfUis<T, &T::EDAUTHOR, &T::SZEDAUTHOR>),
            ED_ROW(T, ACTUALRECEIVER, "ActualReceiver", Text)
                .F()
                .then(&bankOfUis<T, &T::ACTUALRECEIVER, &T::SZACTUALRECEIVER>),
            // The signature namespace of a signed letter is no error.
            ED_ROW(T, SZNULL, "xmlns:dsig", Text).noWrite(),
            // The document and the attachment are decoded whole by the letter's reader.
            ED_ROW(T, SZPROPRIETORYDOCUMENT, "ProprietoryDocument", Text).elem().raw().noWrite(),
            ED_ROW(T, SZPROPRIETORYATTACHMENT, "ProprietoryAttachment", Text)
                .elem()
                .raw()
                .noWrite(),
            ED_BLOCK(T, GINITIALED, "InitialED", tEDRef("InitialED")),
            finSigRow<T>(),
        });
    return t;
}

namespace {

// One entry of the ED510 service list. Two rows carry a follow-up that fills a name beside the
// code just read, so windows and prints need no lookup of their own.
const EdTable& tPayServicesCode() {
    using R = tqPayServicesCode;
    static const EdTable t = edTable<R>(
        "PayServicesCodeList",
        {
            ED_ROW(R, SERVICESCODE, "ServicesCode", Text).then([](cUFEBC& u, void* r) {
                std::string s;
                u.mGetCodeText("ServicesCode", edRecord<R>(r).SERVICESCODE.view(), s);
                edRecord<R>(r).SZSERVICESCODE = s;
            }),
            ED_ROW(R, RECEIVERSWIFTBIC, "ReceiverSWIFTBIC", Text).then([](cUFEBC& u, void* r) {
                edRecord<R>(r).SZRECEIVERSWIFTBIC =
                    finNameBySWIFTBIC(u, edRecord<R>(r).RECEIVERSWIFTBIC.view());
            }),
            ED_ROW(R, SERVICESDATE, "ServicesDate", Date),
            ED_ROW(R, SERVICESQUANTITY, "ServicesQuantity", Whole),
            ED_ROW(R, SERVICESRATE, "ServicesRate", Amount),
            ED_ROW(R, SUM, "Sum", Amount),
        });
    return t;
}

} // namespace

const EdTable& tED510() {
    using T = gED510;
    static const EdTable t = finTable<T>(
        "ED510", {
                     FIN_KEY_ROWS(T),
                     finAuthorRow<T>(),
                     finReceiverRow<T>(),
                     ED_ROW(T, REGISTERNO, "RegisterNo", Text),
                     ED_ROW(T, TOTALSERVICESQUANTITY, "TotalServicesQuantity", Whole),
                     ED_ROW(T, TOTALSUM, "TotalSum", Amount),
                     // An entry without a code is read but not kept.
                     ED_LIST(T, PQPAYSERVICESCODELIST, "PayServicesCodeList", tPayServicesCode(),
                             tqPayServicesCode)
                         .onlyWhen([](const void* e) {
                             return !static_cast<const tqPayServicesCode*>(e)->SERVICESCODE.empty();
                         }),
                     finSigRow<T>(),
                 });
    return t;
}

const EdTable& tED511() {
    using T = gED511;
    static const EdTable t =
        finTable<T>("ED511", {
                                 FIN_KEY_ROWS(T),
                                 finAuthorRow<T>(),
                                 finReceiverRow<T>(),
                                 ED_ROW(T, SERVICESBEGINDATE, "ServicesBeginDate", Date),
                                 ED_ROW(T, SERVICESENDDATE, "ServicesEndDate", Date),
                                 ED_ROW(T, BIC, "BIC", Text).then([](cUFEBC& u, void* r) {
                                     std::string s;
                                     // The BIC is complete here and goes to the directory as it
                                     // stands, whereas bankOfUis has to build one from a UIS.
                                     u.mGetBankNameByBIC(edRecord<T>(r).BIC.view(), s);
                                     edRecord<T>(r).SZBIC = s;
                                 }),
                                 ED_ROW(T, INN, "INN", Text),
                                 ED_ROW(T, KPP, "KPP", Text),
                                 ED_ROW(T, PAYEEPERSONALACC, "PayeePersonalAcc", Text),
                                 ED_ROW(T, CHARGEDSUM, "ChargedSum", Amount),
                                 ED_ROW(T, PREPAYMENTSUM, "PrepaymentSum", Amount),
                                 ED_ROW(T, OVERPAYMENTSUM, "OverpaymentSum", Amount),
                                 ED_ROW(T, SUM, "Sum", Amount),
                                 finSigRow<T>(),
                             });
    return t;
}

// ---- The letter's text
// ---------------------------------------------------------------------------

std::string finBase64(cUFEBC& u, std::string_view bytes) {
    // Empty input returns before either encoder is asked. ed501Text relies on the empty result to
    // leave out the attachment element.
    std::string out;
    if (bytes.empty())
        return out;
    // The client goes first. When it is absent or reports failure, whatever it left in `out` is
    // dropped and the common library encodes the same bytes from the start.
    if (u.PCISVK && u.PCISVK->base64Encode(bytes, out)) {
        // The client's encoder may break its text into lines: the element holds it on one.
        std::erase_if(out, [](char c) { return static_cast<unsigned char>(c) <= 32; });
        return out;
    }
    return tcIO().mEncodeBase64(bytes);
}

// Builds the text for the write slot, through writeED501. The declaration names windows-1251, so
// the strings in the letter must already be in that encoding: nothing is converted here.
std::string ed501Text(cUFEBC& u, const Ed501Letter& l) {
    std::string s = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
    s += "<ED501 xmlns=\"" + std::string(kFinNs) + "\" EDNo=\"" + std::to_string(l.EDNO) +
         "\" EDDate=\"" + edDateText(l.EDDATE) + "\" EDAuthor=\"" + FinXml::esc(l.EDAUTHOR) +
         "\" ActualReceiver=\"" + FinXml::esc(l.ACTUALRECEIVER) + "\">\r\n";
    // The document element is written even when the document is empty, as an empty element. The
    // attachment below appears only when its Base64 is not empty.
    s += " <ProprietoryDocument>" + finBase64(u, l.document) + "</ProprietoryDocument>\r\n";
    const std::string att = finBase64(u, l.attachment);
    if (!att.empty())
        s += " <ProprietoryAttachment>" + att + "</ProprietoryAttachment>\r\n";
    if (l.initial.EDNO != 0)
        s += " <InitialED EDNo=\"" + std::to_string(l.initial.EDNO) + "\" EDDate=\"" +
             edDateText(l.initial.EDDATE) + "\" EDAuthor=\"" +
             FinXml::esc(l.initial.EDAUTHOR.view()) + "\"/>\r\n";
    s += "</ED501>";
    return s;
}

namespace {

// The write slot: a letter of the day written again as the editor wrote it.
int writeED501(cUFEBC& u, const void* rec, std::string& out, int) {
    // Copies the record's fields into the form that ed501Text takes. The decoded bytes are used,
    // not the SZ heads, which hold only the beginning of each text. `out` is replaced, not
    // appended to.
    const gED501& r = *static_cast<const gED501*>(rec);
    Ed501Letter l;
    l.EDNO = r.EDNO;
    l.EDDATE = r.EDDATE;
    l.EDAUTHOR = r.EDAUTHOR.str();
    l.ACTUALRECEIVER = r.ACTUALRECEIVER.str();
    l.attachment = r.PROPRIETORYATTACHMENT;
    l.document = r.PROPRIETORYDOCUMENT;
    l.initial = r.GINITIALED;
    out = ed501Text(u, l);
    return 1;
}

// Carriage returns put before the lone line feeds of a text that has no other control
// character; anything else is kept byte for byte.
void documentLineEnds(std::string& b) {
    (void)WorkplaceTools::mIsTextBuff(b);
}

// Decodes one of the two elements into its bytes and its companion text. False (and an error
// line naming the element) when its Base64 is damaged or cut: nothing of it is kept, as a part
// of a letter would be shown or forwarded as if whole.
bool decodeInto(cUFEBC& u, std::string_view name, std::string_view value, std::string& bytes,
                char* head, std::size_t headCap, bool document) {
    // Both targets are emptied first, so a failure below cannot leave the bytes of an earlier read
    // or the raw element text in the head.
    bytes.clear();
    copyCut(head, headCap, "");
    if (value.empty())
        return true;
    // wholeBase64 is asked before decoding, so that a truncated value is refused instead of giving
    // a shorter text. A decoder result of 0 or less counts as damage too; an empty element has
    // already returned true above and is no error.
    if (!wholeBase64(value) || u.mBase64Decode(value, bytes) <= 0) {
        bytes.clear();
        u.mXML_Log(1, "Обработка ED501. Неверное значение \"" + std::string(name) +
                          "\": текст Base64 поврежден или оборван");
        return false;
    }
    // This has to come before the head is taken, so that the head shows the text as it is kept.
    // The attachment skips the step and stays exactly as decoded.
    if (document)
        documentLineEnds(bytes);
    // 254 characters are the most that the 255-byte head fields hold with their ending zero. The
    // full text stays in `bytes`.
    if (!bytes.empty())
        copyCut(head, headCap, std::string_view(bytes).substr(0, 254));
    return true;
}

// Reads a letter in two passes: the frame reader fills the fields from the table, then the nodes
// between `start` and `pos` are walked again to decode the document and the attachment. It looks
// up ED501 in the registry by itself, so the type must be registered before the first read.
int readED501(cUFEBC& u, void* rec, tqXML& q, std::size_t& pos, int32_t fileId) {
    const EdType* t = edRegistry().find("ED501");
    if (!t)
        return UFEBS_NOT_AVAILABLE;
    const std::size_t start = pos;
    const int r = edReadFrame(u, *t, rec, q, pos, fileId);
    // A bad value in some field does not stop the reading: the two texts are still decoded and the
    // code is passed on at the end. Any other negative result means there is no letter to go on
    // with.
    if (r < 0 && r != kEdBadValue)
        return r;
    gED501& g = edRecord<gED501>(rec);
    // A letter just read has no answer yet; ed501LinkAnswers sets one later from the lists of the
    // day.
    g.GREPLY = {};
    const int L = q.level(start);
    bool whole = true;
    for (std::size_t p = start + 1; p <= pos && q.has(p); ++p) {
        // Only direct children of the root count. With the root at level 2, elements at level 3
        // are examined and everything deeper is passed over.
        if (q.level(p) != L + 1 || q.kind(p) != XmlKind::Element)
            continue;
        const std::string_view n = q.name(p);
        if (n == "ProprietoryDocument")
            whole &=
                decodeInto(u, n, q[p].value(), g.PROPRIETORYDOCUMENT,
                           g.SZPROPRIETORYDOCUMENT.data(), g.SZPROPRIETORYDOCUMENT.capacity, true);
        else if (n == "ProprietoryAttachment")
            whole &= decodeInto(u, n, q[p].value(), g.PROPRIETORYATTACHMENT,
                                g.SZPROPRIETORYATTACHMENT.data(),
                                g.SZPROPRIETORYATTACHMENT.capacity, false);
    }
    // A damaged element turns even a good frame result into kEdBadValue; otherwise the frame's own
    // result stands.
    return whole ? r : kEdBadValue;
}

// A value of a record of a type another library registers, by its member path ("" none).
std::string valueOf(const EdType& t, const void* rec, std::string_view path) {
    // Gives the field as text, found by name in the type's table, so this code needs no structure
    // of that type. Without a table the empty result matches no letter number.
    return t.table ? edValueText(*t.table, rec, path) : std::string();
}

} // namespace

// Compares every letter of the day with the ED508 list and, where that gives nothing, with the
// ED201 list. It can be run again on the same day: a found answer replaces the linked one
// completely.
int ed501LinkAnswers(cUFEBC& u) {
    auto* letters = u.PQof<gED501>("ED501");
    if (!letters)
        return 0;
    const EdType* t508 = edRegistry().find("ED508");
    // ED508 may not be registered, and then only the ED201 list is used. A list here implies a
    // type, which is why *t508 can be used in the loop without another check.
    EdDayList* l508 = t508 ? u.PQ("ED508") : nullptr;
    auto* l201 = u.PQof<gED201>("ED201");
    for (gED501& r : *letters) {
        const std::string no = std::to_string(r.EDNO), date = std::to_string(r.EDDATE);
        bool found = false;
        // at() counts from 1, so the walk goes from records() down to 1 and its first match is the
        // last ED508 in the list. With three records the order is 3, 2, 1; with none, the unsigned
        // index starts at 0 and the body never runs.
        if (l508)
            for (std::size_t i = l508->records(); i >= 1 && !found; --i) {
                const void* a = l508->at(i);
                // All three parts of the reference must agree, as the number alone does not
                // identify a letter. They are compared as text because valueOf returns text.
                if (valueOf(*t508, a, "GEDREFID/EDNO") != no ||
                    valueOf(*t508, a, "GEDREFID/EDDATE") != date ||
                    valueOf(*t508, a, "GEDREFID/EDAUTHOR") != r.EDAUTHOR.view())
                    continue;
                // Clearing first matters on a repeated run: a letter that got an ED201 earlier
                // would otherwise keep its control time beside the ED508.
                r.GREPLY = {};
                r.GREPLY.TYPE = 508;
                r.GREPLY.ANNOTATION = "Принят";
                r.GREPLY.GEDREF.EDNO = edNo(*t508, a);
                r.GREPLY.GEDREF.EDDATE = edDate(*t508, a);
                r.GREPLY.GEDREF.EDAUTHOR = edAuthor(*t508, a);
                found = true;
            }
        // An ED508 outranks an ED201: a letter with both ends up with TYPE 508, and its ED201 is
        // not looked at.
        if (found || !l201)
            continue;
        for (const gED201& a : *l201) {
            if (a.GEDREFID.EDNO != r.EDNO || a.GEDREFID.EDDATE != r.EDDATE ||
                a.GEDREFID.EDAUTHOR.view() != r.EDAUTHOR.view())
                continue;
            r.GREPLY = {};
            r.GREPLY.TYPE = 201;
            r.GREPLY.ANNOTATION = a.CTRLCODE.str() + " " + a.ANNOTATION.str();
            r.GREPLY.CTRLTIME = a.LCTRLTIME;
            r.GREPLY.GEDREF.EDNO = a.EDNO;
            r.GREPLY.GEDREF.EDDATE = a.EDDATE;
            r.GREPLY.GEDREF.EDAUTHOR = a.EDAUTHOR.view();
            // Stopping at the first match makes the earliest ED201 in the list the answer, the
            // opposite of the ED508 walk above.
            break;
        }
    }
    return 0;
}

// ---- The import hook
// -----------------------------------------------------------------------------

int ed501RunImportHook(cUFEBC& u, int32_t& date, std::string& receiver, std::string& a,
                       std::size_t capA, std::string& b, std::size_t capB, int32_t flag) {
    (void)u;
    // The shared pointer is held until the function returns, so the hooks object stays alive
    // during the call even if another one is installed meanwhile.
    const std::shared_ptr<UfebsHooks> hooks = ufebsHooks();
    if (!hooks || !hooks->provides(UfebsHooks::Proc::MbkED501)) {
        message("Внимание!", "Указатель на функцию импорта не задан.|Обратитесь к разработчику.",
                Icon::Warning);
        return -1;
    }
    // The procedure's own buffers, each with its size; what it leaves is ended by us before it
    // is read.
    int32_t d = date, sizeA = static_cast<int32_t>(capA), sizeB = static_cast<int32_t>(capB);
    int32_t spare1 = 0, spare2 = 0, f = flag;
    // Each buffer has one byte more than the capacity announced to the procedure, and all start as
    // zeros. Both capacities must be at least 1, because `capA - 1` and `capB - 1` are unsigned.
    // Input beyond these limits is not passed on.
    std::vector<char> rcv(11, '\0'), bufA(capA + 1, '\0'), bufB(capB + 1, '\0');
    std::memcpy(rcv.data(), receiver.data(), std::min<std::size_t>(receiver.size(), 10));
    std::memcpy(bufA.data(), a.data(), std::min(a.size(), capA - 1));
    std::memcpy(bufB.data(), b.data(), std::min(b.size(), capB - 1));
    // The procedure knows its arguments by position only, so neither the order nor the leading
    // null may change. Everything it can write to is a local copy; the caller's values are not
    // touched until the checks below have passed.
    const std::vector<void*> args{nullptr,     &d,     rcv.data(), bufA.data(), &sizeA,
                                  bufB.data(), &sizeB, &spare1,    &spare2,     &f};
    const int r = hooks->mbkED501(args);
    rcv.back() = 0;
    bufA.back() = 0;
    bufB.back() = 0;
    // With a capacity of 1024 the buffer has 1025 bytes and its last one has just been zeroed. A
    // text of 1023 bytes is taken, while one of 1024 gives la == capA and is refused. The check
    // uses the capacities passed in, not sizeA and sizeB, which the procedure may have changed.
    const std::size_t la = strnlen(bufA.data(), capA + 1), lb = strnlen(bufB.data(), capB + 1);
    // A text that reaches the end of its buffer did not fit: nothing of it is taken.
    if (la >= capA || lb >= capB) {
        message("Внимание!",
                "Импортированный текст не помещается в буфер (" +
                    std::to_string(la >= capA ? capA - 1 : capB - 1) + " байт).|Импорт отменен.",
                Icon::Warning);
        return -2;
    }
    // All four values are taken over together, whatever the procedure returned, so the caller has
    // to look at the result. Each text ends at its first zero byte.
    date = d;
    receiver.assign(rcv.data(), strnlen(rcv.data(), 10));
    a.assign(bufA.data(), la);
    b.assign(bufB.data(), lb);
    return r;
}

// ---- The windows --------------------------------------------------------------------------------

int ed501Create(cUFEBC& u, const gEDRef* answered) {
    // The editor lives in this call, so a bound window may use it only until editED501 returns.
    // With no window bound, the opened editor is simply dropped and the result is still 0.
    Ed501Editor e(u);
    if (!e.open(answered))
        return 1;
    if (FinLetterWindows* w = FinLetterWindows::bound())
        w->editED501(u, e);
    return 0;
}

namespace {

template <class R>
void reportButtons(cUFEBC& u, EdFrameModel& m, const R& r,
                   report::Report (*pages)(cUFEBC&, const R&), const char* title) {
    // The button may be pressed after the caller's record is gone, so its action holds a copy. `u`
    // is held by reference and `title` as a bare pointer: the object must outlive the model, and
    // the title should be a literal.
    const R copy = r;
    m.buttons.push_back({"Печать", "Печать",
                         [&u, copy, pages, title] { RnpReports::print(pages(u, copy), title); }});
}

void fill510(cUFEBC& u, gED510& r, EdFrameModel& m) {
    EdFrameGroup& g = m.group();
    finIdentityRows(g, r);
    g.row("RegisterNo:", r.REGISTERNO.str())
        .row("TotalServicesQuantity:", wholeOrBlank(r.TOTALSERVICESQUANTITY))
        .row("TotalSum:", r.TOTALSUM.textOrBlank());
    EdFrameGroup& l = m.group("PayServicesCodeList");
    // The eight headings and the eight cells of each row below belong together by position.
    l.list.heads = {
        "Services Code", "Описание", "ReceiverSWIFT BIC", "Название", "Services Date", "Quantity",
        "Rate",          "Sum"};
    for (const tqPayServicesCode& e : r.PQPAYSERVICESCODELIST)
        l.list.rows.push_back({e.SERVICESCODE.str(), e.SZSERVICESCODE.str(),
                               e.RECEIVERSWIFTBIC.str(), e.SZRECEIVERSWIFTBIC.str(),
                               dateText(e.SERVICESDATE), wholeOrBlank(e.SERVICESQUANTITY),
                               e.SERVICESRATE.textOrBlank(), e.SUM.textOrBlank()});
    reportButtons(u, m, r, &ed510Pages, "ED510");
}

void fill511(cUFEBC& u, gED511& r, EdFrameModel& m) {
    EdFrameGroup& g = m.group();
    finIdentityRows(g, r);
    g.row("ServicesBeginDate:", dateText(r.SERVICESBEGINDATE))
        .row("ServicesEndDate:", dateText(r.SERVICESENDDATE))
        .row("BIC:", r.BIC.str() + "  " + r.SZBIC.str())
        .row("INN:", r.INN.str())
        .row("KPP:", r.KPP.str())
        .row("PayeePersonalAcc:", r.PAYEEPERSONALACC.str())
        .row("ChargedSum:", r.CHARGEDSUM.textOrBlank())
        .row("PrepaymentSum:", r.PREPAYMENTSUM.textOrBlank())
        .row("OverpaymentSum:", r.OVERPAYMENTSUM.textOrBlank())
        .row("Sum:", r.SUM.textOrBlank());
    reportButtons(u, m, r, &ed511Pages, "ED511");
}

// Makes the view function of a report from its fill function. The name is copied into a string for
// the returned function, and the type is looked up at each opening, not here, because the
// registration calls this before the type is in the registry.
template <class R>
EdType::ViewFn frameView(const char* name, void (*fill)(cUFEBC&, R&, EdFrameModel&)) {
    const std::string n = name;
    return [n, fill](cUFEBC& u, void* rec, int mode) {
        const EdType* t = edRegistry().find(n);
        if (!t)
            return UFEBS_NOT_AVAILABLE;
        return finView(u, *t, rec, mode, [&](EdFrameModel& m) {
            // A model that has a file id but no name yet gets the name from the day's file list,
            // before the fill function adds the message's rows.
            if (m.fileName.empty() && m.fileId != 0)
                if (const tqDayFile* f = u.dayFile(m.fileId))
                    m.fileName = f->SZFILE.str();
            fill(u, edRecord<R>(rec), m);
        });
    };
}

// The letter's window: its own when one is bound. Modes 1 and 3 name the file first; mode 3
// opens nothing.
int viewED501(cUFEBC& u, void* rec, int mode) {
    gED501& r = edRecord<gED501>(rec);
    // A name already present is kept. For number 42 dated the 5th the new one is
    // "ED501_05_000000042.xml". It is joined to the current path without a separator, so that path
    // must already end with one.
    if ((mode == 1 || mode == 3) && r.GFILEPOS.SZFN.empty()) {
        char b[64];
        std::snprintf(b, sizeof b, "ED501_%02d_%09d.xml", ymdFromDate(r.EDDATE).day, r.EDNO);
        r.GFILEPOS.SZFN = u.SZCURRPATH.str() + b;
    }
    // Returning before the window is looked up lets mode 3 name the file even when no window is
    // bound.
    if (mode == 3)
        return 1;
    FinLetterWindows* w = FinLetterWindows::bound();
    return w ? w->viewED501(u, r, mode) : UFEBS_NOT_AVAILABLE;
}

} // namespace

void registerFinancialLetters() {
    {
        EdType t = finType<gED501>("ED501", 501, tED501());
        t.view = &viewED501;
        t.write = &writeED501;
        t.link = [](cUFEBC& u) { return ed501LinkAnswers(u); };
        t.create = [](cUFEBC& u, const EdAny* from) {
            // With a source message its number, date and author become the reference being
            // answered, whatever its type. Without one the editor opens for a new letter. `k`
            // lasts for the whole call and thus as long as the editor.
            if (from && *from) {
                gEDRef k;
                k.EDNO = edNo(*from->type, from->rec.get());
                k.EDDATE = edDate(*from->type, from->rec.get());
                k.EDAUTHOR = edAuthor(*from->type, from->rec.get());
                return ed501Create(u, &k);
            }
            return ed501Create(u, nullptr);
        };
        t.print = [](cUFEBC& u, const void* rec) {
            const gED501& r = *static_cast<const gED501*>(rec);
            // The attachment goes before the document. Both are plain text to the compiler, so
            // swapping them would print each under the other's title unnoticed.
            return RnpReports::print(
                ed501Pages(u, r, r.PROPRIETORYATTACHMENT, r.PROPRIETORYDOCUMENT), "ED501");
        };
        finRegister(std::move(t));
        edRegistry().amend("ED501", [](EdType& me) { me.read = &readED501; });
        // The day list: the counterparty (the author of a received letter, the receiver of a
        // sent one), the document and attachment heads, the answer (red for a refusal).
        finSetCosRow("ED501", [](cUFEBC& u, void* rec, FinCosText& out) {
            const gED501& r = edRecord<gED501>(rec);
            // EDAUTHOR holds at most 10 characters, so only the first 10 of our own code are
            // compared; a longer code would never match.
            const bool sent = r.EDAUTHOR.view() == u.SZCODE.view().substr(0, 10);
            out.bank = sent ? r.SZACTUALRECEIVER.str() : r.SZEDAUTHOR.str();
            out.desc1 = r.SZPROPRIETORYDOCUMENT.str() + ": " + r.SZPROPRIETORYATTACHMENT.str();
            out.desc2 = r.GREPLY.ANNOTATION.str();
            out.red = r.GREPLY.TYPE == 201;
        });
    }
    {
        EdType t = finType<gED510>("ED510", 510, tED510());
        // The fill function matches the record type given here, since frameView casts the untyped
        // record to it without a check.
        t.view = frameView<gED510>("ED510", &fill510);
        t.print = [](cUFEBC& u, const void* rec) {
            return RnpReports::print(ed510Pages(u, *static_cast<const gED510*>(rec)), "ED510");
        };
        finRegister(std::move(t));
        finSetCosRow("ED510", [](cUFEBC&, void* rec, FinCosText& out) {
            const gED510& r = edRecord<gED510>(rec);
            out.bank = r.SZEDAUTHOR.str();
            out.desc1 = "Кол-во  " + std::to_string(r.TOTALSERVICESQUANTITY);
            out.desc2 = "Сумма  " + r.TOTALSUM.text();
        });
    }
    {
        EdType t = finType<gED511>("ED511", 511, tED511());
        t.view = frameView<gED511>("ED511", &fill511);
        t.print = [](cUFEBC& u, const void* rec) {
            return RnpReports::print(ed511Pages(u, *static_cast<const gED511*>(rec)), "ED511");
        };
        finRegister(std::move(t));
        finSetCosRow("ED511", [](cUFEBC&, void* rec, FinCosText& out) {
            const gED511& r = edRecord<gED511>(rec);
            out.bank = r.SZEDAUTHOR.str();
            out.desc1 =
                "Период  " + dateText(r.SERVICESBEGINDATE) + " - " + dateText(r.SERVICESENDDATE);
            out.desc2 = "Сумма к оплате " + r.SUM.text();
        });
    }
}

} // namespace tq
