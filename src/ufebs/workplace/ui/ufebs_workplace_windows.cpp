#include "ufebs/workplace/ui/ufebs_workplace_windows.h"

#include "platform/ui/qt_ui.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/report_render.h"
#include "ufebs/workplace/mask_check.h"
#include "ufebs/workplace/ui/antidrop_base_window.h"
#include "ufebs/workplace/ui/arm_numbers_window.h"
#include "ufebs/workplace/ui/besp_list_window.h"
#include "ufebs/workplace/ui/code_pick_window.h"
#include "ufebs/workplace/ui/cos_settings_window.h"
#include "ufebs/workplace/ui/day_base_window.h"
#include "ufebs/workplace/ui/ed244_answer_window.h"
#include "ufebs/workplace/ui/ed274_list_window.h"
#include "ufebs/workplace/ui/ed501_contacts_window.h"
#include "ufebs/workplace/ui/export_file_window.h"
#include "ufebs/workplace/ui/file_list_window.h"
#include "ufebs/workplace/ui/history_window.h"
#include "ufebs/workplace/ui/mask_check_window.h"
#include "ufebs/workplace/ui/nop_files_window.h"
#include "ufebs/workplace/ui/party_hits_window.h"
#include "ufebs/workplace/ui/pnu_window.h"
#include "ufebs/workplace/ui/receiver_ed374_window.h"
#include "ufebs/workplace/ui/sed_settings_window.h"
#include "ufebs/workplace/ui/select_ed2xx_window.h"
#include "ufebs/workplace/ui/ufebs_workplace_window.h"
#include "ufebs/workplace/ui/workplace_settings_window.h"
#include "ufebs/workplace/ui/xml2abs_window.h"
#include "ufebs/workplace/workplace_picker_windows.h"
#include "ufebs/workplace/workplace_print.h"
#include "ufebs/workplace/workplace_tools.h"
#include "ufebs/workplace/workplace_windows.h"

namespace tq {

namespace {

class QtWorkplaceWindows final : public WorkplaceWindows {
public:
    int mainWindow(cUFEBC& u, int onlyUfebs) override {
        UfebsWorkplaceWindow w(u, onlyUfebs);
        w.run();
        return 0;
    }
    int historyWindow(cUFEBC& u, const gEDRef& ref, Queue<tqEDLog>& log) override {
        HistoryWindow w(u, ref, log);
        return w.run();
    }
    int settingsWindow(cUFEBC& u) override {
        WorkplaceSettingsWindow w(u);
        return w.run();
    }
    int bespListWindow(cUFEBC& u) override {
        BespListWindow w(u);
        w.run();
        return 0;
    }
    int selectED2xxWindow(cUFEBC& u, std::string_view type, int flags, gEDRef& key, gEDRef* second,
                          std::string* code) override {
        SelectEd2xxWindow w(u, std::string(type), flags, &key, second, code);
        return w.run() == 1 ? 1 : 0;
    }
    int dayBaseWindow(cUFEBC& u, int errors) override {
        DayBaseWindow w(u, errors);
        w.run();
        return 0;
    }
    int nopFilesWindow(cUFEBC& u, Queue<tqNopFileRow>& rows, std::size_t current) override {
        NopFilesWindow w(u, rows, current);
        w.run();
        return 0;
    }
    std::size_t selectCodeWindow(cUFEBC& u, Queue<tqListCode>& rows, std::size_t current) override {
        (void)u;
        CodePickWindow w(rows, current);
        return w.run() == 1 ? w.chosen() : 0;
    }
    int sedSettingsWindow(cUFEBC& u) override {
        SedSettingsWindow w(u);
        w.run();
        return 0;
    }
    int cosSettingsWindow(cUFEBC& u) override {
        CosSettingsWindow w(u);
        w.run();
        return 0;
    }
    int fileListWindow(cUFEBC& u) override {
        FileListWindow w(u);
        w.run();
        return 0;
    }
    int maskCheckWindow(cUFEBC& u, MaskCheck& check) override {
        (void)u;
        MaskCheckWindow w(check);
        w.run();
        return 0;
    }
    int pnuWindow(cUFEBC& u) override {
        PnuWindow w(u);
        w.run();
        return 0;
    }
    int antiDropBaseWindow(cUFEBC& u) override {
        AntiDropBaseWindow w(u);
        w.run();
        return 0;
    }
    int partyHitsWindow(cUFEBC& u, bool antiDrop, Queue<tqPartyHit>& hits) override {
        PartyHitsWindow w(
            u, antiDrop ? PartyHitsWindow::Base::AntiDrop : PartyHitsWindow::Base::PNU, hits);
        w.run();
        return 0;
    }
};

class QtEd244Windows final : public Ed244Windows {
public:
    int answerWindow(cUFEBC& u, int ver, tqED244Answer& a) override {
        Ed244AnswerWindow w(u, ver, a);
        return w.run() == 1 ? 1 : 0;
    }
};

class QtPickerWindows final : public WorkplacePickerWindows {
public:
    int receiverED374(cUFEBC&, const Queue<tqReceiverRow>& all, ReceiverSearch search,
                      std::string& uis) override {
        ReceiverEd374Window w(all, uis, search);
        return w.run() == 1 ? 1 : 0;
    }
    int ed501Contacts(cUFEBC& u, std::string_view bic) override {
        Ed501ContactsWindow w(u, bic);
        w.run();
        return 0;
    }
    int armNumbers(cUFEBC& u) override {
        ArmNumbersWindow w(u);
        w.run();
        return 0;
    }
    int exportToFile(cUFEBC&, std::string_view file, std::string_view data) override {
        ExportFileWindow w(file, data);
        w.run();
        return 0;
    }
};

class QtEd274ListWindows final : public Ed274ListWindows {
public:
    int listWindow(Ed274List& l) override {
        Ed274ListWindow w(l);
        return w.run();
    }
    int foundWindow(Ed274List& l, const tqED274Mark& doc, const EdAny& found) override {
        Ed274FoundWindow w(l, doc, found);
        return w.run() == 1 ? 1 : 0;
    }
    int editWindow(Ed274List& l, const tqED274Mark& row, std::string& code,
                   std::string& annotation) override {
        Ed274EditWindow w(l, row, code, annotation);
        return w.run() == 1 ? 1 : 0;
    }
};

class QtToolWindows final : public WorkplaceToolWindows {
public:
    int xml2abs(cUFEBC& u, std::string_view file, std::string_view race, int32_t date) override {
        return kit::runModalOnActive<Xml2AbsWindow>(u, file, race, date);
    }
};

} // namespace

void setupUfebsWorkplaceWindows() {
    static QtWorkplaceWindows w;
    WorkplaceWindows::bind(&w);
    static QtEd244Windows e;
    Ed244Windows::bind(&e);
    static QtPickerWindows p;
    WorkplacePickerWindows::bind(&p);
    static QtEd274ListWindows l;
    Ed274ListWindows::bind(&l);
    // The loader script of the core banking system, from every window that offers it.
    static QtToolWindows tools;
    kit::bindUntilQuit(tools, WorkplaceToolWindows::bound, WorkplaceToolWindows::bind);
    // "Печать ED" and the other forms: the preview, and the printer when Print is pressed there.
    WorkplacePrint::setReportShow([](const report::Report& r) {
        return kit::previewAndPrint(r, [&] { return kit::printReport(r); }) ? 1 : 0;
    });
}

} // namespace tq
