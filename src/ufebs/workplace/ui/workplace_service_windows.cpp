#include "ufebs/workplace/ui/workplace_service_windows.h"

#include "platform/ui/report_preview.h"
#include "platform/ui/report_render.h"
#include "ufebs/workplace/workplace_print.h"

namespace tq {

void setupUfebsWorkplaceServiceWindows() {
    // "Печать ED" and the other forms: the preview, and the printer when Print is pressed there.
    WorkplacePrint::setReportShow([](const report::Report& r) {
        if (kit::ReportPreview(r) != 1)
            return 0;
        return kit::printReport(r) ? 1 : 0;
    });
}

} // namespace tq
