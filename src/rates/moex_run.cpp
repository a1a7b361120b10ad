// cMOEX: the window's work. Opening, the timer's buttons and ticks, a run, the portions and the
// rates.
#include "rates/moex.h"

#include "formats/xls/xlrun.h"
#include "formats/xls/xls_queue.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/huge_pages.h"
#include "platform/picture.h"

#include <algorithm>
#include <array>
#include <vector>
#include <cstdio>

namespace tq {

namespace {

constexpr int kPricePlaces = 8;
constexpr int32_t kFiveMinutes = 30000; // hundredths
// A portion this short is the last one of a run.
constexpr int kFullPortion = 10;
// Portions fetched for one currency in one run at most (a service that never runs dry).
constexpr int kMaxPortions = 10000;

// The columns of the service's CSV in their order.
constexpr std::array<cstring<31> gMOEXTrade::*, 12> kColumns = {
    &gMOEXTrade::TRADENO,  &gMOEXTrade::TRADETIME,     &gMOEXTrade::BOARDID, &gMOEXTrade::SECID,
    &gMOEXTrade::PRICE,    &gMOEXTrade::QUANTITY,      &gMOEXTrade::VALUE,   &gMOEXTrade::PERIOD,
    &gMOEXTrade::TRADETIME_GRP, &gMOEXTrade::SYSTIME, &gMOEXTrade::BUYSELL, &gMOEXTrade::DECIMALS};

} // namespace

void cMOEX::mOpen() {
    mInit();
    WORKDAY = today();
    mReadSettings();
    mEvent("USD " + mTimeText(CUR[0].from, false) + " - " + mTimeText(CUR[0].to, false));
    mEvent("EUR " + mTimeText(CUR[1].from, false) + " - " + mTimeText(CUR[1].to, false));
    mLoadDay();
}

void cMOEX::mLoadDay() {
    for (Currency& c : CUR) {
        std::vector<fs::Entry> files;
        (void)fs::list(dayFolder(), files, "trades_" + c.code + "_*.csv");
        std::stable_sort(files.begin(), files.end(), [](const fs::Entry& a, const fs::Entry& b) {
            return std::pair(a.info.date, a.info.time) < std::pair(b.info.date, b.info.time);
        });
        // Room for the day at once: a line of a portion is longer than 60 characters.
        uint64_t bytes = 0;
        for (const fs::Entry& e : files)
            bytes += e.info.size;
        reserveTrades(c, bytes / 60);
        for (const fs::Entry& e : files) {
            const std::string path = dayFolder() + e.name;
            mEvent("Обработка " + path);
            mReadPortion(c, path);
        }
        sortTrades(c);
    }
}

bool cMOEX::mStart() {
    ERRORSTOP = false;
    if (TIMERON)
        return false;
    mEvent("Установлен таймер (сек) ");
    return true;
}

void cMOEX::mStop() {
    if (!TIMERON)
        return;
    TIMERON = false;
    mEvent("Таймер остановлен");
}

bool cMOEX::mTick() {
    if (!TIMERON)
        return false;
    if (COUNTDOWN > 0)
        --COUNTDOWN;
    return COUNTDOWN <= 0;
}

void cMOEX::reserveTrades(Currency& c, std::size_t more) {
    std::vector<gMOEXTrade>& held = c.trades.items();
    if (held.size() + more <= held.capacity())
        return;
    // A day is tens of megabytes of records: in huge pages before it is first written.
    std::vector<gMOEXTrade> room;
    room.reserve(held.size() + more);
    adviseHugePages(room.data(), room.capacity() * sizeof(gMOEXTrade));
    room.insert(room.end(), held.begin(), held.end());
    held.swap(room);
}

void cMOEX::sortTrades(Currency& c) {
    // The numbers are sorted with the places of their records, and each record is then copied
    // once into its place: a day's records are large, and a sort that moves them moves each
    // many times.
    std::vector<gMOEXTrade>& t = c.trades.items();
    std::vector<std::pair<int64_t, uint32_t>> order(t.size());
    for (std::size_t i = 0; i < t.size(); ++i)
        order[i] = {t[i].DTRADENO.v, static_cast<uint32_t>(i)};
    if (std::is_sorted(order.begin(), order.end()))
        return;
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<gMOEXTrade> sorted;
    sorted.reserve(t.size());
    adviseHugePages(sorted.data(), sorted.capacity() * sizeof(gMOEXTrade));
    for (const auto& [no, at] : order)
        sorted.push_back(t[at]);
    t.swap(sorted);
}

void cMOEX::mRun() {
    mInit();
    const int32_t day = today();
    if (day != WORKDAY) {
        mEvent("Смена дня с " + dateText(WORKDAY, "@d06.") + " на " + dateText(day, "@d06."));
        WORKDAY = day;
        QEVENTS.free();
        QRATESLOG.free();
        for (Currency& c : CUR) {
            c.trades.free();
            c.lastTradeNo = 0;
            c.rate = c.written = 0;
        }
        mLoadDay();
        mEvent("Смена даты.");
    }
    TIMERON = false;
    bool failed = false;
    for (Currency& c : CUR) {
        const int32_t now = clockNow();
        if (now >= c.from && now <= c.to) {
            ERRORSTOP = false;
            mDownloadCurrency(c);
            failed = failed || ERRORSTOP;
            sortTrades(c);
        } else {
            mEvent(c.code + " вне границ " + mTimeText(now, false) + " " + mTimeText(c.from, false) + " - " + mTimeText(c.to, false));
        }
    }
    mComputeRates();
    ERRORSTOP = failed;
    if (failed) {
        TIMERON = false;
        mEvent("Останова из-за ошибки");
    } else {
        TIMERON = true;
        COUNTDOWN = SET.TIMERMIN > 0 ? SET.TIMERMIN : 1;
        mEvent("Таймер восстановлен " + std::to_string(COUNTDOWN));
    }
}

void cMOEX::mDownloadCurrency(Currency& c) {
    SZLOGIN = SET.LOGIN;
    SZPASS = SET.PASS.view().substr(0, 53);
    mEvent("Загрузка " + c.code);
    for (int portion = 0; portion < kMaxPortions; ++portion) {
        // Every request asks for the trade after the highest one held: a request that brings
        // nothing is asked again next time, so no trade is ever skipped.
        const int64_t from = c.lastTradeNo ? c.lastTradeNo + 1 : 0;
        std::string url = c.url;
        if (from)
            url += (url.find('?') == std::string::npos ? "?tradeno=" : "&tradeno=") +
                   std::to_string(from);
        SZURL = url;
        const std::string file = mPortionPath(c, from);
        if (fs::exists(file))
            (void)fs::removeFile(file);
        mEvent(url);
        mEvent(file);
        std::string error;
        if (mDownload(file, error) == 0) {
            mEvent(error);
            ERRORSTOP = true;
            mStop();
            return;
        }
        if (!error.empty())
            mEvent(error);
        if (!fs::exists(file)) {
            mEvent("Данных нет " + file);
            return;
        }
        mEvent("Файл принят");
        const int64_t before = c.lastTradeNo;
        if (mReadPortion(c, file) < kFullPortion || c.lastTradeNo <= before)
            return;
    }
}

int cMOEX::mReadPortion(Currency& c, std::string_view path) {
    mInit();
    std::string text;
    if (!fs::exists(path) || !fs::readAll(path, text).ok()) {
        mEvent("Курсы ММВБ: Файл не найден " + std::string(path));
        return 0;
    }
    // The lines split at line feeds, each at ";" into the trade's fields in their order (as
    // the record-layout utility reads a text into a list, without its copies of every line: a
    // day holds a hundred thousand trades).
    std::vector<std::string_view> lines;
    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(std::string_view(text).substr(from, end - from));
        from = end + 1;
    }
    const std::string day = dateText(WORKDAY, "@d10-");
    std::vector<gMOEXTrade>& held = c.trades.items();
    if (held.size() + lines.size() > held.capacity())
        reserveTrades(c, std::max(lines.size(), held.capacity()));
    int counted = 0;
    // The newest trades stand last in a portion: they are taken first.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        std::array<std::string_view, kColumns.size()> f{};
        std::size_t n = 0;
        for (std::size_t from = 0; n < f.size();) {
            std::size_t semi = line->find(';', from);
            f[n++] = line->substr(from, semi == std::string_view::npos ? std::string_view::npos
                                                                       : semi - from);
            if (semi == std::string_view::npos)
                break;
            from = semi + 1;
        }
        if (!f[9].starts_with(day))
            continue;
        gMOEXTrade& t = held.emplace_back();
        if (!t.DTRADENO.setText(f[0])) {
            held.pop_back();
            continue;
        }
        for (std::size_t i = 0; i < kColumns.size(); ++i)
            t.*kColumns[i] = f[i];
        ++counted;
        c.lastTradeNo = std::max(c.lastTradeNo, t.DTRADENO.v);
    }
    return counted;
}

int64_t cMOEX::computeRate(Currency& c) {
    const auto& trades = c.trades.items();
    auto walk = [&](int32_t start, int32_t end, int64_t& sum) {
        gMOEXTrade head;
        head.SECID = mTimeText(start, true) + " - " + mTimeText(end, true);
        QRATESLOG.add(head);
        int64_t n = 0;
        for (auto it = trades.rbegin(); it != trades.rend(); ++it) {
            if (mClockOf(it->TRADETIME.view()) < start)
                break;
            QRATESLOG.add(*it);
            int64_t price = 0;
            parseScaled(it->PRICE.view(), kPricePlaces, price);
            sum += price;
            ++n;
        }
        return n;
    };
    const int32_t now = clockNow();
    int64_t sum = 0;
    int64_t n = walk(std::max<int32_t>(1, now - kFiveMinutes), now, sum);
    if (n == 0) {
        const int32_t last = mClockOf(trades.back().TRADETIME.view());
        n = walk(std::max<int32_t>(1, last - kFiveMinutes), last, sum);
    }
    if (n == 0)
        return c.rate;
    // sum / n in ten-thousandths, rounded half away from zero.
    constexpr __int128 unit = 10000; // 10^(kPricePlaces - 4)
    __int128 num = static_cast<__int128>(sum), den = static_cast<__int128>(n) * unit;
    __int128 q = (2 * (num < 0 ? -num : num) + den) / (2 * den);
    const int64_t rate = static_cast<int64_t>(num < 0 ? -q : q);
    gMOEXTrade tail;
    tail.PRICE = formatScaled(rate, 4);
    tail.QUANTITY = std::to_string(n);
    tail.VALUE = formatScaled(sum, kPricePlaces);
    QRATESLOG.add(tail);
    return rate;
}

void cMOEX::mComputeRates() {
    bool changed = false;
    for (Currency& c : CUR) {
        if (c.trades.empty())
            continue;
        c.rate = computeRate(c);
        if (c.rate != c.written) {
            c.written = c.rate;
            changed = true;
        }
    }
    if (changed)
        mWriteRatesFile();
}

std::string cMOEX::mRateText(int64_t rate) {
    std::string s = formatScaled(rate, 4);
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

void cMOEX::mWriteRatesFile() {
    if (CUR[0].written == 0 && CUR[1].written == 0)
        return;
    const std::string path = SET.FILEOUT.str();
    (void)fs::createFolders(fs::folderOf(path));
    // Written beside and renamed over the old file: a reader finds the old rates or the new.
    const std::string text = "USD:" + mRateText(CUR[0].written) + "\r\n" +
                             "EUR:" + mRateText(CUR[1].written) + "\r\n";
    Status st = fs::writeAtomic(path, text);
    if (!st.ok()) {
        mEvent("---  Курсы НЕ выгружены " + path + " (ошибка " + std::to_string(st.code()) + ")");
        return;
    }
    mEvent(fs::exists(path) ? "Курсы выгружены " + path : "---  Курсы НЕ выгружены " + path);
}

int cMOEX::mExportLog(int32_t mode, std::string* fileName) {
    mInit();
    std::string file = mWorkFolder() + "\\work\\temp\\MOEX_RatesLog.xls";
    (void)fs::createFolders(fs::folderOf(file));
    char name[256] = {};
    std::snprintf(name, sizeof name, "%s", file.c_str());
    XlsQueue<gMOEXTrade> rows(QRATESLOG);
    int32_t rc = xlRun::iWriteFromQueue(PCXLS.get(), name, sizeof name, rows, mode, nullptr,
                                        "4000,4000,4000,4000,4000,4000,4000,4000,4000,4000,4000,"
                                        "4000,-1",
                                        0, "Список");
    if (fileName)
        *fileName = name;
    return rc;
}

} // namespace tq
