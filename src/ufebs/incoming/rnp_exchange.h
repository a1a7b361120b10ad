// RnpExchange: the sending of one payment register (РНП) of the core banking system and the
// following of its answers, the state of the window "Отправка Реестра направленный платежей".
//
// The register file is read once: its checksum, the packet shown to the operator and the
// bytes both encryption routes take are that one buffer, and a file that changed on disk
// since then is refused before anything is encrypted. When the encrypted register is handed
// to the transport, its key and checksum go into the day folder's list of sent registers,
// which the duplicate check reads beside the day's own registers.
//
// The window drives the exchange through its timer: open() runs the checks and the start
// step, and each tick() does one timer step and answers the next interval (hundredths of a
// second; 0 stops the timer). Outside programs run with an argument vector from their own
// folder, never through a shell.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/core/ufebs_day.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;

// A line of the window's log (QLOG): one style number in all three style fields (0 plain,
// 1 green, 2 red, 3 blue).
struct tqRnpLog {
    int32_t DATE = 0;
    int32_t LSTYLE1 = 0;
    int32_t TIME = 0;
    int32_t LSTYLE2 = 0;
    cstring<513> STR;
    int32_t LSTYLE3 = 0;
};

// A file seen in the transport incoming folder during the exchange (QINFILES).
struct tqRnpInFile {
    cstring<64> SZFN;      // lower case
    cstring<255> SZFULLFN; // folder + SZFN
    cstring<31> SZEXT;
    int32_t LSTATUS = 0;
    cstring<255> SZXMLFN;  // the decoded XML
    cstring<64> SZXMLFILE; // its name in the day folder
};

class RnpExchange {
public:
    // `v2`: the sending register of the protected circuit ("V2 Отправка Реестра направленный
    // платежей"): any of the four packet kinds, the sending view with its protection codes
    // (a register written anew replaces the file, kept as ".Origin"), the authentication code
    // of an enveloped register carried along (a failed one is never sent), the AstraKBR command
    // when the view asked for it, and status 2 for the accepting ED205 first, 3 for the
    // PacketESID first.
    RnpExchange(cUFEBC& u, std::string_view file, bool alreadySent, bool v2 = false);
    ~RnpExchange();
    RnpExchange(const RnpExchange&) = delete;
    RnpExchange& operator=(const RnpExchange&) = delete;

    // The checks and the start step. True: the window runs (with its timer when timer() > 0);
    // false: it closes at once. result() is then -99 (no register, or not confirmed), -1
    // (refused) or 0 (the settings allow no register).
    bool open();
    // One timer step; the next interval (0: no timer).
    int tick();
    int timer() const { return timer_; }
    // What the sending procedure returns when the window closes.
    int result() const { return result_; }

    static const char* statusText(int status, bool v2 = false);
    // UIS + the day of the date (2 digits) + the register's number (9 digits).
    static std::string baseName(std::string_view uis, int32_t date, int32_t no);
    // The day folder's list of sent registers.
    std::string sentListPath() const;

    int STATUS = 0;
    std::vector<tqRnpLog> QLOG;
    std::vector<tqRnpInFile> QINFILES; // ordered by SZFN
    gPacket HEAD;
    uint32_t HASHFILE1 = 0, HASHFILE2 = 0;
    std::string SZFILE, SZBASE, SZPROGRAM;
    std::string SZKBRPATH, SZKBRINPATH, SZKBRRNPPATH, SZKBRRPPPATH, SZSVKPATH;
    std::string SZKBRINFILE, SZENCFILE, SZOUTFILE, SZINFOLDER, SZDAYFOLDER;
    std::string SZORIGIN; // the register as chosen, when the view wrote it anew
    bool V2 = false;
    int32_t EXITCODE = 0;
    // Called after each log line (a window shows it).
    std::function<void()> changed;

private:
    void log(std::string_view text, int style = 0);
    void logStatus();
    void setStatus(int s);
    bool closeWith(int result);
    bool duplicateRefused();
    void startStep();
    bool unchangedOnDisk();
    bool encryptKbr();
    bool encryptSignatura();
    bool encryptKbrCommand();
    bool takeRewritten();
    bool handOver();
    void runClient();
    // 0 done; -1 stopped on a decoder setting error.
    int scanInbox();
    void analyse(tqRnpInFile& row, bool& go);
    bool isOurs(const gEDRef& r) const;
    void finish();
    bool moveInto(std::string_view from, std::string_view to);
    std::string dayFolder();

    cUFEBC& u_;
    bool alreadySent_;
    std::string buffer_; // the register as read once
    int timer_ = 0;
    int result_ = 0;
    bool trs3_ = false;
};

} // namespace tq
