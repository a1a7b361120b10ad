// Saving accepted receipts: the dispatcher SaveKVT (form, flags, archive folder and its date),
// the save primitives every saver uses and the main save into the archive folder.
#include "common/misc.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/intake_kinds.h"
#include "exchange/engine/intake/receipt_moves.h"
#include "formats/zip/bszip.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>

namespace tq {

using namespace intake;

namespace {

// A part of a member name in a zip made of received values: no folder steps, no drive.
std::string memberPart(std::string_view s) {
    std::string out(trimRight(s));
    for (char& c : out)
        if (c == '\\' || c == '/' || c == ':')
            c = '_';
    if (out == "." || out == "..")
        out = "_";
    return out;
}

} // namespace

// ---- Primitives -------------------------------------------------------------------------------

bool ExdIntake::writeText(std::string_view target, std::string_view data) {
    (void)fs::createFolders(fs::folderOf(target));
    // A file that was there before is no success of this write.
    return fs::writeAtomic(target, data).ok() && fs::exists(target);
}

bool ExdIntake::writeWhenAbsent(std::string_view target, std::string_view data) {
    if (fs::exists(target))
        return true;
    return writeText(target, data);
}

bool ExdIntake::copyReplacing(std::string_view source, std::string_view target,
                              std::string& error) {
    error.clear();
    (void)fs::createFolders(fs::folderOf(target));
    std::string data;
    Status st = fs::readAll(source, data);
    if (st.ok())
        st = fs::writeAtomic(target, data);
    if (!st.ok()) {
        error = failureText(st);
        return false;
    }
    int32_t d = 0, t = 0;
    if (exd.mGetFileDateTime(source, d, t) == 0)
        (void)fs::setTimes(target, d, t);
    return fs::exists(target);
}

std::string ExdIntake::datedFolder(std::string_view base, int32_t date, std::string_view fntr) {
    return fs::withBackslash(base) + tq::dateText(date, "@d10\\", true) + "\\" + std::string(fntr) +
           "\\";
}

int32_t ExdIntake::inDatedFolder(std::string_view base, const QKVT& e, std::string& dir) {
    const int32_t date = dateOf8(e.SZDTMO.view());
    dir = datedFolder(base, date, e.SZFNTR.view());
    return date;
}

std::string ExdIntake::existsNote(std::string_view target) {
    return fs::exists(target) ? std::string("Файл уже существует") : std::string();
}

bool ExdIntake::askOverwrite(std::string_view target, std::string_view prefix) {
    if (!fs::exists(target))
        return true;
    if (message("Внимание!", std::string(prefix) + std::string(target) + "||Перезаписать?",
                Icon::Warning, BtnYes | BtnNo, BtnNo) == BtnYes)
        (void)fs::removeFile(target);
    return !fs::exists(target);
}

bool ExdIntake::queueTransfer(std::string_view name, int32_t kind, std::string_view source,
                              std::string_view target) {
    for (const tqKvtTransfer& t : qTransfer)
        if (t.SZKVT.view() == name && t.LTYPE == kind)
            return false;
    tqKvtTransfer t;
    t.SZKVT = name;
    t.LTYPE = kind;
    t.SZCURRFN = source;
    t.SZNEWFN = target;
    qTransfer.add(t);
    return true;
}

std::string ExdIntake::monthlyZip(std::string_view prefix, std::string_view dtmo) const {
    return exd.SZSAVEDIR.str() + std::string(prefix) + chars(dtmo, 3, 6) + ".zip";
}

int ExdIntake::zipFiles(std::string_view zipName,
                        const std::vector<std::pair<std::string, std::string>>& files) {
    if (files.empty())
        return 0;
    cBSZIP zip;
    if (zip.mInit() != 0)
        return 0;
    (void)fs::createFolders(fs::folderOf(zipName));
    // An archive that exists is added to; one that cannot be opened is left as it is (a new
    // archive in its place would lose the receipts of the month).
    if (zip.mOpenZipFile(zipName) != 0) {
        if (fs::exists(zipName)) {
            exd.mLog("ZIP Файл " + std::string(zipName) + " не открыт, квитанции не добавлены", 1);
            return 0;
        }
        if (zip.mCreateNewZip(zipName) != 0)
            return 0;
    }
    int ordered = 0;
    for (const auto& [member, file] : files)
        if (!file.empty() && fs::exists(file) && zip.mOrderFile(file, member) == 0)
            ++ordered;
    if (ordered > 0 && zip.mCompressFiles(zip.SZTEMPDIR.view(), 2) != 0) {
        exd.mLog("ZIP Файл " + std::string(zipName) + ": файлы не добавлены", 1);
        ordered = 0;
    }
    if (zip.mCloseZipFile() != 0)
        ordered = 0;
    return ordered;
}

bool ExdIntake::extCopy(int group, int copy, std::string& path) const {
    path.clear();
    if (group < 1 || group > 6 || copy < 1 || copy > 6)
        return false;
    const tqFtsExt& g = exd.GFTSEXT[std::size_t(group - 1)];
    const int32_t use[] = {g.FUSE1, g.FUSE2, g.FUSE3, g.FUSE4, g.FUSE5, g.FUSE6};
    const std::string_view paths[] = {g.SZPATH1.view(), g.SZPATH2.view(), g.SZPATH3.view(),
                                      g.SZPATH4.view(), g.SZPATH5.view(), g.SZPATH6.view()};
    path = std::string(trimRight(paths[copy - 1]));
    return use[copy - 1] != 0 && !path.empty();
}

// ---- SaveKVT ------------------------------------------------------------------------------------

int ExdIntake::SaveKVT(QKVT& e) {
    if (qForms.empty())
        exd.journal().mFill_qList(qForms);
    L = ZN_EXDList{};
    if (e.ID_LIST != 0) {
        for (const ZN_EXDList& f : qForms)
            if (f.ID == e.ID_LIST) {
                L = f;
                break;
            }
    } else {
        message("Отладка", "Квитанция не связана со списком отправленных: сообщите "
                           "разработчику.||Подробности: KVT.ID_List = 0||Сообщите разработчику");
    }
    for (int i = 1; i <= 32; ++i)
        FLAGS[i] = (uint32_t(L.lFlag) >> (i - 1)) & 1u;

    const ExdIntakeKind* kind = intakeKind(e.LTYPE);
    int32_t date = 0;
    std::string saveDir = exd.SZSAVEDIR.str();
    if (kind && kind->saveFolder) {
        date = kind->saveFolder(*this, e, saveDir);
    } else {
        date = dateOf8(e.SZDTMO.view());
        saveDir = exd.SZMASKSAVEDIR.str();
    }
    if (date == 0)
        exd.mLog("Дата не определена  для " + L.szName.str(), 1);
    saveDir = exd.mExpandTokens(saveDir, e.ID_LIST, 0, date);
    exd.SZSAVEDIR = saveDir;
    if (!saveDir.empty())
        (void)fs::createFolders(saveDir);
    exd.mLog("SaveKVT.szSaveDir = " + saveDir, 1);

    if (kind && kind->saver)
        return kind->saver(*this, e);
    // The reserve-requirement receipts of the core's own form.
    if (e.LTYPE == 10)
        return e.LSUBTYPE == 0 ? SaveKVT_FOR(e) : SaveKVT_FOR_ARJInternal(e);
    return SaveKVT_Main(e);
}

const ExdIntakeKind* ExdIntake::intakeKind(int32_t formType) {
    if (!kinds_)
        kinds_ = std::make_shared<IntakeKinds>(exd);
    return kinds_->find(formType);
}

// ---- SaveKVT_Main
// --------------------------------------------------------------------------------

int ExdIntake::mAddKVTExt(std::string& path) {
    const std::string up = upper1251(path);
    if (up.find(".KVT1") != std::string::npos)
        path += ".kvt";
    else if (up.find(".KVT") == std::string::npos)
        path += ".kvt";
    if (path.size() > 255)
        path.resize(255);
    return 0;
}

int ExdIntake::SaveKVT_Main(QKVT& e, const IntakeMainSave& extras) {
    exd.mLog("SaveKVT_Main Enter", 1);
    // Receipts another intake filed since this one found them: nothing is left to save.
    {
        bool named = false, left = false;
        for (auto [file, source] : {std::pair{e.SZFILE1.view(), e.SZFN1.view()},
                                    std::pair{e.SZFILE2.view(), e.SZFN2.view()}})
            if (!file.empty() && !source.empty()) {
                named = true;
                left = left || fs::exists(source);
            }
        if (named && !left) {
            exd.mLog("SaveKVT_Main: квитанции уже разобраны, ID_Sent = " +
                         std::to_string(e.ID_SENT),
                     1);
            return 0;
        }
    }
    // The sent record whose receipt rows the journal holds (on the disk: each commit is synced)
    // before any receipt moves; 0 when it keeps none.
    int32_t heldFor = 0;
    if (!e.FTEST) {
        tqKvtExtra none;
        // The receipts leave the receive folder only when the journal holds them: a failed
        // write leaves them for the next pass.
        bool stored = true, any = false;
        auto save = [&](int32_t kind, std::string_view text, std::string_view file) {
            const int32_t id = exd.journal().mSaveKVTFileInDB(e.ID_SENT, kind, none, text, file);
            stored = stored && id >= 0;
            any = any || id > 0;
        };
        save(1, e.SZBUFF1.view(), e.SZFILE1.view());
        save(2, e.SZBUFF2.view(), e.SZFILE2.view());
        if (e.FOK0)
            save(18, e.SZBUFF0.view(), e.SZFILE0.view());
        if (stored && any)
            heldFor = e.ID_SENT;
        if (!stored) {
            entryFailed(e);
            return -1;
        }
        if (e.LTYPE == 1) {
            ExdIntakeHandler* h = exd.modules().intakeStepHandler(IntakeStep::MailCB);
            if (!h || h->mIntakeStep(IntakeStep::MailCB, &e, 0) == EXD_NOT_AVAILABLE)
                exd.mLog("mAdd_CB: обработчик не подключен", 2);
        }
    }
    const std::string saveDir = exd.SZSAVEDIR.str();
    if (saveDir.empty())
        return 0;
    if (FLAGS[6] && !e.FTEST) {
        ExdIntakeHandler* h = exd.modules().intakeStepHandler(IntakeStep::SaveExt);
        if (!h || h->mIntakeSaveExt(e, lists.qAr) == EXD_NOT_AVAILABLE)
            exd.mLog("mSaveExt: обработчик не подключен", 2);
    }
    const std::string zip = monthlyZip(extras.zipPrefix, e.SZDTMO.view());
    if (!exd.FSKIPZIPKVT && !e.FTEST) {
        std::vector<std::pair<std::string, std::string>> files;
        auto member = [&](std::string_view file) {
            if (!e.SZOKUD.empty() && !e.SZDTMO.empty())
                return memberPart(e.SZOKUD.view()) + "\\" + memberPart(e.SZDTMO.view()) + "\\" +
                       memberPart(file);
            return memberPart(file);
        };
        if (!e.SZFILE1.empty())
            files.emplace_back(member(e.SZFILE1.view()), e.SZFN1.str());
        if (!e.SZFILE2.empty())
            files.emplace_back(member(e.SZFILE2.view()), e.SZFN2.str());
        // A month's zip that cannot take the receipts fails the report: they stay in the
        // receive folder, where the next pass files and zips them.
        std::size_t wanted = 0;
        for (const auto& f : files)
            wanted += !f.second.empty() && fs::exists(f.second);
        if (wanted > 0 && zipFiles(zip, files) < static_cast<int>(wanted)) {
            exd.mLog("ZIP Файл " + zip + " не записан: квитанции оставлены в папке приема, "
                     "ID_Sent = " + std::to_string(e.ID_SENT),
                     1);
            entryFailed(e);
            return -1;
        }
    }
    // Moves that failed with their source still there: tried again by the next pass.
    std::vector<ExdReceiptMoves::Move> unmoved;
    auto moveIn = [&](int n, std::string_view file, std::string_view source) {
        const std::string target = saveDir + std::string(file);
        (void)fs::createFolders(fs::folderOf(target));
        Status st = fs::rename(source, target, true);
        const std::string k = std::to_string(n);
        if (!st.ok()) {
            // Said in a box and the log, and the run fails: the receipt stays where it came.
            ++failedEntries;
            if (!source.empty() && fs::exists(source))
                unmoved.emplace_back(std::string(source), target);
            const std::string err = failureText(st);
            const std::string lead = "Файл квитанции не перемещен в архив.||Подробности: ";
            if (n == 1) {
                message("Квитанция не перемещена",
                        lead + "(Main 1) Ошибка перемещения файл " + err + ":|From " +
                            std::string(source) + "|To " + target,
                        Icon::Error);
                exd.mLog("(File 1) Ошибка перемещения файл " + err + ":|From " +
                             std::string(source) + "|To " + target,
                         1);
            } else {
                message("Квитанция не перемещена",
                        lead + "(Main " + k + ") Error move file:|From " + std::string(source) +
                            "|To " + target + "|" + existsNote(target),
                        Icon::Error);
                exd.mLog("(File " + k + ") Error move file:|From " + std::string(source) + "|To " +
                             target + "|" + existsNote(target),
                         1);
            }
        } else {
            exd.mLog("File" + k +
                         (n == 1 ? ": Архив Файл перемещен: " : ": Архив  Файл перемещен: ") +
                         std::string(source) + "|To " + target + " ",
                     1);
        }
    };
    auto plain = [&](std::string_view file) {
        if (fs::isPlainName(trimRight(file)))
            return true;
        exd.mLog("SaveKVT_Main: имя файла не принято: " + std::string(file), 1);
        return false;
    };
    const bool take1 = !e.SZFILE1.empty() && plain(e.SZFILE1.view());
    const bool take2 = !e.SZFILE2.empty() && plain(e.SZFILE2.view());
    const bool take0 = !e.SZFILE0.empty() && plain(e.SZFILE0.view());
    // The report's moves are one step: written down first, so that a run killed between them
    // is finished by the next pass.
    std::vector<ExdReceiptMoves::Move> moves;
    auto plan = [&](bool take, std::string_view file, std::string_view source) {
        if (take && !source.empty())
            moves.emplace_back(std::string(source), saveDir + std::string(file));
    };
    plan(take1, e.SZFILE1.view(), e.SZFN1.view());
    plan(take2, e.SZFILE2.view(), e.SZFN2.view());
    plan(take0, e.SZFILE0.view(), e.SZFN0.view());
    if (!moves.empty() && !moves_.begin(moves, heldFor)) {
        entryFailed(e);
        return -1;
    }
    if (take1) {
        if (extras.beforeMove)
            extras.beforeMove(*this, e, 1);
        moveIn(1, e.SZFILE1.view(), e.SZFN1.view());
    }
    if (take2) {
        if (extras.beforeMove)
            extras.beforeMove(*this, e, 2);
        moveIn(2, e.SZFILE2.view(), e.SZFN2.view());
    }
    if (take0)
        moveIn(0, e.SZFILE0.view(), e.SZFN0.view());
    // A report none of whose receipts moved is found and saved again whole by the next pass;
    // one that moved in part has the rest moved then.
    if (!moves.empty())
        moves_.done(unmoved.size() < moves.size() ? unmoved : std::vector<ExdReceiptMoves::Move>{});
    exd.mLog("SaveKVT_Main quit", 1);
    return 0;
}

void ExdIntake::entryFailed(QKVT& e) {
    ++failedEntries;
    // The row stays in the window (nothing left the folders) and says so.
    e.LSTATUS = 3;
    e.SZSTATUS = "Ошибки!";
    exd.mLog("Ошибка записи в журнал: квитанции оставлены в папке приема, ID_Sent = " +
                 std::to_string(e.ID_SENT) + " " + std::string(trimRight(e.SZFILE1.view())) +
                 " " + std::string(trimRight(e.SZFILE2.view())),
             1);
}

} // namespace tq
