// EdPick2xx: the search of "Поиск ESID" - the ED243, ED213 or ED275 of a business day taken
// from that day's index, filtered by key and direction, and what the choice hands back: the
// key, the message it refers to and (ED243) its request code, read from the day's own list of
// the type through the type's field table, so it works for whichever version is registered.
#pragma once

#include "platform/queue.h"
#include "platform/record.h"
#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cUFEBC;

// A row of the search ("PQED2" shape).
struct tqEdPickRow {
    cstring<31> SZTYPE;
    cstring<64> SZTYPEDESC;
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<255> SZDESC;
    cstring<255> SZFN;
};
TQ_RECORD(tqEdPickRow, TQ_FIELD(SZTYPE), TQ_FIELD(SZTYPEDESC), TQ_FIELD(EDNO),
          TQ_FIELD(EDDATE).asKind(Kind::Date).picture("@d06."), TQ_FIELD(EDAUTHOR),
          TQ_FIELD(SZDESC), TQ_FIELD(SZFN))

struct EdPickFilter {
    int32_t date = 0;
    bool byNo = false, byAuthor = false, onlyIncoming = false;
    int32_t no = 0;
    std::string author;
};

class EdPick2xx {
public:
    // The types the search knows.
    static bool known(std::string_view type);
    // The day's messages of the type that pass the filter, in index order: 0, or the index
    // read's result (-2 no index: the list stays empty).
    static int search(cUFEBC& u, std::string_view type, const EdPickFilter& f,
                      Queue<tqEdPickRow>& out);
    // What a choice hands back: ED243 the payment it asks about and its request code, ED275
    // the message it recalls; the message is the day's record when its day is in memory, else
    // read from `file`, the entry's file. False when neither holds a readable message of the
    // key (the references are then left alone).
    static bool details(cUFEBC& u, std::string_view type, const gEDRef& key,
                        std::string_view file, gEDRef* second, std::string* code);
};

} // namespace tq
