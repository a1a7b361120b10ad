// The exchange main window's routines that hold no widget: forms, tree, search, timer tick,
// close question, receipts by printer, log list and clean-up.
#include "exchange/core/exd_main_locals.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_xls.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/isam/isam_file.h"
#include "platform/sort_order.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cctype>
#include <cstdio>
#include <map>

namespace tq {

namespace {

// Formats a clock value as hours and minutes; the seconds are dropped, so a time shown equal to a
// range end may still lie a few seconds past it.
std::string hhmm(int32_t clock) {
    Hms t = hmsFromClock(clock);
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d", t.hour, t.minute);
    return b;
}

// An empty text counts as not a number, so a caller need not test for it before converting.
bool allDigits(std::string_view s) {
    if (s.empty())
        return false;
    // The cast matters: isdigit is undefined for negative values, and Cyrillic letters in a
    // single-byte code page are negative where char is signed.
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The form number as the tree sorts it: a number becomes four digits with leading zeros.
std::string sortNumber(std::string_view numForm) {
    // The padding makes a text comparison follow the numeric order: " 7 " becomes "0007" and "135"
    // becomes "0135", so 7 sorts before 135. A number holding anything but digits comes back
    // unchanged, blanks included. The limit of nine digits keeps the value within a 32-bit long.
    std::string_view t = trimRight(trimLeft(numForm));
    if (!allDigits(t) || t.size() > 9)
        return std::string(numForm);
    char b[16];
    std::snprintf(b, sizeof b, "%04ld", std::strtol(std::string(t).c_str(), nullptr, 10));
    return b;
}

// Returns a pointer into the queue itself, so it holds only while the queue is left unchanged. A
// missing queue and an unknown ID both give null, and callers have to test for it.
const tqFormType* findType(const Queue<tqFormType>* q, int32_t id) {
    if (q)
        for (const tqFormType& t : *q)
            if (t.ID == id)
                return &t;
    return nullptr;
}

} // namespace

// Keeps a reference, not a copy: the exchange object must outlive this one.
ExdMainLocals::ExdMainLocals(cEXD& e) : exd(e) {}

// ---- Opening and closing ------------------------------------------------------------------

void ExdMainLocals::prepareExchange(cEXD& e) {
    // The flag is set after mInit, so the value 1 stands whatever the initialisation leaves there.
    e.mInit();
    e.FUSEINTERNALARJ = 1;
}

int32_t ExdMainLocals::readDisplayMode() {
    std::string v = exd.mGetIniValue("lListTree", "2", "1 - Списком,  2 - Деревом");
    // Text that is no number converts to 0 and so ends as mode 2, just as any value other than 1
    // does.
    long n = std::strtol(v.c_str(), nullptr, 10);
    LISTTREE = (n == 1) ? 1 : 2;
    return LISTTREE;
}

void ExdMainLocals::writeDisplayMode() {
    exd.mPutIniValue("lListTree", std::to_string(LISTTREE));
}

bool ExdMainLocals::bankConfigured() const {
    // Trailing blanks are cut first, so a field filled with blanks counts as empty.
    std::string_view regn = trimRight(exd.SZBANKREGN.view());
    return !regn.empty() && regn != "0000";
}

int ExdMainLocals::openJournal() {
    // The cache is reloaded whatever mOpenFiles returned; only the result of the opening decides
    // between 0 and -1. The journal reports success as 1, while this class uses 0.
    int rc = exd.journal().mOpenFiles();
    if (exd.PQZN_EXD_AF)
        exd.journal().mLoad_qAF(*exd.PQZN_EXD_AF, 1);
    return rc == 1 ? 0 : -1;
}

// Without an engine nothing is scanned and the count is the one left in kvt.qOut by the previous
// scan.
int ExdMainLocals::waitingFiles() {
    if (exd.PCENGINE)
        exd.PCENGINE->mScanInFolders(kvt);
    return static_cast<int>(kvt.qOut.records());
}

std::string ExdMainLocals::closeQuestion(std::size_t waiting) {
    return "Есть неотправленные файлы " + std::to_string(waiting) + "||Выйти?";
}

std::string ExdMainLocals::shutdownNotice(std::size_t waiting) {
    return "Есть неотправленные файлы " + std::to_string(waiting) + " !";
}

// The display mode is saved first, and the journal files are closed only after the key slots and
// the tools folder are dealt with. The receipt and archive queues are released through the
// exchange object, the plain lists by their own free. The result is 0 in every case, and a failure
// to unload the keys does not stop the rest.
int ExdMainLocals::cleanup() {
    writeDisplayMode();
    exd.mFree_qKVT(kvt.qKVT);
    exd.mFree_qAr_Main(kvt.qAr);
    // The keys loaded in the Verba-OW slots go when the settings say so.
    if (exd.FUNLOADKEYS && !exd.FWBOTHOERROR && exd.PCENGINE)
        (void)exd.PCENGINE->mUnloadSlotKeys();
    exd.mCleanToolsFolder();
    exd.journal().mCloseFiles();
    qZN_EXDList.free();
    qAutoForms.free();
    qTree.free();
    qSort.free();
    qFound.free();
    qPrinters.free();
    qPrintBuff.free();
    return 0;
}

// ---- Forms --------------------------------------------------------------------------------

int ExdMainLocals::loadForms() {
    // The list is read once to find out whether the journal holds any forms, and again after the
    // defaults were offered, so that what follows works on the journal's present content.
    exd.journal().mFill_qList(qZN_EXDList);
    if (qZN_EXDList.empty())
        exd.journal().mFillDefaultForms(qZN_EXDList);
    exd.journal().mFill_qList(qZN_EXDList);
    // Runs from the last record to the first: a deletion moves the later records up, and those
    // have already been looked at. Positions start at 1, so the unsigned counter ends at 0 without
    // wrapping.
    if (ONLYACTIVE)
        for (std::size_t i = qZN_EXDList.records(); i >= 1; --i)
            if (qZN_EXDList[i].lStatus == 0)
                qZN_EXDList.del(i);
    // This orders the shown list by the number as plain text, where "135" precedes "7". buildTree
    // keeps an ordering of its own with padded numbers, so the list and the tree may differ in
    // order.
    qZN_EXDList.sortBy([](const ZN_EXDList& a, const ZN_EXDList& b) {
        return upper1251(a.szNumForm.view()) < upper1251(b.szNumForm.view());
    });
    // The automatic forms are collected after the filter, so with ONLYACTIVE on an inactive form
    // is not among them even when its flag is set.
    qAutoForms.free();
    showPrinterTab = false;
    for (const ZN_EXDList& f : qZN_EXDList) {
        // lFlag is a set of bits: 2 marks automatic sending, 64 and 128 concern printing, and
        // either of the latter two brings up the printer tab. A form with lFlag 66 does both.
        if (f.lFlag & 2)
            qAutoForms.add(f);
        if (f.lFlag & (64 | 128))
            showPrinterTab = true;
    }
    showAuto = !qAutoForms.empty();
    // The tree stores positions in qZN_EXDList, so it has to be rebuilt after each reload,
    // filtering or sorting of that list.
    return buildTree();
}

// Works in two passes. The first fills qSort with one row per ordinary form and links the
// companion forms to it by position; the second walks qSort and inserts group, period and form
// rows into qTree. The result is 0 even when forms were left out, as each of those is reported by
// a message.
int ExdMainLocals::buildTree() {
    qTree.free();
    qSort.free();
    // The ordering list: companions are remembered, every other form gets a row. A form type
    // whose owner lists a companion type has the (last) form of that type under its (last) form.
    int32_t pType10 = 0, pKYK = 0, pKXF = 0;
    // Positions in the queues start at 1, so 0 serves as "not found" for these and for the
    // pointers above.
    std::size_t rKFB = 0, rCRY = 0;
    std::map<int32_t, int32_t> companionAt; // by form type
    std::map<int32_t, std::size_t> hostRow; // by form type
    const std::vector<ExdFormTypeTraits> traits = exd.modules().formTypeTraitsList();
    // A companion type of 0 means the type has none, so it is excluded before the comparison;
    // otherwise each form of type 0 would be taken for a companion.
    auto isCompanion = [&traits](int32_t type) {
        for (const ExdFormTypeTraits& t : traits)
            if (t.treeCompanion != 0 && t.treeCompanion == type)
                return true;
        return false;
    };
    for (std::size_t i = 1; i <= qZN_EXDList.records(); ++i) {
        const ZN_EXDList& f = qZN_EXDList[i];
        std::string_view code = trimRight(f.szCode.view());
        // The tests run in a fixed order and the first match decides: a type 10 form is taken here
        // even if its code is "KYK". Forms caught by one of these four tests get no qSort row and
        // reach the tree only through a host row.
        if (f.lType == 10) {
            pType10 = int32_t(i);
            continue;
        }
        if (isCompanion(f.lType)) {
            // A later form of the same type overwrites the earlier one, which is how the last one
            // wins; hostRow below works alike.
            companionAt[f.lType] = int32_t(i);
            continue;
        }
        if (code == "KYK") {
            pKYK = int32_t(i);
            continue;
        }
        if (code == "KXF") {
            pKXF = int32_t(i);
            continue;
        }
        // SZSTR is the sort key and PTR the position in qZN_EXDList, which stays valid when qSort
        // is sorted.
        tqFormSort s;
        s.SZSTR = sortNumber(f.szNumForm.view());
        s.PTR = int32_t(i);
        std::size_t r = qSort.add(s);
        if (code == "KFB")
            rKFB = r;
        if (f.lType == 7 && code == "CRY" && trimRight(f.szName.view()) == "CRY")
            rCRY = r;
        if (exd.modules().formTypeTraits(f.lType).treeCompanion != 0)
            hostRow[f.lType] = r;
    }
    // The links are set before qSort is sorted, because rKFB, rCRY and hostRow hold row numbers of
    // the unsorted queue. Sorting first would attach the companions to the wrong forms. The links
    // themselves are positions in qZN_EXDList and travel with their row.
    if (rKFB) {
        qSort[rKFB].PTR1 = pType10;
        qSort[rKFB].PTR2 = pKYK;
    }
    if (rCRY)
        qSort[rCRY].PTR1 = pKXF;
    for (const auto& [type, row] : hostRow) {
        // A host whose companion form is not in the list, for instance because the active filter
        // removed it, gets 0 and shows no child.
        auto at = companionAt.find(exd.modules().formTypeTraits(type).treeCompanion);
        qSort[row].PTR1 = at == companionAt.end() ? 0 : at->second;
    }
    qSort.sortBy(
        [](const tqFormSort& a, const tqFormSort& b) { return a.SZSTR.view() < b.SZSTR.view(); });

    auto styled = [](tqFormTreeRow& r, int32_t style) {
        r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = r.LSTYLE05 = r.LSTYLE06 = r.LSTYLE07 =
            r.LSTYLE08 = r.LSTYLE09 = r.LSTYLE10 = style;
    };
    // Compares group, then period position, then padded form number. A group heading has 0 and an
    // empty text in the last two, a period heading an empty text in the last, so headings sort
    // ahead of the forms they cover.
    auto keyLess = [](const tqFormTreeRow& a, const tqFormTreeRow& b) {
        if (a.LSORT1 != b.LSORT1)
            return a.LSORT1 < b.LSORT1;
        if (a.LSORT2 != b.LSORT2)
            return a.LSORT2 < b.LSORT2;
        return a.LSORT3.view() < b.LSORT3.view();
    };
    // Inserted in key order, after the rows of an equal key.
    auto insert = [&](tqFormTreeRow r) {
        // LTREE is the level counted from 1, so a form at level 3 gets 4. SZKEY is the row's text
        // in upper case.
        r.LTREE = r.LLEVEL + 1;
        r.SZKEY = upper1251(r.SZSTR.view());
        std::size_t pos = qTree.records() + 1;
        // The scan starts at 2 because row 1 is the root and must stay first. A row with an equal
        // key goes behind the existing ones, which keeps a companion below its host: both carry
        // the host's key.
        for (std::size_t i = 2; i <= qTree.records(); ++i)
            if (keyLess(r, qTree[i])) {
                pos = i;
                break;
            }
        qTree.add(r, pos);
    };
    // Looks for a heading, not a form: the empty LSORT3 tells them apart, and the level test
    // leaves out the root.
    auto exists = [&](int32_t k1, int32_t k2) {
        for (const tqFormTreeRow& r : qTree)
            if (r.LLEVEL > 0 && r.LSORT1 == k1 && r.LSORT2 == k2 && r.LSORT3.view().empty())
                return true;
        return false;
    };

    tqFormTreeRow root;
    // The count is that of qSort, so companion forms are not included: ten forms of which two are
    // companions give 8.
    root.SZSTR = (ONLYACTIVE ? "Только активные " : "Все ") + std::to_string(qSort.records());
    root.LICON = 1;
    root.LLEVEL = 0;
    root.LSORT1 = INT32_MIN;
    styled(root, 1);
    root.LTREE = 1;
    root.SZKEY = upper1251(root.SZSTR.view());
    qTree.add(root);

    for (const tqFormSort& s : qSort) {
        // The position is tested rather than trusted: a row whose form cannot be fetched is
        // reported and skipped, and the other forms still get their place.
        const ZN_EXDList* f = qZN_EXDList.get(std::size_t(s.PTR));
        if (!f) {
            message("Форма не показана в дереве",
                    "Запись формы не прочитана.||Подробности: Error get Rec get(qZN_EXDList, "
                    "qSort.ptr)");
            continue;
        }
        // An unknown type is reported but does not drop the form: it goes on with group 0 and
        // appears if the group table has such an entry.
        const tqFormType* type = findType(exd.PQTYPE, f->lType);
        if (!type)
            message("Тип формы не найден",
                    "тип формы не найден  " + std::to_string(f->lType) + " " +
                        std::string(trimRight(f->szName.view())));
        std::string_view code = trimRight(f->szCode.view());
        int32_t group = type ? type->ID_GROUP : 0;
        // These four codes go to group 2 whatever their type says, including when the type was not
        // found.
        if (code == "KFO" || code == "KIS" || code == "KNC" || code == "VBKClose")
            group = 2;
        // The loop does not stop at a match, so of several groups with the same ID the last one is
        // used. Without a group there is no place to hang the form, and it is left out with a
        // message.
        const tqCode* g = nullptr;
        if (exd.PQTYPE_GROUP)
            for (const tqCode& c : *exd.PQTYPE_GROUP)
                if (c.ID == group)
                    g = &c;
        if (!g) {
            message("Форма не показана в дереве",
                    "группа форм не найдена " + std::to_string(group));
            continue;
        }
        if (!exists(group, 0)) {
            tqFormTreeRow r;
            r.SZSTR = g->SZDESC.view();
            r.LICON = 1;
            r.LLEVEL = 1;
            r.LSORT1 = group;
            styled(r, 1);
            insert(r);
        }
        // The sort value is the position in the period table, not the period's ID, so periods
        // appear in the table's order. A period that is not found leaves 0; the group heading
        // already satisfies exists(group, 0), so no period heading is made and the form stands
        // directly behind its group's heading.
        int32_t psort = 0;
        std::string pname;
        if (exd.PQTYPEPERIOD)
            for (std::size_t i = 1; i <= exd.PQTYPEPERIOD->records(); ++i)
                if ((*exd.PQTYPEPERIOD)[i].ID == f->lPeriod) {
                    psort = int32_t(i);
                    pname = (*exd.PQTYPEPERIOD)[i].SZDESC.str();
                }
        if (!exists(group, psort)) {
            tqFormTreeRow r;
            r.SZSTR = pname;
            r.LICON = 1;
            r.LLEVEL = 2;
            r.LSORT1 = group;
            r.LSORT2 = psort;
            styled(r, 2);
            insert(r);
        }
        // Builds one form row for a main form or a companion. Group, period and sort text come
        // from the enclosing loop, not from the form x, so a companion stays beside its host even
        // when its own number or period differs.
        auto formRow = [&](const ZN_EXDList& x, int32_t ptr, int32_t level, int32_t style) {
            tqFormTreeRow r;
            r.SZSTR = x.szName.view();
            r.LLEVEL = level;
            r.LICON = 3;
            r.SZNUMFORM = x.szNumForm.view();
            r.SZCODE = x.szCode.view();
            r.SZFN = x.szFN.view();
            r.SZPERSON = x.szPerson.view();
            r.SZDESCR = x.szDescr.view();
            r.SZCONTACTS = x.szContacts.view();
            r.LTYPE = x.lType;
            r.LSTATUS = x.lStatus;
            r.LPERIOD = x.lPeriod;
            r.LDATEXML = x.lDate1;
            r.ID = x.ID;
            r.PTR = ptr;
            const tqFormType* t = findType(exd.PQTYPE, x.lType);
            if (t) {
                // The type's description is cut to its first 30 characters for the row.
                r.SZTYPE = t->SZDESC.view().substr(0, 30);
                // A form with an XML date takes the XML send-to name, except "KWM", which has a
                // fixed one; with a date of 0 the ordinary send-to name applies.
                if (x.lDate1 != 0)
                    r.SZTRN = trimRight(x.szCode.view()) == "KWM" ? std::string_view("tpsod_zoe")
                                                                  : t->SZSENDTOXML.view();
                else
                    r.SZTRN = t->SZSENDTO.view();
            }
            r.LSORT1 = group;
            r.LSORT2 = psort;
            r.LSORT3 = s.SZSTR.view();
            // Only main forms are marked as inactive by style and icon; a companion row keeps the
            // style it was given.
            if (level == 3 && x.lStatus == 0) {
                style = 5;
                r.LICON = 0;
            }
            styled(r, style);
            insert(r);
        };
        formRow(*f, s.PTR, 3, 3);
        // The insertion order builds the nesting: the form at level 3, its companion at 4, the
        // companion's own child at 5, all with the same key. PTR2 is looked at only when PTR1 is
        // set, since level 5 hangs under level 4.
        if (s.PTR1) {
            if (const ZN_EXDList* c = qZN_EXDList.get(std::size_t(s.PTR1)))
                formRow(*c, s.PTR1, 4, c->lType == 10 ? 4 : 3);
            if (s.PTR2)
                if (const ZN_EXDList* c = qZN_EXDList.get(std::size_t(s.PTR2)))
                    formRow(*c, s.PTR2, 5, 3);
        }
    }
    return 0;
}

std::size_t ExdMainLocals::search(std::string_view text) {
    qFound.free();
    // Both sides are trimmed and put in upper case by the 1251 table, so Cyrillic letters match in
    // any case. An empty request would be found in every field, hence the early return with no
    // results.
    std::string want = upper1251(trim(text));
    if (want.empty())
        return 0;
    // The operator types a part of the name, or the number or code the lists show.
    auto has = [&want](std::string_view field) {
        return upper1251(trim(field)).find(want) != std::string::npos;
    };
    for (const ZN_EXDList& f : qZN_EXDList)
        if (has(f.szName.view()) || has(f.szNumForm.view()) || has(f.szCode.view())) {
            // The ID is copied rather than the position, so a result can be located later through
            // formPos or treePos even if the lists were rebuilt.
            tqFoundForm r;
            r.SZNAME = f.szName.view();
            r.SZNUMFORM = f.szNumForm.view();
            r.ID = f.ID;
            qFound.add(r);
        }
    return qFound.records();
}

std::size_t ExdMainLocals::formPos(int32_t id) const {
    for (std::size_t i = 1; i <= qZN_EXDList.records(); ++i)
        if (qZN_EXDList[i].ID == id)
            return i;
    return 0;
}

std::size_t ExdMainLocals::treePos(int32_t id) const {
    // Headings are passed over by level, since their ID names no form. The walk includes
    // companions at levels 4 and 5.
    for (std::size_t i = 1; i <= qTree.records(); ++i)
        if (qTree[i].LLEVEL >= 3 && qTree[i].ID == id)
            return i;
    return 0;
}

// ---- Timer --------------------------------------------------------------------------------

std::string ExdMainLocals::timerLogLine(int32_t period, int32_t ar, int32_t ar2) {
    return "----Timer (" + std::to_string(period) + ")-----" + (ar == 1 ? "AR=1" : "") + ", " +
           (ar2 == 1 ? "AR2=1" : "");
}

bool ExdMainLocals::inAutoParseRange(int32_t from, int32_t until, int32_t now) {
    // Both ends belong to the range. It lies within one day, so from must not be later than until
    // for any time to match: 08:00 to 18:00 holds 18:00 itself but not one second after it.
    if (from == 0 && until == 0)
        return true;
    return now >= from && now <= until;
}

std::string ExdMainLocals::outOfRangeLine(int32_t now, int32_t from, int32_t until) {
    return "    Авто распознование \"" + hhmm(now) + "\" вне диапазона \"" + hhmm(from) +
           "\" - \"" + hhmm(until) + "\"";
}

int ExdMainLocals::refreshReceipts(ExdReceiptLists& lists, bool release) const {
    // The archive queue is released even when there is no engine to fill it again.
    if (release)
        exd.mFree_qAr_Main(lists.qAr);
    if (!exd.PCENGINE)
        return 0;
    exd.PCENGINE->mScanInFolders(lists);
    // timerCall is 0 just for this search, which marks it as not coming from the timer, and is
    // left at 1 for the ticks that follow.
    lists.timerCall = 0;
    exd.PCENGINE->mSearchKVTFiles(lists);
    lists.timerCall = 1;
    return 0;
}

int ExdMainLocals::tickWork(ExdReceiptLists& lists, int32_t now, int32_t ar, int32_t ar2,
                            int32_t autoActive, const Queue<ZN_EXDList>* autoForms) const {
    // loadForms frees and refills qAutoForms, so a tick running on a worker should be handed its
    // own copy; the member is the fallback for a caller on the same thread.
    const Queue<ZN_EXDList>& autos = autoForms ? *autoForms : qAutoForms;
    if (!autos.empty() && autoActive)
        exd.mAutoSendScan(autos);
    if (exd.PCENGINE) {
        exd.PCENGINE->mSearchKVTFiles(lists);
        exd.PCENGINE->mScanInFolders(lists);
    }
    // Sending, searching and scanning have been done by now; the switches and the time window hold
    // back recognition alone.
    if (!ar && !ar2)
        return 0;
    int32_t from = exd.TAUTOPARSETIMEFROM, until = exd.TAUTOPARSETIMEUNTIL;
    if (!inAutoParseRange(from, until, now)) {
        exd.mLog(outOfRangeLine(now, from, until), 1);
        return 0;
    }
    exd.mLog("    Авто распознование", 1);
    if (exd.PCENGINE)
        exd.PCENGINE->mRunOverKVT_ThenMail(lists);
    return 1;
}

// ---- Receipts -----------------------------------------------------------------------------

int ExdMainLocals::groupByPrinter() {
    return groupByPrinter(exd, kvt.qKVT, kvt.printer, qPrinters);
}

int ExdMainLocals::groupByPrinter(cEXD& exd, const Queue<QKVT>& qKVT, std::string_view printerName,
                                  Queue<tqPrinterRow>& qPrinters) {
    qPrinters.free();
    // Orders by printer, type, then level. A printer heading has type 0 and level 1, so it leads;
    // for type 7 the heading at level 2 is followed by its receipts at level 3.
    auto keyLess = [](const tqPrinterRow& a, const tqPrinterRow& b) {
        int c = a.SZPRINTER.view().compare(b.SZPRINTER.view());
        if (c != 0)
            return c < 0;
        if (a.LTYPE != b.LTYPE)
            return a.LTYPE < b.LTYPE;
        return a.LLEVEL < b.LLEVEL;
    };
    auto insert = [&](const tqPrinterRow& r) {
        std::size_t pos = qPrinters.records() + 1;
        // Stops at the first greater row, so receipts with equal keys keep the order they have in
        // qKVT.
        for (std::size_t i = 1; i <= qPrinters.records(); ++i)
            if (keyLess(r, qPrinters[i])) {
                pos = i;
                break;
            }
        qPrinters.add(r, pos);
    };
    auto find = [&](std::string_view printer, int32_t type, int32_t level) {
        for (const tqPrinterRow& r : qPrinters)
            if (r.SZPRINTER.view() == printer && r.LTYPE == type && r.LLEVEL == level)
                return true;
        return false;
    };
    for (std::size_t i = 1; i <= qKVT.records(); ++i) {
        const QKVT& k = qKVT[i];
        std::string printer(printerName);
        int32_t noPrint = 0;
        // Only one bit set has an effect: 64 alone means no printing, 128 alone asks the journal
        // for the form's own printer. With both or neither, the receipt goes to the general
        // printer, as it does when the journal names none.
        bool b64 = (k.LFLAG & 64) != 0, b128 = (k.LFLAG & 128) != 0;
        if (b64 && !b128) {
            printer = "- не печатать";
            noPrint = 1;
        } else if (b128 && !b64) {
            std::string ext;
            exd.journal().mGetAF(1, k.ID_LIST, ext, "ExtPrinter");
            if (!trimRight(ext).empty())
                printer = std::string(trimRight(ext));
        }
        // Headings are made when the first receipt needs them, so a printer or type without
        // receipts never appears.
        if (!find(printer, 0, 1)) {
            tqPrinterRow r;
            r.SZSTR = printer;
            r.LLEVEL = 1;
            r.LSTYLE01 = 4;
            r.SZPRINTER = printer;
            r.FNOPRINT = noPrint;
            insert(r);
        }
        if (!find(printer, k.LTYPE, 2)) {
            tqPrinterRow r;
            if (const tqFormType* t = findType(exd.PQTYPE, k.LTYPE))
                r.SZSTR = t->SZDESC.view();
            r.LLEVEL = 2;
            r.SZPRINTER = printer;
            r.LTYPE = k.LTYPE;
            insert(r);
        }
        tqPrinterRow r;
        r.SZSTR = k.SZDESCR.view();
        r.SZSTATUS = k.SZSTATUS.view();
        r.SZOKUD = k.SZOKUD.view();
        r.SZDTMO = k.SZDTMO.view();
        r.SZDTMR = k.SZDTMR.view();
        r.SZRESULTAT1 = k.SZRESULTAT1.view();
        r.SZDTMG = k.SZDTMG.view();
        r.SZRESULTAT2 = k.SZRESULTAT2.view();
        r.LSTYLE01 = k.LSTYLE01;
        r.LSTYLE02 = k.LSTYLE02;
        r.LSTYLE03 = k.LSTYLE03;
        r.LSTYLE04 = k.LSTYLE04;
        r.LSTYLE05 = k.LSTYLE05;
        r.LSTYLE06 = k.LSTYLE06;
        r.LSTYLE07 = k.LSTYLE07;
        r.LSTYLE08 = k.LSTYLE08;
        r.ID_SENT = k.ID_SENT;
        r.LLEVEL = 3;
        r.SZPRINTER = printer;
        r.LTYPE = k.LTYPE;
        // The position in qKVT leads from the row back to the receipt; it holds until that list is
        // changed, after which the grouping must be run again.
        r.PTR = int32_t(i);
        insert(r);
    }
    return 0;
}

std::string ExdMainLocals::logBlock() const {
    std::string block;
    for (const tqLog& l : exd.logLines())
        block += l.SZSTR.str() + "\r\n";
    return block;
}

int ExdMainLocals::saveLogToFile() const {
    std::string block = logBlock();
    // An empty log returns before the old file is removed, so the text saved earlier stays.
    if (block.empty())
        return 1;
    (void)fs::removeFile("qLog.txt");
    return fs::writeAll("qLog.txt", block) ? 0 : -1;
}

void ExdMainLocals::addToPrintBuffer(std::string_view text) {
    tqPrintBuff b;
    b.STR = text;
    qPrintBuff.add(b);
}

} // namespace tq

namespace tq {

report::Report ExdMainLocals::printBufferReport() const {
    report::Report r;
    r.title = "KVT-KFM";
    report::Font mono{"Courier New", 9};
    // An entry with empty text still gets its page, which then stays blank.
    for (const tqPrintBuff& b : qPrintBuff) {
        report::Page& p = r.addPage();
        int y = 500;
        std::string_view text = b.STR.view();
        while (!text.empty()) {
            // Splits at LF and drops a CR before it, so both line endings work. Lines are 150
            // units apart: the first at 500, the third at 800. An empty line takes up its step,
            // while a final line break adds none, because the remaining text is then empty.
            std::size_t eol = text.find('\n');
            std::string_view line = text.substr(0, eol);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            p.text(500, y, 0, 150, line, mono);
            y += 150;
            if (eol == std::string_view::npos)
                break;
            text.remove_prefix(eol + 1);
        }
    }
    return r;
}

} // namespace tq

namespace tq {

namespace {

// Calls fn(key, value) for every line of the text that holds ":".
template <class F> void eachKeyValue(std::string_view text, F fn) {
    while (!text.empty()) {
        // Ends a line at either CR or LF; a CR LF pair yields an empty line between them, which
        // has no colon and is passed over. The first colon splits, so "A:1:2" gives key "A" and
        // value "1:2". The key is trimmed, the value is not.
        std::size_t eol = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, eol);
        if (std::size_t colon = line.find(':'); colon != std::string_view::npos)
            fn(trim(line.substr(0, colon)), line.substr(colon + 1));
        if (eol == std::string_view::npos)
            break;
        text.remove_prefix(eol + 1);
    }
}

} // namespace

void ExdMainLocals::pfExportRows(const Queue<QKVT>& kvt, Queue<tqPfExportRow>& out) {
    out.free();
    static const std::string_view kLlc = "Общество с ограниченной ответственностью";
    for (const QKVT& k : kvt) {
        if (k.SZDESCR.view().rfind("ПФ:", 0) != 0 || k.FOK2 == 1)
            continue;
        tqPfExportRow r;
        std::string_view f3 = k.SZFILE3.view();
        std::string oper;
        // The fourth character gives the operation and the fifth its kind: "xxx02" becomes "откр.
        // вновь". Each length test guards the index below it, and an unknown character adds
        // nothing.
        if (f3.size() > 3) {
            if (f3[3] == '0')
                oper = "откр.";
            else if (f3[3] == '1')
                oper = "изм.";
            else if (f3[3] == '2')
                oper = "закр.";
        }
        if (f3.size() > 4) {
            if (f3[4] == '1')
                oper += " первич.";
            else if (f3[4] == '2')
                oper += " вновь";
            else if (f3[4] == '3')
                oper += " коррект.";
        }
        r.SZOPER = oper;
        eachKeyValue(k.SZBUFF3, [&](std::string_view key, std::string_view value) {
            if (key == "НомСч")
                r.SZACC = value;
            else if (key == "НаимНП" || key == "ФИОИП")
                r.SZNAME = value;
            else if (key == "ИНННП")
                r.SZINN = value;
            else if (key == "КППНП")
                r.SZKPP = value;
        });
        std::string errors;
        // The codes are joined in the order of the lines: "КодОшибки:12" followed by "КодРекв:5"
        // gives "12-5;", and further pairs are appended.
        eachKeyValue(k.SZBUFF2, [&](std::string_view key, std::string_view value) {
            if (key == "КодОшибки")
                errors += std::string(value);
            else if (key == "КодРекв")
                errors += "-" + std::string(value) + ";";
        });
        r.SZDESCR = errors;
        if (r.SZNAME.view().rfind(kLlc, 0) == 0)
            r.SZNAME = "ООО " + std::string(r.SZNAME.view().substr(kLlc.size()));
        out.add(r);
    }
}

} // namespace tq

namespace tq {

int ExdMainLocals::rex400Rescan(Queue<tqScannedFolder>& scanned) {
    // The queue is emptied first because the scan refills it from all folders together.
    exd.mFree_qAr_Main(kvt.qAr);
    scanned.free();
    auto scan = [&](std::string_view sendTo) {
        std::string n(trimRight(sendTo));
        if (n.empty())
            return;
        // A row is added for each folder tried, even when listing it fails, so this check also
        // keeps an unreadable folder from being tried twice. Names are compared exactly, with
        // case.
        for (const tqScannedFolder& s : scanned)
            if (s.SZNAME.view() == n)
                return;
        // For a send-to name "abc" the folder is the receive path followed by "\abc.in\". It is
        // created if missing, and the closing backslash lets the file name be appended directly.
        std::string folder =
            std::string(trimRight(exd.SZREX400_RECEIVE.view())) + "\\" + n + ".in\\";
        (void)fs::createFolders(folder);
        tqScannedFolder row;
        row.SZNAME = n;
        row.SZPATH = folder;
        std::string names;
        std::vector<fs::Entry> found;
        if (fs::list(folder, found, trimRight(exd.SZREX400_FILEMASK.view())))
            for (const fs::Entry& e : found) {
                if (e.info.attrib & fs::AttrDirectory)
                    continue;
                QAR a;
                std::string name(trimRight(e.name));
                a.NAME = name;
                a.SIZE = int32_t(e.info.size);
                a.DATE = e.info.date;
                a.TIME = e.info.time;
                a.SZFNFULL = folder + name;
                a.LORIGINSIZE = a.SIZE;
                kvt.qAr.add(a);
                names += e.name + "\r\n";
                ++row.LCOUNT;
            }
        row.SZFILES = names;
        scanned.add(row);
    };
    // A type without an ordinary send-to name is skipped entirely, its XML name included; an empty
    // XML name is dropped inside scan.
    if (exd.PQTYPE)
        for (const tqFormType& t : *exd.PQTYPE)
            if (!trimRight(t.SZSENDTO.view()).empty()) {
                scan(t.SZSENDTO.view());
                scan(t.SZSENDTOXML.view());
            }
    return int(scanned.records());
}

int ExdMainLocals::removeDeviceMappings(std::string_view device) {
    int removed = 0;
    // Each successful call takes away one definition and uncovers the one below. The first refusal
    // ends the loop, and the limit ends it should the calls go on succeeding.
    while (removed < 16 && fs::removeDrive(device, {}))
        ++removed;
    return removed;
}

} // namespace tq

namespace tq {

int ExdMainLocals::pfExportToExcel(std::string& fileName, int32_t mode) const {
    Queue<tqPfExportRow> rows;
    pfExportRows(kvt.qKVT, rows);
    exd.mInit();
    auto* writer = exd.service<ExdXls>();
    if (!writer)
        return EXD_NOT_AVAILABLE;
    // The writer pulls the rows one by one by position. The callback refers to the local queue, so
    // it may be used only during this call.
    return writer->mWriteFromQueue(
        fileName, descriptor<tqPfExportRow>(), rows.records(),
        [&rows](std::size_t pos) -> const void* { return rows.get(pos); }, "Список всь", mode);
}

int ExdMainLocals::setXmlDates() {
    exd.mInit();
    Queue<tqKlikoCode> codes;
    if (!exd.PCEXD_DEF || exd.PCEXD_DEF->mFillKlikoCodes(codes) == EXD_NOT_AVAILABLE)
        return EXD_NOT_AVAILABLE;
    int given = 0;
    for (const ZN_EXDList& f : qZN_EXDList) {
        // A date already present is left alone, which makes a repeated run harmless to forms that
        // have one. Only forms in the current list are visited, so with ONLYACTIVE on the inactive
        // ones are passed over.
        if (f.lDate1 != 0)
            continue;
        std::string_view code = trimRight(f.szCode.view());
        if (code.empty())
            continue;
        // Codes are compared without regard to case, and entries with no date are ignored; the
        // search goes on past them to a dated entry of the same code.
        for (const tqKlikoCode& c : codes)
            if (c.LDATE != 0 && equalNoCase1251(trimRight(c.SZCODE.view()), code)) {
                exd.journal().mUpdate_EXDList(f.ID, c.LDATE); // a failure is shown by the update
                ++given;
                break;
            }
    }
    // Reloading waits until the loop is over, since it rebuilds the very list the loop walks.
    loadForms();
    return given;
}

int ExdMainLocals::exportToJournal() {
    // The result is not tested here: a table whose file is unavailable shows up below as a failure
    // of its own.
    exd.journal().mOpenFiles();
    // Each table in the order of its first key; a record keeps its identifier.
    Queue<ZN_EXDList> forms = qZN_EXDList;
    forms.sortBy([](const ZN_EXDList& a, const ZN_EXDList& b) { return a.ID < b.ID; });
    Queue<ZN_EXDStep> steps = qdbEXDSteps;
    steps.sortBy([](const ZN_EXDStep& a, const ZN_EXDStep& b) { return a.ID < b.ID; });
    Queue<ZN_EXDSent> sent = qdbEXDSent;
    sent.sortBy([](const ZN_EXDSent& a, const ZN_EXDSent& b) { return a.ID < b.ID; });

    struct Failure {
        std::string caption, text;
    };
    std::vector<Failure> failures;
    // The boxes wait until the journal is let go.
    exd.journal().mWithJournal([&] {
        // Handles one table of any record type. The return leaves this table only, so the others
        // are still tried and at most one failure is noted per table.
        auto addAll = [&](int file, const auto& q, const char* what, const char* failed) {
            const std::string head = std::string(failed) + "||Подробности: " + what + " error = ";
            isam::IsamFile* f = exd.journal().file(file);
            if (!f) {
                failures.push_back({"Ошибка экспорта в TSP", head + "файл не открыт"});
                return;
            }
            for (const auto& rec : q)
                if (f->add(&rec) != isam::Ok) {
                    failures.push_back({"Ошибка экспорта в TSP", head + f->errorText()});
                    return;
                }
        };
        addAll(jfList, forms, "add(dbEXDList)",
               "Форма не записана в файл форм: перенос форм остановлен.");
        addAll(jfSteps, steps, "add(qdbEXDSteps)",
               "Шаг не записан в файл шагов: перенос шагов остановлен.");
        addAll(jfSent, sent, "add(qdbEXDSent)",
               "Отправленный документ не записан в файл отправленных документов: перенос "
               "отправленных документов остановлен.");
        return 0;
    });
    // Shown only now, because a message box inside the call above would hold the journal until the
    // user answered it.
    for (const Failure& f : failures)
        message(f.caption, f.text, Icon::Error);
    exd.journal().mCloseFiles();
    loadForms();
    std::string done = "Экспорт в TSP завершен.";
    done += failures.empty() ? " Ошибок нет!" : " Ошибок " + std::to_string(failures.size());
    message("Внимание!", done, Icon::Information);
    return int(failures.size());
}

} // namespace tq
