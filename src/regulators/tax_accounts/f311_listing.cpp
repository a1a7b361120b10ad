// The listing of an account-message form.
#include "regulators/tax_accounts/f311_listing.h"

#include "common/crc32.h"
#include "common/tcio.h"
#include "common/tqxml.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/fs_folder_reader.h"
#include "platform/fs_walk.h"
#include "platform/picture.h"
#include "platform/prefetch.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "platform/worker_pool.h"
#include "regulators/tax_accounts/tax_accounts_handler.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <numeric>
#include <optional>

namespace tq::modules::tax_accounts {

namespace {

// Name lengths told apart by the archive walk; longer names share the last.
constexpr std::size_t kNameLengths = 512;

std::string f311Number(int32_t n, int width) {
    char b[16];
    std::snprintf(b, sizeof b, "%0*d", width, n);
    return b;
}

// yyyymmddhhmmss of a file's date and time (a listed file's date and time are in range), the
// digits written in place.
std::string f311Stamp(int32_t date, int32_t time) {
    const Ymd d = ymdFromDate(date);
    const Hms t = hmsFromClock(time);
    std::string out(14, '0');
    std::size_t at = out.size();
    const auto put = [&](int value, int width) {
        unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
        for (int i = 0; i < width; ++i, v /= 10)
            out[--at] = static_cast<char>('0' + v % 10);
    };
    put(t.second, 2);
    put(t.minute, 2);
    put(t.hour, 2);
    put(d.day, 2);
    put(d.month, 2);
    put(d.year, 4);
    return out;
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

void cF311Listing::markArchived(std::string_view inputFolder) {
    // One walk of the archive tree, each name looked for among the listed names in the order of
    // their keys (no set of the whole archive is built). The input folder is never its own
    // archive (an empty archive setting walks the working folder, which may hold it). Symbolic
    // links are not followed. A name of a length no listed name has is not looked up (nor
    // upper-cased): most of an archive is other files.
    struct Walk {
        const std::vector<std::string_view>& keys;
        const std::vector<uint32_t>& byKey;
        std::vector<char>& found;
        std::string key;
        std::bitset<kNameLengths> lengths;
    } walk{keys_, byKey_, archived_, {}, {}};
    archived_.assign(keys_.size(), 0);
    if (keys_.empty())
        return;
    for (const std::string_view k : keys_)
        walk.lengths.set(std::min(k.size(), kNameLengths - 1));
    const std::string root =
        archiveRoot.empty() ? std::string(".") : fs::withoutBackslash(archiveRoot);
    // An archive folder not made yet holds nothing.
    (void)fs::walkFileNames(
        root, fs::withoutBackslash(inputFolder),
        [](std::string_view name, void* context) {
            Walk& w = *static_cast<Walk*>(context);
            if (!w.lengths.test(std::min(name.size(), kNameLengths - 1)))
                return;
            w.key.resize(name.size());
            upper1251Into(name, w.key.data());
            // Every listed file of that key (names that differ only in case share one).
            const std::string_view key = w.key;
            auto at =
                std::lower_bound(w.byKey.begin(), w.byKey.end(), key,
                                 [&](uint32_t i, std::string_view k) { return w.keys[i] < k; });
            for (; at != w.byKey.end() && w.keys[*at] == key; ++at)
                w.found[*at] = 1;
        },
        &walk);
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
    const std::unique_ptr<StatusWindow> status =
        ui().openStatus("Поиск файлов (" + std::string(pathMask) + ") по маске " +
                        std::string(fileMask));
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
    // The messages are read as they are listed, each looked up once; the rest one at a time.
    std::vector<std::optional<std::string>> listedBytes;
    if (exd_.PCIO)
        exd_.PCIO->mDir2QueueRead(files, folder, masks, fs::kReadMessageFiles, listedBytes);
    exd_.mQLog(trace_, "Поиск файлов в папке: " + folder + " по маске " + masks + " найдено " +
                           std::to_string(files.records()));
    if (status)
        status->setText(1, "Загрузка файлов (" + std::to_string(files.records()) + ") ");
    // Each name is measured once, and upper-cased once into one text: for the archive walk and
    // for the rows' own look-ups.
    std::vector<std::string_view> names;
    names.reserve(files.records());
    std::size_t total = 0;
    // The rows were written while the folder was read and are large, long out of the cache:
    // what is read of a file's row (and of its bytes) is asked for some files ahead.
    const std::vector<tqFiles>& listed = files.items();
    constexpr std::size_t kAhead = 8;
    for (std::size_t k = 0; k < listed.size(); ++k) {
        if (k + kAhead < listed.size())
            prefetchBytes(listed[k + kAhead].NAME.d, sizeof listed[k].NAME);
        total += names.emplace_back(listed[k].NAME.view()).size();
    }
    keyText_.resize(total);
    keys_.clear();
    keys_.reserve(names.size());
    for (std::size_t at = 0; const std::string_view n : names) {
        char* const key = keyText_.data() + at;
        upper1251Into(n, key);
        keys_.emplace_back(key, n.size());
        at += n.size();
    }
    // The files in the order of their keys: a folder's listing mostly gives them so already.
    byKey_.resize(keys_.size());
    std::iota(byKey_.begin(), byKey_.end(), 0u);
    const auto keyOrder = [this](uint32_t a, uint32_t b) { return keys_[a] < keys_[b]; };
    if (!std::is_sorted(byKey_.begin(), byKey_.end(), keyOrder))
        std::stable_sort(byKey_.begin(), byKey_.end(), keyOrder);
    // The archive is walked on a worker of its own while the files are worked on here: the walk
    // reads only the listed keys and their order, which stay as they are until it has ended, and
    // fills only the marks of the files it found, which are read once it has.
    WorkerPool walker(1);
    walker.submit([this, &folder] { markArchived(folder); });

    // The files in the order found, each built in place; the groups hold their positions and
    // are put in key order at the end.
    std::vector<tq311Row> found;
    found.reserve(files.records());
    struct Group {
        tq311Row row;
        std::vector<std::size_t> members;
    };
    std::vector<Group> groups;
    fs::FolderReader reader;
    const bool readerOpen = reader.open(folder).ok();
    int32_t previousType = 0;
    bool noName = false;
    std::string bytes;
    // One parser for the bodies of all the messages.
    cXML bodyParser;
    tqXML body;
    long long done = 0;
    for (const tqFiles& f : files) {
        // What the listing read of the file (one element for each listed file, in order).
        std::optional<std::string>& listedRead = listedBytes[found.size()];
        if (const std::size_t next = found.size() + kAhead; next < listed.size()) {
            const tqFiles& n = listed[next];
            __builtin_prefetch(n.NAME.d);
            __builtin_prefetch(&n.DATE);
            prefetchBytes(n.SZFULLNAME.d, 128);
            if (const std::optional<std::string>& b = listedBytes[next])
                prefetchBytes(b->data(), std::min<std::size_t>(b->size(), 256));
        }
        if (status) {
            status->setProgress(1, ++done, (long long)files.records());
            status->setText(2, f.SZFULLNAME.view());
        }
        tq311Row& r = found.emplace_back();
        r.style = 2;
        r.SZSTR = names[found.size() - 1];
        r.SZFN = r.SZSTR;
        r.SZFNFULL = f.SZFULLNAME.str();
        r.name = mF311_ParseFileName(r.SZSTR);
        r.FXML = r.name.FXML;
        // A file the listing did not read: one open and one read of the size the listing gave;
        // a file larger than any message is not read. The sending run reads each file again,
        // so the bytes are not kept.
        const std::string_view onDisk = r.SZFNFULL.starts_with(folder)
                                            ? std::string_view(r.SZFNFULL).substr(folder.size())
                                            : std::string_view(r.SZSTR);
        if (listedRead) {
            bytes = std::move(*listedRead);
            listedRead.reset();
        } else if (f.SIZE < 0 || std::size_t(f.SIZE) > kMaxFile || !readerOpen ||
                   !reader.readAll(onDisk, bytes, std::size_t(f.SIZE), kMaxFile).ok()) {
            message("", "Файл не загружен " + r.SZFNFULL);
            mF311_FreeList();
            return -1;
        }
        r.LFILESIZE = int32_t(bytes.size());
        r.LCTRLSUM = int32_t(Crc32NoFinalXor(bytes.data(), uint32_t(bytes.size())));
        // The text up to its first NUL and at most 7,999 bytes; the file's bytes are not needed
        // past this point.
        const std::size_t textSize = std::min(bytes.find('\0'), std::size_t(7999));
        std::string text;
        if (textSize == bytes.size())
            text = std::move(bytes);
        else
            text.assign(bytes, 0, textSize);
        if (!r.FXML)
            text = cp866ToCp1251(text);
        if (r.FXML)
            mF311_ParseXML(text, r.acc, bodyParser, body);
        else
            mF311_ParseTXT(text, r.acc);
        r.LTRFILETYPE = previousType = f311TransportType(r, tf2_, previousType);
        r.VER = r.acc.SZVER.str();
        r.SZACC = r.acc.SZNUMACC.str();
        r.SZACCNAME = r.acc.SZNAMEACC.str();
        r.LFILEDATE = f.DATE;
        r.LFILETIME = f.TIME;
        r.DTMF = f311Stamp(f.DATE, f.TIME);
        if (text.size() > 5999)
            text.resize(5999);
        r.SZBUFF = std::move(text);
        r.M = "*";
        const std::size_t at = found.size() - 1;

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
                if (groups.empty() || !groups.front().row.SZSTR.empty()) {
                    Group none;
                    none.row.group = true;
                    none.row.FXML = -1;
                    groups.insert(groups.begin(), std::move(none));
                }
                groups.front().members.push_back(at);
                continue;
            }
            counters.push_back(made);
            c = &counters.back();
            Group& g = groups.emplace_back();
            g.row.group = true;
            g.row.style = 1;
            g.row.SZSTR = groupName;
            g.row.SZACCNAME = groupName + ".arj";
            g.row.SZFN = r.FXML ? "MIFNS2." + groupName.substr(0, 2) + groupName.substr(13, 4)
                                : "MIFNS." + groupName.substr(0, 1) + groupName.substr(12, 2);
            if (exd_.FLOWREGISTERTRNFILE)
                g.row.SZFN = lower1251(g.row.SZFN);
            g.row.SZFNFULL = r.FXML ? outXml : outText;
            g.row.FXML = c->FXML;
            g.row.LTRFILETYPE = c->LTRFILETYPE;
            g.row.LNNN = c->LNNN;
        }
        if (++c->LCOUNT >= kGroupSize)
            c->FCLOSE = 1;
        r.LNNN = c->LNNN;
        for (Group& g : groups)
            if (g.row.FXML == r.FXML && g.row.LTRFILETYPE == r.LTRFILETYPE &&
                g.row.LNNN == r.LNNN && !g.row.SZSTR.empty()) {
                g.members.push_back(at);
                break;
            }
    }
    // A file found in the archive is listed unmarked, with why.
    walker.waitAll();
    for (const Group& g : groups) {
        if (g.row.SZSTR.empty())
            continue; // files no group name was left for, unmarked already
        for (const std::size_t m : g.members) {
            if (!archived_[m])
                continue;
            tq311Row& r = found[m];
            r.M.clear();
            r.style = 3;
            r.SZERROR =
                "Файл уже был обработан: " + r.SZSTR + "." + "\r\n" + "См. в папке: " + archiveRoot;
        }
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        const tq311Row &x = a.row, &y = b.row;
        return std::tie(x.FXML, x.LTRFILETYPE, x.LNNN) < std::tie(y.FXML, y.LTRFILETYPE, y.LNNN);
    });
    rows.reserve(found.size() + groups.size());
    for (Group& g : groups) {
        for (std::size_t m : g.members) {
            g.row.LCOUNTALL++;
            if (found[m].M == "*")
                g.row.LCOUNT++;
        }
        g.row.SZACC = std::to_string(g.row.LCOUNT);
        if (g.row.LCOUNT != g.row.LCOUNTALL)
            g.row.SZACC += " из " + std::to_string(g.row.LCOUNTALL);
        // Files no group name was left for are listed unmarked, without a group row.
        if (!g.row.SZSTR.empty())
            rows.push_back(std::move(g.row));
        for (std::size_t m : g.members)
            rows.push_back(std::move(found[m]));
    }
    return 0;
}

} // namespace tq::modules::tax_accounts
