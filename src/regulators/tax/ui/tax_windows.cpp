// The tax service's requests, decisions and orders (440-P, 365-P): the module's windows.
#include "platform/ui/report_render.h"
#include "regulators/tax/tax_bank_xml.h"
#include "regulators/tax/tax_print.h"
#include "regulators/tax/tax_send_windows.h"
#include "regulators/tax/ui/tax_branch_window.h"
#include "regulators/tax/ui/tax_files_window.h"
#include "regulators/tax/ui/tax_send_window.h"
#include "regulators/tax/ui/tax_tree_window.h"
#include "regulators/tax/ui/tax_view_window.h"

namespace tq::modules::tax {

namespace {

// The windows live on the stack for the length of one call, so the form and the notice need to
// stay valid just until it returns.
class SendWindows : public Tax440SendWindows {
public:
    int sendWindow(cExd440PSendForm& form) override {
        TaxSendWindow w(form);
        // An abandoned listing ends the call before the window is shown.
        if (!w.refresh())
            return -1;
        return w.run();
    }
    int branchWindow(cExd440PSendForm& form, gFile& notice) override {
        // Declared before the window that refers to it, so it is destroyed after it. It is opened
        // first, so the window starts on an opened notice.
        cExd440PBranchNotice n(form.exd(), p440Bank(form.exd()).iniFile, notice);
        n.open();
        TaxBranchWindow w(n);
        // Results other than 1 are reported as 0.
        return w.run() == 1 ? 1 : 0;
    }
};

class TreeWindows : public Tax440TreeWindows {
public:
    int treeWindow(cExd440PRequestTree& tree) override {
        TaxTreeWindow w(tree);
        return w.run();
    }
};

class ViewWindows : public Tax440ViewWindows {
public:
    int view(const P440View& v, const std::function<void()>& print) override {
        TaxViewWindow w(v, print);
        w.run();
        return 0;
    }
};

class FilesWindows : public Tax365PFilesWindows {
public:
    int filesWindow(cExd365PFiles& files) override {
        TaxFilesWindow w(files);
        w.run();
        return 0;
    }
};

} // namespace

// Binds the window implementations to the interfaces through which other code opens them, so it
// has to run before the first such call. The objects are static because their addresses are handed
// over and must stay valid after this function returns.
void setupWindows() {
    static FilesWindows files;
    Tax365PFilesWindows::bind(&files);
    static SendWindows send;
    Tax440SendWindows::bind(&send);
    static TreeWindows tree;
    Tax440TreeWindows::bind(&tree);
    static ViewWindows view;
    Tax440ViewWindows::bind(&view);
    setTaxPageSaver([](const report::Page& page, const std::string& path) {
        return kit::savePng(page, path);
    });
}

} // namespace tq::modules::tax
