/*
 * Fetches key profiles from a source registered at run time and helps a list show them. setSource
 * stores the callback, mFill calls a copy of it, and chosen, indexOf and rowText work on the rows
 * it returned without touching shared state.
 */
#include "ufebs/workplace/key_profiles.h"

#include "platform/not_available.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/workplace/workplace_text.h"

#include <mutex>

namespace tq {

namespace {
std::mutex gLock;
// Filled when a library registers, which may be while other files' globals are still being
// made (a program's or a test's registration at start): made on first use, never before.
KeyProfiles::Source& profileSource() {
    static KeyProfiles::Source slot;
    return slot;
}
} // namespace

void KeyProfiles::setSource(Source source) {
    std::lock_guard g(gLock);
    profileSource() = std::move(source);
}

int KeyProfiles::mFill(cUFEBC& u, std::vector<tqKeyProfile>& rows, std::string& info) {
    rows.clear();
    info.clear();
    // The callback is copied under the lock and called outside it, so a slow source does not block
    // setSource.
    Source s;
    {
        std::lock_guard g(gLock);
        s = profileSource();
    }
    if (!s)
        return kNotAvailable;
    std::vector<std::string> warnings;
    // Rows left by a failed source are discarded.
    if (s(u, u.FSVK_TEST, rows, warnings) != 0) {
        rows.clear();
        return kNotAvailable;
    }
    for (const std::string& w : warnings)
        if (!w.empty())
            info = kWarning;
    return 0;
}

int KeyProfiles::chosen(const std::vector<tqKeyProfile>& rows, bool test) {
    if (rows.empty())
        return -1;
    // On the test circuit FDEFAULT is not consulted: without a test row the result is 0, even if
    // row 2 is the default.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (test ? rows[i].FTEST != 0 : rows[i].FDEFAULT == 1)
            return static_cast<int>(i);
    return 0;
}

int KeyProfiles::indexOf(const std::vector<tqKeyProfile>& rows, int32_t id) {
    // An id of 0 matches nothing, even a row whose ID is 0.
    for (std::size_t i = 0; id != 0 && i < rows.size(); ++i)
        if (rows[i].ID == id)
            return static_cast<int>(i);
    return -1;
}

std::string KeyProfiles::rowText(const tqKeyProfile& r) {
    auto when = [](int32_t d, int32_t t) {
        return d ? wp::dmy(d) + (t ? " " + wp::hms(t) : std::string()) : std::string();
    };
    return r.SZNAME + " | " + r.SZORGANIZATIONNAME + " | " + r.SZISSUER + " | " +
           when(r.FROMDATE, r.FROMTIME) + " | " + when(r.TODATE, r.TOTIME) + " | " + r.SZKEYID +
           " | " + r.SZBIC + " | " + r.SZEXT + " | " + r.SZSUBJECT + " | " + r.SZDESCR;
}

} // namespace tq
