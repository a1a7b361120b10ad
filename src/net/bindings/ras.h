// cRAS: dial-up for the transport-server connection. This platform has no remote-access
// library; a dial-up tool can be set instead (setting "DialUpTool" of section "SVK"), an
// outside program the binding runs with an argument vector:
//   TOOL list FILE         writes the phonebook entry names into FILE, one a line
//   TOOL status ENTRY      exit 0 connected, 1 not connected, 2 being set up
//   TOOL ip ENTRY FILE     writes the entry's IP address into FILE (exit 0)
//   TOOL dial ENTRY PHONE FILE
//                          dials (PHONE empty: the entry's own number); exit 0 when up,
//                          otherwise the failure's code, its text in FILE (first line)
//   TOOL hangup ENTRY
// Without a tool every operation says honestly that dial-up is not available.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class WorkerPool;

// The dial request the caller fills before mDial.
struct gDial {
    intptr_t HWND = 0; // the SocketWindow that receives OKEVENT or BADEVENT
    cstring<255> RASENTRY;
    uint32_t OKEVENT = 0;
    uint32_t BADEVENT = 0;
};

// One number of a dial: the entry's own ("Default") or an additional one, with the time and
// text of its last failure.
struct gPhoneRow {
    cstring<81> PHONENUMBER;
    int32_t LASTTIME = 0;
    cstring<81> LASTERROR;
};
TQ_RECORD(gPhoneRow, TQ_FIELD(PHONENUMBER).name("Номер"),
          TQ_FIELD(LASTTIME).asKind(Kind::Time).name("Время"), TQ_FIELD(LASTERROR).name("Ошибка"))

// What a running dial shows. The dial's worker and its window share it, so either may end
// first; the window's "Прервать" sets `cancel`.
struct gDialState {
    mutable std::mutex m;
    std::string caption, prompt, dialStr;
    Queue<gPhoneRow> numbers;
    std::atomic<bool> cancel{false};
    std::atomic<bool> ended{false};
    // A number the operator chose in the window (position from 1; 0 none): the attempt under
    // way counts as failed and the chosen number is dialled after a full pause.
    std::atomic<std::size_t> chosen{0};
};

class cRAS {
public:
    cRAS();
    ~cRAS();
    cRAS(const cRAS&) = delete;
    cRAS& operator=(const cRAS&) = delete;

    // 0 a dial-up tool is set; -1 none (after "RAS dll not loaded|" unless quiet).
    int mInit(bool quiet = false);
    int mKill();
    // The phonebook entries; 0, or -1 when dial-up is not available.
    int mEnumEntries(std::vector<std::string>& out);
    // 1 connected, 0 in another state, -1 no connection or the query failed.
    int mIsConnected(std::string_view entry);
    int mHangUp(std::string_view entry);
    // 1 with the address, -1 the line is being set up, 0 otherwise.
    int mGetIP(std::string_view entry, std::string& ip);
    // Dials GDIAL.RASENTRY on a worker, trying the entry's own number and then ADDPHONES in
    // turn with DIALPAUSETIMER hundredths between attempts, until the line is up or the dial
    // is cancelled; the result goes to GDIAL.HWND as OKEVENT (lParam = the address, network
    // order) or BADEVENT. Returns 1 when the dial started, 0 otherwise.
    int mDial();
    void mCancelDial();
    // The text of a connection state (the remote-access library's RASCONNSTATE values).
    static std::string mStateText(int32_t state);
    // A dotted IPv4 text as the network-order value.
    static uint32_t mIPToLong(std::string_view text);
    // The dial window the program binds (opened for each dial; nullptr: none).
    using DialWindow = std::function<void(std::shared_ptr<gDialState>)>;
    static void setDialWindow(DialWindow open);

    cstring<255> SZDIALTOOL;
    gDial GDIAL;
    cstring<255> ADDPHONES;
    int32_t DIALPAUSETIMER = 0;
    std::atomic<int32_t> DIALINUSE{0};
    std::shared_ptr<gDialState> STATE; // the running or last dial

private:
    int runTool(const std::vector<std::string>& args, int timeoutMs);
    std::unique_ptr<WorkerPool> pool_;
    std::atomic<bool> cancel_{false};
};

} // namespace tq
