// The check of the account messages of one sending order written as text (lines of an element
// name, a colon and the value): per message file the fields the order's print lists and the
// error text of what is wrong with its name and its elements. Nothing is changed and nothing
// refused: the verdict is the error text and the row style.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {
class cEXD;
}

namespace tq::modules::tax_accounts {

// One message file of the order: the caller gives the name, date, time and path (or the text);
// the check fills the rest.
struct qF311TxtMsg {
    cstring<256> NAME;
    int32_t DATE = 0;
    int32_t TIME = 0;
    cstring<128> SZFN;
    cstring<255> SZFNFULL;
    int32_t SIZE = 0;
    cstring<6001> SZBUFF;
    cstring<2> SZTTF;
    cstring<12> SZTYPEES;
    cstring<12> SZES;
    cstring<31> NUMMESSAGE;
    cstring<31> NUMFILE;
    cstring<12> VER;
    cstring<12> SZMESSAGEDATE;
    cstring<31> SZMESSAGETYPE;
    cstring<31> SZACC;
    cstring<255> SZACCNAME;
    int32_t LCTRLSUM = 0;
    cstring<31> OKUD;
    cstring<15> RNKO;
    cstring<15> DTMO;
    cstring<15> DTMF;
    cstring<1024> SZERROR;
    cstring<31> SVIDGR;
    cstring<31> SVIDNU;
    int32_t FCLIENTTYPE = 0;
    cstring<64> SZCONTRACTSTATE;
    int32_t FKESP = 0;
    int32_t LDTMO = 0;
    int32_t LSTYLE01 = 0, LSTYLE02 = 0, LSTYLE03 = 0, LSTYLE04 = 0, LSTYLE05 = 0, LSTYLE06 = 0,
            LSTYLE07 = 0, LSTYLE08 = 0, LSTYLE09 = 0, LSTYLE10 = 0, LSTYLE11 = 0, LSTYLE12 = 0;
};
TQ_RECORD(qF311TxtMsg, TQ_FIELD(NAME), TQ_FIELD(DATE).asKind(Kind::Date).picture("@d6."),
          TQ_FIELD(TIME).asKind(Kind::Time).picture("@t4"), TQ_FIELD(SZFN), TQ_FIELD(SZFNFULL),
          TQ_FIELD(SIZE), TQ_FIELD(SZBUFF), TQ_FIELD(SZTTF), TQ_FIELD(SZTYPEES), TQ_FIELD(SZES),
          TQ_FIELD(NUMMESSAGE), TQ_FIELD(NUMFILE), TQ_FIELD(VER), TQ_FIELD(SZMESSAGEDATE),
          TQ_FIELD(SZMESSAGETYPE), TQ_FIELD(SZACC), TQ_FIELD(SZACCNAME), TQ_FIELD(LCTRLSUM),
          TQ_FIELD(OKUD), TQ_FIELD(RNKO), TQ_FIELD(DTMO), TQ_FIELD(DTMF), TQ_FIELD(SZERROR),
          TQ_FIELD(SVIDGR), TQ_FIELD(SVIDNU), TQ_FIELD(FCLIENTTYPE), TQ_FIELD(SZCONTRACTSTATE),
          TQ_FIELD(FKESP), TQ_FIELD(LDTMO).asKind(Kind::Date).picture("@d6."), TQ_FIELD(LSTYLE01),
          TQ_FIELD(LSTYLE02), TQ_FIELD(LSTYLE03), TQ_FIELD(LSTYLE04), TQ_FIELD(LSTYLE05),
          TQ_FIELD(LSTYLE06), TQ_FIELD(LSTYLE07), TQ_FIELD(LSTYLE08), TQ_FIELD(LSTYLE09),
          TQ_FIELD(LSTYLE10), TQ_FIELD(LSTYLE11), TQ_FIELD(LSTYLE12))

// The file identifiers an order holds so far.
struct tqF311FileId {
    cstring<65> SZID;
};
TQ_RECORD(tqF311FileId, TQ_FIELD(SZID))

// Checks every file of the list in place against the report date of the sent record whose
// order is printed; `ids` collects the file identifiers met (empty at an order's start).
// `dos`: the form's texts are in the OEM code page. Returns 0.
int mF311_CheckTextMessages(cEXD& exd, Queue<qF311TxtMsg>& files, int32_t reportDate,
                            Queue<tqF311FileId>& ids, bool dos);

} // namespace tq::modules::tax_accounts
