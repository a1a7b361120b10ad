#include "regulators/cbr_reports/check_rep_code.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/text_trim.h"

namespace tq::modules::cbr_reports {

void cCheckRepCode::mReadReport(tqRepCode& e, std::string_view text) {
    std::size_t at = 0;
    bool first = true;
    const std::string key = "\"OKUD\",\"";
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        std::string_view line =
            text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (first) {
            // The report line: fields split at single blanks, the report code first.
            cstring<64>* fields[] = {nullptr,       &e.SZFIELD_01, &e.SZFIELD_02,
                                     &e.SZFIELD_03, &e.SZFIELD_04, &e.SZFIELD_05};
            std::size_t from = 0;
            for (int n = 0; n < 6 && from <= line.size(); ++n) {
                const std::size_t blank = line.find(' ', from);
                const std::string_view f = line.substr(
                    from, blank == std::string_view::npos ? std::string_view::npos : blank - from);
                if (n == 0)
                    e.SZFC = f;
                else
                    *fields[n] = f;
                if (blank == std::string_view::npos)
                    break;
                from = blank + 1;
            }
            first = false;
        } else {
            if (const std::size_t k = line.find(key); k != std::string_view::npos) {
                const std::size_t from = k + key.size();
                const std::size_t q = line.find('"', from + 1);
                if (q != std::string_view::npos)
                    e.SZOKUD = trim(line.substr(from, q - from));
            }
            if (const std::size_t k = line.find("END_REPORT "); k != std::string_view::npos)
                e.SZKS = trim(line.substr(k + 11));
        }
        if (end == std::string_view::npos)
            break;
        at = end + 1;
    }
}

int cCheckRepCode::mRefresh() {
    Q.free();
    Queue<ZN_EXDList> forms;
    exd_.journal().mFill_qList(forms);
    for (const ZN_EXDList& f : forms) {
        tqRepCode e;
        e.ID = f.ID;
        e.SZNUMFORM = f.szNumForm.view();
        e.SZCODE = f.szCode.view();
        e.SZNAME = f.szName.view();
        e.LDATE = cEXD::mGetPeriodDate(localNow().date, f.lPeriod);
        e.SZFN = f.szFN.view();
        e.SZMASK = f.szFN.view();
        e.SZFILE = exd_.mExpandTokens(e.SZMASK.view(), f.ID, 0, e.LDATE);
        std::string text;
        fs::Info info;
        // A report file is text of a few megabytes at most; a larger one is not read.
        if (!e.SZFILE.empty() && fs::stat(e.SZFILE.view(), info).ok() && info.size <= (64u << 20) &&
            fs::readAll(e.SZFILE.view(), text).ok())
            mReadReport(e, text);
        Q.add(e);
    }
    return static_cast<int>(Q.records());
}

int cCheckRepCode::mCopyAll(std::string_view folder) {
    const std::string to = fs::withBackslash(folder, "\\/");
    (void)fs::createFolders(to);
    int n = 0;
    for (const tqRepCode& e : Q)
        if (!e.SZFILE.empty() && fs::exists(e.SZFILE.view()) &&
            fs::copyFile(e.SZFILE.view(), to + fs::nameOf(e.SZFILE.view())).ok())
            ++n;
    return n;
}

} // namespace tq::modules::cbr_reports
