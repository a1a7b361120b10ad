/*
 * Appends an archive kind to the module's list, wrapping the recogniser in a lambda that drops the
 * intake's queue argument, which recognisers do not take.
 */
#include "regulators/customs/common/customs_archive_scan.h"

#include "exchange/core/exd_module.h"

namespace tq::modules::customs {

void addCustomsArchiveKind(ExdModule& m, int32_t type, std::string name, CustomsArchiveScan* scan) {
    m.archiveKinds.push_back(
        {.type = type,
         .name = std::move(name),
         .intakeScan = [scan](ExdIntakeService& in, Queue<QAR>&, QAR& e, const Queue<qArjList>& list) {
             return scan(in, e, list);
         }});
}

} // namespace tq::modules::customs
