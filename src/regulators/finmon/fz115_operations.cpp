/*
 * Reads the operation files of a range of days into a tree of day, file and record rows, derives
 * each record's kind from its three codes, and lays out marked records as one-page certificates.
 * open() comes first: it finds the form, prepares the archive mask and fills the workbook indexes
 * that kindOf() looks texts up in. load() then rebuilds the tree, working out a kind once per
 * distinct set of codes. mark() leaves its choice as marks in `rows`, and certificates() takes
 * nothing but those marks, so print() has to run them in that order.
 */
#include "regulators/finmon/fz115_operations.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_records.h"
#include "formats/dbf.h"
#include "formats/xls/xlrun.h"
#include "formats/xls/xls_queue.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/finmon/finmon_windows.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tq::modules::finmon {

namespace {

// CP866 -> CP1251 byte by byte. The reader converts the fields it knows as texts; the row's two
// long texts are heap texts, so they are converted here, in place.
void fromOem(std::string& s) {
    // Built once, on the first call, by converting a string that holds each byte value at its own
    // index, so table[b] is the converted b. This relies on the conversion giving exactly one byte
    // for one byte.
    static const std::array<char, 256> table = [] {
        std::string all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[std::size_t(i)] = char(i);
        const std::string conv = cp866ToCp1251(all);
        std::array<char, 256> t{};
        std::copy_n(conv.begin(), 256, t.begin());
        return t;
    }();
    // The cast keeps the index in 0..255. Where char is signed, byte 0x80 would otherwise index at
    // -128.
    for (char& c : s)
        c = table[static_cast<unsigned char>(c)];
}

// Gives 0 for a blank or non-numeric code, so an absent code and a written "0" are the same to
// kindOf(). " 4005 " gives 4005.
int32_t opNumber(std::string_view s) {
    return std::atoi(trimmedBoth(s).c_str());
}

// Orders by the code as text, not as a number, so "1001" comes before "999". The sort is stable:
// rows with equal codes keep their workbook order, which decides the description used when the
// indexes are filled.
template <class T> void sortByFirst(Queue<T>& q) {
    std::vector<T> v(q.begin(), q.end());
    std::stable_sort(v.begin(), v.end(), [](const T& a, const T& b) {
        return std::string_view(a.SZCODE.view()) < std::string_view(b.SZCODE.view());
    });
    q.free();
    for (T& e : v)
        q.add(std::move(e));
}

} // namespace

// The default range is today and the seven days before it. load() takes both ends, so that is
// eight days.
cFz115Operations::cFz115Operations(cEXD& exd) : exd_(exd) {
    dateTo = today();
    dateFrom = dateTo - 7;
}

std::string cFz115Operations::workbookPath() const {
    return fs::withBackslash(fs::startFolder(), fs::kBackslash) + "Spr\\PNS_375P.xls";
}

bool cFz115Operations::open() {
    char name[256] = {};
    // formId is filled by this call, and 0 afterwards means that no form was found. Everything
    // below depends on it.
    exd_.journal().mGetFormByType_Short(4, formId, 1, name, sizeof name);
    if (formId == 0) {
        message("Сведения об операции",
                "Тип формы \"Росфинмониторинг\" не найден|Добавьте форму этого типа (или отметьте "
                "ее действующей) в окне \"EXD\" -> \"Список Форм\" и повторите.",
                Icon::Information);
        return false;
    }
    ZN_EXDList form;
    // A return of 0 means the record was read. On failure only the form's name is missing, and
    // opening goes on.
    if (exd_.journal().mGet_EXDList_rec(form, formId) == 0)
        formName = std::string(trimRight(form.szName.view()));
    exd_.mGetFSFMArhMask(formId, mask);
    mask = std::string(trimRight(mask));
    if (mask.empty()) {
        message("", "Шаг \"Переместить файл\" не найден");
        return false;
    }
    // The name token stands for one file, while this list needs all the files of a day, so its
    // first occurrence becomes a pattern. "A\~FileName~" turns into "A\~BankBIC5-9~?~d2~.*":
    // load() expands the tokens for each day, and the "?" and "*" are left for the folder listing.
    // A mask without the token is kept as it is.
    const std::string token = "~FileName~";
    if (const std::size_t at = mask.find(token); at != std::string::npos)
        mask.replace(at, token.size(), "~BankBIC5-9~?~d2~.*");
    // The result is ignored on purpose of the flow: without the workbook the operations can still
    // be listed, only without descriptions and names.
    readWorkbook();
    return true;
}

bool cFz115Operations::readWorkbook() {
    codes.free();
    signs.free();
    deps.free();
    const std::string path = workbookPath();
    if (!fs::exists(path)) {
        // Which file, in which folder, what it gives and how to get it back; the old words
        // stay as the detail line.
        message("Сведения об операции",
                "Не найден файл-справочник " + fs::nameOf(path) + " в папке " + fs::folderOf(path) +
                    "|Это классификатор \"Признаки, указывающие на необычный характер сделки\": "
                    "без него у операций не показываются описания кодов, признаков и "
                    "ответственные сотрудники подразделений.|Поместите файл в эту папку и "
                    "выберите в меню списка \"Перезагрузить справочники\"."
                    "||Подробности: Файл-справочник \"Признаки, указывающие на необычный "
                    "характер сделки (классификатор)\"|не найден:|" +
                    path,
                Icon::Warning);
        return false;
    }
    char sheet[64] = {};
    // The adapters write straight into the three member lists. The number after the sheet buffer
    // picks the sheet: 1 for codes, 2 for signs, 3 for departments.
    XlsQueue<tqPns375Code> v1(codes), v2(signs);
    XlsQueue<tqPns375Dep> v3(deps);
    xlRun::iReadInQueue(nullptr, path, v1, 0, "", sheet, sizeof sheet, 1, nullptr, 0);
    xlRun::iReadInQueue(nullptr, path, v2, 0, "", sheet, sizeof sheet, 2, nullptr, 0);
    xlRun::iReadInQueue(nullptr, path, v3, 0, "", sheet, sizeof sheet, 3, nullptr, 0);
    sortByFirst(codes);
    sortByFirst(signs);
    // emplace() keeps the first entry of a key, so of two rows with the same code the upper one in
    // the workbook wins. Keys are trimmed on both sides, and describe() trims its argument in the
    // same way, otherwise padded codes would not be found.
    codeIndex_.clear();
    signIndex_.clear();
    for (const tqPns375Code& e : codes)
        codeIndex_.emplace(trimmedBoth(e.SZCODE.view()), std::string(trimRight(e.SZDESCR.view())));
    for (const tqPns375Code& e : signs)
        signIndex_.emplace(trimmedBoth(e.SZCODE.view()), std::string(trimRight(e.SZDESCR.view())));
    // The department list is not sorted, but here too the first row of a repeated department wins.
    depIndex_.clear();
    for (const tqPns375Dep& d : deps)
        depIndex_.emplace(trimmedBoth(d.SZDEP.view()),
                          std::pair{std::string(trimRight(d.SZFIO1.view())),
                                    std::string(trimRight(d.SZFIO2.view()))});
    return true;
}

// The index is chosen by the address of the list, so `q` has to be the member `codes` or `signs`
// itself. A copy of `codes` would be looked up among the signs. An unknown code gives an empty
// text.
std::string cFz115Operations::describe(const Queue<tqPns375Code>& q, std::string_view code) const {
    const auto& index = &q == &codes ? codeIndex_ : signIndex_;
    const auto it = index.find(trimmedBoth(code));
    return it == index.end() ? std::string() : it->second;
}

// The name is matched exactly, including case. A department that is not in the workbook leaves
// both names as they were.
void cFz115Operations::department(tqFz115OpKind& k, std::string_view dep) const {
    const auto it = depIndex_.find(std::string(dep));
    if (it != depIndex_.end()) {
        k.SZFIO1 = it->second.first;
        k.SZFIO2 = it->second.second;
    }
}

// The result depends only on the three codes and the workbook indexes, which is what lets load()
// reuse it for records with equal codes. For example, VO 6001 with no DOP_V and PRIZ6001 1810
// gives the suspicion mark and department "Val".
tqFz115OpKind cFz115Operations::kindOf(std::string_view VO, std::string_view DOP_V,
                                       std::string_view PRIZ6001) const {
    tqFz115OpKind k;
    k.VO = trimRight(VO);
    k.DOP_V = trimRight(DOP_V);
    k.PRIZ6001 = trimRight(PRIZ6001);
    const int32_t vo = opNumber(VO), dop = opNumber(DOP_V), priz = opNumber(PRIZ6001);
    // Set ahead of the rules, so it holds whichever branch is taken below.
    k.datedBySend = vo == 8001 || vo == 6001;
    // Assigns the control text rather than adding to it, so it has to run before anything is
    // appended.
    auto control = [&] {
        k.CHECK_1_1 = 1;
        k.SZPRINTSTR11 = std::string(trimRight(VO)) + " " + describe(codes, VO);
    };
    // Calls control() first and then adds the second code on its own line: VO 4005 with DOP_V 4006
    // prints the description of 4005, then that of 4006.
    auto controlDop = [&] {
        control();
        k.SZPRINTSTR11 += "\r\n" + trimmedBoth(DOP_V) + " " + describe(codes, DOP_V);
    };
    auto suspicion = [&] {
        k.CHECK_1_3 = 1;
        k.SIGN = trimmedBoth(PRIZ6001) + " " + describe(signs, PRIZ6001) + "\r\n";
    };
    // The two ranges do not overlap, so at most one of the flags is set.
    const bool val = priz >= 1801 && priz <= 1899, oz = priz >= 1401 && priz <= 1499;
    if (dop == 0) {
        if ((vo >= 1001 && vo <= 1008) || (vo >= 4001 && vo <= 4008) ||
            (vo >= 5001 && vo <= 5008) || vo == 8001 || vo == 9001 || vo == 9002) {
            control();
            // The enclosing condition has already limited vo to the listed ranges, so an upper
            // bound is enough at each step. 5003 fails the first two tests and gives "Clients";
            // 9001 passes none and ends at "OZ". Widening the condition means checking this chain
            // as well.
            department(k, vo <= 1008   ? "Cash"
                          : vo <= 4008 ? "FSFM"
                          : vo <= 5008 ? "Clients"
                          : vo == 8001 ? ""
                                       : "OZ");
        } else if (vo == 6001) {
            suspicion();
            // 1850 goes to "Val", 1450 to "OZ", and a sign outside both ranges, such as 1501, to
            // "FSFM".
            department(k, val ? "Val" : oz ? "OZ" : "FSFM");
        } else {
            k.unclassified = true;
        }
        return k;
    }
    const bool v4005 = vo == 4005 || vo == 4006;
    // For these two operations the second code and the sign change nothing: control alone is
    // marked, as when DOP_V is absent.
    if (vo == 9001 || vo == 9002) {
        control();
        department(k, "OZ");
    } else if (priz == 0 && ((dop == 4006 && vo == 4005) || (dop == 4005 && vo == 4006) ||
                             (dop == 1008 && v4005) || (dop == 5007 && v4005))) {
        controlDop();
        department(k, "FSFM");
    } else if (dop == 6001 && (v4005 || vo == 5007)) {
        // Both marks are set here, since the operation is under control and suspicious at once.
        // 4005 with 6001 and sign 1450 goes to "OZ", while 5007 with the same two goes to
        // "Clients"; a sign of 18xx goes to "Val" in either case.
        if (val || oz) {
            control();
            suspicion();
            department(k, val ? "Val" : v4005 ? "OZ" : "Clients");
        }
    } else if (dop != 6001) {
        k.unclassified = true;
    }
    return k;
}

// Works on one row without the kind index. The counter grows with each call, so classifying the
// same unclassified row twice counts it twice.
void cFz115Operations::classify(tqFz115OpRow& r) {
    const tqFz115OpKind k = kindOf(r.VO.view(), r.DOP_V.view(), r.PRIZ6001.view());
    cFz115OpTree::apply(k, r);
    unclassified += k.unclassified;
}

void cFz115Operations::load() {
    rows.clear();
    // The index holds kind numbers handed out by `rows`, so the two are emptied together; a number
    // from an earlier load must not be used with the new tree. It also makes a reloaded workbook
    // take effect.
    kindIndex_.clear();
    unclassified = 0;
    // One row read from every table: the fields of the list, in its order, fill the row's fields
    // from NUMB_P on. Each record goes into the rows as it is read.
    tqFz115OpRow rec;
    std::string key;
    // One row object serves all the records, so the nine fields that a file supplies are reset
    // here. A value left from the previous record would otherwise show up in one that lacks the
    // field.
    auto clear = [&] {
        rec.NUMB_P = 0;
        rec.DATE_P = rec.DATA = rec.DATE_S = 0;
        for (auto* code : {rec.VO.data(), rec.DOP_V.data(), rec.PRIZ6001.data()})
            *code = 0;
        rec.DESCR_1.clear();
        rec.PRIM_1.clear();
    };
    auto add = [&] {
        fromOem(rec.DESCR_1.s);
        fromOem(rec.PRIM_1.s);
        // The codes as read are the key: their kind is worked out once.
        key.assign(rec.VO.view()).append(1, '|').append(rec.DOP_V.view());
        // The separator keeps different codes apart: "1" and "23" give "1|23", while "12" and "3"
        // give "12|3".
        key.append(1, '|').append(rec.PRIZ6001.view());
        auto it = kindIndex_.find(key);
        if (it == kindIndex_.end()) {
            const uint32_t kind = rows.addKind(kindOf(rec.VO, rec.DOP_V, rec.PRIZ6001));
            it = kindIndex_.emplace(key, kind).first;
        }
        rows.addRecord(rec, it->second);
        // Counted for each record although the kind is shared: five records with the same unknown
        // codes add five.
        unclassified += rows.kind(it->second).unclassified;
    };
    DbfQueueSink sink{&descriptor<tqFz115OpRow>(), &rec, clear, add};
    const int numbP = descriptor<tqFz115OpRow>().indexOf("NUMB_P");
    // The test for a positive day keeps an unset start date from running through the calendar:
    // with dateFrom at 0 nothing is read.
    for (int32_t day = dateFrom; day <= dateTo && day > 0; ++day) {
        std::string m = exd_.mExpandTokens(mask, formId, 0, day);
        // Splits the expanded mask at its last separator, which stays with the folder so that a
        // file name can be appended directly. "D:\A\12*.*" gives "D:\A\" and "12*.*"; a mask
        // without a separator gives an empty folder.
        const std::size_t cut = m.find_last_of("\\/");
        const std::string folder = cut == std::string::npos ? std::string() : m.substr(0, cut + 1);
        std::string pattern = cut == std::string::npos ? m : m.substr(cut + 1);
        if (exd_.FFSFM_NEW) {
            const std::string bic(trimRight(exd_.SZBANKBIC.view()));
            const std::string dd = dateText(day, "@d12", true).substr(6, 2);
            pattern += (bic.size() >= 9 ? bic.substr(4, 5) : bic) + "0" + dd + ".???";
        }
        // The listing's status is dropped, so a folder that cannot be read counts as a day without
        // files and does not stop the load.
        std::vector<fs::Entry> found, files;
        (void)fs::list(folder, found, pattern);
        for (const fs::Entry& e : found)
            if (!(e.info.attrib & fs::AttrDirectory))
                files.push_back(e);
        if (files.empty())
            continue;
        // Added only once the day is known to have files, so empty days leave no heading. Day,
        // file and records go in strictly in this order, since addRecord() is not told its parent
        // and mark() finds it by position.
        rows.addDay(dateText(day, "@d06.") + " " +
                    (exd_.PCIO ? exd_.PCIO->mDate2Words(day, 0) : std::string()));
        for (const fs::Entry& e : files) {
            const std::string path = folder + e.name;
            rows.addFile(e.name, path);
            cDBF().mDBF2Queue(path, sink, cDBF::kOem2Ansi, numbP,
                              "NUMB_P,DATE_P,DATA,DATE_S,VO,DOP_V,PRIZ6001,DESCR_1,PRIM_1");
            // The rows' room is bounded: past it the load fails whole.
            if (rows.full()) {
                // Fullness is tested after each whole file. The count is reset with the rows, and
                // the return also skips the summary box below.
                rows.clear();
                unclassified = 0;
                message("", "Слишком много записей для просмотра: сократите период", Icon::Warning);
                return;
            }
        }
    }
    // One box for the records no rule classifies, not one for each.
    if (unclassified)
        message("", "Записей без классификации (VO = ... не прописано! / Не задано!): " +
                        std::to_string(unclassified));
}

// Each call replaces the earlier marks, even when the new choice turns out empty.
std::size_t cFz115Operations::mark(Choice c, std::size_t pos) {
    rows.clearMarks();
    std::size_t count = 0;
    // The rows below a heading are those that follow it with a deeper level, so the walk ends at
    // the first row whose level is `stop` or less. Only level 3, the records, is marked.
    auto markFrom = [&](std::size_t from, int32_t stop) {
        for (std::size_t i = from; i <= rows.records() && rows.level(i) > stop; ++i)
            if (rows.level(i) == 3) {
                rows.mark(i);
                ++count;
            }
    };
    // Handled before the position is checked, because this choice needs no current row.
    if (c == Choice::All) {
        markFrom(1, 0);
        return count;
    }
    if (pos < 1 || pos > rows.records())
        return 0;
    const int32_t level = rows.level(pos);
    if (c == Choice::Current) {
        if (level == 3) {
            rows.mark(pos);
            count = 1;
        }
        return count;
    }
    const int32_t top = c == Choice::File ? 2 : 1;
    // A file choice made on a day row has no single file to take, so nothing is marked.
    if (level < top)
        return 0;
    std::size_t start = pos;
    // Climbs to the heading that owns the row. With levels 1,2,3,3,2,3 and position 4, a file
    // choice stops at row 2 and marks rows 3 and 4; a day choice stops at row 1 and marks 3, 4 and
    // 6.
    while (start > 1 && rows.level(start) > top)
        --start;
    markFrom(start + 1, top);
    return count;
}

report::Report cFz115Operations::certificates() const {
    report::Report r;
    r.title = "Справка об операции";
    const report::Font title{"Arial", 14, true}, plain{"Arial", 10}, fixed{"Courier New", 10};
    auto check = [](report::Page& p, int x, int y, bool on) {
        p.box(x, y, 160, 160);
        if (on)
            p.text(x, y - 10, 160, 170, "X", {"Arial", 10, true}, report::Align::Center);
    };
    for (std::size_t at = 1; at <= rows.records(); ++at) {
        if (rows.level(at) != 3 || !rows.marked(at))
            continue;
        const tqFz115OpRow& e = rows[at];
        report::Page& p = r.addPage();
        int y = 700;
        p.text(700, y, 6900, 300, "Сведения об операции", title, report::Align::Center);
        y += 500;
        // Moves the shared y down by the taller of the label and the body, plus a gap of 200. One
        // label line alone takes 390; with a body the height is at least 760, so it takes 960. The
        // blocks therefore have to be called in page order.
        auto block = [&](bool on, std::initializer_list<const char*> lines, std::string_view body) {
            check(p, 700, y, on);
            int h = 0;
            for (const char* l : lines) {
                p.text(1000, y + h, 3300, 190, l, plain);
                h += 190;
            }
            if (!body.empty())
                p.text(4400, y, 3300, std::max(h, 760), body, plain);
            y += std::max(h, body.empty() ? h : 760) + 200;
        };
        block(e.CHECK_1_1, {"операция, подлежащая обязательному контролю"}, e.SZPRINTSTR11.view());
        // This box is unticked on each certificate: kindOf() has no outcome for it.
        block(false,
              {"операция, в отношении которой возникают",
               "сомнения в части правомерности квалификации ее",
               "как операции, подлежащей обязательному контролю"},
              {});
        block(e.CHECK_1_3,
              {"операция, в отношении которой возникают",
               "подозрения, что она осуществляется в целях",
               "легализации (отмывания) доходов, полученных",
               "преступным путем, или финансирования терроризма"},
              e.SZPRINTSTR13.view());
        // The value stands beside the first label line, and only the label lines decide how far y
        // moves: two lines take 580.
        auto field = [&](std::initializer_list<const char*> lines, std::string_view value,
                         bool signature) {
            int h = 0;
            for (const char* l : lines) {
                p.text(700, y + h, 3600, 190, l, plain);
                h += 190;
            }
            p.text(4400, y, 3300, 190,
                   signature ? "___________________________/ " + std::string(value)
                             : std::string(value),
                   fixed);
            y += h + 200;
        };
        field({"Ф.И.О. сотрудника Банка, составившем сообщение", "об операции"}, e.SZFIO1.view(),
              true);
        field({"Ф.И.О. начальника сотрудника Банка, составившем", "сообщение об операции"},
              e.SZFIO2.view(), true);
        field({"Дата и время составления сообщения от операции"}, e.SZDATE.view(), false);
        field(
            {"Дата получения ответственным сотрудником", "(сотрудником УФМ) сообщения об операции"},
            "", false);
        field({"Решение  ответственного сотрудника", "(сотрудника УФМ). Дата принятия решения."},
              "", false);
        // The two decision boxes are fixed, with sending ticked and not sending clear; they do not
        // depend on the record.
        block(true, {"Направить сведения в уполномоченний орган"}, {});
        block(false, {"Не направлять сведения об операции", "в уполномоченных орган"}, {});
        field({"Мотивированное суждение ответственного",
               "сотрудника в случае не направления сведений", "об операции"},
              "", false);
        // The number sits at a fixed height, independent of y. With a text in the first block the
        // fields above end at 8340, well short of 11000.
        p.text(700, 11000, 6900, 190, std::to_string(int64_t(e.NUMB_P)), plain,
               report::Align::Right);
    }
    return r;
}

// Returns 0 whether or not anything was printed, so the result tells the caller nothing. The marks
// stay set afterwards.
int cFz115Operations::print(Choice c, std::size_t pos) {
    if (mark(c, pos) == 0) {
        message("", "Нет помеченных записей");
        return 0;
    }
    const report::Report r = certificates();
    if (FinmonWindows* w = FinmonWindows::bound())
        w->mPrintReport(r, printer, preview);
    return 0;
}

// Rows of other levels are ignored, since only a file row stands for a file that can be opened.
void cFz115Operations::browse(std::size_t pos) {
    if (rows.level(pos) == 2) {
        cstring<255> name = rows[pos].SZFN.view();
        cDBF().mBrowseDBF(name, cDBF::kBrowseReadOnly);
    }
}

int mFZ115_OperationsWindow(cEXD& exd) {
    exd.mLoadSettings();
    // The model lives on this stack frame and the window gets a reference to it, so the window
    // call must not return before the window has closed.
    cFz115Operations model(exd);
    if (!model.open())
        return 0;
    if (FinmonWindows* w = FinmonWindows::bound())
        w->mFz115OperationsWindow(model);
    return 0;
}

} // namespace tq::modules::finmon
