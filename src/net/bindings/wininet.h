// cWinInet: the test client that asks the transport server for its version page and its
// message list through a general-purpose HTTP library instead of the client's own HTTP code.
// The library doing the connection, the exchange and the authentication is libcurl (through
// the cLibCurl binding); the status trace shows the steps in the status numbers and texts
// of the Windows Internet library this client was made for.
#pragma once

#include "net/bindings/libcurl.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace tq {

class WorkerPool;

struct gWinInetTrace {
    int32_t LDATE = 0;
    int32_t LTIME = 0;
    int32_t LERROR = 0; // 0 information, 1 error
    cstring<255> SZDESC;
};
TQ_RECORD(gWinInetTrace, TQ_FIELD(LDATE).asKind(Kind::Date).name("Дата"),
          TQ_FIELD(LTIME).asKind(Kind::Time).name("Время"), TQ_FIELD(LERROR).name("Ошибка"),
          TQ_FIELD(SZDESC).name("Описание"))

struct gWinInetParam {
    cstring<64> SZAGENT;
    cstring<64> SZSERVERNAME;
    uint16_t SSERVERPORT = 80;
    cstring<64> SZUSERNAME;
    cstring<64> SZUSERPASSWORD;
    cstring<255> SZREQUEST;
    cstring<31> SZMETHOD;
};

class cWinInet {
public:
    cWinInet();
    ~cWinInet();
    cWinInet(const cWinInet&) = delete;
    cWinInet& operator=(const cWinInet&) = delete;

    // 0 loaded (now or before); -1 the library does not load; -2 an entry point is missing.
    int mInit();
    int mKill();
    // Starts the worker with the given values; "Поток уже запущен" while one runs. 0 started.
    int mRunThread(const gWinInetParam& param);
    // Waits for a running worker to end (tests and the window's close).
    void mWait();
    bool running() const { return HTTPTHREAD != 0; }
    // The worker: the version request, then, when it gave 200, the list request.
    int mHTTPWorker();
    // One request; its status code (0 when none came).
    int mInternetReadFile(const std::string& path);
    // The status callback: one trace line per status.
    void CallBack_Internet(uint32_t status, const std::string& info = {});
    static std::string mStatusText(uint32_t status, const std::string& info);
    void mTrace(int32_t level, std::string_view text);
    // A copy of the trace.
    Queue<gWinInetTrace> trace() const;

    // Called (on the worker) after each new trace line: the window refreshes its list.
    std::function<void()> onTrace;

    gWinInetParam GPARAM;
    std::atomic<uint32_t> HTTPTHREAD{0};
    std::unique_ptr<cLibCurl> PCCURL;

private:
    mutable std::mutex m_;
    Queue<gWinInetTrace> trace_;
    std::unique_ptr<WorkerPool> pool_;
};

} // namespace tq
