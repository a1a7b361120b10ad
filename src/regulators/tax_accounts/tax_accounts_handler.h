// The tax-accounts module's handler: the state the 311-P account messages keep for the whole
// program, the list of balance-account prefixes whose accounts go into transport files of
// type 2 (read from "data\TF2_311p.lst"). Reached through the registry:
// exd.modules().handler<cExdTaxAccountsHandler>().
#pragma once

#include "exchange/core/exd_object.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

namespace tq::modules::tax_accounts {

// A balance-account prefix of transport files of type 2.
struct tq311Bal {
    cstring<31> SZBAL;
};
TQ_RECORD(tq311Bal, TQ_FIELD(SZBAL))

// Registered as the module "tax_accounts".
class cExdTaxAccountsHandler : public ExdObject {
public:
    Queue<tq311Bal> PQ311_TF2;
};

} // namespace tq::modules::tax_accounts
