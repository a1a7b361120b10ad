// ExdZip: the zip archive service the exchange core uses to keep copies of received files.
// The data-files subsystem registers an implementation; without one nothing is archived.
#pragma once

#include "exchange/core/exd_object.h"

#include <string_view>

namespace tq {

class ExdZip : public ExdObject {
public:
    // Adds the file to the archive (created when missing) under the stored name: 0 done, -1
    // the zip component is not usable, -2 the archive can be neither opened nor created, -3
    // the file was not added.
    virtual int mAddFile(std::string_view /*zipName*/, std::string_view /*storedName*/,
                         std::string_view /*file*/) {
        return -1;
    }
};

} // namespace tq
