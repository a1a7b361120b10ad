// cMOEX: the window's work. Opening, the timer's buttons and ticks, a run, the portions and the
// rates.
#include "rates/moex.h"

#include "common/misc.h"
#include "formats/xls/xlrun.h"
#include "formats/xls/xls_queue.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/huge_pages.h"
#include "platform/picture.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

namespace tq {

namespace {

constexpr int kPricePlaces = 8;
constexpr int32_t kFiveMinutes = 30000; // hundredths
// A portion this short is the last one of a run.
constexpr int kFullPortion = 10;
// Refused lines of one portion named one by one in the event list; the rest are counted.
constexpr int kNamedRefusals = 10;

// A trade number: digits only, not 0, at most 18 of them.
bool tradeNumberOf(std::string_view s, int64_t& no) {
    if (s.empty() || s.size() > 18 || !std::all_of(s.begin(), s.end(), [](char ch) {
            return ch >= '0' && ch <= '9';
        }))
        return false;
    no = 0;
    for (char ch : s)
        no = no * 10 + (ch - '0');
    return no > 0;
}

// A time of trade: hh:mm:ss of a day.
bool isTradeTime(std::string_view s) {
    auto two = [&](std::size_t at, int max) {
        const char a = s[at], b = s[at + 1];
        return a >= '0' && a <= '9' && b >= '0' && b <= '9' && (a - '0') * 10 + (b - '0') <= max;
    };
    return s.size() == 8 && s[2] == ':' && s[5] == ':' && two(0, 23) && two(3, 59) && two(6, 59);
}

// A price: digits, at most one point, more digits; above zero.
bool isPrice(std::string_view s, int places) {
    if (s.empty() || s.front() < '0' || s.front() > '9')
        return false;
    std::size_t points = 0;
    for (char ch : s) {
        if (ch == '.')
            ++points;
        else if (ch < '0' || ch > '9')
            return false;
    }
    // Places beyond the ones the rate keeps would be cut: only zeros may stand there.
    if (const std::size_t dot = s.find('.'); dot != std::string_view::npos &&
        s.size() - dot - 1 > static_cast<std::size_t>(places) &&
        s.find_first_not_of('0', dot + 1 + places) != std::string_view::npos)
        return false;
    int64_t v = 0;
    return points <= 1 && s.back() != '.' && parseScaled(s, places, v) && v > 0;
}

// The columns of the service's CSV in their order.
constexpr std::array<cstring<31> gMOEXTrade::*, 12> kColumns = {
    &gMOEXTrade::TRADENO,  &gMOEXTrade::TRADETIME,     &gMOEXTrade::BOARDID, &gMOEXTrade::SECID,
    &gMOEXTrade::PRICE,    &gMOEXTrade::QUANTITY,      &gMOEXTrade::VALUE,   &gMOEXTrade::PERIOD,
    &gMOEXTrade::TRADETIME_GRP, &gMOEXTrade::SYSTIME, &gMOEXTrade::BUYSELL, &gMOEXTrade::DECIMALS};

} // namespace

void cMOEX::mOpen() {
    mInit();
    WORKDAY = today();
    REFUSED = 0;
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
        REFUSED = 0;
        for (Currency& c : CUR) {
            c.trades.free();
            c.numbers.clear();
            c.lastTradeNo = 0;
            c.rate = c.written = 0;
        }
        mLoadDay();
        mEvent("Смена даты.");
    }
    TIMERON = false;
    CUTSHORT = false;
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
    // A service that never runs dry is asked a bounded number of times and for a bounded time;
    // the next run goes on after the highest trade held.
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::seconds(std::max(MAXSECONDS, 1));
    for (int portion = 0;; ++portion) {
        if (portion >= std::max(MAXPORTIONS, 1)) {
            mEvent("---  Загрузка " + c.code + " прервана: получено порций " +
                   std::to_string(portion));
            CUTSHORT = true;
            return;
        }
        if (portion > 0 && std::chrono::steady_clock::now() - start >= limit) {
            mEvent("---  Загрузка " + c.code + " прервана: прошло секунд " +
                   std::to_string(limit.count()));
            CUTSHORT = true;
            return;
        }
        // Every request asks for the trade after the highest one held: a request that brings
        // nothing is asked again next time, so no trade is ever skipped.
        const int64_t from = c.lastTradeNo ? c.lastTradeNo + 1 : 0;
        std::string url = c.url;
        if (from)
            url += (url.find('?') == std::string::npos ? "?tradeno=" : "&tradeno=") +
                   std::to_string(from);
        SZURL = url;
        const std::string file = mPortionPath(c, from);
        // One transfer takes no longer than the download has left.
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(
            limit - (std::chrono::steady_clock::now() - start));
        TRANSFERSECONDS = static_cast<int32_t>(std::max<int64_t>(left.count(), 1));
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
    // Only a line that holds the working day can be a trade of it (its SYSTIME): the others
    // (headings, empty lines) take no room, so a portion of empty lines costs nothing.
    const std::string day = dateText(WORKDAY, "@d10-");
    std::vector<std::string_view> lines;
    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line = std::string_view(text).substr(from, end - from);
        if (line.size() > day.size() && line.find(day) != std::string_view::npos)
            lines.push_back(line);
        from = end + 1;
    }
    std::vector<gMOEXTrade>& held = c.trades.items();
    if (held.size() + lines.size() > held.capacity())
        reserveTrades(c, std::max(lines.size(), held.capacity()));
    int counted = 0;
    int64_t refused = 0;
    auto refuse = [&](std::string_view no, const std::string& why) {
        if (++refused <= kNamedRefusals)
            mEvent("---  Сделка " + std::string(no.substr(0, 31)) + " отклонена: " + why);
    };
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
        // A line of the day is taken whole or refused: a price that is no price, a time that is
        // no time or a trade already held would move the rate.
        int64_t no = 0;
        if (!tradeNumberOf(f[0], no)) {
            refuse(f[0], "номер сделки не целое положительное число");
            continue;
        }
        if (std::any_of(f.begin(), f.end(), [](std::string_view v) { return v.size() > 31; })) {
            refuse(f[0], "поле длиннее 31 знака");
            continue;
        }
        if (f[3] != c.secid) {
            refuse(f[0], "инструмент \"" + std::string(f[3].substr(0, 31)) + "\" не " + c.secid);
            continue;
        }
        if (!isTradeTime(f[1])) {
            refuse(f[0], "время \"" + std::string(f[1].substr(0, 31)) + "\" не время суток");
            continue;
        }
        if (!isPrice(f[4], kPricePlaces)) {
            refuse(f[0], "цена \"" + std::string(f[4].substr(0, 31)) + "\" не положительное число");
            continue;
        }
        if (!c.numbers.insert(no).second) {
            refuse(f[0], "сделка с этим номером уже получена");
            continue;
        }
        gMOEXTrade& t = held.emplace_back();
        t.DTRADENO.v = no;
        for (std::size_t i = 0; i < kColumns.size(); ++i)
            t.*kColumns[i] = f[i];
        ++counted;
        c.lastTradeNo = std::max(c.lastTradeNo, no);
    }
    if (refused) {
        REFUSED += refused;
        mEvent("---  Отклонено сделок: " + std::to_string(refused) + " " + std::string(path));
    }
    return counted;
}

int64_t cMOEX::computeRate(Currency& c) {
    const auto& trades = c.trades.items();
    bool overflow = false;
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
            overflow = overflow || __builtin_add_overflow(sum, price, &sum);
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
    if (overflow) {
        mEvent("---  Курс " + c.code + " не рассчитан: сумма цен не помещается в число");
        return c.rate;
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
        mEvent("---  Курсы НЕ выгружены " + path + " " + failureText(st));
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
