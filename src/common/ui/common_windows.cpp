#include "common/ui/common_windows.h"

#include "common/ui/charge_data_window.h"
#include "common/ui/xml_gen_window.h"
#include "common/ui/xml_queue_window.h"

#include <QApplication>

namespace tq {

namespace {

// The reader's windows are modal: each call returns when its window closes. A reader on a
// menu's worker thread waits while the GUI thread shows the window.
class CommonXmlViewer final : public XmlViewer {
public:
    int viewQueue(cXML& xml, tqXML& q) override {
        kit::onGuiThread([&] {
            XmlQueueWindow w(xml, q, QApplication::activeWindow());
            w.run();
        });
        return 0;
    }
    int viewChargeData(cXML& xml, std::string_view text) override {
        kit::onGuiThread([&] {
            ChargeDataWindow w(xml, text, QApplication::activeWindow());
            w.run();
        });
        return 0;
    }
    int genSource(cXML&, tqXML& q) override {
        kit::onGuiThread([&] {
            XmlGenWindow w(q, QApplication::activeWindow());
            w.run();
        });
        return 0;
    }
};

} // namespace

void registerCommonWindows() {
    static CommonXmlViewer viewer;
    cXML::setViewer(&viewer);
}

} // namespace tq
