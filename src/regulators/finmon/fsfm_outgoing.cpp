// The outgoing run of the financial-monitoring exchanges.
#include "regulators/finmon/fsfm_outgoing.h"

#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_batch.h"
#include "exchange/core/exd_records.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "formats/arj/arj_list.h"
#include "formats/arj/unarj.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cctype>
#include <cstdlib>
#include <set>

namespace tq::modules::finmon {

// A copy kept in the archive folder (created; an older copy is replaced).
bool fsfmKeep(std::string_view path, std::string_view data) {
    (void)fs::createFolders(fs::folderOf(path));
    // The result of creating the folder is dropped because a folder that could not be made shows
    // up here as a failed write. Callers in the sending code only log a false result and go on,
    // since the kept copy is not what gets sent.
    return fs::writeAtomic(path, data).ok();
}

// A file for the transport: written beside its place and renamed, never over a file there.
bool fsfmSaveNew(std::string_view path, std::string_view data) {
    (void)fs::createFolders(fs::folderOf(path));
    // A file already waiting under this name gives false just as a disk error does, so the callers
    // take back their journal records in both cases.
    return fs::writeNew(path, data).ok();
}

namespace {

// Both mSetSign and mSetCrypt_Short receive this value, so the signing key and the encryption keys
// are looked up under the same purpose.
constexpr int kFsfm = cExdKeys::eSignFSFM;

// The status window for the length of a run.
struct Status {
    // Held by reference, so the object must not outlive the exchange. Closing in the destructor
    // covers the early returns of fsfmRunMake, which therefore never close the window themselves.
    cEXD& exd;
    explicit Status(cEXD& e) : exd(e) { exd.mWStatus_Open(); }
    ~Status() { exd.mWStatus_Close(); }
};

// The state of one fsfmRunMake call. The key methods must succeed before archive() is called:
// chooseSign() fills signKey and signText, and chooseCrypt() fills own and recipient, which are
// needed only when the kind encrypts. fsfmRunMake initialises the struct by position, so the field
// order is part of its contract.
struct Run {
    cEXD& exd;
    Queue<tqRunMsg>& trace;
    const FsfmOutgoingKind& kind;
    // Two neighbours of the same type: swapping them here or in the initialiser still compiles,
    // but the journal would then get the form number as its date.
    int32_t date, formId;
    cExdKeys keys;
    // signKey is what mSignMem takes. signText is the key with its alias, used in log lines and
    // stored with each sent record. own and recipient are output of mSetCrypt_Short.
    std::string signKey, signText, own, recipient;

    // The prefix is joined without a separator, so a text that needs a gap brings its own leading
    // space.
    void log(std::string_view text) { exd.mQLog(trace, kind.prefix + std::string(text)); }

    bool chooseSign() {
        // The virtual disk of the previous key is dropped before another is loaded. This makes the
        // method repeatable, and fsfmRunMake relies on that when it calls it a second time after
        // chooseCrypt().
        keys.mDeleteVirtualDisk();
        std::string name;
        if (keys.mSetSign(kFsfm, signKey, name) != 1) {
            message("Ключ подписи не выбран",
                    "Ключ подписи для ФСФМ не загружен: архивы не подписаны и не отправлены."
                    "||Подробности: ~self.pcEXD.mSetSign(eSignFSFM, loc:szSign, loc:szSignAlias)",
                    Icon::Error);
            log(" Ключ подписи не выбран - прерывание");
            return false;
        }
        // Set only after a successful load. Key "K1" with alias "Main" gives "K1 Main".
        signText = signKey + " " + name;
        return true;
    }
    bool chooseCrypt() {
        keys.mDeleteVirtualDisk();
        std::string error;
        // Only 1 means success. On failure own and recipient are still shown in the second
        // message, so that the operator can compare them with the two settings it names.
        if (keys.mSetCrypt_Short(kFsfm, own, recipient, error) != 1) {
            log("ошибка mGetCrypt");
            message("Ключ шифрования не выбран",
                    "Ключи шифрования для ФСФМ не загружены: архивы не зашифрованы и не "
                    "отправлены.||Подробности: " +
                        kind.prefix + "ошибка mGetCrypt",
                    Icon::Error);
            message("Ключ шифрования не выбран",
                    "Ключ отправителя \"" + own + "\", ключ получателя \"" + recipient +
                        "\": проверьте настройки \"Шифровать ключом\" и \"Шифровать для\".|" + error,
                    Icon::Error);
            return false;
        }
        return true;
    }
    // The archive's own entry is logged under `header`, each member after " ---> ".
    bool listMembers(cUnArj& arj, const std::string& block,
                     const std::string& header = " Архив в памяти : ") {
        // The entries are read back from the finished bytes, not from the list of inputs, so the
        // log shows what the archive really holds. The result code is looked at after the loop, so
        // entries gathered before an error are logged too.
        Queue<qArjList> list;
        const int rc = arj.mARJ_ListBuff(block.data(), uint32_t(block.size()), list);
        for (const qArjList& m : list)
            log(m.LEVEL == 1 ? header + m.SZFN.str() : " ---> " + m.SZFN.str());
        return rc == 0;
    }
    // Takes one archive from its source bytes to handOver(). A false result makes fsfmRunMake
    // stop, and the archives after it are not started.
    bool archive(tqFsfmOutArchive& a);
    // `data` is the complete content to be placed at `out`: the signed archive itself when
    // bareFile is true, otherwise the transport archive around it. The flag changes only the texts
    // for the log and the operator.
    bool handOver(const tqFsfmOutArchive& a, const std::string& out, std::string_view data,
                  bool bareFile);
    // Transport kind "2" of a kind that sends its signed archive bare, under its own name in
    // the output folder.
    bool bare() const { return kind.bareForType2 && trim(exd.SZTRANSPORTTYPE.view()) == "2"; }
    // Only the folder of transportPath is used and its file name is replaced: with the name "N1"
    // the result is "N1.ARJ" in that folder. The check at the start of the run and the later write
    // must both use this method, or they would look at different files.
    std::string outPath(const tqFsfmOutArchive& a) const {
        return fs::folderOf(a.transportPath) + a.name + ".ARJ";
    }
};

bool Run::archive(tqFsfmOutArchive& a) {
    const std::string& F = a.folder;
    log("  " + a.name + "  " + a.transportName + " " + a.transportPath + " " + F);
    ExdJournal& j = exd.journal();
    if (a.files.empty()) {
        // Nothing of it was read: its group file only.
        j.mAdd_EXDGF_Short(a.name + ".arj", date, kind.gfType);
        // True, because an archive without files must not stop the others. Nothing is signed or
        // placed in the output folder for it.
        return true;
    }
    // The files' bytes as they were read stay in the list: a stopped run signs nothing twice.
    std::vector<std::string> data;
    // Holds one buffer per file in the order of a.files. The steps below pair data[i] with
    // a.files[i], so no element may be skipped or reordered.
    data.reserve(a.files.size());
    for (const tqFsfmOutFile& f : a.files) {
        // Added before the signFiles test, so the buffers stay in step with a.files even for a
        // kind that does not sign its files.
        data.push_back(f.data);
        if (!kind.signFiles)
            continue;
        std::string& d = data.back();
        exd.mWStatus_SetProp(exd.ESTATUS2, cEXD::StatusProp::Text, f.name);
        // mSignMem replaces the content in place, so the old size has to be taken first to log
        // both sizes.
        const std::size_t before = d.size();
        // Here zero is success and any other value an error code, unlike mCryptMem below, where 1
        // is success.
        if (int rc = keys.mSignMem(d, signKey)) {
            log(" Ошибка подписи " + std::to_string(rc));
            exdWBotho(exd).mShowErrorStr(rc, kind.prefix + " mSignMemEx", signKey);
            return false;
        }
        log(" " + f.name + ". Подписано: " + signText + signedSizesText(before, d.size()));
        const std::string path = F + f.name + ".signed";
        exd.mQLog(trace, (fsfmKeep(path, d) ? " Подписанный XML сохранен в "
                                            : " Ошибка сохранения подписанного XML в ") +
                             path);
    }
    // Encryption works on the buffers that signing has just changed, so the signature ends up
    // inside the encrypted content. Reversing the two steps would change what the recipient has to
    // do first.
    if (kind.encrypt) {
        // The setting is text. A blank or non-numeric value becomes 0 through atoi.
        const int asFile = std::atoi(std::string(trim(exd.SZKFMCODEASFILE.view())).c_str());
        for (std::size_t i = 0; i < a.files.size(); ++i) {
            std::string& d = data[i];
            const std::size_t before = d.size();
            if (keys.mCryptMem(d, asFile, exd.FFSFMCODEANDFORSENDER != 0, recipient, own) != 1) {
                log("mCryptMem не зашифровано - прерывание");
                return false;
            }
            log(" " + a.files[i].name + ". Зашифрован " + own + " " + recipient +
                signedSizesText(before, d.size()));
            const std::string path = F + a.files[i].name + ".enc";
            exd.mQLog(trace, (fsfmKeep(path, d) ? " Зашифрованный XML сохранен в "
                                                : " Ошибка сохранения зашифрованного XML в ") +
                                 path);
        }
    }
    // The archive of the files, signed.
    const std::string A = a.name + ".ARJ";
    cUnArj arj;
    std::string block;
    uint32_t length = 0;
    // The archiver reads the files by path from disk, so the buffers in `data` do not enter the
    // archive in this branch. The other branch packs exactly those buffers.
    if (kind.archiver) {
        log(" Создаем архив с именем: " + A);
        std::vector<std::pair<std::string, std::string>> marked;
        for (const tqFsfmOutFile& f : a.files)
            marked.emplace_back("*", f.path);
        if (exd.mArjMarkedFilesToMem(A, marked, block) != 1 || block.empty()) {
            log(" архив пустой : " + A);
            return false;
        }
        // mArjMarkedFilesToMem reports no separate length, so the size of the block is taken as it
        // is and needs no trimming.
        length = uint32_t(block.size());
    } else {
        log(" Создаем архив в памяти с именем: " + A);
        // The members carry raw pointers into the strings of `data`, so those strings must stay
        // alive and unchanged until mARJ_WriteMembers has returned.
        std::vector<ArjMemberIn> members;
        for (std::size_t i = 0; i < a.files.size(); ++i)
            members.push_back({a.files[i].name, data[i].data(), int32_t(data[i].size()),
                               a.files[i].date, a.files[i].time});
        // A zero length counts as a failure even when the call returns 0, so an empty archive is
        // not signed and sent.
        if (arj.mARJ_WriteMembers(A, members, block, length) != 0 || length == 0) {
            log(" Ошибка! Архив в памяти: данные нулевые");
            message("Архив не отправлен", "Ошибка! Архив в памяти: данные нулевые", Icon::Error);
            return false;
        }
        // Only the first `length` bytes belong to the archive. The rest must go before signing,
        // because mSignMem takes the string as a whole.
        block.resize(length);
    }
    // Releases the per-file copies before signing and wrapping make further copies of the archive.
    // It must stay below the packing step, which still reads these strings.
    data.clear();
    // The archiver's archive (550-P) names its own entry " Архив: ".
    listMembers(arj, block, kind.archiver ? " Архив: " : " Архив в памяти : ");
    exd.mQLog(trace, (kind.archiver ? "Создан архив с именем: " : "Создан архив в памяти с именем: ") +
                         A + " размер: " + std::to_string(length));
    // Signing changes the block in place, so the member listing and the size logged above describe
    // the unsigned archive, and the size logged below includes the signature.
    if (int rc = keys.mSignMem(block, signKey)) {
        log(" Ошибка подписи транспортного файла (" + A + "): " + std::to_string(rc));
        exdWBotho(exd).mShowErrorStr(rc, kind.prefix + ".SignMemEx 2", signKey);
        return false;
    }
    log("Архив в памяти (" + A + ") подписан: " + signText +
        " размер \"после\": " + std::to_string(block.size()));
    std::string path = F + A;
    exd.mQLog(trace, (fsfmKeep(path, block) ? " Подписанный архив сохранен в "
                                            : " Ошибка сохранения подписанного архива в ") +
                         path);
    // For a bare kind the work ends here: no transport archive is built, and the target is
    // outPath(), the same path that was checked at the start of the run.
    if (bare()) {
        // The signed archive is the transport file.
        const std::string out = outPath(a);
        exd.mQLog(trace, kind.prefix + " Выходной файл " + out);
        return handOver(a, out, block, true);
    }
    // The transport archive: the signed archive its only member.
    log("Создаем выходной транспортный архив в памяти с именем: " + a.transportName);
    std::string wrapped;
    uint32_t wrappedLength = 0;
    // The signed archive is stored under the name A, so unpacking the transport file gives back,
    // for example, "N1.ARJ" with its signature still attached. The wrapper itself is not signed.
    if (arj.mARJ_BuffInMem(a.transportName, wrapped, int32_t(block.size()), block.data(), A,
                           wrappedLength) != 0 ||
        wrappedLength == 0) {
        log("Ошибка! Транспортный архив в памяти: данные нулевые");
        message("Архив не отправлен", "Ошибка! Транспортный архив в памяти: данные нулевые", Icon::Error);
        return false;
    }
    wrapped.resize(wrappedLength);
    listMembers(arj, wrapped);
    log(" Создан Транспортный архив в памяти: " + a.transportName +
        " размер: " + std::to_string(wrappedLength));
    path = F + a.transportName;
    // The copy is kept before the journal is touched, so it can be there even for an archive that
    // handOver() then refuses.
    exd.mQLog(trace, (fsfmKeep(path, wrapped) ? " Файл на отправку сохранен в "
                                              : " Ошибка сохранения файла на отправку в ") +
                         path);
    return handOver(a, a.transportPath, wrapped, false);
}

// The journal, then the transport file, then the move of the sources: a file the transport can
// take always has its records, and a run cut short between the two leaves records the next run
// finds again. The records go again when the file cannot be placed.
bool Run::handOver(const tqFsfmOutArchive& a, const std::string& out, std::string_view data,
                   bool bareFile) {
    const std::string& F = a.folder;
    ExdJournal& j = exd.journal();
    exd.mWStatus_Step("4. Сохранение в базе");
    // Collects the group file and the sent records of this one archive, so that undo() on either
    // failure below takes back this archive's records and leaves those of earlier archives.
    ExdSentBatch batch(j);
    const int32_t gf = batch.groupFile(a.name + ".arj", date, kind.gfType);
    // Ids above zero mean success. Once the flag falls, the loop condition stops further records
    // from being added.
    bool journaled = gf > 0;
    for (std::size_t i = 0; journaled && i < a.files.size(); ++i) {
        const tqFsfmOutFile& f = a.files[i];
        // gf ties each sent record to the group file added above, so the group file has to come
        // first.
        const int32_t sent =
            batch.sent(formId, f.ctrlSum, gf, signText, f.dtmf, f.dtmo, f.rnko, f.okud);
        journaled = sent > 0;
        if (journaled)
            j.mSaveKVTFileInDB_Short(sent, 3, f.buff, f.name);
    }
    // With three files, a failure on the second one takes back the group file and the first file's
    // record, and the third is never tried.
    if (!journaled) {
        batch.undo();
        const std::string text =
            "Записи об отправке не добавлены в журнал: файл на отправку не выложен " + out;
        exd.mQLog(trace, kind.prefix + " " + text);
        message("Архив не отправлен", text, Icon::Error);
        return false;
    }
    // This is also the last guard against overwriting: the check in fsfmRunMake ran before
    // signing, and a file may have appeared at this path since then.
    if (!fsfmSaveNew(out, data)) {
        batch.undo();
        if (bareFile) {
            exd.mQLog(trace, kind.prefix + " Ошибка сохранения файла на отправку " + out);
            message("Архив не отправлен", "Ошибка сохранения файла на отправку|" + out, Icon::Error);
        } else {
            exd.mQLog(trace, " Ошибка сохранения файла на отправку для транспорта " + out);
            message("Архив не отправлен", "Ошибка сохранения файла на отправку для транспорта|" + out, Icon::Error);
        }
        return false;
    }
    exd.mQLog(trace, bareFile ? kind.prefix + " Файл на отправку сохранен в " + out
                              : " Файл на отправку для транспорта сохранен в " + out);
    exd.mWStatus_Step("5. Перенос исходных файлов");
    // The sources are queued for moving only once the transport file is in place, so after any
    // failure above they are still where a repeated run looks for them.
    Queue<tqFileOrder> moves;
    for (const tqFsfmOutFile& f : a.files) {
        tqFileOrder o;
        o.SZFN1 = f.path;
        o.SZFN2 = F + f.name;
        o.LACTION = 2;
        moves.add(o);
    }
    // The archive has already been handed over at this point, so the outcome of the move does not
    // alter the result.
    exd.mRunFile2Arh(moves, trace);
    return true;
}

} // namespace

// Works in three stages: names are checked for all archives, then the keys are loaded, then the
// archives are built and committed one at a time. A refusal in the first two stages leaves files
// and journal as they were; a failure in the third affects only the archive in progress and those
// after it.
int fsfmRunMake(cEXD& exd, Queue<tqRunMsg>& trace, const FsfmOutgoingKind& kind,
                std::vector<tqFsfmOutArchive>& archives, int32_t date, int32_t formId) {
    // Positional initialisation: the values must follow the declaration order of Run, and the four
    // empty braces are its key strings.
    Run run{exd, trace, kind, date, formId, cExdKeys(exd), {}, {}, {}, {}};
    exd.mQLog(trace, "-------- Запуск " + kind.prefix);
    Status status(exd);
    exd.mWStatus_Step("Загрузка файлов в память");
    // A transport file still waiting in the output folder has to be sent first; and no two
    // archives of the run may share a name or a transport file.
    std::set<std::string> names, paths;
    // The whole list is checked before a key is loaded or a file signed, so a name conflict in the
    // last archive cannot leave the earlier ones already sent.
    for (const tqFsfmOutArchive& a : archives) {
        if (run.bare() && fs::exists(run.outPath(a))) {
            message("Прерывание", "В выходной папке уже есть такой файл|" + run.outPath(a) +
                                      "||Отправьте его и повторите вновь ");
            exd.mQLog(trace, kind.prefix + kind.stopText + run.outPath(a));
            return -1;
        }
        if (!run.bare() && fs::exists(a.transportPath)) {
            message("Прерывание", "В выходной папке уже есть файл " + a.transportPath +
                                      "|Отправьте его и попробуйте вновь.");
            exd.mQLog(trace, kind.prefix + kind.stopText + a.transportPath);
            return -1;
        }
        std::string n = a.folder + a.name, p = a.transportPath;
        // Both names are upper-cased because Windows file names ignore case: "N1" and "n1" in one
        // folder are the same file. The cast to unsigned char is needed because toupper is
        // undefined for negative values, which Cyrillic letters would give where char is signed.
        for (std::string* s : {&n, &p})
            for (char& c : *s)
                c = char(std::toupper(static_cast<unsigned char>(c)));
        // Either clash is enough to stop. Equal folder and name would let one archive's kept
        // copies replace the other's, and equal transport paths would make the second write fail
        // after the first archive was already committed.
        if (!names.insert(n).second || !paths.insert(p).second) {
            message("Прерывание", "Два архива этого выполнения получили одно имя: " + a.name +
                                      " (" + a.transportPath + ")");
            exd.mQLog(trace, kind.prefix + " Повторное имя архива " + a.name + " " +
                                 a.transportPath + " - прерывание");
            return -1;
        }
    }
    std::size_t count = 0;
    for (const tqFsfmOutArchive& a : archives)
        count += a.files.size();
    // Counted over all archives, so a run in which each archive is empty ends here without
    // group-file records. The empty branch of Run::archive is reached only when some other archive
    // has files.
    if (!count) {
        run.log(" Нет отмеченных записей - завершение");
        return 0;
    }
    run.log(" Записей на обработку: " + std::to_string(count));
    // Taken before the first key is loaded and held until the function returns, so it spans all
    // signing and encryption of the run.
    auto lock = cExdKeys::keyUse();
    exd.mWStatus_Step("1. Установка КА");
    run.log(" Поиск ключа подписи");
    if (!run.chooseSign())
        return -1;
    run.log(" Ключ для подписи  " + run.signText);
    if (kind.encrypt) {
        exd.mWStatus_Step("2. Шифрование");
        run.log(" Поиск ключа Шифрования");
        if (!run.chooseCrypt())
            return -1;
        // The signing key again after the encryption's own preparation.
        if (!run.chooseSign())
            return -1;
    }
    exd.mWStatus_Step("3. Создание тр. файлов");
    int rc = 0;
    for (tqFsfmOutArchive& a : archives)
        if (!run.archive(a)) {
            // Leaves the loop instead of returning, so that the virtual disk is still removed
            // below. Archives finished earlier keep their files and records.
            rc = -1;
            break;
        }
    run.keys.mDeleteVirtualDisk();
    return rc;
}

} // namespace tq::modules::finmon
