// The exchange log (EXD_Log\TQ_EXD_yyyymmdd.log and PQLOG) and the run log.
#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"

#include <cstdio>

namespace tq {

namespace {

std::string hms(int32_t time) {
    Hms t = hmsFromClock(time);
    char b[16];
    std::snprintf(b, sizeof b, "%02d.%02d.%02d", t.hour, t.minute, t.second);
    return b;
}

std::string cutLine(std::string line) {
    // Every line, with its end, fits in 511 bytes.
    if (line.size() > 509)
        line.resize(509);
    return line + "\r\n";
}

} // namespace

int cEXD::mLog(std::string_view text, int32_t level) {
    text = trimRight(text);
    return mWriteLog(text.substr(0, 254), level);
}

int cEXD::mWriteLog(std::string_view text, int32_t level) {
    if (text.empty() || text.front() == 0)
        return 0;
    mInit();
    std::lock_guard lock(logMutex_);
    DateTime now = localNow();
    tqLog e;
    e.DATE = now.date;
    e.TIME = now.time;
    e.SZSTR = text;
    e.LSTYLE3 = level;
    PQLOG->items().push_back(std::move(e));
    if (!logFile_ || !logFile_->isOpen()) {
        std::string path = "EXD_Log\\TQ_EXD_" + dateText(now.date, "@d12", true) + ".log";
        (void)fs::createFolders("EXD_Log"); // a folder that cannot be made fails the open
        auto f = std::make_unique<fs::File>();
        if (f->open(path, fs::Mode::Append)) {
            logFile_ = std::move(f);
            HLOG = 1;
        } else {
            HLOG = 0;
        }
    }
    if (logFile_ && logFile_->isOpen()) {
        std::string line = cutLine(dateText(now.date, "@d06.", true) + " " + hms(now.time) + " " +
                                   std::string(text));
        (void)logFile_->writeAll(line.data(), line.size());
    }
    return 0;
}

void cEXD::mReserveLog(std::size_t lines) {
    mInit();
    std::lock_guard lock(logMutex_);
    std::vector<tqLog>& items = PQLOG->items();
    if (items.capacity() - items.size() < lines)
        items.reserve(items.size() + lines);
}

int cEXD::mQLog2File(const Queue<tqRunMsg>& messages, int32_t formId, int32_t runDate,
                     std::string_view formName) {
    if (messages.empty() || FLOG == 0)
        return 0;
    std::string path = SZLOGPATH.str() + "\\" + dateText(today(), "@d12", true) + ".txt";
    if (!SZLOGPATH.empty())
        (void)fs::createFolders(SZLOGPATH.view()); // the open below reports it
    fs::File f;
    if (!f.open(path, fs::Mode::Append))
        return -1;
    char id[16];
    std::snprintf(id, sizeof id, "%11d", formId);
    std::string block = cutLine("=" + std::string(id) + " " + dateText(runDate, "@d06.", true) +
                                " " + std::string(formName));
    for (const tqRunMsg& m : messages) {
        char n[8];
        std::snprintf(n, sizeof n, "%02d", m.LSORT);
        block += cutLine(dateText(m.DATE, "@d06.", true) + " " + hms(m.TIME) + " " + n + " " +
                         m.SZSTR.str());
    }
    return f.writeAll(block.data(), block.size()) ? 0 : -1;
}

} // namespace tq
