// ExdMpso: the transport containers of the Bank of Russia reports (cEXD_MPSO). The Bank of
// Russia reports module offers it through its module handler (ExdModules::handler); without
// one the exchange answers "not available".
#pragma once

#include "common/files_queue.h"
#include "exchange/core/exd_object.h"
#include "platform/queue.h"
#include "platform/fixed_text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class ExdMpso : public ExdObject {
public:
    // The mailbox prefix of the container file names it makes: empty normally; "tpsod@" while
    // a caller sends a container for test processing (the caller sets it and puts it back).
    cstring<64> SZMAILBOX;

    // Builds the transport container of a report file. Mode 0: `output` is a folder and the
    // container gets its own name there; mode 1: `output` is the container's full file name.
    // `id` is emptied first and gets the new container's unique identifier. 0 when the
    // container was written, -1 otherwise (the module has shown why).
    virtual int mMakeContainer(std::string_view source, std::string_view output, std::string& id,
                               int32_t mode) = 0;
    // The report keys of a report in the XML reporting format, from its header: OKUD, the
    // compiler's code (RNKO), the report date as yyyymmdd (DTMO) and the creation date and time
    // as yyyymmddhhmmss (DTMF); a value the header does not give well stays empty. False when
    // the file is no such report (no OKUD in its header).
    virtual bool mReportKeys(std::string_view /*path*/, std::string& /*okud*/,
                             std::string& /*rnko*/, std::string& /*dtmo*/,
                             std::string& /*dtmf*/) {
        return false;
    }
    // The files a report in the XML reporting format lists as its attachments, one entry each:
    // NAME the file, SZDESC its type, SIZE the size the report gives, SZFULLNAME (with DATE and
    // TIME) where it was found, empty when it was not. The list is emptied first; -1, after a
    // message, when the report file is not there.
    virtual int mFillAttachments(std::string_view /*reportPath*/, Queue<tqFiles>& list) {
        list.free();
        return -1;
    }
    // The same into a folder (mode 0), the identifier dropped.
    virtual int mMakeContainer_Short(std::string_view source, std::string_view folder) {
        std::string id;
        return mMakeContainer(source, folder, id, 0);
    }
};

// The mailbox prefix of the Bank of Russia transport system's test processing.
inline constexpr const char* kExdTestMailbox = "tpsod@";

} // namespace tq
