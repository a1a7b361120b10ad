/*
 * Holds the state and actions of request creation for a window that only shows them: it fills the
 * code lists and starting records, keeps dependent fields in step, picks the messages asked about
 * and builds the XML. open() comes first, because it sets the date, author and number that
 * create() puts into a message's head. create() then checks the number, protects and writes the
 * chosen tab's record, and passes the text to handOver(), which settles the number and notes the
 * written file in WRITTEN. Pickers work on copies, so a cancelled choice leaves the tab's
 * reference as it was.
 */
#include "ufebs/codes/testmsg/request_form.h"

#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/one_of.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/epd_pick.h"
#include "ufebs/incoming/pepd_pick.h"
#include "ufebs/incoming/send_ed.h"
#include "ufebs/incoming/transport_out.h"
#include "ufebs/info/info_frame.h"
#include "ufebs/payments/ufebc_zk.h"
#include "ufebs/service/service_create.h"
#include "ufebs/service/svc_service.h"
#include "ufebs/workplace/day_instances.h"
#include "ufebs/workplace/edno_registry.h"
#include "ufebs/workplace/workplace_actions.h"
#include "ufebs/workplace/workplace_pickers.h"
#include "ufebs/workplace/workplace_tools.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tq {

namespace {

// The Bank of Russia's information centre: the receiver of the requests this window makes to the
// Bank of Russia.
constexpr const char* kInformationCentre = "4583001999";

// The lists the tabs pick their codes from.
const char* const kLists[] = {"StatusCode",
                              "DictionRequest",
                              "MemberType",
                              "Participation",
                              "RegistrationMode",
                              "StoppageMode",
                              "DisconnectionMode",
                              "AbstractRequest",
                              "EDInquiryCode",
                              "Code",
                              "ReportID",
                              "MakingStatusCode",
                              "RepeatReceptInqCode",
                              "EDTypeNo",
                              "ExchangeTypeCode",
                              "EDDefineRequestCode",
                              "InfoCode",
                              "InfoCode_ED276"};

// The day's message list did not open (no window is bound to it): the operator is told what did
// not happen, the call after "Подробности:".
void notBuilt(std::string_view what) {
    message("Список сообщений не открыт",
            "Список сообщений дня не открылся: сообщение не выбрано.|Подробности: " +
                std::string(what),
            Icon::Warning);
}

} // namespace

RequestForm::RequestForm(cUFEBC& owner, gTestEDParams& request)
    : u(owner), req(request), RNG(std::random_device{}()) {}

// A tab's place in this list is the index tabOf() returns, so moving a row changes the index of
// the rows around it.
const std::vector<RequestForm::Tab>& RequestForm::tabs() {
    static const std::vector<Tab> t = {
        {"ED214", "ED214 Извещение об акцепте"},
        {"ED240", "ED240 Запрос информации о переданных/полученных ЭС"},
        {"ED242", "ED242 Запрос на повторное получение сообщения"},
        {"ED244", "ED244 Ответ на запрос участника"},
        {"ED243", "ED243 Запрос на получение информации по ЭПС участника"},
        {"ED274", "ED274 Уведомление о возврате (аннулировании)"},
        {"ED275", "ED275"},
        {"ED276", "ED276"},
        {"TestSVK", "Тест"},
        {"TestSVKBESP", "Тест БЭСП"},
        {"ED202", "ED202 Запрос по ЭПС (пакету ЭПС)"},
        {"ED203", "ED203 Запрос по группе ЭПС"},
        {"ED204", "ED204 Запрос об отзыве ЭПС (пакета ЭПС)"},
        {"ED210", "ED210 Запрос выписки из лицевого счета"},
        {"ED218", "ED218 Запрос выходной формы"},
        {"ED373", "ED373 Запрос информации об участниках расчетов в системе БЭСП"},
        {"ED999", "ED999 Запрос-зонд"},
    };
    return t;
}

// Gives the zero-based tab index by exact type name, or -1 when there is no such tab: "ED214"
// gives 0, "ED999" gives 16.
int RequestForm::tabOf(std::string_view type) {
    const auto& t = tabs();
    for (std::size_t i = 0; i < t.size(); ++i)
        if (type == t[i].type)
            return static_cast<int>(i);
    return -1;
}

// A list is created empty the first time its name is asked for, so the caller gets a usable queue
// in any case. A misspelt name therefore shows as an empty list and not as an error.
Queue<tqPickCode>& RequestForm::pick(std::string_view list) {
    auto it = picks_.find(list);
    if (it == picks_.end())
        it = picks_.emplace(std::string(list), Queue<tqPickCode>{}).first;
    return it->second;
}

std::string RequestForm::weekday(int32_t date) {
    return date ? infoWeekday(date) : std::string();
}

// The lookup's return value is not examined: the name stays empty unless mGetNameByUIS writes one.
std::string RequestForm::nameByUIS(std::string_view uis) {
    std::string out;
    DayServices::mGetNameByUIS(u, uis, out);
    return out;
}

// Lists and starting values are filled before the requested type is checked, so a return of -1
// still leaves them set, but no message number has been taken by then.
int RequestForm::open() {
    LVZ = u.mGetProfileVZ();
    // The type list: the offered types, "TestSVK" only on the test circuit.
    QEDTYPE.free();
    if (u.PQEDTYPE)
        for (const tqEDType& t : *u.PQEDTYPE)
            if (t.FLAG == 1 || (t.FLAG == 2 && u.FSVK_TEST)) {
                // The row is copied before its name gets the type in front, so the names in the
                // owner's PQEDTYPE stay as loaded.
                tqEDType r = t;
                r.SZNAME = t.SZTYPE.str() + " " + t.SZNAME.str();
                QEDTYPE.add(r);
            }
    QEDTYPE.sortBy([](const tqEDType& a, const tqEDType& b) { return a.SZTYPE < b.SZTYPE; });
    for (const char* l : kLists)
        u.mFillCodeList(pick(l), l);

    // The head.
    req.EDDATE = u.LDATE;
    WD = weekday(req.EDDATE);
    req.EDAUTHOR = u.SZCODE.view();
    tqBankRF bank;
    // Without a row for the own BIC, bank stays empty and so does SZBANK; opening goes on.
    if (u.PQBANKRF)
        for (const tqBankRF& b : *u.PQBANKRF)
            if (b.SZBIC.view() == u.SZBIC.view()) {
                bank = b;
                break;
            }
    SZBANK = bank.SZNAME.str();
    std::string ownCorrAcc;
    u.mGetCorrAccByBIC(u.SZBIC.view(), ownCorrAcc);

    // The tabs' initial values.
    // The inquiry about a packet ("3" to the picker) by its code in the list: the schemas of the
    // message take no other spelling.
    G202.EDINQUIRYCODE = "RSPC";
    // The reference starts with the day and the own code but no number. Its EDNO stays 0, which
    // viewRef() treats as nothing to show.
    G202.GEDREFID.EDDATE = u.LDATE;
    G202.GEDREFID.EDAUTHOR = u.SZCODE.view();
    G203.ACC = ownCorrAcc;
    G203.EDRECEIVER = kInformationCentre;
    G203.STATUSCODE = "00";
    G203.GROUPINQUIRYCODE = "2";
    G204.CODE = "1";
    G204.GEDREFID.EDDATE = u.LDATE;
    G204.GEDREFID.EDAUTHOR = u.SZCODE.view();
    G210.ACC = ownCorrAcc;
    G210.EDRECEIVER = kInformationCentre;
    G210.ABSTRACTREQUEST = "1";
    G210.ABSTRACTDATE = u.LDATE;
    G218.REPORTDATE = u.LDATE;
    G218.MAKINGSTATUSCODE = "1";
    G240.INQUIRYDATE = u.LDATE;
    G240.EXCHANGETYPECODE = "2";
    // ED242 may ask for no type: one empty row, offered on the ED240 tab too.
    pick("EDTypeNo").add(tqPickCode{});
    G242.REPEATRECEPTINQCODE = "2";
    G242.GSESSION.SESSIONID = "1";
    // A payment already named in the request is carried over with its details. Otherwise only the
    // date is preset, to the loaded day or, if that is 0, to today.
    if (req.GEDREFID.EDNO != 0) {
        G243.GORIGINALEPD = req.GEDREFID;
        G243.GEDDEFINEREQUESTINFO = req.GEDDEFINEREQUESTINFO;
    } else {
        G243.GORIGINALEPD.EDDATE = u.LDATE ? u.LDATE : today();
    }
    // onED243Code() is not run during opening: for "02" it would clear the details just copied
    // from the request.
    G243.EDDEFINEREQUESTCODE = "02";
    G274.INFOCODE = "6";
    G274.GINITIALED.EDDATE = u.LDATE;
    G274.GEDREFID.EDDATE = u.LDATE;
    G274.ANNOTATION = "Находится в очереди неисполненных распоряжений.";
    G276.INFOCODE = "1";
    G373.EDRECEIVER = kInformationCentre;
    G373.MEMBERTYPE = "4";
    G373.DICTIONREQUEST = "1";

    // Queue positions count from 1, so 0 from findIf means the requested type is not among the
    // offered ones.
    if (QEDTYPE.findIf([&](const tqEDType& t) { return t.SZTYPE.view() == req.SZTYPE.view(); }) ==
        0)
        return -1;
    FNOREQUESTACK = TransportOut(u).mSVK_GetNoAckRequest();
    // The number is taken only after the last refusal above, so an opening that fails uses none
    // up.
    req.EDNO = EdNoRegistry::mGetFreeEDNo_TU(u);
    // The two handlers run last because they read the codes preset above, and onED242Code() may
    // also need req.EDDATE. With the presets, ED240 has its session on, and ED242 asks by type and
    // not by reference.
    onED240Code();
    onED242Code();
    return 0;
}

// ---- Dependent fields ---------------------------------------------------------------------------

void RequestForm::onED240Code() {
    // A code other than "1" or "2" leaves the flag as it was.
    if (G240.EXCHANGETYPECODE.view() == "1")
        ED240SESSION = false;
    else if (G240.EXCHANGETYPECODE.view() == "2")
        ED240SESSION = true;
}

// An ED242 asks either by type (codes "2" and "3") or by reference (any other code, an empty one
// included), so the two flags are always opposite. The date is filled in only when it is 0, which
// keeps the date of a message already picked.
void RequestForm::onED242Code() {
    const std::string_view c = G242.REPEATRECEPTINQCODE.view();
    ED242TYPE = c == "2" || c == "3";
    ED242REF = !ED242TYPE;
    if (ED242REF && G242.GEDREFID.EDDATE == 0)
        G242.GEDREFID.EDDATE = req.EDDATE;
}

// Sorts the codes into three groups: no extra data, payment details ("03" and "06") and the field
// mask ("08"). A code outside them changes nothing. pickED243() and importED243() call it again
// after a payment is found, to refill the details.
void RequestForm::onED243Code() {
    const std::string_view c = G243.EDDEFINEREQUESTCODE.view();
    gEDDefineRequestInfo& d = G243.GEDDEFINEREQUESTINFO;
    // Empties the payment details and puts the neutral prompt back; the field mask is not touched.
    auto clear = [&] {
        d.ACCDOCDATE = 0;
        d.ACCDOCNO.clear();
        d.ACC.clear();
        d.NAME.clear();
        d.SUM = edsum{};
        ED243NAMEPROMPT = "Наименование";
    };
    if (oneOf(c, {"01", "02", "04", "05", "07"})) {
        ED243DETAILS = ED243MASK = false;
        clear();
    } else if (c == "03" || c == "06") {
        ED243DETAILS = true;
        ED243MASK = false;
        const gEDRef& o = G243.GORIGINALEPD;
        // FOUND may be used only while the reference on the tab is still the one last picked. If
        // the operator picks number 15 and then types 16, the comparison fails and the details are
        // cleared, so that 15's sum and account do not go out with 16's reference.
        if (FOUNDSET && LASTPICK.EDNO == o.EDNO && LASTPICK.EDDATE == o.EDDATE &&
            LASTPICK.EDAUTHOR.view() == o.EDAUTHOR.view()) {
            // "03" takes the payee's account and name, "06" the payer's; date, number and sum are
            // the same for both.
            const bool payee = c == "03";
            d.ACCDOCDATE = FOUND.ACCDOCDATE;
            d.ACCDOCNO = std::to_string(FOUND.ACCDOCNO);
            d.SUM = FOUND.SUM;
            d.ACC = payee ? FOUND.PAYEEPERSONALACC.view() : FOUND.PAYERPERSONALACC.view();
            d.NAME = payee ? FOUND.PAYEENAME.view() : FOUND.PAYERNAME.view();
            ED243NAMEPROMPT = payee ? "Получатель" : "Плательщик";
        } else {
            clear();
        }
    } else if (c == "08") {
        ED243DETAILS = false;
        ED243MASK = true;
        clear();
    }
}

// ---- Pickers and views --------------------------------------------------------------------------

namespace {

// The message picker over the day's payments, or the packet picker: 1 picked.
int pickByCode(cUFEBC& u, gEDRef& ref, bool payment) {
    // The picker gets a copy, so the caller's reference changes only when something was really
    // picked.
    gEDRef r = ref;
    const int got =
        payment ? EpdPick::mPickEPD(u, u.PQED1__.get(), r, 0) : PepdPick::mSelectPEPD(u, r, 0);
    if (!got)
        return 0;
    ref = r;
    return 1;
}

} // namespace

int RequestForm::pickED202() {
    // Each kind has a digit and a letter spelling, and both must lead to the same picker: the
    // preset "RSPC", like "3", opens the packet picker. An unknown code returns 0 without opening
    // one.
    const std::string_view c = G202.EDINQUIRYCODE.view();
    if (oneOf(c, {"1", "RSTS", "2", "RCPY"}))
        return pickByCode(u, G202.GEDREFID, true);
    if (oneOf(c, {"3", "RSPC"}))
        return pickByCode(u, G202.GEDREFID, false);
    return 0;
}

int RequestForm::pickED204() {
    // Code "0" picks a single payment and "1", the preset, a packet.
    const std::string_view c = G204.CODE.view();
    if (c == "0")
        return pickByCode(u, G204.GEDREFID, true);
    if (c == "1")
        return pickByCode(u, G204.GEDREFID, false);
    return 0;
}

int RequestForm::pickED242() {
    // Only "1" (a payment) and "4" (a packet) have something to pick; "2" and "3" ask by type and
    // return 0 here.
    const std::string_view c = G242.REPEATRECEPTINQCODE.view();
    if (c == "1")
        return pickByCode(u, G242.GEDREFID, true);
    if (c == "4")
        return pickByCode(u, G242.GEDREFID, false);
    return 0;
}

int RequestForm::pickED243() {
    gEDRef r = G243.GORIGINALEPD;
    if (!EpdPick::mPickEPD(u, u.PQED1__.get(), r, 0))
        return 0;
    G243.GORIGINALEPD = r;
    LASTPICK = r;
    tqED1__ found;
    // The lookup reports 0 for found. On a miss FOUND keeps its earlier content, so it must not be
    // read without checking FOUNDSET. The picked reference stands either way and the method still
    // returns 1.
    FOUNDSET =
        DayInstances(u).mFindED_ByRefInDay(r.EDAUTHOR.view(), r.EDDATE, r.EDNO, 0, found) == 0;
    if (FOUNDSET) {
        FOUND = found;
        onED243Code();
    }
    return 1;
}

int RequestForm::importED243() {
    // The message date is only the first default; a date set earlier is kept for the next import.
    if (!IMPORTDATE)
        IMPORTDATE = req.EDDATE;
    // The core system's import: date, request code, a text of 1,024 characters and the
    // reference of the payment, each filled by the import.
    char code[4] = {};
    char text[1024] = {};
    // Number, date and author go in with the tab's present values and may come back changed. They
    // are local copies, so an import that returns 0 or less leaves the tab's reference alone.
    int32_t no = G243.GORIGINALEPD.EDNO, date = G243.GORIGINALEPD.EDDATE;
    char author[12] = {};
    copyCut(author, sizeof author, G243.GORIGINALEPD.EDAUTHOR.view());
    const int r =
        WorkplaceTools::mMBK_ED243_Import(u, {&IMPORTDATE, code, text, &no, &date, author});
    if (r <= 0)
        return 0;
    // strnlen stops at the end of the array, so a buffer filled to its last character without a
    // terminator is still read within its bounds.
    G243.EDDEFINEREQUESTCODE = std::string_view(code, strnlen(code, sizeof code));
    G243.GORIGINALEPD.EDNO = no;
    G243.GORIGINALEPD.EDDATE = date;
    G243.GORIGINALEPD.EDAUTHOR = std::string_view(author, strnlen(author, sizeof author));
    LASTPICK = G243.GORIGINALEPD;
    tqED1__ found;
    FOUNDSET =
        DayInstances(u).mFindED_ByRefInDay(LASTPICK.EDAUTHOR.view(), date, no, 0, found) == 0;
    if (FOUNDSET)
        FOUND = found;
    // This runs even when the payment was not found, because the import has also set the code: the
    // flags must follow it, and for "03" or "06" the old details are cleared.
    onED243Code();
    return 1;
}

int RequestForm::viewED243Payment() {
    const gEDRef& r = G243.GORIGINALEPD;
    return DayInstances(u).mViewEDInDay(r.EDAUTHOR.view(), r.EDDATE, r.EDNO);
}

int RequestForm::pickED274() {
    // The day's collection orders and payment requests; the ED273 that brought the chosen one
    // is the initial message.
    gEDRef key = G274.GEDREFID, packet = G274.GINITIALED;
    const int r = WorkplacePickers::mSelectED11x(u, u.PQED11_.get(), key, 1, &packet);
    if (r == UFEBS_NOT_AVAILABLE)
        notBuilt("mSelectED11x");
    if (r != 1)
        return 0;
    // Both references are taken together, so the initial message always belongs to the chosen
    // order. The reply goes to that order's author.
    G274.GEDREFID = key;
    G274.GINITIALED = packet;
    G274.EDRECEIVER = key.EDAUTHOR.view();
    return 1;
}

int RequestForm::pickED276() {
    UfebsWorkplace* w = UfebsWorkplace::bound();
    gEDRef key = G276.GINITIALED, second;
    // A missing workplace gives the same code as a missing window, so both end in the same notice
    // to the operator.
    const int r = w ? w->selectED2xx(u, "ED275", 1, key, &second, nullptr) : UFEBS_NOT_AVAILABLE;
    if (r == UFEBS_NOT_AVAILABLE)
        notBuilt("mSelectEDOfType");
    if (r != 1)
        return 0;
    // The picker fills two references: the chosen ED275 becomes the initial message and the second
    // one the message it concerns. The ED275's author becomes the receiver, shown by name beside
    // the code.
    G276.GINITIALED = key;
    G276.GEDREFID = second;
    G276.EDRECEIVER = key.EDAUTHOR.view();
    G276.SZEDRECEIVER = nameByUIS(key.EDAUTHOR.view());
    return 1;
}

int RequestForm::viewRef(const gEDRef& ref) {
    if (ref.EDNO == 0)
        return 0;
    return u.mViewED_ByRef(ref.EDAUTHOR.view(), ref.EDDATE, ref.EDNO);
}

// ---- Creating ---------------------------------------------------------------------------------

int RequestForm::numberCheck() {
    // Returns 1 when the number is free. A clash needs the same author, date and number, so number
    // 5 of another day does not count. With no message list loaded, the check passes.
    if (u.PQED && u.PQED->find(req.EDAUTHOR.view(), req.EDDATE, req.EDNO)) {
        message("", "ED с номерм " + std::to_string(req.EDNO) + " уже существует");
        return 0;
    }
    return 1;
}

// Passes a finished text to the registered hand-over function and returns its result, where
// nonzero means accepted. An empty text means that writing or protection failed earlier; it
// returns 0 before the number registry is touched, so the form can try again with the same number.
int RequestForm::handOver(std::string& text, std::string_view type, int32_t no, bool skipPreview) {
    if (text.empty())
        return 0;
    EdHandOverFn fn = edHandOver();
    if (!fn)
        return 0;
    // The flag lives in the shared owner, so it is set for this one call and put back to 0
    // straight after it. Otherwise later messages from other windows would skip their preview too.
    if (skipPreview || NOPREVIEW)
        u.FENCENV_SKIPPREVIEW = 1;
    int32_t n = no;
    const std::string author = req.EDAUTHOR.str();
    const int r = fn(u, text, n, req.EDDATE, author, type);
    u.FENCENV_SKIPPREVIEW = 0;
    if (r) {
        // An accepted message has its number recorded, and a refused one gives it back. The XML
        // copy is listed only if it is found under the expected name, so WRITTEN gets no path to a
        // file that was not there.
        EdNoRegistry::mAddED2List(u, author, req.EDDATE, no);
        const std::string copy =
            fs::withSeparator(u.SZCURRPATH.str()) + TransportOut::xmlCopyName(author, type, no);
        if (fs::exists(copy))
            WRITTEN.push_back(copy);
    } else {
        EdNoRegistry::mReleaseEDNo(u, no);
    }
    return r;
}

// Writes the text to the current folder under the type and a number padded to nine digits: ED202
// with number 42 becomes ED202_000000042.xml. The result of creating the folder is ignored because
// a missing folder shows up in the write that follows. The path enters WRITTEN only once the file
// exists.
bool RequestForm::ownCopy(std::string_view type, int32_t no, const std::string& text) {
    char n[16];
    std::snprintf(n, sizeof n, "%09d", no);
    const std::string path =
        fs::withSeparator(u.SZCURRPATH.str()) + std::string(type) + "_" + n + ".xml";
    (void)fs::createFolders(fs::folderOf(path));
    if (!fs::writeAll(path, text) || !fs::exists(path))
        return false;
    WRITTEN.push_back(path);
    return true;
}

// Call it directly after ownCopy() for the same message: the last path in WRITTEN is taken to be
// this message's file, and a refusal deletes it. The path is saved before handOver(), which may
// add another one behind it.
int RequestForm::handOverWithCopy(std::string& text, std::string_view type, int32_t no) {
    const std::string copy = WRITTEN.empty() ? std::string() : WRITTEN.back();
    const int r = handOver(text, type, no, true);
    if (!r && !copy.empty()) {
        (void)fs::removeFile(copy);
        // The entry is searched for by its text, since it need not be the last one any more.
        const auto at = std::find(WRITTEN.begin(), WRITTEN.end(), copy);
        if (at != WRITTEN.end())
            WRITTEN.erase(at);
    }
    return r;
}

// A protection code is computed only when the profile value LVZ, read in open(), is 3. rec is
// passed on without its type, so it must be the very record that type names, and sig must be that
// record's own field.
bool RequestForm::protect(std::string_view type, void* rec, gSigValue& sig) {
    if (LVZ != 3 || !sig.SZDATA.empty())
        return true;
    cUFEBC_ZK zk(&u);
    return zk.mCreateZK(type, rec) == 1;
}

// Creates the message of one tab and returns the hand-over result, 0 also for a taken number or a
// type with no branch here. ED214 and ED244 have methods of their own.
int RequestForm::create(std::string_view type) {
    if (!numberCheck())
        return 0;
    std::string text;
    // The head is filled before protection and writing, so that both work on the final number,
    // date and author.
    auto head = [&](auto& g) {
        g.EDNO = req.EDNO;
        g.EDDATE = req.EDDATE;
        g.EDAUTHOR = req.EDAUTHOR.view();
        g.XMLNS = "urn:cbr-ru:ed:v2.0";
    };
    // If protection fails, the writer is not called and text stays empty, which handOver() turns
    // into a result of 0.
    auto written = [&](auto& g, auto writer, bool zk) {
        head(g);
        if (zk && !protect(type, &g, g.GSIGVALUE))
            return;
        writer(u, text, 0, g);
    };
    if (type == "ED202")
        written(G202, mED202_2_XML, true);
    else if (type == "ED203")
        written(G203, mED203_2_XML, true);
    else if (type == "ED204")
        written(G204, mED204_2_XML, true);
    else if (type == "ED210")
        written(G210, mED210_2_XML, true);
    else if (type == "ED218")
        written(G218, mED218_2_XML, true);
    else if (type == "ED240")
        written(G240, mED240_2_XML, true);
    else if (type == "ED242")
        written(G242, mED242_2_XML, true);
    else if (type == "ED274") {
        // Its protection code is part of its writing (computed when the key set asks for one).
        if (G274.GINITIALED.EDAUTHOR.size() < 6)
            G274.GINITIALED = gEDRef{};
        // The initial reference has to be settled before this call, since protection and writing
        // both read it. open() presets only its date, so with no message picked the author is
        // empty, under 6 characters, and the whole reference has been reset instead of going out
        // as a lone date.
        written(G274, mED274_2_XML, true);
    } else if (type == "ED276")
        written(G276, mED276_2_XML, false);
    else if (type == "ED243") {
        // ED243 and ED373 get their text from this class's own builders and do not pass through
        // protect().
        head(G243);
        text = ed243Text(G243);
    } else if (type == "ED373") {
        head(G373);
        text = ed373Text(G373);
    } else if (type == "ED999") {
        // The creation time in UTC, as the probe carries it.
        u.mCalcTimeShift();
        std::string iso;
        SendED::mFormatUTCDateTime(u, today(), clockNow(), 30, iso);
        G999.CREATIONDATETIME = iso;
        head(G999);
        if (protect(type, &G999, G999.GSIGVALUE))
            mED999_2_XML(u, text, 0, G999);
    } else {
        return 0;
    }
    RESULT = handOver(text, type, req.EDNO, false);
    // After a success the form needs a new number for the next message. The search starts one
    // below the number just used, so 17 passes 16, and it must come after handOver(), which has
    // recorded 17 by then.
    if (RESULT)
        req.EDNO = EdNoRegistry::mGetFreeEDNoFrom_TU(u, req.EDNO - 1);
    return RESULT;
}

int RequestForm::createED214() {
    // The ED214 starts from empty values; neither the tab's data nor the form's reserved number is
    // passed to it.
    RESULT = mCreateED214(u, "", 0, edsum{}, 0);
    return RESULT;
}

int RequestForm::createED244() {
    // The ED244 windows belong to the workplace; they always report 0.
    WorkplaceActions::run(workplaceActions().mCreateED244, u, "ED 244");
    RESULT = 0;
    return 0;
}

int RequestForm::createED243v2() {
    // The null pointer starts the second version's window with no payment filled in.
    RESULT = svcCreateED243v2(u, nullptr);
    return RESULT;
}

// ---- Texts --------------------------------------------------------------------------------------

std::string RequestForm::ed243Text(const gED243& r) {
    // Text values are escaped before they enter an attribute: a quotation mark in a document
    // number would otherwise end the attribute early. Numbers and formatted dates need no
    // escaping.
    auto a = [](std::string_view v) { return cUFEBC::escapeAttr(v); };
    const std::string nl = "\r\n";
    std::string x = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + nl;
    x += "<ED243 xmlns=\"urn:cbr-ru:ed:v2.0\"" + nl;
    x += "   EDNo=\"" + std::to_string(r.EDNO) + "\"" + nl;
    x += "   EDDate=\"" + edDateText(r.EDDATE) + "\"" + nl;
    x += "   EDAuthor=\"" + a(r.EDAUTHOR.view()) + "\"" + nl;
    // A request to the Bank of Russia: the schema asks for its receiver.
    x += std::string("   EDReceiver=\"") + kInformationCentre + "\"" + nl;
    x += "   EDDefineRequestCode=\"" + a(r.EDDEFINEREQUESTCODE.view()) + "\" >" + nl;
    // No payment chosen: no reference (a number of 0 is none), which the check of the outgoing
    // message then refuses by name.
    if (r.GORIGINALEPD.EDNO != 0) {
        x += "   <OriginalEPD" + nl;
        x += "      EDNo=\"" + std::to_string(r.GORIGINALEPD.EDNO) + "\"" + nl;
        x += "      EDDate=\"" + edDateText(r.GORIGINALEPD.EDDATE) + "\"" + nl;
        x += "      EDAuthor=\"" + a(r.GORIGINALEPD.EDAUTHOR.view()) + "\"" + nl;
        x += "   />" + nl;
    }
    const std::string_view code = r.EDDEFINEREQUESTCODE.view();
    const gEDDefineRequestInfo& d = r.GEDDEFINEREQUESTINFO;
    if (code == "03" || code == "06") {
        // The start tag stays open until the attributes are done, because each is left out when
        // its value is empty or 0.
        x += "   <EDDefineRequestInfo" + nl;
        if (d.ACCDOCDATE)
            x += "     AccDocDate=\"" + edDateText(d.ACCDOCDATE) + "\"" + nl;
        if (!d.ACCDOCNO.empty())
            x += "     AccDocNo=\"" + a(d.ACCDOCNO.view()) + "\"" + nl;
        if (!d.ACC.empty())
            x += "     Acc=\"" + a(d.ACC.view()) + "\"" + nl;
        // The sum is written as the stored whole number with no decimal point: a value of 150000
        // gives Sum="150000".
        if (d.SUM.v)
            x += "     Sum=\"" + std::to_string(d.SUM.v) + "\"" + nl;
        x += "   >" + nl;
        // The name is element content and not an attribute, so it goes through escapeText.
        if (!d.NAME.empty())
            x += "     <Name>" + cUFEBC::escapeText(d.NAME.view()) + "</Name>" + nl;
        x += "   </EDDefineRequestInfo>" + nl;
    } else if (code == "08") {
        x += "   <EDDefineRequestInfo>" + nl;
        x += "     <FieldQueryMask" + nl;
        const gFieldQueryMask& m = d.GFIELDQUERYMASK;
        // The table pairs each attribute name with a pointer into r, which outlives the loop, so
        // no field is copied.
        const std::pair<const char*, const cstring<2>*> fields[] = {
            {"Field60", &m.FIELD60},   {"Field61", &m.FIELD61},   {"Field101", &m.FIELD101},
            {"Field102", &m.FIELD102}, {"Field103", &m.FIELD103}, {"Field104", &m.FIELD104},
            {"Field105", &m.FIELD105}, {"Field106", &m.FIELD106}, {"Field107", &m.FIELD107},
            {"Field108", &m.FIELD108}, {"Field109", &m.FIELD109}, {"Field110", &m.FIELD110}};
        // Only fields marked "1" are written: with FIELD60 and FIELD101 set, the mask holds
        // Field60="1" and Field101="1". With none set, the FieldQueryMask element is still
        // written, without attributes.
        for (const auto& [name, v] : fields)
            if (v->view() == "1")
                x += std::string("       ") + name + "=\"1\"" + nl;
        x += "     />" + nl;
        x += "   </EDDefineRequestInfo>" + nl;
    }
    // For the remaining codes neither block is written, so the message holds at most the payment
    // reference.
    x += "</ED243>" + nl;
    return x;
}

std::string RequestForm::ed373Text(const gED373& r) {
    const std::string nl = "\r\n";
    std::string x = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + nl;
    x += "<ED373 xmlns=\"urn:cbr-ru:ed:v2.0\"" + nl;
    // With always set, an attribute is written even when empty; otherwise an empty value leaves it
    // out. An empty TUCODE gives no TUCode, while an empty MEMBERTYPE gives MemberType="".
    auto attr = [&](const char* name, std::string_view v, bool always) {
        if (always || !v.empty())
            x += std::string("   ") + name + "=\"" + cUFEBC::escapeAttr(v) + "\"" + nl;
    };
    attr("EDNo", std::to_string(r.EDNO), true);
    attr("EDDate", edDateText(r.EDDATE), true);
    attr("EDAuthor", r.EDAUTHOR.view(), true);
    attr("EDReceiver", r.EDRECEIVER.view(), false);
    attr("DictionRequest", r.DICTIONREQUEST.view(), true);
    attr("TUCode", r.TUCODE.view(), false);
    attr("Participation", r.PARTICIPATION.view(), false);
    attr("MemberType", r.MEMBERTYPE.view(), true);
    attr("OURBIC", r.OURBIC.view(), false);
    attr("BIC", r.BIC.view(), false);
    attr("RegistrationMode", r.REGISTRATIONMODE.view(), false);
    attr("DisconnectionMode", r.DISCONNECTIONMODE.view(), false);
    attr("StoppageMode", r.STOPPAGEMODE.view(), false);
    // The message is a single element made of attributes, so it closes itself here.
    x += "/>" + nl;
    return x;
}

// Returns only the opening part of a packet: the PacketEPD element is left open, and the caller
// must add the messages and the closing tag. Quantity and sum are written as given, without being
// compared with the messages. The sum is in kopecks, so 1 rouble 50 kopecks is passed as 150.
std::string RequestForm::packetHeader(int32_t no, int32_t date, std::string_view author,
                                      int32_t quantity, int64_t kopecks, std::string_view system) {
    auto a = [](std::string_view v) { return cUFEBC::escapeAttr(v); };
    std::string x = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
    x += "<PacketEPD xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"" + std::to_string(no) + "\" EDDate=\"" +
         edDateText(date) + "\" EDAuthor=\"" + a(author) + "\" EDQuantity=\"" +
         std::to_string(quantity) + "\" Sum=\"" + std::to_string(kopecks) + "\" SystemCode=\"" +
         a(system) + "\">\r\n";
    return x;
}

} // namespace tq
