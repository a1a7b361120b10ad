// PaymentList: the day's payment lists (PQED1__, PQED11_): the summary columns of a payment
// filled from its message, whatever the type, and the day loaders of the payment types.
#pragma once

#include "ufebs/core/ufebs_day.h"

#include <cstdint>
#include <string_view>

namespace tq {

class cUFEBC;

class PaymentList {
public:
    // Fills the summary columns of an entry from the message in SZBUFFER (ED_TYPE set);
    // the parent reference is the packet the payment came in (empty for a single one).
    static int mEPD_FillListRow(cUFEBC& u, tqED1__& e, const gEDRef& parent);
    // The same on a row made new with only ED_TYPE, SZBUFFER and SZTRIP set: nothing is cleared
    // first (a packet of thousands of payments fills each row once).
    static int mEPD_FillNewRow(cUFEBC& u, tqED1__& e, const gEDRef& parent);
    // The same from the record `rec` of the message's type `t`, which SZBUFFER does not hold yet
    // (a payment read straight into its packed form).
    static int mEPD_FillNewRow(cUFEBC& u, tqED1__& e, const gEDRef& parent, const EdType& t,
                               const void* rec);
    // Releases what the ED108 and ED109 entries of a list hold, then every row, and empties the
    // list (releasePaymentRows); with `index`, the day's index is freed along with the rows
    // (EdDayIndex::freeAlong). 0.
    static int mFreeEPDLists(cUFEBC& u, Queue<tqED1__>& list, EdDayIndex* index = nullptr);
    // The day loader of every payment, alone in its file or carried by a packet: the date rule
    // of its type when `at` asks for it (ED111 the loaded day, the others not later), the row
    // (the packet reader's when it gives one), the duplicate rule, then the payment list
    // (PQED11_ for the information packet's, PQED1__ for the others). 0 added, -1 refused.
    static int loadPayment(cUFEBC& u, const EdAny& msg, const EdLoadContext& at);
};

} // namespace tq
