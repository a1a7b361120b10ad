/*
 * Fills the two lists of the declaration tab: receipt files waiting to be packed, and archives
 * already made. SwitchGtdMode settles the mode and fills the list that belongs to it.
 * FillGtdDtList also looks for a free transport number for the run's date, which setNumber can
 * replace later, rebuilding the name and its warning. FillGtdArjList looks each archive up in the
 * journal and has CheckGtdArjMembers open the first one; that method works on a row of QGTD_ARJ,
 * so the archive list must be filled before it.
 */
#include "regulators/customs/gtd_lists.h"

#include "common/crc32.h"
#include "regulators/customs/customs_setting_keys.h"

#include "platform/number_text.h"
#include "regulators/customs/declarations/esdt_message.h"
#include "regulators/customs/declarations/gtd_folders.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/form/form_run.h"
#include "formats/arj/unarj.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>

namespace tq {

cExdGtdLists::Reader cExdGtdLists::esdtReader() {
    return mFTS_ReadKVIT_ForList;
}

namespace {

std::string ymd(int32_t date) {
    return date <= 0 ? std::string() : dateText(date, "@d12", true);
}

// A time of 0 counts as no time, so midnight gives an empty text and DTMF then holds the date
// alone.
std::string hms(int32_t time) {
    return time <= 0 ? std::string() : dateText(time, "@t05", true);
}

// Characters from1..to1 of a name (counted from 1), as far as the name reaches.
std::string gtdChars(std::string_view s, std::size_t from1, std::size_t to1) {
    // Characters 2 to 4 of "abcdef" are "bcd". A name that ends inside the range gives what it
    // has, one that ends before it gives an empty text; the test is needed because substr throws
    // on a start past the end.
    if (s.size() < from1)
        return {};
    return std::string(s.substr(from1 - 1, to1 - from1 + 1));
}

} // namespace

std::string cExdGtdLists::mFTS_GetPath_KESDT(cEXD& exd, int32_t date) {
    // The tq:: prefix is needed: without it the name would find this method again and the call
    // would never end.
    return tq::mFTS_GetPath_KESDT(exd, date);
}

// The number takes three places, 7 becoming "007", and the archive mask in FillGtdArjList expects
// just three characters there. The two forms must be changed together.
std::string cExdGtdLists::transportName(const cEXD& exd, int32_t date, int32_t number) {
    return "KESDT_" + exd.SZBANKREGN.str() + "_" + exd.SZNUMFIL.str() + "_" + ymd(date) + "_" +
           zeroPadded(number, 3);
}

void cExdGtdLists::SwitchGtdMode(cExdFormRun& run, int32_t mode) {
    modeShown = run.exd.moduleSettings.number(customs_keys::lTypePOVK) == 1 ||
                run.exd.moduleSettings.number(customs_keys::lTypePOVK) == 2;
    // A mode outside 0 to 2 falls back to 0, as does any mode while the setting is neither 1 nor
    // 2. Modes 0 and 1 both list receipts and differ in the number being shown; mode 2 lists
    // archives.
    O406_FZ = modeShown && mode >= 0 && mode <= 2 ? mode : 0;
    numberShown = O406_FZ == 0;
    dtShown = O406_FZ != 2;
    arjShown = O406_FZ == 2;
    if (O406_FZ == 2)
        FillGtdArjList(run);
    else
        FillGtdDtList(run);
}

void cExdGtdLists::FillGtdDtList(cExdFormRun& run) {
    cEXD& exd = run.exd;
    // List and counters are emptied before the paths are expanded, so a failed expansion leaves an
    // empty list and not the rows of the previous fill.
    QFTS_GTD.free();
    L33_GTD = L33_OK_GTD = 0;
    std::string folder, mask;
    if (!run.expand(fs::withoutSeparators(trim(run.form.szFN.view())) + "\\", folder) ||
        !run.expand(trim(run.step.szParam1.view()), mask))
        return;
    SZFTS_FULLMASK_GTD = folder + mask;
    run.AddTrace("Отбойки ФТС-ГТД. Путь: " + folder + ". Маска файлов: " + mask);
    const Reader& read = reader;
    std::vector<fs::Entry> found;
    (void)fs::list(folder, found, mask);
    for (const fs::Entry& e : found) {
        if (e.info.attrib & fs::AttrDirectory)
            continue;
        tqGtdDt d;
        d.SZFN = e.name;
        d.SZFN_FULL = folder + e.name;
        d.LDATE = e.info.date;
        d.LTIME = e.info.time;
        d.LSIZE = int32_t(e.info.size);
        // The tests that follow depend on their order: the size limit comes before the file is
        // read into memory, and the reader is tested before it is called because calling an empty
        // std::function throws.
        tqEsdtKvit k;
        // A file that cannot be read or recognised is listed without its mark.
        if (e.info.size <= kMaxAnswer && fs::readAll(d.SZFN_FULL.view(), d.data) && read &&
            read(d.data, k) == 0) {
            d.M = "*";
            d.KO = k.SND_ESDT_REGN_B + k.SND_ESDT_FIL_B;
            // Characters 1-2 and 39-50 of the file name, 14 in a full name. CheckGtdArjMembers
            // builds its search key from the same places.
            d.OKUD = gtdChars(e.name, 1, 2) + gtdChars(e.name, 39, 50);
            d.DTMO = ymd(k.LDATE);
            d.DTMF = ymd(k.LDATEBANK) + hms(k.LTIMEBANK);
            d.LSTATE = 1;
            // The control sum of the text as listed, as the records of a ready archive's
            // receipts have it.
            d.PSZBUFF = d.data;
            d.LCTRLSUM = int32_t(Crc32NoFinalXor(d.PSZBUFF.data(), uint32_t(d.PSZBUFF.size())));
            ++L33_OK_GTD;
        }
        QFTS_GTD.add(d);
    }
    L33_GTD = int32_t(QFTS_GTD.records());
    std::string base(trimRight(exd.moduleSettings.text(customs_keys::szFTS_406FZ_SavePath)));
    exd.mGetDatePath(base, run.DATE, archiveFolder);
    // Stops at the first number whose archive is not there: with 1 and 2 taken it stays at 3. The
    // name must be rebuilt on each turn because the test uses it. If all 999 are taken, the last
    // number remains.
    for (int32_t n = 1; n <= 999; ++n) {
        LFTS_N_TRFILE_GTD = n;
        MakeKesdtTransportName(run);
        if (!fs::exists(archiveFolder + SZFTS_TRFILE_GTD + "\\" + SZFTS_TRFILE_GTD + ".ARJ"))
            break;
    }
}

// Works from LFTS_N_TRFILE_GTD, so the number must be set before the call.
void cExdGtdLists::MakeKesdtTransportName(cExdFormRun& run) {
    SZFTS_TRFILE_GTD = transportName(run.exd, run.DATE, LFTS_N_TRFILE_GTD);
    // Two digits hold numbers up to 99; a larger number keeps its last two.
    run.exd.SZNSEND2 = zeroPadded(LFTS_N_TRFILE_GTD % 100, 2);
}

void cExdGtdLists::CheckKesdtTransportName(cExdFormRun& run) {
    // Cleared first so that a warning about an earlier number does not stay when the new name is
    // free or no folder is known.
    SZFTSWARNING_GTD.clear();
    std::string base(trimRight(run.exd.moduleSettings.text(customs_keys::szFTS_406FZ_SavePath)));
    run.exd.mGetDatePath(base, run.DATE, archiveFolder);
    if (archiveFolder.empty())
        return;
    if (fs::exists(archiveFolder + SZFTS_TRFILE_GTD + "\\" + SZFTS_TRFILE_GTD + ".ARJ"))
        SZFTSWARNING_GTD = "Транспортный файл с таким именем уже был!";
}

void cExdGtdLists::setNumber(cExdFormRun& run, int32_t number) {
    if (number < 1 || number > 999) {
        message("", "Должно быть в пределах от 1 до 999");
        // The work goes on with 1 after the message, so number, name and warning still agree.
        number = 1;
    }
    LFTS_N_TRFILE_GTD = number;
    // The name comes first, since the check looks for the archive under it.
    MakeKesdtTransportName(run);
    CheckKesdtTransportName(run);
}

void cExdGtdLists::FillGtdArjList(cExdFormRun& run) {
    cEXD& exd = run.exd;
    QGTD_ARJ.free();
    // Rows count from 1, so 0 means that no archive is chosen.
    arjCurrent = 0;
    std::string folder;
    if (!run.expand(fs::withoutSeparators(
                        trim(exd.moduleSettings.text(customs_keys::szCopyFTS_406FZ_toVK))) +
                        "\\",
                    folder))
        return;
    if (exd.moduleSettings.number(customs_keys::lTypePOVK) == 1 ||
        exd.moduleSettings.number(customs_keys::lTypePOVK) == 2)
        folder += mFTS_GetPath_KESDT(exd, run.DATE);
    // Expands folder and file mask as one path, filling the bank, branch and date places of the
    // mask.
    if (!run.expand(folder + "KESDT_~BankRegn~_~NumFil4~_~y4~~m2~~d2~_???.ARJ", SZMASKGTD_ARJ))
        return;
    // Splits the path after its last backslash. With no backslash, npos + 1 wraps to 0: the folder
    // part is empty and the whole text serves as the mask.
    std::size_t slash = SZMASKGTD_ARJ.find_last_of('\\');
    std::string dirPart = SZMASKGTD_ARJ.substr(0, slash + 1);
    std::vector<fs::Entry> found;
    (void)fs::list(dirPart, found, SZMASKGTD_ARJ.substr(slash + 1));
    for (const fs::Entry& e : found) {
        if (e.info.attrib & fs::AttrDirectory)
            continue;
        tqGtdArj a;
        a.NAME = e.name;
        a.DATE = e.info.date;
        a.TIME = e.info.time;
        a.SIZE = int32_t(e.info.size);
        a.ATTRIB = int32_t(e.info.attrib);
        a.SZFULLNAME = dirPart + e.name;
        // An archive the journal already knows gets state 1, which the later check of its members
        // does not overwrite.
        if (exd.journal().mGet_ID_GF_szGF_Type_Short(e.name, 8) != 0) {
            a.LSTATE = 1;
            a.SZSTATUS = "В базе уже есть";
        }
        QGTD_ARJ.add(a);
    }
    if (!QGTD_ARJ.empty())
        CheckGtdArjMembers(run, 1);
}

void cExdGtdLists::CheckGtdArjMembers(cExdFormRun& run, std::size_t row) {
    cEXD& exd = run.exd;
    // The previous archive's members are dropped before the row is looked up, so a row that does
    // not exist leaves an empty list.
    QGTD_ARJ_LIST.free();
    LUNARJCOUNT = 0;
    arjCurrent = row;
    tqGtdArj* a = QGTD_ARJ.get(row);
    if (!a)
        return;
    Queue<qArjList> members;
    cUnArj arj;
    (void)arj.mARJ_ListFile(a->SZFULLNAME.view(), members);
    int accepted = 0, other = 0;
    for (const qArjList& m : members) {
        // Entries of level 1 or less are not listed as members.
        if (m.LEVEL <= 1)
            continue;
        tqGtdMember g;
        g.SZFN = m.SZFN;
        g.DATE = m.DDATE;
        g.TIME = m.TTIME;
        const std::string n = m.SZFN.str();
        const std::string okud = gtdChars(n, 1, 2) + gtdChars(n, 39, 50);
        // Two groups of four characters, 29-32 and 34-37; the one at 33 between them is left out.
        const std::string rnko = gtdChars(n, 29, 32) + gtdChars(n, 34, 37);
        if (int32_t id = exd.journal().mFindPrevSent_List(okud, 2, run.form.ID, rnko)) {
            Queue<ZN_EXDSent> sent;
            exd.journal().mFill_qSent_ByID(id, sent);
            if (!sent.empty()) {
                // Queue rows count from 1, so this is the first record found.
                const ZN_EXDSent& s = sent[1];
                // Acceptance is tested first, so an accepted record is not also counted as lying
                // in another archive. A record with another status and no group file keeps the
                // member's state, yet its identifiers are still copied below.
                if (s.lStatus == 2) {
                    g.SZSTATUS = "Запись уже принята " + n + ", ID_GF = " + std::to_string(s.ID_GF);
                    g.LSTATE = 1;
                    ++accepted;
                } else if (s.ID_GF != 0) {
                    g.SZSTATUS = "Запись уже есть в другом архиве";
                    g.LSTATE = 2;
                    ++other;
                }
                g.ID_SENT = s.ID;
                g.ID_GF = s.ID_GF;
            }
        }
        QGTD_ARJ_LIST.add(g);
    }
    // One entry is left out of the count: 5 entries give 4. The test for an empty list keeps the
    // result at 0 where it would be -1.
    LUNARJCOUNT = members.empty() ? 0 : int32_t(members.records()) - 1;
    // Only an archive without a state gets one here, and one accepted member outweighs any number
    // from other archives: 1 accepted and 5 others give state 2.
    if (a->LSTATE == 0) {
        if (accepted) {
            a->LSTATE = 2;
            a->SZSTATUS = "В архиве есть уже приятые сообщения";
        } else if (other) {
            a->LSTATE = 3;
            a->SZSTATUS = "В архиве есть сообщения из другого архива";
        }
    }
}

} // namespace tq
