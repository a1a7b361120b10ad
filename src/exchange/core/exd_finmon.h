// ExdFinmon: the financial-monitoring services the exchange core calls (the financial-monitoring
// module's handler offers them; the forwarders reach it through the module registry), and the
// 407-P request group that module fills. Without the module every forwarder answers
// EXD_NOT_AVAILABLE.
#pragma once

#include "exchange/core/exd_list.h"
#include "exchange/core/exd_object.h"
#include "platform/fixed_text.h"
#include "platform/record.h"

#include <array>
#include <cstdint>

namespace tq {

// The name of the officer answering a 407-P request.
struct tq407pFio {
    cstring<101> FAM, IMA, OTCH;
};
TQ_RECORD(tq407pFio, TQ_FIELD(FAM), TQ_FIELD(IMA), TQ_FIELD(OTCH))

// One attachment named by a 407-P request.
struct tq407pInc {
    cstring<3> KODVIDINF;
    cstring<64> SZKODVIDINF;
    cstring<128> IMFILEVLOJ;
    cstring<13> RAZMFILEVLOJ, DATFILEVLOJ, VREMFILEVLOJ;
};
TQ_RECORD(tq407pInc, TQ_FIELD(KODVIDINF), TQ_FIELD(SZKODVIDINF), TQ_FIELD(IMFILEVLOJ),
          TQ_FIELD(RAZMFILEVLOJ), TQ_FIELD(DATFILEVLOJ), TQ_FIELD(VREMFILEVLOJ))

// G407P_DI: a 407-P request of the financial-monitoring service.
struct G407P_DI {
    cstring<128> SZDIFM, SZDI;
    cstring<13> DATZAPR;
    cstring<61> NOMZAPR;
    cstring<13> DATPOLUCHZAPR;
    cstring<64> VIDINF;
    cstring<13> DATASOOB;
    cstring<128> NAIMKO;
    cstring<31> REGNOMKO, BICKO;
    cstring<3> TYPKLIENT;
    cstring<31> SZTYPKLIENT;
    cstring<3> PRIZNREZ;
    cstring<31> SZPRIZNREZ;
    cstring<255> NAIM;
    cstring<31> INN;
    cstring<2> NALZAPRINF;
    cstring<64> SZNALZAPRINF;
    cstring<4000> KOMMENT;
    cstring<64> OTVSOTRUDN;
    tq407pFio GFIOOTVSOTRUDN;
    cstring<128> SZFIOOTVSOTRUDN;
    cstring<64> TELOTVSOTRUDN;
    int32_t LINCCOUNT = 0;
    std::array<tq407pInc, 64> GINC{};
};
TQ_RECORD(G407P_DI, TQ_FIELD(SZDIFM), TQ_FIELD(SZDI), TQ_FIELD(DATZAPR), TQ_FIELD(NOMZAPR),
          TQ_FIELD(DATPOLUCHZAPR), TQ_FIELD(VIDINF), TQ_FIELD(DATASOOB), TQ_FIELD(NAIMKO),
          TQ_FIELD(REGNOMKO), TQ_FIELD(BICKO), TQ_FIELD(TYPKLIENT), TQ_FIELD(SZTYPKLIENT),
          TQ_FIELD(PRIZNREZ), TQ_FIELD(SZPRIZNREZ), TQ_FIELD(NAIM), TQ_FIELD(INN),
          TQ_FIELD(NALZAPRINF), TQ_FIELD(SZNALZAPRINF), TQ_FIELD(KOMMENT), TQ_FIELD(OTVSOTRUDN),
          TQ_FIELD(GFIOOTVSOTRUDN), TQ_FIELD(SZFIOOTVSOTRUDN), TQ_FIELD(TELOTVSOTRUDN),
          TQ_FIELD(LINCCOUNT), TQ_FIELD(GINC))

class ExdFinmon : public ExdObject {
public:
    // Frees the content buffers of a handler's received-file list and empties it.
    virtual int mFree_qArBuff(ExdList& /*list*/) { return EXD_NOT_AVAILABLE; }
};

} // namespace tq
