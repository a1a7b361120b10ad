#include "exchange/engine/intake/run_log.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/journal_records.h"
#include "platform/fs.h"

#include <cstdlib>

namespace tq {

std::string RunLog::fileName(const cEXD& exd, int32_t date) {
    std::string path = exd.SZLOGPATH.str();
    return path + "\\" + journalDate(date) + ".txt";
}

std::string RunLog::load(cEXD& exd, int32_t date, int32_t formId, int32_t allForms,
                         Queue<tqRunLogLine>& out) {
    out.free();
    const std::string name = fileName(exd, date);
    (void)fs::createFolders(fs::folderOf(name));
    std::string text;
    // A day's log is the program's own file; a damaged or huge one is shown only in part.
    constexpr std::size_t kMax = 64u << 20;
    if (fs::readAll(name, text).ok() && text.size() > kMax)
        text.resize(kMax);
    int32_t current = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find("\r\n", pos);
        std::string line =
            text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end + 2;
        tqRunLogLine l;
        if (!line.empty() && line[0] == '=') {
            current = std::atoi(line.substr(1, 11).c_str());
            line =
                std::string(23, ' ') + "Дата отчета: " + (line.size() > 13 ? line.substr(13) : "");
            l.LSTYLE = 1;
        }
        l.STR = line;
        l.TODEL = current != formId;
        out.add(l);
    }
    if (!allForms && formId != 0)
        for (std::size_t i = out.records(); i >= 1; --i)
            if (out[i].TODEL == 1)
                out.del(i);
    return name;
}

} // namespace tq
