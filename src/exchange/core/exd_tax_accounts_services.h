// What the tax-accounts module offers the other regulators' code, which may not include it:
// the move-file queue of a receipt run, the text of a sent record's receipt of kind 8, and the
// tax-office lookup. Its handler offers it; callers find it with
// exd.modules().handler<ExdTaxAccountsServices>() (null while the module is not assembled).
#pragma once

#include "exchange/core/exd_intake_handler.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

template <class T> class Queue;

class ExdTaxAccountsServices {
public:
    virtual ~ExdTaxAccountsServices() = default;
    // Queues a received file to be moved into a folder once every parse of the run is done:
    // 0 queued (or already queued under that name: the first request wins, or no name);
    // -1 refused, when the name is not a plain file name (logged).
    virtual int mAdd_qMoveFile(Queue<tqKvtTransfer>& queue, std::string_view fileName,
                               std::string_view targetFolder, std::string_view currentPath) = 0;
    // The text of the sent record's first receipt of kind 8; `text` is left as it was when
    // there is none. 0.
    virtual int mGetKVTText_Kind8(int32_t idSent, std::string& text) = 0;
    // The tax office of a code shown: 0, -1 not found (said), -2 an empty code.
    virtual int mViewTaxOffice(std::string_view code) = 0;
};

} // namespace tq
