// cExdKliko: the Bank of Russia reports module's handler over the reporting program's (Kliko)
// report files: the KFO report of the currency-control statements, the in-memory archive of a
// 308-P report and the test send of a sample report.
#pragma once

#include "common/files_queue.h"
#include "exchange/core/exd_kliko.h"
#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_object.h"
#include "platform/queue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {
class cExdKeys;
}

namespace tq::modules::cbr_reports {

// A member of the in-memory archive: its name and its own copy of the content.
struct tqMemMember {
    std::string SZFN;
    std::string data;
    int32_t FCANBEFREED = 0; // 1 loaded from a file by the archive, 0 the caller's report
};

class cExdKliko : public ExdObject, public ExdKliko {
public:
    // The prefixes of the run-log lines of the archive and of the test send.
    static constexpr const char* k308Prefix = "308П";
    static constexpr const char* kSamplePrefix = "SM.";

    bool mPS_VBK_KFB(std::string_view folder, int32_t date, std::string& dtmf,
                     Queue<tqFiles>& files, std::string& reportName) override;

    // The report block (its member named by the path's last part) and the listed files, each
    // signed and encrypted with the Bank of Russia keys, as one stored ARJ archive in memory
    // named base + ".arj". 1: `block` now holds the archive; 0: the archive came out empty;
    // 255: a file was not read or signing or encryption failed (`block` is left as it was).
    int mArhInMem(Queue<tqRunMsg>& trace, std::string_view reportPath, std::string_view baseName,
                  const Queue<tqFiles>& files, std::string& block);
    // Signs, then encrypts, every member that has content: 0, or -1 after a failure (shown).
    int mSignCryptMemQueue(Queue<tqRunMsg>& trace, std::vector<tqMemMember>& members, int cryptKind,
                           int signKind);
    // Ctrl-T of the form window: for a form whose code begins "KUB" or "FUD", the sample
    // report signed, encrypted, written to the transport's outgoing folder and recorded as
    // sent. 0.
    int mKUB_TestSend(Queue<tqRunMsg>& trace, int32_t date, int32_t formId);
    // The sample report's text (CP1251) and file name for a form and reporting date.
    int mKUB_Sample(std::string& text, int32_t date, int32_t formId, std::string& fileName);

private:
    void log(Queue<tqRunMsg>& trace, std::string_view prefix, std::string_view text);
    bool chooseSign(cExdKeys& keys, int kind, std::string& key, std::string& keyText);
};

} // namespace tq::modules::cbr_reports
