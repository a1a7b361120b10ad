/*
 * Builds the list of outgoing 390-P files and hands it to the make. Loading first reads the masks
 * and the limit per archive, then refresh() rebuilds everything: paths, the files found, and
 * archive rows with file rows under them. Each accepted file first asks archiveForFile() for a
 * place and is then added under the last group, so those two calls must stay in that order.
 * Archive and file rows share one list and are tied by the group number in LNNN, which the totals
 * and the final sort rely on.
 */
#include "regulators/customs/fts390/fts390_form.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/ui_port.h"
#include "regulators/customs/common/customs_form_windows.h"
#include "regulators/customs/customs_numbers.h"
#include "regulators/customs/fts390/fts390_handler.h"
#include "regulators/customs/fts390/fts390_message.h"
#include "regulators/customs/fts390/fts390_names.h"
#include "regulators/customs/fts390/fts390_reply.h"

#include <algorithm>
#include <tuple>

namespace tq::modules::customs {

namespace {

// The archive's name holds its number in three digits.
constexpr int32_t kMostArchives = 999;

} // namespace

cExdFts390Form::cExdFts390Form(cEXD& exd, int32_t formId, int32_t date)
    : cExdCustomsSendForm(exd, formId, date) {}

bool cExdFts390Form::open() {
    if (!openMasks(67, 68))
        return false;
    // With flag bit 16 set, each archive closes on its first file, so every file travels alone;
    // otherwise 50 go together.
    maxPerArchive_ = (form_.lFlag & 16) ? 1 : 50;
    char regn[32] = {};
    exd_.mBankRegnNumFil(regn, sizeof regn);
    regn_ = regn;
    return true;
}

bool cExdFts390Form::archiveForFile() {
    // A new group is made only when none is open, so at most one is open and it is the last.
    // addFile() relies on this when it takes groups_.back().
    auto open =
        std::find_if(groups_.begin(), groups_.end(), [](const Group& g) { return !g.closed; });
    if (open == groups_.end()) {
        const std::string bic = exd_.SZBANKBIC.str();
        // The first two characters of the BIC are dropped and up to seven kept: "012345678" gives
        // "2345678". A BIC of two characters or fewer gives an empty part.
        const std::string bic7 = bic.size() > 2 ? bic.substr(2, 7) : std::string();
        for (;;) {
            // The counter runs on between archives of one listing and skips numbers already on
            // disk: if 001 and 002 exist, the first new archive is 003. At 1000 the name has no
            // room left, the operator is told and the listing stops.
            if (++counter_ > kMostArchives) {
                message("", "количесто архивов привысыло допустимое значение " +
                                std::to_string(counter_));
                return false;
            }
            archiveName_ =
                "AFT_" + bic7 + "_FTS0000_" + dateText(date_, "@d12") + "_" + digits(counter_, 3);
            const std::string path = archiveFolder_ + archiveName_ + "\\" + archiveName_;
            // Both spellings of the extension are tried, since a case-sensitive file system treats
            // them as different files.
            if (fs::exists(path + ".arj") || fs::exists(path + ".ARJ")) {
                log("-" + path + ".arj");
                continue;
            }
            log("+" + path + ".arj");
            break;
        }
        // The number is taken from the size before the insertion, so groups count from 1. Growing
        // the vector may move its elements, so the iterator has to be set again afterwards.
        groups_.push_back(Group{0, false, int32_t(groups_.size()) + 1});
        open = groups_.end() - 1;

        // The level 1 row stands for the archive. Its full name points to the transport file in
        // the output folder, such as "fts390.00003", while SZARHPATH is the archive's own folder.
        tqCustomsSend a;
        a.SZSTR = archiveName_;
        a.LICON = 1;
        a.LLEVEL = 1;
        a.LSTYLE01 = 1;
        a.LTRFILETYPE = 2;
        a.LNNN = open->number;
        a.SZDESC = "fts390." + digits(counter_, 5);
        a.SZFULLFN = fs::withBackslash(transportOut_) + a.SZDESC.str();
        a.SZARHPATH = archiveFolder_ + archiveName_ + "\\";
        files_.add(a);
    }
    // The place is counted before the file's row is added. With a limit of 50 the fiftieth file
    // closes the group, and the fifty-first opens the next.
    if (++open->count >= maxPerArchive_)
        open->closed = true;
    return true;
}

// Needs a successful archiveForFile() just before it: the row takes the number of the last group,
// and with no group at all there would be none to take.
void cExdFts390Form::addFile(const std::string& name, const fs::Info& info) {
    tqCustomsSend r = fileRow(name, info);
    GFTS390P_FT g;
    mParseFileName(name, 1, g);
    r.SZOKUD = g.SZOKUD.view();
    r.SZDTMO = g.SZDATE.view();
    r.LTYPE = g.LTYPE;
    r.SZDESC = (g.LTYPE == 4 ? "*" : "") + g.SZDESCR.str();
    r.SZRNKO = regn_;
    r.LTRFILETYPE = 2;
    r.LNNN = groups_.back().number;
    files_.add(std::move(r));
}

int cExdFts390Form::refresh() {
    // Every listing starts from nothing, so archive numbers are found anew from 1 against what is
    // on disk at that moment.
    counter_ = 0;
    groups_.clear();
    files_.free();
    warning_.clear();

    const std::string masks = openSearchFolder();
    archiveFolder_ = fs::withBackslash(exd_.mExpandTokens(
        exd_.SZFTS_390P_SAVEPATH.str() + dateText(date_, "@d10\\") + "\\", formId_, 0, date_));
    log("Путь архива: " + archiveFolder_);
    astraOut_ = exd_.mExpandTokens(outMask_, formId_, 0, date_);
    transportOut_ = astraOut_;
    const std::string_view transport = exd_.SZTRANSPORTTYPE.view();
    // For these transport types the output mask is expanded a second time with 2 as its third
    // argument, which may give transport files a folder of their own. Otherwise both paths are the
    // same.
    if (transport == "1" || transport == "2" || transport == "3") {
        log("выходной путь REX для 390P: " + astraOut_);
        transportOut_ = exd_.mExpandTokens(outMask_, formId_, 2, date_);
        log("выходной путь REX для FTS390p: " + transportOut_);
    }

    // Every mask of the list ("|" between them), each name once, in name order.
    std::vector<fs::Entry> entries;
    std::size_t at = 0;
    // For "A|B" the first pass takes "A" and moves to 2, the second takes "B" and moves to 4, past
    // the length of 3, which ends the loop. An empty list still makes one pass with "*.*", and so
    // does the empty piece after a trailing bar.
    do {
        const std::size_t bar = masks.find('|', at);
        const std::string mask = masks.substr(at, bar == std::string::npos ? bar : bar - at);
        at = bar == std::string::npos ? masks.size() + 1 : bar + 1;
        std::vector<fs::Entry> found;
        (void)fs::list(searchFolder_, found, mask.empty() ? "*.*" : mask);
        for (fs::Entry& e : found)
            if (!(e.info.attrib & 0x10) &&
                std::none_of(entries.begin(), entries.end(),
                             [&](const fs::Entry& x) { return x.name == e.name; }))
                entries.push_back(std::move(e));
    } while (at <= masks.size());
    std::sort(entries.begin(), entries.end(),
              [](const fs::Entry& a, const fs::Entry& b) { return a.name < b.name; });
    log(searchFolder_ + masks);

    bool request = false, notice = false;
    // The search stops at the first hit in name order, so at most one flag is set. Latin letters
    // sort before Cyrillic ones, so a folder holding both kinds counts as having a notice.
    for (const fs::Entry& e : entries) {
        const std::string up = upper1251(e.name);
        if (up == "ЗАЯВКА.XML" || up.starts_with("UV")) {
            (up == "ЗАЯВКА.XML" ? request : notice) = true;
            break;
        }
    }
    if (request)
        warning_ = "Отправляем сначала файл ЗАЯВКА.XML";
    else if (notice)
        warning_ = "Отправляем сначала Уведомление UV";

    for (const fs::Entry& e : entries) {
        const std::string up = upper1251(e.name);
        // A notice narrows the listing to the UV files. A request changes only the warning, and
        // the other files stay listed.
        if (notice && !up.starts_with("UV"))
            continue;
        const std::size_t dot = up.rfind('.');
        const std::string ext = dot == std::string::npos ? std::string() : up.substr(dot + 1);
        // This check comes before archiveForFile(), so a skipped file neither takes a place nor
        // opens an archive.
        if (ext != "XML") {
            log("Пропускаем: " + e.name + ". Нераспознаное расширение " + ext);
            continue;
        }
        if (!archiveForFile())
            return -1;
        addFile(e.name, e.info);
    }

    // Each archive row shows the count of its files and the sum of their sizes.
    for (tqCustomsSend& a : files_) {
        if (a.LLEVEL != 1)
            continue;
        int32_t count = 0, size = 0;
        for (const tqCustomsSend& f : files_)
            if (f.LLEVEL == 2 && f.LNNN == a.LNNN) {
                ++count;
                size += f.LFILESIZE;
            }
        // On an archive row SZOKUD carries the file count as text; on a file row it holds what was
        // parsed from the name.
        a.SZOKUD = std::to_string(count);
        a.LFILESIZE = size;
    }
    // Archives before their files: the listing by kind, group and level.
    std::stable_sort(files_.items().begin(), files_.items().end(),
                     [](const tqCustomsSend& a, const tqCustomsSend& b) {
                         // Level 1 sorts before level 2 within a group, which puts the archive
                         // above its files. The stable sort keeps the files of one archive in name
                         // order.
                         return std::tie(a.LTRFILETYPE, a.LNNN, a.LLEVEL) <
                                std::tie(b.LTRFILETYPE, b.LNNN, b.LLEVEL);
                     });
    return 0;
}

int cExdFts390Form::send() {
    cExdCustomsMake make(exd_, fts390MakeKind(exd_), runLog_);
    return make.mRunMake(files_, date_, formId_);
}

bool cExdFts390Form::load() {
    return open() && refresh() == 0;
}

std::vector<std::pair<std::string, std::string>> cExdFts390Form::defaults() const {
    tcIO io;
    return {{"Форма", form_.szName.str()},
            {"Дата", dateText(date_, "@d06.") + " " + io.mDate2Words(date_, 0)},
            {"Внимание", warning_},
            {"Путь поиска", searchFolder_},
            {"Путь архива", archiveFolder_}};
}

ExdStepEnd cExdFts390Form::next() {
    // A failed make returns before close().
    if (send() != 0)
        return ExdStepEnd::Fail;
    close();
    return ExdStepEnd::Finish;
}

// Items count from 1 in the order of popupMenu(). For the request, any nonzero answer ends the
// window.
ExdStepEnd cExdFts390Form::popupItem(int item, int) {
    if (item == 1)
        return exd_.mMailRegRequest(1) != 0 ? ExdStepEnd::Finish : ExdStepEnd::Pause;
    if (item != 2)
        return ExdStepEnd::Pause;
    const std::string folder = exd_.mExpandTokens(pathMask_, formId_, 0, date_);
    if (!folder.empty())
        (void)fs::createFolders(folder);
    cEXD_FTS390p handler(&exd_);
    gFTS390p_File g;
    // The reply is written only after the notice window answered 1. The record is freed and the
    // list rebuilt in either case.
    if (handler.mNoticeWindow(g) == 1 && mWriteReplyTo(handler, g, folder) != 0)
        log("Не удалось записать уведомление в " + folder);
    mFree_gFile(g);
    return refresh() < 0 ? ExdStepEnd::Fail : ExdStepEnd::Next;
}

void cExdFts390Form::choose(int row) {
    // The window counts rows from 0, the list from 1. A row outside the list is ignored.
    if (row >= 0 && static_cast<std::size_t>(row) < files_.records())
        tcIO().mShellOpen(files_[static_cast<std::size_t>(row) + 1].SZFULLFN.view());
}

void assembleFts390Form(cEXD& exd) {
    registerFormModel<cExdFts390Form>(exd, fts390Module(), 24, [](cEXD& e, int32_t formId) {
        return openCustomsFormWindow(e, formId, &CustomsFormWindows::fts390FormWindow);
    });
}

} // namespace tq::modules::customs
