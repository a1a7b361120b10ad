// cMOEX: the day's USD and EUR trades of the exchange's currency market, fetched in portions from
// its statistics service on a timer, and the rates derived from them.
//
// The object holds what its window shows: the event list, the trade lists of the two currencies,
// the rates log and the timer's state. The window owns the object, lives on the GUI thread and
// hands each run to the object's own worker (mRunAsync); while a run is on, the window reads
// nothing of the object and starts nothing else. Ticks, the timer's state and the settings tab
// are the window's, the algorithms all here, so tests drive the object without a window and on
// a fixed clock.
#pragma once

#include "common/grp.h"
#include "common/tcio.h"
#include "formats/xls/cxls.h"
#include "net/bindings/libcurl.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/worker_pool.h"
#include "rates/moex_records.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

namespace tq {

class cMOEX {
public:
    // One of the two currencies the window follows.
    struct Currency {
        std::string code;      // "USD", "EUR"
        Queue<gMOEXTrade> trades;
        // The numbers of the trades held: a number comes once a day.
        std::unordered_set<int64_t> numbers;
        int64_t lastTradeNo = 0;
        int32_t from = 0, to = 0; // the period, times of day
        std::string url;
        // The instrument whose trades the portions bring: a trade of another is no trade of
        // this currency.
        std::string secid;
        int64_t rate = 0;    // just computed, ten-thousandths
        int64_t written = 0; // last written, ten-thousandths
    };

    cMOEX();
    ~cMOEX();
    cMOEX(const cMOEX&) = delete;
    cMOEX& operator=(const cMOEX&) = delete;

    int mInit();
    int mKill();
    // 1 when the HTTP library was ready and a request was made (`error` says whether it
    // failed), 0 when it could not be loaded or initialised. Fetches SZURL into `file`.
    int mDownload(std::string_view file, std::string& error);

    // ---- The window's work ----
    // Reads section "MOEX" into SET and the currencies; the password from the secrets file (a
    // plain value found in the settings file moves there).
    void mReadSettings();
    // Writes SET, reads it back.
    // False, said to the operator, when a value could not be written.
    bool mSaveSettings();
    // The opening: working day today, settings, the day's saved portions.
    void mOpen();
    // "Пуск": true when the window is to run now.
    bool mStart();
    // "Стоп".
    void mStop();
    // A tick of the window timer (every 60 seconds while it runs): true when a run is due.
    bool mTick();
    // A run (on the caller's thread).
    void mRun();
    // A run on the object's worker; `done` runs on that worker after it.
    void mRunAsync(std::function<void()> done);
    // Waits for a run given to the worker.
    void mWait();
    // "Excel": the rates log into the workbook "work\temp\MOEX_RatesLog.xls"; mode as the
    // workbook writer takes it (0 its dialog, 2 write only). The writer's result.
    int mExportLog(int32_t mode, std::string* fileName = nullptr);

    // Pieces of a run, for tests and the benchmark.
    int mReadPortion(Currency& c, std::string_view path);
    void mLoadDay();
    void mDownloadCurrency(Currency& c);
    void mComputeRates();
    void mWriteRatesFile();
    void mEvent(std::string_view text);
    std::string mPortionPath(const Currency& c, int64_t tradeNo) const;
    // A rate as the rates file writes it: plain notation, at most four decimals.
    static std::string mRateText(int64_t rate);
    // The program's working folder, without a closing backslash.
    static std::string mWorkFolder();
    // "hh:mm" or "hh:mm:ss" as a time of day; 0 when the text is none.
    static int32_t mClockOf(std::string_view text);
    // A time of day as hh:mm or hh:mm:ss.
    static std::string mTimeText(int32_t clock, bool seconds);
    // The secrets file beside SZINIFILE.
    std::string mSecretsFile() const;

    // Fields of the object.
    std::unique_ptr<tcIO> PCIO;
    std::unique_ptr<cGRP> PCGRP;
    std::unique_ptr<cLibCurl> PCLIBCURL;
    std::unique_ptr<cXLS> PCXLS;
    cstring<255> SZINIFILE;
    uint8_t FINIT = 0;
    cstring<64> SZLOGIN;
    cstring<54> SZPASS;
    cstring<255> SZURL;
    cstring<255> SZSAVEPATH;
    // The CA bundle the service's certificate is checked against; empty: the system's.
    cstring<255> SZCAFILE;

    // What the window shows.
    gMOEXSettings SET;
    std::array<Currency, 2> CUR;
    Queue<gMOEXEvent> QEVENTS;
    Queue<gMOEXTrade> QRATESLOG;
    int32_t WORKDAY = 0;
    bool TIMERON = false;   // the window timer runs
    int32_t COUNTDOWN = 0;  // minutes left until the next run
    bool ERRORSTOP = false; // stopped after an error
    // Trade lines refused since the window opened or the day changed, and whether a download
    // of the last run was cut by its limits.
    int64_t REFUSED = 0;
    bool CUTSHORT = false;
    // A currency's download in one run: at most this many portions and this many seconds.
    int32_t MAXPORTIONS = 1000;
    int32_t MAXSECONDS = 30;
    // The seconds one transfer may take (the download's time left): a response that never
    // ends is cut there.
    int32_t TRANSFERSECONDS = 300;

private:
    void sortTrades(Currency& c);
    // Room for `more` trades beyond those held.
    void reserveTrades(Currency& c, std::size_t more);
    std::string dayFolder() const;
    int64_t computeRate(Currency& c);
    WorkerPool pool_{1};
};

} // namespace tq
