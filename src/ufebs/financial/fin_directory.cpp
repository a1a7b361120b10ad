// The message processing centre's messages of the family: the schedule correction ED530, the
// directory request ED573, the service directory ED574 and the directory change request ED512.
#include "common/tcio.h"
#include "common/tqxml.h"
#include "platform/codepage.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/financial/ed5xx.h"
#include "ufebs/financial/fin_family.h"
#include "ufebs/financial/fin_type.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/info/info_frame.h"

#include <algorithm>
#include <cstdlib>

namespace tq {

namespace {

// Fills a text field from a named code list. The lookup writes into a std::string, so the result
// goes through a local one before it is assigned to the fixed-size field. N is deduced from the
// destination, which lets record fields of different lengths share this helper.
template <std::size_t N>
void codeText(cUFEBC& u, const char* list, std::string_view code, cstring<N>& out) {
    std::string s;
    u.mGetCodeText(list, code, s);
    out = s;
}

// Tells whether a list element carries a UIS; the tables below set it as the when condition of
// their lists. The cast from void is unchecked, so E must be exactly the element type named in the
// ED_LIST it is attached to.
template <class E> bool hasUIS(const void* e) {
    return !static_cast<const E*>(e)->UIS.empty();
}

} // namespace

// ---- ED530 -------------------------------------------------------------------------------------

const EdTable& tED530() {
    using T = gED530;
    // The table is built on the first call and lives until the program ends, so callers may keep
    // the reference. Initialisation of a local static is thread-safe in C++. The other tables here
    // rely on the same rule.
    static const EdTable t = finTable<T>(
        "ED530", {
                     finNsRow<T>(),
                     finNoRow<T>(),
                     finDateRow<T>(),
                     finAuthorRow<T>(),
                     finReceiverRow<T>(),
                     ED_ROW(T, CORRECTIONDESCRIPTION, "CorrectionDescription", Text).elem(),
                     finSigRow<T>(),
                 });
    return t;
}

// ---- ED573 -------------------------------------------------------------------------------------

const EdTable& tED573() {
    using T = gED573;
    static const EdTable t = finTable<T>(
        "ED573", {
                     finNsRow<T>(),
                     finNoRow<T>(),
                     finDateRow<T>(),
                     finAuthorRow<T>(),
                     ED_ROW(T, DICTIONREQUEST, "DictionRequest", Text).then([](cUFEBC& u, void* r) {
                         auto& g = *static_cast<T*>(r);
                         // The text is derived from the code while the attribute is being read, so
                         // viewED573 can print both side by side without a lookup of its own.
                         codeText(u, "DictionRequestED573", g.DICTIONREQUEST.view(),
                                  g.SZDICTIONREQUEST);
                     }),
                     finSigRow<T>(),
                 });
    return t;
}

// Writes the identity key and the single DictionRequest attribute, with no child elements. The
// result is 1 on every path; whether the message was accepted is decided later by finHandOver,
// which gets this text.
int mED573_2_XML(cUFEBC&, std::string& out, const gED573& r) {
    FinXml(out)
        .begin("ED573")
        .key(r.EDNO, r.EDDATE, r.EDAUTHOR.view())
        .attr("DictionRequest", r.DICTIONREQUEST.view())
        .close()
        .end("ED573");
    return 1;
}

// Joins each ED573 of the day with its answer. An ED574 that names the request in InitialED takes
// precedence, and only without one is an ED201 looked for. The lock is held throughout because
// rows of three queues are read and changed together; it is recursive, so a caller on the same
// thread may already own it. The return value is 0 in every case.
int mLinkAnswersED573(cUFEBC& u) {
    std::lock_guard<std::recursive_mutex> g(u.ownerLock());
    auto* rows = u.PQof<gED573>("ED573");
    auto* dirs = u.PQof<gED574>("ED574");
    auto* answers = u.PQof<gED201>("ED201");
    if (!rows)
        return 0;
    for (gED573& r : *rows) {
        // The reply is rebuilt from nothing on each pass, so a request whose answer is no longer
        // among the rows does not keep the old one.
        r.GREPLY = {};
        gED574* found = nullptr;
        // A message is identified by number, date and author together. Number 15 of one day and
        // number 15 of the next are different messages, so comparing EDNO alone would attach a
        // wrong answer. The first match ends the search.
        if (dirs)
            for (gED574& d : *dirs)
                if (d.GINITIALED.EDNO == r.EDNO && d.GINITIALED.EDDATE == r.EDDATE &&
                    d.GINITIALED.EDAUTHOR.view() == r.EDAUTHOR.view()) {
                    found = &d;
                    break;
                }
        if (found) {
            // The ED574 table reads no request code from the message, so the answer learns it
            // here, cut to two characters. ed574AddFavourite accepts only "3", and the list text
            // in registerED574 tells "2" from "3", so both depend on this link pass having run.
            found->DICTIONREQUEST = r.DICTIONREQUEST.view().substr(0, 2);
            r.GREPLY.TYPE = 574;
            r.GREPLY.ANNOTATION = "Получен ответ ED574";
            // The reference points at the answer itself and not at the request; the button in
            // viewED573 opens the message named here.
            r.GREPLY.GEDREF.EDNO = found->EDNO;
            r.GREPLY.GEDREF.EDDATE = found->EDDATE;
            r.GREPLY.GEDREF.EDAUTHOR = found->EDAUTHOR.view();
            continue;
        }
        // Reached only when no directory came back. The annotation is then the text of the ED201
        // itself instead of a fixed phrase.
        if (answers)
            for (const gED201& a : *answers)
                if (a.GEDREFID.EDNO == r.EDNO && a.GEDREFID.EDDATE == r.EDDATE &&
                    a.GEDREFID.EDAUTHOR.view() == r.EDAUTHOR.view()) {
                    r.GREPLY.TYPE = 201;
                    r.GREPLY.ANNOTATION = a.ANNOTATION.view();
                    r.GREPLY.GEDREF.EDNO = a.EDNO;
                    r.GREPLY.GEDREF.EDDATE = a.EDDATE;
                    r.GREPLY.GEDREF.EDAUTHOR = a.EDAUTHOR.view();
                    break;
                }
    }
    return 0;
}

// Takes a new number, lets the operator fill in the request in a window and hands the text over
// from the create callback. The callbacks hold references to the model and to locals of this
// function, so the window must be done with them before createED573 returns. A missing or pending
// type, a day that is not loaded or a failed key gives 0 before any window opens.
int mCreateED573(cUFEBC& u) {
    const EdType* t = edRegistry().find("ED573");
    if (!t || t->pending || !finDayLoaded(u, "Создание ED573"))
        return 0;
    FinED573Model m;
    if (!finNewKey(u, m.rec, "Создание ED573"))
        return 0;
    // Remembered apart from the record because the operator can edit EDNO in the window. If 120
    // was taken and the message went out as 125, 120 is released at the end; if the window was
    // closed without sending, 120 is released too; sent as 120, it stays taken.
    const int32_t taken = m.rec.EDNO;
    m.rec.SZEDAUTHOR = DayServices::nameByUIS(u, m.rec.EDAUTHOR.view());
    // The preset is the one code whose answer ed574AddFavourite accepts. The description requested
    // a few lines below must be for the same code, or the window would open with a mismatched
    // text.
    m.rec.DICTIONREQUEST = "3";
    // Lets the window refresh the description when another code is chosen. Only u is captured, and
    // the string is returned by value, so nothing in the result refers back to the model.
    m.describe = [&u](const std::string& code) {
        std::string s;
        u.mGetCodeText("DictionRequestED573", code, s);
        return s;
    };
    m.rec.SZDICTIONREQUEST = m.describe("3");
    m.weekday = infoWeekday(m.rec.EDDATE);
    m.minNo = u.LMINEDNO_COS;
    m.maxNo = u.LMAXEDNO_COS;
    m.codes = {{"1. Регламентный (Краткий, о всех) ", "1"},
               {"2. Кто может отправять банку", "2"},
               {"3. Кому банк может отправлять", "3"}};
    // Declared outside the callback because its value is needed after the window has closed. If
    // create runs more than once, the result of the last attempt counts.
    bool handed = false;
    m.create = [&]() {
        std::string text;
        mED573_2_XML(u, text, m.rec);
        // A message refused before the hand-over leaves its number free.
        const int r =
            finHandOver(u, text, m.rec.EDNO, m.rec.EDDATE, m.rec.EDAUTHOR.view(), "ED573");
        handed = r != 0;
        return r;
    };
    FinWindows* w = FinWindows::bound();
    // With no window layer bound the result is 0 and handed stays false, so the number taken above
    // is released on that path as well.
    const int r = w ? w->createED573(m) : 0;
    // A number the operator changed or left unused is free again.
    if (!handed || m.rec.EDNO != taken)
        finDropEDNo(u, taken);
    return r;
}

// ---- ED574 -------------------------------------------------------------------------------------

namespace {

// Shared by the sender blocks of both ED574 and ED512, so a change here affects how both messages
// are read. The readable name is derived from the type number as soon as that is read.
const EdTable& tSWIFTTypeList() {
    using T = tqSWIFTTypeList;
    static const EdTable t = edTable<T>(
        "SWIFTTypeList", {ED_ROW(T, SWIFTTYPENO, "SWIFTTypeNo", Text).then([](cUFEBC&, void* r) {
            auto& g = *static_cast<T*>(r);
            g.SZSWIFTTYPENO = cED5xx::mGetMTName(g.SWIFTTYPENO.view());
        })});
    return t;
}

// Condition for the SWIFT type lists of both messages: an element without a type number fails it.
bool hasType(const void* e) {
    return !static_cast<const tqSWIFTTypeList*>(e)->SWIFTTYPENO.empty();
}

// Innermost block but one of the ED574 nesting, which runs customer, exchange, sender, SWIFT type.
// Each level has its own table and is referred to by the table of the level above.
const EdTable& tCOSSenderInfo() {
    using T = tqCOSSenderInfo;
    // A list row has to get its condition before it is placed in the table, which a plain
    // initialiser cannot do. The lambda is called on the spot, so the row is finished first and
    // the static is still set up just once.
    static const EdTable t = [] {
        auto types =
            ED_LIST(T, PQSWIFTTYPELIST, "SWIFTTypeList", tSWIFTTypeList(), tqSWIFTTypeList);
        types.when = &hasType;
        return edTable<T>("COSSenderInfo",
                          {ED_ROW(T, UIS, "UIS", Text).then(&finUisName<&T::UIS, &T::SZUIS>),
                           ED_ROW(T, SWIFTBIC, "SWIFTBIC", Text), types});
    }();
    return t;
}

// One exchange service of a customer, with its period, size limit text, workstation number and
// permitted senders.
const EdTable& tESExchangeInfo() {
    using T = tqESExchangeInfo;
    static const EdTable t = [] {
        auto senders =
            ED_LIST(T, PQCOSSENDERINFO, "COSSenderInfo", tCOSSenderInfo(), tqCOSSenderInfo);
        senders.when = &hasUIS<tqCOSSenderInfo>;
        return edTable<T>(
            "ESExchangeInfo",
            {ED_ROW(T, SERVICESCODE, "ServicesCode", Text).then([](cUFEBC& u, void* r) {
                 auto& g = *static_cast<T*>(r);
                 codeText(u, "ServicesCode", g.SERVICESCODE.view(), g.SZSERVICESCODE);
             }),
             ED_ROW(T, BEGINDATE, "BeginDate", Date),
             // The open end of an exchange is written as the last day of 3000.
             ED_ROW(T, ENDDATE, "EndDate", Date).then([](cUFEBC&, void* r) {
                 auto& g = *static_cast<T*>(r);
                 // After this step a zero ENDDATE stands for an exchange without an end, so code
                 // that compares periods has to test for zero first. Only the exact day is
                 // replaced: 3000-12-30 would remain an ordinary date.
                 if (g.ENDDATE == edParseDate("3000-12-31"))
                     g.ENDDATE = 0;
             }),
             ED_ROW(T, ESSIZE, "ESSize", Text), ED_ROW(T, ARMNO, "ARMNo", Text), senders});
    }();
    return t;
}

// An exchange is recognised by its service code, as it has no UIS of its own that hasUIS could
// test.
bool hasServices(const void* e) {
    return !static_cast<const tqESExchangeInfo*>(e)->SERVICESCODE.empty();
}

// One bank of the directory. Its flags and change type arrive as codes, and each gets its text
// beside it during reading, which mFillTreeED574 later copies as is. UIS has no name lookup here,
// unlike in the sender table, because the message brings the name in its own Name attribute.
const EdTable& tCOSCustomerInfo() {
    using T = tqCOSCustomerInfo;
    static const EdTable t = [] {
        auto exchanges =
            ED_LIST(T, PQESEXCHANGEINFO, "ESExchangeInfo", tESExchangeInfo(), tqESExchangeInfo);
        exchanges.when = &hasServices;
        return edTable<T>(
            "COSCustomerInfo",
            {ED_ROW(T, UIS, "UIS", Text), ED_ROW(T, BIC, "BIC", Text),
             ED_ROW(T, SWIFTBIC, "SWIFTBIC", Text),
             ED_ROW(T, ISFREESERVICES, "IsFreeServices", Text).then([](cUFEBC& u, void* r) {
                 auto& g = *static_cast<T*>(r);
                 codeText(u, "IsFreeServices", g.ISFREESERVICES.view(), g.SZISFREESERVICES);
             }),
             ED_ROW(T, ISSUSPENSEDEXCHANGE, "IsSuspensedExchange", Text)
                 .then([](cUFEBC& u, void* r) {
                     auto& g = *static_cast<T*>(r);
                     codeText(u, "IsSuspensedExchange", g.ISSUSPENSEDEXCHANGE.view(),
                              g.SZISSUSPENSEDEXCHANGE);
                 }),
             ED_ROW(T, ISDAILYDISPATCHES, "IsDailyDispatchES", Text).then([](cUFEBC& u, void* r) {
                 auto& g = *static_cast<T*>(r);
                 codeText(u, "IsDailyDispatchES", g.ISDAILYDISPATCHES.view(),
                          g.SZISDAILYDISPATCHES);
             }),
             ED_ROW(T, CHANGETYPE, "ChangeType", Text).then([](cUFEBC& u, void* r) {
                 auto& g = *static_cast<T*>(r);
                 codeText(u, "ChangeType", g.CHANGETYPE.view(), g.SZCHANGETYPE);
             }),
             ED_ROW(T, NAME, "Name", Text), exchanges});
    }();
    return t;
}

} // namespace

// Top of the ED574 tables. InitialED is read as a nested reference into GINITIALED, the triple
// that mLinkAnswersED573 compares with the requests.
const EdTable& tED574() {
    using T = gED574;
    static const EdTable t = [] {
        auto customers =
            ED_LIST(T, PQCOSCUSTOMERINFO, "COSCustomerInfo", tCOSCustomerInfo(), tqCOSCustomerInfo);
        customers.when = &hasUIS<tqCOSCustomerInfo>;
        EdTable x = finTable<T>(
            "ED574", {
                         finNsRow<T>(),
                         finNoRow<T>(),
                         finDateRow<T>(),
                         finAuthorRow<T>(),
                         finReceiverRow<T>(),
                         ED_ROW(T, DICTIONMODE, "DictionMode", Text).then([](cUFEBC& u, void* r) {
                             auto& g = *static_cast<T*>(r);
                             codeText(u, "DictionModeED574", g.DICTIONMODE.view(), g.SZDICTIONMODE);
                         }),
                         ED_BLOCK(T, GINITIALED, "InitialED", tEDRef("InitialED")),
                         customers,
                         finSigRow<T>(),
                     });
        // Customers are numbered in file order among those kept, without gaps.
        x.afterAll = [](cUFEBC&, void* r) {
            // These numbers are the only record of the file order once ed574Sort has rearranged
            // the vector, so they must be given before any sorting. With three customers of which
            // the middle one has no UIS, the remaining two get 1 and 2.
            int32_t id = 0;
            for (tqCOSCustomerInfo& c : static_cast<T*>(r)->PQCOSCUSTOMERINFO)
                c.ID = ++id;
        };
        return x;
    }();
    return t;
}

// Flattens the nested directory into rows, each parent directly followed by its descendants, with
// LLEVEL 1 for a bank, 2 for an exchange, 3 for a sender and 4 for a SWIFT type. ed574AddFavourite
// relies on that order to find where a bank's rows end. Rows are appended, so a caller that
// refills a tree has to clear it first.
void mFillTreeED574(const gED574& r, std::vector<tqED574Tree>& tree) {
    // The icon and all the style fields of a row take the level number, so the look of a row
    // depends on its depth alone.
    auto styled = [](tqED574Tree& row, int level) {
        row.ICON = row.LLEVEL = row.LSTYLE1 = row.LSTYLE2 = row.LSTYLE3 = row.LSTYLE4 = level;
        row.LSTYLE11 = row.LSTYLE12 = row.LSTYLE07 = row.LSTYLE08 = row.LSTYLE09 = level;
        row.LSTYLE10 = row.LSTYLE5 = row.LSTYLE6 = level;
    };
    for (const tqCOSCustomerInfo& c : r.PQCOSCUSTOMERINFO) {
        tqED574Tree row;
        styled(row, 1);
        row.SZSTR = c.NAME.view();
        row.UIS = c.UIS.view();
        row.BIC = c.BIC.view();
        row.SWIFTBIC = c.SWIFTBIC.view();
        row.CHANGETYPE = c.CHANGETYPE.view();
        row.SZCHANGETYPE = c.SZCHANGETYPE.view();
        row.ISSUSPENSEDEXCHANGE = c.ISSUSPENSEDEXCHANGE.view();
        row.SZISSUSPENSEDEXCHANGE = c.SZISSUSPENSEDEXCHANGE.view();
        row.ISDAILYDISPATCHES = c.ISDAILYDISPATCHES.view();
        row.SZISDAILYDISPATCHES = c.SZISDAILYDISPATCHES.view();
        row.ISFREESERVICES = c.ISFREESERVICES.view();
        row.SZISFREESERVICES = c.SZISFREESERVICES.view();
        tree.push_back(row);
        for (const tqESExchangeInfo& e : c.PQESEXCHANGEINFO) {
            tqED574Tree x;
            styled(x, 2);
            x.SZSTR = e.SERVICESCODE.str() + ". " + e.SZSERVICESCODE.str();
            // Below level 1 the bank's columns are reused: an exchange shows its begin date under
            // UIS, its end date under BIC, its size under SWIFTBIC and its workstation number
            // under ISFREESERVICES. Check LLEVEL before treating any of these as an identifier.
            x.UIS = dateText(e.BEGINDATE);
            x.BIC = dateText(e.ENDDATE);
            x.SWIFTBIC = e.ESSIZE.view();
            x.ISFREESERVICES = e.ARMNO.view();
            if (!e.ARMNO.empty())
                x.SZISFREESERVICES = "№ АРМ";
            tree.push_back(x);
            for (const tqCOSSenderInfo& s : e.PQCOSSENDERINFO) {
                tqED574Tree y;
                styled(y, 3);
                y.SZSTR = "Отправитель";
                y.UIS = s.UIS.view();
                y.SWIFTBIC = s.SWIFTBIC.view();
                tree.push_back(y);
                for (const tqSWIFTTypeList& l : s.PQSWIFTTYPELIST) {
                    tqED574Tree z;
                    styled(z, 4);
                    z.SZSTR = l.SZSWIFTTYPENO.view();
                    // At level 4 the UIS column holds the raw type number, which ed574AddFavourite
                    // collects; the readable name goes to SZSTR only.
                    z.UIS = l.SWIFTTYPENO.view();
                    tree.push_back(z);
                }
            }
        }
    }
}

// Reorders the customers in the record itself, with their nested lists moving along. 2 sorts by
// UIS, 3 by SWIFT BIC, 4 by name; 1 or less and anything above 4 restore file order through ID.
// Stable sorting keeps the previous order among equal keys, so banks sharing an empty SWIFT BIC
// stay sorted by name if name was the sort before.
void ed574Sort(gED574& r, int by) {
    auto& c = r.PQCOSCUSTOMERINFO;
    // Choice 4 has no case of its own and falls to the default, the name. The comparison is by
    // bytes, so upper and lower case letters sort apart, unlike in ed574Search, which folds case.
    auto key = [by](const tqCOSCustomerInfo& x) -> std::string_view {
        switch (by) {
        case 2:
            return x.UIS.view();
        case 3:
            return x.SWIFTBIC.view();
        default:
            return x.NAME.view();
        }
    };
    if (by <= 1 || by > 4)
        std::stable_sort(c.begin(), c.end(),
                         [](const auto& a, const auto& b) { return a.ID < b.ID; });
    else
        std::stable_sort(c.begin(), c.end(),
                         [&](const auto& a, const auto& b) { return key(a) < key(b); });
}

// Finds banks whose name contains the text, ignoring case. A blank text returns false and leaves
// the earlier results in place; a text that matches nothing returns true with an empty list, so
// the result tells whether a search took place and not whether it found something.
bool ed574Search(const std::vector<tqED574Tree>& tree, const std::string& text,
                 std::vector<tqFound574>& found) {
    std::string_view t = text;
    // Only trailing blanks are dropped. A leading blank stays part of the text and has to occur in
    // the name too.
    t = trimRight(t);
    if (t.empty())
        return false;
    const std::string needle = upper1251(t);
    found.clear();
    for (std::size_t i = 0; i < tree.size(); ++i) {
        // Exchange, sender and type rows are skipped, since their SZSTR holds service texts or
        // labels and not bank names.
        if (tree[i].LLEVEL != 1 ||
            upper1251(tree[i].SZSTR.view()).find(needle) == std::string::npos)
            continue;
        tqFound574 f;
        f.SZSTR = tree[i].SZSTR.view();
        f.SZSWIFT = tree[i].SWIFTBIC.view();
        // The hit refers to its row by position: with a bank at 0, its two descendants at 1 and 2
        // and the next bank at 3, a match on the second bank stores 3. The position holds only
        // until the tree is filled again.
        f.PTR = static_cast<int32_t>(i);
        found.push_back(f);
    }
    return true;
}

// Adds the selected bank to the counterparty list as a receiver of ED503 or ED501. The directory
// must be an answer to request code 3 and the row must be a bank; otherwise the result is -1 and
// the list is not touched. When the checks pass, the result is that of mAddListCA.
int ed574AddFavourite(cUFEBC& u, const gED574& r, const std::vector<tqED574Tree>& tree, int row) {
    if (r.DICTIONREQUEST.view() != "3") {
        message("",
                "Пошлите ED573 с кодом 3.|Придет ответная ED574 и в ней выполните это действие!",
                Icon::None, BtnOk, BtnOk);
        return -1;
    }
    // The sign is tested before the conversion to size_t, which would turn a negative row into a
    // huge index. An empty tree is refused by the second test.
    if (row < 0 || static_cast<std::size_t>(row) >= tree.size())
        return -1;
    const tqED574Tree& sel = tree[static_cast<std::size_t>(row)];
    if (sel.LLEVEL != 1) {
        message("", "Выберите строку с названием банка", Icon::None, BtnOk, BtnOk);
        return -1;
    }
    cED5xx& x = ed5xx(u);
    // The list is loaded before the addition, as both calls work on the same PQCA.
    x.mLoadListCA(x.PQCA, 0);
    const bool swift = !sel.SWIFTBIC.empty();
    std::string mt;
    // Runs from the row after the bank to the next level 1 row or the end, gathering the types of
    // all its exchanges and senders. Types 103 and 202 give "103,202,", with the comma kept after
    // the last one; a type listed under two senders appears twice. Without a SWIFT BIC the string
    // stays empty.
    if (swift)
        for (std::size_t i = static_cast<std::size_t>(row) + 1;
             i < tree.size() && tree[i].LLEVEL != 1; ++i)
            if (tree[i].LLEVEL == 4)
                mt += tree[i].UIS.str() + ",";
    return x.mAddListCA(x.PQCA, swift ? "ED503" : "ED501", mt, sel.SZSTR.view(),
                        sel.SWIFTBIC.view(), sel.UIS.view());
}

// Prepares all that the ED574 window shows, except the callbacks for sorting, searching and
// adding. Those refer to the model itself, so mXML_ViewED574 sets them once the model has its
// final place.
FinED574Model ed574Model(cUFEBC& u, gED574& r, int mode) {
    FinED574Model m;
    m.title = finTitle(u, "ED574");
    m.mode = mode;
    m.header = {{"XMLNS:", r.XMLNS.str()},
                {"EDNo:", r.EDNO ? std::to_string(r.EDNO) : std::string()},
                {"EDDate:", dateText(r.EDDATE)},
                {"EDAuthor:", r.EDAUTHOR.str() + "  " + r.SZEDAUTHOR.str()},
                {"EDReceiver:", r.EDRECEIVER.str() + "  " + r.SZEDRECEIVER.str()},
                {"Вид справочника:", r.DICTIONMODE.str() + "  " + r.SZDICTIONMODE.str()},
                {"DictionRequest:", r.DICTIONREQUEST.str()},
                {"Файл:", (r.GFILEPOS.ID ? std::to_string(r.GFILEPOS.ID) : std::string()) + "  " +
                              r.GFILEPOS.SZFN.str()},
                {"Клиентов:", std::to_string(r.PQCOSCUSTOMERINFO.size())}};
    m.fileButton = mode != 1 && mode != 2;
    m.fileName = r.GFILEPOS.SZFN.str();
    // The name is captured by value because the model is returned from here; a reference to the
    // local m could outlive it.
    m.openFile = [name = m.fileName] {
        if (!name.empty())
            ui().shellOpen(name);
    };
    // A directory that names no initiating message has a zero number there, and the button that
    // would open it is disabled.
    m.initialEnabled = r.GINITIALED.EDNO != 0;
    m.openInitial = edRefAction(u, r.GINITIALED);
    if (mode == 1)
        m.acceptHint = "Обработать файл:\r\nсохранить его в " + r.GFILEPOS.SZFN.str();
    mFillTreeED574(r, m.tree);
    return m;
}

// Shows the directory or, in mode 3, only makes sure that the record has a file name and returns 1
// without a window. The type must be registered by then, because t is dereferenced when a name is
// built. With no window layer bound the result is UFEBS_NOT_AVAILABLE.
int mXML_ViewED574(cUFEBC& u, void* rec, int mode) {
    const EdType* t = edRegistry().find("ED574");
    auto& r = *static_cast<gED574*>(rec);
    // A name that is already set is kept. This has to precede ed574Model, which copies the name
    // into the header, the file button and the hint of mode 1.
    if ((mode == 1 || mode == 3) && r.GFILEPOS.SZFN.empty())
        r.GFILEPOS.SZFN = edFrameFileName(u, *t, rec);
    if (mode == 3)
        return 1;
    FinWindows* w = FinWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    FinED574Model m = ed574Model(u, r, mode);
    // The callbacks refer to the local model and to the record, so they are valid only until
    // viewED574 returns. Sorting changes the record and not just the view: the chosen order
    // remains in it after the window is closed.
    m.resort = [&u, &r, &m](int by) {
        m.sort = by;
        ed574Sort(r, by);
        // mFillTreeED574 appends, so without clearing each sort would add a second copy of the
        // rows.
        m.tree.clear();
        mFillTreeED574(r, m.tree);
        // The found rows pointed into the old order.
        m.found.clear();
    };
    m.search = [&m](const std::string& text) { return ed574Search(m.tree, text, m.found); };
    m.addFavourite = [&u, &r, &m](int row) { ed574AddFavourite(u, r, m.tree, row); };
    // The conditional binds last, so 1 is returned only when the window answers 1 and the mode is
    // 1; in other modes an answer of 1 still gives 0.
    return w->viewED574(m) == 1 && mode == 1 ? 1 : 0;
}

// ---- ED512 -------------------------------------------------------------------------------------

namespace {

const EdTable& tCounteragent() {
    using T = tqCounteragent;
    static const EdTable t = edTable<T>(
        "Counteragent", {ED_ROW(T, UIS, "UIS", Text).then(&finUisName<&T::UIS, &T::SZUIS>)});
    return t;
}

// The looked-up name goes to SZNAME here, not to SZUIS as in the counteragent and ED574 sender
// tables; mFillTreeED512 shows it as the description of the sender.
const EdTable& tSenderSWIFTBIC() {
    using T = tqSenderSWIFTBIC;
    static const EdTable t = [] {
        auto types =
            ED_LIST(T, PQSWIFTTYPELIST, "SWIFTTypeList", tSWIFTTypeList(), tqSWIFTTypeList);
        types.when = &hasType;
        return edTable<T>("SenderSWIFTBIC",
                          {ED_ROW(T, UIS, "UIS", Text).then(&finUisName<&T::UIS, &T::SZNAME>),
                           ED_ROW(T, SWIFTBIC, "SWIFTBIC", Text), types});
    }();
    return t;
}

// Groups the permitted senders under one SWIFT BIC of the receiving bank.
const EdTable& tOURSWIFTBIC() {
    using T = tqOURSWIFTBIC;
    static const EdTable t = [] {
        auto senders =
            ED_LIST(T, PQSENDERSWIFTBIC, "SenderSWIFTBIC", tSenderSWIFTBIC(), tqSenderSWIFTBIC);
        senders.when = &hasUIS<tqSenderSWIFTBIC>;
        return edTable<T>("OURSWIFTBIC", {ED_ROW(T, SWIFTBIC, "SWIFTBIC", Text), senders});
    }();
    return t;
}

const EdTable& tChangeCOSDirDataInfo() {
    using T = tqChangeCOSDirDataInfo;
    static const EdTable t = [] {
        auto agents = ED_LIST(T, PQCOUNTERAGENT, "Counteragent", tCounteragent(), tqCounteragent);
        agents.when = &hasUIS<tqCounteragent>;
        auto ours = ED_LIST(T, PQOURSWIFTBIC, "OURSWIFTBIC", tOURSWIFTBIC(), tqOURSWIFTBIC);
        // The block is judged by its senders and not by its own SWIFTBIC, which mED512_2_XML
        // leaves out when empty. The test therefore makes sense only after the nested senders have
        // been read.
        ours.when = [](const void* e) {
            return !static_cast<const tqOURSWIFTBIC*>(e)->PQSENDERSWIFTBIC.empty();
        };
        return edTable<T>(
            "ChangeCOSDirDataInfo",
            {ED_ROW(T, DICTIONUPDATEMODE, "DictionUpdateMode", Text).then([](cUFEBC& u, void* r) {
                 auto& g = *static_cast<T*>(r);
                 codeText(u, "DictionUpdateMode", g.DICTIONUPDATEMODE.view(),
                          g.SZDICTIONUPDATEMODE);
             }),
             agents, ours});
    }();
    return t;
}

} // namespace

const EdTable& tED512() {
    using T = gED512;
    static const EdTable t = [] {
        auto changes = ED_LIST(T, PQCHANGECOSDIRDATAINFO, "ChangeCOSDirDataInfo",
                               tChangeCOSDirDataInfo(), tqChangeCOSDirDataInfo);
        // A change block is recognised by its update mode, since both of its lists may be empty.
        changes.when = [](const void* e) {
            return !static_cast<const tqChangeCOSDirDataInfo*>(e)->DICTIONUPDATEMODE.empty();
        };
        return finTable<T>("ED512", {finNsRow<T>(), finNoRow<T>(), finDateRow<T>(),
                                     finAuthorRow<T>(), changes, finSigRow<T>()});
    }();
    return t;
}

// Writes the request by hand, level by level, with the indent growing by one step for each depth.
// Element and attribute names must stay equal to those in tED512 and its nested tables, or a
// message written here would not be read back into the same fields.
int mED512_2_XML(cUFEBC&, std::string& out, const gED512& r) {
    FinXml x(out);
    x.begin("ED512")
        .attrNo("EDNo", r.EDNO)
        .attrDate("EDDate", r.EDDATE)
        .attr("EDAuthor", r.EDAUTHOR.view())
        .crlf()
        .raw(">")
        .crlf();
    for (const tqChangeCOSDirDataInfo& c : r.PQCHANGECOSDIRDATAINFO) {
        x.blanks(2)
            .raw("<ChangeCOSDirDataInfo")
            .inl("DictionUpdateMode", c.DICTIONUPDATEMODE.view());
        x.raw(">").crlf();
        for (const tqCounteragent& a : c.PQCOUNTERAGENT)
            x.blanks(3).raw("<Counteragent").inl("UIS", a.UIS.view()).raw("/>").crlf();
        for (const tqOURSWIFTBIC& o : c.PQOURSWIFTBIC) {
            x.blanks(3).raw("<OURSWIFTBIC");
            // An empty SWIFT BIC is left out altogether, so the opening tag then carries no
            // attribute.
            if (!o.SWIFTBIC.empty())
                x.inl("SWIFTBIC", o.SWIFTBIC.view());
            x.raw(">").crlf();
            for (const tqSenderSWIFTBIC& s : o.PQSENDERSWIFTBIC) {
                x.blanks(4)
                    .raw("<SenderSWIFTBIC")
                    .inl("UIS", s.UIS.view())
                    .inl("SWIFTBIC", s.SWIFTBIC.view())
                    .raw(">")
                    .crlf();
                for (const tqSWIFTTypeList& l : s.PQSWIFTTYPELIST)
                    x.blanks(5)
                        .raw("<SWIFTTypeList")
                        .inl("SWIFTTypeNo", l.SWIFTTYPENO.view())
                        .raw("/>")
                        .crlf();
                // The second argument repeats the indent given to blanks for the opening tag, 4
                // here and then 3 and 2 further out, so that both tags line up. Closing has to go
                // from the innermost element outwards.
                x.end("SenderSWIFTBIC", 4);
            }
            x.end("OURSWIFTBIC", 3);
        }
        x.end("ChangeCOSDirDataInfo", 2);
    }
    x.end("ED512");
    return 1;
}

// Replaces the content of the request with one change that admits everybody: any counteragent for
// ED501 and, if the bank has a SWIFT BIC, any sender and type for ED503. The texts "Все" are set
// directly because this record is not filled through the reading tables. Earlier changes are
// dropped first, so calling it twice gives the same record as calling it once.
void ed512ReceiveAll(cUFEBC& u, gED512& r) {
    r.PQCHANGECOSDIRDATAINFO.clear();
    tqChangeCOSDirDataInfo c;
    c.DICTIONUPDATEMODE = "1";
    codeText(u, "DictionUpdateMode", "1", c.SZDICTIONUPDATEMODE);
    tqCounteragent all;
    all.UIS = "9999999999";
    all.SZUIS = "Все";
    c.PQCOUNTERAGENT.push_back(all);
    if (!u.SZSWIFTBIC.empty()) {
        tqOURSWIFTBIC o;
        // At most 14 characters are taken; a shorter value is used whole, as substr stops at the
        // end.
        o.SWIFTBIC = u.SZSWIFTBIC.view().substr(0, 14);
        tqSenderSWIFTBIC s;
        s.UIS = "9999999999";
        s.SWIFTBIC = "ZZZZRUZZZZZ";
        tqSWIFTTypeList l;
        l.SWIFTTYPENO = "99999";
        l.SZSWIFTTYPENO = "Все";
        s.PQSWIFTTYPELIST.push_back(l);
        o.PQSENDERSWIFTBIC.push_back(s);
        c.PQOURSWIFTBIC.push_back(o);
    }
    r.PQCHANGECOSDIRDATAINFO.push_back(std::move(c));
}

// Appends the request as rows of levels 1 to 5, each stamped with fileId. A level 2 heading
// appears only if its list has entries. After ed512ReceiveAll with a SWIFT BIC there are seven
// rows, of levels 1, 2, 3, 2, 3, 4 and 5; without one, only the first three.
void mFillTreeED512(const gED512& r, int32_t fileId, std::vector<tqED512Tree>& tree) {
    auto add = [&](int level, std::string str, std::string desc) {
        tqED512Tree t;
        t.SZSTR = str;
        t.SZDESC = desc;
        t.ICON = t.LLEVEL = t.LSTYLE1 = t.LSTYLE2 = level;
        t.ID_FILE = fileId;
        tree.push_back(t);
    };
    for (const tqChangeCOSDirDataInfo& c : r.PQCHANGECOSDIRDATAINFO) {
        add(1, c.DICTIONUPDATEMODE.str() + ". " + c.SZDICTIONUPDATEMODE.str(),
            "Тип модификации справочника");
        if (!c.PQCOUNTERAGENT.empty()) {
            add(2, "Отправители ED501",
                "Кто сможет слать Вам ED501 (сообщения свободного формата)");
            for (const tqCounteragent& a : c.PQCOUNTERAGENT)
                add(3, a.UIS.str(), a.SZUIS.str());
        }
        if (!c.PQOURSWIFTBIC.empty()) {
            add(2, "Отправители ED503", "Кто сможет слать Вам ED503 (финансовые сообщений)");
            for (const tqOURSWIFTBIC& o : c.PQOURSWIFTBIC) {
                add(3, o.SWIFTBIC.str(), "БИК SWIFT Вашего банка");
                for (const tqSenderSWIFTBIC& s : o.PQSENDERSWIFTBIC) {
                    add(4, s.UIS.str() + " " + s.SWIFTBIC.str(), s.SZNAME.str());
                    for (const tqSWIFTTypeList& l : s.PQSWIFTTYPELIST)
                        add(5, l.SWIFTTYPENO.str(), l.SZSWIFTTYPENO.str());
                }
            }
        }
    }
}

// Follows the same course as mCreateED573: take a number, let the window call back to fill and
// send, then release the number if it was not used. The record starts with no changes, and
// receiveAll is what fills it from this side.
int mCreateED512(cUFEBC& u) {
    const EdType* t = edRegistry().find("ED512");
    if (!t || t->pending || !finDayLoaded(u, "Создание ED512"))
        return 0;
    FinED512Model m;
    if (!finNewKey(u, m.rec, "Создание ED512"))
        return 0;
    const int32_t taken = m.rec.EDNO;
    m.weekday = infoWeekday(m.rec.EDDATE);
    m.minNo = u.LMINEDNO_COS;
    m.maxNo = u.LMAXEDNO_COS;
    // Record and tree are renewed together so that the window shows what would be sent. The file
    // id is 0 because the rows come from a message still being composed.
    m.receiveAll = [&] {
        ed512ReceiveAll(u, m.rec);
        m.tree.clear();
        mFillTreeED512(m.rec, 0, m.tree);
    };
    bool handed = false;
    m.create = [&]() {
        std::string text;
        mED512_2_XML(u, text, m.rec);
        const int r =
            finHandOver(u, text, m.rec.EDNO, m.rec.EDDATE, m.rec.EDAUTHOR.view(), "ED512");
        // Any nonzero result counts as handed over, which keeps the number from being released
        // below, provided the operator did not change it.
        handed = r != 0;
        return r;
    };
    FinWindows* w = FinWindows::bound();
    const int r = w ? w->createED512(m) : 0;
    // Both conditions are needed: a closed window leaves the number unused, and a message sent
    // under another number leaves the first one unused.
    if (!handed || m.rec.EDNO != taken)
        finDropEDNo(u, taken);
    return r;
}

} // namespace tq
