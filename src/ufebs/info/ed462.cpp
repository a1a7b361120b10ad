// The cash order ED462 and its answers ED463, ED464 and ED465.
#include "ufebs/info/ed462.h"

#include "common/tcio.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/info/cash_windows.h"
#include "ufebs/info/info_common.h"
#include "ufebs/info/info_frame.h"
#include "ufebs/info/info_type.h"
#include "ufebs/info/info_view.h"

#include <algorithm>
#include <cstddef>

namespace tq {

namespace {

constexpr char kCashCode[] = "CashCode";

// The table of an answer to a cash order: its key rows (xmlns, EDNo, EDDate, EDAuthor,
// EDReceiver), then the answer's own rows; the file identifier is set on reading.
template <class T> EdTable answerTable(const char* name, std::initializer_list<EdField> own) {
    // The answer's own rows are added behind the shared ones, so they are written after
    // EDReceiver. edNoteUniqueNames runs after the insert because the table returned by edTable
    // did not yet hold those rows, and it has to see the full set.
    EdTable x = edTable<T>(name, {
                                     ED_ROW(T, XMLNS, "xmlns", Xmlns),
                                     ED_ROW(T, EDNO, "EDNo", Whole).F(),
                                     ED_ROW(T, EDDATE, "EDDate", Date).F(),
                                     ED_ROW(T, EDAUTHOR, "EDAuthor", Text).F(),
                                     ED_ROW(T, EDRECEIVER, "EDReceiver", Text),
                                 });
    x.fields.insert(x.fields.end(), own);
    edNoteUniqueNames(x);
    edFileIdAt<T>(x);
    return x;
}
// A row hook for a pair of members chosen at compile time, so that one body serves several BIC
// rows and its address can be handed to then(). Bic names the member with the code, Name the one
// that gets the bank's name. Name is assigned even when the lookup yields nothing, so an old name
// is not left beside a new code.
template <class T, auto Bic, auto Name> void bankName(cUFEBC& u, void* r) {
    T& g = *static_cast<T*>(r);
    std::string s;
    u.mGetBankNameByBIC((g.*Bic).view(), s);
    g.*Name = s;
}

// The attribute name differs in case between the order and its answers: "BicPBR" here, "BICPBR" in
// ED463, ED464 and ED465. OperationType is the one coded value; its hook fills SZOPERATIONTYPE,
// which the view and the cash list then show without a lookup of their own.
const EdTable& tRequest() {
    static const EdTable t = edTable<gED462Request>(
        "Request",
        {
            ED_ROW(gED462Request, DOCNO, "DocNo", Text).F(),
            ED_ROW(gED462Request, DOCDATE, "DocDate", Date).F(),
            ED_ROW(gED462Request, ORGBIC, "OrgBIC", Text),
            ED_ROW(gED462Request, NAMECLIENT, "NameClient", Text).F(),
            ED_ROW(gED462Request, BICPBR, "BicPBR", Text).F(),
            ED_ROW(gED462Request, NAMEPBR, "NamePBR", Text).F(),
            ED_ROW(gED462Request, OPERATIONTYPE, "OperationType", Text)
                .F()
                .then(ED_CODE(gED462Request, OPERATIONTYPE, SZOPERATIONTYPE, kOperationType)),
            ED_ROW(gED462Request, OPERATIONDATE, "OperationDate", Date).F(),
            ED_ROW(gED462Request, ACC, "Acc", Text).F(),
            ED_ROW(gED462Request, SUM, "Sum", Amount).F(),
        });
    return t;
}

const EdTable& tCash() {
    static const EdTable t = edTable<gCash>(
        "Cash", {
                    ED_ROW(gCash, CASHTYPE, "CashType", Text)
                        .F()
                        .then(ED_CODE(gCash, CASHTYPE, SZCASHTYPE, kCashType)),
                    ED_ROW(gCash, NOMINAL, "Nominal", Amount).F(),
                    ED_ROW(gCash, SUM, "Sum", Amount).F(),
                    ED_ROW(gCash, VALSPACKTYPE, "ValsPackType", Text)
                        .then(ED_CODE(gCash, VALSPACKTYPE, SZVALSPACKTYPE, kValsPackType)),
                });
    return t;
}

const EdTable& tCashInfo() {
    static const EdTable t = edTable<gCashInfo>(
        "CashInfo",
        {
            ED_ROW(gCashInfo, CASHCODE, "CashCode", Text).F().then([](cUFEBC& u, void* r) {
                // The list is searched by number, so the code is parsed first; an empty code skips
                // the search. SZCASHCODE is assigned in both cases, which clears a text left by an
                // earlier code.
                auto& g = *static_cast<gCashInfo*>(r);
                std::string s;
                if (!g.CASHCODE.empty())
                    u.mGetCodeTextByNo(kCashCode, edParseWhole(g.CASHCODE.view()), s);
                g.SZCASHCODE = s;
            }),
            ED_ROW(gCashInfo, CASHSUM, "CashSum", Amount).F(),
        });
    return t;
}

const EdTable& tCustomerData() {
    static const EdTable t = [] {
        EdTable x = edTable<gCustomerData>(
            "CustomerData", {ED_ROW(gCustomerData, CUSTOMERNAME, "CustomerName", Text).F()});
        // The element's only row is forced, so this test on the whole block is what marks an order
        // without a customer as having no CustomerData.
        x.omit = [](const void* r) {
            return static_cast<const gCustomerData*>(r)->CUSTOMERNAME.empty();
        };
        return x;
    }();
    return t;
}

const EdTable& tCreatorInfo() {
    static const EdTable t = edTable<gCreatorInfo>(
        "CreatorInfo", {
                           ED_ROW(gCreatorInfo, POSITION, "Position", Text).F(),
                           ED_ROW(gCreatorInfo, FIO, "FIO", Text).F(),
                       });
    return t;
}

} // namespace

const EdTable& tED462() {
    static const EdTable t = [] {
        EdTable x = edTable<gED462>(
            "ED462",
            {
                ED_ROW(gED462, XMLNS, "xmlns", Xmlns),
                // The order's own attribute order: EDAuthor, EDDate, EDNo, EDReceiver.
                ED_ROW(gED462, EDAUTHOR, "EDAuthor", Text).F(),
                ED_ROW(gED462, EDDATE, "EDDate", Date).F(),
                ED_ROW(gED462, EDNO, "EDNo", Whole).F(),
                ED_ROW(gED462, EDRECEIVER, "EDReceiver", Text),
                ED_ROW(gED462, GSIGVALUE, "SigValue", SigValue),
                ED_BLOCK(gED462, GREQUEST, "Request", tRequest()),
                ED_LIST(gED462, PQCASH, "Cash", tCash(), gCash),
                ED_LIST(gED462, PQCASHINFO, "CashInfo", tCashInfo(), gCashInfo),
                ED_BLOCK(gED462, GCUSTOMERDATA, "CustomerData", tCustomerData()),
                ED_ROW(gED462, ANNOTATION, "Annotation", Text).elem(),
                ED_LIST(gED462, PQCREATORINFO, "CreatorInfo", tCreatorInfo(), gCreatorInfo),
            });
        edFileIdAt<gED462>(x);
        // Rows without their code (or post) are read and dropped.
        x.afterAll = [](cUFEBC&, void* r) {
            auto& g = *static_cast<gED462*>(r);
            // Only the key member decides: a Cash row with type "1" and a zero sum stays, while
            // one with a sum but no type goes, and its amount then no longer counts in
            // ed462Remainder.
            std::erase_if(g.PQCASH, [](const gCash& c) { return c.CASHTYPE.empty(); });
            std::erase_if(g.PQCASHINFO, [](const gCashInfo& c) { return c.CASHCODE.empty(); });
            std::erase_if(g.PQCREATORINFO,
                          [](const gCreatorInfo& c) { return c.POSITION.empty(); });
        };
        return x;
    }();
    return t;
}

// SigValue comes last here and in ED465, but before EDRefID in ED464 and before the children in
// ED462, so the answer tables cannot share one tail. CTRLTIME is kept as text only; unlike ED465,
// this record gets no parsed time.
const EdTable& tED463() {
    static const EdTable t = [] {
        EdTable x = answerTable<gED463>(
            "ED463", {
                         ED_ROW(gED463, CTRLCODE, "CtrlCode", Text)
                             .then(ED_CODE(gED463, CTRLCODE, SZCTRLCODE, kError)),
                         ED_ROW(gED463, CTRLTIME, "CtrlTime", Text),
                         ED_ROW(gED463, ORGBIC, "OrgBIC", Text)
                             .then(&bankName<gED463, &gED463::ORGBIC, &gED463::SZORGBIC>),
                         ED_ROW(gED463, BICPBR, "BICPBR", Text)
                             .then(&bankName<gED463, &gED463::BICPBR, &gED463::SZBICPBR>),
                         ED_ROW(gED463, NAMECLIENT, "NameClient", Text),
                         ED_ROW(gED463, ANNOTATION, "Annotation", Text).elem().crlf(),
                         ED_ROW(gED463, ERRORDIAGNOSTIC, "ErrorDiagnostic", Text).elem(),
                         ED_ROW(gED463, MSGID, "MsgID", Text).elem(),
                         ED_BLOCK(gED463, GEDREFID, "EDRefID", tEDRef("EDRefID")),
                         ED_ROW(gED463, GSIGVALUE, "SigValue", SigValue),
                     });
        return x;
    }();
    return t;
}

// Of the three answers, this is the one with a writer below, since the program makes recalls
// itself. BICPBR is forced here and in neither of the others.
const EdTable& tED464() {
    static const EdTable t = [] {
        EdTable x = answerTable<gED464>(
            "ED464", {
                         ED_ROW(gED464, ORGBIC, "OrgBIC", Text)
                             .then(&bankName<gED464, &gED464::ORGBIC, &gED464::SZORGBIC>),
                         ED_ROW(gED464, BICPBR, "BICPBR", Text)
                             .F()
                             .then(&bankName<gED464, &gED464::BICPBR, &gED464::SZBICPBR>),
                         ED_ROW(gED464, GSIGVALUE, "SigValue", SigValue),
                         ED_BLOCK(gED464, GEDREFID, "EDRefID", tEDRef("EDRefID")),
                     });
        return x;
    }();
    return t;
}

const EdTable& tED465() {
    static const EdTable t = [] {
        EdTable x = answerTable<gED465>(
            "ED465", {
                         ED_ROW(gED465, STATUSSTATECODE, "StatusStateCode", Text)
                             .then(ED_CODE(gED465, STATUSSTATECODE, SZSTATUSSTATECODE,
                                           kStatusStateCodeED465)),
                         ED_ROW(gED465, CTRLCODE, "CtrlCode", Text)
                             .then(ED_CODE(gED465, CTRLCODE, SZCTRLCODE, kError)),
                         ED_ROW(gED465, CTRLTIME, "CtrlTime", Text).then([](cUFEBC& u, void* r) {
                             // Splits the combined value into a date and a time: the view prints
                             // both, the cash list the time. CTRLTIME keeps the received text.
                             auto& g = *static_cast<gED465*>(r);
                             u.mXML_DeformatDateTime(g.CTRLTIME.view(), g.LCTRLDATE, g.LCTRLTIME);
                         }),
                         ED_ROW(gED465, ORGBIC, "OrgBIC", Text)
                             .then(&bankName<gED465, &gED465::ORGBIC, &gED465::SZORGBIC>),
                         ED_ROW(gED465, BICPBR, "BICPBR", Text)
                             .then(&bankName<gED465, &gED465::BICPBR, &gED465::SZBICPBR>),
                         ED_ROW(gED465, NAMECLIENT, "NameClient", Text),
                         ED_ROW(gED465, ANNOTATION, "Annotation", Text).elem().crlf(),
                         ED_ROW(gED465, ERRORDIAGNOSTIC, "ErrorDiagnostic", Text).elem(),
                         ED_BLOCK(gED465, GINITIALED, "InitialED", tEDRef("InitialED")),
                         ED_BLOCK(gED465, GEDREFID, "EDRefID", tEDRef("EDRefID")),
                         ED_ROW(gED465, GSIGVALUE, "SigValue", SigValue),
                     });
        return x;
    }();
    return t;
}

// Sets the namespace on the caller's record before writing, so r is changed and cannot be const.
// Every call returns 1; the write hook registered at the end turns that into its own 0.
// mED464_2_XML works the same way for the recall.
int mED462_2_XML(cUFEBC& u, std::string& buf, int level, gED462& r) {
    r.XMLNS = "urn:cbr-ru:ed:v2.0";
    edWriteMessage(u, tED462(), &r, buf, level);
    return 1;
}

int mED464_2_XML(cUFEBC& u, std::string& buf, int level, gED464& r) {
    r.XMLNS = "urn:cbr-ru:ed:v2.0";
    edWriteMessage(u, tED464(), &r, buf, level);
    return 1;
}

// ---- Creation -----------------------------------------------------------------------------

std::string ed462CashCode(std::string_view operationType) {
    // Pairs an operation type with the symbol of its CashInfo rows. The comparison is on the exact
    // text: "1" gives "36" and "2" gives "71", while "01" or an unknown type gives an empty
    // string, which stands for no symbol.
    if (operationType == "1")
        return "36";
    if (operationType == "2")
        return "71";
    return {};
}

// Changes the operation type and keeps the symbols in step with it. Going from "1" to "2" turns
// each CashInfo code into "71"; a type without a symbol returns early and the rows keep their
// codes. Amounts are not touched, and neither are the texts SZOPERATIONTYPE and SZCASHCODE.
void ed462SetOperationType(gED462& r, std::string_view code) {
    r.GREQUEST.OPERATIONTYPE = code;
    const std::string symbol = ed462CashCode(code);
    if (symbol.empty())
        return;
    for (gCashInfo& c : r.PQCASHINFO)
        c.CASHCODE = symbol;
}

// The part of the order's sum not yet spread over one of its two breakdowns: Cash rows when cash
// is true, CashInfo rows otherwise. The two are independent, and each starts out covering the full
// sum in mED462Defaults. Work is in whole hundredths: 1000000000 less rows of 600000000 leaves
// 400000000, that is 4,000,000.00.
edsum ed462Remainder(const gED462& r, bool cash) {
    int64_t left = r.GREQUEST.SUM.v;
    if (cash)
        for (const gCash& c : r.PQCASH)
            left -= c.SUM.v;
    else
        for (const gCashInfo& c : r.PQCASHINFO)
            left -= c.CASHSUM.v;
    // Rows beyond the sum give zero rather than a negative amount, so a result of zero means
    // either an exact match or an excess.
    edsum s;
    s.v = left < 0 ? 0 : left;
    return s;
}

namespace {

// Also quoted in the messages of ed462Missing, so the user is told the same path that is read.
constexpr const char* kIni = "data\\TQ_ED462.ini";

std::string iniKey(std::string_view key, std::string_view def = {}) {
    return ini::getString(kIni, "ED462", key, def);
}

// Collects the values of up to ten keys numbered with two digits, such as CustomerName01 to
// CustomerName10. A gap is skipped and does not end the search: with 01 and 03 set the result has
// two entries, the second from 03. An entry's position is therefore not its key number, and no
// entry is empty.
std::vector<std::string> numberedKeys(std::string_view key) {
    std::vector<std::string> out;
    for (int i = 1; i <= 10; ++i) {
        const std::string k = std::string(key) + (i < 10 ? "0" : "") + std::to_string(i);
        std::string v = iniKey(k);
        if (!v.empty())
            out.push_back(std::move(v));
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> codeChoices(cUFEBC& u, std::string_view list) {
    Queue<tqPickCode> pick;
    u.mFillCodeList(pick, list);
    std::vector<std::pair<std::string, std::string>> out;
    for (const tqPickCode& p : pick)
        out.emplace_back(p.SZCODE.str(), p.SZTEXT.str());
    return out;
}

std::string codeText(cUFEBC& u, std::string_view list, std::string_view code) {
    std::string s;
    infoLookupCode(u, list, code, s);
    return s;
}

} // namespace

// Fills a new order and the choice lists of its window together, because several defaults are the
// first entries of lists read here. A loaded day is expected: mCreateED462 tests LDATE before
// calling. Order matters in places: q.SUM has to be set before the two breakdown rows copy it, and
// c.creators before the creators are preselected.
void mED462Defaults(cUFEBC& u, gED462& r, Ed462Choices& c) {
    c.operationTypes = codeChoices(u, kOperationType);
    c.cashTypes = codeChoices(u, kCashType);
    c.packTypes = codeChoices(u, kValsPackType);
    r.XMLNS = "urn:cbr-ru:ed:v2.0";
    r.EDNO = infoFreeEDNo(u);
    r.EDDATE = u.LDATE;
    // The bank's own identifier is the first ten characters of SZCODE. mRecallED462, cashRow and
    // viewED462 compare EDAUTHOR with the same cut, so a different length here would make the
    // bank's orders look like someone else's.
    r.EDAUTHOR = u.SZCODE.view().substr(0, 10);
    r.SZEDAUTHOR = DayServices::nameByUIS(u, r.EDAUTHOR.view());
    r.EDRECEIVER = iniKey("EDReceiver");
    r.SZEDRECEIVER = r.EDRECEIVER.empty() ? std::string() : DayServices::nameByUIS(u, r.EDRECEIVER.view());
    auto& q = r.GREQUEST;
    q.DOCNO = "1";
    q.DOCDATE = u.LDATE;
    q.OPERATIONTYPE = "1";
    q.SZOPERATIONTYPE = codeText(u, kOperationType, "1");
    // One past the loaded day; a day of 0 stays 0 instead of turning into date 1.
    q.OPERATIONDATE = u.LDATE ? u.LDATE + 1 : 0;
    q.ORGBIC = u.SZBIC.view();
    std::string bankName;
    u.mGetBankNameByBIC(u.SZBIC.view(), bankName);
    q.NAMECLIENT = iniKey("NameClient", bankName);
    // The division serving the bank and the bank's account with it are set per installation;
    // the settings file is where they live.
    q.BICPBR = iniKey("BicPBR");
    // This name and the BIC above have no fallback: with their keys unset both stay empty, and
    // ed462Missing stops the order unless the user fills them in. The account just below falls
    // back to the bank's SZCORRACC.
    q.NAMEPBR = iniKey("NamePBR");
    q.ACC = iniKey("Acc", u.SZCORRACC.view());
    q.SUM.v = 1000000000; // 10,000,000.00
    c.customers = numberedKeys("CustomerName");
    // front() on an empty vector is undefined, hence the test. With no customer configured the
    // field stays empty, while the note just below has a built-in text to fall back on.
    r.GCUSTOMERDATA.CUSTOMERNAME = c.customers.empty() ? std::string() : c.customers.front();
    c.notes = numberedKeys("Annotation");
    r.ANNOTATION =
        c.notes.empty() ? std::string("Денежная наличность операционной кассы") : c.notes.front();
    for (const std::string& v : numberedKeys("CreatorInfo")) {
        // A key holds a post and a name split at the first bar: "A|B" gives "A" and "B", "A|B|C"
        // gives "A" and "B|C". Without a bar the whole value is the post and the name stays empty,
        // which ed462Missing reports if the row is still there at saving.
        const std::size_t bar = v.find('|');
        if (bar == std::string::npos)
            c.creators.emplace_back(v, "");
        else
            c.creators.emplace_back(v.substr(0, bar), v.substr(bar + 1));
    }
    // One Cash row and one CashInfo row each carry the full sum, so ed462Remainder starts at zero
    // for both breakdowns. The nominal 500000 is 5,000.00, which goes 2,000 times into
    // 10,000,000.00.
    gCash cash;
    cash.CASHTYPE = "1";
    cash.SZCASHTYPE = codeText(u, kCashType, "1");
    cash.NOMINAL.v = 500000;
    cash.SUM = q.SUM;
    cash.VALSPACKTYPE = "1";
    cash.SZVALSPACKTYPE = codeText(u, kValsPackType, "1");
    r.PQCASH.assign(1, cash);
    gCashInfo info;
    // Has to agree with operation type "1" set above; ed462CashCode gives the same symbol for it.
    info.CASHCODE = "36";
    info.CASHSUM = q.SUM;
    r.PQCASHINFO.assign(1, info);
    r.PQCREATORINFO.clear();
    // At most the first two configured creators are put into the order; the window still gets them
    // all in c.creators.
    for (std::size_t i = 0; i < c.creators.size() && i < 2; ++i) {
        gCreatorInfo ci;
        ci.POSITION = c.creators[i].first;
        ci.FIO = c.creators[i].second;
        r.PQCREATORINFO.push_back(ci);
    }
}

// What the schema requires of a cash order beyond its written values: the customer and at
// least one compiler, and the division's details, most of which come from the settings file.
// The text names the field as the window shows it, and the key of the settings file its
// default comes from.
Ed462Missing ed462Missing(const gED462& r) {
    // Builds the report for one field: the field itself and a text naming it. The sentence about
    // the settings key is added only when a key is given; the CashInfo check passes none, as its
    // default row is not read from the file.
    const auto missing = [](Ed462Field f, std::string_view field, std::string_view key) {
        std::string t = "Не заполнено: " + std::string(field) + ".";
        if (!key.empty())
            t += "|Значение по умолчанию берется из ключа " + std::string(key) + " файла " + kIni +
                 ".";
        return Ed462Missing{f, t};
    };
    const gED462Request& q = r.GREQUEST;
    // The first gap found is the one reported, so the user meets them one at a time in this order.
    if (q.NAMECLIENT.empty())
        return missing(Ed462Field::NameClient,
                       "наименование отправителя (поле рядом с \"OrgBIC- БИК отправителя\")",
                       "NameClient");
    if (q.BICPBR.empty())
        return missing(Ed462Field::BicPBR, "\"BicPBR- БИК получателя\"", "BicPBR");
    if (q.NAMEPBR.empty())
        return missing(Ed462Field::NamePBR,
                       "наименование получателя (поле рядом с \"BicPBR- БИК получателя\")",
                       "NamePBR");
    if (q.ACC.empty())
        return missing(Ed462Field::Acc, "\"Acc- Лицевой счет\"", "Acc");
    if (r.GCUSTOMERDATA.CUSTOMERNAME.empty())
        return missing(Ed462Field::Customer, "\"CustomerData.Name Вноситель/получатель\"",
                       "CustomerName01");
    if (r.PQCREATORINFO.empty())
        return missing(Ed462Field::Creators, "список \"CreatorInfo Составители\"",
                       "CreatorInfo01");
    // A creator needs both the post and the name. With both blank the post is named, since it is
    // tested first.
    for (const gCreatorInfo& c : r.PQCREATORINFO)
        if (c.POSITION.empty() || c.FIO.empty())
            return missing(Ed462Field::Creators,
                           std::string(c.POSITION.empty() ? "\"Должность\"" : "\"ФИО\"") +
                               " в строке списка \"CreatorInfo Составители\"",
                           "CreatorInfo01");
    if (r.PQCASHINFO.empty())
        return missing(Ed462Field::CashInfo, "список \"CashInfo - В том числе по символам\"", "");
    // A default value means nothing is missing; mCreateED462 recognises it by its field being
    // None.
    return {};
}

// Runs the whole making of an order: defaults, the window, the check, a fresh number, then one of
// two endings. A nonzero send hands the record over, zero writes it to its file. The result is 0
// when the order is refused or given up, UFEBS_NOT_AVAILABLE when no window object is bound, and
// otherwise 1 for a written file or whatever infoHandOver answers.
int mCreateED462(cUFEBC& u, int send) {
    if (u.LDATE == 0) {
        message("", "День не загружен!", Icon::None, BtnOk, BtnOk);
        return 0;
    }
    InfoCashWindows* w = InfoCashWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    gED462 r;
    Ed462Choices c;
    mED462Defaults(u, r, c);
    // Any answer but 1 counts as giving up, so it ends without a message.
    if (w->editED462(u, r, c) != 1)
        return 0;
    // The window refuses an order with a field missing; this stands for a caller without it.
    if (const Ed462Missing fault = ed462Missing(r); fault.field != Ed462Field::None) {
        message("ED462 не создан", fault.text, Icon::Error, BtnOk, BtnOk);
        return 0;
    }
    // The number is drawn again at saving: another message may have taken it meanwhile.
    r.EDNO = infoFreeEDNo(u);
    // registerUfebsInfoCash has to have run before this, since the result of find() is
    // dereferenced directly, here as in the views.
    const EdType& t = *edRegistry().find("ED462");
    if (send)
        return infoHandOver(u, t, &r, "Создание ED462");
    if (r.EDNO == 0) {
        message("ED462 не создан", "Нет свободного номера EDNo. ED462 не создан.", Icon::Warning,
                BtnOk, BtnOk);
        return 0;
    }
    // A file kept for later is the message as it would leave: with its protection code when
    // the profile asks for one, in its folder made where missing.
    if (!infoSignIfAsked(u, t, &r, "Создание ED462"))
        return 0;
    // The text is made only after the signing step, which works on the record, so that a code
    // stored there becomes part of the file.
    std::string text;
    mED462_2_XML(u, text, 0, r);
    r.GFILEPOS.SZFN = edDefaultFileName(u, t, &r);
    const std::string path = r.GFILEPOS.SZFN.str();
    // The folder has to exist before the write; a nonzero result means it could not be made.
    if (tcIO().mCreatePath(path, 0) != 0) {
        message("ED462 не создан", "Не создана папка файла " + path, Icon::Error, BtnOk, BtnOk);
        return 0;
    }
    if (!fs::writeAtomic(path, text).ok()) {
        message("ED462 не создан", "Ошибка записи файла " + path, Icon::Error, BtnOk, BtnOk);
        return 0;
    }
    return fs::exists(path) ? 1 : 0;
}

// Passes the record itself on, not its text, so the namespace has to be set here rather than left
// to mED464_2_XML. The caller's r is changed by that.
int mCreateED464(cUFEBC& u, gED464& r) {
    r.XMLNS = "urn:cbr-ru:ed:v2.0";
    return infoHandOver(u, *edRegistry().find("ED464"), &r, "Создание ED464");
}

int mRecallED462(cUFEBC& u, const gED462& order) {
    // Only the bank's own orders of a loaded day are recalled, always in the bank's own name.
    if (u.LDATE == 0) {
        message("ED464 не создан", "День не загружен", Icon::None, BtnOk, BtnOk);
        return 0;
    }
    // A view into u.SZCODE, not a copy, so it holds only while that member is unchanged. The same
    // ten characters serve as the test of ownership and as the recall's author.
    const std::string_view own = u.SZCODE.view().substr(0, 10);
    if (order.EDAUTHOR.view() != own) {
        message("", "Отозвать можно только заявку банка.", Icon::None, BtnOk, BtnOk);
        return 0;
    }
    gED464 r;
    r.EDNO = infoFreeEDNo(u);
    r.EDDATE = u.LDATE;
    r.EDAUTHOR = own;
    r.ORGBIC = order.GREQUEST.ORGBIC.view().substr(0, 11);
    r.BICPBR = order.GREQUEST.BICPBR.view().substr(0, 11);
    // The order's number, date and author go into the reference together, because mFillCashList
    // compares GEDREFID with the order to place the recall under it.
    r.GEDREFID.EDNO = order.EDNO;
    r.GEDREFID.EDDATE = order.EDDATE;
    r.GEDREFID.EDAUTHOR = order.EDAUTHOR.view();
    return mCreateED464(u, r);
}

// ---- Cash list ----------------------------------------------------------------------------

namespace {

// Fills the columns that typed records have in common; callers then overwrite those that differ.
// Style 0 asks for one chosen by direction: 1 for the bank's own message, 2 for another's. Any
// other value is used as given. T needs EDNO, EDDATE, EDAUTHOR and GFILEPOS.
template <class T>
tqCashRow cashRow(cUFEBC& u, const T& m, const char* type, int level, int style) {
    tqCashRow row;
    row.LICON = row.LLEVEL = level;
    row.EDNO = m.EDNO;
    row.EDDATE = m.EDDATE;
    row.EDAUTHOR = m.EDAUTHOR.view();
    // 2 marks a message of the bank, 1 one from another author. It has to be set before the style,
    // which may depend on it.
    row.FINOUT = m.EDAUTHOR.view() == u.SZCODE.view().substr(0, 10) ? 2 : 1;
    if (style == 0)
        style = row.FINOUT == 2 ? 1 : 2;
    int32_t* styles[] = {&row.LSTYLE01, &row.LSTYLE02, &row.LSTYLE03, &row.LSTYLE04, &row.LSTYLE05,
                         &row.LSTYLE06, &row.LSTYLE07, &row.LSTYLE08, &row.LSTYLE09};
    for (int32_t* s : styles)
        *s = style;
    row.STR = type;
    std::string desc;
    u.mGetEDTypeText(type, desc);
    row.SZDESC = desc;
    row.ID_FILE = m.GFILEPOS.ID;
    // The message date stands in for a document date; among the rows made here, only those of
    // ED462 replace it with their own.
    row.DOCDATE = m.EDDATE;
    return row;
}

// Appends the ED201 answers to one message at the level asked for: 2 under an order, 3 under a
// recall. Without an ED201 list no rows are added.
void ed201Rows(cUFEBC& u, const gEDRef& of, int level, std::vector<tqCashRow>& out) {
    auto* l = u.PQof<gED201>("ED201");
    if (!l)
        return;
    for (const gED201& a : *l) {
        if (!sameEdRef(a.GEDREFID, of))
            continue;
        tqCashRow row = cashRow(u, a, "ED201", level, 4);
        // The list has one set of columns for all messages, so answers borrow them: DOCNO shows
        // the control code, SZOPERATIONTYPE the annotation, ACC the control time and SZNOTE the
        // diagnostics.
        row.DOCNO = a.CTRLCODE.view();
        row.SZOPERATIONTYPE = a.ANNOTATION.view();
        row.ACC = edTimeText(a.LCTRLTIME);
        row.SZNOTE = a.ERRORDIAGNOSTIC.view();
        out.push_back(row);
    }
}

} // namespace

// Lays a tree out as a flat list: LLEVEL gives the depth, and children follow their parent
// directly. Under an order (1) come its ED201, ED280, ED463 and ED464 (2), and under each ED464
// its own ED201 and ED465 (3). Position is what binds a child to its parent, so sorting the result
// would hang answers on the wrong message. A recall whose order is not in the list gets no row,
// nor do its answers.
int mFillCashList(cUFEBC& u) {
    std::vector<tqCashRow>& out = u.PQCASH;
    // Emptied first, since the fill is registered as two hooks and may run again; rows would
    // otherwise pile up.
    out.clear();
    auto* orders = u.PQof<gED462>("ED462");
    auto* e463 = u.PQof<gED463>("ED463");
    auto* e464 = u.PQof<gED464>("ED464");
    auto* e465 = u.PQof<gED465>("ED465");
    if (orders)
        for (const gED462& o : *orders) {
            tqCashRow row = cashRow(u, o, "ED462", 1, 0);
            row.DOCDATE = o.GREQUEST.DOCDATE;
            row.DOCNO = o.GREQUEST.DOCNO.view();
            row.SZOPERATIONTYPE = o.GREQUEST.SZOPERATIONTYPE.view();
            row.OPERATIONDATE = o.GREQUEST.OPERATIONDATE;
            row.SUM = o.GREQUEST.SUM;
            row.ACC = o.GREQUEST.ACC.view();
            row.SZNOTE = o.GCUSTOMERDATA.CUSTOMERNAME.view();
            out.push_back(row);
            gEDRef id;
            id.EDNO = o.EDNO;
            id.EDDATE = o.EDDATE;
            id.EDAUTHOR = o.EDAUTHOR.view();
            ed201Rows(u, id, 2, out);
            // ED280 notices: their type is registered by another library; matched by the
            // InitialED of their table.
            if (EdDayList* l280 = u.PQ("ED280"); l280 && l280->records()) {
                // Records of this type are reached only through its table, by index and member
                // path. The index runs from 1 to records(), not from 0.
                const EdType* t280 = edRegistry().find("ED280");
                for (std::size_t i = 1; t280 && t280->table && i <= l280->records(); ++i) {
                    const void* rec = l280->at(i);
                    // Compared as text because edValueText gives text: number 7 is matched as "7".
                    // All three parts must agree, since a number alone can repeat across dates and
                    // authors.
                    if (edValueText(*t280->table, rec, "GINITIALED/EDNO") !=
                            std::to_string(o.EDNO) ||
                        edValueText(*t280->table, rec, "GINITIALED/EDDATE") !=
                            std::to_string(o.EDDATE) ||
                        edValueText(*t280->table, rec, "GINITIALED/EDAUTHOR") != o.EDAUTHOR.view())
                        continue;
                    // Built by hand in place of cashRow, which needs the members of a concrete
                    // record type, so a change to the common columns there has to be made here
                    // too. Style 3 sets these notices apart from the other answers, which use 4.
                    tqCashRow r;
                    r.LICON = r.LLEVEL = 2;
                    r.EDNO = edNo(*t280, rec);
                    r.EDDATE = r.DOCDATE = edDate(*t280, rec);
                    r.EDAUTHOR = edAuthor(*t280, rec);
                    r.FINOUT = r.EDAUTHOR.view() == u.SZCODE.view().substr(0, 10) ? 2 : 1;
                    int32_t* styles[] = {&r.LSTYLE01, &r.LSTYLE02, &r.LSTYLE03,
                                         &r.LSTYLE04, &r.LSTYLE05, &r.LSTYLE06,
                                         &r.LSTYLE07, &r.LSTYLE08, &r.LSTYLE09};
                    for (int32_t* s : styles)
                        *s = 3;
                    r.STR = "ED280";
                    std::string desc;
                    u.mGetEDTypeText("ED280", desc);
                    r.SZDESC = desc;
                    r.ID_FILE = edFileId(*t280, rec);
                    r.SZOPERATIONTYPE = edValueText(*t280->table, rec, "SZBICPBR");
                    r.ACC = edValueText(*t280->table, rec, "EDCREATIONTIME");
                    r.SZNOTE = edValueText(*t280->table, rec, "NAMECLIENT");
                    out.push_back(r);
                }
            }
            if (e463)
                for (const gED463& a : *e463) {
                    if (!sameEdRef(a.GEDREFID, o))
                        continue;
                    tqCashRow r = cashRow(u, a, "ED463", 2, 4);
                    r.DOCNO = a.CTRLCODE.view();
                    r.SZOPERATIONTYPE = a.ANNOTATION.view();
                    r.ACC = a.CTRLTIME.view();
                    out.push_back(r);
                }
            if (e464)
                for (const gED464& a : *e464) {
                    if (!sameEdRef(a.GEDREFID, o))
                        continue;
                    out.push_back(cashRow(u, a, "ED464", 2, 4));
                    gEDRef rid;
                    rid.EDNO = a.EDNO;
                    rid.EDDATE = a.EDDATE;
                    rid.EDAUTHOR = a.EDAUTHOR.view();
                    ed201Rows(u, rid, 3, out);
                    if (e465)
                        for (const gED465& s : *e465) {
                            // Matched by InitialED against the recall, not by EDRefID, so the
                            // status lands under the ED464 rather than directly under the order.
                            if (!sameEdRef(s.GINITIALED, a))
                                continue;
                            tqCashRow r = cashRow(u, s, "ED465", 3, 4);
                            r.DOCNO = s.CTRLCODE.view();
                            r.SZOPERATIONTYPE = s.SZSTATUSSTATECODE.view();
                            r.ACC = edTimeText(s.LCTRLTIME);
                            r.SZNOTE = s.ANNOTATION.view();
                            out.push_back(r);
                        }
                }
        }
    if (e463)
        for (const gED463& a : *e463) {
            // Answers to orders of another day stand on their own at level 1. Those that refer to
            // the loaded day are passed over, as the loop above lists them under their order;
            // without the test they would appear twice.
            if (a.GEDREFID.EDDATE == u.LDATE)
                continue;
            tqCashRow r = cashRow(u, a, "ED463", 1, 4);
            r.DOCNO = a.CTRLCODE.view();
            r.SZOPERATIONTYPE = a.ANNOTATION.view();
            out.push_back(r);
        }
    return 0;
}

// ---- Views --------------------------------------------------------------------------------

namespace {

// Makes one of the three tables of the order view: 0 the cash, 1 the symbols, any other number the
// creators. The cells of a row follow the headers one for one: six, three and two.
InfoTable cashTables(const gED462& r, int which) {
    InfoTable t;
    if (which == 0) {
        t.caption = "Cash - Денежная наличность:";
        t.headers = {"Вид наличности: код", "описание", "Номинал", "Сумма",
                     "Тип упаковки: код",   "описание"};
        for (const gCash& c : r.PQCASH)
            t.rows.push_back({c.CASHTYPE.str(), c.SZCASHTYPE.str(), c.NOMINAL.text(), c.SUM.text(),
                              c.VALSPACKTYPE.str(), c.SZVALSPACKTYPE.str()});
    } else if (which == 1) {
        t.caption = "CashInfo - В том числе по символам";
        t.headers = {"Символ: код", "описание", "Сумма"};
        for (const gCashInfo& c : r.PQCASHINFO)
            t.rows.push_back({c.CASHCODE.str(), c.SZCASHCODE.str(), c.CASHSUM.text()});
    } else {
        t.caption = "CreatorInfo Составители";
        t.headers = {"Должность", "Фамилия, имя, отчество"};
        for (const gCreatorInfo& c : r.PQCREATORINFO)
            t.rows.push_back({c.POSITION.str(), c.FIO.str()});
    }
    return t;
}

// Shows an order with its breakdowns. The author and receiver names come from the record's own
// members, unlike in the three answer views, which look them up by code each time.
int viewED462(cUFEBC& u, void* rec, int mode) {
    auto& r = *static_cast<gED462*>(rec);
    const EdType& t = *edRegistry().find("ED462");
    InfoViewModel m = infoViewModel(u, t, rec, mode, r.GFILEPOS, &r.GSIGVALUE, true);
    const auto& q = r.GREQUEST;
    m.fields = {
        {"XMLNS:", r.XMLNS.str()},
        {"EDNo:", std::to_string(r.EDNO)},
        {"EDDate:", infoDateDMY(r.EDDATE)},
        {"EDAuthor:", edCodeAndText(r.EDAUTHOR.view(), r.SZEDAUTHOR.view())},
        {"EDReceiver:", edCodeAndText(r.EDRECEIVER.view(), r.SZEDRECEIVER.view())},
        {"Request - Заявка на получение или сдачу денежной наличности", ""},
        {"DocNo - Номер", q.DOCNO.str()},
        {"DocDate- Дата", infoDateDMY(q.DOCDATE)},
        {"OrgBIC- БИК отправителя", edCodeAndText(q.ORGBIC.view(), q.NAMECLIENT.view())},
        {"BicPBR- БИК получателя", edCodeAndText(q.BICPBR.view(), q.NAMEPBR.view())},
        {"OperationType - Тип операции", edCodeAndText(q.OPERATIONTYPE.view(), q.SZOPERATIONTYPE.view())},
        {"OperationDate - Дата операции", infoDateDMY(q.OPERATIONDATE)},
        {"Acc- Лицевой счет", q.ACC.str()},
        {"Sum - Сумма документа", q.SUM.text()},
        {"CustomerData.Name Вноситель/получатель", r.GCUSTOMERDATA.CUSTOMERNAME.str()},
        {"Annotation Примечание", r.ANNOTATION.str()}};
    m.tables = {cashTables(r, 0), cashTables(r, 1), cashTables(r, 2)};
    // The recall is offered only on the bank's own orders of a loaded day.
    if (u.LDATE != 0 && r.EDAUTHOR.view() == u.SZCODE.view().substr(0, 10))
        m.actions.push_back({"ED464 - Отозвать заявку", "Создать ED464 - отзыв заявки",
                             [&u, &r] { mRecallED462(u, r); }});
    // The recall action holds references to u and to the record, so both have to outlive the
    // model's use in this call.
    return infoShow(u, t, rec, r.GFILEPOS, m);
}

// The views of ED463 and ED465 pass no signature and turn the mode through infoReceivedMode first;
// those of ED462 and ED464, which the bank itself makes, pass GSIGVALUE and the mode as given.
int viewED463(cUFEBC& u, void* rec, int mode) {
    auto& r = *static_cast<gED463*>(rec);
    const EdType& t = *edRegistry().find("ED463");
    // No send mode: mode 2 shows the message as mode 0 does, with its default file name.
    InfoViewModel m =
        infoViewModel(u, t, rec, infoReceivedMode(u, t, rec, mode), r.GFILEPOS, nullptr, false);
    m.fields = {{"XMLNS:", r.XMLNS.str()},
                {"CtrlCode Код результата контроля", edCodeAndText(r.CTRLCODE.view(), r.SZCTRLCODE.view())},
                {"CtrlTime Время проведения контроля", r.CTRLTIME.str()},
                {"EDNo:", std::to_string(r.EDNO)},
                {"EDDate:", infoDateDMY(r.EDDATE)},
                {"EDAuthor:", edCodeAndText(r.EDAUTHOR.view(), DayServices::nameByUIS(u, r.EDAUTHOR.view()))},
                {"EDReceiver:", edCodeAndText(r.EDRECEIVER.view(), DayServices::nameByUIS(u, r.EDRECEIVER.view()))},
                {"OrgBIC- БИК отправителя", edCodeAndText(r.ORGBIC.view(), r.SZORGBIC.view())},
                {"BicPBR- БИК получателя", edCodeAndText(r.BICPBR.view(), r.SZBICPBR.view())},
                {"Annotation Текст пояснения", r.ANNOTATION.str()},
                {"ErrorDiagnostic Детальная диагностика ошибки", r.ERRORDIAGNOSTIC.str()},
                {"MsgID Транспортный идентификатор сообщения", r.MSGID.str()},
                {"NameClient Наименование клиента - отправителя", r.NAMECLIENT.str()},
                {"Идентификаторы исходного ЭПС (пакета ЭПС) - EDRefID ",
                 std::to_string(r.GEDREFID.EDNO) + " " + infoDateDMY(r.GEDREFID.EDDATE) + " " +
                     r.GEDREFID.EDAUTHOR.str()}};
    m.actions.push_back({"Просмотр", "EDRefID", [&u, &r] { infoViewRef(u, r.GEDREFID); }});
    return infoShow(u, t, rec, r.GFILEPOS, m);
}

int viewED464(cUFEBC& u, void* rec, int mode) {
    auto& r = *static_cast<gED464*>(rec);
    const EdType& t = *edRegistry().find("ED464");
    InfoViewModel m = infoViewModel(u, t, rec, mode, r.GFILEPOS, &r.GSIGVALUE, true);
    m.fields = {{"XMLNS:", r.XMLNS.str()},
                {"EDNo:", std::to_string(r.EDNO)},
                {"EDDate:", infoDateDMY(r.EDDATE)},
                {"EDAuthor:", edCodeAndText(r.EDAUTHOR.view(), DayServices::nameByUIS(u, r.EDAUTHOR.view()))},
                {"EDReceiver:", edCodeAndText(r.EDRECEIVER.view(), DayServices::nameByUIS(u, r.EDRECEIVER.view()))},
                {"OrgBIC- БИК отправителя", edCodeAndText(r.ORGBIC.view(), r.SZORGBIC.view())},
                {"BicPBR- БИК получателя", edCodeAndText(r.BICPBR.view(), r.SZBICPBR.view())},
                {"Идентификаторы исходного ЭПС (пакета ЭПС) - EDRefID ",
                 std::to_string(r.GEDREFID.EDNO) + " " + infoDateDMY(r.GEDREFID.EDDATE) + " " +
                     r.GEDREFID.EDAUTHOR.str()}};
    m.actions.push_back({"Просмотр", "EDRefID", [&u, &r] { infoViewRef(u, r.GEDREFID); }});
    return infoShow(u, t, rec, r.GFILEPOS, m);
}

int viewED465(cUFEBC& u, void* rec, int mode) {
    auto& r = *static_cast<gED465*>(rec);
    const EdType& t = *edRegistry().find("ED465");
    InfoViewModel m =
        infoViewModel(u, t, rec, infoReceivedMode(u, t, rec, mode), r.GFILEPOS, nullptr, false);
    // Control time is put together from the parts split on reading, where ED463 shows its received
    // text.
    m.fields = {
        {"XMLNS:", r.XMLNS.str()},
        {"StatusStateCode Код статуса", edCodeAndText(r.STATUSSTATECODE.view(), r.SZSTATUSSTATECODE.view())},
        {"CtrlCode Код результата контроля", edCodeAndText(r.CTRLCODE.view(), r.SZCTRLCODE.view())},
        {"CtrlTime Время проведения контроля",
         infoDateDMY(r.LCTRLDATE) + " " + edTimeText(r.LCTRLTIME)},
        {"EDNo:", std::to_string(r.EDNO)},
        {"EDDate:", infoDateDMY(r.EDDATE)},
        {"EDAuthor:", edCodeAndText(r.EDAUTHOR.view(), DayServices::nameByUIS(u, r.EDAUTHOR.view()))},
        {"EDReceiver:", edCodeAndText(r.EDRECEIVER.view(), DayServices::nameByUIS(u, r.EDRECEIVER.view()))},
        {"OrgBIC- БИК отправителя", edCodeAndText(r.ORGBIC.view(), r.SZORGBIC.view())},
        {"BicPBR- БИК получателя", edCodeAndText(r.BICPBR.view(), r.SZBICPBR.view())},
        {"Annotation Текст пояснения", r.ANNOTATION.str()},
        {"ErrorDiagnostic Детальная диагностика ошибки", r.ERRORDIAGNOSTIC.str()},
        {"Наименование клиента - отправителя", r.NAMECLIENT.str()},
        {"Идентификаторы исходного ЭПС (пакета ЭПС) - EDRefID ",
         std::to_string(r.GEDREFID.EDNO) + " " + infoDateDMY(r.GEDREFID.EDDATE) + " " +
             r.GEDREFID.EDAUTHOR.str()},
        {"Идентификаторы исходного ЭСИС - InitialED", std::to_string(r.GINITIALED.EDNO) + " " +
                                                          infoDateDMY(r.GINITIALED.EDDATE) + " " +
                                                          r.GINITIALED.EDAUTHOR.str()}};
    m.actions.push_back({"Просмотр", "EDRefID", [&u, &r] { infoViewRef(u, r.GEDREFID); }});
    m.actions.push_back({"Просмотр", "InitialED", [&u, &r] { infoViewRef(u, r.GINITIALED); }});
    return infoShow(u, t, rec, r.GFILEPOS, m);
}

} // namespace

// Puts the four types into the registry, where the code above finds them by name. Only ED462 gets
// the link and dayRows hooks here: one fill covers all four types because the answers are gathered
// around the orders. Write and create hooks are set for ED462 and ED464 alone.
void registerUfebsInfoCash() {
    const std::vector<EdCarriage> cash{{"PacketCash"}};
    EdType t462 = infoType<gED462>({"ED462", 462, &tED462(), false, false, cash});
    t462.policy.guard = "ED462 pcUFEBC &= NULL";
    t462.write = [](cUFEBC& u, const void* rec, std::string& out, int level) {
        // A copy, because the record comes in const and the writer sets XMLNS on it.
        gED462 r = *static_cast<const gED462*>(rec);
        mED462_2_XML(u, out, level, r);
        return 0;
    };
    t462.view = &viewED462;
    // Creating through the registry asks for sending; the ending that only writes a file is for
    // callers passing send = 0 themselves.
    t462.create = [](cUFEBC& u, const EdAny*) { return mCreateED462(u, 1); };
    t462.link = [](cUFEBC& u) { return mFillCashList(u); };
    t462.dayRows = [](cUFEBC& u) { return mFillCashList(u); };
    edRegistry().add(std::move(t462));

    EdType t463 = infoType<gED463>({"ED463", 463, &tED463(), false, false, cash});
    t463.policy.guard = "ED463 pcUFEBC &= NULL";
    t463.view = &viewED463;
    edRegistry().add(std::move(t463));

    EdType t464 = infoType<gED464>({"ED464", 464, &tED464(), false, false, cash});
    t464.policy.guard = "ED464 pcUFEBC &= NULL";
    t464.write = [](cUFEBC& u, const void* rec, std::string& out, int level) {
        gED464 r = *static_cast<const gED464*>(rec);
        mED464_2_XML(u, out, level, r);
        return 0;
    };
    t464.view = &viewED464;
    // A recall is made from the order it recalls.
    t464.create = [](cUFEBC& u, const EdAny* from) {
        // Without a source record of type ED462 nothing is made. The test on the name has to come
        // before the cast below, since the name is what tells that rec holds a gED462.
        if (!from || !from->type || from->type->name != "ED462")
            return 0;
        return mRecallED462(u, *static_cast<const gED462*>(from->rec.get()));
    };
    edRegistry().add(std::move(t464));

    EdType t465 = infoType<gED465>({"ED465", 465, &tED465(), false, false, cash});
    t465.policy.guard = "ED465 pcUFEBC &= NULL";
    t465.view = &viewED465;
    edRegistry().add(std::move(t465));
}

} // namespace tq
