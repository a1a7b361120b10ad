// cMOEX: the object, its settings and the fetch of one address.
#include "rates/moex.h"

#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/picture.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace tq {

namespace {

// The same section name is used in the settings file and in the secrets file.
constexpr const char* kSection = "MOEX";

// libcurl's options and values, as its headers number them.
constexpr int kOptUrl = 10002, kOptUserPwd = 10005, kOptHttpAuth = 107, kOptFollow = 52,
              kOptMaxRedirs = 68, kOptRedirProtocols = 10319, kOptVerifyPeer = 64,
              kOptVerifyHost = 81, kOptCaInfo = 10065, kOptHeaderData = 10029,
              kOptWriteData = 10001, kOptNoSignal = 99, kOptTimeout = 13,
              kOptConnectTimeout = 78, kOptFailOnError = 45, kOptMaxFileSize = 114;
constexpr long kAuthBasic = 1;
// A portion is a few hundred kilobytes; a response beyond this is no portion.
constexpr long kMaxBody = 64L * 1024 * 1024;
// A body this short holds no trade.
constexpr int32_t kNoData = 160;

} // namespace

// Index 0 is the dollar and 1 the euro throughout. The code becomes part of the portion file
// names; the instruments are defaults that mReadSettings replaces.
cMOEX::cMOEX() {
    CUR[0].code = "USD";
    CUR[1].code = "EUR";
    CUR[0].secid = "USD000000TOD";
    CUR[1].secid = "EUR_RUB__TOD";
}

cMOEX::~cMOEX() {
    // A background run uses this object and what mKill frees, so it must have ended first.
    pool_.waitAll();
    mKill();
}

// May be called any number of times; mDownload does so on each fetch. FINIT is cleared by mKill,
// after which the next call builds the helpers anew. The curl object is not made here but on the
// first download.
int cMOEX::mInit() {
    if (FINIT)
        return 0;
    // A path set before the first call is kept.
    if (SZINIFILE.empty())
        SZINIFILE = mWorkFolder() + "\\tq_MOEX.ini";
    if (!PCIO) {
        PCIO = std::make_unique<tcIO>();
        PCIO->mInit();
    }
    if (!PCGRP)
        PCGRP = std::make_unique<cGRP>();
    if (!PCXLS) {
        PCXLS = std::make_unique<cXLS>();
        PCXLS->mInit();
    }
    FINIT = 1;
    return 0;
}

int cMOEX::mKill() {
    // Checked apart from FINIT, as this object has its own lifetime. The null checks let mKill run
    // twice, for instance by hand and then from the destructor.
    if (PCLIBCURL) {
        PCLIBCURL->mKill();
        PCLIBCURL.reset();
    }
    if (PCIO)
        PCIO->mKill();
    PCIO.reset();
    PCGRP.reset();
    PCXLS.reset();
    FINIT = 0;
    return 0;
}

std::string cMOEX::mWorkFolder() {
    return fs::withoutBackslash(fs::fromPosix(fs::startFolder()), "\\/");
}

int32_t cMOEX::mClockOf(std::string_view text) {
    // "09:55" has five characters and is read with @t1, "09:55:30" with @t4. Text that the picture
    // cannot read gives 0.
    const std::string picture = text.size() > 5 ? "@t4" : "@t1";
    std::string v;
    if (!readPicture(picture, text, v))
        return 0;
    return static_cast<int32_t>(std::strtol(v.c_str(), nullptr, 10));
}

std::string cMOEX::mTimeText(int32_t clock, bool seconds) {
    return dateText(clock, seconds ? "@t04" : "@t01", true);
}

std::string cMOEX::mSecretsFile() const {
    // The file follows the settings file's folder, so SZINIFILE must be set before this is asked.
    return fs::folderOf(SZINIFILE.view()) + "TQ_EXD.secrets";
}

void cMOEX::mReadSettings() {
    const std::string f = SZINIFILE.str(), work = mWorkFolder();
    auto get = [&](const char* key, const std::string& def) {
        return ini::getString(f, kSection, key, def);
    };
    // The closing backslash is ensured here because dayFolder appends the day's name directly.
    SET.PATHROOT = fs::withBackslash(get("PathRoot", work + "\\MOEX\\"), "\\/");
    SET.FILEOUT = get("FileOut", work + "\\MOEX\\Rates\\CurRates.txt");
    SET.TIMERMIN = ini::getInt(f, kSection, "TimerMin", 3);
    const std::string base = "https://iss.moex.com/iss/engines/currency/markets/selt/boards/cets/"
                             "securities/";
    SET.URLUSD = get("UrlUSD", base + "USD000000TOD/trades.csv");
    SET.URLEUR = get("UrlEUR", base + "EUR_RUB__TOD/trades.csv");
    SET.LOGIN = get("Login", "");
    SZCAFILE = get("CAFile", "");
    // The password lives in the secrets file; a plain value left in the settings file moves
    // there on this first read.
    const std::string secrets = mSecretsFile();
    std::string plain = get("Pass", "");
    if (!plain.empty()) {
        // The plain value is cleared only once the secrets file has taken it. If that write fails,
        // the password stays where it was and the move is tried at the next read.
        if (ini::putString(secrets, kSection, "Pass", plain).ok()) {
            std::error_code ec;
            std::filesystem::permissions(fs::toPosix(secrets),
                                         std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::replace, ec);
            (void)ini::putString(f, kSection, "Pass", "");
        }
    }
    // Read after the move, so a password moved just now is already found.
    SET.PASS = ini::getString(secrets, kSection, "Pass", "");
    const std::string usd = get("USD_Period", "09:55-18:05"), eur = get("EUR_Period", "09:55-15:05");
    auto part = [](const std::string& p, std::size_t at, std::size_t n) {
        // substr throws when the start lies beyond the end, so a period too short to hold a second
        // time gives an empty text.
        return at < p.size() ? p.substr(at, n) : std::string();
    };
    // The cut is by position: "09:55-18:05" gives "09:55" from 0 and "18:05" from 6, with the dash
    // skipped at 5. The first time must therefore be written with five characters.
    SET.USDFROM = part(usd, 0, 5);
    SET.USDTO = part(usd, 6, 6);
    SET.EURFROM = part(eur, 0, 5);
    SET.EURTO = part(eur, 6, 6);
    CUR[0].url = SET.URLUSD.str();
    CUR[1].url = SET.URLEUR.str();
    // The instrument the address names (".../securities/<instrument>/trades.csv"), else the
    // one of the default address.
    auto instrument = [](const std::string& url, const char* fallback) {
        const std::string mark = "/securities/";
        const std::size_t at = url.find(mark);
        if (at == std::string::npos)
            return std::string(fallback);
        const std::size_t from = at + mark.size(), end = url.find('/', from);
        // Without a closing slash the rest of the address is taken. For
        // ".../securities/ABC/trades.csv" the result is "ABC".
        const std::string id = url.substr(from, end == std::string::npos ? end : end - from);
        return id.empty() ? std::string(fallback) : id;
    };
    CUR[0].secid = instrument(CUR[0].url, "USD000000TOD");
    CUR[1].secid = instrument(CUR[1].url, "EUR_RUB__TOD");
    CUR[0].from = mClockOf(SET.USDFROM.view());
    CUR[0].to = mClockOf(SET.USDTO.view());
    CUR[1].from = mClockOf(SET.EURFROM.view());
    CUR[1].to = mClockOf(SET.EURTO.view());
}

// Writes all settings, gathers the failures and shows them in one message. The password goes to
// the secrets file only.
bool cMOEX::mSaveSettings() {
    const std::string f = SZINIFILE.str();
    ini::Writes writes;
    auto put = [&](const char* key, std::string_view v) { writes.put(f, kSection, key, v); };
    put("PathRoot", SET.PATHROOT.view());
    put("FileOut", SET.FILEOUT.view());
    writes.putInt(f, kSection, "TimerMin", SET.TIMERMIN);
    put("UrlUSD", SET.URLUSD.view());
    put("UrlEUR", SET.URLEUR.view());
    put("Login", SET.LOGIN.view());
    // Joined with a dash in the form that mReadSettings cuts apart by position.
    put("USD_Period", SET.USDFROM.str() + "-" + SET.USDTO.str());
    put("EUR_Period", SET.EURFROM.str() + "-" + SET.EURTO.str());
    const std::string secrets = mSecretsFile();
    writes.put(secrets, kSection, "Pass", SET.PASS.view());
    std::error_code ec;
    std::filesystem::permissions(
        fs::toPosix(secrets),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::replace, ec);
    // What was not written stays as the operator typed it, for another try.
    if (!writes.ok()) {
        message("Настройки курсов не сохранены", writes.failure(), Icon::Error);
        return false;
    }
    // Reading back derives the addresses, instruments and clock values in CUR from the saved
    // texts; without it they would stay the old ones.
    mReadSettings();
    return true;
}

std::string cMOEX::dayFolder() const {
    return SET.PATHROOT.str() + dateText(WORKDAY, "@d12") + "\\";
}

std::string cMOEX::mPortionPath(const Currency& c, int64_t tradeNo) const {
    char n[24];
    // Padding to 11 digits makes the names sort by trade number: 123 becomes 00000000123.
    std::snprintf(n, sizeof n, "%011lld", static_cast<long long>(tradeNo));
    return dayFolder() + "trades_" + c.code + "_" + n + ".csv";
}

void cMOEX::mEvent(std::string_view text) {
    // Date and time come from one reading, so they cannot disagree around midnight.
    DateTime now = localNow();
    gMOEXEvent e;
    e.LDATE = now.date;
    e.LTIME = now.time;
    e.SZSTR = text;
    QEVENTS.add(e);
}

// Returns 0 when the library could not be loaded or started, else 1, even if the transfer failed;
// `error` tells that. A body shorter than kNoData gives 1 with no error and no file, so a caller
// must not take 1 to mean that a file exists.
int cMOEX::mDownload(std::string_view file, std::string& error) {
    mInit();
    error.clear();
    if (!PCLIBCURL)
        PCLIBCURL = std::make_unique<cLibCurl>();
    cLibCurl& c = *PCLIBCURL;
    if (c.mInit() != 0) {
        error = "Необходимые DLL не загружены";
        return 0;
    }
    auto text = [&](int code) {
        intptr_t p = c.curl_easy_strerror(code);
        // Neither 0 nor -99 is used as a pointer to text; the bare code number is shown instead.
        return p && p != -99 ? std::string(reinterpret_cast<const char*>(p))
                             : "libcurl " + std::to_string(code);
    };
    if (int g = c.curl_global_init(3); g != 0) {
        error = text(g);
        return 0;
    }
    intptr_t h = c.curl_easy_init();
    if (!h || h == -99) {
        error = "bad pcLibCurl.mCurl_easy_ini";
    } else {
        // Pieces left in the queues would be joined to the new body, so they go before the
        // transfer.
        c.mFreeQueue(*c.PQHEADER);
        c.mFreeQueue(*c.PQBODY);
        c.LSIZEBODY = 0;
        // The password goes to the library only. Credentials stay with the host they were
        // given for (the library's default), redirections lead to https only.
        std::string userPwd;
        if (!SZLOGIN.empty() && !SZPASS.empty()) {
            userPwd = SZLOGIN.str() + ":" + SZPASS.str();
            c.curl_easy_setopt(h, kOptUserPwd, reinterpret_cast<intptr_t>(userPwd.c_str()));
            c.curl_easy_setopt(h, kOptHttpAuth, kAuthBasic);
        }
        c.curl_easy_setopt(h, kOptFollow, 1);
        c.curl_easy_setopt(h, kOptMaxRedirs, 5);
        c.curl_easy_setopt(h, kOptRedirProtocols, reinterpret_cast<intptr_t>("https"));
        const std::string url = SZURL.str();
        c.curl_easy_setopt(h, kOptUrl, reinterpret_cast<intptr_t>(url.c_str()));
        c.mSetHeaderFunction(h);
        // The object itself is handed to the header and body callbacks as their user data; the
        // body pieces are later read from its PQBODY.
        c.curl_easy_setopt(h, kOptHeaderData, reinterpret_cast<intptr_t>(&c));
        c.mSetWriteFunction(h);
        c.curl_easy_setopt(h, kOptWriteData, reinterpret_cast<intptr_t>(&c));
        c.curl_easy_setopt(h, kOptVerifyPeer, 1);
        // For libcurl 2 means that the certificate must name the host being asked.
        c.curl_easy_setopt(h, kOptVerifyHost, 2);
        const std::string ca = SZCAFILE.empty() ? std::string() : fs::toPosix(SZCAFILE.view());
        if (!ca.empty())
            c.curl_easy_setopt(h, kOptCaInfo, reinterpret_cast<intptr_t>(ca.c_str()));
        // The fetch may run on a pool thread, and libcurl's timeouts must not use signals in a
        // program with several threads.
        c.curl_easy_setopt(h, kOptNoSignal, 1);
        c.curl_easy_setopt(h, kOptConnectTimeout, 30);
        // libcurl takes 0 as no limit at all, so the value is kept between 1 and 300 seconds: 0
        // becomes 1 and 1000 becomes 300.
        c.curl_easy_setopt(h, kOptTimeout, std::clamp(TRANSFERSECONDS, 1, 300));
        // Makes an HTTP status of 400 or above a failed transfer; otherwise the server's error
        // page could be saved as a portion.
        c.curl_easy_setopt(h, kOptFailOnError, 1);
        c.curl_easy_setopt(h, kOptMaxFileSize, kMaxBody);
        int rc = c.curl_easy_perform(h);
        if (rc != 0) {
            error = text(rc);
        } else if (c.LSIZEBODY == 0) {
            error = "lSizeBody = 0";
        } else if (c.LSIZEBODY > kMaxBody) {
            // The limit set above may have no effect when the server does not announce the length,
            // so the size received is checked as well.
            error = text(63); // the library's "maximum file size exceeded"
        } else if (c.LSIZEBODY >= kNoData) {
            std::string body;
            body.reserve(static_cast<std::size_t>(c.LSIZEBODY));
            for (const CurlPiece& p : *c.PQBODY)
                body.append(p.PTR, static_cast<std::size_t>(p.LSIZE));
            (void)fs::createFolders(fs::folderOf(file));
            if (!fs::writeAll(file, body).ok())
                error = std::string(file) + " не создан";
        }
        c.curl_easy_cleanup(h);
    }
    // Pairs with the successful curl_global_init, also when no handle could be made. The handle
    // has to be released before this.
    c.curl_global_cleanup();
    c.mFreeQueue(*c.PQHEADER);
    c.mFreeQueue(*c.PQBODY);
    c.LSIZEBODY = 0;
    return 1;
}

void cMOEX::mRunAsync(std::function<void()> done) {
    // `done` runs on the pool's thread after mRun has ended, even if mRun threw. The job holds a
    // bare `this`, which the wait in the destructor keeps valid.
    pool_.submit([this] { mRun(); }, std::move(done));
}

void cMOEX::mWait() {
    // Must not be called from the run or from its `done`: both count as running, so the wait would
    // never end.
    pool_.waitAll();
}

} // namespace tq
