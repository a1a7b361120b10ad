#include "common/ui/common_windows.h"

#include "common/tcio.h"
#include "common/ui/charge_data_window.h"
#include "common/ui/text_viewer_window.h"
#include "common/ui/xml_gen_window.h"
#include "common/ui/xml_queue_window.h"
#include "common/xml.h"
#include "platform/ui/qt_ui.h"

#include <QApplication>

namespace tq {

namespace {

// Every window runs modal on the GUI thread and returns when it closes; an object on a worker
// that asks waits meanwhile.

class XmlWindowsQt final : public XmlWindows {
public:
    int viewQueue(cXML& xml, tqXML& q) override {
        kit::runModalOnActive<XmlQueueWindow>(xml, q);
        return 0;
    }
    int viewChargeData(cXML& xml, std::string_view text) override {
        kit::runModalOnActive<ChargeDataWindow>(xml, text);
        return 0;
    }
    int genSource(cXML&, tqXML& q) override {
        kit::runModalOnActive<XmlGenWindow>(q);
        return 0;
    }
};

class TextWindowsQt final : public TextWindows {
public:
    void viewText(std::string_view text, bool dos, std::string_view fileName) override {
        kit::runModal<TextViewerWindow>(text, dos, fileName);
    }
};

} // namespace

void setupCommonWindows() {
    static XmlWindowsQt xml;
    static TextWindowsQt text;
    kit::bindUntilQuit(xml, XmlWindows::bound, XmlWindows::bind);
    kit::bindUntilQuit(text, TextWindows::bound, TextWindows::bind);
}

} // namespace tq
