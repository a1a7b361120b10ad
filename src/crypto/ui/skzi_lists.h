// The list windows of the register of cryptographic means, each built on SkziListWindow with
// its table's list, columns and record window; and the register's window binding.
#pragma once

#include "crypto/skzi/skzi_windows.h"
#include "platform/ui/kit.h"

namespace tq {

// The status-period columns that the status list and the serial-number window share.
kit::ListView& skziStatusColumns(kit::ListView& l);

// The register's windows over SkziListWindow and the record windows.
class QtSkziWindows : public SkziWindows {
public:
    int32_t browseProduct(cSKZI_DB& db, int32_t id, int32_t activeOnly, bool select) override;
    int32_t browseClient(cSKZI_DB& db, int32_t id, int32_t kind, int32_t activeOnly,
                         bool select) override;
    int32_t browseStatus(cSKZI_DB& db) override;
    int32_t browseAct(cSKZI_DB& db, int32_t kind) override;
    int32_t browseSN(cSKZI_DB& db) override;
    int32_t editProduct(cSKZI_DB& db, int32_t id, int32_t action) override;
    int32_t editClient(cSKZI_DB& db, int32_t id, int32_t kind, int32_t action) override;
    int32_t editStatus(cSKZI_DB& db, int32_t id, int32_t action, int32_t idAct,
                       int32_t idSN) override;
    int32_t editAct(cSKZI_DB& db, int32_t id, int32_t kind, int32_t action) override;
    int32_t editSN(cSKZI_DB& db, int32_t id, int32_t action, int32_t idProduct,
                   int32_t idAct) override;
    void importSN(cSKZI_DB& db, SkziImport& imp) override;
};

} // namespace tq
