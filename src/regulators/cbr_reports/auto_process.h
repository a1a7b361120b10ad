// cAutoProcess: the automatic processing of the reporting program's reports ("Авто"). Each
// pass signs and encrypts the reports of the input folder for the Bank of Russia, writes them
// to the output folder the transport empties, files them in a dated archive folder, records
// them as sent when the journal is used and runs the bank's command; then it files the Bank
// of Russia's receipts of the receipt folder beside their reports and runs the receipt
// command. Passes start on opening, on "Прогон" and on the timer (read on the program's
// clock, so tests set the time).
#pragma once

#include "exchange/core/exd_records.h"
#include "exchange/core/journal_records.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tq {
class cEXD;
class cExdKeys;
} // namespace tq

namespace tq::modules::cbr_reports {

// The settings of one section of zn_exd_auto.ini.
struct gRepAuto {
    cstring<255> SZREP_PATHIN, SZREP_PATHOUT, SZREP_PATHARH, SZREP_PATHKVTIN, SZREP_PATHKVTARH,
        SZREP_PATHVERBA;
    cstring<255> SZREP_KEYSIGNWITH, SZREP_KEYENCRYPTWITH, SZREP_KEYENCRYPTFOR;
    cstring<255> SZREP_RUNAFTER, SZREP_RUNKVTAFTER;
    int32_t LAUTOUSEDB = 0;
    int32_t FOEM = 0;
    int32_t FKLIKOKEEPFN = 0;
};

// A line of the event list.
struct tqAutoEvent {
    int32_t DDATE = 0;
    int32_t TTIME = 0;
    cstring<255> SZSTR;
};
TQ_RECORD(tqAutoEvent, TQ_FIELD(DDATE), TQ_FIELD(TTIME), TQ_FIELD(SZSTR))

// The settings file in the working folder.
inline constexpr const char* kAutoIniFile = "zn_exd_auto.ini";
inline constexpr const char* kAutoSection = "ReportCB";

// cEXD.mAutoRep_Load: the section's keys with their defaults; backslashes added to the six
// folders, which are created.
int mAutoRep_Load(std::string_view section, std::string_view file, gRepAuto& g);
// cEXD.mAutoRep_Save: every key but "KlikoKeepFN".
int mAutoRep_Save(std::string_view section, std::string_view file, const gRepAuto& g);

class cAutoProcess {
public:
    explicit cAutoProcess(cEXD& exd, std::string_view settingsFile = kAutoIniFile);

    // Opening: settings read and written back, the journal opened and its forms loaded when
    // it is used, the command files created when missing. False: the window does not open.
    bool open();
    // A pass: the report pass, then (without the journal) the receipt pass; the timer is due
    // again `interval` seconds after it ended. False when it was refused (no key identifiers).
    bool pass();
    // The timer is due (a pass has ended and its interval has passed).
    bool due() const;
    // The timer: a pass when it is due. True when one ran.
    bool tick();
    // Ctrl+T: the receipt command with the names of its parameters.
    void testReceiptCommand();

    // The interval of the entry "Таймер (секунд)": takes effect at the end of the next pass.
    int32_t interval = 10;
    gRepAuto settings;
    Queue<tqAutoEvent> events;
    // The time of the last pass ("Предыдущий прогон:"); 0 before the first.
    int32_t lastPass = 0;
    // Told of every event line added (the window's list follows it).
    std::function<void(const tqAutoEvent&)> onEvent;

    // The trace files of the command files.
    std::string traceFile(bool receipts) const;

private:
    struct Report {
        std::string code, date, bank, OKUD, RNKO, DTMO, DTMF, ctrlSum, path, name;
        std::string log;
    };
    void event(std::string_view text);
    void status(Report& r, std::string_view text);
    bool keysSet();
    // The signing key mounted from the key folder ("~self.mSetSign_Path" shown when not).
    bool prepareSign(cExdKeys& keys, std::string& signKey);
    void readReport(const std::string& path, Report& r);
    void processReport(Report& r);
    void receiptPass();
    void runCommand(const std::vector<std::string>& argv, std::string* log);
    void makeCommandFile(const std::string& path, bool receipts);

    cEXD& exd_;
    std::string file_;
    Queue<ZN_EXDList> forms_;
    std::time_t due_ = 0;
};

} // namespace tq::modules::cbr_reports
