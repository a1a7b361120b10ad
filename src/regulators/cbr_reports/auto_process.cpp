/*
 * Signs, encrypts and archives outgoing reports, and checks and files the receipts that come back.
 * After open has loaded the settings, pass takes each file of the incoming folder through
 * readReport and processReport, then calls receiptPass unless the journal mode (LAUTOUSEDB) is on;
 * tick repeats the pass once due_ is reached. Both directions load keys through prepareSign under
 * the shared key lock, and tell the bank's command files the outcome through runCommand. A file
 * that fails a check normally stays where it is, so a later pass meets it again.
 */
#include "regulators/cbr_reports/auto_process.h"

#include "common/misc.h"
#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_batch.h"
#include "exchange/core/exd_receipt_queues.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/fs_plain_file.h"
#include "platform/ini.h"
#include "platform/proc.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/cbr_reports/report_dates.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tq::modules::cbr_reports {

namespace {

// A report or receipt larger than this is not read.
constexpr uint64_t kMaxFile = 64u << 20;

// The cast matters: the ctype functions are undefined for negative values, which Cyrillic bytes
// give where char is signed.
bool allOf(std::string_view s, int (*is)(int)) {
    return std::all_of(s.begin(), s.end(),
                       [is](char c) { return is(static_cast<unsigned char>(c)) != 0; });
}
// Refuses an empty string, and with it anything holding a dot, a slash or a space, so a value that
// passes can be one part of a path.
bool alnum(std::string_view s) {
    return !s.empty() && allOf(s, isalnum);
}
// The length must match exactly: "20240131" passes with n = 8, "2024131" does not.
bool digits(std::string_view s, std::size_t n) {
    return s.size() == n && allOf(s, isdigit);
}

// Control characters never reach a command.
std::string argText(std::string_view s) {
    // The cast keeps bytes above 0x7F, so Cyrillic text survives; only codes below 0x20 and 0x7F
    // itself are dropped.
    std::string out;
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            out += c;
    return out;
}

// Whole seconds from the program's own clock, the scale on which due_ is kept.
std::time_t nowSeconds() {
    std::time_t s = 0;
    int h = 0;
    clock().now(s, h);
    return s;
}

// The position of a label is the number of the command's argument: the first prints $1. The order
// must match the arguments processReport passes to runCommand.
const char* const kReportLines[] = {
    "Банк               ", "ОКУД               ", "Дата отчета        ",
    "Контрольная сумма  ", "Время формирования ", "Код формы          ",
};
// Same rule for the receipt command of receiptPass and testReceiptCommand. Nine labels are the
// limit of this form, as sh reads $10 as $1 followed by a zero.
const char* const kReceiptLines[] = {
    "Банк               ", "ОКУД               ", "Дата отчета        ",
    "ИЭС                ", "Время формирования ", "Код результата     ",
    "Результат          ", "Файл KVT           ", "Полный путь        ",
};

} // namespace

int mAutoRep_Load(std::string_view section, std::string_view file, gRepAuto& g) {
    // Defaults are relative and built from the section name: section "X" gives "ZN_AUTO\X\In\" for
    // PathIn.
    const std::string base = "ZN_AUTO\\" + std::string(section) + "\\";
    auto text = [&](const char* key, const std::string& def) {
        return ini::getString(file, section, key, def);
    };
    g.SZREP_PATHIN = text("PathIn", base + "In\\");
    g.SZREP_PATHOUT = text("PathOut", base + "Out\\");
    g.SZREP_PATHARH = text("PathArh", base + "Arh\\");
    g.SZREP_PATHKVTIN = text("PathKVTIn", base + "KVTIn\\");
    g.SZREP_PATHKVTARH = text("PathKVTArh", base + "KVTArh\\");
    g.SZREP_PATHVERBA = text("PathVerba", "Data\\Verba_OW\\DiskA\\");
    // The bank's own key identifiers: no built-in values.
    g.SZREP_KEYSIGNWITH = text("KeySignWith", "");
    // Empty is a valid result here; open fills a blank key from the exchange settings, and keysSet
    // stops the pass if it is still blank.
    g.SZREP_KEYENCRYPTWITH = text("KeyEncryptWith", "");
    g.SZREP_KEYENCRYPTFOR = text("KeyEncryptFor", "");
    g.SZREP_RUNAFTER = text("RunAfter", base + "tq_exd_rep_run_after.cmd");
    g.SZREP_RUNKVTAFTER = text("RunKVTAfter", base + "tq_exd_rep_run_kvt_after.cmd");
    g.LAUTOUSEDB = ini::getInt(file, section, "AutoUseDB", 0);
    g.FOEM = ini::getInt(file, section, "cmdOEM", 0);
    g.FKLIKOKEEPFN = ini::getInt(file, section, "KlikoKeepFN", 0);
    // Other methods append file names straight to these values, so each must end in a backslash. A
    // folder that cannot be created is not reported here; it shows up when a file operation in it
    // fails.
    for (auto* f : {&g.SZREP_PATHIN, &g.SZREP_PATHOUT, &g.SZREP_PATHARH, &g.SZREP_PATHKVTIN,
                    &g.SZREP_PATHKVTARH, &g.SZREP_PATHVERBA}) {
        *f = fs::withBackslash(f->view(), fs::kBackslash);
        (void)fs::createFolders(f->view());
    }
    return 0;
}

int mAutoRep_Save(std::string_view section, std::string_view file, const gRepAuto& g) {
    const std::pair<const char*, std::string> keys[] = {
        {"PathIn", g.SZREP_PATHIN.str()},
        {"PathOut", g.SZREP_PATHOUT.str()},
        {"PathArh", g.SZREP_PATHARH.str()},
        {"PathKVTIn", g.SZREP_PATHKVTIN.str()},
        {"PathKVTArh", g.SZREP_PATHKVTARH.str()},
        {"PathVerba", g.SZREP_PATHVERBA.str()},
        {"KeySignWith", g.SZREP_KEYSIGNWITH.str()},
        {"KeyEncryptWith", g.SZREP_KEYENCRYPTWITH.str()},
        {"KeyEncryptFor", g.SZREP_KEYENCRYPTFOR.str()},
        {"RunAfter", g.SZREP_RUNAFTER.str()},
        {"RunKVTAfter", g.SZREP_RUNKVTAFTER.str()},
        {"AutoUseDB", std::to_string(g.LAUTOUSEDB)},
        {"cmdOEM", std::to_string(g.FOEM)},
    };
    // One answer covers the whole set of keys: 0 when the writes went through, -1 otherwise.
    ini::Writes writes;
    for (const auto& [key, value] : keys)
        writes.put(file, section, key, value);
    return writes.ok() ? 0 : -1;
}

// Keeps only the exchange object and the file name; open must succeed before the first pass, since
// the settings, keys and form list are loaded there.
cAutoProcess::cAutoProcess(cEXD& exd, std::string_view settingsFile)
    : exd_(exd), file_(settingsFile) {}

// Stores the event first and then hands the same record to the listener, if one is set.
void cAutoProcess::event(std::string_view text) {
    tqAutoEvent e;
    const DateTime now = localNow();
    e.DDATE = now.date;
    e.TTIME = now.time;
    e.SZSTR = text;
    events.add(e);
    if (onEvent)
        onEvent(e);
}

// For steps that also belong in the report's own protocol, which processReport writes as
// EXD_Log.txt; plain event calls do not reach it.
void cAutoProcess::status(Report& r, std::string_view text) {
    event(text);
    r.log += std::string(text) + "\r\n";
}

// Puts the trace in the topmost folder of the command's path: "ZN_AUTO\X\run.cmd" gives "ZN_AUTO\"
// plus the trace name. A command without a backslash gives the bare name.
std::string cAutoProcess::traceFile(bool receipts) const {
    const std::string cmd =
        receipts ? settings.SZREP_RUNKVTAFTER.str() : settings.SZREP_RUNAFTER.str();
    const std::size_t slash = cmd.find('\\');
    return (slash == std::string::npos ? "" : cmd.substr(0, slash + 1)) +
           (receipts ? "tq_exd_trace_report_cb_kvt.txt" : "tq_exd_trace_report_cb.txt");
}

void cAutoProcess::makeCommandFile(const std::string& path, bool receipts) {
    // An existing command file is never rewritten, so the bank's own changes to it survive each
    // start.
    if (path.empty() || fs::exists(path))
        return;
    std::string trace = fs::toPosix(traceFile(receipts));
    std::string quoted;
    // The path stands in single quotes in the script, so a quote inside it has to close the
    // string, add an escaped quote and reopen it: a'b becomes a'\''b.
    for (char c : trace)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    std::string text = "#!/bin/sh\n";
    int n = 0;
    // Each label yields one line that appends to the trace, the first ending in $1, the second in
    // $2, so the trace grows with every run of the command.
    for (const char* l : receipts ? std::span<const char* const>(kReceiptLines)
                                  : std::span<const char* const>(kReportLines))
        text += "echo \"" + std::string(l) + "$" + std::to_string(++n) + "\" >> '" + quoted + "'\n";
    text += "echo \"" + std::string(60, '-') + "\" >> '" + quoted + "'\n";
    text += "echo \"\" >> '" + quoted + "'\n";
    (void)fs::createFolders(fs::folderOf(path));
    // The execute right is set only on a file that was really written, and for the owner alone.
    if (fs::writeAtomic(path, settings.FOEM ? cp1251ToCp866(text) : text))
        ::chmod(fs::toPosix(path).c_str(), 0700);
}

// Returns false only when the exchange object or, in journal mode, the journal does not open.
// Settings that cannot be written back are reported as an event and do not stop the work.
bool cAutoProcess::open() {
    if (exd_.mInit() != 0)
        return false;
    exd_.mLoadSettings();
    // Counted in seconds, as pass adds it to nowSeconds; 10 when the key is absent.
    interval = ini::getInt(file_, "Global", "Timer", 10);
    mAutoRep_Load(kAutoSection, file_, settings);
    // A key the section does not name is the bank's own, as the exchange settings keep it
    // ("Настройки" -> "Верба ЦБ"); it is written into the section with the others below.
    for (auto [key, bank] : {std::pair{&settings.SZREP_KEYSIGNWITH, exd_.SZVERBASIGN.view()},
                             std::pair{&settings.SZREP_KEYENCRYPTWITH, exd_.SZVERBACODE.view()},
                             std::pair{&settings.SZREP_KEYENCRYPTFOR, exd_.SZVERBACODEFOR.view()}})
        if (trimRight(key->view()).empty())
            *key = trimRight(bank);
    // Journal mode: processReport then accepts only forms found in forms_, so the list has to be
    // filled before the first pass.
    if (settings.LAUTOUSEDB) {
        if (exd_.journal().mOpenFiles() != 1)
            return false;
        forms_.free();
        exd_.journal().mFill_qList(forms_);
        // By status, and by form code within one status.
        forms_.sortBy([](const ZN_EXDList& a, const ZN_EXDList& b) {
            return a.lStatus != b.lStatus ? a.lStatus < b.lStatus
                                          : a.szCode.view() < b.szCode.view();
        });
        event("LoadINI: Обработка KVT отключена (UseAutoDB=1)");
    }
    // The settings as read go back to the file, the keys it lacked with their defaults; a
    // file that cannot be written keeps the run going on what was read, and says so.
    const bool timerKept = ini::putInt(file_, "Global", "Timer", interval).ok();
    if (mAutoRep_Save(kAutoSection, file_, settings) != 0 || !timerKept)
        event("LoadINI: настройки не записаны в файл " + file_);
    // Comes after the load, because the paths of both commands and the FOEM choice of code page
    // are taken from the settings.
    makeCommandFile(settings.SZREP_RUNAFTER.str(), false);
    makeCommandFile(settings.SZREP_RUNKVTAFTER.str(), true);
    return true;
}

// All three keys are required; one blank is enough to refuse the pass before any file is read.
bool cAutoProcess::keysSet() {
    if (!settings.SZREP_KEYSIGNWITH.view().empty() &&
        !settings.SZREP_KEYENCRYPTWITH.view().empty() &&
        !settings.SZREP_KEYENCRYPTFOR.view().empty())
        return true;
    event("Не заданы ключи Verba-OW (KeySignWith, KeyEncryptWith, KeyEncryptFor) в " + file_ +
          " и в настройках \"Верба ЦБ\" - прогон не выполняется");
    return false;
}

bool cAutoProcess::pass() {
    event("Прогон");
    // Zero makes due() false for the length of the pass, so a tick arriving meanwhile cannot start
    // a second one inside it.
    due_ = 0;
    lastPass = localNow().time;
    const bool run = keysSet();
    if (run) {
        std::vector<fs::Entry> found;
        (void)fs::list(settings.SZREP_PATHIN.view(), found);
        for (const fs::Entry& e : found) {
            if (e.info.attrib & fs::AttrDirectory)
                continue;
            Report r;
            r.name = e.name;
            r.path = settings.SZREP_PATHIN.str() + e.name;
            event("Файл на обработку: " + r.path);
            // Reports no failure: a file it cannot read leaves the fields empty, and processReport
            // then refuses the report and leaves it in place.
            readReport(r.path, r);
            processReport(r);
        }
        // In journal mode receipts are not handled here, as open announced.
        if (!settings.LAUTOUSEDB)
            receiptPass();
    }
    // Set at the end, so the interval counts from the end of one pass to the start of the next,
    // however long the work took. At least one second: an interval of 0 or less becomes 1. Missing
    // keys do not stop the schedule.
    due_ = nowSeconds() + std::max<int32_t>(interval, 1);
    // Tells whether the keys allowed the pass, not whether any file was processed.
    return run;
}

bool cAutoProcess::due() const {
    // A due_ of zero means nothing is scheduled, so the test for it comes first.
    return due_ != 0 && nowSeconds() >= due_;
}

// True means a pass was started, even one that keysSet then refused.
bool cAutoProcess::tick() {
    if (!due())
        return false;
    pass();
    return true;
}

// Clears the virtual disk and loads the signing key onto it, returning in signKey the name to sign
// with. After true the key stays loaded, and it is for the caller to call mDeleteVirtualDisk once
// the key has been used.
bool cAutoProcess::prepareSign(cExdKeys& keys, std::string& signKey) {
    keys.mDeleteVirtualDisk();
    signKey = leftChars(settings.SZREP_KEYSIGNWITH.view(), 20);
    std::string signer;
    if (keys.mInitKey_Sign(settings.SZREP_PATHVERBA.view(), "b:", signer, signKey) == 1)
        return true;
    message("Авто",
            "Ключ подписи \"" + signKey + "\" не загружен из папки \"" +
                settings.SZREP_PATHVERBA.str() +
                "\": прогон остановлен, файлы остаются на месте. Папку задает ключ PathVerba, "
                "ключ подписи - KeySignWith раздела " + kAutoSection + " файла " + file_ +
                " (или настройка \"Подписывать ключом\" вкладки \"Верба ЦБ\" окна "
                "\"Настройка\").||Подробности: ~self.mSetSign_Path(, ...)",
            Icon::Error);
    return false;
}

// Fills the report's fields from its text: code, date and bank by position in the first line, the
// others by their keys in the lines after it.
void cAutoProcess::readReport(const std::string& path, Report& r) {
    fs::Info info;
    std::string data;
    if (!fs::stat(path, info) || info.size > kMaxFile || !fs::readAll(path, data))
        return;
    std::size_t at = 0;
    bool first = true;
    while (at < data.size()) {
        std::size_t end = data.find("\r\n", at);
        if (end == std::string::npos)
            end = data.size();
        // Only the part that is searched is cut to 1023 bytes; the next line is still looked for
        // after the real line end.
        const std::string_view line =
            std::string_view(data).substr(at, std::min<std::size_t>(end - at, 1023));
        // Steps over the line break. For a last line without one, the position passes the end of
        // the data and the loop stops.
        at = end + 2;
        if (first) {
            first = false;
            const std::vector<std::string_view> f = splitFields(line, ' ', 32, 63);
            // Positions count from 0, so a first line "a b c d e f g" gives code b, date c and
            // bank g. A missing position gives an empty string.
            auto field = [&](std::size_t i) { return i < f.size() ? std::string(f[i]) : ""; };
            r.code = field(1);
            r.date = field(2);
            r.bank = field(6);
            continue;
        }
        for (auto [key, out] : {std::pair{"OKUD", &r.OKUD}, std::pair{"RNKO", &r.RNKO},
                                std::pair{"DTMO", &r.DTMO}, std::pair{"DTMF", &r.DTMF}}) {
            // Looks for the quoted pair: the line "OKUD","1234567" sets OKUD to 1234567. If the
            // key occurs again in a later line, the later value wins.
            const std::string head = "\"" + std::string(key) + "\",\"";
            const std::size_t k = line.find(head);
            if (k == std::string_view::npos)
                continue;
            const std::string_view v = line.substr(k + head.size());
            const std::size_t q = v.find('"');
            // An unclosed or empty value is skipped and what was found before is kept.
            if (q == std::string_view::npos || q == 0)
                continue;
            *out = leftChars(trimRight(v.substr(0, q)), 30);
        }
        // 11 is the length of "END_REPORT " with its space, so "END_REPORT 555" gives the control
        // sum 555.
        if (const std::size_t e = line.find("END_REPORT "); e != std::string_view::npos)
            r.ctrlSum = std::string(trim(line.substr(e + 11)));
    }
}

// Takes one report from checks to archive. Nothing is written to the outgoing folder until
// signing, encryption and, in journal mode, the sent record have succeeded; an earlier return
// leaves the report in the incoming folder.
void cAutoProcess::processReport(Report& r) {
    int32_t formId = 0;
    if (settings.LAUTOUSEDB) {
        // The form list names codes with a leading K, so the first character is replaced: "A123"
        // is looked up as "K123".
        const std::string code = r.code.empty() ? "" : "K" + r.code.substr(1);
        for (const ZN_EXDList& f : forms_)
            if (f.lStatus == 1 && f.szCode.view() == code) {
                // Kept for the sent record, which refers to the form by this number.
                formId = f.ID;
                break;
            }
        if (formId == 0) {
            event("lAutoUseDB: отчет с кодом формы " + code +
                  " не найден в списке активных форм (записей: " +
                  std::to_string(forms_.records()) + ")");
            return;
        }
    }
    // The archive folder and the output name are made of the report's own values.
    const int32_t reportDate = dateFromDmy(r.date);
    // DTMF may be empty, but if present it must be exactly 14 digits; the other values are
    // required.
    if (!alnum(r.OKUD) || !alnum(r.code) || reportDate == 0 ||
        !(r.DTMF.empty() || digits(r.DTMF, 14))) {
        event("Отчет " + r.path +
              " оставлен: код формы, ОКУД, дата отчета или DTMF не годятся для имени файла");
        return;
    }
    // Either the report's own name or one made of its code: code A123 gives "Crypt.A123". Under
    // the second scheme reports of one code share a name, hence the wait below.
    const std::string out =
        settings.SZREP_PATHOUT.str() + (settings.FKLIKOKEEPFN ? r.name : "Crypt." + r.code);
    // A report of the same code waits until the transport has taken the previous one.
    if (!settings.FKLIKOKEEPFN && fs::exists(out)) {
        event("Отчет " + r.path + " ждет: файл " + out + " еще не забран транспортом");
        return;
    }
    r.log.clear();
    status(r, "Банк: " + r.bank + ", ОКУД " + r.OKUD + ", Дата отчета: " + r.date +
                  ", К/сумма: " + r.ctrlSum + ", Сформирован: " + r.DTMF + ", Код формы " + r.code);
    // Read again in full, because readReport keeps only the fields and the signature has to cover
    // the whole file.
    std::string block;
    fs::Info info;
    if (!fs::stat(r.path, info) || info.size > kMaxFile || !fs::readAll(r.path, block))
        return;
    status(r, "Файл загружен в память: " + r.path + ", размер " + std::to_string(block.size()));

    cExdKeys keys(exd_);
    // Held until the method returns, so it also spans the file work and the run of the command.
    auto lock = cExdKeys::keyUse();
    std::string signKey;
    if (!prepareSign(keys, signKey))
        return;
    status(r, "Попытка подписать блок памяти ключом " + signKey + ". Размер " +
                  std::to_string(block.size()));
    // Signs in place: on success block holds the signed data, and any nonzero code is an error.
    if (int rc = keys.mSignMem(block, signKey)) {
        status(r, "Ошибка SignMemEx (" + signKey + "): " + tcWBotho::mGetErrorText(rc));
        keys.mDeleteVirtualDisk();
        return;
    }
    status(r, "Блок памяти подписан " + signKey + " . Размер " + std::to_string(block.size()));
    // The signing key leaves the virtual disk before the encryption keys are loaded onto it.
    keys.mDeleteVirtualDisk();
    const std::string recipient = leftChars(settings.SZREP_KEYENCRYPTFOR.view(), 30);
    const std::string own = leftChars(settings.SZREP_KEYENCRYPTWITH.view(), 20);
    std::string error;
    if (keys.mInitKey_Crypt(settings.SZREP_PATHVERBA.view(), own, recipient, error) != 1) {
        message("Авто",
                "Ключи шифрования \"" + own + "\" для \"" + recipient +
                    "\" не загружены из папки \"" + settings.SZREP_PATHVERBA.str() +
                    "\": отчет не отправлен и остается на месте. Папку задает ключ PathVerba, "
                    "ключи - KeyEncryptWith и KeyEncryptFor раздела " + kAutoSection +
                    " файла " + file_ + ".||Подробности: ~self.mSetCrypt_Path()",
                Icon::Error);
        keys.mDeleteVirtualDisk();
        return;
    }
    // Encrypts in place, so from here block is what goes to the transport. The recipient comes
    // before the bank's own key, the reverse of the mInitKey_Crypt call.
    if (exd_.PCCRYPTO->mCryptMem_Short(block, 0, error, recipient, own) != 1) {
        status(r, "Ошибка EnCryptMemEx (" + own + "," + recipient + "): " + error);
        keys.mDeleteVirtualDisk();
        return;
    }
    status(r, "Блок памяти зашифрован ключем " + own + " для " + recipient + ". Размер " +
                  std::to_string(block.size()));
    // The keys are no longer needed for the journal and file steps that follow.
    keys.mDeleteVirtualDisk();

    std::string archive;
    // The sent record before the file, taken back when the file is not written: a file the
    // transport can take always has its record.
    ExdSentBatch batch(exd_.journal());
    if (settings.LAUTOUSEDB) {
        // Control sum text that does not start with a number becomes 0.
        const int32_t sum = std::atoi(r.ctrlSum.c_str());
        // A report already recorded with the same OKUD, sum, DTMF, DTMO and RNKO gets no second
        // record, but its file is still written.
        const int32_t id = exd_.journal().mFind_EXDSent(r.OKUD, sum, r.DTMF, r.DTMO, r.RNKO);
        if (id != 0) {
            event("mAdd_EXDSent - Запись уже есть(ID_Sent = " + std::to_string(id) +
                  "): OKUD = \"" + r.OKUD + "\", RNKO = " + r.RNKO + "\", DTMO = " + r.DTMO +
                  "\", DTMF = " + r.DTMF + "\", lCtrlSum = " + std::to_string(sum));
        } else {
            const int32_t added = batch.sent(formId, sum, 0, "", r.DTMF, r.DTMO, r.RNKO, r.OKUD);
            event(added ? "Добавлена запись EXDSent.ID=" + std::to_string(added)
                        : std::string("Запись не добавлена  EXDSent"));
            // Without a record no file goes out; the report stays in the incoming folder and is
            // tried again by a later pass.
            if (!added) {
                status(r, "Файл не записан: запись об отправке не добавлена в журнал " + out);
                return;
            }
        }
    }
    if (Status st = fs::writeAtomic(out, block); !st) {
        // Takes back the record added above, so the journal does not list a report that never
        // reached the outgoing folder.
        batch.undo();
        status(r, "Ошибка записи файла " + out + ". Код " + std::to_string(st.code()));
    } else {
        status(r, "Буффер записан в файла " + out + ". Размер: " + std::to_string(block.size()));
        archive = settings.SZREP_PATHARH.str() + "f" + r.OKUD + "\\" + dateYmd(reportDate) + "\\" +
                  r.DTMF + "\\";
        (void)fs::createFolders(archive);
        const std::string target = archive + r.name;
        // A file of the same name in this archive folder gives way to the report being filed now.
        if (fs::exists(target)) {
            event("Файл уже существует в архиве - Удалеям его " + target);
            (void)fs::removeFile(target);
        }
        // The move takes the report out of the incoming folder, so that the next pass does not
        // find it. The command runs only after a successful move.
        if (Status st = fs::rename(r.path, target); !st) {
            status(r, "Ошибка перемещения " + r.path + " в " + archive + " " + failureText(st));
        } else {
            status(r, "Файл  " + r.path + " перемещен в " + archive);
            // The arguments after the command follow the order of kReportLines. Passing the log
            // puts the outcome of the launch into the report's protocol.
            runCommand(
                {settings.SZREP_RUNAFTER.str(), r.bank, r.OKUD, r.date, r.ctrlSum, r.DTMF, r.code},
                &r.log);
        }
    }
    event("");
    // Comes last so that the protocol includes the move and the launch of the command.
    if (Status st = fs::writeAtomic(archive + "EXD_Log.txt", r.log); !st)
        event("Протокол не записан в " + archive + "EXD_Log.txt код " + std::to_string(st.code()));
}

// Works in two stages: first it reads the receipts and checks their signatures with the key
// loaded, then, with the key and the lock given up, it files them and runs the command. The lock
// is thus not held while commands run.
void cAutoProcess::receiptPass() {
    cExdKeys keys(exd_);
    auto lock = cExdKeys::keyUse();
    std::string signKey;
    if (!prepareSign(keys, signKey))
        return;
    const std::unique_ptr<ExdIntakeService> made = exd_.newIntake();
    if (!made)
        return;
    ExdIntakeService& intake = *made;
    const std::string folder = settings.SZREP_PATHKVTIN.str();
    std::vector<fs::Entry> found;
    (void)fs::list(folder, found);
    struct Item {
        std::string name, full, raw, status;
        // -1 means not checked, which is how an empty file stays; only 0 counts as confirmed.
        int check = -1;
    };
    std::vector<Item> items;
    for (const fs::Entry& e : found) {
        if (e.info.attrib & fs::AttrDirectory)
            continue;
        // A link, a pipe or a device is not read, filed or moved.
        if (e.info.attrib & (fs::AttrLink | fs::AttrSystem)) {
            event("Файл " + folder + e.name + " не обычный файл - пропущен");
            continue;
        }
        Item it{e.name, folder + e.name, {}, {}};
        // A file that cannot be read as a plain one or exceeds kMaxFile is skipped without an
        // event and stays in the folder.
        if (!fs::readAllPlain(it.full, it.raw, kMaxFile))
            continue;
        // Unsigned, or signed by the bank's own key, is not the Bank of Russia's receipt.
        if (!it.raw.empty())
            it.check = intake.checkSign(it.raw, cExdKeys::eSignCB, it.status);
        // Everything the second stage needs is kept in the item, so that stage does not read the
        // file again.
        items.push_back(std::move(it));
    }
    keys.mDeleteVirtualDisk();
    lock.unlock();

    for (Item& it : items) {
        event("Файл на обработку " + it.full);
        Queue<QAR> q;
        QAR e;
        e.NAME = it.name;
        e.SZFNFULL = it.full;
        std::size_t size = it.raw.size();
        // The scan is given a writable copy of its own, with one byte more for a closing zero;
        // it.raw stays as it is for the archive copy.
        char* block = static_cast<char*>(std::malloc(size + 1));
        if (!block)
            continue;
        std::memcpy(block, it.raw.data(), size);
        block[size] = 0;
        e.PTR = e.PSTR = block;
        e.LSIZE = int32_t(size);
        if (size > 0)
            intake.mScanKVT(q, e, 1);
        std::free(e.PTR);
        // e is still read below for its text fields, so both pointers to the freed block are
        // cleared.
        e.PTR = e.PSTR = nullptr;
        const int32_t kind = e.LTYPE;
        const std::string okud = e.SZOKUD.str(), dtmo = e.SZDTMO.str(), dtmf = e.SZDTMF.str();
        // Other kinds, and receipts without an OKUD, are left in the folder without a further
        // event.
        if ((kind != 1 && kind != 8 && kind != 9) || okud.empty())
            continue;
        event("Тип: отчетность ЦБ: " + okud + ". Отчетная дата: " + dtmo +
              ". KVT: " + e.SZTIED.str() + ". Результат: " + e.SZRESULTAT.str());
        // Only a receipt whose signatures all hold is filed and told to the bank's command.
        if (it.check != 0) {
            event("Квитанция оставлена в папке: подпись не подтверждена (" +
                  (it.status.empty() ? std::string("нет подписи") : it.status) + ")");
            continue;
        }
        // These three become folder names. Unlike for a report, DTMF may not be empty here.
        if (!alnum(okud) || !digits(dtmo, 8) || !digits(dtmf, 14)) {
            event("Квитанция оставлена в папке: ОКУД, DTMO или DTMF не годятся для пути архива");
            continue;
        }
        const std::string moved = settings.SZREP_PATHKVTARH.str() + it.name;
        event("Перемещаем " + it.full + " в " + settings.SZREP_PATHKVTARH.str());
        // Moved before the copy and the command: if the move fails, neither is done, and the
        // receipt waits in the incoming folder for the next pass.
        if (Status st = fs::rename(it.full, moved); !st) {
            event("Ошибка перемещения " + it.full + " код " + std::to_string(st.code()));
            continue;
        }
        const std::string dir =
            settings.SZREP_PATHARH.str() + "f" + okud + "\\" + dtmo + "\\" + dtmf + "\\";
        const std::string path = dir + it.name;
        (void)fs::createFolders(dir);
        (void)fs::removeFile(path);
        event("KVT со снятой подписью кладем в " + path);
        // The receipt is kept in the receipts' archive whatever comes of this copy; a copy not
        // written is said, and the command after it is not run on a file that is not there.
        if (Status st = fs::writeAtomic(path, std::string(trimRight(it.raw)) + "\r\n\r\n" +
                                                  "Результат проверки подписи " + it.status + "\r\n");
            !st) {
            event("Ошибка записи " + path + " код " + std::to_string(st.code()));
            continue;
        }
        runCommand({settings.SZREP_RUNKVTAFTER.str(), e.SZRNKO.str(), okud, dtmo, e.SZTIED.str(),
                    dtmf, std::to_string(e.FOK), e.SZRESULTAT.str(), it.name, it.full},
                   nullptr);
        event("");
    }
}

// The first element of argv is the command itself, so the list must not be empty. A failed launch
// is only reported as an event and in the log if one is given; callers get no result.
void cAutoProcess::runCommand(const std::vector<std::string>& argv, std::string* log) {
    std::vector<std::string> args;
    for (const std::string& a : argv)
        args.push_back(argText(a));
    // This joined text is for the event and the log only; the process receives the arguments one
    // by one, so a space inside a value does not split it.
    std::string line;
    for (const std::string& a : args)
        line += (line.empty() ? "" : " ") + a;
    // The command is a file of the bank's: named relative to the working folder.
    args[0] = fs::fromPosix(fs::toPosix(args[0]));
    proc::Options o;
    // Waits about 65.5 seconds at most; a command that takes longer is left running and the pass
    // goes on.
    o.timeoutMs = 65535;
    o.killOnTimeout = false;
    const proc::Result rc = proc::run(args, o);
    // Tells only whether the command started; its exit code is not looked at.
    const std::string text = (rc.started ? "Запуск " : "Ошибка запуска ") + line;
    event(text);
    if (log)
        *log += text + "\r\n";
}

// Runs the receipt command with words in place of values, in the order of kReceiptLines, so that
// each label in the trace can be matched to its argument without a real receipt.
void cAutoProcess::testReceiptCommand() {
    runCommand({settings.SZREP_RUNKVTAFTER.str(), "РНКОБанка", "ОКУД", "ДатаОтчета", "НомОтбойки",
                "ВремяФорм", "ДаНет", "Принято", "Имя файла", "Полное имя файла"},
               nullptr);
}

} // namespace tq::modules::cbr_reports
