/*
 * Two steps of a form run for currency-violation reports. The first encrypts and signs the
 * archives of a month folder, writes them into the current folder and switches the 308-P mode to
 * the 2828-U list. The second packs the last loaded report with the files of the list that mode
 * selects, records it as sent and places it in the outgoing folder. The mode lives in the run's
 * cExd2828Files part, which is how the first step affects the second.
 */
#include "regulators/cbr_reports/violations_steps.h"

#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_batch.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "exchange/engine/form/form_run.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/cbr_reports/cbr_reports_form_run.h"
#include "regulators/cbr_reports/cexd_kliko.h"
#include "regulators/cbr_reports/files_2828.h"

namespace tq::modules::cbr_reports {

namespace {

// An ARH archive larger than this is not re-signed.
constexpr uint64_t kMaxArchive = 256u << 20;

} // namespace

void traceInto(cExdFormRun& run, const Queue<tqRunMsg>& lines) {
    for (const tqRunMsg& m : lines)
        run.AddTrace(m.SZSTR.view());
}

// Only a folder that cannot be expanded fails the step. Trouble with an archive leaves the loop:
// archives already written stay, later ones are not tried, and the tab is shown all the same.
ExdStepEnd ResignArhArchives(cExdFormRun& run) {
    cEXD& exd = run.exd;
    std::string folder;
    if (!run.expand("~path~\\~y4~\\~m2~\\", folder))
        return ExdStepEnd::Fail;
    folder = fs::withBackslash(folder, fs::kBackslash);
    std::vector<fs::Entry> found;
    (void)fs::list(folder, found, "ARH*.arj");
    // The mask can match a folder's name as well, and a folder cannot be read as an archive.
    std::erase_if(found, [](const fs::Entry& e) { return e.info.attrib & fs::AttrDirectory; });
    cExdKeys keys(exd);
    auto lock = cExdKeys::keyUse();
    for (const fs::Entry& e : found) {
        const std::string path = folder + e.name;
        std::string data;
        // The size is tested first, so an archive over 268,435,456 bytes is never loaded; one of
        // exactly that size is still taken.
        if (e.info.size > kMaxArchive || !fs::readAll(path, data)) {
            run.AddTrace("Файл не загружен " + path);
            break;
        }
        // Encryption comes first and changes data in place, so the signature made below covers the
        // encrypted bytes. Swapping the two would produce a different file format.
        std::string own, recipient, error;
        if (keys.mSetCrypt_Short(cExdKeys::eCryptCB, own, recipient, error) != 1 ||
            keys.mCryptMem_Short(data, 0, recipient, own) != 1)
            break;
        message("", "Зашифрован!|" + path + "|" + e.name);
        // The disk used for encryption is removed before the signing key is chosen.
        keys.mDeleteVirtualDisk();
        std::string key, alias;
        if (keys.mSetSign(cExdKeys::eSignCB, key, alias) != 1)
            break;
        // A signature that failed stops the step: nothing half-made is written.
        if (int rc = keys.mSignMem(data, key)) {
            run.AddTrace("Ошибка подписи " + std::to_string(rc) + " " + path);
            exdWBotho(exd).mShowErrorStr(rc, " mSignMemEx", key);
            break;
        }
        message("", "Подписан!|" + path + "|" + e.name);
        // Into the start folder, under a temporary name first.
        if (Status st = fs::writeAtomic(e.name, data); st && fs::exists(e.name))
            message("", "Сохранен " + e.name);
    }
    // Every break above also arrives here, so the virtual disk is removed after a failure too.
    keys.mDeleteVirtualDisk();
    // The sending step packs the 2828-U tab's files from now on.
    run.part<cExd2828Files>().L308MODE = cExd2828Files::k308Mode2828U;
    return run.showRunTab(k2828uTab);
}

ExdStepEnd Send308P(cExdFormRun& run) {
    cEXD& exd = run.exd;
    auto* kliko = exd.modules().handler<cExdKliko>();
    std::string name, base, folder;
    if (!kliko || !run.expand(run.step.szParam2.view(), name, true, 64) ||
        !run.expand("~SendTo~", base, true, 64) || !run.expand(run.step.szParam1.view(), folder))
        return ExdStepEnd::Fail;
    folder = fs::withBackslash(folder, fs::kBackslash);
    if (run.blocks.empty()) {
        run.AddTrace(std::string(cExdKliko::k308Prefix) + " Отчет не загружен в память");
        return ExdStepEnd::Fail;
    }
    // The report the run loaded last, with the files of the list the 308-P mode chooses.
    const std::size_t at = run.blocks.records();
    // The queue counts from one, so records() is the index of the last block. This copy goes into
    // mArhInMem and is afterwards what gets placed.
    std::string block = run.blocks[at].data;
    Queue<tqRunMsg> lines;
    const int rc =
        kliko->mArhInMem(lines, run.lastLoaded, base, run.part<cExd2828Files>().chosen(), block);
    // The service's lines go into the trace before its result is looked at, so they are there
    // after a failure too.
    traceInto(run, lines);
    // The sent record before the file, taken back when the file is not placed: a file the
    // transport can take always has its record.
    bool sent = false;
    if (rc == 1) {
        const std::string path = folder + name;
        ExdSentBatch batch(exd.journal());
        if (batch.sent(run.form.ID, run.ctrlSum, 0, "", run.DTMF, run.DTMO, run.RNKO,
                       run.OKUD) == 0) {
            run.AddTrace(std::string(cExdKliko::k308Prefix) +
                         " Запись об отправке не добавлена в журнал: файл НЕ выложен на отправку " +
                         path);
        } else {
            (void)fs::createFolders(folder);
            std::string error;
            // Success needs both a good result from place and the file seen at its path; otherwise
            // the sent record is undone.
            sent = run.place(path, block, error) && fs::exists(path);
            if (!sent)
                batch.undo();
            run.AddTrace(std::string(cExdKliko::k308Prefix) +
                         (sent ? " Файл выложен на отправку " : " Файл НЕ выложен на отправку ") +
                         path + (error.empty() ? "" : " " + error));
        }
    }
    // The report leaves memory whether or not it was sent, so another attempt must load it again
    // first.
    run.blocks.del(at);
    return sent ? ExdStepEnd::Next : ExdStepEnd::Fail;
}

} // namespace tq::modules::cbr_reports
