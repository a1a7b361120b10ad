// The Bank of Russia office's notices on the bank's 440-P archives.
#pragma once

#include "exchange/core/exd_module.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tq {
class cEXD;
class ExdIntakeService;
struct QAR;
struct qArjList;
template <class T> class Queue;
} // namespace tq

namespace tq::modules::tax {

// A single notice file "IZVTUB_AFN_..." (45 characters) read whole into the entry. 1.
int mScanKVT_onType_IZVTUB(ExdIntakeService& in, QAR& e);
// An archive of notices (archive type 34): 1 when a notice was read, else 0.
int mScanKVT_ARJ_onType_440p_IZVTUB(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list);

// Registers both.
void assembleFns440Notices(cEXD& exd);

// The members of a notice archive: every "IZVTUB" member unpacked and handed to `read` with its
// name, the others logged under `method`. 1 when a notice was read, else 0.
int scanNoticeMembers(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list,
                      const std::string& method,
                      const std::function<bool(std::string, const std::string&)>& read);
// Registers the readers of a notice archive type, which the module owns under the name of
// `method` (a name that lives as long as the program), and of the single notice files of a kind.
void registerNoticeScanners(cEXD& exd, std::string_view module, int32_t archiveType,
                            const std::string& method, ExdReceiptKind single,
                            int (*archive)(ExdIntakeService&, QAR&, const Queue<qArjList>&),
                            int (*file)(ExdIntakeService&, QAR&));

// The 365-P twins (fns365_notices.cpp): a single notice of 43 characters, and archive type 3.
int mScanKVT_onType_365p_IZVTUB(ExdIntakeService& in, QAR& e);
int mScanKVT_ARJ_onType_365p_IZVTUB(ExdIntakeService& in, QAR& e, const Queue<qArjList>& list);
void assembleFns365Notices(cEXD& exd);

} // namespace tq::modules::tax
