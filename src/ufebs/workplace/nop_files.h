// NopFiles: "НОП 2 АБС" - the documents of one НОП session of the day tree (session 8)
// grouped by the pair of day files that carry them (the payment's file and its ED206's), so
// either file can be loaded into the core banking system.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "ufebs/core/ufebs_blocks.h"
#include "ufebs/workplace/workplace_rows.h"

#include <cstdint>
#include <string_view>

namespace tq {

class cUFEBC;

// A row of the window: a pair of files (level 1) or a document under it (level 2).
struct tqNopFileRow {
    cstring<255> SZSTR; // the first file's name, or the client's name
    int32_t LLEVEL = 0;
    int32_t ID_FILE1 = 0;
    int32_t ID_FILE2 = 0;
    edsum RSUM;
    cstring<255> SZDESC; // the second file's name, or the purpose
    cstring<255> SZFILE1;
    cstring<255> SZFILE2;
    int32_t RECPTR = 0; // the document's position in the day tree
};
TQ_RECORD(tqNopFileRow, TQ_FIELD(SZSTR), TQ_FIELD(LLEVEL), TQ_FIELD(ID_FILE1), TQ_FIELD(ID_FILE2),
          TQ_FIELD(RSUM), TQ_FIELD(SZDESC), TQ_FIELD(SZFILE1), TQ_FIELD(SZFILE2), TQ_FIELD(RECPTR))

class NopFiles {
public:
    enum Result { Built = 0, NotNop = 1, SessionNotNop = 2, NoSession = 3 };
    // The rows of the session above tree row `pos` (1-based) of `tree`, in the order pair of
    // files, then level. NotNop when that row is not of session 8, SessionNotNop when its
    // session row is of another, NoSession when no session row is above it.
    static Result build(cUFEBC& u, const Queue<tqURow>& tree, std::size_t pos,
                        Queue<tqNopFileRow>& out);
    // cUFEBC.mNOP2ABS over the object's day tree: the messages of the checks, or the window
    // on the row of `pos`. 0.
    static int mNOP2ABS(cUFEBC& u, std::size_t pos);
    // One file into the core banking system for the loaded day (the loader's result).
    static int toABS(cUFEBC& u, std::string_view file);
};

} // namespace tq
