#include "net/bindings/wininet.h"

#include "platform/clock.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "platform/worker_pool.h"

namespace tq {

namespace {

constexpr std::size_t kMaxTrace = 4000;
// libcurl option numbers
constexpr int kUrl = 10002, kUserAgent = 10018, kUserPwd = 10005, kHttpAuth = 107,
              kHeaderData = 10029, kWriteData = 10001, kDebugData = 10095, kVerbose = 41,
              kTimeout = 13, kCustomRequest = 10036, kNoSignal = 99;
constexpr long kAuthBasicDigest = 1 | 2;

} // namespace

cWinInet::cWinInet() = default;

cWinInet::~cWinInet() {
    mKill();
}

int cWinInet::mInit() {
    if (!PCCURL)
        PCCURL = std::make_unique<cLibCurl>();
    return PCCURL->mInit();
}

int cWinInet::mKill() {
    pool_.reset(); // waits for a running worker
    PCCURL.reset();
    return 0;
}

void cWinInet::mTrace(int32_t level, std::string_view text) {
    gWinInetTrace t;
    t.LDATE = today();
    t.LTIME = clockNow();
    t.LERROR = level;
    t.SZDESC = trimRight(text).substr(0, 254);
    {
        std::lock_guard lock(m_);
        if (trace_.records() >= kMaxTrace)
            trace_.del(1);
        trace_.add(t);
    }
    if (onTrace)
        onTrace();
}

Queue<gWinInetTrace> cWinInet::trace() const {
    std::lock_guard lock(m_);
    return trace_;
}

std::string cWinInet::mStatusText(uint32_t status, const std::string& info) {
    switch (status) {
    case 10:
        return "Получение IP адреса (Resolving name)";
    case 11:
        return "Получен IP адрес (Name resolved)";
    case 20:
        return "Подключение к серверу (Connecting to server)";
    case 21:
        return "На связи с сервером (Connected to server)";
    case 30:
        return "Посылка запроса  (Sending request)";
    case 31:
        return "Запрос отправлен (Request sent) " + info + " bytes";
    case 40:
        return "Получение ответа (Receiving response)";
    case 41:
        return "Получен ответ (Response received) " + info + " bytes";
    case 42:
        return "(CTL response received)";
    case 43:
        return "(Prefetch)";
    case 50:
        return "Закрытие соединения (Closing connection)";
    case 51:
        return "Соединение закрыто (Connection closed)";
    case 60:
        return "Описатель создан  (Handle created) " + info;
    case 70:
        return "Закрытие описателя (Handle closing)";
    case 100:
        return info.empty() ? "Запрос завершен (Request complete)"
                            : "Запрос завершен (Request complete). " + info;
    case 110:
        return "Перенаправлене (Redirect)";
    case 120:
        return "Ответ посредника (Intermediate response)";
    case 200:
        return "Изменение состояния (State change)";
    default:
        return "Неизвестный статус " + std::to_string(status);
    }
}

void cWinInet::CallBack_Internet(uint32_t status, const std::string& info) {
    mTrace(0, mStatusText(status, info));
}

int cWinInet::mRunThread(const gWinInetParam& param) {
    if (HTTPTHREAD) {
        message("Соединение не запущено", "Предыдущее соединение еще не закончено: дождитесь его "
                                             "окончания.||Подробности: Поток уже запущен");
        return -1;
    }
    GPARAM = param;
    {
        std::lock_guard lock(m_);
        trace_.free();
    }
    if (!pool_)
        pool_ = std::make_unique<WorkerPool>(1);
    HTTPTHREAD = 1;
    pool_->submit([this] {
        mHTTPWorker();
        HTTPTHREAD = 0;
    });
    return 0;
}

void cWinInet::mWait() {
    if (pool_)
        pool_->waitAll();
}

int cWinInet::mHTTPWorker() {
    if (mInit() != 0) {
        mTrace(1, "Error mInternetOpen");
        return 0;
    }
    CallBack_Internet(60, "1");
    int code = mInternetReadFile("/KbrInterface/System/Version.aspx");
    if (code == 200)
        mInternetReadFile("/KbrInterface/System/main.aspx?Method=List&Count=2147483647");
    CallBack_Internet(70);
    return 0;
}

int cWinInet::mInternetReadFile(const std::string& path) {
    cLibCurl& c = *PCCURL;
    intptr_t h = c.curl_easy_init();
    if (!h || h == -99) {
        mTrace(1, "Error hResource");
        return 0;
    }
    CallBack_Internet(60, "2");
    std::string url =
        "http://" + GPARAM.SZSERVERNAME.str() + ":" + std::to_string(GPARAM.SSERVERPORT) + path;
    // The password is handed to the library only; it is never traced.
    std::string userPwd = GPARAM.SZUSERNAME.str() + ":" + GPARAM.SZUSERPASSWORD.str();
    std::string agent = GPARAM.SZAGENT.str();
    std::string method = GPARAM.SZMETHOD.empty() ? std::string("GET") : GPARAM.SZMETHOD.str();
    c.mFreeQueue(*c.PQHEADER);
    c.mFreeQueue(*c.PQBODY);
    c.mFreeQueue(*c.PQDEBUG);
    c.LSIZEBODY = 0;
    c.curl_easy_setopt(h, kUrl, reinterpret_cast<intptr_t>(url.c_str()));
    c.curl_easy_setopt(h, kUserAgent, reinterpret_cast<intptr_t>(agent.c_str()));
    c.curl_easy_setopt(h, kCustomRequest, reinterpret_cast<intptr_t>(method.c_str()));
    c.curl_easy_setopt(h, kNoSignal, 1);
    c.curl_easy_setopt(h, kTimeout, 60);
    if (!GPARAM.SZUSERNAME.empty()) {
        c.curl_easy_setopt(h, kUserPwd, reinterpret_cast<intptr_t>(userPwd.c_str()));
        c.curl_easy_setopt(h, kHttpAuth, kAuthBasicDigest);
    }
    c.mSetHeaderFunction(h);
    c.curl_easy_setopt(h, kHeaderData, reinterpret_cast<intptr_t>(&c));
    c.mSetWriteFunction(h);
    c.curl_easy_setopt(h, kWriteData, reinterpret_cast<intptr_t>(&c));
    c.mSetDebugFunction(h);
    c.curl_easy_setopt(h, kDebugData, reinterpret_cast<intptr_t>(&c));
    c.curl_easy_setopt(h, kVerbose, 1);
    CallBack_Internet(10);
    int rc = c.curl_easy_perform(h);
    // The library's steps, as its debug information told them.
    for (const CurlDebugPiece& d : *c.PQDEBUG) {
        std::string_view t = d.SZBUFF.view();
        if (d.SZTYPE.view() == "Info") {
            if (t.starts_with("Trying") || t.starts_with("  Trying"))
                CallBack_Internet(11), CallBack_Internet(20);
            else if (t.find("Connected to") != std::string_view::npos)
                CallBack_Internet(21);
        } else if (d.SZTYPE.view() == "=> header") {
            CallBack_Internet(30);
            CallBack_Internet(31, std::to_string(d.LSIZE));
        } else if (d.SZTYPE.view() == "<= header" && t.starts_with("HTTP/")) {
            CallBack_Internet(40);
        }
    }
    int status = 0;
    std::string statusLine, headers;
    for (const CurlPiece& p : *c.PQHEADER) {
        std::string_view line(p.PTR, static_cast<std::size_t>(p.LSIZE));
        if (line.starts_with("HTTP/")) {
            headers.clear();
            statusLine = std::string(trimRight(line, " \r\n"));
        }
        headers += line;
    }
    if (rc != 0) {
        const char* text = reinterpret_cast<const char*>(c.curl_easy_strerror(rc));
        mTrace(1, "Error (" + std::to_string(rc) + ") mHttpQueryInfo(STATUS_CODE):  0 " +
                      std::string(text && reinterpret_cast<intptr_t>(text) != -99 ? text : ""));
    }
    if (!statusLine.empty()) {
        std::size_t b = statusLine.find(' ');
        if (b != std::string::npos)
            status = std::atoi(statusLine.c_str() + b + 1);
        std::string rest = b == std::string::npos ? "" : statusLine.substr(b + 1);
        std::size_t b2 = rest.find(' ');
        mTrace(0,
               std::to_string(status) + " " + (b2 == std::string::npos ? "" : rest.substr(b2 + 1)));
        mTrace(0, "(0) " + headers);
        CallBack_Internet(41,
                          std::to_string(headers.size() + static_cast<std::size_t>(c.LSIZEBODY)));
    }
    // The body in pieces of at most 254 bytes, as the reads gave it.
    std::string body;
    for (const CurlPiece& p : *c.PQBODY)
        body.append(p.PTR, static_cast<std::size_t>(p.LSIZE));
    for (std::size_t i = 0; i < body.size() && i < 254 * 400; i += 254)
        mTrace(0, std::string_view(body).substr(i, 254));
    c.curl_easy_cleanup(h);
    CallBack_Internet(100);
    return status;
}

} // namespace tq
