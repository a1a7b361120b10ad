/*
 * Keeps a list of key-set profiles in step with an XML file and uses a key set to sign and encrypt
 * through the Signatura library. Three nested readers turn the file into plain records, which
 * mLoadProfiles copies into the queue; mSaveProfiles writes the queue back, and applyProfile runs
 * both after an edit. Library work starts with mLoadSignatura, then needs a context from
 * mGetContext, which is handed to the signing and encryption calls and given back with
 * mFreeContext. mTestRun walks that whole path once. Memory the library returns must go back to
 * the library, not to the tcIO heap.
 */
#include "crypto/signatura/exd_signatura.h"

#include "common/tcio.h"
#include "common/xml.h"
#include "crypto/signatura/signatura.h"
#include "crypto/signatura/spki1.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace tq {

namespace {

// Text without leading digits gives 0, which readProfileList takes as "no ID". A minus sign is
// accepted, and FLAGINIT needs that: with kNoSecretKey set the value is negative as int32_t, so
// 0xF0000004 is stored in the file as -268435452.
int32_t number(std::string_view s) {
    std::string t(trim(s));
    return static_cast<int32_t>(std::strtol(t.c_str(), nullptr, 10));
}

struct ReadProfile {
    int32_t id = 0;
    std::string name;
    int32_t flag = 0;
    std::string type, pse, gdbm, ldap;
    int32_t flagInit = 0, keyFlag = 0;
};

// Undoes the escapes that cXML::attribute puts in on saving. Callers cut the text to length only
// after this, so a cut cannot fall inside an entity.
std::string valueOf(const tqXML& q, std::size_t pos) {
    return cXML::decodeEntities(q[pos].value());
}

// The element reader's walk: every entry one level below the element at `pos` goes to
// `take` (which returns false for a tag it does not know); `pos` ends on the element's last
// entry.
template <class Take>
int readElement(const tqXML& q, std::size_t& pos, std::string_view element, Take take) {
    // -1 means there is no entry at `pos`, -2 that another element stands there; in both cases
    // `pos` stays where it was.
    if (!q.has(pos))
        return -1;
    if (q.name(pos) != element) {
        message("Файл не прочитан",
                "Файл не прочитан: на месте элемента \"" + std::string(q.name(pos)) +
                    "\" ожидается элемент \"" + std::string(element) +
                    "\".||Подробности: Ожидаем " + std::string(element));
        return -2;
    }
    int depth = q[pos].level();
    std::size_t p = pos + 1;
    while (q.has(p) && q[p].level() > depth) {
        XmlKind k = q.kind(p);
        // Deeper entries belong to a nested element and are left to its own reader; entries of
        // other kinds, such as plain text, are passed over silently.
        if (q[p].level() == depth + 1 && (k == XmlKind::Element || k == XmlKind::Attribute)) {
            std::size_t at = p;
            // `take` gets `p` by reference so that a nested reader can move it. With KeySet at 7
            // and its six attributes at 8 to 13, readKeySet leaves `p` at 13 and the increment
            // below goes on at 14.
            if (!take(p))
                message("Профили Сигнатуры",
                        "Неизвестный элемент файла профилей " + std::string(q.name(at)) +
                            ": он пропущен.||Подробности: " + std::string(element) + "|" +
                            std::string(q.name(at)));
            if (p == at) // a plain value or an unknown element: step over its subtree
                p = q.subtreeEnd(at);
        }
        ++p;
    }
    // The loop stops one entry past the element. Stepping back keeps the promise to the calling
    // reader, whose own increment would otherwise skip the next sibling.
    pos = p - 1;
    return 0;
}

// The cuts to 31 and 255 characters match the capacities declared for the GSPKI_KEYSET fields
// these values end up in.
int readKeySet(const tqXML& q, std::size_t& pos, ReadProfile& r) {
    return readElement(q, pos, "KeySet", [&](std::size_t& p) {
        std::string_view tag = q.name(p);
        std::string v = valueOf(q, p);
        if (tag == "Type")
            r.type = v.substr(0, 31);
        else if (tag == "PSE")
            r.pse = v.substr(0, 255);
        else if (tag == "GDBM")
            r.gdbm = v.substr(0, 255);
        else if (tag == "LDAP")
            r.ldap = v.substr(0, 255);
        else if (tag == "FlagINIT")
            r.flagInit = number(v);
        else if (tag == "Flag")
            r.keyFlag = number(v);
        else
            return false;
        return true;
    });
}

int readProfile(const tqXML& q, std::size_t& pos, ReadProfile& r) {
    return readElement(q, pos, "ProFile", [&](std::size_t& p) {
        std::string_view tag = q.name(p);
        if (tag == "ID")
            r.id = number(valueOf(q, p));
        else if (tag == "Name")
            r.name = valueOf(q, p).substr(0, 64);
        else if (tag == "Flag")
            r.flag = number(valueOf(q, p));
        else if (tag == "KeySet" && q.kind(p) == XmlKind::Element)
            readKeySet(q, p, r);
        else
            return false;
        return true;
    });
}

int readProfileList(const tqXML& q, std::size_t& pos, std::string& version,
                    std::vector<ReadProfile>& out) {
    return readElement(q, pos, "ProFileList", [&](std::size_t& p) {
        std::string_view tag = q.name(p);
        if (tag == "Version") {
            version = valueOf(q, p).substr(0, 31);
        } else if (tag == "ProFile" && q.kind(p) == XmlKind::Element) {
            ReadProfile r;
            readProfile(q, p, r);
            // A profile whose ID is absent, zero or not a number is dropped without a message.
            if (r.id != 0)
                out.push_back(std::move(r));
        } else {
            return false;
        }
        return true;
    });
}

} // namespace

cEXD_Signatura::cEXD_Signatura() = default;

cEXD_Signatura::~cEXD_Signatura() {
    mKill();
}

// Can be called repeatedly: the methods that need the profile list or the helpers call it first,
// and after the first run it returns at once. An INIFILE set by the owner beforehand is kept; the
// default name fills in only an empty one.
int cEXD_Signatura::mInit() {
    if (INIT)
        return 0;
    if (INIFILE.empty())
        INIFILE = "zn_exd_signatura.ini";
    if (!PCIO) {
        PCIO = new tcIO;
        PCIO->mInit();
    }
    if (!PCXML) {
        PCXML = new cXML;
        PCXML->mInit();
    }
    if (!PQSPKI_PROFILES)
        PQSPKI_PROFILES = new Queue<QSPKI_PROFILE>;
    INIT = 1;
    return 0;
}

// Releases what the object owns and clears each pointer and flag, so a second call does nothing
// and a later mInit builds everything anew. The destructor relies on this.
int cEXD_Signatura::mKill() {
    if (!INIT)
        return 0;
    if (PCIO)
        PCIO->mKill();
    delete PCIO;
    PCIO = nullptr;
    if (PCXML)
        PCXML->mKill();
    delete PCXML;
    PCXML = nullptr;
    if (PCSIGNATURA) {
        // The context must go before the manager, because mFreeContext reaches the library through
        // PCSIGNATURA.
        if (FSIGNATURALOADED)
            mFreeContext(HCTX);
        PCSIGNATURA->mKill();
        delete PCSIGNATURA;
        PCSIGNATURA = nullptr;
    }
    FSIGNATURALOADED = 0;
    delete PQSPKI_PROFILES;
    PQSPKI_PROFILES = nullptr;
    INIT = 0;
    return 0;
}

// The library is loaded on first need, not in mInit, so profiles can be edited without it. After a
// failure the manager object stays and the next call tries its mInit again.
int cEXD_Signatura::mLoadSignatura() {
    if (FSIGNATURALOADED)
        return 1;
    if (!PCSIGNATURA)
        PCSIGNATURA = new cSignatura;
    if (PCSIGNATURA->mInit() == 0) {
        FSIGNATURALOADED = 1;
        return 1;
    }
    FSIGNATURALOADED = 0;
    return 0;
}

// With `reload` false a non-empty list is returned as it stands, without looking at the file. With
// `reload` true the list is emptied first, so a missing file leaves it empty rather than holding
// old records.
int cEXD_Signatura::mLoadProfiles(bool reload) {
    mInit();
    if (reload)
        PQSPKI_PROFILES->free();
    if (!PQSPKI_PROFILES->empty())
        return 0;
    if (SZSPKI_PROFILES.empty())
        SZSPKI_PROFILES = "EXD_Profiles.xml";
    if (!fs::exists(SZSPKI_PROFILES.view()))
        return 0;
    tqXML q;
    PCXML->mXML_NextFile(q, SZSPKI_PROFILES.view());
    std::size_t pos = q.find("ProFileList");
    std::string version;
    std::vector<ReadProfile> read;
    // Position 0 means the element was not found; entries are counted from 1, as in the queues.
    if (pos && q.kind(pos) == XmlKind::Element)
        readProfileList(q, pos, version, read);
    // Fields the file does not carry, such as SZERROR, FENABLE and FTEST, start from their
    // defaults after each load.
    for (const ReadProfile& r : read) {
        QSPKI_PROFILE p;
        p.ID = r.id;
        p.SZNAME = r.name;
        p.LFLAG = r.flag;
        p.GKEYSET.TYPE = r.type;
        p.GKEYSET.SZPSE = r.pse;
        p.GKEYSET.SZGDBM = r.gdbm;
        p.GKEYSET.SZLDAP = r.ldap;
        p.GKEYSET.FLAGINIT = r.flagInit;
        p.GKEYSET.FLAG = r.keyFlag;
        PQSPKI_PROFILES->add(p);
    }
    PCXML->mFreeQueue(q);
    return 0;
}

int cEXD_Signatura::mSaveProfiles() {
    mInit();
    // An empty list is stored as no file at all, which mLoadProfiles reads back as an empty list.
    // Deleting the last profile therefore survives the reload in applyProfile.
    if (PQSPKI_PROFILES->empty()) {
        (void)fs::removeFile(SZSPKI_PROFILES.empty() ? std::string_view("EXD_Profiles.xml")
                                                     : SZSPKI_PROFILES.view());
        return 0;
    }
    if (SZSPKI_PROFILES.empty())
        SZSPKI_PROFILES = "EXD_Profiles.xml";
    std::string out = "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n";
    out += "<ProFileList" + cXML::attribute("Version", "1") + ">\r\n";
    for (std::size_t i = 1; i <= PQSPKI_PROFILES->records(); ++i) {
        const QSPKI_PROFILE& r = (*PQSPKI_PROFILES)[i];
        out += "  <ProFile" + cXML::attribute("ID", std::to_string(r.ID)) + cXML::attribute("Name", r.SZNAME.view()) +
               cXML::attribute("Flag", std::to_string(r.LFLAG)) + ">\r\n";
        // Only the key set type "EXD" is written. A record of another type keeps its ID, name and
        // flag in the file but loses its key set, and the operator is told; an empty type is left
        // out without a message.
        if (r.GKEYSET.TYPE.view() == "EXD") {
            out += "    <KeySet" + cXML::attribute("Type", "EXD") + cXML::attribute("PSE", r.GKEYSET.SZPSE.view()) +
                   cXML::attribute("GDBM", r.GKEYSET.SZGDBM.view()) + cXML::attribute("LDAP", r.GKEYSET.SZLDAP.view()) +
                   cXML::attribute("FlagINIT", std::to_string(r.GKEYSET.FLAGINIT)) +
                   cXML::attribute("Flag", std::to_string(r.GKEYSET.FLAG)) + ">\r\n";
            out += "    </KeySet>\r\n";
        } else if (!r.GKEYSET.TYPE.empty()) {
            message("Профиль СВК не записан полностью",
                    "Набор ключей вида \"" + r.GKEYSET.TYPE.str() +
                        "\" не распознан и в профиль не записан: ожидается вид \"EXD\".");
        }
        out += "  </ProFile>\r\n";
    }
    out += "</ProFileList>\r\n";
    // A failed write is shown to the operator but not returned: the result is 0 either way, so a
    // caller cannot tell from it.
    if (!fs::writeAtomic(SZSPKI_PROFILES.view(), out).ok())
        message("", "Ошибка записи файла " + SZSPKI_PROFILES.str());
    return 0;
}

// The bits are independent and simply joined. For example noCrlUpdate and keepKey give 1 + 8, and
// the fixed kNoLdap adds 4, making 13, the same value newProfile starts with.
uint32_t cEXD_Signatura::flagInitFromBoxes(bool noCrlUpdate, bool showExpiring, bool keepKey,
                                           bool noSecretKey) {
    return (noCrlUpdate ? kNoCrlUpdate : 0u) | (showExpiring ? kShowExpiring : 0u) | kNoLdap |
           (keepKey ? kKeepKey : 0u) | (noSecretKey ? kNoSecretKey : 0u);
}

// A valid `pos` makes the record there the template, so its name and key paths are carried over;
// any other `pos`, 0 included, starts from a blank record. The ID, type and FLAGINIT are then
// overwritten in both cases: with three records the new ID is 4.
QSPKI_PROFILE cEXD_Signatura::newProfile(std::size_t pos) const {
    QSPKI_PROFILE r;
    if (PQSPKI_PROFILES && pos >= 1 && pos <= PQSPKI_PROFILES->records())
        r = (*PQSPKI_PROFILES)[pos];
    r.ID = static_cast<int32_t>(PQSPKI_PROFILES ? PQSPKI_PROFILES->records() : 0) + 1;
    r.GKEYSET.TYPE = "EXD";
    r.GKEYSET.FLAGINIT = static_cast<int32_t>(kNoCrlUpdate | kNoLdap | kKeepKey);
    return r;
}

// Positions count from 1. A replace or delete with `pos` out of range changes nothing in the list,
// yet the save and reload still run.
int cEXD_Signatura::applyProfile(int mode, std::size_t pos, const QSPKI_PROFILE& rec) {
    mInit();
    Queue<QSPKI_PROFILE>& q = *PQSPKI_PROFILES;
    bool at = pos >= 1 && pos <= q.records();
    if (mode == 1)
        q.add(rec);
    else if (mode == 2 && at)
        q[pos] = rec;
    else if (mode == 3 && at)
        q.del(pos);
    mSaveProfiles();
    // Reading the file back makes the list show what is really on disk: after a failed write the
    // edit does not linger in memory. References into the queue taken before this call must not be
    // used afterwards.
    mLoadProfiles(true);
    return 0;
}

// Only opens the bound window; with none bound the call does nothing visible and still returns 0.
int cEXD_Signatura::mEditProfile(int mode, std::size_t pos) {
    mInit();
    if (ExdSignaturaWindows* w = ExdSignaturaWindows::bound())
        w->editProfile(*this, mode, pos);
    return 0;
}

int cEXD_Signatura::mViewKeys(std::string_view pse, uint32_t flags, std::string_view gdbm) {
    if (!mLoadSignatura())
        return 0;
    return PCSIGNATURA->mViewKeys(pse, flags, gdbm);
}

int cEXD_Signatura::mTest(std::string_view pse, uint32_t flags, std::string_view gdbm) {
    if (!mLoadSignatura())
        return 0;
    if (ExdSignaturaWindows* w = ExdSignaturaWindows::bound())
        w->test(*this, pse, flags, gdbm);
    return 0;
}

int cEXD_Signatura::mGetContext(int32_t& ctx, std::string_view pse, std::string_view gdbm,
                                uint32_t flags) {
    if (!mLoadSignatura())
        return 0;
    // A context already held is kept and the key set and flags passed in are ignored. To change to
    // another key set, call mFreeContext first.
    if (ctx)
        return 1;
    // The limit of 255 includes the prefix, so 242 characters are left for the key path here and
    // 248 for the store path below. Both strings must outlive the library call, since `lp` holds
    // only pointers into them.
    std::string psePath = ("pse://signed/" + std::string(pse)).substr(0, 255);
    std::string storePath = ("file://" + std::string(gdbm)).substr(0, 255);
    spki::LocalParam lp;
    lp.SIZE = 24;
    lp.FLAG = flags;
    lp.PSE = psePath.c_str();
    lp.LOCALSTORE = storePath.c_str();
    int32_t rc = PCSIGNATURA->PCSPKI1->mVCERT_InitializeEx(1, &lp, &ctx);
    if (rc == 0)
        return 1;
    // Zero is the mark for "no context"; clearing it keeps the next call from taking a leftover
    // value for a live one.
    ctx = 0;
    message("Ошибка СКЗИ", "Контекст Сигнатуры не создан: ключи не показаны.||Подробности: Err - "
                           "get context " +
                               std::to_string(rc));
    return 0;
}

int cEXD_Signatura::mSetSign64(int32_t ctx, const void* data, int32_t length, int pkcs7, char* out,
                               std::size_t outSize) {
    // Done before any check that can return, so a caller may ignore the result and just look at
    // the text, as mTestRun does.
    if (out && outSize)
        out[0] = 0; // never an earlier signature
    mInit();
    if (!mLoadSignatura() || !out || outSize == 0)
        return -1;
    cSPKI1& s = *PCSIGNATURA->PCSPKI1;
    spki::SignParam sp;
    sp.FLAG = pkcs7 ? 3 : 2;
    spki::Blob in;
    in.LEN = length;
    in.BUF = static_cast<uint8_t*>(const_cast<void*>(data));
    spki::Blob res;
    int32_t rc = s.mVCERT_SignMem(ctx, &sp, &in, nullptr, &res);
    if (rc != 0) {
        std::string t =
            ("Подпись не выполнена! Ошибка " + std::to_string(rc) + " " + s.mGetErrorText(rc))
                .substr(0, 1024);
        PCSIGNATURA->mTrace(t, rc);
        message("Подпись не выполнена", t);
        return -1;
    }
    int64_t need = spki::encodedLength(res.LEN);
    // The size is checked before encoding because mVCERT_EncodeMem is not given the capacity of
    // `out`. One character is kept for the closing zero: a buffer of 16,384 takes at most 16,383
    // characters of Base64.
    if (need < 0 || static_cast<uint64_t>(need) + 1 > outSize) {
        s.mVCERT_FreeMem(ctx, res.BUF);
        std::string t = "Подпись не выполнена! Длина подписи в base64 " + std::to_string(need) +
                        " больше " + std::to_string(outSize - 1);
        PCSIGNATURA->mTrace(t, -1);
        message("Подпись не выполнена", t);
        return -1;
    }
    int32_t n = s.mVCERT_EncodeMem(out, res.BUF, res.LEN);
    // From a successful mVCERT_SignMem on, the signature is library memory and is released on each
    // path: above when it does not fit, here whether or not the encoding worked.
    s.mVCERT_FreeMem(ctx, res.BUF);
    if (n < 0) {
        out[0] = 0;
        message("Подпись не выполнена",
                "Подпись не переведена в Base64.||Подробности: Error mVCERT_EncodeMem");
        return -1;
    }
    return 0;
}

const char* cEXD_Signatura::recipientOid(int kind) {
    switch (kind) {
    case 4:
        return "1.3.6.1.4.1.10244.7.1.1.26.2";
    case 2:
        return "1.3.3.6.1.4.1.1244.7.1.1.25.1";
    case 3:
        return "1.3.3.6.1.4.1.1244.7.1.1.25.2";
    default:
        return "1.3.6.1.4.1.10244.7.1.1.25.6";
    }
}

// Finds the certificates by the extended key usage that stands for `kind`, then encrypts for every
// one found. Without a loaded library or a context it returns 0 with the block untouched, so 0
// alone does not prove that the block was replaced.
int32_t cEXD_Signatura::mEncryptViaFindCert(int32_t ctx, char*& block, int32_t& length, int pkcs7,
                                            int kind) {
    if (!mLoadSignatura() || !ctx)
        return 0;
    cSPKI1& s = *PCSIGNATURA->PCSPKI1;
    const char* oid = recipientOid(kind);
    const char* oids[1] = {oid};
    spki::FindParam fp;
    fp.FLAG = 2;
    fp.GCERTTEMPLATE.FIELDS = spki::kFieldExtKeyUsage;
    fp.GCERTTEMPLATE.EXTKEYUSAGE_NUM = 1;
    fp.GCERTTEMPLATE.PEXTKEYUSAGE = oids;
    fp.INFO = 0x7FFFF;
    spki::FindResult fr;
    int32_t rc = s.mVCERT_FindCert(ctx, &fp, &fr);
    if (rc != 0) {
        message("Сертификат не найден",
                "Сертификат с назначением \"" + std::string(oid) +
                    "\" не найден в справочнике сертификатов: проверьте справочник "
                    "сертификатов в настройках.|" +
                    s.mGetErrorText(rc) + "||Подробности: Ошибка mVCERT_FindCert " +
                    std::to_string(rc));
        s.mVCERT_FreeFindResult(&fr);
        return rc;
    }
    // Copies of the subjects for the trace, each cut to 128 characters; certificates without a
    // subject are left out, so there may be fewer lines than recipients.
    std::vector<std::string> subjects;
    for (int32_t i = 0; fr.PCERT && i < fr.NUM; ++i)
        if (fr.PCERT[i].SUBJECT)
            subjects.push_back(std::string(fr.PCERT[i].SUBJECT).substr(0, 128));
    if (fr.NUM <= 0) {
        // Encryption for nobody would make a message no one can read: refused here.
        rc = spki::kErrNoRecipient;
    } else {
        spki::EncryptParam ep;
        ep.FLAG = pkcs7 ? 1 : 0;
        if (pkcs7)
            PCSIGNATURA->mTrace("Формат PKCS#7", 0);
        ep.RECEIVER_NUM = fr.NUM;
        // The recipients point into the find result, which therefore must not be freed until the
        // encryption has ended.
        ep.PRECEIVERS = fr.PCERT;
        spki::Blob in;
        in.LEN = length;
        in.BUF = reinterpret_cast<uint8_t*>(block);
        spki::Blob res;
        rc = s.mVCERT_EncryptMem(ctx, &ep, &in, &res);
        if (rc == 0) {
            // The plain block is given up only after success, because `in` points to it during the
            // call and on failure the caller still owns it.
            if (PCIO)
                PCIO->mHeapFree(block);
            block = reinterpret_cast<char*>(res.BUF);
            length = res.LEN;
            PCSIGNATURA->mTrace(
                "Данне зашифрованы! Кол-во получателей: " + std::to_string(fr.NUM) + ":", 0);
            for (const std::string& subj : subjects)
                PCSIGNATURA->mTrace("  " + subj, 0);
        }
    }
    if (rc != 0) {
        std::string why = std::to_string(rc) + " " + s.mGetErrorText(rc);
        PCSIGNATURA->mTrace("cSignatura_Encrypt_viaFindCert Ошибка шифрования " + why, 101);
        message("Ошибка шифрования", "Ошибка шифрования " + why +
                                          "||Подробности: cSignatura_Encrypt_viaFindCert");
    }
    s.mVCERT_FreeFindResult(&fr);
    return rc;
}

// Takes the handle by reference and zeroes it, so freeing twice is harmless and mGetContext will
// make a new context next time.
int cEXD_Signatura::mFreeContext(int32_t& ctx) {
    if (PCSIGNATURA && ctx) {
        if (PCSIGNATURA->PCSPKI1)
            PCSIGNATURA->PCSPKI1->mVCERT_Uninitialize(ctx);
        ctx = 0;
    }
    return 0;
}

int cEXD_Signatura::mTestRun(TestValues& v) {
    if (!mLoadSignatura())
        return 0;
    // Starts with an empty trace so that it shows this run alone.
    if (PCSIGNATURA->PQTRACE)
        PCSIGNATURA->PQTRACE->free();
    if (!mGetContext(v.ctx, v.pse, v.gdbm, v.flags))
        return 0;
    std::string sample = v.sample.substr(0, 1024);
    // Room for a GOST signature with its certificate (about 1,100 characters in Base64).
    std::vector<char> sig(16384, 0);
    // The result is not checked: after a failure `sig` is empty, and the encryption below is still
    // tried. The call also runs mInit, which makes the PCIO used next.
    mSetSign64(v.ctx, sample.data(), static_cast<int32_t>(sample.size()), 1, sig.data(),
               sig.size());
    v.sign64 = sig.data();
    if (v.kind >= 1) {
        char* block = PCIO->mHeapAlloc(sample.size() + 1);
        if (block) {
            std::memcpy(block, sample.data(), sample.size());
            int32_t len = static_cast<int32_t>(sample.size());
            // Remembered because the encryption swaps the pointer on success, and the two kinds of
            // memory are freed differently.
            char* before = block;
            int32_t rc = mEncryptViaFindCert(v.ctx, block, len, 1, v.kind);
            // The pointer is compared as well because the call can return 0 without having
            // replaced the block.
            bool library = rc == 0 && block != before;
            v.encryptedLength = len;
            // The result need not end in a zero, so the search for one is bounded by its length:
            // 900 bytes are searched up to 900, and 9,000 only up to 6,024. If the encryption
            // failed, the text shown is the plain sample.
            std::size_t shown = std::min<std::size_t>(static_cast<std::size_t>(len), 6024);
            v.encrypted.assign(block, strnlen(block, shown));
            if (library)
                PCSIGNATURA->PCSPKI1->mVCERT_FreeMem(v.ctx, block);
            else
                PCIO->mHeapFree(block);
        }
    }
    // Reached after a failed signature or encryption too, so a run does not leave its context
    // open.
    mFreeContext(v.ctx);
    return 0;
}

} // namespace tq
