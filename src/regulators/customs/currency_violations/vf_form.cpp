/*
 * Shows the currency-violation archives of a report date as a tree and sends the marked ones as
 * transport files. A search fills one flat list of rows in which each parent stands before its
 * children, and the absolute level alone gives the nesting. LACTION on a row links the two halves:
 * the search sets it, or clears it for an archive that must stay behind, and the run reads,
 * encrypts, signs, wraps, journals and writes only by that mark. The masks come from the form's
 * steps, so the form has to be opened before a search, and a run works on the rows of the last
 * search.
 */
#include "regulators/customs/currency_violations/vf_form.h"

#include "common/misc.h"
#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_arj_writer.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_batch.h"
#include "exchange/core/exd_records.h"
#include "formats/arj/unarj.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/customs/cexd_vf.h"
#include "regulators/customs/common/customs_form_windows.h"
#include "regulators/customs/common/plain_name.h"
#include "regulators/customs/customs_numbers.h"

#include <cstdlib>
#include <functional>

namespace tq::modules::customs {

namespace {

// The tokens between tildes are filled in by search() for the form and date. The underscores split
// the name into five parts, the same split on which mKeysFromFileName and vfTransportName rely.
constexpr std::string_view kOsMask = "ARHOS??????_~BankRegn~_~NumFil4~_~y4~~m2~~d2~_???.arj";
constexpr std::string_view kMake = "VF.mRunMake ";
// An archive of the bank's own reports is read whole; a larger one is refused.
constexpr uint64_t kMostArchive = 64u << 20;
// How deep the search goes below the archives' folder.
constexpr int kMostDepth = 8;

bool isDecade(std::string_view name, std::size_t at) {
    // The length test comes first so that both characters exist. A name that ends inside the code
    // is refused like one with a wrong code.
    if (name.size() < at + 2)
        return false;
    const std::string_view kk = name.substr(at, 2);
    return kk == "01" || kk == "02" || kk == "03";
}

std::string decadeError(std::string_view name, std::size_t at) {
    // The guard keeps substr from throwing on a name shorter than `at`; the message then ends with
    // an empty finding.
    return "Ошибка в именм файла: kk - код отчетной декады, принимает значение 01, 02 или 03. "
           "Найдено: " +
           std::string(name.size() > at ? name.substr(at, 2) : std::string_view());
}

int32_t dottedDate(std::string_view text) {
    // Text that yields no leading digits after the picture is removed gives 0 through atoi, so a
    // missing date in a message becomes 0 instead of an error.
    return std::atoi(deformatPicture("@d6.", text).c_str());
}

void setStyles(tq4498Row& r, int32_t style) {
    r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = r.LSTYLE05 = r.LSTYLE06 = r.LSTYLE07 =
        style;
}

// The text goes into SZDTMF, one of the values by which journalOf looks up and records a sent
// message. A change of the format here would stop new keys from matching those already recorded.
std::string stamp(int32_t date, int32_t time) {
    return dateText(date, "@d12") + dateText(time, "@t05", true);
}

void setKeys(tq4498Row& r, std::string_view name) {
    const Vf4498Keys k = mKeysFromFileName(name);
    r.SZOKUD = k.okud;
    r.SZRNKO = k.rnko;
    r.SZDTMO = k.dtmo;
}

// The files of the folder and of its subfolders that match the mask.
void listDeep(const std::string& folder, std::string_view mask, int depth,
              std::vector<std::pair<std::string, fs::Info>>& out) {
    // `folder` must end with a backslash because names are appended to it directly. The list
    // status is dropped, so a folder that cannot be listed adds nothing and the search goes on.
    std::vector<fs::Entry> found;
    (void)fs::list(folder, found, mask);
    for (const fs::Entry& e : found)
        if (!(e.info.attrib & fs::AttrDirectory))
            out.emplace_back(folder + e.name, e.info);
    // The first call has depth 0 and files are taken before this test, so folders up to eight
    // levels below the start are still searched but not entered any further.
    if (depth >= kMostDepth)
        return;
    // A second listing without the mask is needed because a subfolder's name need not look like an
    // archive's name.
    std::vector<fs::Entry> all;
    (void)fs::list(folder, all);
    for (const fs::Entry& e : all)
        if (e.info.attrib & fs::AttrDirectory)
            listDeep(folder + e.name + "\\", mask, depth + 1, out);
}

// The level-1 row of an archive to send.
tq4498Row archiveRow(const std::string& path, const fs::Info& info, bool arh,
                     const std::string& sendFolder) {
    const std::string name = fs::nameOf(path);
    tq4498Row a;
    a.SZSTR = name;
    a.SZINN = dateText(info.time, "@t04", true);
    a.LDATE = info.date;
    a.SZVAL = std::to_string(info.size);
    // SZPUNKT and SZSENDPATH are later joined as they stand into the output path, so the send
    // folder must already end with a backslash.
    a.SZPUNKT = vfTransportName(name, arh);
    // The source path travels in SZLAWBROKEN, and mRunMake reads the archive from there. On a
    // violation row the same field holds the name of the legal act.
    a.SZLAWBROKEN = path;
    a.SZSENDPATH = sendFolder;
    // These marks make the archive sendable from the start; the callers set them back to 0 when a
    // check fails.
    a.LACTION = arh ? 3 : 1;
    a.LICON = a.LLEVEL = 1;
    setStyles(a, 1);
    return a;
}

} // namespace

// Splits the name at underscores after dropping the extension. For example,
// "ARHOS401201_1234_0000_20240120_001.arj" gives okud "OS401201001", rnko "12340000" and dtmo
// "20240120". Parts that the name lacks stay empty, so a short name gives short or empty keys and
// no error.
Vf4498Keys mKeysFromFileName(std::string_view name) {
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
        name = name.substr(0, dot);
    std::string part[6];
    std::size_t n = 0, at = 0;
    while (n < 6) {
        const std::size_t bar = name.find('_', at);
        // Each part is cut to 30 characters, and whatever follows the sixth part is ignored. A
        // trailing underscore gives an empty last part, since substr accepts a start equal to the
        // size.
        part[n++] = std::string(
            name.substr(at, std::min<std::size_t>(
                                bar == std::string_view::npos ? name.size() - at : bar - at, 30)));
        if (bar == std::string_view::npos)
            break;
        at = bar + 1;
    }
    // The upper-case copy serves only the comparison. The prefix is erased from the part itself,
    // so the key keeps the letter case of the file name.
    const std::string head = upper1251(part[0]);
    if (head.starts_with("ARH"))
        part[0].erase(0, 3);
    else if (head.starts_with("KVIT"))
        part[0].erase(0, 4);
    Vf4498Keys k;
    // The limits of 63, 11 and 11 characters are one less than the sizes of the row fields SZOKUD,
    // SZRNKO and SZDTMO that receive the keys.
    k.okud = (part[0] + part[4]).substr(0, 63);
    k.rnko = (part[1] + part[2]).substr(0, 11);
    k.dtmo = part[3].substr(0, 11);
    return k;
}

// Joins characters of the first and fifth parts. "ARHOS401201_1234_0000_20240120_001.arj" with
// `arh` false takes "OS401201" after the three-letter prefix and "001", giving
// "rosfinad.OS401201001"; with `arh` true nine characters follow the prefix instead of eight.
// Nothing is validated here, so callers test the result with fs::isPlainName before it becomes
// part of a path.
std::string vfTransportName(std::string_view name, bool arh) {
    const std::size_t bar = name.find('_');
    const std::string_view first = name.substr(0, bar);
    std::string_view fifth;
    std::size_t at = bar;
    // Each turn moves `at` to the next underscore, so on the fourth turn it stands on the fourth
    // one and the fifth part begins after it. With fewer underscores `fifth` stays empty.
    for (int i = 1; i < 5 && at != std::string_view::npos; ++i) {
        const std::size_t next = name.find('_', at + 1);
        if (i == 4)
            fifth = name.substr(at + 1, next == std::string_view::npos ? std::string_view::npos
                                                                       : next - at - 1);
        at = next;
    }
    return "rosfinad." + std::string(first.size() > 3 ? first.substr(3, arh ? 9 : 8) : "") +
           std::string(fifth.substr(0, 3));
}

cExdVfForm::cExdVfForm(cEXD& exd, int32_t formId, int32_t date)
    : cExdCustomsForm(exd, formId, date) {}

cExdVfForm::~cExdVfForm() {
    close();
}

bool cExdVfForm::open() {
    // The masks are kept with their tokens unexpanded, because search() expands them for the date
    // each time it runs. Step 41 gives the ARH mask in its second parameter, step 42 the output
    // folder in its first; other steps are answered with false.
    return openForm([&](const ZN_EXDStep& s) {
        if (s.lStep == 41) {
            arhMask_ = s.szParam2.str();
            log("Маска OS файла: " + s.szParam1.str());
            log("Маска ARH файлов: " + arhMask_);
        } else if (s.lStep == 42) {
            outMask_ = s.szParam1.str();
            log("Маска выходного пути: " + outMask_);
        } else {
            return false;
        }
        return true;
    });
}

// Adds the archive row, then a row for each message, client and violation in reading order. That
// order is what makes the tree, so a row must never be added ahead of its parent.
void cExdVfForm::addOsArchive(const std::string& path, const fs::Info& info) {
    std::string data;
    // The size is tested before the read, so an archive above 67,108,864 bytes is never loaded
    // into memory.
    const Status read = info.size > kMostArchive ? Status(8) : fs::readAll(path, data);
    if (!read) {
        log("Файл не прочитан: " + path);
        message("Архив не прочитан",
                "Архив " + path + " не прочитан и в список не включён.||Подробности: " +
                    failureText(read),
                Icon::Warning);
        return;
    }
    // The position is kept because everything added from here to the end of the list belongs to
    // this archive, which the withdrawal at the end of the method depends on.
    const std::size_t first = rows_.add(archiveRow(path, info, false, sendFolder_));
    const std::string transport = rows_[first].SZPUNKT.str();

    // A damaged archive, or one whose message cannot be read or is misnamed, is shown but
    // not sent.
    std::string refused;
    cUnArj arj;
    Queue<qArjList> list;
    if (arj.mARJ_ListBuff(data.data(), uint32_t(data.size()), list) != 0)
        refused = "архив поврежден";
    for (const qArjList& m : list) {
        if (m.LEVEL != 2)
            continue;
        std::string text;
        gVFOS g;
        if (arj.mUnARJ_Buff2Heap(data.data() + m.LDATAOFFSET, m.COMPRESSED_SIZE, text, m.METHOD,
                                 m.LCRC, m.ORIGINAL_SIZE) != 0) {
            // A member that does not unpack is left out of the tree and the rest are still shown.
            // `refused` keeps only the latest reason, and any reason holds back the whole archive.
            refused = "не распакован " + m.SZFN.str();
            continue;
        }
        std::string why;
        if (cEXD_VF::mBuff2VFOS(text.data(), text.size(), g, &why) != 0) {
            refused = "сообщение не прочитано " + m.SZFN.str() + (why.empty() ? "" : ": " + why);
            cEXD_VF::mFreeVFOS(g);
        }
        const gVFOS_SLUZHCHASTJ& s = g.GVFOS_SLUZHCHASTJ;
        tq4498Row r;
        r.SZSTR = m.SZFN.view();
        r.SZINN = s.SZVFOS_KODOTCHETPERIOD.view();
        r.LDATE = dottedDate(s.SZVFOS_DATASOOBTSHENIJA.view());
        r.SZLAWBROKEN = m.SZDESC.view();
        // The keys come from the message's own file name, not from the archive's, because each
        // message gets its own sent record.
        setKeys(r, m.SZFN.view());
        r.SZDTMF = stamp(m.DDATE, m.TTIME);
        // The unpacked size serves as the control sum. Together with the keys and the time stamp
        // it identifies the message in the journal.
        r.LCTRLSUM = int32_t(m.ORIGINAL_SIZE);
        r.LACTION = 2;
        r.LICON = 1;
        r.LLEVEL = 2;
        setStyles(r, 2);
        // The code takes the characters at offsets 6 and 7: in "OS401201_..." they are "01". A
        // misnamed message is shown in style 6 with the reason in SZPUNKT.
        if (!isDecade(m.SZFN.view(), 6)) {
            setStyles(r, 6);
            r.SZPUNKT = decadeError(m.SZFN.view(), 6);
            refused = "ошибка в имени " + m.SZFN.str();
        }
        rows_.add(r);
        if (!g.PQVFOS_INFCHASTJ)
            continue;
        for (const gVFOS_INFCHASTJ& p : *g.PQVFOS_INFCHASTJ) {
            tq4498Row c;
            // The client type decides which block of the message holds the name. An unknown type
            // still gets a row, with name and number left empty, so its violations keep a parent.
            const std::string type = p.SZVFOS_TIPKLIENTA.str();
            if (type == "1") {
                c.SZSTR = cEXD::mShortOrgName(p.GVFOS_SVEDJUL.get().SZVFOS_NAIMJUL.view());
                c.SZINN = p.GVFOS_SVEDJUL.get().SZVFOS_INNJUL.view();
            } else if (type == "2" || type == "3" || type == "4") {
                const gVFOS_FIO& f = p.GVFOS_SVEDFLIP.get().GVFOS_FIOFLIP;
                c.SZSTR = f.SZVFOS_FAM.str() + " " + f.SZVFOS_IMJA.str() + " " +
                          f.SZVFOS_OTCH.str() + " ";
                c.SZINN = p.GVFOS_SVEDFLIP.get().SZVFOS_INNFLIP.view();
            } else if (type == "5") {
                c.SZSTR = p.GVFOS_SVEDINBOUL.get().SZVFOS_FULLNAMEINBOUL.view();
                c.SZINN = p.GVFOS_SVEDINBOUL.get().SZVFOS_FULLNAMEINBOUL.view().substr(0, 12);
            }
            c.LICON = 1;
            c.LLEVEL = 3;
            setStyles(c, 3);
            rows_.add(c);
            if (!p.PQVFOS_SVEDVYJAVNARUSH)
                continue;
            for (const gVFOS_SVEDVYJAVNARUSH& v : *p.PQVFOS_SVEDVYJAVNARUSH) {
                tq4498Row w;
                w.SZSTR = v.SZVFOS_NOMERZAPISI.view();
                w.LDATE = dottedDate(v.SZVFOS_DATANARUSHENIJA.view());
                w.RSUM.setText(v.SZVFOS_SUMOPERATSII.view());
                w.SZVAL = v.SZVFOS_KODVAL.view();
                w.SZPUNKT = v.GVFOS_NORMATIVNYJAKT.SZVFOS_PUNKT.view();
                // The text is cut to 254 characters, one less than the size of the field.
                w.SZLAWBROKEN = v.GVFOS_NORMATIVNYJAKT.SZVFOS_NAIMNORMAKT.view().substr(0, 254);
                w.LICON = 3;
                w.LLEVEL = 4;
                setStyles(w, 4);
                rows_.add(w);
            }
        }
        cEXD_VF::mFreeVFOS(g);
    }
    if (!fs::isPlainName(transport))
        refused = "имя транспортного файла " + transport;
    if (!refused.empty()) {
        log("Архив не будет отправлен (" + refused + "): " + path);
        // An archive goes out as one file, so a single bad message withdraws all of it. Clearing
        // the message marks as well leaves journalOf nothing to record for it.
        for (std::size_t i = first; i <= rows_.records(); ++i)
            if (rows_[i].LACTION == 1 || rows_[i].LACTION == 2)
                rows_[i].LACTION = 0;
    }
}

void cExdVfForm::addArhArchive(const std::string& path, const fs::Info& info) {
    const std::string name = fs::nameOf(path);
    tq4498Row a = archiveRow(path, info, true, sendFolder_);
    // An ARH archive is recorded as a single item, so the keys, time stamp and size sit on the
    // archive row itself, unlike an OS archive, whose messages carry them.
    setKeys(a, name);
    a.SZDTMF = stamp(info.date, info.time);
    a.LCTRLSUM = int32_t(std::min<uint64_t>(info.size, INT32_MAX));
    // A misnamed archive is marked and held back: its error text never names a file.
    if (!isDecade(name, 10)) {
        a.LSTYLE01 = 6;
        log("Архив не будет отправлен: " + decadeError(name, 10) + " " + path);
        // This overwrites the transport name in SZPUNKT, so LACTION has to be cleared with it;
        // otherwise the run would build an output path from the message.
        a.SZPUNKT = decadeError(name, 10);
        a.LACTION = 0;
    } else if (!fs::isPlainName(a.SZPUNKT.view())) {
        log("Архив не будет отправлен (имя транспортного файла): " + path);
        a.LACTION = 0;
    }
    rows_.add(a);
    cUnArj arj;
    Queue<qArjList> list;
    (void)arj.mARJ_ListFile(path, list);
    // Members are listed for display only: their LACTION stays 0, so they are neither sent nor
    // journaled. An archive that cannot be listed just has no rows beneath it.
    for (const qArjList& m : list) {
        if (m.LEVEL != 2)
            continue;
        tq4498Row r;
        r.SZSTR = m.SZFN.view();
        r.SZINN = dateText(m.TTIME, "@t04", true);
        r.LDATE = m.DDATE;
        r.SZVAL = std::to_string(m.ORIGINAL_SIZE);
        r.SZPUNKT = m.SZDESC.view();
        r.LICON = 3;
        r.LLEVEL = 2;
        setStyles(r, 4);
        rows_.add(r);
    }
}

bool cExdVfForm::toggle(std::size_t pos) {
    if (pos == 0 || pos > rows_.records())
        return false;
    tq4498Row& r = rows_[pos];
    const int32_t level = std::abs(r.LLEVEL);
    if (level < 1 || level > 3 || upper1251(r.SZSTR.str()).starts_with("VBK"))
        return false;
    // The sign alone carries the folding, which is why other code compares levels through
    // std::abs. A row at level 2 becomes -2 with icon 2, and the next call brings back 2 and icon
    // 1.
    r.LLEVEL = -r.LLEVEL;
    r.LICON = r.LLEVEL < 0 ? 2 : 1;
    return true;
}

void cExdVfForm::search() {
    rows_.free();
    arhFiles_.free();
    rows2_.free();
    const std::string osMask = exd_.mExpandTokens(kOsMask, formId_, 0, date_);
    std::string folder = form_.szFN.str();
    int32_t folderDate = date_;
    // "~kk~" is replaced before the other tokens are expanded, because the code can also change
    // the date used for them. 5 March 2024 gives "03" with the folder date 29 February 2024, 15
    // March gives "01" and 25 March gives "02", both with their own date. A date of 0 gives "02".
    if (const std::size_t kk = folder.find("~kk~"); kk != std::string::npos) {
        const Ymd d = ymdFromDate(date_);
        std::string code = "02";
        if (date_ > 0 && d.day <= 10) {
            code = "03";
            // The day before the first of the month is the last day of the previous one, so the
            // folder's year and month follow the period. The file masks keep using date_ itself.
            folderDate = dateFromYmd(d.year, d.month, 1) - 1;
        } else if (date_ > 0 && d.day <= 20) {
            code = "01";
        }
        folder.replace(kk, 4, code);
    }
    folder_ = exd_.mExpandTokens(folder, formId_, 0, folderDate);
    (void)fs::createFolders(folder_);
    folder_ = fs::withBackslash(folder_);
    sendFolder_ = exd_.mExpandTokens(outMask_, formId_, 0, date_);
    (void)fs::createFolders(sendFolder_);
    sendFolder_ = fs::withBackslash(sendFolder_);

    log("  Сканирование");
    log("Поиск OS файла: " + folder_ + osMask);
    std::vector<std::pair<std::string, fs::Info>> found;
    listDeep(folder_, osMask, 0, found);
    // Without an OS archive the search ends here, so ARH archives lying in the folder are not
    // listed either.
    if (found.empty()) {
        log("Файл OS не найден по маске: " + folder_ + osMask);
        return;
    }
    for (const auto& [path, info] : found)
        addOsArchive(path, info);
    // Every archive, message and client row counts the violations below it.
    for (std::size_t i = 1; i <= rows_.records(); ++i) {
        tq4498Row& r = rows_[i];
        const int32_t level = std::abs(r.LLEVEL);
        if (level < 1 || level > 3)
            continue;
        int32_t count = 0;
        // The rows below a parent end at the first row of the same or a higher rank. For levels 1,
        // 2, 3, 4, 4, 3, 4 the archive and the message count 3, the first client 2 and the second
        // 1.
        for (std::size_t j = i + 1; j <= rows_.records() && std::abs(rows_[j].LLEVEL) > level; ++j)
            count += std::abs(rows_[j].LLEVEL) == 4;
        // The decimal has two places and holds hundredths, so a count of 3 is stored as 300 and
        // reads as 3.00. The ARH rows are added later and get no count.
        r.RSUM.v = int64_t(count) * 100;
    }

    const std::string arhMask = exd_.mExpandTokens(arhMask_, formId_, 0, date_);
    log("Поиск ARH файлов: " + folder_ + arhMask);
    // A form without the mask of its ARH archives sends none: an empty mask would take every
    // file of the folder, the OS archives among them, for one.
    std::vector<fs::Entry> arh;
    if (!trim(arhMask).empty())
        (void)fs::list(folder_, arh, arhMask);
    // Unlike the OS archives, these are taken from the folder itself and not from its subfolders.
    for (const fs::Entry& e : arh)
        if (!(e.info.attrib & fs::AttrDirectory))
            addArhArchive(folder_ + e.name, e.info);
}

// Walks from the archive row to the next level-1 row. The archive row of an OS archive comes first
// and sets idGF, which the message records after it need. An ARH row creates no group file and
// uses the idGF left by an earlier archive, or 0 if there was none.
bool cExdVfForm::journalOf(std::size_t at, const std::string& signer, int32_t& idGF,
                           ExdSentBatch& batch) {
    auto log2 = [&](std::string_view text) {
        exd_.mQLog(runLog_, std::string(kMake) + std::string(text));
    };
    ExdJournal& j = exd_.journal();
    for (std::size_t i = at; i <= rows_.records(); ++i) {
        const tq4498Row& r = rows_[i];
        if (i > at && std::abs(r.LLEVEL) == 1)
            break;
        if (r.LACTION == 1) {
            idGF = batch.groupFile(r.SZSTR.view(), date_, 20);
            log2(idGF > 0 ? " Добавлен групповой файл " + r.SZSTR.str() +
                                " ID_GF = " + std::to_string(idGF)
                          : " ОШИБКА добавления Группового файл " + r.SZSTR.str());
            if (idGF <= 0)
                return false;
            continue;
        }
        if (r.LACTION != 2 && r.LACTION != 3)
            continue;
        // The lookup only feeds the log; batch.sent is called whether or not a record was found.
        if (const int32_t id = j.mFind_EXDSent(r.SZOKUD.view(), r.LCTRLSUM, r.SZDTMF.view(),
                                               r.SZDTMO.view(), r.SZRNKO.view());
            id != 0)
            log2(" запись Sent уже есть с ID = " + std::to_string(id));
        const int32_t id = batch.sent(formId_, r.LCTRLSUM, idGF, signer, r.SZDTMF.view(),
                                      r.SZDTMO.view(), r.SZRNKO.view(), r.SZOKUD.view());
        log2(id > 0 ? " дабавлена запись (" + r.SZOKUD.str() + ") Sent.ID = " + std::to_string(id)
                    : " ошибка добавления записи Sent OKUD = " + r.SZOKUD.str() + " ");
        if (id <= 0)
            return false;
    }
    return true;
}

// Wraps the protected block as the one member of the transport archive, then journals and writes
// it. False means that the run must stop and is returned only before anything is journaled. A
// refused journal entry or a failed write returns true with `written` false, so the next archives
// still get their turn.
bool cExdVfForm::handOver(std::size_t at, const std::string& signer, int32_t& idGF,
                          bool& written) {
    tq4498Row& a = rows_[at];
    auto log2 = [&](std::string_view text) {
        exd_.mQLog(runLog_, std::string(kMake) + std::string(text));
    };
    ExdArjWriter* arj = exd_.mArjWriter();
    const std::string tname = a.SZPUNKT.str();
    const DateTime now = localNow();
    std::string outer;
    if (!arj ||
        arj->mWriteStored(tname, {tqGroupMember{a.SZSTR.str(), a.data, now.date, now.time}},
                          outer) != 0 ||
        outer.empty()) {
        log2("ошибка создания исходящего архива ");
        message("Сообщения не отправлены", "ошибка создания архива " + a.SZSTR.str(), Icon::Error);
        return false;
    }
    std::vector<std::pair<int, std::string>> entries;
    // This listing serves the log only, and its failure does not affect the sending.
    if (arj->mList(outer, entries) == 0)
        for (const auto& [level, name] : entries)
            log2((level == 2 ? " ---> " : " Архив в памяти : ") + name);
    log2(" Создан архив в памяти: " + tname + " размер: " + std::to_string(outer.size()));
    const std::string path = a.SZSENDPATH.str() + tname;
    // mRunMake makes the same test before the run writes anything. Repeated here, it also catches
    // two archives of one run that get the same transport name, and a file that appeared in the
    // meantime.
    if (fs::exists(path)) {
        log2(" Файл на отправку такой уже есть " + path + " Работа прервана");
        message("Сообщения не отправлены", "Файл на отправку такой уже есть " + path + "||Работа прервана", Icon::Error);
        return false;
    }
    // The journal before the file: a file the transport can take always has its records, and
    // they go again when the file cannot be placed.
    ExdSentBatch batch(exd_.journal());
    // The undo takes back a group file added by this archive, so idGF must return to its earlier
    // value; otherwise the records of later archives would point to a group file that is gone.
    const int32_t groupBefore = idGF;
    if (!journalOf(at, signer, idGF, batch)) {
        batch.undo();
        idGF = groupBefore;
        written = false;
        log2(" Записи об отправке не добавлены в журнал: файл на отправку не выложен " + path);
        message("Сообщения не отправлены", "Записи об отправке не добавлены в журнал: файл на отправку не выложен " + path,
                Icon::Error);
        return true;
    }
    written = fs::writeNew(path, outer).ok();
    if (!written) {
        batch.undo();
        idGF = groupBefore;
        log2(" Ошибка выложен на отправку " + path);
        message("Сообщения не отправлены", "Ошибка: файл на отправку не записан " + path, Icon::Error);
    } else {
        log2(" Файл выложен на отправку " + path);
    }
    return true;
}

// Every marked archive is loaded, encrypted and signed before the first transport file is written,
// so a failure in those stages leaves neither a file nor a journal record. Returns 1 only when
// each marked archive was journaled and written; with none marked and the keys set up, it also
// returns 1.
int cExdVfForm::mRunMake() {
    ExdCrypto& crypto = *exd_.PCCRYPTO;
    auto log2 = [&](std::string_view text) {
        exd_.mQLog(runLog_, std::string(kMake) + std::string(text));
    };
    auto sent = [](const tq4498Row& r) { return r.LACTION == 1 || r.LACTION == 3; };
    log2("вход");
    int result = 0;
    std::vector<bool> written(rows_.records() + 1, false);
    // The blocks of the run go whatever its end.
    struct Release {
        Queue<tq4498Row>& rows;
        ~Release() {
            // Swapping with an empty string gives the memory back, which clear() need not do. The
            // blocks can be large and the rows outlive the run.
            for (tq4498Row& r : rows)
                std::string().swap(r.data);
        }
    } release{rows_};
    auto done = [&](int rc) {
        log2("выход");
        return rc;
    };

    // All output names are tested before any archive is loaded, so one leftover file stops the
    // whole run at no cost.
    for (const tq4498Row& r : rows_)
        if (sent(r) && fs::exists(r.SZSENDPATH.str() + r.SZPUNKT.str())) {
            const std::string path = r.SZSENDPATH.str() + r.SZPUNKT.str();
            log2("в папке на отправку уже есть такой файл " + path);
            message("", "В выходной папке уже есть такой файл " + path + "|Сначала отправьте его");
            return done(0);
        }
    for (tq4498Row& r : rows_) {
        if (!sent(r))
            continue;
        const std::string path = r.SZLAWBROKEN.str();
        fs::Info info;
        // The size is taken again because the file may have changed since the search. For ARH
        // archives this is the first test against the limit, and a larger one stops the run.
        if (!fs::stat(path, info) || info.size > kMostArchive || !fs::readAll(path, r.data)) {
            log2("файл не считан " + path);
            message("Сообщения не отправлены", "Ощибка загрузки файла " + path, Icon::Error);
            return done(0);
        }
        log2("файл загружен " + path);
    }

    log2(" Шифрование");
    std::string own, recipient, error;
    // From here on each way out of the key setup and of eachSent calls mDeleteVirtualDisk; a new
    // early return among these steps has to do so too.
    if (exd_.PCENGINE->mSetCrypt_Short(1, own, recipient, error) != 1) {
        crypto.mDeleteVirtualDisk();
        log2(" Ошибка mSetCrypt(eCryptCB,");
        return done(0);
    }
    // Each archive to send protected in place by `protect` (false stops the run), logged with
    // `done` and its sizes.
    auto eachSent = [&](const std::function<bool(tq4498Row&)>& protect,
                        const std::function<std::string(const tq4498Row&)>& how) {
        for (tq4498Row& r : rows_) {
            if (!sent(r))
                continue;
            const std::size_t before = r.data.size();
            if (!protect(r)) {
                crypto.mDeleteVirtualDisk();
                return false;
            }
            log2(how(r) + " Размер \"до\": " + std::to_string(before) +
                 ", \"после\" размер: " + std::to_string(r.data.size()));
        }
        crypto.mDeleteVirtualDisk();
        return true;
    };
    // Encryption precedes signing, so the signature covers the encrypted block. Both replace
    // r.data in place, and swapping the two stages would change what the recipient has to undo
    // first.
    const bool encrypted = eachSent(
        [&](tq4498Row& r) {
            if (crypto.mCryptMem_Short(r.data, 0, error, recipient, own) == 1)
                return true;
            log2(" Ошибка шифрования: " + r.SZSTR.str());
            return false;
        },
        [&](const tq4498Row& r) {
            return " Зашифрован: " + r.SZSTR.str() + " ключом " + own + " для " + recipient;
        });
    if (!encrypted)
        return done(0);

    log2(" Подписание");
    std::string key, alias;
    if (exd_.PCENGINE->mSetSign(1, key, alias) != 1) {
        crypto.mDeleteVirtualDisk();
        log2(" Ошибка mSetSign(eSignCB,");
        return done(0);
    }
    const bool signedAll = eachSent(
        [&](tq4498Row& r) {
            // Success is 0 here, whereas mCryptMem_Short and the key setup calls report it as 1.
            if (const int rc = crypto.mSignMemEx(r.data, key); rc != 0) {
                message("Ошибка подписи архива",
                        "Архив " + r.SZSTR.str() + " не подписан ключом " + alias +
                            ".||Подробности: " + std::string(kMake) +
                            "|ErrorCode = " + std::to_string(rc) + "|" + crypto.mErrorText(rc) +
                            "|" + alias,
                        Icon::Error);
                return false;
            }
            return true;
        },
        [&](const tq4498Row& r) {
            return " Блок памяти: " + r.SZSTR.str() + " подписан " + alias + " " + key + ".";
        });
    if (!signedAll)
        return done(0);

    // Each archive journaled and written in turn; what was written keeps its records even when
    // a later archive stops the run, and an archive that was not written keeps none.
    log2(" Архивирование");
    bool stopped = false, anyLeft = false;
    // A group file holds the records of the archives after it too.
    int32_t idGF = 0;
    // The loop goes by position because handOver and journalOf also need the rows that follow the
    // archive. idGF lives outside it so that it carries over from one archive to the next.
    for (std::size_t i = 1; i <= rows_.records() && !stopped; ++i) {
        if (!sent(rows_[i]))
            continue;
        bool ok = false;
        stopped = !handOver(i, alias, idGF, ok);
        written[i] = ok;
        anyLeft = anyLeft || !ok;
    }

    // One archive left behind makes the result 0 even if others went out. Their files then stop a
    // repeated run at the first check until they have left the send folder.
    result = stopped || anyLeft ? 0 : 1;
    return done(result);
}

void cExdVfForm::close() {
    // close() runs from next() and again from the destructor; the rows are freed only when
    // closeForm() reports true.
    if (closeForm())
        rows_.free();
}

bool cExdVfForm::load() {
    if (!open())
        return false;
    search();
    return true;
}

std::vector<std::pair<std::string, std::string>> cExdVfForm::defaults() const {
    tcIO io;
    return {{"Форма", form_.szName.str()},
            {"Дата", dateText(date_, "@d06.") + " " + io.mDate2Words(date_, 0)},
            {"Путь поиска", folder_},
            {"Выходной путь", sendFolder_}};
}

std::vector<std::string> cExdVfForm::listing() const {
    std::vector<std::string> rows;
    // The indent is two spaces per level below the first, so a client row gets four. The absolute
    // level keeps folded rows in place, and the rows beneath them are listed too.
    for (const tq4498Row& r : rows_)
        rows.push_back(std::string(2 * (std::abs(r.LLEVEL) - 1), ' ') + r.SZSTR.str() + "\t" +
                       r.SZINN.str() + "\t" + r.SZPUNKT.str() + "\t" + r.SZOKUD.str());
    return rows;
}

ExdStepEnd cExdVfForm::next() {
    // After a failure the form stays open with its rows, so the user can deal with the cause and
    // try again.
    if (mRunMake() != 1)
        return ExdStepEnd::Fail;
    close();
    return ExdStepEnd::Finish;
}

void assembleVfForm(cEXD& exd) {
    registerFormModel<cExdVfForm>(exd, u4498Module(), 16, [](cEXD& e, int32_t formId) {
        return openCustomsFormWindow(e, formId, &CustomsFormWindows::vfFormWindow);
    });
}

} // namespace tq::modules::customs
