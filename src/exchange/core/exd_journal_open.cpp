// Opening, creating and rebuilding the journal files.
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal_companion.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/journal_lock.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/folder_lock.h"
#include "platform/fs.h"
#include "platform/install_secret.h"
#include "platform/isam/isam_file.h"
#include "platform/text_trim.h"

#include <fcntl.h>
#include <unistd.h>

namespace tq {

namespace {

int32_t ExdJournal::*const kOpened[jfCount] = {
    &ExdJournal::FOPENED_LIST, &ExdJournal::FOPENED_STEPS,   &ExdJournal::FOPENED_SENT,
    &ExdJournal::FOPENED_KVT,  &ExdJournal::FOPENED_GF,      &ExdJournal::FOPENED_AF,
    &ExdJournal::FOPENED_GR,   &ExdJournal::FOPENED_SENT_EI,
};

// The fixed part of the journal's owner password: a protected setting of the installation in
// the secrets file beside the settings file. Empty, with the reason in `problem`, when there is
// none to be had: no journal file is then opened or made, as a key of public values only would
// protect nothing, and a key made anew would lock out every file made with the lost one.
std::string ownerFixedText(std::string_view iniFile, bool journalExists, std::string& problem) {
    return installationSecret(fs::folderOf(iniFile) + "TQ_EXD.secrets", "EXD", "JournalOwner",
                              journalExists, "файлы журнала", problem);
}

} // namespace

int ExdJournal::mSetDataPath() {
    if (exd_.SZPATH.empty())
        exd_.SZPATH = "data\\";
    exd_.SZPATH = fs::withBackslash(exd_.SZPATH.view());
    if (PFILEACCESS == 0)
        PFILEACCESS = 66;
    return 0;
}

std::string ExdJournal::mJournalFolder() {
    mSetDataPath();
    return exd_.SZPATH.str() + exd_.SZBANKREGN.str() + exd_.SZNUMFIL.str() + "\\";
}

std::string ExdJournal::mJournalPath(int file) {
    return mJournalFolder() + journalFile(file).fileName + ".sqlite";
}

std::string ExdJournal::ownerPassword(int, std::string_view name) {
    // Once refused, refused until the journal is closed (the settings module closes and opens
    // it again after a change): one message, and no file of the pass opened with it.
    if (ownerFixed_.empty() && !ownerProblem_.empty())
        return {};
    if (ownerFixed_.empty()) {
        bool exists = false;
        for (int i = 0; i < jfCount && !exists; ++i)
            exists = fs::exists(mJournalPath(i));
        // Nor is a new value made while a journal of another bank or branch stands in the data
        // folder: it was keyed with the one that is missing.
        std::vector<fs::Entry> folders;
        if (!exists && fs::list(exd_.SZPATH.view(), folders))
            for (const fs::Entry& f : folders)
                for (int i = 0; i < jfCount && !exists; ++i)
                    exists = fs::isDir(exd_.SZPATH.str() + f.name) &&
                             fs::exists(exd_.SZPATH.str() + f.name + "\\" +
                                        journalFile(i).fileName + ".sqlite");
        std::string problem;
        ownerFixed_ = ownerFixedText(exd_.INIFILE.view(), exists, problem);
        if (ownerFixed_.empty()) {
            ownerProblem_ = problem;
            exd_.mLog("TQ_EXD.secrets: " + problem, 1);
            say("Ошибка открытия журнала", problem);
            return {};
        }
    }
    return ownerFixed_ + exd_.SZNUMFIL.str() + std::string(name) + exd_.SZBANKREGN.str();
}

int ExdJournal::mCreateFile(int file) {
    JournalLock lock(*this);
    const JournalFileInfo& info = journalFile(file);
    auto f = std::make_unique<isam::IsamFile>(*info.table);
    std::string full = mJournalPath(file);
    const std::string owner = ownerPassword(file, std::string(info.fileName) + ".sqlite");
    if (owner.empty())
        return -2; // said by ownerPassword
    // One process at a time makes the journal's files: a file another one made while this
    // one waited is opened, never replaced (its records would go with it).
    FolderLock held(mJournalFolder());
    if (fs::exists(full)) {
        const int rc = f->open(full, owner);
        if (rc == isam::Ok) {
            files_[file] = std::move(f);
            this->*kOpened[file] = 1;
            return 0;
        }
        if (!(rc == isam::InvalidDataFile && f->unfinished())) {
            say("Ошибка открытия журнала",
                "Файл журнала " + full + " не открыт.||Подробности: Error open|" +
                    std::string(info.fileName) + "|" + f->errorText() + "|" + full);
            return -2;
        }
    }
    if (f->create(full, owner) != isam::Ok) {
        say("Ошибка создания файла журнала",
            "Файл журнала " + full + " не создан.||Подробности: Error create|" +
                std::string(info.fileName) + "|" + f->errorText() + "|" + full);
        return -2;
    }
    files_[file] = std::move(f);
    this->*kOpened[file] = 1;
    return 0;
}

// The bank's registration number names the journal's folder: a value that is no number of
// 1 to 4 digits would open (and make) a journal of its own beside the bank's, so the journal
// is refused, with the setting and its value named once. (Empty is the number of an object
// whose settings were not loaded; loaded settings give at least the default "0000".)
// The branch number goes into the folder's name too ("data\1234" + "5"), and is held to the
// same shape: a value such as "-5" would open a new empty journal beside the bank's.
bool ExdJournal::bankNumberUsable() {
    auto digits = [](std::string_view v) {
        return v.size() <= 4 && v.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const std::string_view regn = trim(exd_.SZBANKREGN.view());
    const std::string_view fil = trim(exd_.SZNUMFIL.view());
    if (digits(regn) && digits(fil))
        return true;
    if (!settingProblem_) {
        settingProblem_ = true;
        const std::string text =
            !digits(regn)
                ? "Настройка szBankRegn = \"" + std::string(regn) +
                      "\": регистрационный номер банка - от 1 до 4 цифр. Журнал не открыт"
                : "Настройка szNumFil = \"" + std::string(fil) +
                      "\": номер филиала - от 1 до 4 цифр. Журнал не открыт";
        exd_.mLog(text, 1);
        say("Ошибка настроек журнала",
            text + "||Подробности: " + (!digits(regn) ? "szBankRegn" : "szNumFil"));
    }
    return false;
}

int ExdJournal::mOpenFile(int file) {
    JournalLock lock(*this);
    if (this->*kOpened[file] && files_[file])
        return 0;
    exd_.mInit();
    if (!bankNumberUsable())
        return -1;
    const JournalFileInfo& info = journalFile(file);
    // The key first: without one no journal folder is made either.
    const std::string owner = ownerPassword(file, std::string(info.fileName) + ".sqlite");
    if (owner.empty())
        return -4; // said by ownerPassword
    std::string folder = mJournalFolder();
    if (!fs::isDir(folder) && !fs::createFolders(folder)) {
        say("Ошибка открытия журнала", "Не удалось создать папку " + folder);
        return -1;
    }
    std::string full = mJournalPath(file);
    auto f = std::make_unique<isam::IsamFile>(*info.table);
    int rc = f->open(full, owner);
    if (rc == isam::InvalidDataFile && f->unfinished()) {
        // A file whose creation a kill or a full disk cut short holds no table: made again.
        const std::string line = "Файл журнала не был создан до конца и создаётся заново: " + full;
        exd_.mLog(line, 1);
        return mCreateFile(file);
    }
    switch (rc) {
    case isam::Ok:
        files_[file] = std::move(f);
        this->*kOpened[file] = 1;
        return 0;
    case isam::FileNotFound:
    case isam::PathNotFound:
        return mCreateFile(file);
    case isam::InvalidRecordDeclaration:
        return 47;
    default:
        say("Ошибка открытия журнала", "Файл журнала " + full + " не открыт.||Подробности: Error # " +
                                           std::to_string(rc) + "|" + full + "|" + f->errorText());
        return -4;
    }
}

int ExdJournal::openWithRebuild(int file, const char* before, bool doneMessage) {
    JournalLock lock(*this);
    int rc = mOpenFile(file);
    if (rc != 47)
        return rc;
    std::string name = std::string(journalFile(file).fileName) + ".sqlite";
    say("Перестройка", std::string(before) + name, Icon::Information);
    switch (file) {
    case jfList:
        mRemake_dbEXDList(name);
        break;
    case jfSteps:
        mRemake_dbEXDSteps(name);
        break;
    case jfSent:
        mRemake_dbEXDSent(name);
        break;
    case jfKVT:
        mRemake_dbEXDKVT(name);
        break;
    case jfAF:
        mRemake_dbEXDAF(name);
        break;
    }
    rc = mOpenFile(file);
    if (rc == 0 && doneMessage)
        say("Перестройка", "Перестройка файла завершена " + name, Icon::Information);
    if (rc == 47) {
        say("Ошибка перестройки журнала",
            "Файл журнала " + mJournalPath(file) +
                " и после перестройки записан в другом формате: файл не открыт.||Подробности: "
                "!Error # 47|" +
                mJournalPath(file) + "|" + isam::errorText(47));
        return 47;
    }
    return rc;
}

int ExdJournal::mOpenFile_List() {
    return openWithRebuild(jfList, "Перестройка файла ", false);
}
int ExdJournal::mOpenFile_Steps() {
    return openWithRebuild(jfSteps, "Перестройка файла ", false);
}
int ExdJournal::mOpenFile_Sent() {
    return openWithRebuild(jfSent, "Для Перестройки файла нажмите \"Да\" ", true);
}
int ExdJournal::mOpenFile_KVT() {
    return openWithRebuild(jfKVT, "Для Перестройки файла нажмите \"Да\" ", false);
}
int ExdJournal::mOpenFile_AF() {
    return openWithRebuild(jfAF, "Перестройка файла ", true);
}
int ExdJournal::mOpenFile_GF() {
    return mOpenFile(jfGF);
}
int ExdJournal::mOpenFile_GR() {
    return mOpenFile(jfGR);
}

int ExdJournal::mOpenFile_Sent_EI() {
    JournalLock lock(*this);
    int rc = mOpenFile(jfSentEI);
    if (rc == 0) {
        if (files_[jfSentEI]->records() == 0)
            mBuild_Sent_EI();
        return 0;
    }
    if (rc != 47)
        return rc;
    // A file of a foreign layout holds only copies: it is made anew from the additional fields.
    std::string full = mJournalPath(jfSentEI);
    if (Status st = fs::removeFile(full); !st && fs::exists(full)) {
        say("Ошибка перестройки журнала",
            "Файл журнала " + full +
                " записан в другом формате и не удалён: файл не открыт.||Подробности: ! remove "
                "error # 47|" +
                full + "|" + isam::errorText(47));
        return 47;
    }
    rc = mOpenFile(jfSentEI);
    if (rc != 0) {
        say("Ошибка создания файла журнала",
            "Файл журнала " + full + " не создан заново.||Подробности: !Error # " +
                std::to_string(rc) + "|" + full);
        return rc;
    }
    say("Перестройка",
        "Файл журнала " + full +
            " был записан в другом формате: он создан заново и заполняется из дополнительных "
            "полей.||Подробности: !!!mOpenFile_sent 47|Записей: " +
            std::to_string(files_[jfSentEI]->records()),
        Icon::Information);
    mBuild_Sent_EI();
    return 0;
}

int ExdJournal::mOpenFiles() {
    int rc = 1;
    {
        JournalLock lock(*this);
        mOpenFile_List();
        mOpenFile_Steps();
        mOpenFile_Sent();
        mOpenFile_KVT();
        mOpenFile_GF();
        mOpenFile_AF();
        mOpenFile_GR();
        mOpenFile_Sent_EI();
        for (int i = 0; i < jfCount; ++i)
            if (!(this->*kOpened[i]))
                rc = 0;
    }
    // A module's files beside the journal open with it, outside the journal's lock.
    if (auto* c = exd_.modules().handler<ExdJournalCompanion>())
        c->mJournalOpened();
    return rc;
}

int ExdJournal::mCloseFiles() {
    std::vector<std::string> failed;
    {
        JournalLock lock(*this);
        ownerProblem_.clear();
        settingProblem_ = false;
        for (int i = 0; i < jfCount; ++i) {
            if (files_[i] && files_[i]->close() != isam::Ok)
                failed.push_back(mJournalPath(i) + " " + files_[i]->errorText());
            files_[i].reset();
            this->*kOpened[i] = 0;
        }
    }
    // A journal file whose last writes could not be put on the disk: said, and the caller
    // fails (its commits stay in the file's log for the next start).
    for (const std::string& f : failed)
        exd_.mLog("Ошибка закрытия файла журнала " + f, 1);
    if (auto* c = exd_.modules().handler<ExdJournalCompanion>())
        c->mJournalClosed();
    return failed.empty() ? 0 : -1;
}

int ExdJournal::mBuild_Sent_EI() {
    JournalLock lock(*this);
    isam::IsamFile* ei = files_[jfSentEI].get();
    if (!ei || mOpenFile(jfAF) != 0)
        return 0;
    isam::IsamFile* af = files_[jfAF].get();
    static const char* codes[] = {"Ext_CB_XML_FN", "Ext_CB_XML_UniqIDOES", "Ext_CB_XML_UniqIDTK"};
    ei->begin();
    ZN_EXD_AF a;
    af->setStart(2);
    while (af->next(&a) == isam::Ok) {
        for (int c = 0; c < 3; ++c) {
            if (a.szCode.view() != codes[c])
                continue;
            ZN_EXDSent_EI r;
            r.ID_Sent = a.ID_Object;
            r.lCode = c + 1;
            std::string_view d = a.szData.view();
            d = trimRight(d);
            r.szData = d.substr(0, 64);
            ei->add(&r);
        }
    }
    if (ei->commit() != isam::Ok)
        say("Ошибка перестройки журнала",
            "Файл журнала " + mJournalPath(jfSentEI) +
                " не заполнен из дополнительных полей.||Подробности: error build " +
                ei->errorText());
    return 0;
}

// Converting a file of the older layout: the records are copied into a new file beside it,
// and only when every step succeeded does the new file take the journal file's place, the
// old one staying as ".bak_v1". A failure leaves the journal file exactly as it was.
int ExdJournal::remake(int file, std::string_view fileName, const char* captions[5]) {
    JournalLock lock(*this);
    const JournalFileInfo& info = journalFile(file);
    std::string full = mJournalFolder() + std::string(fileName);
    std::string kept = full + ".bak_v1";
    std::string fresh = full + ".new";
    // What failed in Russian; the converter's own caption and text after "Подробности:".
    auto fail = [&](int step, const std::string& lead, const std::string& text) {
        say("Ошибка перестройки журнала",
            lead + "||Подробности: " + std::string(captions[step]) + "|" + text);
    };
    if (!fs::exists(full)) {
        fail(1, "Файл журнала " + full + " не перестроен: файла нет.", full + "|Файл не найден");
        return -5;
    }
    if (files_[file]) {
        files_[file]->close();
        files_[file].reset();
        this->*kOpened[file] = 0;
    }
    std::string owner = ownerPassword(file, fileName);
    if (owner.empty())
        return -1; // said by ownerPassword
    isam::IsamFile old(*info.older);
    if (old.open(full, owner) != isam::Ok) {
        fail(1, "Файл журнала " + full + " в прежнем формате не открыт.", old.errorText());
        return -1;
    }
    isam::IsamFile now(*info.table);
    if (now.create(fresh, owner) != isam::Ok) {
        fail(2, "Новый файл журнала " + fresh + " не создан.", now.errorText());
        return -2;
    }
    const RecordDesc& from = *info.older->record;
    const RecordDesc& to = *info.table->record;
    std::vector<char> a(from.cppSize), b(to.cppSize);
    now.begin();
    old.setStart(0);
    int32_t kiDate = dateFromYmd(2017, 7, 1);
    while (true) {
        if (old.next(a.data()) != isam::Ok)
            break;
        std::vector<char> clean(to.cppSize);
        b = clean;
        copyByName(from, a.data(), to, b.data());
        if (file == jfList) {
            auto* r = reinterpret_cast<ZN_EXDList*>(b.data());
            r->lDate1 = equalNoCase1251(r->szCode.view(), "KI") ? kiDate : 0;
        }
        now.setMemo(0, old.memo(0));
        if (now.add(b.data()) != isam::Ok)
            fail(4, "Запись файла журнала " + full + " не перенесена в новый формат.",
                 now.errorText());
    }
    bool ok = old.errorCode() == isam::RecordNotAvailable;
    // Identifiers of records deleted from the old file stay used.
    if (ok)
        ok = now.raiseHighWater(old.highWater()) == isam::Ok;
    if (ok)
        ok = now.commit() == isam::Ok;
    else
        now.rollback();
    old.close();
    now.close();
    if (!ok) {
        (void)fs::removeFile(fresh); // our own unfinished copy; the journal file is untouched
        fail(1, "Файл журнала " + full + " не перестроен: он не прочитан до конца.",
             "Ошибка чтения " + full);
        return -3;
    }
    // Keep the old file, then put the new one in place in one rename.
    if (!fs::copyFile(full, kept, false) || !fs::rename(fresh, full, true)) {
        (void)fs::removeFile(fresh); // the journal file is still the old one
        fail(0, "Файл журнала " + full + " не заменён перестроенным: он остался прежним.", full);
        return -5;
    }
    return 0;
}

int ExdJournal::mRemake_dbEXDList(std::string_view n) {
    const char* c[] = {"rename mRemake_dbEXDList", "Convert dbEXDList_v1", "Create dbEXDList",
                       "Open dbEXDList", "add mRemake_dbEXDList"};
    return remake(jfList, n, c);
}
int ExdJournal::mRemake_dbEXDSteps(std::string_view n) {
    const char* c[] = {"rename mRemake_dbEXDSteps", "Convert dbEXDSteps_v1", "Create dbEXDSteps",
                       "Open dbEXDSteps", "add mRemake_dbEXDSteps"};
    return remake(jfSteps, n, c);
}
int ExdJournal::mRemake_dbEXDSent(std::string_view n) {
    const char* c[] = {"rename mRemake_dbEXDSent", "Convert dbEXDSent_v1", "Create dbEXDSent",
                       "Open dbEXDSent", "add mRemake_dbEXDSent"};
    return remake(jfSent, n, c);
}
int ExdJournal::mRemake_dbEXDKVT(std::string_view n) {
    const char* c[] = {"rename mRemake_dbEXDKVT", "Convert dbEXDKVT_v1", "Create dbEXDKVT",
                       "Open dbEXDKVT", "append mRemake_dbEXDKVTt"};
    return remake(jfKVT, n, c);
}
int ExdJournal::mRemake_dbEXDAF(std::string_view n) {
    const char* c[] = {"rename mRemake_dbEXDAF", "Convert dbEXDAF_v1", "Create dbEXDAF",
                       "Open dbEXDAF", "append mRemake_dbEXDAF"};
    return remake(jfAF, n, c);
}

std::unique_ptr<isam::IsamFile> ExdJournal::mCreateOlderFile(int file) {
    JournalLock lock(*this);
    const JournalFileInfo& info = journalFile(file);
    if (!info.older)
        return nullptr;
    if (files_[file]) {
        files_[file]->close();
        files_[file].reset();
        this->*kOpened[file] = 0;
    }
    std::string folder = mJournalFolder();
    if (!fs::isDir(folder) && !fs::createFolders(folder))
        return nullptr;
    auto f = std::make_unique<isam::IsamFile>(*info.older);
    const std::string owner = ownerPassword(file, std::string(info.fileName) + ".sqlite");
    if (owner.empty() || f->create(mJournalPath(file), owner) != isam::Ok)
        return nullptr;
    return f;
}

isam::IsamFile* ExdJournal::need(int file) {
    int rc = 0;
    switch (file) {
    case jfList:
        rc = mOpenFile_List();
        break;
    case jfSteps:
        rc = mOpenFile_Steps();
        break;
    case jfSent:
        rc = mOpenFile_Sent();
        break;
    case jfKVT:
        rc = mOpenFile_KVT();
        break;
    case jfAF:
        rc = mOpenFile_AF();
        break;
    case jfSentEI:
        rc = mOpenFile_Sent_EI();
        break;
    default:
        rc = mOpenFile(file);
        break;
    }
    return rc == 0 ? files_[file].get() : nullptr;
}

// The new identifier is the highest one the file ever had plus one, read and used inside one
// write transaction of the store: another process adding to the same file waits for it, so
// two adds never take one identifier.
int32_t ExdJournal::addWithNewId(int file, void* rec) {
    JournalLock lock(*this);
    isam::IsamFile* f = files_[file].get();
    if (!f)
        return 0;
    const bool outer = !f->inTransaction();
    if (f->begin() != isam::Ok)
        return 0;
    const RecordDesc& d = *f->table().record;
    int32_t last = 0;
    std::vector<char> probe(d.cppSize);
    // The probe read fills the memo buffers: keep the ones the caller set for the new record.
    std::vector<std::string> memos;
    for (std::size_t m = 0; m < f->table().memos.size(); ++m)
        memos.push_back(f->memo(int(m)));
    f->setEnd(1);
    if (f->previous(probe.data()) == isam::Ok)
        std::memcpy(&last, probe.data(), sizeof last); // ID is the first field
    for (std::size_t m = 0; m < memos.size(); ++m)
        f->setMemo(int(m), std::move(memos[m]));
    int32_t id = std::max(last, f->highWater()) + 1;
    std::memcpy(rec, &id, sizeof id);
    if (f->add(rec) != isam::Ok) {
        // The add's error stays for the caller's message; a transaction of the caller is the
        // caller's to end.
        if (outer)
            f->rollback();
        else
            (void)f->commit();
        return 0;
    }
    return f->commit() == isam::Ok ? id : 0;
}

// The next identifier of a file, kept from every later add as though a record had had it:
// what is written under it before its own record (the steps of a new form) can never be
// taken over by another record.
int32_t ExdJournal::reserveId(int file, std::string* error) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(file);
    auto failed = [&] {
        if (error)
            *error = f ? f->errorText() : std::string("journal closed");
        return 0;
    };
    if (!f || f->begin() != isam::Ok)
        return failed();
    const RecordDesc& d = *f->table().record;
    int32_t last = 0;
    std::vector<char> probe(d.cppSize);
    f->setEnd(1);
    if (f->previous(probe.data()) == isam::Ok)
        std::memcpy(&last, probe.data(), sizeof last);
    const int32_t id = std::max(last, f->highWater()) + 1;
    if (f->raiseHighWater(id) != isam::Ok) {
        f->rollback();
        return failed();
    }
    return f->commit() == isam::Ok ? id : failed();
}

} // namespace tq
