// cSVK: the object, its settings section "SVK", its trace and its log.
#include "net/svk/svk.h"

#include "common/rpcrt4.h"
#include "common/tcio.h"
#include "common/xml.h"
#include "crypto/cryptoapi/crypt32.h"
#include "crypto/signatura/spki1.h"
#include "formats/dbf.h"
#include "formats/xls/cxls.h"
#include "formats/zlib/zlibwapi.h"
#include "net/bindings/mib.h"
#include "net/bindings/ras.h"
#include "net/bindings/wininet.h"
#include "net/bindings/ws.h"
#include "net/svk/ip_server.h"
#include "net/svk/md5.h"
#include "net/svk/svk_impl.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/picture.h"
#include "platform/text_trim.h"

#include <cstdio>
#include <cstring>

namespace tq {

namespace {

// Builds and tears down the client object, moves its settings between fields and the "SVK"
// section, and hands trace and log lines to their receivers. mInit creates the helper objects and
// loads the settings; mKill releases the helpers in dependency order, and the INIT flag makes a
// repeated call of either return at once. Setters change fields and in most cases rewrite the
// whole settings file, while most getters reload it before copying fields out. Tracing is
// serialised by one mutex, which also guards the registration of queues and sink.
constexpr const char* kSection = "SVK";

// Copies a caller's text into a field when it is given and not empty.
template <std::size_t N> bool setIfGiven(cstring<N>& field, const char* text) {
    // Null and empty both mean "leave as is", so a field cannot be blanked through the setters
    // built on this helper.
    if (!text || !*text)
        return false;
    field = text;
    return true;
}

// Copies at most size - 1 bytes and always ends the text with a NUL. With size 3 and the field
// "4583001999", n is min(2, 10) = 2 and the caller gets "45". A cut copy still counts as success;
// only a null buffer or a zero size gives false, with nothing written.
template <std::size_t N> bool copyOut(char* out, std::size_t size, const cstring<N>& field) {
    if (!out || size == 0)
        return false;
    std::size_t n = std::min(size - 1, field.size());
    std::memcpy(out, field.c_str(), n);
    out[n] = 0;
    return true;
}

} // namespace

// Only Impl is allocated here; the bindings and queues wait for mInit, so a caller can first set
// INIFILE, SZWSDLLNAME or its own PCWS.
cSVK::cSVK() : impl_(std::make_unique<Impl>()) {}

cSVK::~cSVK() {
    // The test server's connections use this object (its trace, its settings): they end first.
    PCIPSERVER.reset();
    // mKill returns at once when INIT is 0, so it cannot be relied on for the server above or for
    // an owned binding below.
    mKill();
    removeBodyTemp();
    // After a full mKill PCWS is already null and this is skipped. It acts only on an owned
    // binding left in an object that is not initialised.
    if (FDISPOSE && PCWS) {
        PCWS->mKill();
        delete PCWS;
    }
    PCWS = nullptr;
}

std::string cSVK::mSecretsFile() const {
    std::string_view ini = INIFILE.view();
    // Either slash counts as a separator, and p + 1 keeps it in the result: "bank\zn_svk.ini"
    // gives "bank\TQ_EXD.secrets". A name without a folder, or an empty INIFILE, gives the bare
    // file name.
    auto p = ini.find_last_of("\\/");
    return (p == std::string_view::npos ? std::string() : std::string(ini.substr(0, p + 1))) +
           "TQ_EXD.secrets";
}

int cSVK::mInit(int32_t flags) {
    (void)flags; // the Verba-OW skip flag: this client never creates that binding
    // Makes repeated calls cheap, so methods such as mFillDateTemplate can call mInit on entry
    // without knowing the object's state.
    if (INIT)
        return 0;
    FSKIPWBOTH = 1;
    if (INIFILE.empty())
        INIFILE = "zn_svk.ini";
    bool created = false;
    // A PCWS set by the caller beforehand is used but stays the caller's (FDISPOSE 0); one made
    // here is owned (FDISPOSE 1). The DLL name applies only to the latter.
    if (!PCWS) {
        PCWS = new cWS();
        if (!SZWSDLLNAME.empty())
            PCWS->DLLNAME = SZWSDLLNAME;
        FDISPOSE = 1;
        created = true;
    } else
        FDISPOSE = 0;
    // Undoes only what this call created. A caller's binding stays in PCWS after a failure, so
    // mInit can be tried again with it.
    auto dropWs = [&] {
        if (created) {
            PCWS->mKill();
            delete PCWS;
            PCWS = nullptr;
            FDISPOSE = 0;
        }
    };
    if (PCWS->mInit() != 0) {
        dropWs();
        return -4;
    }
    if (PCWS->mStartUp() != 0) {
        dropWs();
        return -5;
    }
    // Both failing exits lie above this point, so a failed start leaves no helper objects to undo.
    // The null tests below keep an object that is already there.
    if (!PCIO) {
        PCIO = std::make_unique<tcIO>();
        PCIO->mInit();
    }
    if (!PCIPSERVER) {
        PCIPSERVER = std::make_unique<cIPServer>();
        PCIPSERVER->mInit();
    }
    if (!PCSPKI1) {
        PCSPKI1 = std::make_unique<cSPKI1>();
        PCSPKI1->mInit();
    }
    if (!PCXML) {
        PCXML = std::make_unique<cXML>();
        PCXML->mInit();
    }
    if (!PCMD5)
        PCMD5 = std::make_unique<cMD5>();
    if (!PCXLS)
        PCXLS = std::make_unique<cXLS>();
    if (!PCRPCRT4) {
        PCRPCRT4 = std::make_unique<cRPCRT4>();
        PCRPCRT4->mInit();
    }
    if (!PCZLIB) {
        PCZLIB = std::make_unique<cZLibwAPI>();
        PCZLIB->mInit();
    }
    if (!PCMIB)
        PCMIB = std::make_unique<cMIB>();
    if (!PCRAS)
        PCRAS = std::make_unique<cRAS>();
    if (!PCDBF)
        PCDBF = std::make_unique<cDBF>();
    if (!PCCRYPT32) {
        PCCRYPT32 = std::make_unique<cCrypt32>();
        PCCRYPT32->mInit();
    }
    if (!PCWININET) {
        PCWININET = std::make_unique<cWinInet>();
        PCWININET->mInit();
    }
    if (!PQBIC20)
        PQBIC20 = std::make_unique<Queue<gBIC20>>();
    // These four defaults fill only empty fields, so an address set before mInit is kept.
    if (SZUISTO.empty())
        SZUISTO = "4583001999";
    if (SZUISTOSED.empty())
        SZUISTOSED = "5555555888";
    if (SZUISTOCOS.empty())
        SZUISTOCOS = "7777777000";
    if (SZUISTOPSSPB.empty())
        SZUISTOPSSPB = "4511111111";
    if (!PQTASK)
        PQTASK = std::make_unique<Queue<qTask>>();
    if (!PQHTTP2SEND)
        PQHTTP2SEND = std::make_unique<Queue<qHTTP2Send>>();
    INIT = 1;
    FZIP = 1;
    FCODE = 1;
    // Needs INIFILE, which was given its default name above. It replaces the values of the fields
    // it reads, including those set before mInit.
    mLoadSettings();
    // Above the threshold of 5 that mTrace tests, so the trace file is on from here. A level set
    // before mInit is overwritten.
    LTRACELEVEL = 20;
    return 0;
}

// Releases the objects but keeps the settings and address fields, so a later mInit starts again
// with them.
int cSVK::mKill() {
    if (!INIT)
        return 0;
    // The test server's connections use this object: they end before anything else goes.
    PCIPSERVER.reset();
    // Runs while the socket binding and the task queues still exist; they are released further
    // down.
    mHTTP_Reset();
    if (PCWS) {
        // A caller's binding is neither stopped nor deleted, only forgotten. The next mInit
        // therefore makes its own unless PCWS is set again.
        if (FDISPOSE) {
            PCWS->mKill();
            delete PCWS;
        }
        PCWS = nullptr;
        FDISPOSE = 0;
    }
    BWSLOADED = 0;
    PCIO.reset();
    PCMD5.reset();
    PCIPSERVER.reset();
    PCMIB.reset();
    PCRAS.reset();
    PCDBF.reset();
    // The crypto contexts belong to the Signatura binding; they go before it does.
    if (PCSPKI1) {
        // A zero handle means no context. Each one released is set to zero, so it cannot be
        // released twice or used after the library object has gone.
        for (int32_t* h : {&HCTX, &HCTX_ZK, &HCTX_KA, &HCTX_CRYPT, &HCTX_DECRYPT})
            if (*h) {
                PCSPKI1->mVCERT_Uninitialize(*h);
                *h = 0;
            }
        ID_CERT_SAVE = 0;
    }
    PCSPKI1.reset();
    PCWININET.reset();
    PCXML.reset();
    PCXLS.reset();
    PCRPCRT4.reset();
    PCZLIB.reset();
    PCCRYPT32.reset();
    PQBIC20.reset();
    PQTASK.reset();
    PQSPKI_PROFILES2.reset();
    PQHTTP2SEND.reset();
    INIT = 0;
    return 0;
}

// ---- Settings ----------------------------------------------------------------------------------

namespace {

struct TextKey {
    const char* key;
    const char* def;
};

} // namespace

// The HTTP user name and password are not read here, so a reload leaves the pair in memory
// untouched. A missing key takes the default given beside it, not the field's present value.
int cSVK::mLoadSettings() {
    // The fallback name is repeated here because the getters call this method without going
    // through mInit, which would have filled INIFILE.
    const std::string f = INIFILE.empty() ? std::string("zn_svk.ini") : INIFILE.str();
    auto get = [&](const char* key, const char* def) {
        return ini::getString(f, kSection, key, def);
    };
    SZOID_CREATE_KA = get("HTTP_Create_KA", "1.3.6.1.4.1.3670.5.10.15");
    SZOID_CHECK_KA = get("HTTP_OID_Check_KA", "1.3.6.1.4.1.3670.5.10.8");
    SZOID_CREATE_ZK = get("HTTP_Create_ZK", "1.3.6.1.4.1.3670.5.10.15");
    SZOID_CHECK_ZK = get("HTTP_OID_Check_ZK", "1.3.6.1.4.1.3670.5.10.8");
    SZOID_ENCODE_FOR = get("HTTP_OID_Encode_For", "1.3.6.1.4.1.3670.5.10.8");
    SZOID_ENCODE_FORSED = get("HTTP_OID_Encode_ForSED", "1.3.6.1.4.1.3670.5.10.322");
    SZOID_ENCODE_FORCOS = get("HTTP_OID_Encode_ForCOS", "1.3.6.1.4.1.3670.5.10.28");
    FRR = ini::getInt(f, kSection, "RR", 0);
    FRR_TEST = ini::getInt(f, kSection, "RR_TEST", 0);
    SZNA = get("NA", "00");
    SZNATO = get("NATo", "00");
    SZNA_TEST = get("NA_TEST", "00");
    SZNATO_TEST = get("NATo_TEST", "11");
    SZNA_RR = get("NA_RR", "00");
    SZNATO_RR = get("NATo_RR", "20");
    SZNA_RR_TEST = get("NA_RR_TEST", "00");
    SZNATO_RR_TEST = get("NATo_RR_TEST", "21");
    SZSED_NATO = get("SED_NAto", "10");
    SZSED_NATO_TEST = get("SED_NAto_TEST", "11");
    SZCOS_NATO = get("COS_NAto", "00");
    SZCOS_NATO_TEST = get("COS_NAto_TEST", "11");
    SZCOS_NAFROM = get("COS_NAFrom", "00");
    SZCOS_NAFROM_TEST = get("COS_NAFrom_TEST", "11");
    SZPSSPB_NATO = get("PSSPB_NAto", "00");
    SZPSSPB_NATO_TEST = get("PSSPB_NAto_TEST", "11");
    SZSWIFTBIC = get("SWIFTBIC", "");
    FPKCS7 = ini::getInt(f, kSection, "PKCS7", 1);
    FPKCS7_TEST = ini::getInt(f, kSection, "PKCS7_Test", 1);
    FHTTPTRACEFILES = ini::getInt(f, kSection, "HTTP_TraceFiles", 0);
    return 0;
}

// Writes the fields as they stand in memory, whichever setter called it. The OIDs for creating and
// checking codes, HTTP_OID_Encode_For and HTTP_TraceFiles are read by mLoadSettings but not
// written here.
int cSVK::mSaveSettings() {
    const std::string f = INIFILE.empty() ? std::string("zn_svk.ini") : INIFILE.str();
    ini::Writes writes;
    auto put = [&](const char* key, std::string_view v) { writes.put(f, kSection, key, v); };
    put("HTTP_User", SZHTTP_USER.view());
    // The password goes to the secrets file only; an old clear-text value in the settings
    // file is not read by anything and is overwritten with nothing.
    if (!ini::getString(f, kSection, "HTTP_Pass", "").empty())
        put("HTTP_Pass", "");
    writes.put(mSecretsFile(), kSection, "HTTP_Pass", SZHTTP_PASS.view());
    put("NA", SZNA.view());
    put("NATo", SZNATO.view());
    put("NA_TEST", SZNA_TEST.view());
    put("NATo_TEST", SZNATO_TEST.view());
    put("NA_RR", SZNA_RR.view());
    put("NATo_RR", SZNATO_RR.view());
    put("NA_RR_TEST", SZNA_RR_TEST.view());
    put("NATo_RR_TEST", SZNATO_RR_TEST.view());
    put("SED_NAto", SZSED_NATO.view());
    put("SED_NAto_TEST", SZSED_NATO_TEST.view());
    put("PSSPB_NAto", SZPSSPB_NATO.view());
    put("PSSPB_NAto_TEST", SZPSSPB_NATO_TEST.view());
    put("COS_NAto", SZCOS_NATO.view());
    put("COS_NAto_TEST", SZCOS_NATO_TEST.view());
    put("COS_NAFrom", SZCOS_NAFROM.view());
    put("COS_NAFrom_TEST", SZCOS_NAFROM_TEST.view());
    put("SWIFTBIC", SZSWIFTBIC.view());
    put("PKCS7", std::to_string(FPKCS7));
    put("PKCS7_Test", std::to_string(FPKCS7_TEST));
    put("RR", std::to_string(FRR));
    put("RR_TEST", std::to_string(FRR_TEST));
    put("HTTP_OID_Encode_ForSED", SZOID_ENCODE_FORSED.view());
    put("HTTP_OID_Encode_ForCOS", SZOID_ENCODE_FORCOS.view());
    // Success is asked once, after the last put, so one message covers both the settings file and
    // the secrets file.
    if (!writes.ok()) {
        message("Настройки СВК не сохранены", writes.failure(), Icon::Error);
        return -1;
    }
    return 0;
}

// ---- Trace and log
// -------------------------------------------------------------------------------

void cSVK::mTrace(int32_t level, std::string_view text) {
    // Held to the end of the method, over the queues, the file and the sink call. This keeps lines
    // whole and in order between threads, but a sink must not wait for another thread that is
    // itself tracing.
    std::lock_guard lock(impl_->traceMutex);
    // Without a trace queue or a sink nothing is recorded at all: the file gets no line, and an
    // error queue alone is not enough.
    if (!PQTRACE && !traceSink_)
        return;
    text = trimRight(text);
    // Counted in bytes after the trailing blanks are gone: a 300-byte text keeps its first 254.
    if (text.size() > 254)
        text = text.substr(0, 254);
    // The first line traced at this setting deletes the previous file and creates a new one. If
    // that fails the state stays 0, and the next line tries again.
    if (LTRACELEVEL > 5 && traceFileState_ == 0) {
        (void)fs::removeFile("SVK_Trace.txt");
        if (impl_->traceFile.open("SVK_Trace.txt", fs::Mode::Create))
            traceFileState_ = 1;
    }
    gSVKTrace r;
    r.LDATE = today();
    r.LTIME = clockNow();
    r.LLEVEL = level;
    r.SZTEXT = text;
    if (PQTRACE)
        PQTRACE->add(r);
    if (traceFileState_ == 1) {
        // The largest case fits: two blanks, the 11 characters of the lowest 32-bit number and the
        // NUL make 14 of the 16 bytes. Level 7 is written as a 7 padded to four places.
        char levelText[16];
        std::snprintf(levelText, sizeof levelText, " %4d ", static_cast<int>(level));
        std::string line = dateText(r.LDATE, "@d06.", true) + " " +
                           dateText(r.LTIME, "@t04", true) + levelText + r.SZTEXT.str() + "\r\n";
        (void)impl_->traceFile.writeAll(line.data(), line.size());
    }
    // The level does not filter lines here; it only marks errors. Level 0 goes to the trace queue
    // alone, any other value to the error queue as well.
    if (level != 0 && PQERROR)
        PQERROR->add(r);
    if (traceSink_)
        traceSink_(r, level != 0);
}

// The fixed -1 lets a caller log a failure and return it in one statement.
int cSVK::mAddLog(std::string_view text) {
    mTrace(0, text);
    if (PQLOG) {
        if (PDATE)
            *PDATE = today();
        if (PTIME)
            *PTIME = clockNow();
        // The log gets the whole trimmed text, not the 254 bytes kept by the trace. This part runs
        // on the calling thread without the trace lock.
        if (PSTR)
            PSTR(trimRight(text));
        PQLOG();
    }
    return -1;
}

int cSVK::mSetTraceQueues(Queue<gSVKTrace>* trace, Queue<gSVKTrace>* error) {
    {
        // The block ends before mTrace below locks the same mutex. The queues remain the caller's
        // and must live until they are replaced or unregistered, as only their addresses are kept.
        std::lock_guard lock(impl_->traceMutex);
        PQTRACE = trace;
        PQERROR = error;
    }
    if (LTRACELEVEL > 5)
        mTrace(0, "Заданы указатели на очереди");
    return 0;
}

int cSVK::mSetTraceSink(TraceSink sink) {
    {
        // Taking the lock waits for a line still being delivered, which is what lets the caller
        // destroy whatever the old sink used once this returns.
        std::lock_guard lock(impl_->traceMutex);
        traceSink_ = std::move(sink);
        if (!traceSink_)
            return 0;
    }
    if (LTRACELEVEL > 5)
        mTrace(0, "Заданы указатели на очереди");
    return 0;
}

int cSVK::mSetLog(std::function<void()> add, int32_t* date, int32_t* time,
                  std::function<void(std::string_view)> text) {
    // Without an add function the whole registration is dropped, so no stale address is left for
    // mAddLog. With one, date, time and text may each be null, and the addresses given must stay
    // valid while registered.
    if (!add) {
        PQLOG = nullptr;
        PDATE = PTIME = nullptr;
        PSTR = nullptr;
        return 0;
    }
    PQLOG = std::move(add);
    PDATE = date;
    PTIME = time;
    PSTR = std::move(text);
    return 0;
}

// ---- Settings commands
// -----------------------------------------------------------------------------

int cSVK::mSetHttpCredentials(std::string_view user, std::string_view password) {
    // A longer name or password would be cut and never log in: it is refused.
    if (user.size() >= decltype(SZHTTP_USER)::capacity ||
        password.size() >= decltype(SZHTTP_PASS)::capacity)
        return -1;
    // Both lengths were checked first, so a refused call leaves the old pair complete. Nothing is
    // written to disk here; the next mSaveSettings does that.
    SZHTTP_USER = user;
    SZHTTP_PASS = password;
    return 0;
}

// Returns the values in memory without reloading the file, unlike the getters for nodes, SED, COS
// and PKCS7.
int cSVK::mGetRR(int32_t* rr, int32_t* rrTest) {
    if (rr)
        *rr = FRR;
    if (rrTest)
        *rrTest = FRR_TEST;
    return 0;
}

int cSVK::mSetRR(const int32_t* rr, const int32_t* rrTest) {
    if (rr)
        FRR = *rr;
    if (rrTest)
        FRR_TEST = *rrTest;
    // The file is rewritten only when at least one value was given.
    if (rr || rrTest)
        mSaveSettings();
    return 0;
}

// The BIC lives in memory only: no settings key holds it, so nothing is saved here.
int cSVK::mSetBIC(const char* bic) {
    return setIfGiven(SZBIC, bic) ? 1 : 0;
}

int cSVK::mGetBIC(char* out, std::size_t size) {
    return copyOut(out, size, SZBIC) ? 1 : 0;
}

int cSVK::mSetNodes(const char* const t[8]) {
    bool any = false;
    // The |= evaluates every call; a chain with || would stop at the first text accepted and
    // ignore the rest. Each t[i] may be null.
    any |= setIfGiven(SZNA, t[0]);
    any |= setIfGiven(SZNATO, t[1]);
    any |= setIfGiven(SZNA_TEST, t[2]);
    any |= setIfGiven(SZNATO_TEST, t[3]);
    any |= setIfGiven(SZNA_RR, t[4]);
    any |= setIfGiven(SZNATO_RR, t[5]);
    any |= setIfGiven(SZNA_RR_TEST, t[6]);
    any |= setIfGiven(SZNATO_RR_TEST, t[7]);
    // Saves even when no text was taken. The result tells only whether a field was set; a failed
    // save shows its own message.
    mSaveSettings();
    return any ? 1 : 0;
}

int cSVK::mGetNodes(char* const o[8], std::size_t size) {
    // The file wins over memory: a change made to the fields but not saved is lost here.
    mLoadSettings();
    bool any = false;
    // One size serves all eight buffers. For a two-character node such as "00", 3 is enough: two
    // characters and the NUL.
    any |= copyOut(o[0], size, SZNA);
    any |= copyOut(o[1], size, SZNATO);
    any |= copyOut(o[2], size, SZNA_TEST);
    any |= copyOut(o[3], size, SZNATO_TEST);
    any |= copyOut(o[4], size, SZNA_RR);
    any |= copyOut(o[5], size, SZNATO_RR);
    any |= copyOut(o[6], size, SZNA_RR_TEST);
    any |= copyOut(o[7], size, SZNATO_RR_TEST);
    return any ? 1 : 0;
}

int cSVK::mSetSED(const char* const t[4]) {
    bool any = false;
    any |= setIfGiven(SZSED_NATO, t[0]);
    any |= setIfGiven(SZSED_NATO_TEST, t[1]);
    // This address has no settings key, so the save below does not keep it. mGetSED returns it
    // from memory, whatever its reload brings.
    any |= setIfGiven(SZUISTOSED, t[2]);
    any |= setIfGiven(SZOID_ENCODE_FORSED, t[3]);
    mSaveSettings();
    return any ? 1 : 0;
}

int cSVK::mGetSED(char* const o[4], std::size_t size) {
    mLoadSettings();
    bool any = false;
    any |= copyOut(o[0], size, SZSED_NATO);
    any |= copyOut(o[1], size, SZSED_NATO_TEST);
    any |= copyOut(o[2], size, SZUISTOSED);
    any |= copyOut(o[3], size, SZOID_ENCODE_FORSED);
    return any ? 1 : 0;
}

int cSVK::mSetCOS(const char* const t[7]) {
    bool any = false;
    any |= setIfGiven(SZCOS_NATO, t[0]);
    any |= setIfGiven(SZCOS_NATO_TEST, t[1]);
    // As with the SED address, this one is held in memory only, while the other six texts are
    // saved.
    any |= setIfGiven(SZUISTOCOS, t[2]);
    any |= setIfGiven(SZOID_ENCODE_FORCOS, t[3]);
    any |= setIfGiven(SZSWIFTBIC, t[4]);
    any |= setIfGiven(SZCOS_NAFROM, t[5]);
    any |= setIfGiven(SZCOS_NAFROM_TEST, t[6]);
    mSaveSettings();
    return any ? 1 : 0;
}

int cSVK::mGetCOS(char* const o[7], std::size_t size) {
    mLoadSettings();
    bool any = false;
    any |= copyOut(o[0], size, SZCOS_NATO);
    any |= copyOut(o[1], size, SZCOS_NATO_TEST);
    any |= copyOut(o[2], size, SZUISTOCOS);
    any |= copyOut(o[3], size, SZOID_ENCODE_FORCOS);
    any |= copyOut(o[4], size, SZSWIFTBIC);
    any |= copyOut(o[5], size, SZCOS_NAFROM);
    any |= copyOut(o[6], size, SZCOS_NAFROM_TEST);
    return any ? 1 : 0;
}

int cSVK::mSetPKCS7(const int32_t* value, int32_t test) {
    int r = 0;
    // The switch must be exactly 0 or 1; any other value changes nothing and gives 0. The stored
    // value itself is not limited.
    if (value && (test == 0 || test == 1)) {
        (test ? FPKCS7_TEST : FPKCS7) = *value;
        r = 1;
    }
    mSaveSettings();
    return r;
}

int cSVK::mGetPKCS7(int32_t* value, int32_t test) {
    // The reload comes before the argument check, so even a refused call refreshes the fields from
    // the file.
    mLoadSettings();
    if (!value || (test != 0 && test != 1))
        return 0;
    *value = test ? FPKCS7_TEST : FPKCS7;
    return 1;
}

// ---- Date placeholders
// -------------------------------------------------------------------------------

int cSVK::mFillDateTemplate(std::string_view mask, int32_t date, std::string& out) {
    if (mInit() != 0)
        return 0;
    // yyyymmdd, the year cut to its last four digits.
    std::string digits = dateText(date, "@d12", true);
    // Keeps the last eight characters, so a year written wider than four digits loses its leading
    // ones and the positions used below stay fixed.
    digits.erase(0, digits.size() - 8);
    // Works on a copy and sets out only at the end, so mask may be a view of out itself.
    std::string s(mask);
    auto replaceAll = [&](std::string_view from, std::string_view to) {
        // The search resumes behind the inserted text, so a replacement is never scanned again and
        // the loop ends.
        for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
            s.replace(p, from.size(), to);
    };
    replaceAll("СС", digits.substr(0, 2));
    replaceAll("ГГ", digits.substr(2, 2));
    replaceAll("ММ", digits.substr(4, 2));
    replaceAll("ДД", digits.substr(6, 2));
    replaceAll("РР", "??");
    out = s;
    return 0;
}

} // namespace tq
