// The exchange log (EXD_Log\TQ_EXD_yyyymmdd.log and PQLOG) and the run log.
#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>

namespace tq {

namespace {

// Keeps the exchange log in two places at once, a list in memory for viewers and a file appended
// on disk, and writes a finished run's messages to a separate daily file. logMutex_ guards the
// list, the open file and the record of the last refusal, so lines from several threads keep one
// order in both places. Readers receive copies of the list, never references into it. Both files
// share the same line cutting and time format.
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

// Trailing blanks go first, then the text is cut to the 254 characters that a line in memory can
// hold.
int cEXD::mLog(std::string_view text, int32_t level) {
    text = trimRight(text);
    return mWriteLog(text.substr(0, 254), level);
}

// Returns 0 in every case: a log that cannot be written is reported to the user but does not stop
// the caller. Empty text, or text starting with a zero byte, adds no line.
int cEXD::mWriteLog(std::string_view text, int32_t level) {
    if (text.empty() || text.front() == 0)
        return 0;
    mInit();
    std::string refused; // said after the lock is let go
    {
    std::lock_guard lock(logMutex_);
    DateTime now = localNow();
    tqLog e;
    e.DATE = now.date;
    e.TIME = now.time;
    e.SZSTR = text;
    e.LSTYLE3 = level;
    // The line enters the list before the file is tried, so viewers see it even when the disk
    // refuses.
    log_.push_back(std::move(e));
    // logFile_ is set only after a successful open, so a failed open is tried again with the next
    // line.
    if (!logFile_ || !logFile_->isOpen()) {
        std::string path = "EXD_Log\\TQ_EXD_" + dateText(now.date, "@d12", true) + ".log";
        (void)fs::createFolders("EXD_Log"); // a folder that cannot be made fails the open
        auto f = std::make_unique<fs::File>();
        if (Status st = f->open(path, fs::Mode::Append)) {
            logFile_ = std::move(f);
            HLOG = 1;
            // Forgetting the old refusal lets a later failure on the same file be reported again.
            logRefused_.clear();
        } else {
            HLOG = 0;
            // Said once for each file: the log is written on every step of every run.
            if (logRefused_ != path) {
                logRefused_ = path;
                refused = "Журнал обмена не записывается: " + fs::toPosix(path) +
                          "|Код ошибки " + std::to_string(st.code());
            }
        }
    }
    if (logFile_ && logFile_->isOpen()) {
        std::string line = cutLine(dateText(now.date, "@d06.", true) + " " + hms(now.time) + " " +
                                   std::string(text));
        if (Status st = logFile_->writeAll(line.data(), line.size());
            !st && logRefused_ != logFile_->posixPath()) {
            logRefused_ = logFile_->posixPath();
            refused = "Журнал обмена не записывается: " + logFile_->posixPath() + "|Код ошибки " +
                      std::to_string(st.code());
        }
    }
    }
    // Shown outside the lock, so other threads can go on logging while the message is up.
    if (!refused.empty())
        message("Ошибка записи лога обмена", refused, Icon::Error);
    return 0;
}

// Makes room for the given number of further lines: with 90 lines in a capacity of 100, asking for
// 20 reserves 110, while asking for 10 changes nothing.
void cEXD::mReserveLog(std::size_t lines) {
    mInit();
    std::lock_guard lock(logMutex_);
    if (log_.capacity() - log_.size() < lines)
        log_.reserve(log_.size() + lines);
}

// Copies the lines from a zero-based index on, so a viewer can pass the count it already has and
// get only the newer ones. An index taken before clearLog no longer matches the list.
std::vector<tqLog> cEXD::logLines(std::size_t from) const {
    std::lock_guard lock(logMutex_);
    if (from >= log_.size())
        return {};
    return {log_.begin() + static_cast<std::ptrdiff_t>(from), log_.end()};
}

std::size_t cEXD::logRecords() const {
    std::lock_guard lock(logMutex_);
    return log_.size();
}

// Empties only the list in memory; the log file keeps its lines.
void cEXD::clearLog() {
    std::lock_guard lock(logMutex_);
    log_.clear();
}

// Returns 0 when written, and also when there are no messages or FLOG is off; -1 means the file
// could not be opened or written, which the user has been told.
int cEXD::mQLog2File(const Queue<tqRunMsg>& messages, int32_t formId, int32_t runDate,
                     std::string_view formName) {
    if (messages.empty() || FLOG == 0)
        return 0;
    std::string path = SZLOGPATH.str() + "\\" + dateText(today(), "@d12", true) + ".txt";
    if (!SZLOGPATH.empty())
        (void)fs::createFolders(SZLOGPATH.view()); // the open below reports it
    fs::File f;
    auto refuse = [&](Status st) {
        message("Ошибка записи лога выполнения",
                "Лог выполнения не записывается в " + path +
                    ": проверьте папку \"Путь до лога (корень)\" на вкладке \"Банк\" окна "
                    "\"Настройка\".|Код ошибки " +
                    std::to_string(st.code()) + "||Подробности: Настройка szLogPath = \"" +
                    SZLOGPATH.str() + "\"",
                Icon::Error);
        return -1;
    };
    if (Status st = f.open(path, fs::Mode::Append); !st)
        return refuse(st);
    char id[16];
    std::snprintf(id, sizeof id, "%11d", formId);
    // The block begins with a header line marked by "=", and the whole run goes out in one write
    // below, so its lines stay together.
    std::string block = cutLine("=" + std::string(id) + " " + dateText(runDate, "@d06.", true) +
                                " " + std::string(formName));
    for (const tqRunMsg& m : messages) {
        char n[8];
        // Pads the sort number to two digits, so 5 becomes 05.
        std::snprintf(n, sizeof n, "%02d", m.LSORT);
        block += cutLine(dateText(m.DATE, "@d06.", true) + " " + hms(m.TIME) + " " + n + " " +
                         m.SZSTR.str());
    }
    if (Status st = f.writeAll(block.data(), block.size()); !st)
        return refuse(st);
    return 0;
}

} // namespace tq
