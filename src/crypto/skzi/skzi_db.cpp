// The register's data layer: opening its five files, reading one record, loading lists and
// saving records.
#include "crypto/skzi/skzi_db.h"

#include "common/misc.h"
#include "formats/xls/cxls.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/install_secret.h"
#include "platform/isam/isam_file.h"
#include "platform/picture.h"
#include "platform/ui_port.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace tq {

// Creating the register opens no file; that happens in mOpenFile at the first need.
cSKZI_DB gSKZI_DB;

// Collects messages while the register is locked and shows them when it is destroyed. Methods
// declare it before their Lock: locals are destroyed in reverse order, so the lock is released
// first and no box waits for the user while other threads are kept out. Swapping the two
// declarations would undo this. Copying is off because each copy would show the same boxes again.
class cSKZI_DB::Says {
public:
    Says() = default;
    Says(const Says&) = delete;
    Says& operator=(const Says&) = delete;
    ~Says() {
        for (auto& [caption, text] : boxes_)
            message(caption, text, Icon::Error, BtnOk, BtnOk);
    }
    void operator()(std::string caption, std::string text) {
        boxes_.emplace_back(std::move(caption), std::move(text));
    }

private:
    std::vector<std::pair<std::string, std::string>> boxes_;
};

cSKZI_DB::cSKZI_DB() = default;
cSKZI_DB::~cSKZI_DB() = default;

int32_t cSKZI_DB::openEnd() {
    return dateFromYmd(2222, 1, 1);
}

// Repeated calls do nothing. It opens no file and always gives 0.
int cSKZI_DB::mInit() {
    Lock lock(m_);
    if (INITED)
        return 0;
    // A PCXLS set beforehand is kept and stays with its owner; xls_ owns only the object made
    // here.
    if (!PCXLS) {
        xls_ = std::make_unique<cXLS>();
        PCXLS = xls_.get();
    }
    INITED = 1;
    return 0;
}

// Gives 0 for each request, whatever the arguments. The window methods go on only on 0.
int cSKZI_DB::mCheckAccess(std::string_view, std::string_view) {
    return 0;
}

// Runs at the start of each mOpenFile, which already holds the lock, so m_ must allow the same
// thread to lock it again. Empty or zero settings count as unset and get their defaults.
int cSKZI_DB::mSetDataPath() {
    Lock lock(m_);
    if (SZPATH.empty())
        SZPATH = "data\\";
    SZPATH = fs::withBackslash(SZPATH.view());
    if (PFILEACCESS == 0)
        PFILEACCESS = 66;
    return 0;
}

// Returns the password the files are created and opened with; an empty result means failure, with
// the text for the user in problem. It works out the folder itself, without changing SZPATH, and
// must build the same file names as mOpenFile.
std::string cSKZI_DB::ownerPassword(std::string& problem) const {
    const std::string secrets = SZSECRETSFILE.empty() ? "TQ_EXD.secrets" : SZSECRETSFILE.str();
    std::string folder = SZPATH.empty() ? std::string("data\\") : fs::withBackslash(SZPATH.view());
    bool exist = false;
    // One file on disk is enough. On an empty folder the first file is created with exist false;
    // for the next one it is true, because the first is there by then and the password has to stay
    // the same for all five.
    for (int file = 0; file < sfCount; ++file)
        exist = exist || fs::exists(folder + skziFile(file).baseName + ".sqlite");
    // An empty setting counts as none: it would leave the files in the clear.
    return installationSecret(secrets, "SKZI", "Owner", exist, "файлы учета СКЗИ", problem);
}

// Gives a reference to the file's flag, so callers assign through it. An index outside the sf
// constants would land on the status file, here and in fileName.
int32_t& cSKZI_DB::opened(int file) {
    switch (file) {
    case sfAct:
        return FOPENED_ACT;
    case sfProduct:
        return FOPENED_PRODUCT;
    case sfClient:
        return FOPENED_CLIENT;
    case sfSN:
        return FOPENED_SN;
    default:
        return FOPENED_STATUS;
    }
}

cstring<255>& cSKZI_DB::fileName(int file) {
    switch (file) {
    case sfAct:
        return SZFN_ACT;
    case sfProduct:
        return SZFN_PRODUCT;
    case sfClient:
        return SZFN_CLIENT;
    case sfSN:
        return SZFN_SN;
    default:
        return SZFN_STATUS;
    }
}

// Expects the lock to be held and fileName(file) to be filled, as mOpenFile does before calling.
// Both failures, no password and no file, give -2 with the message queued.
int cSKZI_DB::mCreateFile(int file, Says& says) {
    const SkziFileInfo& info = skziFile(file);
    std::string full = fileName(file).str();
    std::string problem;
    const std::string owner = ownerPassword(problem);
    if (owner.empty()) {
        says("Файлы учета СКЗИ не открыты", problem);
        return -2;
    }
    auto f = std::make_unique<isam::IsamFile>(*info.table);
    if (int rc = f->create(full, owner); rc != isam::Ok) {
        says("Ошибка создания файла", "Файл учета СКЗИ " + full +
                                          " не создан.||Подробности: Error create|" + info.label +
                                          "|" + f->errorText() + "|" + full);
        return -2;
    }
    // Stored only after a successful create, so after a failure the file still counts as closed
    // and the next use tries again.
    files_[file] = std::move(f);
    opened(file) = 1;
    return 0;
}

// Opens a file once and creates it when it is missing. Results: 0 open, -1 no folder, -2 no
// password or not created, -4 another open error, 47 a record layout mismatch. The caller holds
// the lock.
int cSKZI_DB::mOpenFile(int file, Says& says) {
    mSetDataPath();
    // Both the flag and the object are needed, so clearing the public flag makes the next use open
    // the file again. For a file already open, a later change of SZPATH has no effect.
    if (opened(file) && files_[file])
        return 0;
    const SkziFileInfo& info = skziFile(file);
    std::string full = SZPATH.str() + info.baseName + ".sqlite";
    fileName(file) = full;
    std::string folder = SZPATH.str();
    std::string problem;
    const std::string owner = ownerPassword(problem);
    if (owner.empty()) {
        says("Файлы учета СКЗИ не открыты", problem);
        return -2;
    }
    auto f = std::make_unique<isam::IsamFile>(*info.table);
    int rc = f->open(full, owner);
    switch (rc) {
    case isam::Ok:
        files_[file] = std::move(f);
        opened(file) = 1;
        return 0;
    case isam::FileNotFound:
        return mCreateFile(file, says);
    case isam::PathNotFound:
        // A failed call is an error only if the folder is still absent afterwards; a folder that
        // exists by then is good enough to go on.
        if (Status st = fs::createFolders(folder); !st && !fs::isDir(folder)) {
            cMisc misc;
            says("Ошибка создания папки",
                 "Папка " + folder + " не создана: файлы учета СКЗИ не открыты.||Подробности: " +
                     folder + "|" + misc.mGetErrorText(static_cast<int32_t>(st.code())));
            return -1;
        }
        return mCreateFile(file, says);
    // The one failure that queues no message here: openOne and ready add it when they see 47.
    case isam::InvalidRecordDeclaration:
        return 47;
    default:
        // Another owner password, damage, no access: the file is never created afresh over it.
        says("Ошибка открытия файла", "Файл учета СКЗИ " + full +
                                          " не открыт.||Подробности: " + info.label + "|" +
                                          f->errorText() + "|Error # " + std::to_string(rc));
        return -4;
    }
}

int cSKZI_DB::openOne(int file) {
    Says says;
    Lock lock(m_);
    int rc = mOpenFile(file, says);
    if (rc == 47)
        says("Ошибка открытия файла", "Файл учета СКЗИ " + fileName(file).str() +
                                          " не открыт.||Подробности: " + skziFile(file).baseName +
                                          ".sqlite|" + isam::errorText(47) + "|!Error # 47");
    return rc;
}

int cSKZI_DB::mOpenActFile() {
    return openOne(sfAct);
}
int cSKZI_DB::mOpenProductFile() {
    return openOne(sfProduct);
}
int cSKZI_DB::mOpenClientFile() {
    return openOne(sfClient);
}
int cSKZI_DB::mOpenSNFile() {
    return openOne(sfSN);
}
int cSKZI_DB::mOpenStatusFile() {
    return openOne(sfStatus);
}

// Tries all five files even if some fail, each under its own lock and with its own messages. The
// results are dropped, since ready opens a file again before each use.
int cSKZI_DB::mOpenFiles() {
    mOpenActFile();
    mOpenProductFile();
    mOpenClientFile();
    mOpenSNFile();
    mOpenStatusFile();
    return 0;
}

// Gives the open file, or null with the reason already queued in says. The object stays owned by
// files_, so the pointer is to be used only while the caller holds the lock.
isam::IsamFile* cSKZI_DB::ready(int file, Says& says) {
    int rc = mOpenFile(file, says);
    if (rc == 47)
        says("Ошибка открытия файла", "Файл учета СКЗИ " + fileName(file).str() +
                                          " не открыт.||Подробности: " + skziFile(file).baseName +
                                          ".sqlite|" + isam::errorText(47) + "|!Error # 47");
    return rc == 0 ? files_[file].get() : nullptr;
}

// ---- Reading ------------------------------------------------------------------------------

template <class T> int cSKZI_DB::getOne(int file, Queue<T>& q, int32_t id) {
    // Leaves q with one record or empty and returns 0 in both cases, so callers have to look at q,
    // as mListStatusFull does.
    Says says;
    Lock lock(m_);
    q.free();
    isam::IsamFile* f = ready(file, says);
    if (!f)
        return 0;
    T rec{};
    rec.ID = id;
    // Key 1 is the key by ID, so ID is the only field that must be set for the search.
    if (f->get(1, &rec) == isam::Ok)
        q.add(rec);
    else
        says("Ошибка чтения записи", "Запись не найдена ID = " + std::to_string(id));
    return 0;
}

template <class T> int cSKZI_DB::listAll(int file, Queue<T>& q, int32_t activeOnly) {
    Says says;
    Lock lock(m_);
    q.free();
    isam::IsamFile* f = ready(file, says);
    if (!f)
        return 0;
    T rec{};
    f->setStart(0);
    while (f->next(&rec) == isam::Ok)
        if (activeOnly != 1 || (rec.lFlag & 1))
            q.add(rec);
    f->release();
    return 0;
}

// Lists the records whose leading key field equals the one in probe. key must name a key of the
// file's table, because the index found is used without a check.
template <class T>
int cSKZI_DB::listByKey(int file, const char* key, Queue<T>& q, const T& probe,
                        int32_t activeOnly) {
    Says says;
    Lock lock(m_);
    q.free();
    isam::IsamFile* f = ready(file, says);
    if (!f)
        return 0;
    const isam::TableDesc& t = f->table();
    int k = t.keyIndex(key);
    const RecordDesc& d = descriptor<T>();
    // keyIndex counts from 1 and keys from 0, hence k - 1. Only the first field of the key is
    // compared later, whatever other fields the key has.
    int first = d.indexOf(t.keys[k - 1].fields.front());
    T rec{};
    f->set(k, &probe);
    // In key order equal values stand together, so the first different one ends the list. For
    // ID_SN 7 in the order 5, 7, 7, 9 the reading starts at the first 7, takes two records and
    // stops at 9.
    while (f->next(&rec) == isam::Ok && d.compare(&rec, &probe, first, true) == 0)
        if (activeOnly != 1 || (rec.lFlag & 1))
            q.add(rec);
    f->release();
    return 0;
}

// In these wrappers the sf constant and the record type must belong together, since the file reads
// and writes T in its own table's layout.
int cSKZI_DB::mGetStatus(Queue<ZN_SKZIStatus>& q, int32_t id) {
    return getOne(sfStatus, q, id);
}
int cSKZI_DB::mGetSN(Queue<ZN_SKZISN>& q, int32_t id) {
    return getOne(sfSN, q, id);
}
int cSKZI_DB::mGetAct(Queue<ZN_SKZIAct>& q, int32_t id) {
    return getOne(sfAct, q, id);
}
int cSKZI_DB::mGetClient(Queue<ZN_SKZIClient>& q, int32_t id) {
    return getOne(sfClient, q, id);
}
int cSKZI_DB::mGetProduct(Queue<ZN_SKZIProduct>& q, int32_t id) {
    return getOne(sfProduct, q, id);
}

int cSKZI_DB::mListStatus(Queue<ZN_SKZIStatus>& q) {
    return listAll(sfStatus, q, 0);
}

int cSKZI_DB::mListStatusBySN(Queue<ZN_SKZIStatus>& q, int32_t idSN) {
    ZN_SKZIStatus probe;
    probe.ID_SN = idSN;
    return listByKey(sfStatus, "iSN", q, probe, 0);
}

int cSKZI_DB::mListStatusByAct(Queue<ZN_SKZIStatus>& q, int32_t idAct) {
    ZN_SKZIStatus probe;
    probe.ID_Act = idAct;
    return listByKey(sfStatus, "iAct", q, probe, 0);
}

int cSKZI_DB::mListSN(Queue<ZN_SKZISN>& q) {
    return listAll(sfSN, q, 0);
}

int cSKZI_DB::mListSNByAct(Queue<ZN_SKZISN>& q, int32_t idAct) {
    ZN_SKZISN probe;
    probe.ID_Act = idAct;
    return listByKey(sfSN, "iAct", q, probe, 0);
}

int cSKZI_DB::mListActByKind(Queue<ZN_SKZIAct>& q, int32_t kind) {
    ZN_SKZIAct probe;
    probe.fInOut = kind;
    return listByKey(sfAct, "iInOut", q, probe, 0);
}

// Unlike the lists of acts, serial numbers and statuses, this one and mListProduct let the caller
// ask for active records only.
int cSKZI_DB::mListClientByKind(Queue<ZN_SKZIClient>& q, int32_t kind, int32_t activeOnly) {
    ZN_SKZIClient probe;
    probe.fInOut = kind;
    return listByKey(sfClient, "iInOut", q, probe, activeOnly);
}

int cSKZI_DB::mListProduct(Queue<ZN_SKZIProduct>& q, int32_t activeOnly) {
    return listAll(sfProduct, q, activeOnly);
}

std::string cSKZI_DB::statusName(int32_t code) {
    switch (code) {
    case 1:
        return "Новый";
    case 2:
        return "Зарезервирован";
    case 3:
        return "Выдан";
    case 4:
        return "Возвращен";
    default:
        return {};
    }
}

// An unknown code, a null buffer or zero capacity leaves the buffer untouched, so the caller
// should have cleared it. Otherwise the text is cut to capacity - 1 bytes and always terminated:
// capacity 4 keeps at most 3 bytes.
int cSKZI_DB::mStatusName(int32_t code, std::size_t capacity, char* buffer) {
    if (code < 1 || code > 4 || !buffer || capacity == 0)
        return 0;
    std::string s = statusName(code);
    std::size_t n = std::min(s.size(), capacity - 1);
    std::memcpy(buffer, s.data(), n);
    buffer[n] = 0;
    return 0;
}

// Builds one display row for each status record of an act by joining the act, the serial number
// and its product. It takes no lock itself, so the messages of the reads inside appear with the
// register unlocked.
int cSKZI_DB::mListStatusFull(Queue<QSKZIStatusFull>& q, int32_t idAct) {
    q.free();
    Queue<ZN_SKZIProduct> products;
    // Inactive products are loaded too, since older statuses may still refer to them. The list is
    // read once and sorted by ID for the binary search below.
    mListProduct(products, 0);
    products.sortBy([](const ZN_SKZIProduct& a, const ZN_SKZIProduct& b) { return a.ID < b.ID; });
    Queue<ZN_SKZIStatus> statuses;
    mListStatusByAct(statuses, idAct);
    for (const ZN_SKZIStatus& s : statuses) {
        Queue<ZN_SKZIAct> act;
        Queue<ZN_SKZISN> sn;
        mGetAct(act, s.ID_Act);
        mGetSN(sn, s.ID_SN);
        // Queue counts from 1. A missing act or serial number is replaced by an empty record, so
        // the row is still produced, after the message from getOne.
        ZN_SKZIAct a = act.empty() ? ZN_SKZIAct{} : act[1];
        ZN_SKZISN n = sn.empty() ? ZN_SKZISN{} : sn[1];
        const ZN_SKZIProduct* p = nullptr;
        if (!sn.empty()) {
            auto it =
                std::lower_bound(products.begin(), products.end(), n.ID_Product,
                                 [](const ZN_SKZIProduct& x, int32_t id) { return x.ID < id; });
            // lower_bound gives the first ID not less than the one sought, so equality has to be
            // checked. With products 2, 5 and 9, looking for 7 stops at 9 and p stays null,
            // leaving the product fields at their defaults.
            if (it != products.end() && it->ID == n.ID_Product)
                p = &*it;
        }
        QSKZIStatusFull e;
        e.ID = s.ID;
        if (p) {
            e.ID_PRODUCT = p->ID;
            e.SZPRODUCT = p->szPrintStr.view();
        }
        e.ID_SN = s.ID_SN;
        e.SZSN = n.szPrintStr.view();
        e.ID_ACT = s.ID_Act;
        // A print text of blanks alone counts as empty; the act is then shown by its number and
        // date. With no act record at all, SZACT keeps its default.
        if (!a.szPrintStr.empty() &&
            a.szPrintStr.view().find_first_not_of(' ') != std::string_view::npos)
            e.SZACT = a.szPrintStr.view();
        else if (!act.empty())
            e.SZACT = a.szNN.str() + " от " + dateText(a.lDate);
        e.LSTATUS = s.lStatus;
        mStatusName(s.lStatus, sizeof e.SZSTATUS, e.SZSTATUS.data());
        e.LDATE_PREV = s.lDate_Prev;
        e.LDATE_NEXT = s.lDate_Next;
        e.LFLAG = s.lFlag;
        q.add(e);
    }
    return 0;
}

// ---- Saving -------------------------------------------------------------------------------

template <class T> int32_t cSKZI_DB::save(int file, T& rec, int32_t action) {
    // An insert returns the new ID and writes it into rec; a failed add, put or remove returns 0
    // with its message queued.
    Says says;
    Lock lock(m_);
    isam::IsamFile* f = ready(file, says);
    if (!f)
        return 0;
    const SkziFileInfo& info = skziFile(file);
    const std::string label = info.label;
    switch (action) {
    case kInsert: {
        // The new ID is one above the high-water mark: 41 gives 42. At 2147483647 the addition
        // would overflow, so the insert is refused, as it is for a negative mark.
        int32_t high = f->highWater();
        if (high < 0 || high == std::numeric_limits<int32_t>::max()) {
            says("Ошибка записи", "Запись не добавлена в файл учета СКЗИ.||Подробности: Add(" +
                                      label + ") " + isam::errorText(isam::FileSystemError));
            return 0;
        }
        // Works on a copy so that the caller's record gets its ID only once the add has succeeded.
        T copy = rec;
        copy.ID = high + 1;
        if (f->add(&copy) != isam::Ok) {
            says("Ошибка записи", "Запись не добавлена в файл учета СКЗИ.||Подробности: Add(" +
                                      label + ") " + f->errorText());
            return 0;
        }
        rec.ID = copy.ID;
        return copy.ID;
    }
    case kChange:
    case kDelete: {
        // The read makes this the current record for the put or remove that follows; its old
        // contents are not used. put writes the whole of rec, so the caller must pass a complete
        // record and not only the changed fields.
        T old{};
        old.ID = rec.ID;
        if (f->get(1, &old) != isam::Ok) {
            says("Ошибка чтения записи",
                 "Запись не найдена в файле учета СКЗИ: файл не изменен.||Подробности: get(" +
                     label + "," + info.idKey + ") " + f->errorText());
            return 1;
        }
        if (action == kChange) {
            if (f->put(&rec) != isam::Ok) {
                says("Ошибка записи",
                     "Изменения записи не записаны в файл учета СКЗИ.||Подробности: put(" + label +
                         ") " + f->errorText());
                return 0;
            }
        } else if (f->remove() != isam::Ok) {
            says("Ошибка удаления записи",
                 "Запись не удалена из файла учета СКЗИ.||Подробности: delete(" + label + ") " +
                     f->errorText());
            return 0;
        }
        return 1;
    }
    // Any other action writes nothing and gives 1, though the file has been opened by then.
    default:
        return 1;
    }
}

// The record is not const because an insert stores the new ID in it.
int32_t cSKZI_DB::mSaveStatus(ZN_SKZIStatus& rec, int32_t action) {
    return save(sfStatus, rec, action);
}
int32_t cSKZI_DB::mSaveSN(ZN_SKZISN& rec, int32_t action) {
    return save(sfSN, rec, action);
}
int32_t cSKZI_DB::mSaveAct(ZN_SKZIAct& rec, int32_t action) {
    return save(sfAct, rec, action);
}
int32_t cSKZI_DB::mSaveClient(ZN_SKZIClient& rec, int32_t action) {
    return save(sfClient, rec, action);
}
int32_t cSKZI_DB::mSaveProduct(ZN_SKZIProduct& rec, int32_t action) {
    return save(sfProduct, rec, action);
}

} // namespace tq
