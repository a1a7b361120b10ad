/*
 * Keeps one table of function pointers for the whole process and forwards each call through it.
 * Start-up code fills the table; the callers then need no link to the library behind it. A null
 * entry yields UFEBS_NOT_AVAILABLE.
 */
#include "ufebs/core/ufebs_sending.h"

namespace tq {

namespace {
UfebsSendingWindows& table() {
    // Built on first use, so registering from another file's static initialiser works in any
    // order.
    static UfebsSendingWindows t;
    return t;
}
} // namespace

void registerUfebsSendingWindows(const UfebsSendingWindows& t) {
    // Replaces the whole table: an entry left null here drops one registered earlier.
    table() = t;
}
const UfebsSendingWindows& ufebsSendingWindows() {
    return table();
}

int ufebsSendBESP(cUFEBC& u, int32_t date) {
    return table().mSendBESP ? table().mSendBESP(u, date) : UFEBS_NOT_AVAILABLE;
}
int ufebsSelectRNP(cUFEBC& u, int32_t date) {
    return table().mSelectRNP ? table().mSelectRNP(u, date) : UFEBS_NOT_AVAILABLE;
}
int ufebsSendRNP(cUFEBC& u, std::string_view file, int32_t alreadySent) {
    return table().mSendRNP ? table().mSendRNP(u, file, alreadySent) : UFEBS_NOT_AVAILABLE;
}
int ufebsCreatePacketESID_ED240(cUFEBC& u, int mode, int kinds, int32_t date) {
    return table().mCreatePacketESID_ED240 ? table().mCreatePacketESID_ED240(u, mode, kinds, date)
                                           : UFEBS_NOT_AVAILABLE;
}
int ufebsCreatePacketEID_ED244(cUFEBC& u) {
    return table().mCreatePacketEID_ED244 ? table().mCreatePacketEID_ED244(u) : UFEBS_NOT_AVAILABLE;
}
int ufebsSendPacketEID(cUFEBC& u, gPacket& head, std::vector<tqED2>& list, bool skipView) {
    return table().mSendPacketEID ? table().mSendPacketEID(u, head, list, skipView)
                                  : UFEBS_NOT_AVAILABLE;
}

} // namespace tq
