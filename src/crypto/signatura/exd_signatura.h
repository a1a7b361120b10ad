// cEXD_Signatura: the Signatura key-set profiles of the exchange half, kept in
// "EXD_Profiles.xml", their windows, and the signing and encryption a profile is tried out
// with. The exchange object holds the one instance (cEXD::PCEXD_SIGNATURA).
//
// Signing fails as a whole: mSetSign64 returns -1 and leaves an empty text when no signature
// was made or its Base64 form does not fit. Encryption for no recipient at all is refused
// before the library is asked. The profile file is written with XML escapes and read back
// with them decoded.
#pragma once

#include "crypto/signatura/exd_signatura_windows.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class tcIO;
class cXML;
class cSignatura;

struct GSPKI_KEYSET {
    cstring<31> TYPE;
    cstring<255> SZPSE, SZGDBM, SZLDAP;
    int32_t FLAGINIT = 0;
    int32_t FLAG = 0;
};
TQ_RECORD(GSPKI_KEYSET, TQ_FIELD(TYPE), TQ_FIELD(SZPSE), TQ_FIELD(SZGDBM), TQ_FIELD(SZLDAP),
          TQ_FIELD(FLAGINIT), TQ_FIELD(FLAG))

struct QSPKI_PROFILE {
    int32_t ID = 0;
    int32_t LSTYLE01 = 0;
    cstring<128> SZNAME;
    int32_t LSTYLE02 = 0;
    cstring<255> SZERROR;
    int32_t LSTYLEERR = 0;
    GSPKI_KEYSET GKEYSET;
    int32_t FENABLE = 0;
    int32_t FTEST = 0;
    int32_t LFLAG = 0;
};
TQ_RECORD(QSPKI_PROFILE, TQ_FIELD(ID), TQ_FIELD(LSTYLE01), TQ_FIELD(SZNAME), TQ_FIELD(LSTYLE02),
          TQ_FIELD(SZERROR), TQ_FIELD(LSTYLEERR), TQ_FIELD(GKEYSET), TQ_FIELD(FENABLE),
          TQ_FIELD(FTEST), TQ_FIELD(LFLAG))

class cEXD_Signatura {
public:
    // LFLAG bits.
    static constexpr int32_t kActive = 1, kLoadAtStart = 2, kDefault = 4, kForTesting = 8;
    // FLAGINIT bits.
    static constexpr uint32_t kNoCrlUpdate = 1, kShowExpiring = 2, kNoLdap = 4, kKeepKey = 8,
                              kNoSecretKey = 0xF0000000u;

    cEXD_Signatura();
    ~cEXD_Signatura();
    cEXD_Signatura(const cEXD_Signatura&) = delete;
    cEXD_Signatura& operator=(const cEXD_Signatura&) = delete;

    int mInit();
    int mKill();
    int mLoadProfiles(bool reload);
    int mSaveProfiles();
    int mEditProfile(int mode, std::size_t pos = 0);
    int mViewKeys(std::string_view pse, uint32_t flags, std::string_view gdbm);
    int mTest(std::string_view pse, uint32_t flags, std::string_view gdbm);
    // 1 when the handle holds a context (it did, or one was made), else 0.
    int mGetContext(int32_t& ctx, std::string_view pse, std::string_view gdbm, uint32_t flags);
    // The detached signature of the data as Base64 into `out` (capacity `outSize`, the zero
    // included): 0, or -1 after the message when it was not made or does not fit (`out` is
    // then empty).
    int mSetSign64(int32_t ctx, const void* data, int32_t length, int pkcs7, char* out,
                   std::size_t outSize);
    // The encryption of a tcIO heap block for the certificates of the kind's recipient OID: 0
    // (block and length now describe library memory, freed with VCERT_FreeMem), or the
    // library's code (the block is left as it was).
    int32_t mEncryptViaFindCert(int32_t ctx, char*& block, int32_t& length, int pkcs7, int kind);
    int mFreeContext(int32_t& ctx);
    // 1 when the manager is ready, else 0.
    int mLoadSignatura();

    // The recipient OID of a kind (1 ЦБ, 2 ФС, 3 ЦИТ, 4 ЦБ отчеты).
    static const char* recipientOid(int kind);
    // FLAGINIT from the five boxes (kNoLdap always set).
    static uint32_t flagInitFromBoxes(bool noCrlUpdate, bool showExpiring, bool keepKey,
                                      bool noSecretKey);
    // "Да" of the profile window: the record added (1), replacing the one at pos (2), that one
    // deleted (3) or nothing (4); the file written and read back.
    int applyProfile(int mode, std::size_t pos, const QSPKI_PROFILE& rec);
    // The profile of a new record: ID = number of records + 1, type "EXD".
    QSPKI_PROFILE newProfile(std::size_t pos) const;
    // "Выполнить" of the test window: a context for the key set, the sample signed into
    // `sign64`, and encrypted for the chosen recipient kind (0: none) into `encrypted` (the
    // text up to its first zero byte, 6,024 characters at most); the context is released.
    struct TestValues {
        std::string pse, gdbm;
        uint32_t flags = 0;
        std::string sample;
        int kind = 1;
        std::string sign64;
        std::string encrypted;
        int32_t encryptedLength = 0;
        int32_t ctx = 0;
    };
    int mTestRun(TestValues& v);

    // ---- Fields ------------------------------------------------------------------------------
    tcIO* PCIO = nullptr;
    cXML* PCXML = nullptr;
    cSignatura* PCSIGNATURA = nullptr;
    int32_t FSIGNATURALOADED = 0;
    cstring<255> INIFILE;
    int32_t HCTX = 0;
    cstring<255> SZSPKI_PROFILES;
    Queue<QSPKI_PROFILE>* PQSPKI_PROFILES = nullptr;
    uint8_t INIT = 0;
};

} // namespace tq
