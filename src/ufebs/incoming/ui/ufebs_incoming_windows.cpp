#include "ufebs/incoming/ui/ufebs_incoming_windows.h"

#include "platform/ui/qt_ui.h"
#include "ufebs/incoming/abs_load.h"
#include "ufebs/incoming/day_files.h"
#include "ufebs/incoming/ed_of_day_pick.h"
#include "ufebs/incoming/epd_pick.h"
#include "ufebs/incoming/incoming_windows.h"
#include "ufebs/incoming/pepd_pick.h"
#include "ufebs/incoming/pick_windows.h"
#include "ufebs/incoming/tool_windows.h"
#include "ufebs/incoming/ui/abs_load_window.h"
#include "ufebs/incoming/ui/check_errors_window.h"
#include "ufebs/incoming/ui/code_list_window.h"
#include "ufebs/incoming/ui/day_counts_window.h"
#include "ufebs/incoming/ui/day_files_window.h"
#include "ufebs/incoming/ui/ed102_window.h"
#include "ufebs/incoming/ui/ed999_window.h"
#include "ufebs/incoming/ui/ed_of_day_pick_window.h"
#include "ufebs/incoming/ui/envelope_window.h"
#include "ufebs/incoming/ui/epd_pick_window.h"
#include "ufebs/incoming/ui/packet_window.h"
#include "ufebs/incoming/ui/pepd_pick_window.h"
// Outgoing single messages.
#include "ufebs/incoming/send_windows.h"
#include "ufebs/incoming/ui/new_message_window.h"
#include "ufebs/incoming/ui/rnp_windows_qt.h"
#include "ufebs/incoming/ui/select_ed_window.h"
// Received transport files and the client's connections.
#include "ufebs/incoming/transport_windows.h"
#include "ufebs/incoming/ui/astra_connection_window.h"
#include "ufebs/incoming/ui/in_files_window.h"
#include "ufebs/incoming/ui/xml_tags_window.h"

#include <QApplication>

namespace tq {

namespace {

// Modal on the GUI thread; a caller on a worker waits for the answer.
class IncomingWindowsQt final : public IncomingWindows {
public:
    int viewPacket(cUFEBC& u, gPacket& head, std::vector<tqED1__>& payments,
                   std::vector<tqED2>& others, int mode) override {
        int answer = 0;
        kit::onGuiThread([&] {
            // Service and information packets are sent only through the protected circuit's
            // views.
            const bool v2 = mode == 2 && head.ED_TYPE.view() != "PacketEPD";
            PacketWindow w(u, head, payments, others, mode, QApplication::activeWindow(), v2);
            if (mode == 2)
                w.runChecks();
            answer = w.run() == 1 ? 1 : 0;
        });
        return answer;
    }
    int viewEnvelope(cUFEBC& u, gEnvelope& env, int mode) override {
        return kit::runModalOnActive<EnvelopeWindow>(u, env, mode) == 1 ? 1 : 0;
    }
    int viewED999(cUFEBC& u, gED999& r, int mode) override {
        return kit::runModalOnActive<Ed999Window>(u, r, mode) == 1 ? 1 : 0;
    }
    int viewED102(cUFEBC& u, const gED102& r, std::string_view diag,
                  std::string_view run) override {
        kit::runModalOnActive<Ed102Window>(u, r, diag, run);
        return 0;
    }
    void viewCheckErrors(cUFEBC& u, RegisterCheck& check) override {
        kit::runModalOnActive<CheckErrorsWindow>(u, check);
    }
};

// The pick windows ("Выбор ED", "Поиск EPD", "Выбор PEPD"), modal on the GUI thread.
class PickWindowsQt final : public PickWindows {
public:
    void selectEDOfDay(EdOfDayPick& p) override { kit::runModalOnActive<EdOfDayPickWindow>(p); }
    void pickEPD(EpdPick& p) override { kit::runModalOnActive<EpdPickWindow>(p); }
    void selectPEPD(PepdPick& p) override { kit::runModalOnActive<PepdPickWindow>(p); }
};

// The tool windows of the UFEBS object and the print of its reports.
class ToolWindowsQt final : public ToolWindows {
public:
    void viewListCodes(cUFEBC& u) override { kit::runModalOnActive<CodeListWindow>(u); }
    void viewDayFiles(DayFiles& d) override { kit::runModalOnActive<DayFilesWindow>(d); }
    void viewDayCounts(cUFEBC& u) override { kit::runModalOnActive<DayCountsWindow>(u); }
    void runLoadInABS(AbsLoad& l) override { kit::runModalOnActive<AbsLoadWindow>(l); }
};

// The outgoing side's windows.
class SendWindowsQt final : public SendWindows {
public:
    int previewNewMessage(cUFEBC& /*u*/, NewMessagePreview& p) override {
        return kit::runModalOnActive<NewMessageWindow>(p) == 1 ? 1 : 0;
    }
    int selectED(cUFEBC& /*u*/, SelectED& s) override {
        kit::runModalOnActive<SelectEdWindow>(s);
        return 0;
    }
};

// The transport side's windows.
class TransportWindowsQt final : public TransportWindows {
public:
    int processInFiles(InFilesBatch& batch) override {
        return kit::runModalOnActive<InFilesWindow>(batch) == 1 ? 1 : 0;
    }
    void viewXMLTags(cUFEBC& u, tqXML& q) override { kit::runModalOnActive<XmlTagsWindow>(u, q); }
    int selectConnection(std::string_view iniFile, const std::vector<tqAstraConnection>& rows,
                         int selected, const std::function<void(std::size_t)>& probe) override {
        int chosen = -1;
        kit::onGuiThread([&] {
            AstraConnectionWindow w(iniFile, rows, selected, probe, QApplication::activeWindow());
            w.run();
            chosen = w.chosen();
        });
        return chosen;
    }
};

} // namespace

void setupUfebsIncomingWindows() {
    static IncomingWindowsQt windows;
    kit::bindUntilQuit(windows, IncomingWindows::bound, IncomingWindows::bind);
    static PickWindowsQt picks;
    kit::bindUntilQuit(picks, PickWindows::bound, PickWindows::bind);
    static ToolWindowsQt tools;
    kit::bindUntilQuit(tools, ToolWindows::bound, ToolWindows::bind);
    static SendWindowsQt send;
    kit::bindUntilQuit(send, SendWindows::bound, SendWindows::bind);
    // The payment register road and the statement prints.
    static RnpWindowsQt rnp;
    kit::bindUntilQuit(rnp, RnpWindows::bound, RnpWindows::bind);
    static TransportWindowsQt transport;
    kit::bindUntilQuit(transport, TransportWindows::bound, TransportWindows::bind);
}

} // namespace tq
