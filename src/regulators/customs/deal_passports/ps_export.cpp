#include "regulators/customs/deal_passports/ps_export.h"
#include "regulators/customs/customs_setting_keys.h"

#include "common/crc32.h"
#include "common/misc.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/form/form_run.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/fs_folder_reader.h"
#include "platform/fs_walk.h"
#include "platform/huge_pages.h"
#include "platform/picture.h"
#include "platform/record.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/customs/common/outgoing_make.h"
#include "regulators/customs/deal_passports/ps_names.h"
#include "regulators/customs/fts_ps_list.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>

namespace tq::modules::customs {

namespace {

constexpr int32_t kMostArchiveBytes = 5'000'000;
// A file larger than this is no passport message: it is listed but not loaded.
constexpr uint64_t kMostFile = 256u << 20;
constexpr const char* kPrefix[5] = {"", "PSEI", "PSKR", "DCEI", "DCKR"};

// The file's bytes when it holds at most `cap`; its size is asked of the open file, so a file
// that grew since it was listed is not read past the cap. False when it is larger or unread.
bool readUpTo(std::string_view path, uint64_t cap, std::string& out) {
    out.clear();
    fs::File f;
    uint64_t size = 0;
    if (!f.open(path, fs::Mode::Read) || !f.size(size) || size > cap)
        return false;
    out.resize(size);
    std::size_t done = 0;
    if (!f.read(out.data(), out.size(), done)) {
        out.clear();
        return false;
    }
    out.resize(done);
    return true;
}

// A row of the last filling made blank, as a new row is. The bytes of a text field past its
// end are always zero, so only the bytes each text used are cleared, not the whole row.
void renew(tqFtsPs& r) {
    for (const FieldDesc& f : descriptor<tqFtsPs>().fields) {
        char* p = reinterpret_cast<char*>(&r) + f.cppOffset;
        std::memset(p, 0, f.kind == Kind::CString ? strnlen(p, f.cppElemSize) : f.cppElemSize);
    }
    r.data.clear();
}

// A text field's new value, clearing only what the old one used past it (cstring::assign
// clears the whole field).
template <std::size_t N> void putText(cstring<N>& field, std::string_view text) {
    const std::size_t old = field.size(), n = std::min(text.size(), N - 1);
    if (n)
        std::memmove(field.d, text.data(), n);
    if (old > n)
        std::memset(field.d + n, 0, old - n);
    field.d[n] = 0;
}

// The kind of a passport type digit: 1 the bank's own types, 2 types 5 and 6, 0 none.
int typeGroup(char t) {
    if (t == '1' || t == '2' || t == '3' || t == '4' || t == '9')
        return 1;
    return t == '5' || t == '6' ? 2 : 0;
}

struct Fill {
    cExdFormRun& run;
    Queue<tqFtsPs>& list;
    std::string archive, sendTemplate;
    int32_t archives[5] = {}, files[5] = {};
    std::set<std::string> sentBefore; // upper-cased names of the day's archive folder
    std::map<std::string, std::pair<int, std::string>> sentWhere;

    void log(std::string_view text) { run.exd.mQLog(run.trace, text); }

    // The rows of each kind in the order they are made, which is their key order (an archive
    // row before its files, archive numbers and file numbers growing); each row is made in its
    // place, and the kinds join into the list once at the end.
    std::vector<tqFtsPs> rows[5];
    std::size_t openArchive[5] = {}; // the kind's current archive row (position + 1), 0 none

    std::size_t used[5] = {}; // rows of each kind made; rows past them are kept room

    // Room for `n` rows of the kind. New room is taken in huge pages where it is large: a new
    // row writes all its 8 KB, and faulting them in 4 KB pages costs more than the writing.
    void reserveRows(int kind, std::size_t n) {
        std::vector<tqFtsPs>& v = rows[kind];
        if (n <= v.capacity())
            return;
        v.reserve(n);
        adviseHugePages(v.data(), v.capacity() * sizeof(tqFtsPs));
    }

    // A row of the kind: a kept row of the last filling made blank again, or a new one.
    tqFtsPs& newRow(int kind) {
        std::vector<tqFtsPs>& v = rows[kind];
        if (used[kind] < v.size()) {
            tqFtsPs& r = v[used[kind]++];
            renew(r);
            return r;
        }
        ++used[kind];
        return v.emplace_back();
    }

    // The archive entry a file of the kind and size goes into (a new one when it would pass
    // the limit).
    void slot(int kind, int32_t size) {
        tqFtsPs* open = openArchive[kind] ? &rows[kind][openArchive[kind] - 1] : nullptr;
        if (!open || int64_t(open->LFILESIZE) + size > kMostArchiveBytes) {
            ++archives[kind];
            std::string name;
            mGetNewArjName(run.exd, kPrefix[kind], run.DATE, archive, name, archives[kind]);
            tqFtsPs& a = newRow(kind);
            a.SZFN = name;
            a.LLEVEL = a.LICON = 1;
            a.LTYPE = kind;
            a.LNFILE = archives[kind];
            a.LSTYLE01 = a.LSTYLE02 = a.LSTYLE03 = a.LSTYLE04 = a.LSTYLE05 = a.LSTYLE06 =
                a.LSTYLE07 = a.LSTYLE08 = a.LSTYLE09 = a.LSTYLE10 = a.LSTYLE11 = 5;
            char number[8];
            std::snprintf(number, sizeof number, "%03d", archives[kind]);
            std::string transport = "4512u." + std::string(kPrefix[kind]) + number;
            if (run.exd.FLOWREGISTERTRNFILE)
                transport = lower1251(transport);
            a.SZPS = transport;
            a.SZFN_FULL = sendFolder(kind);
            openArchive[kind] = used[kind];
            open = &a;
        }
        open->LFILESIZE += size;
    }

    // The rows of every kind into the list, in kind order.
    void done() {
        std::size_t total = 0, kinds = 0;
        int only = 0;
        for (int k = 1; k < 5; ++k)
            rows[k].erase(rows[k].begin() + std::ptrdiff_t(used[k]), rows[k].end());
        for (int k = 1; k < 5; ++k)
            if (!rows[k].empty()) {
                total += rows[k].size();
                ++kinds;
                only = k;
            }
        std::vector<tqFtsPs>& out = list.items();
        if (kinds == 1 && out.empty()) {
            out.swap(rows[only]);
            return;
        }
        out.reserve(out.size() + total);
        for (int k = 1; k < 5; ++k)
            for (tqFtsPs& r : rows[k])
                out.push_back(std::move(r));
    }

    std::string sendFolder(int kind) {
        int32_t form = run.form.ID;
        if (kind == 2 || kind == 4) {
            char fn[256] = {};
            int32_t id = 0;
            run.exd.journal().mGetFormFN_ByType(19, id, fn, sizeof fn);
            if (id != 0)
                form = id;
        }
        return run.exd.mExpandTokens(sendTemplate, form, 0, run.DATE);
    }

    // The common end of a file row (made in its kind's place): mark, keys, load. A passport's
    // row holds the bytes its list read (`loaded`: they are its data), a document's is read here.
    void finish(tqFtsPs& e, int kind, bool passport, bool loaded = false) {
        e.LTYPE = kind;
        e.LNFILE = archives[kind];
        e.LREC = files[kind];
        e.LLEVEL = e.LICON = 2;
        e.LDOS = run.form.lDOS;
        e.OKUD = "fts";
        e.DTMO = dateText(run.DATE, "@d12");
        std::string okud, rnko;
        mFN2OKUD(e.SZFN.view(), okud);
        e.SZOKUD = okud;
        const std::string ps = e.SZPS.str();
        rnko = nameChars(ps, 10, 13);
        if (nameChars(ps, 15, 18) != "0000")
            rnko += nameChars(ps, 15, 18);
        e.RNKO = rnko;
        e.FOK = 1;
        if (auto it = sentWhere.find(upper1251(e.SZFN.view())); it != sentWhere.end()) {
            e.FOK = 0;
            e.SZERROR = "Уже отправлен " + std::to_string(it->second.first) +
                        " раз: " + it->second.second + "\r\n";
        }
        e.M = e.FOK ? "*" : "";
        const int32_t style = e.FOK ? 3 : 1;
        e.LSTYLE01 = e.LSTYLE02 = e.LSTYLE03 = e.LSTYLE04 = e.LSTYLE05 = e.LSTYLE06 = e.LSTYLE07 =
            e.LSTYLE08 = e.LSTYLE09 = e.LSTYLE10 = e.LSTYLE11 = style;
        if (!passport)
            loaded = readUpTo(e.SZFN_FULL.view(), kMostFile, e.data);
        else if (!loaded)
            e.data.clear();
        if (loaded && passport) {
            std::string_view text(e.data);
            text = text.substr(0, std::min(text.find('\0'), std::size_t(5999)));
            e.LCTRLSUM = int32_t(Crc32NoFinalXor(text.data(), uint32_t(text.size())));
            putText(e.SZBUFF, e.LDOS ? std::string_view(cp866ToCp1251(text)) : text);
        }
    }

    // The day's archive folder and what it holds, listed once.
    void listSent(const std::string& folder, int depth) {
        std::vector<fs::Entry> found;
        if (!fs::list(folder, found) || depth > 8)
            return;
        for (const fs::Entry& e : found) {
            if (e.info.attrib & fs::AttrDirectory) {
                listSent(folder + e.name + "\\", depth + 1);
                continue;
            }
            auto& [count, path] = sentWhere[upper1251(e.name)];
            if (count++ == 0)
                path = folder + e.name;
        }
    }
};

// Each folder of a list ("|" between them), empty ones passed over.
void eachFolder(const std::string& folders, const std::function<void(const std::string&)>& fn) {
    std::size_t bar = 0;
    for (std::size_t at = 0; at <= folders.size(); at = bar + 1) {
        bar = folders.find('|', at);
        if (bar == std::string::npos)
            bar = folders.size();
        const std::string dir = folders.substr(at, bar - at);
        if (!dir.empty())
            fn(dir);
    }
}

std::string expandedMask(cExdFormRun& run, std::string_view text) {
    return run.exd.mExpandTokens(trimRight(text), run.form.ID, 0, run.DATE);
}

// The passport files below the run's folders as the common listing gives them (each folder's
// subfolders first, links not followed, then its files of each mask by name; hidden and system
// entries and names that are no plain file name left out), each folder opened once: its files
// are looked at and read by their names inside it, and the DOS attributes are not read.
struct PassportFiles {
    struct File {
        std::size_t folder = 0; // its reader in `folders`
        std::string path;       // the folder as given followed by the name
        int32_t date = 0, time = 0, size = 0;
    };
    std::vector<File> files;
    std::vector<std::unique_ptr<fs::FolderReader>> folders;

    void add(std::string_view dir, std::string_view masks) {
        list(fs::withSeparator(trimRight(fs::withSeparator(dir))), splitMasks(masks), 0);
    }

private:
    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaskMax = 60;

    static std::vector<std::string> splitMasks(std::string_view masks) {
        std::vector<std::string> out;
        for (std::size_t at = 0, bar = 0; at <= masks.size(); at = bar + 1) {
            bar = masks.find('|', at);
            if (bar == std::string_view::npos)
                bar = masks.size();
            const std::string_view m = trim(masks.substr(at, bar - at));
            if (!m.empty())
                out.emplace_back(m.substr(0, kMaskMax));
        }
        if (out.empty())
            out.emplace_back("*.*");
        return out;
    }

    void list(const std::string& folder, const std::vector<std::string>& masks, int depth) {
        auto reader = std::make_unique<fs::FolderReader>();
        std::vector<fs::Entry> entries;
        if (!reader->open(folder) || !reader->list(entries))
            return;
        std::erase_if(entries, [](const fs::Entry& e) { return !fs::isPlainName(e.name); });
        if (depth < kMaxDepth)
            for (const fs::Entry& e : entries)
                if ((e.info.attrib & fs::AttrDirectory) && !(e.info.attrib & fs::AttrLink))
                    list(fs::withSeparator(folder + e.name), masks, depth + 1);
        const std::size_t at = folders.size();
        bool used = false;
        for (const std::string& mask : masks)
            for (const fs::Entry& e : entries) {
                if ((e.info.attrib & (fs::AttrDirectory | fs::AttrHidden | fs::AttrSystem)) ||
                    !fs::matchMask(e.name, mask))
                    continue;
                // A full name cut to the row's field would name another file: not listed.
                std::string full = folder + e.name;
                if (full.size() >= decltype(tqFtsPs::SZFN_FULL)::capacity)
                    continue;
                files.push_back({at, std::move(full), e.info.date, e.info.time,
                                 int32_t(uint32_t(e.info.size))});
                used = true;
            }
        if (used)
            folders.push_back(std::move(reader));
    }
};

} // namespace

int mFill_qFTS(cExdFormRun& run, Queue<tqFtsPs>& list) {
    cEXD& exd = run.exd;
    Fill f{run, list};
    // The list's rows of its last filling serve, made blank one by one, as the rows of the
    // passports of the bank's types; the list itself starts empty.
    f.rows[1].swap(list.items());
    list.free();
    std::string folders(trimRight(run.form.szFN.view()));
    while (!folders.empty() && (folders.back() == '\\' || folders.back() == '/'))
        folders.pop_back();
    folders = exd.mExpandTokens(folders + "\\", run.form.ID, 0, run.DATE);
    const std::string psMask = expandedMask(run, run.step.szParam1.view());
    const std::string dcMask = expandedMask(run, run.step.szParam3.view());
    f.sendTemplate = trimRight(run.step.szParam2.view()).empty()
                         ? std::string("~Path_S~\\")
                         : std::string(trimRight(run.step.szParam2.view()));
    std::string base = exd.moduleSettings.text(customs_keys::szFTSSavePath);
    exd.mGetDatePathRaw(base, run.DATE, f.archive);
    if (!f.archive.empty())
        f.listSent(f.archive, 0);
    f.log("Сообщения ФТС. дата " + dateText(run.DATE, "@d06.") + " Флаг 4512u = 1");
    f.log("Пути: " + folders + " Путь архива: " + f.archive + " Маска файлов PS: " + psMask +
          " Маска файлов DC: " + dcMask);

    // The passport files, oldest first, each read once: its tag queue is made from the bytes
    // that become its row's data. The passport's items are the grandchildren of the document's
    // root element and the entries two levels below them.
    PassportFiles listing;
    eachFolder(folders, [&](const std::string& dir) { listing.add(dir, psMask); });
    std::stable_sort(listing.files.begin(), listing.files.end(),
                     [](const PassportFiles::File& a, const PassportFiles::File& b) {
                         return a.date != b.date ? a.date < b.date : a.time < b.time;
                     });
    // Room for the rows of each kind (a file and at most one archive a file), so that no row
    // is moved while the list is made.
    for (int k = 1; k <= 2; ++k)
        f.reserveRows(k, 2 * listing.files.size() + 2);
    cXML xml;
    xml.mInit();
    tqXML q;
    // What a passport file gives before its kind is known; its row is made in its kind's place
    // once the file is read.
    struct {
        decltype(tqFtsPs::SZFN) SZFN;
        decltype(tqFtsPs::SZFN_FULL) SZFN_FULL;
        decltype(tqFtsPs::SZPS) SZPS;
        decltype(tqFtsPs::SZDATE) SZDATE;
        decltype(tqFtsPs::SZCLIENT) SZCLIENT;
        int32_t LFILEDATE = 0, LFILETIME = 0, LFILESIZE = 0;
    } head;
    // The items of the passport that only its operation text uses.
    struct {
        std::string p18, p19, number, numberDate, opened;
    } items;
    std::string text;  // the file's bytes
    bool keep = false; // they are small enough to be the row's data
    auto finishPassport = [&]() {
        if (trim(head.SZPS.view()).empty())
            return;
        const std::string ps = head.SZPS.str();
        const char t = ps.size() >= 20 ? ps[19] : ' ';
        const int kind = typeGroup(t);
        if (kind == 0) {
            f.log("Тип паспорта должен быть 1,2,3,4,5,6,9 а не " + std::string(1, t));
            return;
        }
        ++f.files[kind];
        f.slot(kind, head.LFILESIZE);
        tqFtsPs& e = f.newRow(kind);
        e.SZFN = head.SZFN.view();
        e.SZFN_FULL = head.SZFN_FULL.view();
        e.SZPS = head.SZPS.view();
        e.SZDATE = head.SZDATE.view();
        e.LFILEDATE = head.LFILEDATE;
        e.LFILETIME = head.LFILETIME;
        e.LFILESIZE = head.LFILESIZE;
        e.data = std::move(text);
        std::string client = cXML::decodeEntities(head.SZCLIENT.view());
        cEXD::mCutQuoted(client);
        e.SZCLIENT = client;
        if (!trim(items.p18).empty())
            e.SZOPER = "Закрытие " + items.p18 + " " + items.p19;
        else if (!trim(items.number).empty())
            e.SZOPER = "Изменение " + items.number + " от " + items.numberDate;
        else
            e.SZOPER = "Открытие " + items.opened;
        e.DTMF = e.SZDATE.view();
        f.finish(e, kind, true, keep);
    };
    for (const PassportFiles::File& file : listing.files) {
        const std::string& path = file.path;
        // Positions in the tag queue are 32-bit: a larger file is not read.
        if (path.empty() || file.size < 0)
            continue;
        if (!listing.folders[file.folder]->readAll(fs::nameOf(path), text, std::size_t(file.size),
                                                   std::size_t(INT32_MAX)))
            continue;
        // A file that grew since it was listed is taken up to its listed size.
        text.resize(std::min(text.size(), std::size_t(file.size)));
        keep = text.size() <= kMostFile;
        if (text.empty() || text[0] != '<') {
            message("Внимание!",
                    "Файл " + std::string(path) +
                        " пропущен: он не начинается с \"<\" и не распознан как "
                        "XML.||Подробности: pcXML.mXML_NextFile:|файл:|" +
                        std::string(path) +
                        "|при проверке не распознан как XML|" + text.substr(0, 1) +
                        "|Пропускаем...",
                    Icon::Question, BtnOk, BtnOk);
            continue;
        }
        (void)xml.mBuff2XML(q, "Задание", text, path);
        head = {};
        items = {};
        head.SZFN = fs::nameOf(path);
        head.SZFN_FULL = path;
        head.LFILEDATE = file.date;
        head.LFILETIME = file.time;
        head.LFILESIZE = file.size;
        for (std::size_t i = 3; i <= q.records(); ++i) {
            const int level = q.level(i);
            std::string_view name = q.name(i);
            if (name.starts_with("ed:"))
                name.remove_prefix(3);
            if (level == 5) {
                if (name == "Pasport")
                    head.SZPS = q[i].value();
                else if (name == "date")
                    head.SZDATE = q[i].value();
                else if (name == "Date")
                    items.opened = q[i].value();
                else if (name == "Resident")
                    head.SZCLIENT = cXML::decodeEntities(q[i].value());
            } else if (level == 7) {
                if (name == "D113")
                    items.p18 = q[i].value();
                else if (name == "D114")
                    items.p19 = q[i].value();
                else if (name == "D115")
                    items.number = q[i].value();
                else if (name == "D116")
                    items.numberDate = q[i].value();
            }
        }
        finishPassport();
    }
    xml.mFreeQueue(q);

    // The documents, smallest first.
    std::vector<std::pair<std::string, fs::Info>> docs;
    std::function<void(const std::string&, int)> walk = [&](const std::string& dir, int depth) {
        std::vector<fs::Entry> found;
        (void)fs::list(dir, found, dcMask);
        for (const fs::Entry& d : found)
            if (!(d.info.attrib & fs::AttrDirectory))
                docs.emplace_back(dir + d.name, d.info);
        std::vector<std::string> below;
        if (depth < 8 && fs::listFolders(dir, below))
            for (const std::string& d : below)
                walk(dir + d + "\\", depth + 1);
    };
    eachFolder(folders,
               [&](const std::string& dir) { walk(fs::withBackslash(dir, fs::kBackslash), 0); });
    f.log("DC Path: " + folders);
    f.log("DC mask: " + dcMask);
    f.log(" Найдено файлов DC: " + std::to_string(docs.size()));
    std::erase_if(docs, [&](const auto& d) {
        const std::string name = upper1251(fs::nameOf(d.first));
        const std::size_t dot = name.rfind('.');
        const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
        const bool volume = ext.size() >= 3 && ext[0] == 'A' &&
                            std::isdigit((unsigned char)ext[1]) &&
                            std::isdigit((unsigned char)ext[2]);
        if (ext == "PDF" || ext == "ARJ" || ext == "TIF" || ext == "TIFF" || volume)
            return false;
        f.log("DC файл пропускаем по расширению: \"" + ext + "\" " + d.first);
        return true;
    });
    f.log("DC файлов на обработку: " + std::to_string(docs.size()));
    std::stable_sort(docs.begin(), docs.end(),
                     [](const auto& a, const auto& b) { return a.second.size < b.second.size; });
    for (int k = 3; k <= 4; ++k)
        f.reserveRows(k, 2 * docs.size() + 2);
    for (const auto& [path, info] : docs) {
        const std::string name = fs::nameOf(path);
        const int32_t size = int32_t(std::min<uint64_t>(info.size, INT32_MAX));
        std::string ps = nameChars(name, 3, 24);
        for (std::size_t at : {8u, 13u, 18u, 20u})
            if (at < ps.size())
                ps[at] = '/';
        const char t = ps.size() >= 20 ? ps[19] : ' ';
        const int group = typeGroup(t);
        if (group == 0) {
            f.log("Тип паспорта должен быть 1,2,3,4,5,6,9 а не " + std::string(1, t));
            continue;
        }
        const int kind = group + 2;
        ++f.files[kind];
        f.slot(kind, size);
        tqFtsPs& d = f.newRow(kind);
        d.SZFN = name;
        d.SZFN_FULL = path;
        d.LFILEDATE = info.date;
        d.LFILETIME = info.time;
        d.LFILESIZE = size;
        d.SZPS = ps;
        const std::string number = nameChars(name, 36, 39);
        if (number != "0000") {
            const int32_t when = journalDateValue(nameChars(name, 41, 48));
            d.SZOPER = "Изменение " + std::to_string(std::atoi(number.c_str())) + " от " +
                       dateText(when, "@d06.");
        } else {
            d.SZOPER = "Контракт";
        }
        d.LCTRLSUM = d.LFILESIZE;
        d.DTMF = dateText(info.date, "@d12") + dateText(info.time, "@t05", true);
        f.finish(d, kind, false);
    }
    f.done();
    return 0;
}

int mRunMake_FTS(cExdFormRun& run, Queue<tqFtsPs>& list) {
    cEXD& exd = run.exd;
    std::string base = exd.moduleSettings.text(customs_keys::szFTSSavePath), archive;
    exd.mGetDatePathRaw(base, run.DATE, archive);
    archive =
        fs::withBackslash(exd.mExpandTokens(archive, run.form.ID, 0, run.DATE), fs::kBackslash);
    exd.mQLog(run.trace, "-------- Запуск mRunMake_FTS ФТС-ПС. флаг 4512u = 1, записей на входе: " +
                             std::to_string(list.records()));

    // The export element of a file kind: 1 the deal passports and documents of customs, 2 those
    // of the tax service, 0 none.
    auto element = [](int32_t type) {
        return type == 1 || type == 3 ? 1 : type == 2 || type == 4 ? 2 : 0;
    };
    // The list as the make takes it: an archive row with its transport path, then its files.
    Queue<tqCustomsSend> rows;
    int32_t totcount = 0;
    for (tqFtsPs& p : list) {
        if (cExdFtsPsList::folderRow(p)) {
            if (element(p.LTYPE) == 0)
                message("Паспорта сделок не выгружены",
                        "Для этого вида файлов паспорта сделки не задана папка "
                        "выгрузки.||Подробности: Внимание lExtPath = 0");
        } else if (std::abs(p.LLEVEL) == 2) {
            exd.mQLog(run.trace, "ФТС-ПС " + p.M.str() + " " + p.SZFN.str());
            totcount += p.M == "*";
            exd.mQLog(run.trace, "ФТС-ПС totcount=" + std::to_string(totcount) + ", m=\"" +
                                     p.M.str() + "\", szFN=" + p.SZFN.str());
        } else {
            exd.mQLog(run.trace, "ФТС-ПС  ошибка: abs(pqFTS.lLevel)=" +
                                     std::to_string(std::abs(p.LLEVEL)));
        }
    }
    for (tqFtsPs& p : list) {
        tqCustomsSend r;
        r.SZSTR = p.SZFN.view();
        r.LTRFILETYPE = p.LTYPE;
        r.LNNN = p.LNFILE;
        r.LTYPE = p.LTYPE;
        if (cExdFtsPsList::folderRow(p)) {
            r.LLEVEL = 1;
            r.SZDESC = p.SZPS.view();
            r.SZFULLFN = fs::withBackslash(p.SZFN_FULL.view()) + p.SZPS.str();
            r.SZARHPATH = archive + p.SZFN.str() + "\\";
        } else {
            r.LLEVEL = 2;
            r.SZFULLFN = p.SZFN_FULL.view();
            r.SZOKUD = p.SZOKUD.view();
            r.LCTRLSUM = p.LCTRLSUM;
            r.LFILEDATE = p.LFILEDATE;
            r.LFILETIME = p.LFILETIME;
            r.SZDTMF = dateText(p.LFILEDATE, "@d12") + dateText(p.LFILETIME, "@t05", true);
            r.SZDTMO = p.DTMO.view();
            r.SZRNKO = p.RNKO.view();
            r.SZBUFF = p.SZBUFF.view();
            r.SZDESC = p.SZPS.view(); // the passport number names the journal's text
            r.loaded = p.M == "*" && !p.data.empty();
            if (r.loaded)
                r.content = std::move(p.data);
        }
        rows.add(std::move(r));
    }
    auto ext = [&](const tqCustomsSend& r) -> const tqFtsExt* {
        const int e = element(r.LTYPE);
        return e ? &exd.GFTSEXT[e - 1] : nullptr;
    };
    // An export copy: its target, or "" when the pair is not in use; `written` says whether
    // the file is there afterwards.
    auto exportTo = [&](bool use, std::string_view folder, const std::string& name,
                        std::string_view data, bool& written, Status* failure = nullptr) {
        written = false;
        if (!use || trim(folder).empty())
            return std::string();
        const std::string target =
            fs::withBackslash(exd.mExpandTokens(folder, run.form.ID, 0, run.DATE)) + name;
        (void)fs::removeFile(target);
        (void)fs::createFolders(fs::folderOf(target));
        const Status st = fs::writeAtomic(target, data);
        written = st.ok() && fs::exists(target);
        if (failure)
            *failure = st;
        return target;
    };
    auto P = [&](const std::string& text) { exd.mQLog(run.trace, "ФТС-ПС" + text); };

    CustomsMakeKind kind;
    kind.prefix = "ФТС-ПС";
    kind.signCaption = "ФТС-ПС";
    kind.signKind = 6;
    kind.groupKind = 2;
    kind.groupSuffix = ".arj";
    kind.groupOfEmptyArchive = true;
    kind.encrypt = [](const tqCustomsSend&) { return true; };
    kind.vrbNames = false;
    kind.fileAction = 1;
    const std::string viaFiles = exd.SZFTSCODEASFILE.str();
    kind.viaFiles = viaFiles.empty() ? 0 : viaFiles[0] - '0';
    kind.forSender = exd.FFTSCODEANDFORSENDER;
    kind.onFile = [&](const tqCustomsSend& a, const tqCustomsSend& r, int stage) {
        const std::string path =
            a.SZARHPATH.str() + r.SZSTR.str() + (stage == 1 ? ".signed" : ".enc");
        (void)fs::createFolders(fs::folderOf(path));
        const bool ok = fs::writeAtomic(path, r.content).ok();
        exd.mQLog(run.trace, std::string("ФТС-ПС") +
                                 (stage == 1 ? (ok ? " Подписанный XML сохранен в "
                                                   : " Ошибка сохранения подписанного XML в ")
                                             : (ok ? " Зашифрованный XML сохранен в "
                                                   : " Ошибка сохранения зашифрованного XML в ")) +
                                 path);
        const tqFtsExt* x = ext(r);
        const int e = element(r.LTYPE);
        bool written = false;
        if (stage == 1) {
            if (x && x->FUSE1 && !trim(x->SZPATH1.view()).empty()) {
                std::string source;
                const Status got = fs::readAll(r.SZFULLFN.view(), source);
                Status put = got;
                const std::string target = exportTo(got.ok(), x->SZPATH1.view(), r.SZSTR.str(),
                                                    source, written, &put);
                const std::string shown = target.empty()
                                              ? fs::withBackslash(exd.mExpandTokens(
                                                    x->SZPATH1.view(), run.form.ID, 0, run.DATE)) +
                                                    r.SZSTR.str()
                                              : target;
                P(written ? " скопирован файла: " + r.SZFULLFN.str() + " в " + shown
                          : " Ошибка (" + failureText(put.ok() ? Status(5) : put) +
                                ") копирования файла: " + r.SZFULLFN.str() + " в " + shown);
            }
            P(" Отладка FTSExt_2: pqFTS.lType = " + std::to_string(r.LTYPE) +
              ", lExtPath = " + std::to_string(e) + ", fUse2 = " +
              std::to_string(x ? x->FUSE2 : 0) + ", szPath2 = \"" +
              (x ? x->SZPATH2.str() : std::string()) + "\"");
            if (x) {
                const std::string target =
                    exportTo(x->FUSE2, x->SZPATH2.view(), r.SZSTR.str(), r.content, written);
                if (!target.empty())
                    P(written ? " FTSExt_2: подписанное сообщение скопировано в " + target
                              : " FTSExt_2: Ошибка копирования подписанного сообщения:  в " +
                                    target);
            }
        } else {
            if (x) {
                const std::string target =
                    exportTo(x->FUSE6, x->SZPATH6.view(), r.SZSTR.str(), r.content, written);
                if (!target.empty())
                    P(written ? " FTSExt_6: зашифрованное сообщение скопировано в " + target
                              : " FTSExt_6: Ошибка зашифрованного сообщения:  в " + target);
            }
            const int32_t remove = x ? x->FFTS_ORIGINEREMOVE : 0;
            const int32_t replace = x ? x->FFTS_ORIGINEOVERRIDE : 0;
            P(" FTSExt[" + std::to_string(e) +
              "] отладка: флаг удаления исходного сообщения: " + std::to_string(remove));
            P(" FTSExt[" + std::to_string(e) +
              "] отладка: флаг замещения исходного сообщения зашифрованным: " +
              std::to_string(replace));
            if (remove)
                P(" FTSExt: выставлен флаг удаления исходного сообщения: " + r.SZFULLFN.str());
            else if (replace)
                P(" FTSExt: выставлен флаг замещения исходного сообщения зашифрованным: " +
                  r.SZFULLFN.str());
        }
    };
    kind.onArchive = [&](const tqCustomsSend& a, std::string_view block) {
        if (const tqFtsExt* x = ext(a)) {
            bool written = false;
            const std::string target =
                exportTo(x->FUSE3, x->SZPATH3.view(), a.SZSTR.str() + ".ARJ", block, written);
            if (!target.empty())
                exd.mQLog(run.trace, (written ? "FTSExt_3: Подписанный архив сохранен в "
                                              : "FTSExt_3: Ошибка сохранения подписанного архива в ") +
                                         target);
        }
    };
    kind.ownStartLine = true;
    kind.signKeySearch = " Поиск ключа подписи";
    kind.signKeyChosen = " Ключ для подписи  ";
    kind.cryptKeySearch = " Поиск ключа Шифрования";
    kind.providerSignError = true;
    kind.signKeyText = "~self.pcEXD.mSetSign(eSignFTS, loc:szSign, loc:szSignAlias)";
    kind.cryptKeyText = "ФТС-ПСошибка mGetCrypt";
    kind.saveText = [&](const tqCustomsSend& r, int32_t id, bool) {
        if (r.LTYPE == 1 || r.LTYPE == 2)
            exd.journal().mSaveKVTFileInDB_Short(id, 3, r.SZBUFF.view(), r.SZDESC.view());
    };
    // The source removed, or replaced by its encrypted form, where the settings ask for it.
    kind.moreOrders = [&](const tqCustomsSend& a, const tqCustomsSend& r,
                          Queue<tqFileOrder>& orders) {
        const tqFtsExt* x = ext(r);
        if (!x || (!x->FFTS_ORIGINEREMOVE && !x->FFTS_ORIGINEOVERRIDE))
            return;
        tqFileOrder o;
        if (x->FFTS_ORIGINEREMOVE) {
            o.SZFN1 = r.SZFULLFN.view();
            o.LACTION = 3;
        } else {
            o.SZFN1 = a.SZARHPATH.str() + r.SZSTR.str() + ".enc";
            o.SZFN2 = r.SZFULLFN.view();
            o.LACTION = 1;
        }
        orders.add(o);
    };
    cExdCustomsMake make(exd, kind, run.trace);
    const int rc = make.mRunMake(rows, run.DATE, run.form.ID);
    list.free();
    return rc;
}

} // namespace tq::modules::customs
