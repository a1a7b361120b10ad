// The 115-FZ operation files of the core system (321-P operations, 3041-U refusals, 3063-U
// blocking and checks): the listing of a form's folders with each file's kind, the readers of
// their rows, and the sending of the marked files, each as its own transport archive.
#pragma once

#include "exchange/core/exd_lists.h"
#include "platform/decimal.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "regulators/finmon/fz115_list.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tq {
class cEXD;
}

namespace tq::modules::finmon {

// The kind of a 115-FZ file by the sixth character of its name: LTYPE (0 unrecognised), its
// label and the caption of the row columns its rows are shown with.
struct Fz115Kind {
    int32_t type = 0;
    const char* text = "-- нераспознанно";
    const char* format = "";
};
Fz115Kind fz115Kind(std::string_view name);

// A row of a 321-P operations file.
struct tq321Row {
    double NUMB_P = 0;
    int32_t DATE_P = 0;
    cstring<5> VO;
    cstring<33> DOP_V;
    decimal<15, 2> SUME, SUM; // roubles with kopecks
    cstring<255> PRIM_1;
    double NUM_PAY_D = 0;
    int32_t DATE_PAY_D = 0;
    cstring<255> NAMEU0, NAMEU1, NAME_B3, NAMEU3;
};
TQ_RECORD(tq321Row, TQ_FIELD(NUMB_P), TQ_FIELD(DATE_P).asKind(Kind::Date), TQ_FIELD(VO),
          TQ_FIELD(DOP_V), TQ_FIELD(SUME), TQ_FIELD(SUM), TQ_FIELD(PRIM_1), TQ_FIELD(NUM_PAY_D),
          TQ_FIELD(DATE_PAY_D).asKind(Kind::Date), TQ_FIELD(NAMEU0), TQ_FIELD(NAMEU1),
          TQ_FIELD(NAME_B3), TQ_FIELD(NAMEU3))

// A row of a 3041-U refusals file.
struct tqFz115Refuse {
    int32_t NUMB_P = 0, DATE_P = 0;
    cstring<4> VERSION;
    int32_t LACTION = 0;
    cstring<64> SZACTION;
    int32_t PART = 0;
    cstring<512> SZPART;
    cstring<255> DESCR, NAMEU;
    decimal<15, 2> SUM;
    cstring<4> CURREN;
    cstring<255> PRIM;
};
TQ_RECORD(tqFz115Refuse, TQ_FIELD(NUMB_P), TQ_FIELD(DATE_P).asKind(Kind::Date), TQ_FIELD(VERSION),
          TQ_FIELD(LACTION), TQ_FIELD(SZACTION), TQ_FIELD(PART), TQ_FIELD(SZPART), TQ_FIELD(DESCR),
          TQ_FIELD(NAMEU), TQ_FIELD(SUM), TQ_FIELD(CURREN), TQ_FIELD(PRIM))

// A row of a 3063-U checks file.
struct tqFz115Check {
    int32_t NUMB_P = 0, LDATE_P = 0;
    cstring<4> VERSION;
    int32_t ACTION = 0;
    cstring<31> SZACTION;
    cstring<11> TIPINF;
    int32_t LDATE_PP = 0, LDATE_TP = 0;
    int32_t KOL10 = 0, KOL11 = 0, KOL12 = 0;
    cstring<255> DESCR;
};
TQ_RECORD(tqFz115Check, TQ_FIELD(NUMB_P), TQ_FIELD(LDATE_P).asKind(Kind::Date), TQ_FIELD(VERSION),
          TQ_FIELD(ACTION), TQ_FIELD(SZACTION), TQ_FIELD(TIPINF),
          TQ_FIELD(LDATE_PP).asKind(Kind::Date), TQ_FIELD(LDATE_TP).asKind(Kind::Date),
          TQ_FIELD(KOL10), TQ_FIELD(KOL11), TQ_FIELD(KOL12), TQ_FIELD(DESCR))

using Fz115Log = std::function<void(const std::string&)>;

// The files of the folders ("|" between them) matching the mask, each with its kind, record
// count and transport name; a recognised file is marked for sending. 0.
int mFZ115_ListFiles(cEXD& exd, const Fz115Log& log, Queue<tqFz115File>& list, int32_t date,
                     std::string_view mask, std::string_view folders);
// The rows of a file, the list emptied first: 0, or the reader's code (below 0).
int mFZ115_Read321(Queue<tq321Row>& rows, std::string_view path);
int mFZ115_ReadRefuse(Queue<tqFz115Refuse>& rows, std::string_view path);
int mFZ115_ReadCheck(Queue<tqFz115Check>& rows, std::string_view path);
// The texts of a refusal's action and ground, and of a check's action.
std::string fz115RefuseAction(int32_t action);
std::string fz115RefuseGround(int32_t part);
std::string fz115CheckAction(int32_t action);

// The marked files signed, encrypted for financial monitoring, each wrapped into its transport
// archive "fz115.<extension><kind>", signed and written into the output folder, then journaled
// and moved into the FSFM archive folder, one file after the other. 0 done (or nothing
// marked), 253 a key missing, 255 a file changed, missing or already waiting, two files of one
// transport name, or a failure; a file that failed is neither journaled nor moved.
int mMake_qDBF_FZ115(cEXD& exd, const Fz115Log& log, Queue<tqFz115File>& list, int32_t date,
                     std::string_view outFolder, int32_t formId);

} // namespace tq::modules::finmon
