// The listing of an account-message form.
#include "regulators/tax_accounts/f311_listing.h"

#include "common/crc32.h"
#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/fs_walk.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/tax_accounts/tax_accounts_handler.h"

#include <algorithm>
#include <cstdio>

namespace tq::modules::tax_accounts {

namespace {

std::string f311Number(int32_t n, int width) {
    char b[16];
    std::snprintf(b, sizeof b, "%0*d", width, n);
    return b;
}

// yyyymmddhhmmss of a file's date and time.
std::string f311Stamp(int32_t date, int32_t time) {
    Ymd d = ymdFromDate(date);
    Hms t = hmsFromClock(time);
    char b[32];
    std::snprintf(b, sizeof b, "%04d%02d%02d%02d%02d%02d", d.year, d.month, d.day, t.hour, t.minute,
                  t.second);
    return b;
}

// The transport type of a file (`previous` when the table leaves it unchanged).
int32_t f311TransportType(const tq311Row& r, Queue<tq311Bal>& tf2, int32_t previous) {
    const std::string es(trim(r.name.SZTES.view()));
    if (r.FXML) {
        if (es == "0" || es == "2")
            return 1;
        if (es == "1" || es == "6")
            return mF311_AccountKind(tf2, r.acc.SZNUMACC.view());
        return 2;
    }
    const std::string type = upper1251(trim(r.name.SZTYPE.view()));
    if (type == "SBC") {
        if (es == "2" || es == "5")
            return 1;
        if (es == "1")
            return mF311_AccountKind(tf2, r.acc.SZNUMACC.view());
        if (es == "3" || es == "4")
            return 2;
        return previous;
    }
    if (type == "SKD")
        return 5;
    message("", "для TXT отчетов - нераспознан тип файла " + type);
    return previous;
}

} // namespace

std::string tq311Row::line() const {
    if (group)
        return "[" + SZSTR + "] " + SZFN + " " + SZACC;
    std::string l = (M == "*" ? "* " : "  ") + SZSTR + "\t" + SZACC + "\t" + SZACCNAME;
    if (!SZERROR.empty())
        l += "\t" + SZERROR;
    return l;
}

cF311Listing::cF311Listing(cEXD& exd, Queue<tq311Bal>& tf2, Queue<tqRunMsg>& trace)
    : exd_(exd), tf2_(tf2), trace_(trace) {}

std::string cF311Listing::mF311_ArchiveRoot(cEXD& exd, int32_t date) {
    std::string root(trimRight(exd.SZFNSSAVEPATH.view()));
    if (root.empty())
        return {};
    if (!fs::endsWithSeparator(root, fs::kBackslash)) {
        root += "\\";
        exd.SZFNSSAVEPATH = root;
    }
    Ymd d = ymdFromDate(date);
    root +=
        f311Number(d.year, 4) + "\\" + f311Number(d.month, 2) + "\\" + f311Number(d.day, 2) + "\\";
    return exd.mExpandTokens(root, 0, 0, date);
}

void cF311Listing::mF311_FreeList() {
    rows.clear();
    counters.clear();
}

void cF311Listing::readArchiveNames(std::string_view inputFolder) {
    // One walk of the archive tree into a set: the listing then asks the set per file. The
    // input folder is never its own archive (an empty archive setting walks the working
    // folder, which may hold it). Symbolic links are not followed.
    archived_.clear();
    const std::string root =
        archiveRoot.empty() ? std::string(".") : fs::withoutBackslash(archiveRoot);
    fs::walkFileNames(
        root, fs::withoutBackslash(inputFolder),
        [](std::string_view name, void* set) {
            static_cast<std::unordered_set<std::string>*>(set)->insert(upper1251(name));
        },
        &archived_);
}

bool cF311Listing::newGroup(int32_t fxml, int32_t type, int32_t date, tqTrCounter& out,
                            std::string& name) {
    int32_t n = 1;
    for (const tqTrCounter& c : counters)
        if (c.FXML == fxml && c.LTRFILETYPE == type)
            n = std::max(n, c.LNNN + 1);
    const std::string prefix = fxml ? (type == 1   ? "AN"
                                       : type == 2 ? "BN"
                                                   : "EN")
                                    : (type == 1   ? "A"
                                       : type == 2 ? "B"
                                                   : "E");
    const std::string bic(exd_.SZBANKBIC.view());
    const std::string bic59 =
        bic.size() >= 9 ? bic.substr(4, 5) : bic.substr(std::min<std::size_t>(4, bic.size()));
    const std::string yymmdd = dateText(date, "@d12").substr(2, 6);
    const int32_t limit = fxml ? 9999 : 99;
    for (int32_t i = n; i <= limit; ++i) {
        const std::string candidate = prefix + bic59 + yymmdd + f311Number(i, fxml ? 4 : 2);
        const std::string path = archiveRoot + candidate + "\\" + candidate + ".arj";
        const bool taken =
            fs::exists(path) || fs::exists(archiveRoot + candidate + "\\" + candidate + ".ARJ");
        exd_.mQLog(trace_, (taken ? "-" : "+") + path);
        if (!taken) {
            out = tqTrCounter{fxml, type, 0, 0, i};
            name = candidate;
            return true;
        }
    }
    return false;
}

int cF311Listing::refresh(int32_t formId, int32_t date, std::string_view pathMask,
                          std::string_view fileMask, std::string_view outMask) {
    mF311_FreeList();
    archiveRoot = mF311_ArchiveRoot(exd_, date);
    exd_.mQLog(trace_, "Путь архива: " + archiveRoot);
    const std::string outText = exd_.mExpandTokens(outMask, formId, 0, date);
    std::string outXml = outText;
    const std::string transport(trim(exd_.SZTRANSPORTTYPE.view()));
    if (transport == "1" || transport == "2" || transport == "3") {
        outXml = exd_.mExpandTokens(outMask, -22, 0, date);
        exd_.mQLog(trace_, "выходной путь REX для MIFNS2: " + outXml);
    }
    const std::string folder = fs::withBackslash(exd_.mExpandTokens(pathMask, formId, 0, date));
    const std::string masks = exd_.mExpandTokens(fileMask, formId, 0, date);
    Queue<tqFiles> files;
    if (exd_.PCIO)
        exd_.PCIO->mDir2Queue(files, folder, true, masks);
    exd_.mQLog(trace_, "Поиск файлов в папке: " + folder + " по маске " + masks + " найдено " +
                           std::to_string(files.records()));
    readArchiveNames(folder);

    // Files per group, in the order found; the groups are put in key order at the end.
    std::vector<std::pair<tq311Row, std::vector<tq311Row>>> groups;
    int32_t previousType = 0;
    bool noName = false;
    for (const tqFiles& f : files) {
        tq311Row r;
        r.style = 2;
        r.SZSTR = f.NAME.str();
        r.SZFN = r.SZSTR;
        r.SZFNFULL = f.SZFULLNAME.str();
        r.name = mF311_ParseFileName(r.SZSTR);
        r.FXML = r.name.FXML;
        // The listing's size, date and time; a file larger than any message is not read.
        std::string bytes;
        if (f.SIZE < 0 || std::size_t(f.SIZE) > kMaxFile || !fs::readAll(r.SZFNFULL, bytes).ok() ||
            bytes.size() > kMaxFile) {
            message("", "Файл не загружен " + r.SZFNFULL);
            mF311_FreeList();
            return -1;
        }
        std::string text = bytes.substr(0, std::min(bytes.find('\0'), std::size_t(7999)));
        if (!r.FXML)
            text = cp866ToCp1251(text);
        if (r.FXML)
            mF311_ParseXML(text, r.acc);
        else
            mF311_ParseTXT(text, r.acc);
        r.LTRFILETYPE = previousType = f311TransportType(r, tf2_, previousType);
        r.VER = r.acc.SZVER.str();
        r.SZACC = r.acc.SZNUMACC.str();
        r.SZACCNAME = r.acc.SZNAMEACC.str();
        r.LFILEDATE = f.DATE;
        r.LFILETIME = f.TIME;
        r.LFILESIZE = int32_t(bytes.size());
        r.LCTRLSUM = int32_t(Crc32NoFinalXor(bytes.data(), uint32_t(bytes.size())));
        r.DTMF = f311Stamp(f.DATE, f.TIME);
        r.data = std::move(bytes);
        r.SZBUFF = text.substr(0, 5999);
        r.M = "*";

        // The file's group: the open one of its format and type, or a new one.
        tqTrCounter* c = nullptr;
        for (tqTrCounter& t : counters)
            if (t.FXML == r.FXML && t.LTRFILETYPE == r.LTRFILETYPE && !t.FCLOSE)
                c = &t;
        if (!c) {
            tqTrCounter made;
            std::string groupName;
            if (!newGroup(r.FXML, r.LTRFILETYPE, date, made, groupName)) {
                // Every name of the day is taken: an archive already stored is never replaced.
                if (!noName)
                    message("", "Нет свободного имени транспортного файла на " +
                                    dateText(date, "@d06.") + ": все номера заняты в " +
                                    archiveRoot);
                noName = true;
                r.M.clear();
                r.SZERROR = "Нет свободного имени транспортного файла";
                if (groups.empty() || !groups.front().first.SZSTR.empty()) {
                    tq311Row none;
                    none.group = true;
                    none.FXML = -1;
                    groups.insert(groups.begin(), {none, {}});
                }
                groups.front().second.push_back(std::move(r));
                continue;
            }
            counters.push_back(made);
            c = &counters.back();
            tq311Row g;
            g.group = true;
            g.style = 1;
            g.SZSTR = groupName;
            g.SZACCNAME = groupName + ".arj";
            g.SZFN = r.FXML ? "MIFNS2." + groupName.substr(0, 2) + groupName.substr(13, 4)
                            : "MIFNS." + groupName.substr(0, 1) + groupName.substr(12, 2);
            if (exd_.FLOWREGISTERTRNFILE)
                g.SZFN = lower1251(g.SZFN);
            g.SZFNFULL = r.FXML ? outXml : outText;
            g.FXML = c->FXML;
            g.LTRFILETYPE = c->LTRFILETYPE;
            g.LNNN = c->LNNN;
            groups.push_back({g, {}});
        }
        if (++c->LCOUNT >= kGroupSize)
            c->FCLOSE = 1;
        r.LNNN = c->LNNN;
        if (archived_.count(upper1251(r.SZSTR))) {
            r.M.clear();
            r.style = 3;
            r.SZERROR =
                "Файл уже был обработан: " + r.SZSTR + "." + "\r\n" + "См. в папке: " + archiveRoot;
        }
        for (auto& [g, members] : groups)
            if (g.group && g.FXML == r.FXML && g.LTRFILETYPE == r.LTRFILETYPE && g.LNNN == r.LNNN &&
                !g.SZSTR.empty()) {
                members.push_back(std::move(r));
                break;
            }
    }
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
        const tq311Row &x = a.first, &y = b.first;
        return std::tie(x.FXML, x.LTRFILETYPE, x.LNNN) < std::tie(y.FXML, y.LTRFILETYPE, y.LNNN);
    });
    for (auto& [g, members] : groups) {
        for (const tq311Row& m : members) {
            g.LCOUNTALL++;
            if (m.M == "*")
                g.LCOUNT++;
        }
        g.SZACC = std::to_string(g.LCOUNT);
        if (g.LCOUNT != g.LCOUNTALL)
            g.SZACC += " из " + std::to_string(g.LCOUNTALL);
        if (g.SZSTR.empty()) {
            // Files no group name was left for: listed unmarked, without a group row.
            for (tq311Row& m : members)
                rows.push_back(std::move(m));
            continue;
        }
        rows.push_back(std::move(g));
        for (tq311Row& m : members)
            rows.push_back(std::move(m));
    }
    return 0;
}

} // namespace tq::modules::tax_accounts
