// The transport containers' part of the Bank of Russia reports module: its handler, the step of
// the receipt run it carries out and the reader of the transport's envelope receipts.
#include "regulators/cbr_reports/containers/containers_module.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_receipt_queues.h"
#include "regulators/cbr_reports/containers/cexd_mpso.h"
#include "regulators/cbr_reports/containers/container_viewers.h"
#include "regulators/cbr_reports/containers/xml_exchange_windows.h"

namespace tq::modules::cbr_reports {

void assembleContainers(cEXD& exd, ExdModule& m) {
    m.makeHandler = [] { return std::make_unique<cEXD_MPSO>(); };
    m.intakeSteps.push_back(IntakeStep::RunOverDoubleKVT2);
    m.intakeSteps.push_back(IntakeStep::SaveExt);
    m.receiptScanners[ExdReceiptKind::Xml] = [](cEXD& exd, Queue<QAR>& qAr, QAR& e,
                                                const Queue<qArjList>&) {
        cEXD_MPSO* h = exd.modules().handler<cEXD_MPSO>();
        return h ? h->mScanKVT_XML(qAr, e) : EXD_NOT_AVAILABLE;
    };
    // The frame's "Отчеты в XML ": the desk of the reports in XML.
    m.ownedMenuEntries.push_back({"EXD", "Отчеты в XML ", "mpso", ExdMenuSlot::AfterFormList, 10});
    m.menuEntries.push_back({"EXD", "Отчеты в XML ", [&exd] {
                                 if (exd.mInit() != 0)
                                     return;
                                 if (XmlExchangeWindows* w = XmlExchangeWindows::bound())
                                     w->open(exd);
                             }});
    m.receiptIdReader = [](cEXD& exd, std::string_view file, std::string& id) {
        id.clear();
        cEXD_MPSO* h = exd.modules().handler<cEXD_MPSO>();
        return h ? h->mCheckEnvelopeReceipt(file, id) : EXD_NOT_AVAILABLE;
    };
}

} // namespace tq::modules::cbr_reports
