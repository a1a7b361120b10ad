// The account requests sent: each marked request signed and encrypted, packed into the signed
// archive and wrapped into its transport file "FNS211.NN" in memory; then the journal, then the
// transport file under its new name. The sources are only touched (copied to the archive,
// overwritten when the settings ask) after that; every failure before returns non-zero with
// nothing journaled, and a new run reads the files from disk again.
#include "regulators/tax_accounts/fns211_requests.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_arj_writer.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_records.h"
#include "exchange/core/exd_sent_batch.h"
#include "exchange/engine/form/form_run.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ui_port.h"
#include "regulators/tax_accounts/f311_nobase.h"
#include "regulators/tax_accounts/fns211_list.h"

#include <cstdlib>

namespace tq::modules::tax_accounts {

namespace fns211_send_detail {

const std::string kZav = "ФНС ZAV";

// A copy of the extension group's folder: logged, never fatal.
void extCopy(cExdFormRun& run, int32_t use, std::string_view folder, const std::string& name,
             std::string_view data, const std::string& ok, const std::string& bad) {
    if (!use || folder.empty())
        return;
    std::string target;
    run.expand(fs::withBackslash(folder) + name, target, false);
    (void)fs::createFolders(fs::folderOf(target));
    (void)fs::removeFile(target);
    const bool done = fs::writeAll(target, data).ok() && fs::exists(target);
    run.AddTrace((done ? ok : bad) + target);
}

// One request on its way through the sending. `entry` points into the caller's list, so the list
// must stay unchanged while members are in use. `data` is replaced in place: the file's bytes,
// then the signed form, then the encrypted form.
struct Member {
    const tqFns211* entry;
    std::string data;
};

} // namespace fns211_send_detail

// Works in passes over all marked requests: every one is signed before the first is encrypted, and
// every one is encrypted before packing starts. Since they share one archive, a request that
// cannot be read, signed or encrypted stops the whole sending. The journal step can still be
// undone until the transport file is written; after that point no return undoes it.
int mFNS211_MakeArchive(cExdFormRun& run, Queue<tqFns211>& list, const std::string& archivePath,
                        std::string transportPath) {
    using namespace fns211_send_detail;
    cEXD& exd = run.exd;
    // Only the name is lowered, the folder keeps its case. This comes before the existence check
    // so that the check, the write and the archive copy all use the same final name.
    if (exd.FLOWREGISTERTRNFILE)
        transportPath = fs::folderOf(transportPath) + lower1251(fs::nameOf(transportPath));
    // Both targets are checked before any key is selected, so a name already taken costs no
    // signing and leaves no intermediate copies behind.
    if (fs::exists(transportPath)) {
        message("Запросы не отправлены",
                "В выходной папке для транспорта уже есть такой файл|" + transportPath);
        return -1;
    }
    if (fs::exists(archivePath)) {
        message("Запросы не отправлены", "В архивной папке уже есть такой файл|" + archivePath);
        return -1;
    }
    const std::string folder = fs::folderOf(archivePath), arjName = fs::nameOf(archivePath);
    const std::string trName = fs::nameOf(transportPath);
    std::vector<Member> members;
    for (const tqFns211& e : list)
        if (e.M.view() == "*")
            members.push_back({&e, {}});
    // Having nothing marked is not an error: the answer is 0, and the list is left as it was,
    // unlike after a completed sending.
    if (members.empty()) {
        run.AddTrace(kZav + " Нет отмеченных записей - завершение");
        return 0;
    }
    run.AddTrace(kZav + " Записей на обработку: " + std::to_string(members.size()));
    ExdCrypto& c = *exd.PCCRYPTO;
    // One settings group steers the extra copies: pair 1 takes the request as read, pair 2 the
    // signed form, pair 6 the encrypted form and pair 3 the signed archive. Each pair is a switch
    // and a folder, and extCopy does nothing unless both are set.
    const tqFtsExt& ext = exd.GFTSEXT[2];
    // The destructor calls mDeleteVirtualDisk on every way out from here on, so a new early return
    // needs no clean-up of its own. The explicit calls further down come on top of it, between the
    // signing and encryption stages.
    struct DiskRemover {
        ExdCrypto& c;
        ~DiskRemover() { c.mDeleteVirtualDisk(); }
    } removeDisk{c};

    run.AddTrace(kZav + " Поиск ключа подписи");
    std::string key, alias;
    // Only 1 means a key was selected. `key` is then used for signing, and together with `alias`
    // it goes into each journal record.
    if (exd.PCENGINE->mSetSign(4, key, alias) != 1) {
        message("Ключ подписи не выбран",
                "Ключ подписи для ФНС не загружен: запросы не подписаны и не отправлены."
                "||Подробности: ~self.mSetSign(eSignFNS, loc:szSign, loc:szSignAlias)",
                Icon::Error);
        return -1;
    }
    run.AddTrace(kZav + " Ключ для подписи  " + key + " " + alias);
    (void)fs::createFolders(folder);
    for (Member& m : members) {
        const std::string& name = m.entry->SZFN.str();
        // An empty file is refused like an unreadable one, so no request without content is signed
        // and sent.
        if (!fs::readAll(m.entry->SZFN_FULL.view(), m.data).ok() || m.data.empty()) {
            message("Запросы не отправлены", "Файл не считан " + m.entry->SZFN_FULL.str());
            return -1;
        }
        extCopy(run, ext.FUSE1, ext.SZPATH1.view(), name, m.data,
                kZav + " скопирован файл: ", kZav + " Ошибка копирования файла: ");
        // Taken now because mSignMemEx changes the buffer itself; the trace line shows the size
        // before and after signing.
        const std::size_t before = m.data.size();
        if (int rc = c.mSignMemEx(m.data, key); rc != 0) {
            run.AddTrace(kZav + " Ошибка подписи " + std::to_string(rc));
            message("Подпись не выполнена",
                    "Запросы не подписаны и не отправлены: " + c.mErrorText(rc) +
                        "||Подробности: mSignMemEx|" + key);
            return -1;
        }
        run.AddTrace(kZav + " " + name + ". Подписано: " + key + " " + std::to_string(before) +
                     " / " + std::to_string(m.data.size()));
        // This working copy and the ".enc" one below are aids only: a failed write is traced and
        // the sending goes on from memory. The added ending keeps them apart from the request's
        // own name, which is the name the listing looks for when it decides whether a file was
        // sent.
        const std::string signedCopy = folder + name + ".signed";
        run.AddTrace(kZav +
                     (fs::writeAll(signedCopy, m.data).ok() ? " Подписанный файл сохранен в "
                                                            : " Ошибка сохранения подписанного "
                                                              "файла в ") +
                     signedCopy);
        extCopy(run, ext.FUSE2, ext.SZPATH2.view(), name, m.data,
                " FTSExt_2: подписанное сообщение скопировано в ",
                " FTSExt_2: Ошибка подписанного сообщения:  в ");
    }

    run.AddTrace(kZav + " Поиск ключа Шифрования");
    // The signing stage is closed before the encryption keys are selected; the signing key is
    // selected anew once encryption is done.
    c.mDeleteVirtualDisk();
    std::string own, recipient, error;
    if (exd.PCENGINE->mSetCrypt_Short(4, own, recipient, error) != 1) {
        run.AddTrace(kZav + "ошибка mGetCrypt");
        message("Ключ шифрования не выбран",
                "Ключи шифрования для ФНС не загружены: запросы не зашифрованы и не "
                "отправлены.||Подробности: " +
                    kZav + "ошибка mGetCrypt",
                Icon::Error);
        message("Ключ шифрования не выбран", "Ключ отправителя \"" + own + "\", ключ получателя \"" + recipient +     "\": проверьте настройки \"Шифровать ключом\" и \"Шифровать для\".|" + error, Icon::Error);
        return -1;
    }
    run.AddTrace(kZav + " Шифровать " + own + " для " + recipient);
    // The setting is text: only a value that reads as the number 1 gives 1, so "2" becomes 0.
    const int asFile = std::atoi(exd.SZFNSCODEASFILE.str().c_str()) == 1 ? 1 : 0;
    for (Member& m : members) {
        const std::string& name = m.entry->SZFN.str();
        // What gets encrypted is the already signed buffer, so the recipient decrypts first and
        // checks the signature afterwards. The result replaces `m.data` and is what the archive
        // will hold.
        if (c.mCryptMem(m.data, asFile, error, recipient, own, exd.FFNSCODEANDFORSENDER) != 1) {
            run.AddTrace("mCryptMem не зашифровано - прерывание");
            return -1;
        }
        run.AddTrace(kZav + " " + name + ". Зашифрован " + own + " для " + recipient);
        const std::string enc = folder + name + ".enc";
        run.AddTrace(kZav +
                     (fs::writeAll(enc, m.data).ok() ? " Зашифрованный XML сохранен в "
                                                     : " Ошибка сохранения зашифрованного XML в ") +
                     enc);
        extCopy(run, ext.FUSE6, ext.SZPATH6.view(), name, m.data,
                " FTSExt_6: зашифрованное сообщение скопировано в ",
                " FTSExt_6: Ошибка зашифрованного сообщения:  в ");
    }

    c.mDeleteVirtualDisk();
    // A second selection, since the archive needs a signature of its own. It refills `key` and
    // `alias`, so the journal records the values from this call.
    if (exd.PCENGINE->mSetSign(4, key, alias) != 1) {
        message("Ключ подписи не выбран",
                "Ключ подписи для ФНС не загружен: запросы не подписаны и не отправлены."
                "||Подробности: ~self.mSetSign(eSignFNS, loc:szSign, loc:szSignAlias)",
                Icon::Error);
        return -1;
    }
    run.AddTrace(kZav + " Создаем архив в памяти с именем: " + arjName);
    ExdArjWriter* writer = exd.mArjWriter();
    // Read once, so the requests in the archive and the archive inside the transport file all
    // carry the same date and time.
    const DateTime now = localNow();
    std::vector<tqGroupMember> packed;
    // The encrypted bytes are packed under the original request names, without the ".enc" ending
    // of the working copies.
    for (const Member& m : members)
        packed.push_back({m.entry->SZFN.str(), m.data, now.date, now.time});
    std::string archive;
    // A null writer is caught here, which is why the later transport step can use it without
    // testing again. An empty result counts as a failure even when the call answers 0.
    if (!writer || writer->mWriteStored(arjName, packed, archive) != 0 || archive.empty()) {
        run.AddTrace("Ошибка! Архив в памяти: данные нулевые");
        message("Архив не создан", "Ошибка! Архив в памяти: данные нулевые");
        return -1;
    }
    run.AddTrace("Создан архив в памяти с именем: " + arjName +
                 " размер: " + std::to_string(archive.size()));
    // Signing changes `archive` in place, so the file written below, the extra copy and the member
    // of the transport file are all the same signed bytes.
    if (int rc = c.mSignMemEx(archive, key); rc != 0) {
        run.AddTrace(kZav + " Ошибка подписи транспортного файла (" + arjName +
                     "): " + std::to_string(rc));
        message("Подпись не выполнена", "Запросы не подписаны и не отправлены: " +
                                            c.mErrorText(rc) + "||Подробности: mSignMemEx|" + key);
        return -1;
    }
    c.mDeleteVirtualDisk();
    run.AddTrace("Архив в памяти (" + arjName + ") подписан: " + key + " " +
                 std::to_string(archive.size()));
    if (!writeNewFile(archivePath, archive)) {
        run.AddTrace(kZav + " Ошибка сохранения подписанного архива в " + archivePath);
        message("Запросы не отправлены", "Ошибка сохранения подписанного архива в " + archivePath);
        return -1;
    }
    run.AddTrace(kZav + " Подписанный архив сохранен в " + archivePath);
    extCopy(run, ext.FUSE3, ext.SZPATH3.view(), arjName, archive,
            "FTSExt_3: Подписанный архив сохранен в ",
            "FTSExt_3: Ошибка сохранения подписанного архива в ");

    run.AddTrace("Создаем выходной транспортный архив в памяти с именем: " + trName);
    std::string transport;
    // The transport file holds a single member, the signed archive, taken from memory and not read
    // back from the file just saved.
    if (writer->mWriteStored(trName, {{arjName, archive, now.date, now.time}}, transport) != 0 ||
        transport.empty()) {
        run.AddTrace("Ошибка! Транспортный архив в памяти: данные нулевые");
        message("Архив не создан", "Ошибка! Транспортный архив в памяти: данные нулевые");
        return -1;
    }
    // The journal before the transport file: a file the transport can take always has its
    // records; a run cut short between the two leaves records the next sending finds again.
    ExdSentBatch batch(exd.journal());
    // The group record comes first because each request's record refers to its number. A number
    // not above zero means failure, and the loop below then does not start.
    const int32_t idGF = batch.groupFile(arjName, run.DATE, 9);
    run.AddTrace(kZav + " Групповой файл ID = " + std::to_string(idGF) + ", \"" + arjName + "\"");
    bool journaled = idGF > 0;
    // Stops at the first record that fails. With three requests and a failure on the second, the
    // third is never tried and batch.undo() is called for the whole batch.
    for (std::size_t i = 0; journaled && i < members.size(); ++i) {
        const tqFns211& e = *members[i].entry;
        const int32_t id = batch.sent(run.form.ID, e.LCTRLSUM, idGF, key + " " + alias,
                                      e.DTMF.view(), e.DTMO.view(), e.RNKO.view(), e.OKUD.view());
        journaled = id > 0;
        // Stored under the number just given, so it needs a valid one. The text is the readable
        // SZBUFF of the listing, not the signed or encrypted bytes.
        if (journaled)
            exd.journal().mSaveKVTFileInDB_Short(id, 3, e.SZBUFF.view(), e.SZFN.view());
    }
    if (!journaled) {
        batch.undo();
        const std::string text =
            "Записи об отправке не добавлены в журнал: транспортный файл не выложен " +
            transportPath;
        run.AddTrace(kZav + " " + text);
        message("Запросы не отправлены", text, Icon::Error);
        return -1;
    }
    (void)fs::createFolders(fs::folderOf(transportPath));
    // The last point at which the journal is taken back: without a transport file the records
    // would speak of a sending that did not happen.
    if (!writeNewFile(transportPath, transport)) {
        batch.undo();
        run.AddTrace("Тр. Файл не записан в выходную папку " + transportPath);
        message("Запросы не отправлены", "Тр. Файл не записан в выходную папку " + transportPath);
        return -1;
    }
    run.AddTrace("Тр. Файл записан в выходную папку " + transportPath);
    // An older copy of that name is removed first. A failure here is only traced, because the
    // transport file is already in the output folder.
    const std::string copy = folder + trName;
    (void)fs::removeFile(copy);
    run.AddTrace((fs::writeAll(copy, transport).ok() ? "Тр. Файл записан в архивную папку "
                                                     : "Тр.Файл не записан в архивную папку ") +
                 copy);
    // Then the sources: copied beside the archive, overwritten by their encrypted form when the
    // settings ask for it.
    for (const Member& m : members) {
        // Stored under the request's bare name. When this folder lies within the depth searched
        // below the day's folder, sentBefore finds the name and the next listing leaves the
        // request unmarked.
        const std::string target = folder + m.entry->SZFN.str();
        (void)fs::removeFile(target);
        if (Status st = fs::copyFile(m.entry->SZFN_FULL.view(), target); !st) {
            const std::string text = "Ошибка копирования " + m.entry->SZFN_FULL.str() + " в " +
                                     target + " код " + std::to_string(st.code());
            run.AddTrace(kZav + " " + text);
            message("Копия запроса не сохранена", text, Icon::Error);
            return -1;
        }
        // Must follow the copy above, which reads the same source: in the other order the archive
        // folder would receive the encrypted form and the readable request would be lost. A failed
        // overwrite is traced and the loop continues.
        if (ext.FFTS_ORIGINEOVERRIDE)
            run.AddTrace(kZav +
                         (fs::writeAtomic(m.entry->SZFN_FULL.view(), m.data).ok()
                              ? " Исходный перезаписан "
                              : " Ошибка перезаписи исходного ") +
                         m.entry->SZFN_FULL.str());
    }
    // Freed last, because the members point into the list until the loop above ends. The failure
    // returns leave the entries in place.
    list.free();
    return 0;
}

} // namespace tq::modules::tax_accounts
