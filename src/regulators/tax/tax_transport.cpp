/*
 * Builds the list of archives and their files, then signs, packs, journals and hands them over.
 * During a listing mArchiveForFile finds or opens the archive for a file and adds the archive's
 * row; addRow keeps that row before its files. mMakeTransport starts mRunMake, which relies on
 * this order: marked files are signed and, where needed, encrypted in memory, then each archive is
 * packed, signed, saved, journaled and placed in the output folder. Source files move only after
 * their archive was handed over. Both stages share the send list and the run log.
 */
#include "regulators/tax/tax_transport.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_arj_writer.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_batch.h"
#include "exchange/core/exd_records.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ui_port.h"
#include "regulators/tax/tax_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <tuple>
#include <vector>

namespace tq::modules::tax {

namespace {

// Stands before each line that log() writes, with no blank between them, which is why many texts
// passed to log() begin with one.
constexpr std::string_view kTitle = "fns440";

// The sign of the level does not matter here: an archive row is 1 or -1, a file row 2 or -2.
bool isArchive(const tq440PSend& r) {
    return r.LLEVEL == 1 || r.LLEVEL == -1;
}

bool isFile(const tq440PSend& r) {
    return r.LLEVEL == 2 || r.LLEVEL == -2;
}

// Transport "2" takes the signed .ARJ itself; for the others mRunMake wraps it in a second archive
// under the short name in SZDESC.
bool transportKeepsArchive(std::string_view transport) {
    return transport == "2";
}

// The archive's folder part as the file layer reads it.
std::string folderPart(std::string_view path) {
    return fs::folderOf(path);
}

// A file the run hands over appears whole under its name or not at all, and never replaces a
// file of that name that is already there (an earlier archive not yet sent).
bool writeNewFile(const std::string& path, std::string_view data) {
    const std::string folder = folderPart(path);
    if (!folder.empty() && !fs::createFolders(folder))
        return false;
    return fs::writeNew(path, data).ok();
}

// The members of an archive in the run log.
void logMembers(cEXD& exd, const std::string& archive,
                const std::function<void(std::string)>& log) {
    ExdArjWriter* arj = exd.mArjWriter();
    std::vector<std::pair<int, std::string>> entries;
    if (!arj || arj->mList(archive, entries) != 0)
        return;
    for (const auto& [level, name] : entries)
        if (level == 2)
            log(" Архив в памяти : " + name);
}

} // namespace

// Both name counters start again, so the next name of either kind tries number 1 first. The date,
// the limit per archive and the folders are not touched.
void cExd440PTransport::resetListing() {
    fns365 = fns440 = 0;
    afd = false;
    archiveName.clear();
    nnn = 0;
    sendList.free();
    counters.free();
}

void cExd440PTransport::log(std::string_view text) {
    exd_.mQLog(runLog, std::string(kTitle) + std::string(text));
}

// Rows are ordered by kind, archive number and level without its sign, so the row of archive 3
// (level 1) precedes its files (level 2). upper_bound puts a new row after its equals, which keeps
// files in the order they were added. mRunMake has no other link between an archive and its files
// than this order.
void cExd440PTransport::addRow(const tq440PSend& row) {
    auto key = [](const tq440PSend& r) {
        const int32_t level = r.LLEVEL < 0 ? -r.LLEVEL : r.LLEVEL;
        return std::tuple(r.LTRFILETYPE, r.LNNN, level);
    };
    std::vector<tq440PSend>& rows = sendList.items();
    auto at =
        std::upper_bound(rows.begin(), rows.end(), row,
                         [&](const tq440PSend& a, const tq440PSend& b) { return key(a) < key(b); });
    rows.insert(at, row);
}

int cExd440PTransport::mArchiveForFile() {
    // Positions in these queues count from 1, so 0 means that no archive of this kind is still
    // open.
    std::size_t pos = counters.findIf(
        [&](const tq440PArhCount& c) { return c.LTRFILETYPE == kind && c.FCLOSE == 0; });
    if (pos == 0) {
        if (mNewArchiveName() != 0)
            return -1;
        tq440PArhCount c;
        c.LTRFILETYPE = kind;
        // This number runs through both kinds: if the first archive is of kind 2 and gets 1, a
        // following one of another kind gets 2. It is not the number in the archive's name, which
        // comes from fns440 or fns365.
        c.LNNN = int32_t(counters.records()) + 1;
        pos = counters.add(c);
    }
    tq440PArhCount& c = counters[pos];
    // The file that fills the archive also closes it: with a limit of 50 the 50th file still goes
    // in and the 51st opens a new archive. A limit of 0 or 1 gives each file its own.
    ++c.LCOUNT;
    if (c.LCOUNT >= maxPerArchive)
        c.FCLOSE = 1;
    nnn = c.LNNN;
    // The row is added with the archive's first file, while archiveName still holds the name just
    // made for it.
    const bool present = sendList.findIf([&](const tq440PSend& r) {
        return r.LTRFILETYPE == kind && r.LNNN == nnn && isArchive(r);
    });
    if (!present)
        mAddArchiveRow();
    return 0;
}

// Counts on from the last number of this kind until a name is free in the archive folder, and
// leaves that name in archiveName. With kind 2, counter 7 and a bank code of 041234567 the name is
// AFN_1234567_MIFNS00_yyyymmdd_00007, or begins with AFD when `afd` is set.
int cExd440PTransport::mNewArchiveName() {
    const std::string bic = exd_.SZBANKBIC.str();
    const std::string bic7 = bic.size() > 2 ? bic.substr(2, 7) : std::string();
    for (;;) {
        int32_t& counter = kind == 2 ? fns440 : fns365;
        ++counter;
        // The last usable number is 99999 for kind 2 and 999 otherwise, the most that the padded
        // widths of 5 and 3 digits hold.
        if ((kind == 2 && counter > 99999) || (kind != 2 && counter >= 1000)) {
            message("",
                    "количесто архивов привысыло допустимое значение " + std::to_string(counter));
            return -1;
        }
        std::string name =
            kind == 2 ? std::string(afd ? "AFD" : "AFN") + "_" + bic7 + "_MIFNS00_" +
                            ymdText(date) + "_" + zeroPadded(counter, 5)
                      : "AFN_" + bic7 + "_MIFNS00_" + ymdText(date) + "_" + zeroPadded(counter, 3);
        // The signed archive is saved at this place by handOver, so a name already used by an
        // earlier run is passed over.
        const std::string path = fs::withBackslash(archiveFolder) + name + "\\" + name + ".arj";
        if (fs::exists(path)) {
            exd_.mQLog(runLog, "-" + path);
            continue;
        }
        exd_.mQLog(runLog, "+" + path);
        archiveName = name;
        return 0;
    }
}

int cExd440PTransport::mAddArchiveRow() {
    tq440PSend r;
    r.SZSTR = archiveName;
    r.LICON = 1;
    r.LLEVEL = 1;
    r.LSTYLE01 = 1;
    r.LTRFILETYPE = kind;
    r.LNNN = nnn;
    // The counter still stands at the number mNewArchiveName has just used, so the short name
    // matches the long one: counter 7 gives fns440.00007 or fns365.007. Called later, this would
    // pair an archive with another's number.
    r.SZDESC = kind == 2 ? "fns440." + zeroPadded(fns440, 5) : "fns365." + zeroPadded(fns365, 3);
    const std::string_view transport = exd_.SZTRANSPORTTYPE.view();
    const bool rex = transport == "1" || transport == "2" || transport == "3";
    const std::string& out = rex ? (kind == 2 ? rexOut440 : rexOut365) : outFolder;
    // For transport "2" mRunMake takes only the folder of this path and puts the long name with
    // .ARJ in it.
    r.SZFULLFN = fs::withBackslash(out) + r.SZDESC.str();
    r.SZARHPATH = fs::withBackslash(archiveFolder) + archiveName + "\\";
    addRow(r);
    return 0;
}

int cExd440PTransport::mMakeTransport(int32_t sendingDate, int32_t formId) {
    date = sendingDate;
    // A file to send comes with its archive row, so a list of one row or none has nothing to send
    // and counts as success.
    if (sendList.records() <= 1)
        return 0;
    return mRunMake(formId);
}

// Works in stages over the whole list: output check, signing, encryption, then packing and handing
// over archive by archive. A file that cannot be signed or encrypted therefore ends the run before
// an archive is written. PCCRYPTO must be set, since it is dereferenced at once.
int cExd440PTransport::mRunMake(int32_t formId) {
    ExdCrypto& crypto = *exd_.PCCRYPTO;
    const int viaFiles = std::atoi(exd_.SZFNSCODEASFILE.c_str());
    const std::string transport = exd_.SZTRANSPORTTYPE.str();
    log("-------- Запуск " + std::string(kTitle));

    // Nothing is signed while an archive of this run is still waiting in the output folder.
    std::size_t marked = 0, toEncrypt = 0;
    // Archive rows without a marked file are checked too, so one leftover output file stops the
    // run before a key is asked for.
    for (const tq440PSend& r : sendList) {
        if (isArchive(r)) {
            if (transportKeepsArchive(transport)) {
                const std::string out =
                    fs::withBackslash(folderPart(r.SZFULLFN.view())) + r.SZSTR.str() + ".ARJ";
                (void)fs::createFolders(folderPart(out));
                if (fs::exists(out)) {
                    message("", "В выходной папке уже есть такой файл|" + out +
                                    "||Отправьте его и повторите вновь ");
                    return -1;
                }
            } else if (fs::exists(r.SZFULLFN.view())) {
                message("Прерывание", "В выходной папке уже есть файл " + r.SZFULLFN.str() +
                                          "|Отправьте его и попробуйте вновь.");
                log(" Прервано: в выходной папке уже есть файл " + r.SZFULLFN.str());
                return -1;
            }
        } else if (isFile(r) && r.loaded) {
            ++marked;
            toEncrypt += r.LTYPE == 4;
        }
    }
    if (marked == 0) {
        log(" Нет отмеченных записей - завершение");
        return 0;
    }
    log(" Записей на обработку: " + std::to_string(marked));

    // Every file signed with the tax service's key.
    std::string key, alias;
    // Success is reported in different ways: mSetSign gives 1, mSignMemEx gives 0. From here on,
    // each way out of the run passes through mDeleteVirtualDisk, and a new early return has to do
    // the same.
    if (exd_.PCENGINE->mSetSign(4, key, alias) != 1) {
        crypto.mDeleteVirtualDisk();
        log("ошибка mSetSign");
        message("Ключ подписи не выбран",
                "Ключ подписи для ФНС не загружен: файлы не подписаны и не отправлены. Проверьте "
                "ключ подписи и путь к ключам в настройках.||Подробности: 365p: " +
                    std::string(kTitle) + "ошибка mSetSign",
                Icon::Error);
        return -1;
    }
    const std::string keyText = key + " " + alias;
    log(". Выбран ключ подписи");
    for (tq440PSend& r : sendList) {
        if (!isFile(r) || !r.loaded)
            continue;
        // The name inside the archive starts as the file's own, and encryption passes it through
        // mSetExt_vrb below. SZSTR keeps the name on disk, which the journal and the final move
        // need.
        r.SZFN_VRB = r.SZSTR.view();
        r.SZFN_FULL_VRB = r.SZFULLFN.view();
        const std::size_t before = r.content.size();
        if (int rc = crypto.mSignMemEx(r.content, key); rc != 0) {
            crypto.mDeleteVirtualDisk();
            log(".SignMemEx");
            message("Файл не подписан",
                    "Файл " + r.SZSTR.str() + " не подписан ключом \"" + keyText + "\": " +
                        crypto.mErrorText(rc) +
                        "|Проверьте ключевой носитель и ключ подписи в настройках.",
                    Icon::Error);
            return rc;
        }
        exd_.mQLog(runLog,
                   r.SZSTR.str() + ". Подписано: " + keyText + signedSizesText(before, r.content.size()));
    }
    crypto.mDeleteVirtualDisk();

    // Electronic documents encrypted for the tax service.
    if (toEncrypt > 0) {
        log("Извлекаем ключ шифрования для ЭД");
        std::string own, recipient, error;
        if (exd_.PCENGINE->mSetCrypt_Short(4, own, recipient, error) != 1) {
            crypto.mDeleteVirtualDisk();
            log("ошибка mSetCrypt,");
            message("Ключ шифрования не выбран",
                    "Ключи шифрования для ФНС не загружены: файлы не зашифрованы и не "
                    "отправлены. Проверьте свой ключ шифрования и ключ получателя в "
                    "настройках.||Подробности: 365p: " +
                        std::string(kTitle) + "ошибка mSetCrypt, " + error,
                    Icon::Error);
            return -1;
        }
        exd_.mQLog(runLog, "Ключ шифрования: отправитель: " + own + ", получатель: " + recipient);
        for (tq440PSend& r : sendList) {
            // Encryption comes after signing, so the signature lies inside the encrypted content.
            // Marked files of other types go into the archive signed only.
            if (!isFile(r) || !r.loaded || r.LTYPE != 4)
                continue;
            std::string member = r.SZFN_VRB.str(), full = r.SZFN_FULL_VRB.str();
            cExdKeys::mSetExt_vrb(member);
            cExdKeys::mSetExt_vrb(full);
            r.SZFN_VRB = member;
            r.SZFN_FULL_VRB = full;
            const std::size_t before = r.content.size();
            if (crypto.mCryptMem(r.content, viaFiles, error, recipient, own,
                                 exd_.FFNSCODEANDFORSENDER) != 1) {
                crypto.mDeleteVirtualDisk();
                log("mCryptMem не зашифровано - прерывание");
                message("Файлы не зашифрованы", "Ошибка шифрования - работа прервана", Icon::Error);
                return -1;
            }
            exd_.mQLog(runLog, r.SZSTR.str() + ". Зашифрован " + own + " для " + recipient +
                                   signedSizesText(before, r.content.size()));
        }
        crypto.mDeleteVirtualDisk();
    }

    // Each archive packed, signed with the archive key, journaled and handed over. An archive
    // that fails at any step keeps no journal records and its files stay where they are.
    ExdArjWriter* arj = exd_.mArjWriter();
    // Indexed by row number like the list, from 1, hence one element more than there are rows.
    std::vector<bool> handedOver(sendList.records() + 1, false);
    int result = 0;
    std::string signKey, signAlias;
    ExdJournal& j = exd_.journal();
    // The journal of one archive, before its file is handed over: its group file and a sent
    // record with the file's text for each of its files. A file the transport can take always
    // has its records; a run cut short between the two leaves records the next run finds again.
    auto journalArchive = [&](std::size_t archiveRow, ExdSentBatch& batch) {
        const int32_t idGF = batch.groupFile(sendList[archiveRow].SZSTR.view(), date, 1);
        if (idGF <= 0)
            return false;
        // The archive's files are the rows up to the next archive row, which holds only because of
        // the order addRow keeps.
        for (std::size_t i = archiveRow + 1; i <= sendList.records() && !isArchive(sendList[i]);
             ++i) {
            const tq440PSend& r = sendList[i];
            if (!isFile(r) || !r.loaded)
                continue;
            // One sent record that cannot be added fails the whole archive, and place() then
            // undoes those added before it.
            const int32_t id = batch.sent(formId, r.LCTRLSUM, idGF, keyText, r.SZDTMF.view(),
                                          r.SZDTMO.view(), r.SZRNKO.view(), r.SZOKUD.view());
            if (id <= 0)
                return false;
            // The journal gets the text in SZBUFF, not `content`, which by now is signed and
            // perhaps encrypted.
            j.mSaveKVTFileInDB_Short(id, 3, r.SZBUFF.view(), r.SZSTR.view());
        }
        return true;
    };
    // The archive's file where the transport takes it, after its journal; the journal's records
    // go again when the file cannot be placed.
    auto place = [&](std::size_t archiveRow, const std::string& out, std::string_view data) {
        ExdSentBatch batch(j);
        if (!journalArchive(archiveRow, batch)) {
            batch.undo();
            const std::string text =
                "Записи об отправке не добавлены в журнал: файл на отправку не выложен " + out;
            log(" " + text);
            return false;
        }
        // Fails also when the output name has been taken since the check at the start of the run;
        // the records just added are then undone.
        if (!writeNewFile(out, data)) {
            batch.undo();
            return false;
        }
        return true;
    };
    // The result steers finish(): 0 means handed over, 1 that this archive stays behind while the
    // next ones go on, and other values stop the run. A file that cannot be written gives 1; a
    // failed packing or a missing key gives -1.
    auto handOver = [&](std::size_t archiveRow, std::vector<tqGroupMember>& members) -> int {
        const tq440PSend& a = sendList[archiveRow];
        const std::string name = a.SZSTR.str(), arjName = name + ".ARJ";
        log(" Создаем архив в памяти с именем: " + arjName);
        std::string block;
        // No writer, an error code and an empty block are treated as the same failure.
        if (!arj || arj->mWriteStored(arjName, members, block) != 0 || block.empty()) {
            log("Ошибка! Архив в памяти: данные нулевые");
            message("Архив не создан", "Ошибка! Архив в памяти: данные нулевые", Icon::Error);
            return -1;
        }
        // The contents are packed into `block` now, so the separate copies are released before
        // signing.
        members.clear();
        logMembers(exd_, block, [&](const std::string& s) { log(s); });
        log("Создан архив в памяти с именем: " + arjName +
            " размер: " + std::to_string(block.size()));

        crypto.mDeleteVirtualDisk();
        // The archive key is selected again for each archive, since mDeleteVirtualDisk runs after
        // each signature.
        if (exd_.PCENGINE->mSetSign(7, signKey, signAlias) != 1) {
            crypto.mDeleteVirtualDisk();
            message("Ключ подписи не выбран",
                    "Ключ подписи транспортного архива не загружен: архив не подписан и не "
                    "отправлен.||Подробности: 365p: ~self.pcEXD.mSetSign(eSignFSFM, loc:szSign, "
                    "loc:szSignAlias) ",
                    Icon::Error);
            return -1;
        }
        log(" Ключ для подписи  " + signKey + " " + signAlias);
        const int rc = crypto.mSignMemEx(block, signKey);
        crypto.mDeleteVirtualDisk();
        if (rc != 0) {
            log(" Ошибка подписи транспортного файла (" + arjName + "): " + std::to_string(rc));
            message("Файл не подписан",
                    "Транспортный файл " + arjName + " не подписан ключом \"" + signKey +
                        "\": " + crypto.mErrorText(rc) +
                        "|Проверьте ключевой носитель и ключ подписи в настройках.",
                    Icon::Error);
            return rc;
        }
        log("Архив в памяти (" + arjName + ") подписан: " + signKey + " " + signAlias +
            " размер \"после\": " + std::to_string(block.size()));

        // This copy stays even if a later step fails. On Windows, where .arj and .ARJ name the
        // same file, a new listing for the same date then skips this name and takes the next
        // number.
        const std::string saved = a.SZARHPATH.str() + arjName;
        if (!writeNewFile(saved, block)) {
            log(" Ошибка сохранения подписанного архива в " + saved);
            return 1;
        }
        log(" Подписанный архив сохранен в " + saved);

        // Here the signed .ARJ is itself the output, so the run makes no outer archive and leaves
        // SZDESC unused as a file name.
        if (transportKeepsArchive(transport)) {
            const std::string out = fs::withBackslash(folderPart(a.SZFULLFN.view())) + arjName;
            log(" Выходной файл " + out);
            if (!place(archiveRow, out, block)) {
                log(" Ошибка сохранения файла на отправку " + out);
                message("Файл не записан", "Ошибка: файл на отправку не записан " + out, Icon::Error);
                return 1;
            }
            log(" Файл на отправку сохранен в " + out);
            return 0;
        }
        const std::string tname = a.SZDESC.str();
        log("Создаем выходной транспортный архив в памяти с именем: " + tname);
        const DateTime now = localNow();
        std::string outer;
        // The outer archive has a single member, the signed .ARJ, stamped with the current date
        // and time. It is not signed itself.
        if (arj->mWriteStored(tname, {tqGroupMember{arjName, block, now.date, now.time}}, outer) !=
                0 ||
            outer.empty()) {
            log("Ошибка! Транспортный архив в памяти: данные нулевые");
            message("Архив не создан", "Ошибка! Транспортный архив в памяти: данные нулевые", Icon::Error);
            return -1;
        }
        logMembers(exd_, outer, [&](const std::string& s) { log(s); });
        log(" Создан Транспортный архив в памяти: " + tname +
            " размер: " + std::to_string(outer.size()));
        // SZFULLFN ends in SZDESC as well, so the copy kept here and the file in the output folder
        // have the same name and content.
        const std::string copy = a.SZARHPATH.str() + tname;
        if (!writeNewFile(copy, outer)) {
            log(" Ошибка сохранения файла на отправку в " + copy);
            return 1;
        }
        log(" Файл на отправку сохранен в " + copy);
        if (!place(archiveRow, a.SZFULLFN.str(), outer)) {
            log(" Ошибка сохранения файла на отправку для транспорта " + a.SZFULLFN.str());
            message("Файл не записан", "Ошибка: файл на отправку не записан " + a.SZFULLFN.str(), Icon::Error);
            return 1;
        }
        log(" Файл на отправку для транспорта сохранен в " + a.SZFULLFN.str());
        return 0;
    };

    std::size_t current = 0;
    bool anyFailed = false;
    std::vector<tqGroupMember> members;
    auto finish = [&]() {
        // Does nothing before the first archive row has been met, or once an earlier archive has
        // stopped the run.
        if (current == 0 || result != 0)
            return;
        const int rc = handOver(current, members);
        if (rc == 0)
            handedOver[current] = true;
        else if (rc == 1)
            anyFailed = true; // this archive stays behind, the others go on
        else
            result = rc;
        members.clear();
    };
    // An archive's files follow its row, so it is complete only when the next archive row comes
    // up; the call after the loop takes the last one.
    for (std::size_t i = 1; i <= sendList.records() && result == 0; ++i) {
        const tq440PSend& r = sendList[i];
        if (isArchive(r)) {
            finish();
            current = i;
        } else if (isFile(r) && r.loaded) {
            // The member carries the name from SZFN_VRB but the date and time of the source file.
            members.push_back(tqGroupMember{r.SZFN_VRB.str(), r.content, r.LFILEDATE, r.LFILETIME});
        }
    }
    finish();
    crypto.mDeleteVirtualDisk();

    // The files of the archives handed over move into the archive folder.
    Queue<tqFileOrder> moves;
    bool take = false;
    std::string folder;
    // Runs even when the run was stopped: archives handed over before that still get their files
    // moved, while the files of the others stay in their folder for another attempt.
    for (std::size_t i = 1; i <= sendList.records(); ++i) {
        const tq440PSend& r = sendList[i];
        if (isArchive(r)) {
            take = handedOver[i];
            folder = r.SZARHPATH.str();
            continue;
        }
        if (!take || !isFile(r) || !r.loaded)
            continue;
        tqFileOrder m;
        m.SZFN1 = r.SZFULLFN.view();
        // The file lands beside its signed archive under its own name, not the one used inside the
        // archive.
        m.SZFN2 = folder + r.SZSTR.str();
        m.LACTION = 2;
        moves.add(m);
    }
    exd_.mRunFile2Arh(moves, runLog);
    // An archive left behind is not a finished run: the window stays open with its log.
    return result != 0 ? result : anyFailed ? -1 : 0;
}

} // namespace tq::modules::tax
