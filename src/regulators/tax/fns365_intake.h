// The intake of the tax service's 365-P archives (archive type 4: "AFN_..." of 36 characters,
// or an envelope of them) and of the confirmation of the bank's registration (archive type 2,
// holding "ПОДТВЕРЖДЕНИЕРЕГИСТРАЦИИ.XML").
#pragma once

namespace tq {
class cEXD;
class ExdIntakeService;
struct QAR;
struct qArjList;
template <class T> class Queue;
} // namespace tq

namespace tq::modules::tax {

// Lists the archive's files on the entry (tq365pRow). Result 0.
int mScanKVT_ARJ_onType_365p_AFN(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list);
// Checks the confirmation's signature (the office's keys), reads it and keeps it with the sent
// application "ЗАЯВКА.XML". The entry is not changed. Result 0.
int mScanKVT_ARJ_onType_365p_Reg(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list);

// Registers archive types 4 and 2.
void assembleFns365Intake(cEXD& exd);

} // namespace tq::modules::tax
