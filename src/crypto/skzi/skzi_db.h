// cSKZI_DB: the register of cryptographic means (products, suppliers and clients, acts,
// licence serial numbers and their status periods), one global object gSKZI_DB.
//
// Its five data files are keyed-record files in the data folder, all encrypted at rest with
// one owner password: a setting of the installation, section "SKZI" key "Owner" of the
// secrets file beside the settings file (mode 0600, never an INI file), made there at random
// on the first start, as the journal's is. Identifiers are handed out as one above the highest the
// file ever held, so an identifier of a deleted record is never given to a new one (status
// periods that still name it cannot attach to a stranger).
//
// Every operation locks the register for its file work; its messages are shown after the
// lock is released. Results follow the runtime: 0 success for opens and reads; the saves
// return the new identifier (insert) or 1 (change, delete), 0 on failure.
#pragma once

#include "crypto/skzi/skzi_records.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq {

namespace isam {
class IsamFile;
}
class cXLS;
class SkziWindows;

class cSKZI_DB {
public:
    cSKZI_DB();
    ~cSKZI_DB();
    cSKZI_DB(const cSKZI_DB&) = delete;
    cSKZI_DB& operator=(const cSKZI_DB&) = delete;

    static constexpr int32_t kInsert = 1, kChange = 2, kDelete = 3;
    // 1 January 2222: the open end of a status period.
    static int32_t openEnd();

    cXLS* PCXLS = nullptr;
    int32_t INITED = 0;
    cstring<255> SZPATH;
    int32_t PFILEACCESS = 0;
    int32_t FOPENED_ACT = 0, FOPENED_PRODUCT = 0, FOPENED_CLIENT = 0, FOPENED_SN = 0,
            FOPENED_STATUS = 0;
    cstring<255> SZFN_ACT, SZFN_PRODUCT, SZFN_CLIENT, SZFN_SN, SZFN_STATUS;
    // The secrets file that holds the owner password; empty: "TQ_EXD.secrets" in the start
    // folder. The program sets it beside its settings file.
    cstring<255> SZSECRETSFILE;

    int mInit();
    int mCheckAccess(std::string_view action, std::string_view object);
    int mSetDataPath();

    int mOpenActFile();
    int mOpenProductFile();
    int mOpenClientFile();
    int mOpenSNFile();
    int mOpenStatusFile();
    int mOpenFiles();

    int mGetStatus(Queue<ZN_SKZIStatus>& q, int32_t id);
    int mGetSN(Queue<ZN_SKZISN>& q, int32_t id);
    int mGetAct(Queue<ZN_SKZIAct>& q, int32_t id);
    int mGetClient(Queue<ZN_SKZIClient>& q, int32_t id);
    int mGetProduct(Queue<ZN_SKZIProduct>& q, int32_t id);

    int mListStatus(Queue<ZN_SKZIStatus>& q);
    int mListStatusBySN(Queue<ZN_SKZIStatus>& q, int32_t idSN);
    int mListStatusByAct(Queue<ZN_SKZIStatus>& q, int32_t idAct);
    int mListSN(Queue<ZN_SKZISN>& q);
    int mListSNByAct(Queue<ZN_SKZISN>& q, int32_t idAct);
    int mListActByKind(Queue<ZN_SKZIAct>& q, int32_t kind);
    int mListClientByKind(Queue<ZN_SKZIClient>& q, int32_t kind, int32_t activeOnly);
    int mListProduct(Queue<ZN_SKZIProduct>& q, int32_t activeOnly);
    int mListStatusFull(Queue<QSKZIStatusFull>& q, int32_t idAct);

    // The record is the list's current entry; on insert its ID becomes the new identifier.
    int32_t mSaveStatus(ZN_SKZIStatus& rec, int32_t action);
    int32_t mSaveSN(ZN_SKZISN& rec, int32_t action);
    int32_t mSaveAct(ZN_SKZIAct& rec, int32_t action);
    int32_t mSaveClient(ZN_SKZIClient& rec, int32_t action);
    int32_t mSaveProduct(ZN_SKZIProduct& rec, int32_t action);

    int mStatusName(int32_t code, std::size_t capacity, char* buffer);
    static std::string statusName(int32_t code);

    // ---- Windows (skzi_browse.cpp) ------------------------------------------------------
    int32_t mBrowseProduct(int32_t id, int32_t activeOnly, bool select = false);
    int32_t mBrowseClient(int32_t id, int32_t kind, int32_t activeOnly, bool select = false);
    int32_t mBrowseClientIn(int32_t id, int32_t activeOnly);
    int32_t mBrowseStatus();
    int32_t mBrowseAct(int32_t kind);
    int32_t mBrowseActIn();
    int32_t mBrowseSN();
    int32_t mEditProduct(int32_t id, int32_t action);
    int32_t mEditClient(int32_t id, int32_t kind, int32_t action);
    int32_t mEditStatus(int32_t id, int32_t action, int32_t idAct, int32_t idSN);
    int32_t mEditAct(int32_t id, int32_t kind, int32_t action);
    int32_t mEditSN(int32_t id, int32_t action, int32_t idProduct, int32_t idAct);
    int32_t mImportSN(int32_t idAct);
    // The frame's "СКЗИ" menu entries.
    int32_t mProductsWindow(int32_t a = 0, int32_t b = 0);
    int32_t mSuppliersWindow(int32_t a = 0, int32_t b = 0);
    int32_t mAcceptanceActsWindow(int32_t a = 0, int32_t b = 0);
    int32_t mSerialNumbersWindow(int32_t a = 0, int32_t b = 0);
    int32_t mStatusWindow(int32_t a = 0, int32_t b = 0);

    // The owner password of the five files: the setting "Owner" of section "SKZI" of the
    // secrets file, made there at random once while none of the files exists. Empty, with the
    // reason in `problem`, when there is none to be had (no file is then opened or made).
    std::string ownerPassword(std::string& problem) const;

private:
    // Messages collected under the lock and shown once it is released.
    class Says;
    using Lock = std::unique_lock<std::recursive_mutex>;

    int mOpenFile(int file, Says& says);
    int mCreateFile(int file, Says& says);
    int openOne(int file);
    isam::IsamFile* ready(int file, Says& says);
    int32_t& opened(int file);
    cstring<255>& fileName(int file);

    template <class T> int getOne(int file, Queue<T>& q, int32_t id);
    template <class T> int listAll(int file, Queue<T>& q, int32_t activeOnly);
    template <class T>
    int listByKey(int file, const char* key, Queue<T>& q, const T& probe, int32_t activeOnly);
    template <class T> int32_t save(int file, T& rec, int32_t action);

    std::recursive_mutex m_;
    std::unique_ptr<isam::IsamFile> files_[sfCount];
    std::unique_ptr<cXLS> xls_;
};

extern cSKZI_DB gSKZI_DB;

} // namespace tq
