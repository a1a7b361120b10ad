// PaymentSearch: a payment found by its key in a parsed file, whether the file holds it alone,
// inside a packet or inside a signature envelope; the workplace uses it to show a payment of a
// day other than the loaded one.
#pragma once

#include "ufebs/core/ufebs_day.h"

#include <cstdint>
#include <string_view>

namespace tq {

class cUFEBC;
class tqXML;

class PaymentSearch {
public:
    // Walks the queue at every level for the first payment (ED101-ED111, ED113, ED114) whose
    // EDAuthor is `author` (exact text), EDDate `date` and EDNo `no`, and copies it into `out`
    // as a row of the day's payment list (summary columns filled). `out` is left as the
    // caller prepared it when nothing matches. The walk stops at the first signature envelope:
    // its content is searched (one envelope level at most; with the transport-server client
    // only when the envelope's code is confirmed). Always 0.
    static int mXML_FindEPD(cUFEBC& u, tqXML& q, std::string_view author, tqED1__& out, int32_t no,
                            int32_t date);

private:
    static int search(cUFEBC& u, tqXML& q, std::string_view author, tqED1__& out, int32_t no,
                      int32_t date, int depth);
};

} // namespace tq
