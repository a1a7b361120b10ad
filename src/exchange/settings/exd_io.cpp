// Journal upkeep: the five lists, their text export and import, and the repairs of the
// sent-reports file.
#include "exchange/settings/exd_io.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_windows.h"
#include "exchange/settings/exd_def.h"
#include "exchange/settings/exd_settings_windows.h"
#include "formats/xls/cxls.h"
#include "formats/xls/xlrun.h"
#include "formats/xls/xls_queue.h"
#include "platform/fs.h"
#include "platform/isam/isam_file.h"
#include "platform/status_window.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

namespace tq {

using isam::Ok;

namespace {

// Ties a list to its text file and journal file. The order of fields is the column order of the
// text, and the names are looked up in the record description, so they must match it exactly.
struct ListSpec {
    const char* title;
    const char* file;
    const char* dbLabel; // as the load's messages name the data file
    int journal;
    std::size_t threshold; // a line needs more fields than this
    std::vector<const char*> fields;
};

// Indexed by the list number, so the entries must stand in the order of the io constants. EXDStep
// has 11 fields and threshold 10, so a line needs all of them; EXDList has 18 and threshold 16, so
// a line of 17 without lDate1 can still load.
const ListSpec kSpecs[cEXD_IO::ioCount] = {
    {"EXDList",
     "Exp_ZN_EXDList.txt",
     "dbEXDList",
     jfList,
     16,
     {"ID", "szNumForm", "szName", "szCode", "szFN", "lType", "lAskDate", "szPerson", "szDescr",
      "lCountKVT", "szContacts", "lDOS", "lStatus", "fZeroStep", "lBankType", "lFlag", "lPeriod",
      "lDate1"}},
    {"EXDStep",
     "Exp_ZN_EXDStep.txt",
     "dbEXDStep",
     jfSteps,
     10,
     {"ID", "ID_List", "lSort", "lStep", "szStep", "szParam1", "szParam2", "szParam3", "lAskDate",
      "lStatus", "lFlag"}},
    {"EXDSent",
     "Exp_ZN_EXDSent.txt",
     "dbEXDSent",
     jfSent,
     10,
     {"ID",        "ID_List", "lCtrlSum", "OKUD",    "RNKO",    "DTMO",      "DTMF",
      "DTMR",      "DTMG",    "szSignBy", "szTIED1", "szTIED2", "szKVT1_FN", "szKVT2_FN",
      "szKVT3_FN", "lStatus", "szSentBy", "szStr",   "ID_GF",   "szDummy"}},
    {"EXDGF",
     "Exp_ZN_EXDGF.txt",
     "dbEXDGF",
     jfGF,
     4,
     {"ID", "lType", "lYear", "lMonth", "szFN", "szDummy"}},
    {"EXDKVT",
     "Exp_ZN_EXDKVT.txt",
     "dbEXDKVT",
     jfKVT,
     4,
     {"ID", "ID_Sent", "lTypeKVT", "szKVT", "szDummy"}},
};

// Export and import both build the name here, so a text is found again by its receipt ID. The
// number is padded to 11 places: 42 gives KVT_00000000042.txt.
std::string memoName(int32_t id) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "KVT_%011d.txt", id);
    return buf;
}

// Accepts an optional minus and decimal digits, nothing else: an empty string, a lone "-", a plus
// sign or a space is refused. On refusal out keeps its old value.
bool isWholeNumber(std::string_view s, int32_t& out) {
    std::size_t i = 0;
    bool neg = false;
    if (i < s.size() && s[i] == '-') {
        neg = true;
        ++i;
    }
    if (i == s.size())
        return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
        // Stops long digit strings before v can overflow. The limit is one above INT_MAX so that
        // the digits of -2147483648 get through to the sign step.
        if (v > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    if (neg)
        v = -v;
    // Catches 2147483648 without a minus, which the loop lets pass.
    if (v > INT_MAX || v < INT_MIN)
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

// One record of a list as a line of its text file (without the line end).
std::string lineOf(const RecordDesc& d, const void* rec, const ListSpec& s) {
    std::string line;
    for (std::size_t i = 0; i < s.fields.size(); ++i) {
        // Looked up by name, so the text keeps the column order of the spec even if the record's
        // own field order differs.
        int index = d.indexOf(s.fields[i]);
        const FlatField* f = d.at(index);
        std::string v = d.get(rec, index);
        if (i)
            line += '\t';
        // Only text fields can hold tabs or line ends that would split the line, so numbers go out
        // as they are.
        line += f && f->f->kind == Kind::CString ? cEXD_IO::mEscape(v) : v;
    }
    return line;
}

// Fills a cleared record from the fields of a line; "" when they fit, else what is wrong.
std::string fillFrom(const RecordDesc& d, void* rec, const ListSpec& s,
                     const std::vector<std::string_view>& fields) {
    // Stops at the shorter of the two, so fields absent from the end of a line keep the cleared
    // value the caller set up.
    for (std::size_t i = 0; i < s.fields.size() && i < fields.size(); ++i) {
        int index = d.indexOf(s.fields[i]);
        const FlatField* f = d.at(index);
        if (!f)
            continue;
        if (f->f->kind == Kind::CString) {
            std::string v = cEXD_IO::mUnescape(fields[i]);
            // The length is measured after unescaping, and one byte of the field is kept back for
            // the terminator: a field of size 9 takes at most 8 bytes.
            if (v.size() > f->f->size - 1)
                return std::string("поле ") + s.fields[i] + " длиннее " +
                       std::to_string(f->f->size - 1) + " знаков";
            d.set(rec, index, v);
        } else {
            int32_t n = 0;
            if (!isWholeNumber(fields[i], n))
                return std::string("поле ") + s.fields[i] + " - не число";
            // Goes through the parsed number, so "007" is stored as 7.
            d.set(rec, index, std::to_string(n));
        }
    }
    return {};
}

// Calls fn with the list's queue, whatever its record type.
template <class Fn> auto withList(cEXD_IO& io, int list, Fn&& fn) {
    // Anything unknown falls to the receipts, so callers check the list number first. The return
    // type is deduced, so fn must return the same type for all five queues.
    switch (list) {
    case cEXD_IO::ioList:
        return fn(io.qList);
    case cEXD_IO::ioStep:
        return fn(io.qStep);
    case cEXD_IO::ioSent:
        return fn(io.qSent);
    case cEXD_IO::ioGF:
        return fn(io.qGF);
    default:
        return fn(io.qKVT);
    }
}

} // namespace

int cEXD_IO::mInit() {
    FINIT = 1;
    return 0;
}

// Only the concrete class has the window method, hence the cast from the registered service. With
// no exchange object or a service of another class, the result is EXD_NOT_AVAILABLE.
int cEXD_Def::mMaintenanceWindow() {
    // The maintenance object is this subsystem's own (registered beside the settings handler).
    auto* io = dynamic_cast<cEXD_IO*>(PCEXD ? PCEXD->service<ExdIoService>() : nullptr);
    return io ? io->mMaintenanceWindow() : EXD_NOT_AVAILABLE;
}

int cEXD_IO::mMaintenanceWindow() {
    // The result is not looked at: the window opens even when a folder could not be created, and a
    // later read or write reports its own error.
    mPrepareFolders();
    ExdSettingsWindows* w = ExdSettingsWindows::bound();
    return w ? w->maintenanceWindow(*this) : 0;
}

const char* cEXD_IO::mListTitle(int list) {
    return list >= 0 && list < ioCount ? kSpecs[list].title : "";
}
const char* cEXD_IO::mExportFileName(int list) {
    return list >= 0 && list < ioCount ? kSpecs[list].file : "";
}

// Adds the trailing backslash to the base folder only; a sub that names a folder must bring its
// own, as "Exp\\" does.
std::string cEXD_IO::folder(std::string_view sub) const {
    std::string f = SZFOLDER;
    f = fs::withBackslash(f);
    return f + std::string(sub);
}

std::string cEXD_IO::mExportPath(int list) const {
    return folder("Exp\\") + mExportFileName(list);
}
// Import reads from imp while export writes to Exp, so an export is not picked up by mImportList
// until it is copied across.
std::string cEXD_IO::mImportPath(int list) const {
    return folder("imp\\") + mExportFileName(list);
}

// Both folders are tried even if the first fails; -1 means at least one is still absent.
int cEXD_IO::mPrepareFolders() {
    bool ok = true;
    for (const char* sub : {"imp\\", "Exp\\"}) {
        std::string f = folder(sub);
        if (!fs::isDir(f) && !fs::createFolders(f))
            ok = false;
    }
    return ok ? 0 : -1;
}

// ---- Text values
// ---------------------------------------------------------------------------------

namespace {
// The escape sequences, upper- or lower-case hex digits alike.
int escapeAt(std::string_view t, std::size_t i) {
    // A sequence takes four characters, so three more must follow position i. Only 09, 0A, 0D and
    // 5C count as sequences; \x41, for example, gives -1 and stays plain text.
    if (i + 3 >= t.size() || t[i] != '\\' || (t[i + 1] != 'x' && t[i + 1] != 'X'))
        return -1;
    char a = t[i + 2], b = t[i + 3];
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
    a = up(a);
    b = up(b);
    if (a == '0' && b == '9')
        return '\t';
    if (a == '0' && b == 'A')
        return '\n';
    if (a == '0' && b == 'D')
        return '\r';
    if (a == '5' && b == 'C')
        return '\\';
    return -1;
}
} // namespace

// A backslash is escaped only where it would read as the start of a sequence, so ordinary paths
// stay legible. C:\temp is unchanged, while the literal text \x09 becomes \x5Cx09, which mUnescape
// turns back into \x09 and not into a tab.
std::string cEXD_IO::mEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\t')
            out += "\\x09";
        else if (c == '\n')
            out += "\\x0A";
        else if (c == '\r')
            out += "\\x0D";
        else if (c == '\\' && escapeAt(text, i) >= 0)
            out += "\\x5C";
        else
            out += c;
    }
    return out;
}

// Works in a single pass and never looks at its own output again; otherwise a decoded backslash
// could join the characters after it into a new sequence.
std::string cEXD_IO::mUnescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        int c = escapeAt(text, i);
        if (c >= 0) {
            out += static_cast<char>(c);
            // Three here and one from the loop step over the four characters of the sequence.
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// ---- Lists
// ---------------------------------------------------------------------------------------

int cEXD_IO::mFillList(int list) {
    // An unknown list or a file that can't be opened gives -1 before the queue is emptied, so the
    // rows loaded earlier remain.
    if (list < 0 || list >= ioCount)
        return -1;
    cEXD& e = *PCEXD;
    const ListSpec& s = kSpecs[list];
    return e.journal().mWithJournal([&] {
        if (e.journal().mOpenFile(s.journal) != 0)
            return -1;
        isam::IsamFile* f = e.journal().file(s.journal);
        if (!f)
            return -1;
        // Receipts are kept in memory as tqIoKvt, which also carries the text from the record's
        // memo, so they can't share the generic loop below.
        if (list == ioKVT) {
            qKVT.free();
            ZN_EXDKvt r;
            f->setStart(1);
            while (f->next(&r) == Ok) {
                tqIoKvt k;
                k.ID = r.ID;
                k.ID_Sent = r.ID_Sent;
                k.lTypeKVT = r.lTypeKVT;
                k.szKVT = r.szKVT.view();
                k.szDummy = r.szDummy.view();
                // The memo is that of the record just read, so it has to be fetched before the
                // next call of next.
                k.szText = f->memo();
                qKVT.add(std::move(k));
            }
            return 0;
        }
        return withList(*this, list, [&](auto& q) {
            using T = typename std::decay_t<decltype(q)>::value_type;
            q.free();
            T r;
            // The sent reports in the order of the file, then by ID; the others by their key.
            f->setStart(list == ioSent ? 0 : 1);
            while (f->next(&r) == Ok)
                q.add(r);
            // Reading in file order gives no order by ID, so it is made here.
            if (list == ioSent)
                q.sortBy([](const T& a, const T& b) { return a.ID < b.ID; });
            return 0;
        });
    });
}

// Closes and reopens the files before reading. A list that fails does not stop the others; -1 says
// that at least one was not refreshed.
int cEXD_IO::mLoadAll() {
    cEXD& e = *PCEXD;
    e.journal().mCloseFiles();
    e.journal().mOpenFiles();
    int rc = 0;
    for (int l : {ioList, ioSent, ioStep, ioGF, ioKVT})
        if (mFillList(l) != 0)
            rc = -1;
    return rc;
}

// ---- Export
// --------------------------------------------------------------------------------------

int cEXD_IO::mExportList(int list) {
    if (list < 0 || list >= ioCount)
        return -1;
    const ListSpec& s = kSpecs[list];
    std::string path = mExportPath(list);
    std::string text;
    // The export writes what is in the queues, not what is in the data file, so the list must have
    // been filled before; an empty queue gives an empty text file.
    withList(*this, list, [&](auto& q) {
        using T = typename std::decay_t<decltype(q)>::value_type;
        const RecordDesc& d = descriptor<T>();
        for (const T& r : q)
            text += lineOf(d, &r, s) + "\r\n";
        return 0;
    });
    (void)fs::createFolders(folder("Exp\\"));
    // The text is assembled completely before it is written. The import relies on the CR LF after
    // the last line to tell a whole file from a cut one.
    if (!fs::writeAtomic(path, text)) {
        message("Журнал не выгружен", "Ошибка создания \"" + path + "\".", Icon::Error, BtnOk, BtnOk);
        return -1;
    }
    if (list != ioKVT)
        return 0;
    // Receipt texts, whole; a receipt without text leaves no file behind, so that an older
    // text of the same ID never comes back with a later load.
    std::string textFolder = folder("Exp\\Text\\");
    if (!fs::isDir(textFolder) && !fs::createFolders(textFolder)) {
        message("Журнал не выгружен", "Ошибка создания \"" + textFolder + "\".", Icon::Error, BtnOk, BtnOk);
        return -1;
    }
    // The first text that can't be written ends the export with -1; the list file and the texts
    // before it are already in place by then.
    for (const tqIoKvt& k : qKVT) {
        std::string name = textFolder + memoName(k.ID);
        if (k.szText.empty()) {
            if (fs::exists(name))
                (void)fs::removeFile(name);
            continue;
        }
        if (!fs::writeAtomic(name, k.szText)) {
            message("Журнал не выгружен", "Ошибка создания \"" + name + "\".", Icon::Error, BtnOk, BtnOk);
            return -1;
        }
    }
    return 0;
}

// Goes on after a failed list, so one unwritable file does not hold back the rest.
int cEXD_IO::mExportAll() {
    int rc = 0;
    for (int l : {ioList, ioStep, ioSent, ioGF, ioKVT})
        if (mExportList(l) != 0)
            rc = -1;
    return rc;
}

// ---- Import
// --------------------------------------------------------------------------------------

namespace {

// The size is checked before reading, so a file above cap is not brought into memory. tooBig lets
// the caller tell that case from a failed read, as both return a failed status.
Status readCapped(const std::string& path, std::size_t cap, std::string& out, bool& tooBig) {
    tooBig = false;
    fs::Info info;
    if (Status st = fs::stat(path, info); !st)
        return st;
    if (info.size > cap) {
        tooBig = true;
        return Status(8);
    }
    return fs::readAll(path, out);
}

} // namespace

// Returns 0 when loaded, 1 when the user declines, -1 for an unknown list, -2 when the text is
// refused, -3 when the data file can't be opened or cleared, and -4 when records can't be added or
// committed. The queues in memory are not refreshed, so a caller that shows them has to fill the
// list again.
int cEXD_IO::mImportList(int list, bool ask) {
    LLOADED = 0;
    LSKIPPED = 0;
    if (list < 0 || list >= ioCount)
        return -1;
    const ListSpec& s = kSpecs[list];
    std::string path = mImportPath(list);
    if (ask && message("Внимание!", "Вы уверены, загружая  даные из " + path + "?", Icon::Question,
                       BtnYes | BtnNo, BtnNo) != BtnYes)
        return 1;
    // The progress window "В работе": the path, then what the import is doing.
    std::unique_ptr<StatusWindow> status = ui().openStatus("В работе");
    // There may be no progress window at all, so updates go through this check.
    auto show = [&](std::string_view text) {
        if (status)
            status->setText(2, text);
    };
    if (status)
        status->setText(1, path);
    show(list == ioSent ? "Загрузка файла " + path : std::string("Загрузка файла"));
    // Used for the checks made before the data file is opened, so a refusal here leaves the old
    // records as they were. The progress window is closed first so that it does not stay up behind
    // the message.
    auto fail = [&](const std::string& text) {
        status.reset();
        message("Ошибка", text, Icon::Error, BtnOk, BtnOk);
        return -2;
    };

    // The whole text is read and checked before the data file is touched.
    std::string text;
    bool tooBig = false;
    // A missing file is refused here as unreadable. An existing empty file passes: it yields no
    // lines, and the import then leaves the list without records.
    if (!readCapped(path, kMaxTextFile, text, tooBig))
        return fail(tooBig ? "Файл слишком велик: " + path : "Не удалось прочитать файл " + path);
    // Every line the export writes ends with CR LF: a file that stops inside a line was cut,
    // and the record of that line would come in with what was cut off blank.
    if (!text.empty() && std::string_view(text).substr(
                             text.size() - std::min<std::size_t>(text.size(), 2)) != "\r\n")
        return fail(path + ": файл обрезан - последняя строка не закончена");
    // The views point into text, which must stay unchanged until the last line has been parsed.
    std::vector<std::string_view> lines;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(std::string_view(text).substr(pos, end - pos));
        // The final CR LF yields no extra empty line: "a", CR LF, "b", CR LF gives two lines. A
        // blank line in between counts as one field and ends up among the skipped.
        pos = end == text.size() ? end : end + 2;
    }

    // Every line of one export has the same fields. An older export may end its lines earlier
    // (its later fields come in blank, with a log line naming them); a line shorter than the
    // longest of its file was cut inside its record, and the import is refused, as it is for
    // two lines run together.
    std::size_t widest = 0;
    for (std::string_view line : lines) {
        // Tabs separate the fields, so a line has one field more than it has tabs. Tabs inside
        // values do not disturb the count, as the export writes them as \x09.
        std::size_t n = 1 + static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t'));
        widest = std::max(widest, n);
    }
    widest = std::min(widest, s.fields.size()); // longer lines are refused as run together

    // For receipts the columns are described by the in-memory row tqIoKvt; for the other lists the
    // journal's own record description serves directly.
    const RecordDesc& d =
        list == ioKVT ? descriptor<tqIoKvt>() : *journalFile(s.journal).table->record;
    // Raw bytes, as the record type differs by list. For receipts memos runs parallel to this
    // vector: text i belongs to record i.
    std::vector<std::vector<char>> records;
    std::vector<std::string> memos;
    std::set<int32_t> ids;
    show("Добавление записей");
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::string_view line = lines[n];
        // The bar moves on every 256th line, and on the last one so that it ends full.
        if (status && (n % 256 == 0 || n + 1 == lines.size()))
            status->setProgress(1, static_cast<long long>(n + 1),
                                static_cast<long long>(lines.size()));
        std::string where = path + ", строка " + std::to_string(n + 1) + ": ";
        if (line.size() > kMaxLine)
            return fail(where + "строка слишком длинная");
        std::vector<std::string_view> fields;
        std::size_t pos = 0;
        // Stops splitting one short of kMaxFields; whatever is left of the line then goes whole
        // into the last field.
        while (fields.size() + 1 < kMaxFields) {
            std::size_t tab = line.find('\t', pos);
            if (tab == std::string_view::npos)
                break;
            fields.push_back(line.substr(pos, tab - pos));
            pos = tab + 1;
        }
        fields.push_back(line.substr(pos));
        // More fields than a record has: two lines run together (a lost line end), whose
        // second record would be lost inside the first one's last field.
        if (fields.size() > s.fields.size())
            return fail(where + "полей больше, чем в записи (" + std::to_string(s.fields.size()) +
                        "): строки слиты");
        // Short lines are skipped and counted, not refused, and this comes before the comparison
        // with widest. In EXDGF, with 6 fields and threshold 4, a line of 4 is skipped, while a
        // line of 5 loads if no line is longer and is refused if another has 6.
        if (fields.size() <= s.threshold) {
            ++LSKIPPED;
            continue;
        }
        if (fields.size() < widest)
            return fail(where + "строка обрезана: полей " + std::to_string(fields.size()) +
                        ", в других строках файла " + std::to_string(widest));
        std::vector<char> rec(list == ioKVT ? sizeof(ZN_EXDKvt) : d.cppSize);
        std::string problem;
        // The line is parsed into the in-memory row first and then moved into the record type of
        // the data file, which is what add expects.
        if (list == ioKVT) {
            tqIoKvt k;
            problem = fillFrom(d, &k, s, fields);
            ZN_EXDKvt r;
            r.ID = k.ID;
            r.ID_Sent = k.ID_Sent;
            r.lTypeKVT = k.lTypeKVT;
            r.szKVT = k.szKVT.view();
            r.szDummy = k.szDummy.view();
            std::memcpy(rec.data(), &r, sizeof r);
            // The text file is named after the receipt's ID, so it is looked for only once the
            // line has parsed correctly.
            if (problem.empty()) {
                std::string memo;
                std::string memoPath = folder("imp\\Text\\") + memoName(k.ID);
                // A receipt without a text file is normal, since the export writes none for an
                // empty text; it comes in with an empty memo.
                if (fs::exists(memoPath) && !readCapped(memoPath, kMaxMemo, memo, tooBig))
                    return fail(
                        where +
                        (tooBig ? "текст квитанции слишком велик: " : "не удалось прочитать ") +
                        memoPath);
                // Added even when empty, to keep memos in step with records.
                memos.push_back(std::move(memo));
            }
        } else {
            // A cleared record of the file's own type.
            withList(*this, list, [&](auto& q) {
                using T = typename std::decay_t<decltype(q)>::value_type;
                // Constructs a default record inside the byte buffer, so that fields the line does
                // not supply hold their cleared values.
                new (rec.data()) T();
                return 0;
            });
            problem = fillFrom(d, rec.data(), s, fields);
        }
        if (!problem.empty())
            return fail(where + problem);
        int32_t id = 0;
        std::memcpy(&id, rec.data(), sizeof id); // ID is the first field of every record
        // insert reports false for an ID already in the set, so a repeated ID refuses the whole
        // file instead of leaving one of two records to win.
        if (!ids.insert(id).second)
            return fail(where + "ID " + std::to_string(id) + " уже встречался");
        records.push_back(std::move(rec));
    }

    // The file's records are replaced in one transaction.
    show("Создание индексов");
    cEXD& e = *PCEXD;
    std::string error;
    // From here on the data file changes. A failure inside the transaction rolls back, which
    // restores the removed records as well as dropping the new ones.
    int rc = e.journal().mWithJournal([&] {
        if (e.journal().mOpenFile(s.journal) != 0 || !e.journal().file(s.journal)) {
            error = std::string("Файл журнала не открыт: загрузка не выполнена.||Подробности: "
                                "Error create ") +
                    s.dbLabel;
            return -3;
        }
        isam::IsamFile* f = e.journal().file(s.journal);
        if (f->begin() != Ok) {
            error = std::string("Файл журнала не подготовлен: загрузка не выполнена."
                                "||Подробности: Error create ") +
                    s.dbLabel + " " + f->errorText();
            return -3;
        }
        std::vector<char> probe(f->table().record->cppSize + 64);
        f->setStart(0);
        // Removal acts on the record just read, so the old contents are walked in file order and
        // deleted one at a time.
        while (f->next(probe.data()) == Ok)
            if (f->remove() != Ok) {
                error = std::string("Прежние записи не удалены: загрузка не выполнена."
                                    "||Подробности: Error create ") +
                        s.dbLabel + " " + f->errorText();
                f->rollback();
                return -3;
            }
        for (std::size_t i = 0; i < records.size(); ++i) {
            // The memo has to be set before add, which stores it together with the record.
            if (list == ioKVT)
                f->setMemo(memos[i]);
            if (f->add(records[i].data()) != Ok) {
                error = std::string("Запись не добавлена: загрузка не выполнена.||Подробности: "
                                    "Arror append ") +
                        s.dbLabel + " " + f->errorText();
                f->rollback();
                return -4;
            }
        }
        if (f->commit() != Ok) {
            error = std::string("Записи не сохранены: загрузка не выполнена.||Подробности: "
                                "Arror append ") +
                    s.dbLabel + " " + f->errorText();
            f->rollback();
            return -4;
        }
        return 0;
    });
    // Closed before either message below appears.
    status.reset();
    if (rc != 0) {
        message("Ошибка", error, Icon::Error, BtnOk, BtnOk);
        return rc;
    }
    // Set only after a successful commit, so it stays 0 for a refused or rolled-back import.
    LLOADED = static_cast<int32_t>(records.size());
    // Names the columns that no line of this file had. If all EXDList lines had 17 fields, the log
    // would name lDate1. With no records loaded there is nothing to report.
    if (!records.empty() && widest < s.fields.size()) {
        std::string missing;
        for (std::size_t i = widest; i < s.fields.size(); ++i)
            missing += std::string(missing.empty() ? "" : ", ") + s.fields[i];
        e.mLog(path + ": в строках нет полей " + missing + " - они загружены пустыми", 1);
    }
    if (LSKIPPED)
        message("Внимание!",
                "Загружено записей: " + std::to_string(LLOADED) +
                    "|Пропущено строк (мало полей): " + std::to_string(LSKIPPED),
                Icon::Warning, BtnOk, BtnOk);
    return 0;
}

// ---- Other exports
// -------------------------------------------------------------------------------

int cEXD_IO::mExcelList() {
    std::string reports = folder("reports\\");
    if (!fs::isDir(reports) && !fs::createFolders(reports)) {
        message("Список не выгружен в Excel", "Ошибка создания \"" + reports + "\".", Icon::Error, BtnOk, BtnOk);
        return -1;
    }
    // These wrap the queues for the writer and are passed on by pointer, so they must live until
    // iWriteQueues returns.
    XlsQueue<ZN_EXDList> list(qList);
    XlsQueue<ZN_EXDStep> step(qStep);
    XlsQueue<ZN_EXDSent> sent(qSent);
    XlsQueue<ZN_EXDGF> gf(qGF);
    XlsQueue<tqIoKvt> kvt(qKVT);
    // The order must follow the list numbers, because the sheet titles come from mListTitle with
    // the same index.
    const XlsQueueView* views[ioCount] = {&list, &step, &sent, &gf, &kvt};
    XlsSheetDesc sheets[ioCount];
    for (int l = 0; l < ioCount; ++l) {
        sheets[l].PSZSHEETNAME = mListTitle(l);
        sheets[l].PQQUEUE = views[l];
        sheets[l].FLAG = 1;
        sheets[l].VISIBLE = 1;
    }
    XlsBookDesc book;
    book.FN = reports + "ZN_EXDAll.xls";
    book.DEFFONT = "Courier New";
    cXLS x;
    int32_t rc = xlRun::iWriteQueues(&x, &book, ioCount, sheets);
    if (rc != 0)
        message("Список не выгружен в Excel", "Ошибка создания \"" + book.FN + "\".", Icon::Error, BtnOk, BtnOk);
    return rc;
}

// Dumps a journal file straight from disk, so the queues need not be loaded and are not changed.
// The text goes beside the data file under its name plus .txt. With its header of labels and a tab
// after each value, this is not the layout mImportList reads.
int cEXD_IO::mExportFile2Txt(int journalFile) {
    cEXD& e = *PCEXD;
    std::string target;
    std::string out;
    int64_t count = 0;
    int rc = e.journal().mWithJournal([&] {
        if (e.journal().mOpenFile(journalFile) != 0 || !e.journal().file(journalFile))
            return -1;
        isam::IsamFile* f = e.journal().file(journalFile);
        const RecordDesc& d = *f->table().record;
        target = e.journal().mJournalPath(journalFile) + ".txt";
        // Fields are numbered from 1 here, unlike the zero-based field names in ListSpec.
        for (std::size_t i = 1; i <= d.count(); ++i)
            out += d.at(static_cast<int>(i))->f->label + "\t";
        out += "\t\r\n";
        std::vector<char> rec(d.cppSize);
        f->setStart(0);
        while (f->next(rec.data()) == Ok) {
            std::string line;
            for (std::size_t i = 1; i <= d.count(); ++i)
                line += mEscape(d.get(rec.data(), static_cast<int>(i))) + "\t";
            line += "\t";
            // Long lines are cut to 8095 bytes, so the last value shown may be incomplete; the
            // record still counts.
            if (line.size() > 8095)
                line.resize(8095);
            out += line + "\r\n";
            ++count;
        }
        return 0;
    });
    // No message is shown when the journal can't be opened; the caller has only the return code.
    if (rc != 0)
        return rc;
    if (!fs::writeAtomic(target, out)) {
        message("Журнал не выгружен", "Ошибка создания \"" + target + "\".", Icon::Error, BtnOk, BtnOk);
        return -1;
    }
    message("", target + "|Записей: " + std::to_string(count), Icon::Information, BtnOk, BtnOk);
    return 0;
}

// Handles the jfList file alone and reads it from disk. It announces the record count first and
// writes the text afterwards, so a write error can follow the first message.
int cEXD_IO::mTps2Txt() {
    cEXD& e = *PCEXD;
    std::string out;
    int64_t count = 0;
    std::string name;
    int rc = e.journal().mWithJournal([&] {
        if (e.journal().mOpenFile(jfList) != 0 || !e.journal().file(jfList))
            return -1;
        isam::IsamFile* f = e.journal().file(jfList);
        name = e.journal().mJournalPath(jfList);
        count = f->records();
        const RecordDesc& d = *f->table().record;
        for (std::size_t i = 1; i <= d.count(); ++i)
            out += d.at(static_cast<int>(i))->f->label + "\t";
        out += "\t\r\n";
        ZN_EXDList r;
        f->setStart(0);
        while (f->next(&r) == Ok) {
            // Runs one past the last field to add an empty closing column, matching the extra tab
            // of the header.
            for (std::size_t i = 1; i <= d.count() + 1; ++i) {
                std::string v = i <= d.count() ? mEscape(d.get(&r, static_cast<int>(i))) : "";
                // A quote inside a value is doubled, so that the value can be read back.
                std::string q;
                // A value a"b is written as "a""b" and followed by a comma.
                for (char c : v)
                    q += c == '"' ? std::string("\"\"") : std::string(1, c);
                out += "\"" + q + "\",";
            }
            out += "\r\n";
        }
        return 0;
    });
    if (rc != 0)
        return rc;
    message("", name + "|Записей: " + std::to_string(count), Icon::Information, BtnOk, BtnOk);
    std::string target = folder("TPS2TXT\\") + journalFile(jfList).fileName + ".txt";
    (void)fs::createFolders(folder("TPS2TXT\\"));
    if (!fs::writeAtomic(target, out)) {
        message("Журнал не выгружен", "Ошибка создания \"" + target + "\".", Icon::Error, BtnOk, BtnOk);
        return -1;
    }
    message("", "Журнал выгружен в файл " + target, Icon::Information, BtnOk, BtnOk);
    return 0;
}

// ---- Repairs
// -------------------------------------------------------------------------------------

int32_t cEXD_IO::mTect() {
    cEXD& e = *PCEXD;
    e.journal().mCloseFiles();
    e.journal().mOpenFiles();
    int32_t next = e.journal().mWithJournal([&] {
        isam::IsamFile* f = e.journal().file(jfSent);
        if (!f)
            return 1;
        ZN_EXDSent r;
        // Positions after the highest key and steps back once, so the last ID is found without
        // reading the whole file. With a last ID of 120 the answer is 121; an empty or unopened
        // file gives 1. The number is only reported, not reserved.
        f->setEnd(1);
        return f->previous(&r) == Ok ? r.ID + 1 : 1;
    });
    message("Следующий номер записи",
            "Следующий номер записи журнала отправленных: " + std::to_string(next),
            Icon::Information, BtnOk, BtnOk);
    return next;
}

// Returns 1 only when the record was deleted; an unknown ID, a declined question and a failed
// delete all give 0.
int cEXD_IO::mDeleteSent(int32_t id) {
    cEXD& e = *PCEXD;
    // Checks that the record exists before the user is asked, so that the question is not put for
    // an ID that isn't there.
    int found = e.journal().mWithJournal([&] {
        isam::IsamFile* f = e.journal().mOpenFile(jfSent) == 0 ? e.journal().file(jfSent) : nullptr;
        ZN_EXDSent k;
        k.ID = id;
        return f && f->get(1, &k) == Ok ? 1 : 0;
    });
    if (!found) {
        message("Запись не удалена", "Ошибка получения записи ID = " + std::to_string(id), Icon::Error, BtnOk,
                BtnOk);
        return 0;
    }
    if (message("Внимание!",
                "Удалить запись " + std::to_string(id) +
                    " журнала отправленных?||Подробности: Удалить запись ZN_EXDSent.ID =  " +
                    std::to_string(id) + "?",
                Icon::Question, BtnYes | BtnNo, BtnNo) != BtnYes)
        return 0;
    std::string error;
    // The question is asked outside the journal call, so the record is looked up afresh here;
    // remove needs it as the current record, and it may have gone in the meantime.
    int rc = e.journal().mWithJournal([&] {
        isam::IsamFile* f = e.journal().file(jfSent);
        ZN_EXDSent k;
        k.ID = id;
        if (!f || f->get(1, &k) != Ok || f->remove() != Ok) {
            error = f ? f->errorText() : std::string("dbEXDSent");
            return 0;
        }
        return 1;
    });
    if (!rc) {
        message("Ошибка журнала обмена", error, Icon::Error, BtnOk, BtnOk);
        return 0;
    }
    // Rereads all five lists, so references the caller held into the queues are no longer valid.
    mLoadAll();
    return 1;
}

int cEXD_IO::mRebuildSent() {
    cEXD& e = *PCEXD;
    // The keys of the store are kept whole by every write; closing and opening the file again
    // is all a rebuild needs.
    e.journal().mWithJournal([&] {
        if (isam::IsamFile* f = e.journal().file(jfSent))
            f->close();
        // The file was closed directly, so the journal's own mark for it is cleared by hand before
        // it is opened again.
        e.journal().FOPENED_SENT = 0;
        return 0;
    });
    e.journal().mCloseFiles();
    e.journal().mOpenFile_Sent();
    message("Перестроение журнала отправленных",
            "Журнал отправленных перестроен.||Подробности: build(dbEXDSent) завершено",
            Icon::Information, BtnOk, BtnOk);
    return 0;
}

int32_t cEXD_IO::mCorrectRNKO() {
    cEXD& e = *PCEXD;
    std::string error;
    int32_t count = e.journal().mWithJournal([&] {
        if (e.journal().mOpenFile(jfSent) != 0 || !e.journal().file(jfSent))
            return -1;
        isam::IsamFile* f = e.journal().file(jfSent);
        f->begin();
        int32_t n = 0;
        ZN_EXDSent r;
        f->setStart(0);
        while (f->next(&r) == Ok) {
            // Only records of list 61 with exactly five characters are changed: 12345 becomes
            // 1234. A second run finds four characters and changes nothing, so the repair can be
            // repeated.
            if (r.ID_List != 61 || r.RNKO.size() != 5)
                continue;
            r.RNKO = r.RNKO.view().substr(0, 4);
            // One failed write undoes the corrections already made in this run, so the result is
            // either the full count or -1 with nothing changed.
            if (f->put(&r) != Ok) {
                error = f->errorText();
                f->rollback();
                return -1;
            }
            ++n;
        }
        if (f->commit() != Ok) {
            error = f->errorText();
            f->rollback();
            return -1;
        }
        return static_cast<int>(n);
    });
    if (count < 0) {
        message("Записи не исправлены",
                "Записи журнала отправленных не исправлены: запись в журнал не удалась.|" +
                    error + "||Подробности: put dbEXDSent, EXDSent_Correct_RNKO",
                Icon::Error, BtnOk, BtnOk);
        return -1;
    }
    message("", "Исправлено " + std::to_string(count) + " записей", Icon::Information, BtnOk,
            BtnOk);
    return count;
}

// Finds the record by its old ID and writes it back with both a new ID and a new ID_List; to
// change only one, pass the present value for the other.
int cEXD_IO::mCorrectSentId(int32_t id, int32_t newId, int32_t newIdList) {
    cEXD& e = *PCEXD;
    std::string error;
    int rc = e.journal().mWithJournal([&] {
        if (e.journal().mOpenFile(jfSent) != 0 || !e.journal().file(jfSent))
            return -1;
        isam::IsamFile* f = e.journal().file(jfSent);
        ZN_EXDSent r;
        r.ID = id;
        if (f->get(1, &r) != Ok) {
            error = "Ошибка чтения записи из файла " + f->errorText();
            // -2 marks a failed lookup, so that the message can differ from that of a failed
            // write; callers see -1 for both.
            return -2;
        }
        r.ID = newId;
        r.ID_List = newIdList;
        if (f->put(&r) != Ok) {
            error = f->errorText();
            return -1;
        }
        return 0;
    });
    if (rc == -2) {
        message("Запись не обновлена", error, Icon::Error, BtnOk, BtnOk);
        return -1;
    }
    if (rc != 0) {
        message("Ошибка записи", "Запись журнала отправленных не обновлена: " + error, Icon::Error,
                BtnOk, BtnOk);
        return -1;
    }
    message("", "Занись обновлениа", Icon::Information, BtnOk, BtnOk);
    // The loaded queue is corrected in place instead of being read again. The row keeps its
    // position until mFillList next sorts the list by ID.
    for (ZN_EXDSent& s : qSent)
        if (s.ID == id) {
            s.ID = newId;
            s.ID_List = newIdList;
        }
    return 0;
}

} // namespace tq
