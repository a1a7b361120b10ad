// The Bank of Russia office's notices on the bank's 440-P archives.
#pragma once

namespace tq {
class cEXD;
class cExdIntake;
struct QAR;
struct qArjList;
template <class T> class Queue;
} // namespace tq

namespace tq::modules::tax {

// A single notice file "IZVTUB_AFN_..." (45 characters) read whole into the entry. 1.
int mScanKVT_onType_IZVTUB(cExdIntake& in, QAR& e);
// An archive of notices (archive type 34): 1 when a notice was read, else 0.
int mScanKVT_ARJ_onType_440p_IZVTUB(cExdIntake& in, QAR& e, const Queue<qArjList>& list);

// Registers both.
void assembleFns440Notices(cEXD& exd);

// The 365-P twins (fns365_notices.cpp): a single notice of 43 characters, and archive type 3.
int mScanKVT_onType_365p_IZVTUB(cExdIntake& in, QAR& e);
int mScanKVT_ARJ_onType_365p_IZVTUB(cExdIntake& in, QAR& e, const Queue<qArjList>& list);
void assembleFns365Notices(cEXD& exd);

} // namespace tq::modules::tax
