/*
 * Loads PNU workbooks into one list sorted by INN and finds payment parties in it. mLoadPNUList
 * fills the shared list once, and find depends on its sort order for a binary search. mCheckPNU
 * and mCheckPaymentsPNU use find under the owner's lock and treat an empty list as no hits, so
 * loading has to come first. A separate helper at the end adds a payment field's name to its
 * number.
 */
#include "ufebs/workplace/pnu_list.h"

#include "formats/xls/xlrun.h"
#include "formats/xls/xls_queue.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/workplace/workplace_lists.h"
#include "ufebs/workplace/workplace_windows.h"

#include <algorithm>

namespace tq {

namespace {

// A workbook row: number, name, OGRN, INN, registration date, group.
struct tqPNUXls {
    cstring<31> NN;
    cstring<255> SZNAME;
    cstring<31> SZOGRN;
    cstring<31> SZINN;
    cstring<31> DDATEREG;
    cstring<31> LGROUP;
};

TQ_RECORD(tqPNUXls, TQ_FIELD(NN), TQ_FIELD(SZNAME), TQ_FIELD(SZOGRN), TQ_FIELD(SZINN),
          TQ_FIELD(DDATEREG), TQ_FIELD(LGROUP))

bool byInn(const tqPNU& a, const tqPNU& b) {
    // This order must match the comparison in find, which is by text and not by number: \"10\"
    // sorts before \"9\".
    return a.SZINN.view() < b.SZINN.view();
}

struct FieldName {
    int no;
    const char* name;
};
// Each name starts with a space because it is appended directly to the number.
constexpr FieldName kFieldNames[] = {
    {3, " Номер расчетного документа"},
    {4, " Дата выписки расчетного документа"},
    {5, " Вид платежа"},
    {7, " Сумма"},
    {8, " Наименование плательщика"},
    {9, " Лицевой счет плательщика"},
    {11, " БИК банка плательщика"},
    {12, " К\\С банка плательщика"},
    {14, " БИК банка получателя"},
    {15, " К\\С банка получателя"},
    {16, " Наименование получателя "},
    {17, " Лицевой счет получателя"},
    {18, " Вид операции"},
    {21, " Очередность платежа"},
    {24, " Назначение платежа"},
    {35, " Условие оплаты"},
    {36, " Срок для акцепта"},
    {37, " Дата отсылки"},
    {48, " Дата представления в банк"},
    {60, " ИНН плательщика"},
    {61, " ИНН получателя"},
    {62, " Поступило в банк плательщика"},
    {63, " Дата помещения в картотеку"},
    {71, " Списано со счета плательщика"},
    {101, " Статус составителя расчетного документа"},
    {102, " КПП плательщика"},
    {103, " КПП получателя"},
    {104, " Код бюджетной классификации"},
    {105, " Код ОКАТО"},
    {106, " Основание налогового платежа"},
    {107, " Налоговый период"},
    {108, " Номер налогового документа"},
    {109, " Дата налогового документа"},
    {110, " Тип налогового платежа"},
    {240, " Признак системы обработки"},
};

} // namespace

int PnuList::mReadPNUFile(cUFEBC& u, Queue<tqPNU>& list, std::string_view file) {
    (void)u;
    // A filled list is left untouched and counts as success, so a caller reading several files
    // needs an empty queue for each.
    if (!list.empty())
        return 0;
    if (!fs::exists(file)) {
        message("Внимание!", "Файл не найден " + std::string(file), Icon::Warning);
        return -1;
    }
    Queue<tqPNUXls> rows;
    XlsQueue<tqPNUXls> view(rows);
    char sheet[64] = {};
    xlRun::iReadInQueue(nullptr, file, view, 0, "", sheet, sizeof sheet, 1, nullptr, 0);
    // The first row holds the column titles.
    bool first = true;
    for (const tqPNUXls& x : rows) {
        if (first) {
            first = false;
            continue;
        }
        tqPNU r;
        r.NN = edParseWhole(trim(x.NN.view()));
        r.SZNAME = x.SZNAME.view();
        r.SZOGRN = trimRight(x.SZOGRN.view());
        r.SZINN = trimRight(x.SZINN.view());
        r.DDATEREG = x.DDATEREG.view();
        r.LGROUP = edParseWhole(trim(x.LGROUP.view()));
        // The source file is kept in every row, so a hit can name the workbook it came from.
        r.SZFULLNAME = file;
        // A row without INN can never match a payment; one with an INN but no OGRN still can.
        if (trim(r.SZINN.view()).empty())
            continue;
        list.add(r);
    }
    list.sortBy(byInn);
    return 0;
}

// No path or an unreadable folder still returns 0 and leaves the list empty. As only a non-empty
// list stops the load, the next call tries again.
int PnuList::mLoadPNU(cUFEBC& u, Queue<tqPNU>& list) {
    if (!list.empty())
        return 0;
    std::string dir(trim(u.SZPNUPATH.view()));
    if (dir.empty())
        return 0;
    dir = fs::withBackslash(dir);
    std::vector<fs::Entry> files;
    if (!fs::list(dir, files, "pnu*.xls").ok())
        return 0;
    // Sorting by name, then date and time, makes the reading order independent of the order in
    // which the folder is listed.
    std::stable_sort(files.begin(), files.end(), [](const fs::Entry& a, const fs::Entry& b) {
        return std::tie(a.name, a.info.date, a.info.time) <
               std::tie(b.name, b.info.date, b.info.time);
    });
    for (const fs::Entry& e : files) {
        if (e.info.attrib & fs::AttrDirectory)
            continue;
        // A fresh queue is needed for each file, since mReadPNUFile does nothing with one that has
        // rows.
        Queue<tqPNU> one;
        mReadPNUFile(u, one, dir + e.name);
        for (const tqPNU& r : one)
            list.add(r);
    }
    // Each file is sorted only within itself. Joining 10, 30 with 20 gives 10, 30, 20, which would
    // break the binary search in find.
    list.sortBy(byInn);
    return 0;
}

int PnuList::mLoadPNUList(cUFEBC& u) {
    std::lock_guard lock(u.ownerLock());
    return mLoadPNU(u, workplaceLists(u).PQPNU);
}

// Takes no lock itself. The pointer leads into the shared list, so the caller must hold the
// owner's lock for as long as it uses the record. The INN must match exactly, so callers trim it
// first.
const tqPNU* PnuList::find(cUFEBC& u, std::string_view inn) {
    const auto& v = workplaceLists(u).PQPNU.items();
    auto it = std::lower_bound(v.begin(), v.end(), inn, [](const tqPNU& r, std::string_view k) {
        return r.SZINN.view() < k;
    });
    return it != v.end() && it->SZINN.view() == inn ? &*it : nullptr;
}

// The result is a bit mask: 1 for the first INN, 2 for the second, 3 for both. It does not load
// the list, so an empty one gives 0.
int PnuList::mCheckPNU(cUFEBC& u, std::string_view inn1, std::string_view inn2) {
    std::lock_guard lock(u.ownerLock());
    if (workplaceLists(u).PQPNU.empty())
        return 0;
    int r = 0;
    if (!trim(inn1).empty() && find(u, trim(inn1)))
        r |= 1;
    if (!trim(inn2).empty() && find(u, trim(inn2)))
        r |= 2;
    return r;
}

int PnuList::mShowPNU(cUFEBC& u) {
    mLoadPNUList(u);
    WorkplaceWindows* w = WorkplaceWindows::bound();
    return w ? w->pnuWindow(u) : UFEBS_NOT_AVAILABLE;
}

int PnuList::mCheckPaymentsPNU(cUFEBC& u, Queue<tqPartyHit>& hits) {
    std::lock_guard lock(u.ownerLock());
    // Old hits are removed before the early return, so the caller never sees those of a previous
    // run.
    hits.free();
    if (workplaceLists(u).PQPNU.empty() || !u.PQED1__)
        return 0;
    for (const tqED1__& p : *u.PQED1__) {
        const EdAny& a = p.SZBUFFER;
        if (!a)
            continue;
        // Payer and payee are checked separately, so one payment can produce two hits, and the
        // returned count is of hits rather than payments.
        for (int side = 0; side < 2; ++side) {
            const std::string g = side == 0 ? "GPAYER" : "GPAYEE";
            // Reads a field of the current side by its path, for example GPAYER/INN or
            // GPAYEE/GBANK/BIC, through the type table of the stored message.
            const auto v = [&](std::string_view f) {
                return edValueText(*a.type->table, a.rec.get(), g + "/" + std::string(f));
            };
            const std::string inn(trim(v("INN")));
            // An empty INN is not searched for and counts as no hit.
            const tqPNU* r = inn.empty() ? nullptr : find(u, inn);
            if (!r)
                continue;
            tqPartyHit h;
            h.SZSTR = side == 0 ? "Плательщик" : "Получатель";
            h.SZGROUP = std::to_string(r->LGROUP);
            h.SZINN = inn;
            h.SZOGRN = r->SZOGRN.view();
            h.SZNAMEPNU = r->SZNAME.view();
            h.SZNAMEPP = cUFEBC::decodeEntities(v("NAME"));
            h.SZACC = v("PERSONALACC");
            const std::string bic = v("GBANK/BIC");
            std::string bank;
            u.mGetBankNameByBIC(bic, bank);
            h.SZBIC = bic;
            h.SZBANK = bic + " " + bank;
            h.SZFILE = r->SZFULLNAME.view();
            h.LNREC = r->NN;
            h.SZDOCNN = std::to_string(p.ACCDOCNO);
            h.LDOCDATE = p.ACCDOCDATE;
            h.RSUM = p.SUM.v;
            h.SZDEST = cUFEBC::decodeEntities(p.PURPOSE.view());
            h.EDAUTHOR = p.EDAUTHOR.view();
            h.EDDATE = p.EDDATE;
            h.EDNO = p.EDNO;
            hits.add(h);
        }
    }
    return static_cast<int>(hits.records());
}

int PnuList::mGetEPDFieldName(std::size_t width, std::string& text) {
    const std::string_view t = trim(text);
    // Only one to four digits are accepted, which also keeps std::stoi within range. Text that
    // already has a name appended contains other characters, so a second call leaves it unchanged.
    if (t.empty() || t.find_first_not_of("0123456789") != std::string_view::npos || t.size() > 4)
        return 0;
    const int no = std::stoi(std::string(t));
    for (const FieldName& f : kFieldNames)
        if (f.no == no) {
            // The original text is kept and extended, so \"5\" becomes \"5 Вид платежа\". An
            // unknown number stays as it was.
            text += f.name;
            // A width of 0 means no limit; otherwise the cut counts the string's char units,
            // number included.
            if (width && text.size() > width)
                text.resize(width);
            break;
        }
    return 0;
}

} // namespace tq
