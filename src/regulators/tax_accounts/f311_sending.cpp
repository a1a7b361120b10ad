// The sending run of an account-message form.
#include "regulators/tax_accounts/f311_sending.h"

#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_records.h"
#include "exchange/core/exd_sent_batch.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "formats/arj/arj_list.h"
#include "formats/arj/unarj.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/tax_accounts/f311_listing.h"

#include <cstdlib>

namespace tq::modules::tax_accounts {

namespace {

// Run::log puts this directly in front of its text, so texts passed to it start with their own
// space where one is wanted.
const std::string kPrefix = "ФНС-Счета";

// A copy kept in the archive folder (created; an older copy is replaced).
bool f311Save(std::string_view path, std::string_view data) {
    (void)fs::createFolders(fs::folderOf(path, fs::kSeparators));
    // The folder's result is dropped on purpose: when the folder could not be made the write fails
    // too, so the write alone decides what the caller hears.
    return fs::writeAll(path, data).ok();
}

// A file for the transport: written beside its place and renamed, never over a file there.
bool f311SaveNew(std::string_view path, std::string_view data) {
    (void)fs::createFolders(fs::folderOf(path, fs::kSeparators));
    return fs::writeNew(path, data).ok();
}

// What the transport files of one run share. chooseSign fills signKey and signText, chooseCrypt
// fills own and recipient, and root is either empty or ends with a backslash, so names are simply
// appended to it. The struct is initialised by position in mF311_v2_mRunMake, so a field moved or
// added here has to be matched there.
struct Run {
    cEXD& exd;
    Queue<tqRunMsg>& trace;
    int32_t date, formId;
    std::string root, signKey, signText, own, recipient;
    // No signing key was found before anything of the run was signed: the run ends with 0.
    bool anyKey = false, noKeyAtStart = false;

    void log(std::string_view text) { exd.mQLog(trace, kPrefix + std::string(text)); }

    // Picks the signing key for one stage and leaves its alias text in signText for the log and
    // the journal. It is called twice per transport file, because chooseCrypt runs in between and
    // starts by deleting the virtual disk this key was set up on.
    bool chooseSign(cExdKeys& keys) {
        keys.mDeleteVirtualDisk();
        std::string name;
        signKey.clear();
        // Only 1 is success here, and signKey is cleared beforehand so that the key of the
        // previous stage cannot linger after a refusal.
        if (keys.mSetSign(4, signKey, name) != 1) {
            message("Ключ подписи не выбран",
                    "Ключ подписи для ФНС не загружен: сообщения о счетах не подписаны и не "
                    "отправлены.||Подробности: ~self.mSetSign(eSignFNS, loc:szSign, "
                    "loc:szSignAlias)",
                    Icon::Error);
            log(" Ключ подписи не выбран - прерывание");
            // True only when no earlier call of the run found a key. A key lost at the second
            // transport file, or between messages and archive of the first, therefore counts as a
            // failure (-1), while a run that never had a key ends with 0.
            noKeyAtStart = !anyKey;
            return false;
        }
        anyKey = true;
        signText = signKey + " " + name;
        return true;
    }
    // Sets up the encryption pair. own and recipient are shown in the second message even after a
    // failure, so the operator can compare them with the settings.
    bool chooseCrypt(cExdKeys& keys) {
        keys.mDeleteVirtualDisk();
        std::string error;
        if (keys.mSetCrypt_Short(4, own, recipient, error) != 1) {
            log("ошибка mGetCrypt");
            message("Ключ шифрования не выбран",
                    "Ключи шифрования для ФНС не загружены: сообщения о счетах не зашифрованы и "
                    "не отправлены.||Подробности: " +
                        kPrefix + "ошибка mGetCrypt",
                    Icon::Error);
            message("Ключ шифрования не выбран", "Ключ отправителя \"" + own + "\", ключ получателя \"" + recipient +     "\": проверьте настройки \"Шифровать ключом\" и \"Шифровать для\".|" + error, Icon::Error);
            return false;
        }
        return true;
    }
    // The entries of an archive built in memory: the archive itself, then each member.
    void listArchive(const std::string& data) {
        Queue<qArjList> list;
        cUnArj arj;
        (void)arj.mARJ_ListBuff(data.data(), uint32_t(data.size()), list);
        for (const qArjList& e : list)
            log(std::abs(e.LEVEL) == 1 ? " Архив в памяти : " + e.SZFN.str()
                                       : " ---> " + e.SZFN.str());
    }

    // One transport file: its group row and its marked files.
    // The step at work in the shared status window ("n. ...", n of five).
    void step(int32_t n, std::string_view text) {
        // The bar's upper end is set to 5 by mF311_v2_mRunMake; a sixth step would need that range
        // changed as well.
        exd.mWStatus_SetProp(exd.ESTATUS1, cEXD::StatusProp::Text, text);
        exd.mWStatus_SetPropLong(exd.EPROGRESS1, cEXD::StatusProp::Progress, n);
    }
    bool group(cExdKeys& keys, tq311Row& g, std::vector<tq311Row*>& files);
};

// Carries one transport file through all five steps. The buffers in data are changed in place,
// from plain to signed to encrypted, then packed into archive, which is signed and, depending on
// the transport type, wrapped. The first failing step ends it with false after telling the
// operator. The pointers in files lead into the listing's rows, so the rows must not be added to
// or freed while this runs.
bool Run::group(cExdKeys& keys, tq311Row& g, std::vector<tq311Row*>& files) {
    // The trailing backslash is taken off the output folder because every path below adds its own.
    const std::string G = g.SZSTR, T = g.SZFN, O = fs::withoutBackslash(g.SZFNFULL);
    const std::string folder = root + G + "\\";
    exd.mQLog(trace, "  " + G + "  " + T);
    // Each message is read from disk again: a second run never signs a signed message.
    std::vector<std::string> data(files.size());
    // All messages are loaded before the first one is signed, so a missing, unreadable or
    // oversized file stops the group while nothing has been written for it. The size is asked
    // first so that a file over the limit is never read into memory.
    for (std::size_t i = 0; i < files.size(); ++i) {
        fs::Info info;
        if (!fs::stat(files[i]->SZFNFULL, info).ok() || info.size > cF311Listing::kMaxFile ||
            !fs::readAll(files[i]->SZFNFULL, data[i]).ok()) {
            message("Сообщения не отправлены", "Файл не загружен " + files[i]->SZFNFULL, Icon::Error);
            log(" Файл не загружен " + files[i]->SZFNFULL);
            return false;
        }
    }
    // 1. Signing.
    step(1, "1. Установка КА");
    if (!chooseSign(keys))
        return false;
    log(" Ключ для подписи  " + signText);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::size_t before = data[i].size();
        // A nonzero result is an error code here, the opposite of mCryptMem below, where 1 means
        // success. The buffer is replaced by its signed form, which is why its size was noted
        // beforehand.
        if (int rc = keys.mSignMem(data[i], signKey)) {
            log(" Ошибка подписи " + std::to_string(rc));
            exdWBotho(exd).mShowErrorStr(rc, kPrefix + " mSignMemEx", signKey);
            return false;
        }
        log(" " + files[i]->SZSTR + ". Подписано: " + signText + signedSizesText(before, data[i].size()));
        // The .signed and .enc copies are kept for the archive only. A failed save is logged and
        // the run goes on, since the next steps work from memory and not from these files.
        const std::string path = folder + files[i]->SZSTR + ".signed";
        log((f311Save(path, data[i]) ? " Подписанный XML сохранен в "
                                     : " Ошибка сохранения подписанного XML в ") +
            path);
    }
    // 2. Encryption.
    step(2, "2. Шифрование");
    log(" Поиск ключа Шифрования");
    // Reached only when every message is signed: setting up the encryption keys drops the virtual
    // disk of the signing key, so signing and encrypting cannot be mixed within one loop over the
    // files.
    if (!chooseCrypt(keys))
        return false;
    // A blank setting gives 0 through atoi.
    const int asFile = std::atoi(std::string(trim(exd.SZFNSCODEASFILE.view())).c_str());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::size_t before = data[i].size();
        if (keys.mCryptMem(data[i], asFile, exd.FFNSCODEANDFORSENDER != 0, recipient, own) != 1) {
            exd.mQLog(trace, "mCryptMem не зашифровано - прерывание");
            return false;
        }
        log(" " + files[i]->SZSTR + ". Зашифрован " + own + " " + recipient +
            signedSizesText(before, data[i].size()));
        const std::string path = folder + files[i]->SZSTR + ".enc";
        log((f311Save(path, data[i]) ? " Зашифрованный XML сохранен в "
                                     : " Ошибка сохранения зашифрованного XML в ") +
            path);
    }
    // 3. The archive, signed, and its transport file.
    step(3, "3. Создание тр. файлов");
    // The signing key is set up afresh for the archive, as the encryption stage has deleted the
    // virtual disk.
    if (!chooseSign(keys))
        return false;
    const std::string A = G + ".ARJ";
    log(" Создаем архив в памяти с именем: " + A);
    std::vector<ArjMemberIn> members;
    // The members point into the buffers of data instead of owning the bytes, so data must stay
    // untouched until the archive is written. Each member keeps the plain name and file time of
    // its source, though its content is now the encrypted message.
    for (std::size_t i = 0; i < files.size(); ++i)
        members.push_back({files[i]->SZSTR, data[i].data(), int32_t(data[i].size()),
                           files[i]->LFILEDATE, files[i]->LFILETIME});
    cUnArj arj;
    std::string archive;
    uint32_t length = 0;
    // A zero length is treated like an error code, so an empty archive never gets as far as being
    // signed.
    if (arj.mARJ_WriteMembers(A, members, archive, length) != 0 || length == 0) {
        log("Ошибка! Архив в памяти: данные нулевые");
        message("Сообщения не отправлены", "Ошибка! Архив в памяти: данные нулевые", Icon::Error);
        return false;
    }
    // Cuts the string to the length the writer reported; the signature and the saved copies cover
    // the whole string, so surplus bytes would end up in them.
    archive.resize(length);
    listArchive(archive);
    log("Создан архив в памяти с именем: " + A + " размер: " + std::to_string(length));
    if (int rc = keys.mSignMem(archive, signKey)) {
        log(" Ошибка подписи транспортного файла (" + A + "): " + std::to_string(rc));
        exdWBotho(exd).mShowErrorStr(rc, kPrefix + ".SignMemEx 2", signKey);
        return false;
    }
    // The last use of a key for this transport file, so the virtual disk goes now and not at the
    // end of the run.
    keys.mDeleteVirtualDisk();
    log("Архив в памяти (" + A + ") подписан: " + signText + " размер \"после\": " +
        std::to_string(archive.size()));
    std::string path = folder + A;
    log((f311Save(path, archive) ? " Подписанный архив сохранен в "
                                 : " Ошибка сохранения подписанного архива в ") +
        path);
    // An optional further copy of the signed archive in a configured folder. Its failure is logged
    // only and does not stop the sending.
    const tqFtsExt& ext = exd.GFTSEXT[3];
    if (ext.FUSE3 && !trim(ext.SZPATH3.view()).empty()) {
        path = fs::withBackslash(exd.mExpandTokens(ext.SZPATH3.view(), formId, 0, date)) + A;
        exd.mQLog(trace, (f311Save(path, archive)
                              ? "FTSExt_3: Подписанный архив сохранен в "
                              : "FTSExt_3: Ошибка сохранения подписанного архива в ") +
                             path);
    }
    // Type "2" sends the signed archive itself under the group's name; any other value wraps it
    // once more into the transport archive. out and outPath are settled here, and nothing is put
    // into the output folder before step 4 has succeeded.
    std::string out = archive, outPath;
    if (trim(exd.SZTRANSPORTTYPE.view()) != "2") {
        log("Создаем выходной транспортный архив в памяти с именем: " + T);
        std::string wrapped;
        uint32_t wrappedLength = 0;
        if (arj.mARJ_BuffInMem(T, wrapped, int32_t(archive.size()), archive.data(), A,
                               wrappedLength) != 0 ||
            wrappedLength == 0) {
            log("Ошибка! Транспортный архив в памяти: данные нулевые");
            message("Сообщения не отправлены", "Ошибка! Транспортный архив в памяти: данные нулевые", Icon::Error);
            return false;
        }
        wrapped.resize(wrappedLength);
        listArchive(wrapped);
        log(" Создан Транспортный архив в памяти: " + T + " размер: " +
            std::to_string(wrappedLength));
        out = wrapped;
        path = folder + T;
        log((f311Save(path, out) ? " Файл на отправку сохранен в "
                                 : " Ошибка сохранения файла на отправку в ") +
            path);
        outPath = O + "\\" + T;
    } else {
        outPath = O + "\\" + G + ".arj";
        // The check at the start of the run looks for the transport name only, so the group's .arj
        // name is tested here. A taken name gets today's date and the time added to its extension:
        // X.arj sent on 7 March 2024 becomes X.arj_20240307_ followed by the time.
        if (fs::exists(outPath)) {
            message("", "в папке на отправку уже есть такой файл|" + outPath +
                            "|Файл будет сохранен с другим расширением");
            outPath = O + "\\" + G + ".arj_" + dateText(today(), "@d12") + "_" +
                      dateText(clockNow(), "@t05");
        }
    }
    // 4. The journal, before the transport file: a file the transport can take always has its
    // records, and a run cut short between the two leaves records the next run finds again.
    step(4, "4. Сохранение в базе");
    ExdJournal& j = exd.journal();
    ExdSentBatch batch(j);
    // An identifier above 0 means the record exists; it ties the sent records below to this
    // transport file.
    const int32_t gf = batch.groupFile(G + ".arj", date, 3);
    bool journaled = gf > 0;
    // Stops at the first record that cannot be added; the ones before it are left to batch.undo().
    for (std::size_t i = 0; journaled && i < files.size(); ++i) {
        const tq311Row* f = files[i];
        const int32_t sent = batch.sent(formId, f->LCTRLSUM, gf, signText, f->DTMF,
                                        f->name.DTMO.view(), f->name.RNKO.view(),
                                        f->name.OKUD.view());
        journaled = sent > 0;
        // The text comes from the listing row, not from data, which holds the encrypted bytes by
        // now. Kind 3 is the message as sent.
        if (journaled)
            j.mSaveKVTFileInDB_Short(sent, 3, f->SZBUFF, f->SZSTR);
    }
    if (!journaled) {
        batch.undo();
        log(" Записи об отправке не добавлены в журнал: файл на отправку не выложен " + outPath);
        message("Сообщения не отправлены",
                "Записи об отправке не добавлены в журнал: файл на отправку не выложен|" + outPath,
                Icon::Error);
        return false;
    }
    // The write refuses a name that has been taken since the earlier checks. That counts as a
    // failure as well, and the journal records are undone so that they do not describe a file that
    // was not put out.
    if (!f311SaveNew(outPath, out)) {
        batch.undo();
        log(" Ошибка сохранения файла на отправку для транспорта " + outPath);
        message("Сообщения не отправлены", "Ошибка сохранения файла на отправку для транспорта|" + outPath,
                Icon::Error);
        return false;
    }
    log(" Файл на отправку для транспорта сохранен в " + outPath);

    // 5. The messages into the archive folder.
    step(5, "5. Перенос исходных файлов");
    // Moving comes last because the sources are what a repeated run reads; any failure before this
    // point leaves them where the listing found them.
    Queue<tqFileOrder> moves;
    for (tq311Row* f : files) {
        tqFileOrder o;
        o.SZFN1 = f->SZFNFULL;
        o.SZFN2 = folder + f->SZSTR;
        o.LACTION = 2;
        moves.add(o);
    }
    exd.mRunFile2Arh(moves, trace);
    return true;
}

} // namespace

// Checks the whole listing first, then sends group by group and stops at the first failure. The
// return value comes from rc except when the run had no signing key at the start.
int mF311_v2_mRunMake(cEXD& exd, Queue<tqRunMsg>& trace, cF311Listing& list, int32_t date,
                      int32_t formId) {
    Run run{exd, trace, date, formId, {}, {}, {}, {}, {}};
    exd.mQLog(trace, "-------- Запуск " + kPrefix + " записей на входе: " +
                         std::to_string(list.rows.size()));
    // Every group is checked before any is processed, marked or not, so a leftover file of the
    // last group stops the run before the first group has been signed and sent.
    for (const tq311Row& g : list.rows) {
        if (!g.group)
            continue;
        const std::string path = fs::withoutBackslash(g.SZFNFULL) + "\\" + g.SZFN;
        if (fs::exists(path)) {
            message("Прерывание",
                    "В выходной папке уже есть файл " + path + "|Отправьте его и попробуйте вновь.");
            exd.mQLog(trace,
                      "выполнение mF311_v2_mRunMake прервано: выходной файл уже существует: " +
                          path);
            return -1;
        }
    }
    std::size_t marked = 0;
    for (const tq311Row& r : list.rows)
        marked += !r.group && r.M == "*";
    if (!marked) {
        run.log(" Нет отмеченных записей - завершение");
        return 0;
    }
    run.log(" Записей на обработку: " + std::to_string(marked));
    // Run::group appends the group name directly, hence the added backslash. An empty root stays
    // empty.
    run.root = cF311Listing::mF311_ArchiveRoot(exd, date);
    if (!run.root.empty() && !fs::endsWithSeparator(run.root, fs::kBackslash))
        run.root += "\\";
    run.log(" Корень папки архива: " + run.root);

    cExdKeys keys(exd);
    // Held until the function returns, so it covers every key change of all the groups and the
    // final deletion of the virtual disk.
    auto lock = cExdKeys::keyUse();
    // The shared status window for the length of the run: the step and the file at work.
    // (one the caller holds open stays open).
    const bool ownStatus = !exd.FWSTATUS;
    exd.mWStatus_Open();
    exd.mWStatus_SetPropLong(exd.EPROGRESS1, cEXD::StatusProp::RangeHigh, 5);
    run.log(" Поиск ключа подписи");
    int rc = 0;
    // The rows are flat: a group row, then its files up to the next group row. With rows group,
    // file, file, group, file the first pass takes rows 1 and 2 and stops at 3, and the file rows
    // met by the outer loop are skipped.
    for (std::size_t i = 0; i < list.rows.size() && rc == 0; ++i) {
        if (!list.rows[i].group)
            continue;
        std::vector<tq311Row*> files;
        for (std::size_t k = i + 1; k < list.rows.size() && !list.rows[k].group; ++k)
            if (list.rows[k].M == "*")
                files.push_back(&list.rows[k]);
        if (files.empty()) {
            // A group with nothing marked: its group-file record, no archive.
            exd.journal().mAdd_EXDGF_Short(list.rows[i].SZSTR + ".arj", date, 3);
            continue;
        }
        if (!run.group(keys, list.rows[i], files))
            rc = -1;
    }
    keys.mDeleteVirtualDisk();
    if (ownStatus)
        exd.mWStatus_Close();
    // rc is -1 at this point, and the flag turns it into 0. The list is left filled, so the
    // operator still has the marked rows.
    if (run.noKeyAtStart)
        return 0;
    // The list is let go only after every group went through; after a failure the rows remain on
    // show.
    if (rc == 0)
        list.mF311_FreeList();
    return rc;
}

} // namespace tq::modules::tax_accounts
