// The in-memory archive of a 308-P report and the test send of a sample report: members
// signed and encrypted with the Bank of Russia keys.
#include "regulators/cbr_reports/cexd_kliko.h"

#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_batch.h"
#include "exchange/core/journal_records.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "formats/arj/unarj.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/cbr_reports/kliko_report.h"
#include "regulators/cbr_reports/report_dates.h"

#include <cstdio>

namespace tq::modules::cbr_reports {

namespace {

// A file of the archive's list larger than this is not read.
constexpr uint64_t kMaxMember = 256u << 20;

} // namespace

// The qualified name reaches the free function in this namespace; an unqualified call would find
// this member and recurse.
bool cExdKliko::mPS_VBK_KFB(std::string_view folder, int32_t date, std::string& dtmf,
                            Queue<tqFiles>& files, std::string& reportName) {
    return cbr_reports::mPS_VBK_KFB(*PCEXD, folder, date, dtmf, files, reportName);
}

// Prefix and text are joined with nothing between them, so most callers begin the text with a
// space of their own. The signing pass over the archive members gives an empty prefix.
void cExdKliko::log(Queue<tqRunMsg>& trace, std::string_view prefix, std::string_view text) {
    PCEXD->mQLog(trace, std::string(prefix) + std::string(text));
}

// Succeeds only when mSetSign returns 1; any other result shows the message and gives false, and
// both callers then stop before a byte is signed. keyText is the key, a space and its alias: it
// goes into the log lines, and mKUB_TestSend also stores it in the sent record.
bool cExdKliko::chooseSign(cExdKeys& keys, int kind, std::string& key, std::string& keyText) {
    std::string alias;
    if (keys.mSetSign(kind, key, alias) != 1) {
        message("Ключ подписи не выбран",
                "Ключ подписи для Банка России не загружен: отчет не подписан и не отправлен."
                "||Подробности: ~self.mSetSign(eSignCB, loc:szSign, loc:szSignAlias)",
                Icon::Error);
        return false;
    }
    keyText = key + " " + alias;
    return true;
}

// Signs each member in place, then encrypts each in place, and returns 0, or -1 at the first
// failure. The two passes are separate, so no member is encrypted until the last one has been
// signed. After -1 some members may already be changed, which is why mArhInMem hands over copies
// and drops them. Members with no data are skipped in both passes, and the archive leaves them out
// too.
int cExdKliko::mSignCryptMemQueue(Queue<tqRunMsg>& trace, std::vector<tqMemMember>& members,
                                  int cryptKind, int signKind) {
    cEXD& exd = *PCEXD;
    cExdKeys keys(exd);
    // Kept in a local until the function returns, so it spans both the signing and the encryption
    // pass.
    auto lock = cExdKeys::keyUse();
    log(trace, "", " Поиск ключа подписи");
    std::string key, keyText;
    if (!chooseSign(keys, signKind, key, keyText))
        return -1;
    log(trace, "", " Ключ для подписи  " + keyText);
    for (tqMemMember& m : members) {
        if (m.data.empty())
            continue;
        // mSignMem replaces the data with the signed form, so the old size has to be taken first
        // for the log line.
        const std::size_t before = m.data.size();
        // Here zero means success and any other value is the error code; mCryptMem_Short below
        // works the other way round and returns 1 for success. Don't swap the two tests.
        if (int rc = keys.mSignMem(m.data, key)) {
            log(trace, "", " Ошибка подписи " + std::to_string(rc));
            keys.mDeleteVirtualDisk();
            exdWBotho(exd).mShowErrorStr(rc, " mSignMemEx", key);
            return -1;
        }
        log(trace, "", " " + m.SZFN + ". Подписано: " + keyText + signedSizesText(before, m.data.size()));
    }
    // The signing pass ends with this call before the encryption keys are looked up. From the
    // choice of the signing key onwards, each way out of the function makes the same call; a new
    // early return needs it as well.
    keys.mDeleteVirtualDisk();
    log(trace, "", " Поиск ключа Шифрования");
    std::string own, recipient, error;
    if (keys.mSetCrypt_Short(cryptKind, own, recipient, error) != 1) {
        log(trace, "", "ошибка mGetCryptKey");
        message("Ключ шифрования не выбран",
                "Ключи шифрования для Банка России не загружены: отчет не зашифрован и не "
                "отправлен.||Подробности: ошибка mGetCryptKey",
                Icon::Error);
        keys.mDeleteVirtualDisk();
        return -1;
    }
    for (tqMemMember& m : members) {
        if (m.data.empty())
            continue;
        const std::size_t before = m.data.size();
        // The recipient's key comes before our own here, while mSetCrypt_Short fills them as own,
        // then recipient.
        if (keys.mCryptMem_Short(m.data, 0, recipient, own) != 1) {
            log(trace, "", "mCryptMem не зашифровано - прерывание");
            keys.mDeleteVirtualDisk();
            return -1;
        }
        log(trace, "",
            " " + m.SZFN + ". Зашифрован " + own + " для " + recipient +
                signedSizesText(before, m.data.size()));
    }
    keys.mDeleteVirtualDisk();
    return 0;
}

// Builds the archive from the report and its files and puts it into block. Returns 1 when block
// holds the archive, 0 when the archive could not be written or came out empty, and 255 when a
// file could not be loaded or the signing and encryption failed. Only the swap at the end touches
// block, so after 0 or 255 the caller still has the plain report.
int cExdKliko::mArhInMem(Queue<tqRunMsg>& trace, std::string_view reportPath,
                         std::string_view baseName, const Queue<tqFiles>& files,
                         std::string& block) {
    const std::string_view P = k308Prefix;
    // The report's member is named by the path's last part (either separator).
    const std::string name = fs::nameOf(reportPath);
    log(trace, "-------- Запуск ", std::string(P) + " " + name);
    // The members are copies: the caller's block keeps its content until the archive is made.
    std::vector<tqMemMember> members;
    // The report goes in first and carries 0 in the last field; the files from the list follow in
    // their order with 1.
    members.push_back({name, block, 0});
    log(trace, P, " Файл добавлен " + name + ". Размер: " + std::to_string(block.size()));
    for (const tqFiles& f : files) {
        const std::string path = f.SZFULLNAME.str();
        tqMemMember m{std::string(trimRight(f.NAME.view())), {}, 1};
        fs::Info info;
        // The size is checked before reading, so an oversized file is never loaded into memory.
        // The limit is 256 * 1048576 = 268435456 bytes; a file of exactly that size is still read.
        // One file that fails ends the whole run, so no archive goes out with a part missing.
        if (!fs::stat(path, info) || info.size > kMaxMember || !fs::readAll(path, m.data)) {
            message("Отчет не подписан", "Файл не загружен " + path, Icon::Error);
            return 255;
        }
        log(trace, P, " Файл загружен " + path + ". Размер: " + std::to_string(m.data.size()));
        members.push_back(std::move(m));
    }
    if (mSignCryptMemQueue(trace, members, cExdKeys::eCryptCB, cExdKeys::eSignCB) < 0)
        return 255;
    const std::string archiveName = std::string(baseName) + ".arj";
    log(trace, P, " Создаем архив в памяти с именем: " + archiveName);
    // Taken once, so all members carry the same date and time.
    const DateTime now = localNow();
    std::vector<ArjMemberIn> in;
    // Each entry gets a pointer into the data of a member, so members must not be changed or
    // resized until mARJ_WriteMembers has returned.
    for (const tqMemMember& m : members)
        if (!m.data.empty())
            in.push_back({m.SZFN, m.data.data(), int32_t(m.data.size()), now.date, now.time});
    cUnArj arj;
    std::string archive;
    uint32_t length = 0;
    // A zero length counts as a failure even when the call itself reports success.
    if (arj.mARJ_WriteMembers(archiveName, in, archive, length) != 0 || length == 0) {
        log(trace, P, " Ошибка! Архив в памяти: данные нулевые");
        message("Отчет не подписан", "Ошибка! Архив в памяти: данные нулевые", Icon::Error);
        return 0;
    }
    // The length written is reported apart from the buffer; the cut makes the string exactly the
    // archive, since the caller takes the size from block.
    archive.resize(length);
    // The archive is listed back for the log only; the result of the listing does not affect the
    // return value.
    Queue<qArjList> list;
    (void)arj.mARJ_ListBuff(archive.data(), length, list);
    for (const qArjList& e : list)
        log(trace, P,
            (e.LEVEL == 1 || e.LEVEL == -1 ? " Архив в памяти : " : " ---> ") + e.SZFN.str());
    log(trace, P,
        " Создан архив в памяти с именем: " + archiveName + " размер: " + std::to_string(length));
    // From here on the plain report is gone from block: it passes to the local string and is freed
    // on return.
    block.swap(archive);
    return 1;
}

// Fills a complete sample report for the given date, with the bank's own number, BIC and name and
// fixed sample values elsewhere. The text is not yet in the code page that is sent: mKUB_TestSend
// converts it. The result is always 0.
int cExdKliko::mKUB_Sample(std::string& text, int32_t date, int32_t formId, std::string& fileName) {
    cEXD& exd = *PCEXD;
    fileName = exd.mExpandTokens("~BankRegn~~NumFil~~m1~.~Code2~~d1~", formId, 0, date);
    // One clock reading serves both the time in the header and the time inside DTMF, so the two
    // cannot disagree.
    const DateTime now = localNow();
    const std::string hhmm = timeHms(now.time, true, true), hhmmss = timeHms(now.time, false);
    const std::string dmy = dateDmy(date);
    char filn[16];
    // Pads the branch number to four digits: "7" gives "0007", and an empty or non-numeric setting
    // gives "0000", because atoi returns 0 for it. The buffer has room for the longest int.
    std::snprintf(filn, sizeof filn, "%04d", std::atoi(exd.SZNUMFIL.c_str()));
    const std::string crlf = "\r\n";
    std::string s = "BEGIN_REPORT KUB " + dmy + " " + dmy + " " + hhmm + " 20.05.2005 " +
                    exd.SZBANKREGN.str() + "/" + filn + " " + exd.SZBANKNAME.str() + crlf;
    s += "BEGIN_FORM REKW FULL" + crlf;
    s += klikoKeyLine("BNK_MNSNUM", "1027700000000");
    s += klikoKeyLine("BNK_REGN", exd.SZBANKREGN.view());
    s += klikoKeyLine("BNK_FILN", "");
    s += klikoKeyLine("BNK_BIK", exd.SZBANKBIC.view());
    s += klikoKeyLine("BNK_NAME", exd.SZBANKNAME.view());
    s += klikoKeyLine("BNK_SNAME", exd.SZBANKNAME.view());
    s += klikoKeyLine("BNK_ADRJ", "г. Москва, ул. Образцовая, д. 1");
    s += klikoKeyLine("BNK_ADRF", "г. Москва, ул. Образцовая, д. 1");
    s += klikoKeyLine("BNK_OKPO", "00000001");
    s += klikoKeyLine("BNK_SOATO", "45");
    s += klikoKeyLine("BNK_TYPE", "B");
    s += klikoKeyLine("BNK_STATE", "D");
    s += klikoKeyLine("BNK_RUKDLG", "Президент");
    s += klikoKeyLine("BNK_RUK_FIO", "Иванов И.И.");
    s += klikoKeyLine("BNK_BUHDLG", "Главный бухгалтер");
    s += klikoKeyLine("BNK_BUH_FIO", "Петрова П.П.");
    s += klikoKeyLine("REP_OI_DOLG", "Начальник ОИТ");
    s += klikoKeyLine("REP_OI_FIO", "Сидоров С.С.");
    s += klikoKeyLine("REP_OI_PHONE", "(495) 000-00-00");
    s += klikoKeyLine("EXE_DATE", "14.02.2005");
    s += klikoKeyLine("EXE_VERS", "4.02");
    s += "END_FORM REKW 65106" + crlf;
    s += "BEGIN_FORM F_TEST FULL" + crlf;
    s += "\"1\",\"3\",\"4\"" + crlf;
    s += "END_FORM F_TEST 498" + crlf;
    // mKUB_TestSend runs mKliko_GetKeys over this text and stores OKUD, RNKO, DTMO and DTMF in the
    // sent record, so the key names in this form have to stay as they are.
    s += "BEGIN_FORM EXD_UB FULL" + crlf;
    s += klikoKeyLine("OKUD", "0409000");
    s += klikoKeyLine("OKATO", "45");
    s += klikoKeyLine("OKPO", "00000001");
    s += klikoKeyLine("RNKO", "0001");
    s += klikoKeyLine("BIKKO", exd.SZBANKBIC.view());
    s += klikoKeyLine("DTMO", dateYmd(date));
    s += klikoKeyLine("DTME", dateYmd(date));
    // The report date is followed directly by the current time, with no separator added here.
    s += klikoKeyLine("DTMF", dateYmd(date) + hhmmss);
    s += "END_FORM EXD_UB 8200" + crlf;
    s += "BEGIN_FORM KUB_PROT FULL" + crlf;
    s += "\"**Арифметический контроль\"" + crlf;
    s += "\"**Заполнение реквизитов EXD\"" + crlf;
    s += "END_FORM KUB_PROT 8704" + crlf;
    s += "END_REPORT 16973" + crlf;
    text = std::move(s);
    return 0;
}

// Makes a sample report, signs and encrypts it, and writes it to the send folder with a sent
// record in the journal. It returns 0 on every path, sent or not, so the outcome shows only in the
// log, the messages and the journal.
int cExdKliko::mKUB_TestSend(Queue<tqRunMsg>& trace, int32_t date, int32_t formId) {
    cEXD& exd = *PCEXD;
    const std::string_view P = kSamplePrefix;
    ZN_EXDList form;
    if (exd.journal().mGet_EXDList_rec(form, formId) != 0)
        return 0;
    const std::string_view code = form.szCode.view();
    // The first three characters decide: "KUB12" goes on, while "KU" or an empty code ends the
    // call without a message.
    if (code.substr(0, 3) != "KUB" && code.substr(0, 3) != "FUD")
        return 0;
    std::string text, fileName;
    mKUB_Sample(text, date, formId, fileName);
    KlikoKeys k;
    // The keys are read from the plain text, since after signing and encryption the block can no
    // longer be parsed for them.
    mKliko_GetKeys(text, k);
    // The conversion must come before signing: the signature covers the CP866 bytes, and changing
    // them later would make it invalid.
    std::string block = cp1251ToCp866(text);
    log(trace, P, " Файл для обработки: " + fileName + ". Размер: " + std::to_string(block.size()));

    cExdKeys keys(exd);
    auto lock = cExdKeys::keyUse();
    exdWBotho(exd).mCryptoSignDone();
    std::string key, keyText;
    if (!chooseSign(keys, cExdKeys::eSignCB, key, keyText))
        return 0;
    log(trace, P, " Ключ для подписи  " + keyText);
    if (int rc = keys.mSignMem(block, key)) {
        log(trace, P, " Ошибка подписи " + std::to_string(rc));
        keys.mDeleteVirtualDisk();
        exdWBotho(exd).mShowErrorStr(rc, std::string(P) + " mSignMemEx", key);
        return 0;
    }
    log(trace, P,
        " " + fileName + ". Подписано: " + keyText + ". Размер: " + std::to_string(block.size()));
    keys.mDeleteVirtualDisk();
    log(trace, P, " Извлекаем ключ шифрования для ЭС");
    std::string own, recipient, error;
    if (keys.mSetCrypt_Short(cExdKeys::eCryptCB, own, recipient, error) != 1) {
        exd.mLog(std::string(P) + "ошибка mGetCryptKey");
        keys.mDeleteVirtualDisk();
        return 0;
    }
    // Runs on the block already signed, so the recipient decrypts first and then checks the
    // signature, in the same order as for the archive members.
    if (keys.mCryptMem_Short(block, 0, recipient, own) != 1) {
        log(trace, P, "mCryptMem не зашифровано - прерывание");
        keys.mDeleteVirtualDisk();
        return 0;
    }
    log(trace, P,
        fileName + ". Зашифрован " + own + " для " + recipient +
            ". Размер: " + std::to_string(block.size()));
    keys.mDeleteVirtualDisk();
    // The folder result can be dropped: if the folder is still absent, writeAtomic below fails and
    // the record is taken back.
    const std::string path = exd.mExpandTokens("~Path_S~\\~SendTo~.~NumForm~", formId, 0, date);
    (void)fs::createFolders(fs::folderOf(path));
    // The sent record before the file, and taken back when the file is not written: a file the
    // transport can take always has its record, and an older file of the name is no proof.
    ExdSentBatch batch(exd.journal());
    // Zero means that no record was added, and then nothing is written to disk.
    if (batch.sent(formId, k.ctrlSum, 0, keyText, k.DTMF, k.DTMO, k.RNKO, k.OKUD) == 0) {
        log(trace, P, "Запись об отправке не добавлена в журнал: файл не записан " + path);
        return 0;
    }
    if (fs::writeAtomic(path, block).ok()) {
        log(trace, P, "Тр. Файл записан в архивную папку " + path);
        message("", "Файл создан: " + path);
    } else {
        batch.undo();
        log(trace, P, "Тр.Файл не записан в архивную папку " + path);
    }
    return 0;
}

} // namespace tq::modules::cbr_reports
