/*
 * Turns the loaded day into lines of fixed columns, and turns such a file back into a sorted list
 * to find a message of another day. A lookup goes from the date to the file name, from there to
 * the list cached in the tree object, and by binary search to the path of the file that carries
 * the message. That file is then parsed into a separate day object, from which the payment is
 * copied. The writer and the parser share one column layout, and the sort and the search share one
 * order, so each pair has to change together.
 */
#include "ufebs/workplace/day_index.h"

#include "common/files_queue.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/pooled_text.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/workplace_text.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace tq {

namespace {

// The single order for both the sort in mLoadDayIndex and the binary search in mReadIndexedFile; a
// search by another order would miss lines that are there.
bool byKey(const tqEDDay& a, const tqEDDay& b) {
    return std::tie(a.EDAUTHOR, a.EDDATE, a.EDNO) < std::tie(b.EDAUTHOR, b.EDDATE, b.EDNO);
}

// Checks only the shape, two dots and eight digits: "05.03.2024" goes on as year 2024, month 3,
// day 5, while "5.3.2024" gives 0. Whether the day and month exist is left to dateFromYmd.
int32_t parseDmy(std::string_view s) {
    if (s.size() != 10 || s[2] != '.' || s[5] != '.')
        return 0;
    for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u})
        if (s[i] < '0' || s[i] > '9')
            return 0;
    return dateFromYmd(wp::whole(s.substr(6, 4)), wp::whole(s.substr(3, 2)),
                       wp::whole(s.substr(0, 2)));
}

std::string_view cols(std::string_view line, std::size_t from, std::size_t to) {
    // 1-based columns from..to (to 0: to the end), trailing blanks removed.
    if (line.size() < from)
        return {};
    // A line that ends before `to` gives what it has, since substr stops at the end; only a line
    // shorter than `from` gives an empty field.
    std::string_view s = line.substr(from - 1, to ? to - from + 1 : std::string_view::npos);
    s = trimRight(s);
    return s;
}

} // namespace

std::string DayIndex::mDayIndexFileName(int32_t date) {
    std::string folders;
    u_.mMaskPathAnyRace(u_.FSVK_TEST ? u_.SZPATHMASK_SVK_TEST.view() : u_.SZPATHMASK.view(), date,
                        folders);
    // The mask can expand to several folders divided by '|'; the index belongs to the first, so
    // "A|B" gives "A".
    std::string folder = folders.substr(0, folders.find('|'));
    if (folder.empty())
        return {};
    return fs::withBackslash(folder) + "ED_" + dateText(date, "@d12", true) + ".lst";
}

// The columns mirror formatLine: 10 + 1 + 10 + 1 + 9 + 1 + 15 + 1 = 48 characters stand before the
// file name, which therefore starts at column 49 and runs to the end of the line.
tqEDDay DayIndex::parseLine(std::string_view line) {
    tqEDDay r;
    r.EDDATE = parseDmy(cols(line, 1, 10));
    r.EDAUTHOR = wp::trimmed(cols(line, 12, 21));
    r.EDNO = wp::whole(cols(line, 23, 31));
    r.SZTYPE = pooledText<31>(wp::trimmed(cols(line, 33, 47)));
    r.GFILEPOS.SZFN = cols(line, 49, 0);
    return r;
}

std::string DayIndex::formatLine(const tqEDDay& r, std::string_view file) {
    char b[96];
    // Author and type are cut to their column widths because %-10s and %-15s pad but do not
    // shorten; a longer value would push the later fields out of the columns parseLine reads. The
    // number has to fit in nine digits for the same reason.
    const std::string author(r.EDAUTHOR.view().substr(0, 10));
    const std::string type(r.SZTYPE.view().substr(0, 15));
    std::snprintf(b, sizeof b, "%-10s %-10s %9d %-15s ", wp::dmy(r.EDDATE).c_str(), author.c_str(),
                  r.EDNO, type.c_str());
    return std::string(b) + std::string(file) + "\r\n";
}

std::string DayIndex::indexText() {
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    std::string text;
    for (const tqEDDay* r : u_.PQED->ordered()) {
        // Rows with a nonzero FCOPY are left out of the index.
        if (r->FCOPY != 0)
            continue;
        const tqDayFile* f = u_.dayFile(r->ID_FILE);
        text += formatLine(*r, f ? f->SZFILE.view() : std::string_view());
    }
    return text;
}

int DayIndex::mSaveDayIndex() {
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    if (edTree(u_).FSKIPWRITINGINDEX)
        return 0;
    u_.mTrace("Сохранение списка ED - начало", 0);
    const std::string name = mDayIndexFileName(u_.LDATE);
    if (name.empty())
        return -1;
    // A day without messages gets no index file, and an older one is removed so that lookups do
    // not find messages the day no longer holds.
    if (u_.PQED->empty()) {
        fs::Info info;
        if (fs::stat(name, info)) {
            u_.mTrace("Удаляем старый " + name, 0);
            if (fs::removeFile(name))
                u_.mTrace("Удален", 0);
        }
        return 0;
    }
    u_.mTrace("Пишем новый " + name, 0);
    // Written whole beside the old one and put in its place in one step: a failure keeps
    // the old index.
    const Status st = fs::writeAtomic(name, indexText());
    if (!st) {
        u_.mTrace("Список ED не сохранен в " + name + " (ошибка " + std::to_string(st.code()) + ")",
                  1);
        return -1;
    }
    u_.mTrace("Список ED сохранен в " + name, 0);
    return 0;
}

int DayIndex::mLoadDayIndex(int32_t date, std::vector<tqEDDay>& out) {
    const std::string name = mDayIndexFileName(date);
    fs::Info info;
    if (name.empty() || !fs::stat(name, info) || (info.attrib & fs::AttrDirectory)) {
        out.clear();
        return -2;
    }
    cED_Tree& tree = edTree(u_);
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    // There is one cache entry per date. It is reused in place when the file changes, so the list
    // does not grow with rereads.
    auto it = std::find_if(tree.PQINDEXFILES.begin(), tree.PQINDEXFILES.end(),
                           [&](const tqIndexFile& f) { return f.DATE == date; });
    // The name is compared as well as size and time, because FSVK_TEST selects the folder mask and
    // one date can then stand for two different files.
    if (it != tree.PQINDEXFILES.end() && it->SZFN == name &&
        it->LSIZE == static_cast<int64_t>(info.size) && it->LDATE == info.date &&
        it->LTIME == info.time) {
        out = it->PQEDINDEX;
        return 0;
    }
    if (it == tree.PQINDEXFILES.end()) {
        tree.PQINDEXFILES.push_back({});
        it = std::prev(tree.PQINDEXFILES.end());
        it->DATE = date;
    }
    // The entry takes the new stamp before the file is read, so a failed read must spoil the
    // stamp, or the emptied list would pass for a valid one next time.
    it->PQEDINDEX.clear();
    it->SZFN = name;
    it->LSIZE = static_cast<int64_t>(info.size);
    it->LDATE = info.date;
    it->LTIME = info.time;
    std::string text;
    if (info.size > kMaxIndexBytes || !fs::readAll(name, text)) {
        // Unreadable now: the next look reads it again.
        it->LSIZE = -1;
        // No file size equals the stored -1. `out` keeps what the caller had, unlike the -2 case,
        // which empties it.
        return -9;
    }
    const std::unique_ptr<StatusWindow> w = ui().openStatus("Загрузка индекса");
    if (w)
        w->setText(1, name);
    std::size_t at = 0;
    // Takes lines ended by "\r\n" or "\n" and a last line with no ending; blank lines are skipped.
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            it->PQEDINDEX.push_back(parseLine(line));
        at = end + 1;
    }
    // Lines with equal keys keep the order of the file, so the search lands on the one written
    // first.
    std::stable_sort(it->PQEDINDEX.begin(), it->PQEDINDEX.end(), byKey);
    out = it->PQEDINDEX;
    return 0;
}

// The object is set up before the file is looked at, so after false it is initialised and dated
// but holds nothing from the file.
bool DayIndex::mReadDayFile(int32_t date, const std::string& path, cUFEBC& day) {
    day.INIFILE = u_.INIFILE.view();
    day.mInit();
    day.SZBIC = u_.SZBIC.view();
    day.SZCODE = u_.SZCODE.view();
    day.SZCORRACC = u_.SZCORRACC.view();
    day.FSVK_TEST = u_.FSVK_TEST;
    day.LDATE = date;
    Queue<tqFiles> files;
    tqFiles f;
    fs::Info info;
    if (!fs::stat(path, info) || info.size > DayBase::kMaxFileBytes)
        return false;
    f.SZFULLNAME = path;
    const std::size_t slash = path.find_last_of("\\/");
    f.NAME = slash == std::string::npos ? path : path.substr(slash + 1);
    f.DATE = info.date;
    f.TIME = info.time;
    files.add(f);
    DayBase base(day);
    base.mXML_ParseDayFiles(*day.PQXML, files, wp::dmy(date));
    base.mXML_Run(*day.PQXML);
    return true;
}

int DayIndex::mReadIndexedFile(std::string_view author, int32_t date, int32_t no, cUFEBC& day) {
    std::vector<tqEDDay> index;
    const int r = mLoadDayIndex(date, index);
    if (r == -9)
        return -9;
    if (r != 0)
        return -1;
    tqEDDay probe;
    probe.EDAUTHOR = author;
    probe.EDDATE = date;
    probe.EDNO = no;
    auto it = std::lower_bound(index.begin(), index.end(), probe, byKey);
    // lower_bound gives the first line not less than the probe; if the probe is still less than
    // it, that line belongs to another message.
    if (it == index.end() || byKey(probe, *it))
        return -1;
    // The file is read the way the day reads its files, into an object of its own.
    (void)mReadDayFile(date, std::string(it->GFILEPOS.SZFN.view()), day);
    return 0;
}

int DayIndex::mFindEDInDayIndex(std::string_view author, int32_t date, int32_t no, tqED1__& out) {
    cUFEBC day;
    const int r = mReadIndexedFile(author, date, no, day);
    if (r != 0)
        return r;
    // The file may carry many messages, so the full key is compared again; a match in PQED1__ is
    // taken before one in PQED11_.
    for (auto* q : {day.PQED1__.get(), day.PQED11_.get()})
        if (q)
            for (const tqED1__& e : *q)
                if (e.EDNO == no && e.EDDATE == date && e.EDAUTHOR.view() == author) {
                    out = e;
                    return 0;
                }
    return 0;
}

} // namespace tq
