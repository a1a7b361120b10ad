/*
 * Opens the register windows and the print dialogs on the GUI thread and turns their outcome into
 * plain return values. The data object of a window, such as the exchange, the file list or the
 * view, is made on the caller's stack before the window and outlives it, since the windows keep
 * references. Dialog answers are reduced to 1 for a close code of 1 and 0 for anything else. The
 * lambdas write to the caller's locals, which relies on onGuiThread returning only when they are
 * done.
 */
#include "ufebs/incoming/ui/rnp_windows_qt.h"

#include "platform/ui/qt_text.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/report_render.h"
#include "ufebs/incoming/rnp_exchange.h"
#include "ufebs/incoming/rnp_register_list.h"
#include "ufebs/incoming/rnp_view.h"
#include "ufebs/incoming/ui/bank_list_window.h"
#include "ufebs/incoming/ui/packet_window.h"
#include "ufebs/incoming/ui/rnp_list_window.h"
#include "ufebs/incoming/ui/rnp_send_window.h"
#include "ufebs/incoming/ui/rnp_sent_window.h"
#include "ufebs/incoming/ui/rnp_view_window.h"
#include "ufebs/incoming/ui/ufebs_print_setup_window.h"

#include <QApplication>
#include <QPrinter>

namespace tq {

int RnpWindowsQt::viewPacketEPD(cUFEBC& u, gPacket& head, std::vector<tqED1__>& payments) {
    int answer = 0;
    kit::onGuiThread([&] {
        // PacketWindow takes a list of other documents as well; this call has none, so it gets an
        // empty one that lives as long as the window.
        std::vector<tqED2> others;
        PacketWindow w(u, head, payments, others, 2, QApplication::activeWindow());
        w.runChecks();
        answer = w.run() == 1 ? 1 : 0;
    });
    return answer;
}

int RnpWindowsQt::viewPacket(cUFEBC& u, gPacket& head, std::vector<tqED1__>& payments,
                             std::vector<tqED2>& others) {
    int answer = 0;
    kit::onGuiThread([&] {
        PacketWindow w(u, head, payments, others, 2, QApplication::activeWindow(), true);
        w.runChecks();
        answer = w.run() == 1 ? 1 : 0;
    });
    return answer;
}

void RnpWindowsQt::selectRNP(cUFEBC& u, int32_t date) {
    RnpRegisterList l(u, date);
    // V2 is set before the window is made, because the window chooses its title from it while
    // being constructed; sendSelected later reads it to choose the route.
    l.V2 = true;
    if (!l.usable())
        return;
    kit::runModalOnActive<RnpListWindow>(l);
}

// The window comes first, so its log callback is already in place when open() runs. If open()
// fails, the timer is not armed and the window goes away without a modal run; the result is read
// from the exchange in either case.
int RnpWindowsQt::sendRNPFile2(cUFEBC& u, std::string_view file, int alreadySent) {
    RnpExchange x(u, file, alreadySent != 0, true);
    kit::onGuiThread([&] {
        RnpSendWindow w(x, QApplication::activeWindow());
        w.show();
        if (!x.open())
            return;
        w.arm();
        w.run();
    });
    return x.result();
}

int RnpWindowsQt::confirmSentList(RnpSentList& list) {
    return kit::runModalOnActive<RnpSentWindow>(list) == 1 ? 1 : 0;
}

void RnpWindowsQt::sendRNP(cUFEBC& u, int32_t date) {
    RnpRegisterList l(u, date);
    if (!l.usable())
        return;
    kit::runModalOnActive<RnpListWindow>(l);
}

// The same sequence as sendRNPFile2, with the exchange's last argument left at its default.
int RnpWindowsQt::sendRNPFile(cUFEBC& u, std::string_view file, int alreadySent) {
    RnpExchange x(u, file, alreadySent != 0);
    kit::onGuiThread([&] {
        RnpSendWindow w(x, QApplication::activeWindow());
        w.show();
        if (!x.open())
            return;
        w.arm();
        w.run();
    });
    return x.result();
}

void RnpWindowsQt::viewRNPList(cUFEBC& u) {
    kit::runModalOnActive<RnpSentWindow>(u);
}

void RnpWindowsQt::viewRNP(cUFEBC& u, int32_t no, int32_t date, std::string_view author) {
    RnpView v(u, no, date, author);
    // A register that is not found opens no window.
    if (!v.found())
        return;
    kit::runModalOnActive<RnpViewWindow>(u, v);
}

// printer, copies and preview are both the starting values and the results; they are written only
// when the dialog closes with 1, so a cancel leaves them as they were.
int RnpWindowsQt::printSetup(std::string_view title, std::string& printer, int& copies,
                             int& preview) {
    int answer = 0;
    kit::onGuiThread([&] {
        UfebsPrintSetupWindow w(title, printer, copies, preview, QApplication::activeWindow());
        if (w.run() != 1)
            return;
        printer = w.printer();
        copies = w.copies();
        preview = w.preview();
        answer = 1;
    });
    return answer;
}

int RnpWindowsQt::printReport(const report::Report& r, std::string_view printer, int copies,
                              int preview) {
    int printed = 0;
    kit::onGuiThread([&] {
        auto print = [&] {
            // The printer object is shared by the program, so a name set here stays for later
            // prints. An empty name keeps the printer it already has.
            QPrinter& p = kit::programPrinter();
            if (!printer.empty() && fromQs(p.printerName()) != printer)
                p.setPrinterName(qs(printer));
            // Zero or negative copies become 1.
            p.setCopyCount(copies < 1 ? 1 : copies);
            return kit::printReport(r, &p);
        };
        // With preview the lambda is handed over to be called from there; without it printOrSay
        // gets the same lambda.
        printed = (preview ? kit::previewAndPrint(r, print, QApplication::activeWindow())
                           : kit::printOrSay(r, print))
                      ? 1
                      : 0;
    });
    return printed;
}

void RnpWindowsQt::viewBankRF(cUFEBC& u) {
    kit::runModalOnActive<BankListWindow>(u);
}

} // namespace tq
