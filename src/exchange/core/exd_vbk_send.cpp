// The bank-control send window's work and the send of one file: sign, encrypt, wrap into a
// one-member transport archive, write into the output folder and journal as sent.
#include "exchange/core/exd_vbk_send.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_arj_writer.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_batch.h"
#include "exchange/core/exd_windows.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/quoted.h"
#include "platform/ui_port.h"

#include <cstdio>

namespace tq {

namespace {

// Six digits with leading zeros, so 9:05:07 becomes 090507. Callers append it to journalDate's
// eight digits, which gives the 14-character DTMF text.
std::string hhmmss(int32_t time) {
    Hms t = hmsFromClock(time);
    char b[8];
    std::snprintf(b, sizeof b, "%02d%02d%02d", t.hour, t.minute, t.second);
    return b;
}

// ", OKUD = "..", RNKO = "..", DTMO ".." , DTMF = "..""
std::string keysText(std::string_view okud, std::string_view rnko, std::string_view dtmo,
                     std::string_view dtmf) {
    return ", OKUD = " + inQuotes(okud) + ", RNKO = " + inQuotes(rnko) + ", DTMO " +
           inQuotes(dtmo) + ", DTMF = " + inQuotes(dtmf);
}

// The largest file taken: the list keeps sizes in 32 bits.
constexpr std::size_t kMaxVbkFile = 0x7fffffff;

} // namespace

// ---- The window's state ------------------------------------------------------------------

ExdVbkSend::ExdVbkSend(cEXD& exd, int32_t formId) : exd_(exd), formId_(formId) {}

// Must succeed before refresh or send is used: it loads the form record, the path templates and
// the report date, but lists no files itself. The templates are kept unexpanded, because their
// tokens depend on a date the operator can still change.
bool ExdVbkSend::open() {
    if (exd_.mInit() != 0 || exd_.journal().mOpenFiles() != 1)
        return false;
    exd_.journal().mGet_EXDList_rec(form_, formId_);
    // form_ starts with ID 0, so a read that leaves it unfilled fails here, and so does a form id
    // of 0.
    if (form_.ID == 0 || form_.ID != formId_)
        return false;
    std::string fn = form_.szFN.str();
    std::size_t cut = fn.find_last_of("\\/");
    folder_ = cut == std::string::npos ? std::string() : fn.substr(0, cut + 1);
    mask_ = cut == std::string::npos ? fn : fn.substr(cut + 1);
    exd_.mQLog(trace_, "Маска_пути: " + folder_);
    exd_.mQLog(trace_, "Маска файлов: " + mask_);

    Queue<ZN_EXDStep> steps;
    exd_.journal().mFill_qSteps(steps, formId_, 0);
    for (const ZN_EXDStep& s : steps) {
        // Steps with status 0 and steps 5 and 57 are passed over without a trace line. Of the rest
        // only step 58 has an effect here; if a form has several, the last one read supplies the
        // output template.
        if (s.lStatus == 0 || s.lStep == 5 || s.lStep == 57)
            continue;
        if (s.lStep == 58) {
            outTemplate_ = s.szParam1.str();
            exd_.mQLog(trace_, "Маска выходного пути: " + outTemplate_);
        } else {
            exd_.mQLog(trace_, "Этот шаг не обрабатывается");
        }
        // Both branches above log exactly one line first, and this relies on mQLog having appended
        // it to trace_: the line then takes the step's own sort number. A branch added without a
        // log call would renumber an earlier line.
        trace_.items().back().LSORT = s.lSort;
    }
    date_ = cEXD::mGetPeriodDate(today(), form_.lPeriod);
    return true;
}

std::string ExdVbkSend::weekday() const {
    tcIO io;
    return io.mDate2Words(date_, 0);
}

void ExdVbkSend::setDate(int32_t date) {
    date_ = date;
    refresh();
}

// Rebuilds the list from the raw templates each time, so a new date changes the search folder, the
// mask and the output path together. Positions handed to send refer to the latest listing only.
void ExdVbkSend::refresh() {
    files_.free();
    std::string mask = exd_.mExpandTokens(mask_, formId_, 0, date_);
    std::string folder = exd_.mExpandTokens(folder_, formId_, 0, date_);
    std::string out = fs::withBackslash(exd_.mExpandTokens(outTemplate_, formId_, 0, date_));
    if (!folder.empty() && !fs::isDir(folder))
        (void)fs::createFolders(folder); // a missing folder lists as empty
    folder = fs::withBackslash(folder);
    exd_.mQLog(trace_, "Путь поиска: " + folder + mask);

    std::vector<fs::Entry> entries;
    (void)fs::list(folder.empty() ? std::string_view(".") : std::string_view(folder), entries,
                   mask);
    const std::string dtmo = journalDate(date_);
    for (const fs::Entry& e : entries) {
        tqSelectFromList r;
        r.SZFN = e.name;
        r.LFILEDATE = e.info.date;
        r.LFILETIME = e.info.time;
        // Clamped before the cast, so a size above 0x7fffffff cannot turn negative in the 32-bit
        // field. mVBK_SendFile checks the real size again and refuses such a file.
        r.LFILESIZE = int32_t(std::min<uint64_t>(e.info.size, kMaxVbkFile));
        r.SZFULLFN = folder + e.name;
        r.SZPATHOUT = out;
        // Only DIVBK file names are parsed for the two keys; for other forms both columns stay
        // empty.
        if (form_.szCode == "DIVBK") {
            std::string rnko, dt, okud;
            exd_.mDIVBK_GetUKUD_From_FN(e.name, rnko, dt, okud);
            r.SZRNKO = rnko;
            r.SZOKUD = okud;
        }
        r.SZDTMO = dtmo;
        // DTMF is the file's own date and time, while DTMO is the report date. A file of 5 March
        // 2024, 09:05:07, gets 20240305090507.
        r.SZDTMF = journalDate(e.info.date) + hhmmss(e.info.time);
        // The control sum is simply the byte size; for ZIVBK this value goes into the sent record.
        r.LCTRLSUM = r.LFILESIZE;
        for (int32_t* style : {&r.LSTYLE01, &r.LSTYLE02, &r.LSTYLE03, &r.LSTYLE04, &r.LSTYLE05,
                               &r.LSTYLE06, &r.LSTYLE07, &r.LSTYLE08, &r.LSTYLE09, &r.LSTYLE10})
            *style = 2;
        files_.add(r);
    }
}

int ExdVbkSend::send(std::size_t pos) {
    const tqSelectFromList* r = files_.get(pos);
    if (!r) {
        message("Дата отчета", "Файл не выбран", Icon::Warning);
        return -1;
    }
    // A copy, because mVBK_SendFile takes a reference and asks the operator before it starts; a
    // refresh in the meantime would free the queue's element.
    tqSelectFromList entry = *r;
    return exd_.mVBK_SendFile(trace_, entry, date_, formId_);
}

void ExdVbkSend::close() {
    // A second call does nothing, so the trace reaches the run log once.
    if (closed_)
        return;
    closed_ = true;
    exd_.mQLog2File(trace_, formId_, date_, form_.szName.view());
}

// ---- The exchange object's side ----------------------------------------------------------

int cEXD::mVBK_SendWindow(int32_t formId) {
    if (mInit() != 0)
        return 0;
    // A window that is unbound, or bound without overriding this opener, ends in the same "not
    // available" message. The result is 0 on every path, so callers cannot tell from it whether
    // the window was shown.
    if (ExdWindows* w = ExdWindows::bound())
        if (w->mVBK_SendWindow(*this, formId) != EXD_NOT_AVAILABLE)
            return 0;
    mNotAvailable("Дата отчета");
    return 0;
}

// Works on one in-memory buffer: load, sign, encrypt, wrap, then journal and write. Failures up to
// the wrapping leave neither journal records nor a transport file. It answers -1 when the operator
// declines or a stage fails, and 0 after the write or after the warning about an unsupported form
// code.
int cEXD::mVBK_SendFile(Queue<tqRunMsg>& trace, const tqSelectFromList& entry, int32_t date,
                        int32_t formId) {
    mInit();
    const std::string name = entry.SZFN.str(), path = entry.SZFULLFN.str();
    if (message("Внимание!", "Отправить файл " + name + "?||Полный путь:|" + path, Icon::Question,
                BtnYes | BtnNo, BtnYes) != BtnYes)
        return -1;
    mQLog(trace, " Файл на отправку  " + name);
    mQLog(trace, " Полный путь  " + path);
    // Traces the first text, shows the second and yields -1, so a failing stage can return its
    // result directly.
    auto fail = [&](const std::string& traced, const std::string& shown) {
        if (!traced.empty())
            mQLog(trace, traced);
        message("Файл ВБК не отправлен", shown, Icon::Error);
        return -1;
    };

    ZN_EXDList form;
    journal().mGet_EXDList_rec(form, formId);
    int32_t signKind = 0;
    std::string arcName;
    // The length test is needed because substr throws when the start lies past the end. For form 7
    // and a DIVBK name whose characters 24 to 26 are 001, the archive is vbk138.7_001; a name of
    // 23 characters or fewer gives vbk138.7_.
    const std::string suffix = name.size() > 23 ? name.substr(23, 3) : std::string();
    if (form.szCode == "DIVBK") {
        signKind = 1;
        arcName = "vbk138." + std::to_string(formId) + "_" + suffix;
    } else if (form.szCode == "ZIVBK") {
        signKind = 9;
        arcName = "vbk181." + std::to_string(formId) + "_" + suffix;
    } else {
        message("Файл ВБК не отправлен",
                "Для формы с кодом \"" + form.szCode.str() +
                    "\" отправка файлов ВБК не предусмотрена.||Подробности: " +
                    form.szCode.str() + "  не прописан",
                Icon::Warning);
        return 0;
    }
    const int32_t cryptKind = signKind;
    mQLog(trace, " Тр. файл:  " + arcName);

    // The file, read whole; its members are listed from the same bytes.
    std::string data;
    fs::Info info;
    // The size is checked before the read, so an oversized file is refused without being pulled
    // into memory.
    bool loaded =
        fs::stat(path, info).ok() && info.size <= kMaxVbkFile && fs::readAll(path, data).ok();
    // The archive writer is created on first need and released into PCARJ, so later sends reuse
    // it. Its link back to this object is set before mInit runs.
    if (!PCARJ && makeArj_) {
        PCARJ = makeArj_().release();
        if (PCARJ) {
            PCARJ->PCEXD = this;
            (void)PCARJ->mInit();
        }
    }
    std::vector<tqArjMember> members;
    // The members have to be listed now: signing and encryption below change the same buffer in
    // place, after which it can no longer be read as the picked archive.
    if (loaded && PCARJ)
        (void)PCARJ->mListMembers(data, members);
    for (const tqArjMember& m : members) {
        std::string okud, rnko;
        mDIVBK_GetOKUD_RNKO_From_FN(m.name, okud, rnko);
        mQLog(trace, " --- файл в архиве:  " + m.name + ", OKUD: " + okud + ", RNKO: " + rnko);
    }
    if (!loaded)
        return fail("Ошибка загрузки файла  " + path, "Ошибка загрузки файла|" + path);

    ExdCrypto& c = *PCCRYPTO;
    c.mDeleteVirtualDisk();
    std::string key, alias;
    // Return conventions differ between these calls: mSetSign, mSetCrypt_Short and mCryptMem_Short
    // report success with 1, mSignMemEx with 0.
    if (PCENGINE->mSetSign(signKind, key, alias) != 1) {
        c.mDeleteVirtualDisk();
        return fail(" подписи не удалось загрузить",
                    "Ключ подписи не загружен: файл ВБК не подписан и не отправлен. Проверьте "
                    "ключевой носитель и ключ подписи в настройках.||Подробности: "
                    "~self.mSetSign(eSignFSFM, loc:szSign, loc:szSignAlias)");
    }
    const std::string keyText = key + " " + alias;
    mQLog(trace, " Ключ для подписи  " + keyText);
    std::size_t before = data.size();
    int rc = c.mSignMemEx(data, key);
    // Called before rc is examined, so the virtual disk is dropped on the failure path too. The
    // encryption stage below follows the same order.
    c.mDeleteVirtualDisk();
    if (rc != 0) {
        mQLog(trace, " Ошибка подписи " + std::to_string(rc));
        message("Файл ВБК не отправлен",
                "Файл не подписан ключом " + keyText + ": " + c.mErrorText(rc) +
                    "|Проверьте ключевой носитель и ключ подписи в настройках.||Подробности: "
                    "mSignMemEx",
                Icon::Error);
        return -1;
    }
    mQLog(trace, " " + name + ". Подписано: " + keyText + signedSizesText(before, data.size()));
    mQLog(trace, " Поиск ключа Шифрования");

    std::string own, recipient, error;
    // The key names come back as own, then recipient, but mCryptMem_Short takes recipient first.
    // Both are plain strings, so the compiler would not notice a swap.
    if (PCENGINE->mSetCrypt_Short(cryptKind, own, recipient, error) != 1) {
        c.mDeleteVirtualDisk();
        return fail("ошибка получения ключа шифрования", "ошибка получения ключа шифрования");
    }
    before = data.size();
    rc = c.mCryptMem_Short(data, 0, error, recipient, own);
    c.mDeleteVirtualDisk();
    if (rc != 1)
        return fail("mCryptMem не зашифровано - прерывание", "Ошибка шифрования");
    mQLog(trace, " " + name + ". Зашифрован " + own + " для " + recipient +
                     signedSizesText(before, data.size()));

    mQLog(trace, "Создаем транспортный архив в памяти с именем: " + arcName);
    std::string archive;
    DateTime now = localNow();
    // The member inside keeps the picked file's name, while the archive itself carries arcName.
    // data is moved from here on, so sizes and contents must be taken from archive.
    tqGroupMember member{name, std::move(data), now.date, now.time};
    // A writer that could not be created is caught here, still ahead of any journal record.
    if (!PCARJ || PCARJ->mWriteStored(arcName, {member}, archive) != 0 || archive.empty())
        return fail("Ошибка! Транспортный архив в памяти: данные нулевые",
                    "Ошибка! Транспортный архив в памяти: данные нулевые");
    mQLog(trace, "Создан Транспортный архив в памяти: " + arcName +
                     " размер: " + std::to_string(archive.size()));

    const std::string out = fs::withBackslash(entry.SZPATHOUT.str()) + arcName;
    std::size_t slash = out.find_last_of("\\/");
    if (slash != std::string::npos)
        (void)fs::createFolders(out.substr(0, slash));
    // The journal before the file: the whole file, or one record per report in it under one
    // group file. A file the transport can take always has its records; when it cannot be
    // written, the records go again.
    ExdSentBatch batch(journal());
    const std::string dtmo = journalDate(date);
    // The last step of both form branches. The file must also be seen to exist after the write;
    // otherwise the batch is undone, so no sent record remains for a file that was not put out.
    const auto place = [&]() -> int {
        if (!fs::writeAtomic(out, archive).ok() || !fs::exists(out)) {
            batch.undo();
            return fail("Транспортный Файл не записан в выходную папку " + out,
                        "Транспортный Файл не записан в выходную папку " + out);
        }
        mQLog(trace, "Транспортный Файл записан в выходную папку " + out);
        return 0;
    };
    // Used before anything is written to the output folder: undoing the batch removes the records
    // added so far, including those of earlier members.
    const auto refused = [&]() -> int {
        batch.undo();
        return fail("Ошибка добавления аписи в EXDSent",
                    "Записи об отправке не добавлены в журнал: транспортный файл не выложен " +
                        out);
    };
    // ZIVBK is journaled as a single record with group id 0, using the keys, dates and size taken
    // when the list was filled.
    if (form.szCode == "ZIVBK") {
        int32_t id = batch.sent(formId, entry.LCTRLSUM, 0, keyText, entry.SZDTMF.view(),
                                entry.SZDTMO.view(), entry.SZRNKO.view(), entry.SZOKUD.view());
        if (id <= 0)
            return refused();
        mQLog(trace, "Добавлена запись в EXDSent: ID_List = " + std::to_string(formId) +
                         ", lCtrlSum = " + std::to_string(entry.LCTRLSUM) +
                         keysText(entry.SZOKUD.view(), entry.SZRNKO.view(), entry.SZDTMO.view(),
                                  entry.SZDTMF.view()));
        return place();
    }
    // The group file is registered under the picked file's name, and its id ties together the
    // member records added below.
    int32_t idGF = batch.groupFile(name, date, 21, arcName);
    if (idGF <= 0) {
        mQLog(trace, "Ошибка добавления группового файла: " + inQuotes(name) + ".");
        return refused();
    }
    mQLog(trace, "Групповой файл добавлен: ID_GF = " + std::to_string(idGF) +
                     ", Файл: " + inQuotes(name) + ".");
    // Each report in the archive gets its own record: OKUD and RNKO from the member's name, DTMF
    // from its stored time, and its size as control sum. A 1500-byte member is journaled with
    // lCtrlSum 1500. One refused record cancels the whole send.
    for (const tqArjMember& m : members) {
        std::string okud, rnko;
        mDIVBK_GetOKUD_RNKO_From_FN(m.name, okud, rnko);
        const std::string dtmf = journalDate(m.date) + hhmmss(m.time);
        const int32_t sum = int32_t(m.size);
        int32_t id = batch.sent(formId, sum, idGF, keyText, dtmf, dtmo, rnko, okud);
        if (id <= 0)
            return refused();
        mQLog(trace, "Добавлена запись в EXDSent(" + std::to_string(id) + "): ID_List = " +
                         std::to_string(formId) + ", lCtrlSum = " + std::to_string(sum) +
                         keysText(okud, rnko, dtmo, dtmf));
    }
    return place();
}

} // namespace tq
