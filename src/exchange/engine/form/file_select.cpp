#include "exchange/engine/form/file_select.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/fsfm_file_kind.h"
#include "formats/dbf.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>

namespace tq {

namespace {

// Largest UCH_F2 text read: a founders list is a few kilobytes.
constexpr std::size_t kMaxUchText = 16u << 20;
constexpr std::size_t kUchFields = 48;
constexpr std::size_t kUchFieldSize = 64;

// A decimal text ("12.5", "-3,25") in ten-thousandths; 0 when it is not a number.
int64_t tenThousandths(std::string_view s) {
    s = trim(s);
    bool neg = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        neg = s[0] == '-';
        s.remove_prefix(1);
    }
    int64_t whole = 0, frac = 0;
    int fracDigits = 0;
    bool point = false;
    for (char c : s) {
        if (c == '.' || c == ',') {
            if (point)
                return 0;
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (!point) {
                if (whole > 100000000000000LL)
                    return 0;
                whole = whole * 10 + (c - '0');
            } else if (fracDigits < 4) {
                frac = frac * 10 + (c - '0');
                ++fracDigits;
            }
        } else {
            return 0;
        }
    }
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    int64_t v = whole * 10000 + frac;
    return neg ? -v : v;
}

std::vector<std::string> splitUchLine(std::string_view line) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (out.size() < kUchFields) {
        std::size_t at = line.find("\",\"", from);
        std::string_view piece = line.substr(from, at == std::string_view::npos ? at : at - from);
        out.emplace_back(piece.substr(0, std::min(piece.size(), kUchFieldSize)));
        if (at == std::string_view::npos)
            break;
        from = at + 3;
    }
    return out;
}

} // namespace

int32_t cExdFileSelect::mFz115FileKind(std::string_view name) {
    if (name.size() < 5)
        return 0;
    return fsfmFileKindOfLetter(name[4]);
}

void cExdFileSelect::setPaths(std::vector<std::string> p) {
    paths = std::move(p);
    pathIndex = 0;
    QALLFILES.free();
    current = 0;
}

void cExdFileSelect::ListSelectFileFolder(std::size_t index, int32_t formType) {
    pathIndex = index;
    QALLFILES.free();
    current = 0;
    const std::string path = index < paths.size() ? paths[index] : std::string();
    if (!path.empty()) {
        std::size_t slash = path.find_last_of("\\/");
        std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
        std::string mask = slash == std::string::npos ? path : path.substr(slash + 1);
        std::vector<fs::Entry> found;
        (void)fs::list(folder, found, mask.empty() ? "*.*" : mask);
        for (const fs::Entry& e : found) {
            if (e.info.attrib & fs::AttrDirectory)
                continue;
            tqFiles f;
            f.NAME = e.name;
            f.DATE = e.info.date;
            f.TIME = e.info.time;
            f.SIZE = int32_t(e.info.size);
            f.ATTRIB = uint8_t(e.info.attrib);
            f.SZFULLNAME = (slash == std::string::npos ? "" : folder) + e.name;
            QALLFILES.add(f);
        }
    }
    if (exd_.modules().formTypeTraits(formType).dbfFileChoice)
        for (std::size_t i = QALLFILES.records(); i >= 1; --i)
            QALLFILES[i].FLAG = mFz115FileKind(trimRight(QALLFILES[i].NAME.view()));
    // The newest report is usually the last one listed.
    if (!QALLFILES.empty())
        current = QALLFILES.records();
    RefreshSelectedFile(current, formType);
}

bool cExdFileSelect::choiceReadsRecords(cEXD& exd, int32_t formType) {
    return formType == 8 || exd.modules().formTypeTraits(formType).dbfFileChoice;
}

void cExdFileSelect::RefreshSelectedFile(std::size_t row, int32_t formType) {
    current = row;
    if (exd_.modules().formTypeTraits(formType).dbfFileChoice) {
        QDBF.free();
        TakeSelectedFile(row);
        LoadSelectedDbf();
    } else if (formType == 8) {
        QUCH.free();
        TakeSelectedFile(row);
        LoadUchF2();
    }
}

bool cExdFileSelect::TakeSelectedFile(std::size_t row) {
    selected = false;
    exd_.SZSELECTEDFILE = "Файл не выбран";
    title = "Файл не выбран";
    const std::string path = pathIndex < paths.size() ? paths[pathIndex] : std::string();
    const tqFiles* f = QALLFILES.get(row);
    if (path.empty() || !f)
        return false;
    const std::string name(trimRight(f->NAME.view()));
    std::size_t slash = path.find_last_of('\\');
    exd_.SZSELECTEDFILE = (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + name;
    exd_.LSELECTEDFILE = f->FLAG;
    exd_.SZSELECTEDFILE6 = name.size() >= 6 ? name.substr(5, 1) : "";
    selected = true;
    title = "Выбран файл: " + exd_.SZSELECTEDFILE.str();
    return true;
}

void cExdFileSelect::LoadSelectedDbf() {
    if (!selected)
        return;
    const std::string file(trimRight(exd_.SZSELECTEDFILE.view()));
    LDBFREC = 0;
    QDBF.free();
    const int32_t kind = exd_.LSELECTEDFILE;
    if (kind < 1 || kind > 4)
        return;
    cDBF dbf;
    if (kind == 1) {
        dbfShown = true;
        (void)dbf.mDBF2Queue(file, QDBF, cDBF::kUpperNames, 0,
                             "NUMB_P,DATE_P,VO,DOP_V,SUME,SUM,PRIM_1,NUM_PAY_D,DATE_PAY_D,NAMEU0,"
                             "NAMEU1,NAME_B3,NAMEU3");
        LDBFREC = int32_t(QDBF.records());
    } else {
        dbfShown = false;
        int32_t n = 0;
        if (dbf.mGetRecCount(file, n) == 0)
            LDBFREC = n;
    }
    std::size_t slash = file.find_last_of('\\');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    std::size_t dot = name.find_last_of('.');
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    exd_.SZSAVEDEXT = "." + exd_.SZSELECTEDFILE6.str() + ext;
}

void cExdFileSelect::LoadUchF2() {
    QUCH.free();
    LUCHREC = 0;
    for (int64_t& t : totals)
        t = 0;
    if (!selected)
        return;
    const std::string file(trimRight(exd_.SZSELECTEDFILE.view()));
    fs::Info info;
    std::string text;
    if (!fs::stat(file, info) || info.size > kMaxUchText || !fs::readAll(file, text))
        return;
    text = cp866ToCp1251(text);
    bool inside = false;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t nl = text.find('\n', from);
        std::string_view line(text.data() + from,
                              (nl == std::string::npos ? text.size() : nl) - from);
        from = nl == std::string::npos ? text.size() : nl + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!inside) {
            inside = line.starts_with("BEGIN_FORM UCH_F2");
            continue;
        }
        if (line.starts_with("END_FORM UCH_F2"))
            break;
        std::vector<std::string> f = splitUchLine(line);
        auto at = [&](std::size_t n) -> std::string {
            return n <= f.size() ? std::string(trim(f[n - 1])) : std::string();
        };
        tqUch u;
        const std::string op = at(45);
        u.SZOPER = op == "1" ? "Добавить" : op == "2" ? "Изменить" : op == "3" ? "Удалить" : "";
        u.LOPER = std::atoi(op.c_str());
        const std::string kind = at(3);
        if (kind == "1")
            u.SZNAME = std::string(trim(at(11) + " " + at(12) + " " + at(13)));
        else if (kind == "2")
            u.SZNAME = at(5);
        u.PLANPCT = at(22);
        u.PLANSUM = at(23);
        u.PAIDPCT = at(24);
        u.PAIDSUM = at(25);
        u.VOTES = at(36);
        u.SZDATE = at(27);
        u.SZADDRESS = std::string(trim(at(14) + " " + at(15)));
        if (kind == "1")
            u.SZDOC = std::string(trim(at(18) + " " + at(19) + " " + at(20) + " " + at(21)));
        if (op.empty() || op == "0" || op == "1" || op == "2") {
            const std::string_view cols[5] = {u.PLANPCT.view(), u.PLANSUM.view(), u.PAIDPCT.view(),
                                              u.PAIDSUM.view(), u.VOTES.view()};
            for (int i = 0; i < 5; ++i)
                totals[i] += tenThousandths(cols[i]);
        } else if (op != "3") {
            message("Неизвестная операция учредителя",
                    "Строка учредителя с такой операцией не входит в итоги.||Подробности: " + op,
                    Icon::Warning);
        }
        QUCH.add(u);
    }
    LUCHREC = int32_t(QUCH.records());
}

std::string cExdFileSelect::total(int64_t value, int decimals) {
    const bool neg = value < 0;
    uint64_t v = uint64_t(neg ? -value : value);
    if (decimals == 2)
        v = (v + 50) / 100;
    const uint64_t scale = decimals == 2 ? 100 : 10000;
    std::string frac = std::to_string(v % scale);
    frac.insert(0, std::size_t(decimals) - frac.size(), '0');
    std::string s = (neg ? "-" : "") + std::to_string(v / scale) + "." + frac;
    if (s.size() < 18)
        s.insert(0, 18 - s.size(), ' ');
    return s;
}

} // namespace tq
