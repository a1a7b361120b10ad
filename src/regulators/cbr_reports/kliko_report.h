// The reporting program's (Kliko) report text: its identity keys, the bank requisites of the
// KFO report and the KFO report of the currency-control statements (cEXD.mPS_VBK_KFB).
//
// A Kliko file is CP866 with CR LF lines; these functions take and give CP1251 texts and
// convert only where a file is read or written.
#pragma once

#include "common/files_queue.h"
#include "platform/queue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {
class cEXD;
}

namespace tq::modules::cbr_reports {

// The keys of a sent report a Kliko text names.
struct KlikoKeys {
    int32_t ctrlSum = 0;
    std::string DTMF, DTMO, RNKO, OKUD;
};

// A key line: "key","value" and CR LF.
std::string klikoKeyLine(std::string_view key, std::string_view value);

// cEXD.mKliko_GetKeys: the keys of the report's identity form ("EXD_...") and the control sum
// of its END_REPORT line. A text without BEGIN_REPORT gives empty keys and 0. Result 0.
int mKliko_GetKeys(std::string_view text, KlikoKeys& keys);

// gReq: the bank requisites of the KFO report, one value per key of section "VBK" of
// data\TQ_req.ini, in the file's order.
struct gReq {
    static constexpr std::size_t kCount = 15;
    struct Field {
        const char* key;
        std::size_t capacity; // with the terminating zero
        const char* def;
    };
    static const Field kFields[kCount];
    std::string values[kCount];
    const std::string& operator[](std::string_view key) const;
};

// The requisites file under the program's working folder.
inline constexpr const char* kReqIniFile = "data\\TQ_req.ini";

// cEXD.mReqIni: mode 1 reads the requisites file (defaults for missing keys) and writes the
// record back; mode 2 only writes; other modes do nothing. Result 0.
int mReqIni(gReq& req, int32_t mode, std::string_view file = kReqIniFile);

// The bank's name as the KFO report writes it: quotes and apostrophes become blanks, runs of
// blanks one, no blanks at the ends, at most 127 characters.
std::string klikoBankName(std::string_view name);

// The volumes of the currency-control report in a folder ("KR_" and "VBK" with the bank's
// eight-digit number), sorted by name.
void listVbkVolumes(cEXD& exd, std::string_view folder, Queue<tqFiles>& files);

// The text of the KFO report (CP1251, CR LF lines) listing the volumes, for the reporting
// date, made at the moment `now` (date, time).
std::string composeKfo(cEXD& exd, const gReq& req, const Queue<tqFiles>& files, int32_t date,
                       int32_t nowDate, int32_t nowTime);

// The name of the KFB report of a reporting date: RRRR_FFFF_yyyy-mm-dd.KFB (RRRR_0_ for the
// head office).
std::string kfbFileName(cEXD& exd, int32_t date);

// cEXD.mPS_VBK_KFB: lists the folder's volumes into `files`, writes the KFB report when it is
// missing and checks the keys of the one there. True with its DTMF and name when the file
// exists and names this report; false when it could not be written or names another report
// (each shown to the operator).
bool mPS_VBK_KFB(cEXD& exd, std::string_view folder, int32_t date, std::string& dtmf,
                 Queue<tqFiles>& files, std::string& reportName);

} // namespace tq::modules::cbr_reports
