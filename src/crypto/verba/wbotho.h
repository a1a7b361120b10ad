// tcWBotho: the binding of Verba-OW ("wbotho.dll"): signing, checking, encryption and
// decryption of memory blocks and files, key carriers and driver slots, public-key
// directories and key generation.
//
// Blocks are std::string and grow as needed: a signature or an envelope never depends on
// reserve bytes the caller guessed. The key utility is a setting run with an argument
// vector at initialisation only.
#pragma once

#include "crypto/verba/verba_records.h"
#include "crypto/verba/verba_windows.h"
#include "platform/crypto/verba_api.h"
#include "platform/dyn.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tq {

class tcWBotho {
public:
    tcWBotho();
    ~tcWBotho();
    tcWBotho(const tcWBotho&) = delete;
    tcWBotho& operator=(const tcWBotho&) = delete;

    // 0 ready (also when already), -1 library not loaded, -2 a required entry missing.
    int mInit();
    int mKill();
    int mCryptoInitOnce();
    int mSignInitOnce();
    int mCryptoDoneOnce();
    int mSignDoneOnce();
    int mCryptoSignDone();
    // Runs the key utility (SZASRKEYW with SZASRKEYWPARAM as its argument) and waits.
    int mRunAsrKeyW();
    // "name|text" of a library code, cut to `capacity` - 1.
    static std::string mGetErrorText(int code, std::size_t capacity = 1024);
    int mShowError(int code, std::string_view first, std::string_view second);
    int mShowErrorStr(int code, std::string_view context, std::string_view method);

    // ---- Wrappers (-99 after the missing-entry box when an entry is not resolved) -------------
    // Appends one signature to the block.
    int mSignMemEx(std::string& block, std::string_view signerId);
    int mCheckMemSign(std::string_view block, std::vector<verba::SignCheck>& results);
    int mGetMemSignInfo(std::string_view block, std::vector<verba::Signer>& signers);
    int mCheckMemSeparateEx(std::string_view data, std::string_view signature,
                            const std::vector<std::string>& openKeys,
                            std::vector<verba::SignCheck>& results);
    // The block without its signatures.
    int mDel_Mem_Sign(std::string& block);
    int mSignMemSeparateEx(std::string_view data, std::string& signature, std::string& signer);
    int mCheckMemSeparate(std::string_view data, std::string_view signature,
                          std::vector<verba::SignCheck>& results);
    // Encrypts the block for the recipients' open keys (512-byte ExtractKey outputs).
    int mEnCryptMemEx(std::string& block, std::string_view senderId,
                      const std::vector<std::string>& openKeys);
    int mEnCryptFileEx(std::string_view in, std::string_view out, std::string_view senderId,
                       const std::vector<std::string>& openKeys);
    int mDeCryptFileEx(std::string_view in, std::string_view out, std::string_view ownId,
                       const std::string& senderKey);
    // Decrypts the block in place, with no file on the way.
    int mDeCryptMemEx(std::string& block, std::string_view ownId, const std::string& senderKey);
    // Recipient key identifiers (number as four digits followed by the series).
    int mGetCryptKeysF(std::string_view file, std::vector<std::string>& recipients);
    int mGetCryptKeysM(std::string_view block, std::vector<std::string>& recipients);
    int mGetFileSenderID(std::string_view file, std::string& senderId);
    int mGetMemSenderID(std::string_view block, std::string& senderId);
    int mGetFileSignInfo(std::string_view file, std::vector<verba::Signer>& signers);
    int mCheck_file_sign_ex(std::string_view file, const std::vector<std::string>& openKeys,
                            std::vector<verba::SignCheck>& results);
    int mDelSign(std::string_view file);
    int mExtractKey(std::string_view baseDir, std::string_view keyId, std::string& openKey);
    int mGetAlias(std::string_view baseDir, std::string_view keyId, std::string& alias);
    int mGetKeyID(std::string_view device, std::string& keyId, char kind);
    int mInitKey(std::string_view device, std::string_view keyId);
    int mResetKeyEx(std::string_view keyId);
    int mGetDrvInfo(std::vector<verba::Slot>& slots);
    int mSprList(std::string_view baseDir, std::string_view series, char kind,
                 std::vector<std::string>& ids);
    int mAddOpenKey(std::string_view folder, std::string_view record, char kind);
    int mSignSpr(std::string_view device, std::string_view series, std::string_view ownId,
                 char kind);
    int mGenKeys(std::string_view device, int mode, std::string_view keyNumber,
                 std::string& signaturePublic, std::string& encryptionPublic,
                 std::string_view attributes);
    int mVerba_Key_Set(std::string_view device, int mode, std::string_view hdPath,
                       std::string_view keyNumber);

    // ---- Key carriers and driver slots ------------------------------------------------------
    int mReadSlots();
    int mFillqCryptSign();
    // Loads the carrier's keys into a slot (asks for the carrier unless FNOTASKKEYDEV).
    int mLoadInSlot();
    int mResetKeys(int slot);
    int mGetFlopKey(std::string& encryptionId, std::string& signatureId, bool quiet);
    // The used slots into the caller's records, the slot's fields into the like-named fields;
    // -1 when GetDrvInfo fails.
    template <class T> int mDrvInfo2Queue(Queue<T>& q);
    // The slot keys for drop-down lists: the first two fields of each record take the
    // identifier and the description; -1 when mInit fails.
    template <class E, class S> int mGetSlotKeyLists(Queue<E>& crypt, Queue<S>& sign);
    // The key window; -1 when mInit fails (no window then).
    int mViewKeys();

    // ---- Public-key directories ----------------------------------------------------------------
    int mLoadOpenKeyDir(std::string_view baseDir, Queue<qVerbaKeyCache>& cache,
                        std::string_view keyId);
    int mKeyFile2Queues(std::string_view fileName, Queue<qVerbaKeyExt>& crypt,
                        Queue<qVerbaKeyExt>& sign);
    int mScanKeyDirsEx(const std::vector<std::string>& folders, Queue<qVerbaKeyExt>& crypt,
                       Queue<qVerbaKeyExt>& sign, int type);
    // Adds one record of a key file to the base folder's directory after the operator saw
    // its fingerprint: 1 added, 0 not (missing file, record, refusal or library error).
    int mAddOpenKeyFromFile(std::string_view baseDir, int recordNumber, int kind,
                            std::string_view fileName);
    // 1-based number of the first record of a key file with that identifier, 0 when none.
    static int keyRecordNumber(std::string_view fileName, std::string_view keyId);
    // The slots beside the key files of the folders; -1 when mInit fails.
    int mViewSlotsAndDirs(const std::vector<std::string>& folders);
    // The import window for signature (kind 1, ".lfx") or encryption keys (kind 2, ".pub"):
    // the result of the last import, 0 when none was made or the kind is another.
    int mImportKeyWindow(std::string& baseDir, int kind);

    // ---- Key generation --------------------------------------------------------------------
    int mCreateKeys(GGK& g);

    // ---- Fields ------------------------------------------------------------------------------
    uint8_t INIT = 0;
    cstring<255> DLLNAME;
    dyn::Handle DLLHANDLE = nullptr;
    int32_t LVERMAJOR = 0;
    int32_t BCRYPTINIT = 0, BSIGNINIT = 0, BSIGNLOGIN = 0;
    Queue<qVerbaSlotKeys> PQKEYSINSLOT;
    Queue<qVerbaKey> PQCRYPT, PQSIGN;
    Queue<qVerbaDev> PQKEYDEV;
    Queue<qVerbaKeyCache> PQKEYCACHE;
    cstring<31> SZKEY_DEV;
    cstring<255> SZVDPATH;
    int32_t FNOTASKKEYDEV = 0;
    cstring<255> SZBASEDIR;
    cstring<255> SZSECRETDIR;
    cstring<255> SZASRKEYW; // the key utility; empty: none is run
    cstring<31> SZASRKEYWPARAM;
    int32_t FOEM = 0;

private:
    struct Table;
    Table* fa_;
    bool slot(void* p, const char* entry) const;
    void takeRecipients(uint16_t* numbers, int32_t n, const char* series,
                        std::vector<std::string>& recipients);
};

template <class T> int tcWBotho::mDrvInfo2Queue(Queue<T>& q) {
    q.free();
    std::vector<verba::Slot> used;
    if (mGetDrvInfo(used) != 0)
        return -1;
    const RecordDesc& d = descriptor<T>();
    for (const verba::Slot& s : used) {
        T r{};
        d.set(&r, "NUM", std::string(s.NUM, strnlen(s.NUM, sizeof s.NUM)));
        d.set(&r, "NUMP", std::string(s.NUMP, strnlen(s.NUMP, sizeof s.NUMP)));
        d.set(&r, "KEYS_STATUS", std::to_string(s.KEYS_STATUS));
        d.set(&r, "VERSION_HIGH", std::to_string(s.VERSION_HIGH));
        d.set(&r, "VERSION_LOW", std::to_string(s.VERSION_LOW));
        d.set(&r, "KEYSLOTNUMBER", std::to_string(s.KEYSLOTNUMBER));
        q.add(r);
    }
    return 0;
}

template <class E, class S> int tcWBotho::mGetSlotKeyLists(Queue<E>& crypt, Queue<S>& sign) {
    if (mInit() != 0)
        return -1;
    crypt.free();
    sign.free();
    mReadSlots();
    auto add = [](auto& q, const cstring<13>& id, const cstring<81>& descr) {
        using R = typename std::decay_t<decltype(q)>::value_type;
        const RecordDesc& d = descriptor<R>();
        R r{};
        d.set(&r, 1, id.view());
        d.set(&r, 2, descr.view());
        q.add(r);
    };
    for (const qVerbaSlotKeys& k : PQKEYSINSLOT) {
        if (!k.NUM.empty())
            add(crypt, k.NUM, k.QSZNUM);
        if (!k.NUMP.empty())
            add(sign, k.NUMP, k.QSZNUMP);
    }
    return 0;
}

} // namespace tq
