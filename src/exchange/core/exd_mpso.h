// ExdMpso: the transport containers of the Bank of Russia reports (cEXD_MPSO). The Bank of
// Russia reports module offers it through its module handler (ExdModules::handler); without
// one the exchange answers "not available".
#pragma once

#include "exchange/core/exd_object.h"

#include <string_view>

namespace tq {

class ExdMpso : public ExdObject {
public:
    // Builds the transport container of an XML report file into the folder: 0, or the
    // module's error code.
    virtual int mMakeContainer_Short(std::string_view source, std::string_view folder) = 0;
};

} // namespace tq
