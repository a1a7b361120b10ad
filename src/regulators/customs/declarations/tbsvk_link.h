// cExdTbsvk: the one link of the program to the currency-control database (ТБСВК), reached
// through the extension "tq_ext.dll". Opens are counted under one lock: a second caller shares
// the open link, and the last close ends it and unloads the library. Requests are made under the
// same lock, so two threads never talk over each other on the link.
#pragma once

#include <cstdint>
#include <string>

namespace tq {

class cEXD;

class cExdTbsvk {
public:
    // 1 when the link is open for this caller (opened now or shared); 0 when the library is
    // missing (told to the operator), does not load, has no entry "tq_ext02", or the entry
    // leaves the link unset (then its result, when not 1). Every 1 is matched by one close.
    static int mTBSVK_Open(cEXD& exd);
    // Ends this caller's share of the link; the last one closes it and unloads the library.
    // Nothing happens when no link is open.
    static void mTBSVK_Close();
    // The request's result; -1 without a link context, -2 without a request function (both
    // told to the operator).
    static int mTBSVK_Call(int32_t request, void* record);
    // Open, request 1, request 5 with the bank's "RRRR/FFFF", close. 0.
    static int mTBSVK_Test(cEXD& exd);
    // How many callers share the open link (0: none).
    static int openCount();
};

} // namespace tq
