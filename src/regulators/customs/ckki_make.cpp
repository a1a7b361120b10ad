/*
 * Sends the marked credit-history requests in three passes over the same queue: all are signed,
 * then all are encrypted, then each is packed, archived, recorded as sent and written to the
 * outgoing folder. The data is changed in place from pass to pass, and a request that fails has
 * FOK cleared so that later passes leave it out. A missing archive folder or key stops the whole
 * call, while trouble with one request stops only that one.
 */
#include "regulators/customs/ckki_make.h"

#include "common/misc.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_arj_writer.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_batch.h"
#include "exchange/core/exd_records.h"
#include "exchange/engine/form/form_run.h"
#include "platform/fs.h"
#include "platform/quoted.h"
#include "platform/ui_port.h"
#include "regulators/customs/ckki_list.h"

namespace tq {

namespace {

constexpr std::string_view kPrefix = "ЦККИ - ";
// The caption of the boxes of a request that does not go out.
constexpr const char* kNotSent = "Запрос ЦККИ не отправлен";

// M is the selection and FOK the state of processing; both are needed. Each pass asks again,
// because the pass before may have cleared FOK.
bool marked(const tqCkkiFile& f) {
    return f.M == "*" && f.FOK != 0;
}

// A transport file appears whole or not at all and never replaces one already there.
bool writeNew(const std::string& path, std::string_view data) {
    // A bare file name has no folder part, so there is nothing to create for it.
    const std::string folder = fs::folderOf(path);
    if (!folder.empty() && !fs::createFolders(folder))
        return false;
    return fs::writeNew(path, data).ok();
}

} // namespace

// Returns 0 for an empty list and after the last pass, even if single requests failed; those show
// by FOK being 0. It returns -1 when the archive folder or a key is missing. The requests' data is
// signed and encrypted in place, so the list must be filled afresh before another call.
int mCKKI_MakeArchives(cExdFormRun& run, Queue<tqCkkiFile>& files, std::string_view sendFolder) {
    cEXD& exd = run.exd;
    ExdCrypto& crypto = *exd.PCCRYPTO;
    auto log = [&](std::string_view text) {
        run.AddTrace(std::string(kPrefix) + std::string(text));
    };
    if (files.empty())
        return 0;
    const std::string archive = cExdCkkiList::MakeCkkiSavePath(exd, run.DATE);
    std::string folder;
    // Checked before any key is chosen or data changed, since each sent request needs its archive
    // copy.
    if (archive.empty() || !run.expand(archive, folder))
        return -1;
    (void)fs::createFolders(folder);

    crypto.mDeleteVirtualDisk();
    std::string key, alias;
    if (exd.PCENGINE->mSetSign(1, key, alias) != 1) {
        crypto.mDeleteVirtualDisk();
        message("Ключ подписи не выбран",
                "Файлы ЦККИ не подписаны и не отправлены: ключ подписи не выбран.||Подробности: "
                "~self.mSetSign(eSignFNS, loc:szSign, loc:szSignAlias)",
                Icon::Error);
        return -1;
    }
    const std::string keyText = key + " " + alias;
    log("Ключ подписи - " + keyText);
    for (tqCkkiFile& f : files) {
        if (!marked(f))
            continue;
        // Signing changes f.data itself, so the earlier size has to be kept for the log line.
        const std::size_t before = f.data.size();
        if (const int rc = crypto.mSignMemEx(f.data, key); rc != 0) {
            // The provider's error as its library shows it, after what failed in words.
            message("Ошибка подписи файла",
                    "Файл " + f.SZFN.str() + " не подписан ключом " + key +
                        ".||Подробности: " + key + "|ErrorCode = " + std::to_string(rc) + "|" +
                        crypto.mErrorText(rc) + "|mCKKI.SignMemEx",
                    Icon::Error);
            // Only this request drops out; the loop goes on to the next one.
            f.FOK = 0;
            continue;
        }
        log(f.SZFN.str() + ". Подписано: " + keyText + signedSizesText(before, f.data.size()));
    }

    // Signing is finished for all requests before the encryption keys are chosen, so the keys are
    // switched once and not per file. The encryption then covers the signature as well;
    // ResignArhArchives works in the opposite order.
    crypto.mDeleteVirtualDisk();
    log("Извлекаем ключ шифрования для ЭД");
    std::string own, recipient, error;
    if (exd.PCENGINE->mSetCrypt_Short(1, own, recipient, error) != 1) {
        crypto.mDeleteVirtualDisk();
        log("ошибка mGetCryptKey");
        message("Ключи шифрования не выбраны",
                "Файлы ЦККИ не зашифрованы и не отправлены: ключи шифрования не выбраны."
                "||Подробности: " +
                    std::string(kPrefix) + "ошибка mGetCryptKey",
                Icon::Error);
        return -1;
    }
    for (tqCkkiFile& f : files) {
        if (!marked(f))
            continue;
        const std::size_t before = f.data.size();
        // Here 1 means success, whereas mSignMemEx above reports success with 0.
        if (crypto.mCryptMem_Short(f.data, 0, error, recipient, own) != 1) {
            log("mCryptMem не зашифровано - прерывание");
            f.FOK = 0;
            continue;
        }
        log(f.SZFN.str() + ". Зашифрован " + own + " для " + recipient +
            signedSizesText(before, f.data.size()));
    }
    crypto.mDeleteVirtualDisk();

    ExdArjWriter* arj = exd.mArjWriter();
    ExdJournal& j = exd.journal();
    const std::string out = fs::withBackslash(sendFolder);
    for (tqCkkiFile& f : files) {
        if (!marked(f))
            continue;
        const std::string tr = f.SZTRFN.str();
        // The name is empty when FillCkkiList found no free number up to 999.
        if (tr.empty()) {
            log("Нет свободного имени транспортного файла: " + f.SZFN.str());
            f.FOK = 0;
            continue;
        }
        log("Создаем транспортный архив в памяти с именем: " + tr);
        std::string block;
        // A missing writer, an error code and an empty result are handled alike. The archive has
        // one member: the signed and encrypted data under the request's own name, with the date
        // and time of its file.
        if (!arj ||
            arj->mWriteStored(tr, {tqGroupMember{f.SZFN.str(), f.data, f.FDATE, f.FTIME}}, block) !=
                0 ||
            block.empty()) {
            log("Ошибка! Транспортный архив в памяти: данные нулевые");
            message(kNotSent, "Ошибка! Транспортный архив в памяти: данные нулевые", Icon::Error);
            f.FOK = 0;
            continue;
        }
        log("Создан Транспортный архив в памяти: " + tr +
            " размер: " + std::to_string(block.size()));
        // For example "...\2024\03\05\CKKI.003\CKKI.003". FillCkkiList looks for this folder and
        // file pattern when it picks numbers, so a change here must be made there too.
        const std::string kept = folder + tr + "\\" + tr;
        // The archive copy comes before the record and the outgoing file. A name already taken
        // makes this fail, as an existing file is never replaced.
        if (!writeNew(kept, block)) {
            log("Транспортный Файл не записан в архивную папку " + kept);
            message(kNotSent, "Транспортный Файл не записан в архивную папку " + kept, Icon::Error);
            f.FOK = 0;
            continue;
        }
        run.AddTrace("Транспортный Файл записан в архивную папку " + kept);
        const std::string sent = out + tr;
        // The sent record before the file the transport takes, taken back when the file is not
        // written: a file there always has its record.
        ExdSentBatch batch(j);
        // The checksum is the one FillCkkiList took from the file as found, not from the signed
        // and encrypted data.
        const int32_t id = batch.sent(run.form.ID, f.LCTRLSUM, 0, keyText, f.DTMF.view(),
                                      f.DTMO.view(), f.RNKO.view(), f.OKUD.view());
        // Removing the copy also frees its number for a later listing.
        if (id <= 0) {
            (void)fs::removeFile(kept); // the request is not sent: nothing of it stays
            log("Запись об отправке не добавлена в журнал: файл не выложен " + sent);
            message(kNotSent, "Запись об отправке не добавлена в журнал: транспортный файл не выложен " +
                            sent,
                    Icon::Error);
            f.FOK = 0;
            continue;
        }
        log("Добавлена запись в EXDSent: ID_Form = " + std::to_string(run.form.ID) +
            ", lCtrlSum = " + std::to_string(f.LCTRLSUM) + ", OKUD = " + inQuotes(f.OKUD.view()) +
            ", RNKO = " + inQuotes(f.RNKO.view()) + ", DTMO " + inQuotes(f.DTMO.view()) +
            ", DTMF = " + inQuotes(f.DTMF.view()) + ", ID_GF = 0");
        // Saves the text kept in SZBUFF when the file was listed, because f.data is encrypted by
        // now. The id of the new sent record ties the two together.
        j.mSaveKVTFileInDB_Short(id, 3, f.SZBUFF.view(), f.SZFN.view());
        if (!writeNew(sent, block)) {
            // Undoes the two earlier steps, the sent record and the archive copy. The source file
            // has not been moved yet, so it stays where it was found.
            batch.undo();
            (void)fs::removeFile(kept); // the request is not sent: nothing of it stays
            log("Транспортный Файл не записан в выходную папку " + sent);
            message(kNotSent, "Транспортный Файл не записан в выходную папку " + sent, Icon::Error);
            f.FOK = 0;
            continue;
        }
        log("Транспортный Файл записан в выходную папку " + sent);
        const std::string moved = folder + tr + "\\" + f.SZFN.str();
        // The move comes last, so any failure before it leaves the source in its folder. The
        // request is already out at this point, so a failed move is only logged and FOK stays set.
        if (const Status st = fs::rename(f.SZFN_FULL.view(), moved, false); st)
            log("Исходный документ перенесен " + f.SZFN_FULL.str() + " в " + moved);
        else
            log("Ошибка! Исходный документ не перенесен " + f.SZFN_FULL.str() + " в " + moved +
                " " + cMisc().mGetErrorText(int32_t(st.code())));
    }
    return 0;
}

} // namespace tq
