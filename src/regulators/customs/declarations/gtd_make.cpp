/*
 * Signs outgoing customs receipts, packs them into an ARJ archive, signs that archive and wraps it
 * in a transport archive, or signs and wraps an ARJ archive that already exists. mGtdStep picks
 * the route from the working mode and turns the return code into the step's end. Both routes share
 * GtdMake, which holds the chosen key, so chooseKey has to come before sign. The archive routes
 * keep one order: archive copies, journal records through ExdSentBatch, then the file in the
 * sending folder. If that last file can't be placed, the batch is undone.
 */
#include "regulators/customs/declarations/gtd_make.h"
#include "regulators/customs/customs_setting_keys.h"

#include "common/crc32.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_arj_writer.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_batch.h"
#include "exchange/engine/form/form_run.h"
#include "exchange/engine/intake/intake_records.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/customs/common/outgoing_make.h"
#include "regulators/customs/common/plain_name.h"
#include "regulators/customs/declarations/esdt_message.h"
#include "regulators/customs/declarations/gtd_folders.h"
#include "regulators/customs/declarations/gtd_report.h"
#include "regulators/customs/gtd_group_dummy.h"
#include "regulators/customs/gtd_lists.h"

namespace tq {

namespace {

using modules::customs::cExdCustomsMake;

// A copy kept for the archive or the currency-control software: replaced when there.
bool keepCopy(const std::string& path, std::string_view data) {
    // A path without a folder part skips the creation step; otherwise the folders must be there
    // before the write, and a failure of either gives false. Callers decide what that means: a
    // lost currency-control copy is only logged, while a lost copy of the archive or transport
    // file stops the run.
    const std::string folder = fs::folderOf(path);
    return (folder.empty() || fs::createFolders(folder).ok()) && fs::writeAtomic(path, data).ok();
}

// Carries what the two routes share during one run: the log prefix and the key chosen last. After
// a good signature the key's virtual disk stays in place so that more blocks can be signed;
// dropping it then is up to the route.
class GtdMake {
public:
    GtdMake(cExdFormRun& run, std::string prefix)
        : run_(run), exd_(run.exd), p_(std::move(prefix)) {}

    void log(std::string_view text) { run_.AddTrace(p_ + std::string(text)); }
    void logWhole(std::string_view text) { run_.AddTrace(std::string(text)); }
    // The line logged and shown.
    void fail(std::string_view text) {
        log(text);
        message("Копия не сохранена", std::string(text), Icon::Error);
    }

    // Drops a virtual disk left by an earlier choice, then asks the engine for a key; only a
    // result of 1 counts as chosen. On refusal the disk is dropped again, the operator is told and
    // the caller must not go on to sign. On success key_ serves sign, and keyText_ goes to the
    // log.
    bool chooseKey() {
        exd_.PCCRYPTO->mDeleteVirtualDisk();
        if (exd_.PCENGINE->mSetSign(6, key_, alias_) != 1) {
            exd_.PCCRYPTO->mDeleteVirtualDisk();
            message("Ключ подписи не выбран",
                    "Квитанции не подписаны и не отправлены: ключ подписи не выбран.||Подробности: "
                    "~self.mSetSign(eSignFTS, loc:szSign, loc:szSignAlias)",
                    Icon::Error);
            return false;
        }
        keyText_ = key_ + " " + alias_;
        return true;
    }

    // Signs the block in place: 0, or the provider's code (told to the operator).
    int sign(std::string& block, const std::string& what) {
        // The provider works on the block itself, so the unsigned text is gone afterwards unless
        // the caller copied it first. On failure the virtual disk is dropped here, which lets
        // callers simply return.
        const int rc = exd_.PCCRYPTO->mSignMemEx(block, key_);
        if (rc != 0) {
            exd_.PCCRYPTO->mDeleteVirtualDisk();
            // `what` does double duty: it is shown in the details and it also picks the wording.
            // Exactly " mSignMemEx", with its leading space, means a receipt; any other text, such
            // as ".SignMemEx 2", means an archive. Changing the literal at a call changes the
            // message.
            const bool archive = what != " mSignMemEx";
            message(archive ? "Ошибка подписи архива" : "Ошибка подписи квитанции",
                    std::string(archive ? "Архив квитанций" : "Квитанция") +
                        " не подписан" + (archive ? "" : "а") + " ключом " + key_ +
                        ".||Подробности: " + p_ + what + "|" + key_ + ": " +
                        exd_.PCCRYPTO->mErrorText(rc),
                    Icon::Error);
        }
        return rc;
    }

    // Builds in memory an archive called `name` with `data` as its single member, stamped with the
    // current time. An empty string stands for failure, which the operator has been shown by then,
    // so callers only test for empty and return.
    std::string transport(const std::string& member, std::string_view data,
                          const std::string& name) {
        ExdArjWriter* arj = exd_.mArjWriter();
        logWhole("Создаем выходной транспортный архив в памяти с именем: " + name);
        const DateTime now = localNow();
        std::string outer;
        if (!arj ||
            arj->mWriteStored(name, {tqGroupMember{member, std::string(data), now.date, now.time}},
                              outer) != 0 ||
            outer.empty()) {
            fail("Ошибка! Транспортный архив в памяти: данные нулевые");
            return {};
        }
        log(" Создан Транспортный архив в памяти: " + name +
            " размер: " + std::to_string(outer.size()));
        return outer;
    }

    // The transport file to the sending folder (never over a file there) and its copy to the
    // archive folder: false when it could not be sent, and nothing stays in the sending folder.
    bool handOver(const std::string& sendFolder, std::string name, const std::string& archiveDir,
                  std::string_view outer) {
        // Lowered before both paths are formed, so the sent file and its archive copy carry the
        // same name: "AB.ARJ" gives "ab.arj" in both folders. archiveDir must already end in a
        // backslash, because the name is appended directly.
        if (exd_.FLOWREGISTERTRNFILE)
            name = lower1251(name);
        const std::string out = fs::withBackslash(sendFolder) + name;
        if (fs::exists(out)) {
            message("", "В выходной папке уже существует файл " + out);
            return false;
        }
        // The archive's copy first: the file the transport takes is the last act.
        const std::string copy = archiveDir + name;
        if (!keepCopy(copy, outer)) {
            fail("Тр.Файл не записан в архивную папку " + copy);
            return false;
        }
        log("Тр. Файл записан в архивную папку " + copy);
        // keepCopy would replace a file of that name, which must not happen in the sending folder.
        // When the write fails, the archive copy made just before is removed, so the archive
        // doesn't show a transport file that was never placed.
        if (!cExdCustomsMake::writeNew(out, outer)) {
            (void)fs::removeFile(copy);
            fail("Тр. Файл не записан в выходную папку " + out);
            return false;
        }
        log("Тр. Файл записан в выходную папку " + out);
        return true;
    }

    const std::string& keyText() const { return keyText_; }

private:
    cExdFormRun& run_;
    cEXD& exd_;
    std::string p_;
    std::string key_, alias_, keyText_;
};

// Both texts are needed: `data` is the block that gets signed and packed, PSZBUFF the text that
// goes to the journal.
bool markedWithData(const tqGtdDt& e) {
    return e.M == "*" && !e.data.empty() && !e.PSZBUFF.empty();
}

} // namespace

// The work goes from cheap refusals to lasting effects: checks, receipts signed, archive packed
// and signed, transport built in memory, journal, transport file, source files moved. The list is
// changed on the way: the `data` of a signed row ends up holding the signed block.
int mFTS_GTD_MakeArchive(cExdFormRun& run, Queue<tqGtdDt>& list, bool noArchive,
                         std::string_view sendFolder, std::string transportName,
                         std::string_view archiveName) {
    cEXD& exd = run.exd;
    GtdMake m(run, "ФТС-ГТД ");
    const std::string out = fs::withBackslash(sendFolder) + transportName;
    // Checked before a key is asked for, so a taken name costs no signing; handOver checks again
    // right before it writes. An empty name is let through here, since `out` would then be the
    // folder itself, and is dealt with further down.
    if (!transportName.empty() && fs::exists(out)) {
        message("", "В выходной папке уже существует файл " + out);
        return -1;
    }
    const std::string arjFile = std::string(archiveName) + ".ARJ";
    m.logWhole("-------- Запуск ФТС-ГТД ");
    const bool copyOnly = exd.mGetIniValue("FTS_GTD_DoNotMoveFT", "0",
                                           "0 перенос FT, 1 копирование в арх папку") == "1";
    if (copyOnly)
        m.log(" Выставлен флаг \"не удалять исходные FT\"");
    if (list.empty()) {
        m.log(" Список пуст - завершение");
        return 0;
    }
    // Each comparison adds 0 or 1: stars on rows 1 and 3 of five rows give 2. The total later goes
    // into the group record as LCOUNT.
    std::size_t marked = 0;
    for (const tqGtdDt& e : list)
        marked += e.M == "*";
    if (marked == 0) {
        m.log(" Нет отмеченных записей - завершение");
        return 0;
    }
    m.log(" Записей на обработку: " + std::to_string(marked));
    if (trim(transportName).empty()) {
        m.log(" не задан");
        message("", "Надо составить транспортный файл");
        return 0;
    }
    // Both names are joined onto folder paths below, so a name that isn't plain must be refused
    // before the first path is built from it.
    if (!fs::isPlainName(arjFile) ||
        !fs::isPlainName(transportName)) {
        m.fail(" имя архива не принято: " + arjFile);
        return -1;
    }
    // mGetDatePath fills `dated` from the base folder and the run's date. With "D:\\A\\05" in it
    // and "K1" as archiveName, the receipts go to "D:\\A\\05\\K1\\"; the closing backslash matters
    // because file names are appended without one.
    std::string base(trimRight(exd.moduleSettings.text(customs_keys::szFTS_406FZ_SavePath))), dated;
    exd.mGetDatePath(base, run.DATE, dated);
    const std::string archiveDir = fs::withBackslash(dated) + std::string(archiveName) + "\\";
    m.log(" Поиск ключа подписи");
    if (!m.chooseKey())
        return -1;
    m.log(" Ключ для подписи  " + m.keyText());
    // An empty setting turns the currency-control copies off: fdtKa stays empty and the tests on
    // it and on `vk` below skip the writes.
    const std::string vk(trimRight(exd.moduleSettings.text(customs_keys::szCopyFTS_406FZ_toVK)));
    const std::string fdtKa =
        vk.empty() ? std::string() : fs::withBackslash(vk) + mFTS_GetPath_FDT_KA(exd, run.DATE);

    // Moves are only collected in the loop and run after the journal and the transport file have
    // succeeded. A return before that leaves the source receipts where they were.
    Queue<tqFileOrder> moves;
    std::vector<tqGroupMember> members;
    for (tqGtdDt& e : list) {
        if (!markedWithData(e))
            continue;
        const std::string name = e.SZFN.str();
        tqFileOrder mv;
        mv.SZFN1 = e.SZFN_FULL.view();
        mv.SZFN2 = archiveDir + name;
        // 1 copies the source file and leaves it in place, 2 moves it, as the setting read above
        // asks.
        mv.LACTION = copyOnly ? 1 : 2;
        moves.add(mv);
        // Signed, and the signature checked at once; a check the provider could not make is
        // tried again over a new signature, five times at most.
        const std::string unsignedText = e.data;
        for (int attempt = 1; attempt <= 5; ++attempt) {
            // sign works in place, so a retry has to start from the unsigned text again; without
            // this line the second attempt would sign a block that already carries the first
            // signature.
            e.data = unsignedText;
            if (const int rc = m.sign(e.data, " mSignMemEx"); rc != 0) {
                m.log(" Ошибка подписи " + std::to_string(rc));
                return -1;
            }
            m.log(" " + name + ". Подписано: " + m.keyText() +
                  signedSizesText(unsignedText.size(), e.data.size()));
            std::string signer;
            const int checked = exd.PCCRYPTO->mVerifyMem(e.data, signer, 6);
            if (checked == 0) {
                m.log(" Подпись проверена: " + signer);
                break;
            }
            exd.mQLogC(run.trace,
                       "ФТС-ГТД  Ошибка проверки подписи: " + exd.PCCRYPTO->mErrorText(checked));
        }
        if (!fdtKa.empty()) {
            const std::string path = fdtKa + name;
            m.log((keepCopy(path, e.data) ? " ВК: Подписанный XML сохранен в "
                                          : " ВК: Ошибка сохранения подписанного XML в ") +
                  path);
        }
        const std::string signedCopy = archiveDir + name + ".signed";
        m.log((keepCopy(signedCopy, e.data) ? " Подписанный XML сохранен в  "
                                            : " Ошибка сохранения подписанного XML в ") +
              signedCopy);
        // The member holds the signed bytes but keeps the receipt's own date and time, not the
        // moment of signing.
        members.push_back(tqGroupMember{name, e.data, e.LDATE, e.LTIME});
    }
    // The receipts are done with the key. The archive route calls chooseKey once more before it
    // signs the packed block, because nothing can be signed from here until then.
    exd.PCCRYPTO->mDeleteVirtualDisk();

    // The journal before the file the transport takes: a file there always has its records,
    // and they go again when it is not placed.
    ExdSentBatch batch(exd.journal());
    // Adds a sent record and the stored text for each starred row; idGF ties them to a group file,
    // and 0 means there is none. It stops with false at the first record the journal refuses. The
    // text is stored under 9, the same number the report in gtd_report.cpp reads it back by.
    auto record = [&](int32_t idGF) {
        for (const tqGtdDt& e : list) {
            if (e.M != "*")
                continue;
            // The list's control sum and the text as listed, not the signed block.
            const int32_t id = batch.sent(run.form.ID, e.LCTRLSUM, idGF, m.keyText(),
                                          e.DTMF.view(), e.DTMO.view(), e.KO.view(),
                                          e.OKUD.view());
            if (id <= 0)
                return false;
            exd.journal().mSaveKVTFileInDB_Short(id, 9, e.PSZBUFF, e.SZFN.view());
        }
        return true;
    };
    // This route ends without an archive, group file or transport file: the signed copies are
    // already written, so what remains is to journal the receipts with group 0 and then move their
    // files.
    if (noArchive) {
        if (!record(0)) {
            m.fail("Записи об отправке не добавлены в журнал");
            return -1;
        }
        exd.mRunFile2Arh(moves, run.trace);
        m.log(" Закрешение (без создания архива");
        return 0;
    }

    m.log(" Создаем архив в памяти с именем: " + arjFile);
    ExdArjWriter* arj = exd.mArjWriter();
    std::string block;
    if (!arj || members.empty() || arj->mWriteStored(arjFile, members, block) != 0 ||
        block.empty()) {
        m.fail(" Ошибка! Архив в памяти: данные нулевые");
        return -1;
    }
    m.logWhole(run.form.szName.str() + "Создан архив в памяти с именем: " + arjFile +
               " размер: " + std::to_string(block.size()));
    const DateTime built = localNow();
    // Taken now because sign changes `block` in place. The group record gets this size, the
    // archive's own without its signature: if 5000 bytes grow to 7000 when signed, LSIZEARJ is
    // still 5000.
    const std::size_t unsignedSize = block.size();
    if (!vk.empty()) {
        const std::string path =
            fs::withBackslash(vk) + mFTS_GetPath_KESDT(exd, run.DATE) + arjFile;
        m.log((keepCopy(path, block) ? " ВК: Подписанный архив сохранен в "
                                     : " ВК: Ошибка сохранения подписанного архива в ") +
              path);
    }
    if (!m.chooseKey())
        return -1;
    if (const int rc = m.sign(block, ".SignMemEx 2"); rc != 0) {
        m.log(" Ошибка подписи транспортного файла (" + arjFile + "): " + std::to_string(rc));
        return -1;
    }
    exd.PCCRYPTO->mDeleteVirtualDisk();
    m.log("Архив в памяти (" + arjFile + ") подписан: " + m.keyText() +
          " размер \"после\": " + std::to_string(block.size()));
    const std::string saved = archiveDir + arjFile;
    if (!keepCopy(saved, block)) {
        m.fail("Архивный Файл не записан в архивную папку " + saved);
        return -1;
    }
    m.log("Архивный Файл записан в архивную папку " + saved);
    // The signed archive becomes the single member of an outer archive named after the transport
    // file. It is built before the journal is touched, so a failure here has no records to take
    // back.
    const std::string outer = m.transport(arjFile, block, transportName);
    if (outer.empty())
        return -1;

    // The archive journaled, then handed over, then the receipts moved.
    GGTD_DUMMY g;
    g.LDATEREPORT = run.DATE;
    g.LDATEARJ = built.date;
    g.LTIMEARJ = built.time;
    g.LSIZEARJ = int32_t(unsignedSize);
    g.LCOUNT = int32_t(marked);
    const DateTime now = localNow();
    g.LDATEIN = now.date;
    g.LTIMEIN = now.time;
    // The 8 is also what mFTS_GTD_SendArchive passes when it asks whether a group file of a name
    // exists, so the two have to stay equal.
    const int32_t idGF = batch.groupFile(arjFile, run.DATE, 8, mGF_Group2Dummy(g));
    if (idGF <= 0 || !record(idGF)) {
        batch.undo();
        m.fail("Записи об отправке не добавлены в журнал: архив не выложен " + arjFile);
        return -1;
    }
    // The records exist by now, so a transport file that can't be placed must take them back;
    // otherwise the journal would show a sending that never took place.
    if (!m.handOver(std::string(sendFolder), transportName, archiveDir, outer)) {
        batch.undo();
        return -1;
    }
    exd.mRunFile2Arh(moves, run.trace);
    if (idGF) {
        // mHandle_qID reads the group file and its records back from the journal, so it has to
        // come after them. ID_TYPE 1 is the one type it handles, and the setting in FHANDLE_EXT
        // decides whether the currency-control database is written. Its result doesn't change this
        // method's.
        Queue<tqGFPrint> q;
        tqGFPrint e;
        e.ID = idGF;
        e.ID_TYPE = 1;
        e.FHANDLE_EXT = exd.moduleSettings.number(customs_keys::fFTS_406FZ_AddTBSVK);
        q.add(e);
        mHandle_qID(exd, q);
    }
    return 0;
}

// The archive's contents stay as they are: it is listed to count and journal its receipts, signed
// as a whole and wrapped. Unlike mFTS_GTD_MakeArchive, it first looks for receipts already
// journaled and ties those to the new group file instead of adding second records.
int mFTS_GTD_SendArchive(cExdFormRun& run, std::string_view path, std::string_view sendFolder,
                         std::string transportName) {
    cEXD& exd = run.exd;
    GtdMake m(run, "ФТС-ГТД arj ");
    // Keeps what follows the last slash of either kind: "C:\\out\\K1.ARJ" gives "K1.ARJ", and a
    // path without a slash is used whole.
    const std::size_t cut = path.find_last_of("\\/");
    const std::string name(cut == std::string_view::npos ? path : path.substr(cut + 1));
    std::string reserve;
    if (const int32_t id = exd.journal().mGet_ID_GF_szGF_Type(upper1251(name), 8, reserve); id) {
        message("", "гр файл уже есть :" + name + " (" + std::to_string(id) + ")");
        return 0;
    }
    m.logWhole("-------- Запуск ФТС-ГТД arj ");
    // Read before signing and used twice: the size limits what is loaded, and the date, time and
    // size go into the group record as those of the unsigned file.
    fs::Info info;
    if (!fs::stat(path, info).ok()) {
        m.log(" Файл не найден: " + std::string(path));
        return 0;
    }
    if (!m.chooseKey())
        return -1;
    std::string data;
    if (info.size > cExdGtdLists::kMaxAnswer || !fs::readAll(path, data)) {
        m.log(" Файл не загружен: " + std::string(path));
        return 0;
    }
    const std::unique_ptr<ExdIntakeService> made = exd.newIntake();
    if (!made) {
        m.fail(" Файл не загружен: " + std::string(path));
        return -1;
    }
    ExdIntakeService& in = *made;
    Queue<qArjList> entries;
    // 0x60 0xEA are the two bytes an ARJ archive begins with. The size is tested first so that
    // both indexes exist. The casts matter where char is signed: 0xEA would read as -22 and never
    // equal 0xEA.
    const bool arjData = data.size() > 2 && static_cast<unsigned char>(data[0]) == 0x60 &&
                         static_cast<unsigned char>(data[1]) == 0xEA;
    if (!arjData || in.arj().mARJ_ListBuff(data.data(), uint32_t(data.size()), entries) != 0) {
        m.fail(" Файл не загружен: " + std::string(path));
        return -1;
    }
    std::string header;
    int32_t count = 0;
    // An entry at level 1 or -1 is the archive's own header and gives the name for the folder; the
    // others are receipts and are counted. A header and three receipts give a count of 3, which
    // becomes LCOUNT.
    for (const qArjList& e : entries) {
        const std::string entry(trimRight(e.SZFN.view()));
        if (std::abs(e.LEVEL) == 1) {
            header = entry;
            m.log(" Архив : " + entry);
        } else {
            ++count;
            m.log(" ---> " + entry);
        }
    }
    m.log(" Файл загружен: " + name);
    const std::string sub = modules::customs::cutAtDot(header.empty() ? name : header);
    // The header's name comes from inside the archive and the other from the path; both become
    // part of file paths below, so both have to be plain.
    if (!fs::isPlainName(sub) || !fs::isPlainName(name)) {
        m.fail(" имя архива не принято: " + sub);
        return -1;
    }
    // The entries were listed from these bytes, and sign is about to change `data`. The receipts
    // are unpacked from this copy further down.
    const std::string original = data;
    if (const int rc = m.sign(data, ".SignMemEx 2"); rc != 0) {
        m.log(" Ошибка подписи архива файла (" + name + "): " + std::to_string(rc));
        return -1;
    }
    exd.PCCRYPTO->mDeleteVirtualDisk();
    m.log("Архив в памяти (" + name + ") подписан: " + m.keyText() +
          " размер \"после\": " + std::to_string(data.size()));
    std::string base(trimRight(exd.moduleSettings.text(customs_keys::szFTS_406FZ_SavePath))), dated;
    exd.mGetDatePath(base, run.DATE, dated);
    const std::string archiveDir = fs::withBackslash(dated) + sub + "\\";
    if (!keepCopy(archiveDir + name, data)) {
        m.fail(" Подписанный архивный файл не записан в архив " + archiveDir + name);
        return -1;
    }
    m.log(" Подписанный архивный файл записан в архив " + archiveDir + name);
    const std::string outer = m.transport(name, data, transportName);
    if (outer.empty())
        return -1;

    // The journal before the file the transport takes: a file there always has its records,
    // and they go again when it is not placed.
    GGTD_DUMMY g;
    g.LDATEREPORT = run.DATE;
    g.LDATEARJ = info.date;
    g.LTIMEARJ = info.time;
    g.LSIZEARJ = int32_t(info.size);
    g.LCOUNT = count;
    const DateTime now = localNow();
    g.LDATEIN = now.date;
    g.LTIMEIN = now.time;
    // The batch covers the group file, the records added and those regrouped below, so one undo
    // takes back what this run put in the journal.
    ExdSentBatch batch(exd.journal());
    const int32_t idGF = batch.groupFile(name, run.DATE, 8, mGF_Group2Dummy(g));
    m.log(" Групповой файл ID = " + std::to_string(idGF) + ", \"" + name + "\"");
    if (idGF == 0) {
        m.fail("Групповой файл архива " + name +
               " не записан в журнал: архив не выложен.||Подробности: loc:ID_GF  = 0");
        return -1;
    }
    // The receipts of the archive, each tied to its sent record or recorded anew.
    QAR src;
    // `src` only borrows the buffer of `original`, which therefore must neither change nor go away
    // while entries are being unpacked. The const_cast is there because PTR is a plain char
    // pointer.
    src.PTR = const_cast<char*>(original.data());
    src.LSIZE = int32_t(original.size());
    for (const qArjList& e : entries) {
        if (std::abs(e.LEVEL) == 1)
            continue;
        tqGroupMember f{std::string(trimRight(e.SZFN.view())), {}, e.DDATE, e.TTIME};
        if (e.ORIGINAL_SIZE < 4048 && in.unpack(src, e, f.data) != 0) {
            m.log(" Ошибка распаковки " + f.name);
            continue;
        }
        if (e.ORIGINAL_SIZE >= 4048) {
            message("Квитанции архива записаны не все",
                    "Квитанция " + f.name +
                        " больше 4048 байт: запись квитанций архива прервана.||Подробности: "
                        "Буфер слишком мал|надо " +
                        std::to_string(e.ORIGINAL_SIZE) + "|есть 4048",
                    Icon::Warning);
            break;
        }
        // Every signature goes: the software's and any added on the way.
        std::string text = f.data;
        // Starting one above the size guarantees a first pass; after that the loop runs while the
        // text keeps shrinking. With 1000 bytes and two signatures of 100 it goes 1000, 900, 800,
        // and a pass that leaves 800 ends it. An error from the provider ends it as well.
        for (std::size_t before = text.size() + 1; text.size() < before;) {
            before = text.size();
            if (exd.PCCRYPTO->mDelSignMem(text) != 0)
                break;
        }
        GKVIT_ESDT_BNK k;
        mFTS_ReadKVIT_ESDT_BNK(text, k);
        // Takes the first two characters of the file name and up to twelve from the 39th on. A
        // 50-character name gives 2 + 12 = 14 characters, a 40-character one 2 + 2 = 4, and one
        // shorter than 39 only the first two. The length tests keep substr from throwing.
        const std::string okud = (f.name.size() >= 2 ? f.name.substr(0, 2) : f.name) +
                                 (f.name.size() >= 39 ? f.name.substr(38, 12) : std::string());
        const std::string rnko = k.SND_ESDT_REGN_B.str() + k.SND_ESDT_FIL_B.str();
        const std::string dtmo = dateText(k.LDATE, "@d12", true);
        // The search uses the same kinds of value a new record is made with: OKUD, form, date and
        // the sender's two numbers joined. A receipt that is found never gets a second record,
        // whether or not it can be regrouped.
        const int32_t id = exd.journal().mFindPrevSent_DTMO_List(okud, -1, run.form.ID, dtmo, rnko);
        if (id) {
            ZN_EXDSent s;
            exd.journal().mGet_EXDSent_ByID(s, id);
            // Only a record with status 0 and no group may be tied to this archive. One with
            // status 0 but ID_GF 15 belongs to group file 15 and is left there, with a message to
            // the operator.
            if (s.lStatus != 0 || s.ID_GF != 0)
                message("Запись не обновлена",
                        "Запись уже отправлена или включена в групповой файл: ее нельзя "
                        "обновить.||Подробности: Статус и/или ID_GF не позволяют обновить|Status = " +
                                std::to_string(s.lStatus) + "|ID_GF = " + std::to_string(s.ID_GF));
            else if (!batch.regroup(id, idGF)) {
                batch.undo();
                m.fail("Запись об отправке не обновлена в журнале: архив не выложен " + name);
                return -1;
            }
            continue;
        }
        const std::string dtmf = dateText(f.date, "@d12", true) + dateText(f.time, "@t05", true);
        // Summed over the text after its signatures are gone, the same text that is stored with
        // the record.
        const uint32_t sum = Crc32NoFinalXor(text.data(), uint32_t(text.size()));
        // This `made` is a record's number and hides the outer `made`, which owns the intake
        // service behind `in`.
        const int32_t made =
            batch.sent(run.form.ID, int32_t(sum), idGF, "", dtmf, dtmo, rnko, okud);
        if (made <= 0) {
            batch.undo();
            m.fail("Записи об отправке не добавлены в журнал: архив не выложен " + name);
            return -1;
        }
        exd.journal().mSaveKVTFileInDB_Short(made, 9, text, f.name);
    }
    src.PTR = nullptr;
    src.PSTR = nullptr;
    if (!m.handOver(std::string(sendFolder), transportName, archiveDir, outer)) {
        batch.undo();
        return -1;
    }
    return 0;
}

// Modes other than 2 build from the list of receipts, with mode 1 leaving out the archive; mode 2
// sends the archive under the cursor. Return means there was nothing to act on or the archive was
// refused, Fail that a name or the sending failed. A 0 from either sender, including its "nothing
// to do", goes on to the next step.
ExdStepEnd mGtdStep(cExdFormRun& run) {
    cEXD& exd = run.exd;
    cExdGtdLists& lists = run.part<cExdGtdLists>();
    std::string folder, name;
    // Expands the step's two parameters into folder and file name. Both routes set SZNSEND2 first,
    // so a parameter that refers to it gets the current value. The name is lowered here as well,
    // so the early check for an existing file sees the name handOver will write.
    auto names = [&]() {
        if (!run.expand(run.step.szParam1.view(), folder) ||
            !run.expand(run.step.szParam2.view(), name))
            return false;
        name = std::string(trimRight(name));
        if (exd.FLOWREGISTERTRNFILE)
            name = lower1251(name);
        return true;
    };
    if (lists.O406_FZ != 2) {
        if (lists.QFTS_GTD.empty()) {
            message("", "ФТС ГТД - Обрабатывать нечего");
            return ExdStepEnd::Return;
        }
        if (exd.SZNSEND2.empty())
            exd.SZNSEND2 = "00";
        if (!names())
            return ExdStepEnd::Fail;
        const int rc = mFTS_GTD_MakeArchive(run, lists.QFTS_GTD, lists.O406_FZ == 1, folder, name,
                                            lists.SZFTS_TRFILE_GTD);
        return rc == 0 ? ExdStepEnd::Next : ExdStepEnd::Fail;
    }
    const tqGtdArj* a = lists.QGTD_ARJ.get(lists.arjCurrent);
    if (!a)
        return ExdStepEnd::Return;
    // States 1 to 3 each block the sending, and only state 1 adds the archive's name to the text.
    // Any other state leaves the pointer null and lets the archive through.
    const char* refusal = a->LSTATE == 1 ? "В базе уже есть такой групповой файл: "
                          : a->LSTATE == 2 ? "В архиве есть сообщения, уже приянтые ТУ"
                          : a->LSTATE == 3 ? "В архиве есть сообщения, к-рые были отправлены в "
                                             "другом архиве"
                                           : nullptr;
    if (refusal) {
        const std::string text = std::string(refusal) + (a->LSTATE == 1 ? a->NAME.str() : "");
        run.AddTrace(text);
        message("", text);
        return ExdStepEnd::Return;
    }
    if (lists.QGTD_ARJ_LIST.records() < 1) {
        message("", "ФТС ГТД архив - Обрабатывать нечего");
        return ExdStepEnd::Return;
    }
    const std::string arjName = a->NAME.str();
    // Characters 27 and 28 of the archive's name, which is why it must have at least 28; a shorter
    // name gives "00", the value the other route uses when none is set.
    exd.SZNSEND2 = arjName.size() >= 28 ? arjName.substr(26, 2) : std::string("00");
    if (!names())
        return ExdStepEnd::Fail;
    const int rc = mFTS_GTD_SendArchive(run, a->SZFULLNAME.view(), folder, name);
    return rc == 0 ? ExdStepEnd::Next : ExdStepEnd::Fail;
}

} // namespace tq
