// Customs exchange (390-P, deal passports, control statements, declarations): the module's windows.
#include "regulators/customs/common/customs_form_windows.h"
#include "regulators/customs/fts390/fts390_handler.h"
#include "regulators/customs/ui/customs_tabs.h"
#include "regulators/customs/ui/fts390_error_window.h"
#include "regulators/customs/ui/fts390_form_window.h"
#include "regulators/customs/ui/fts390_notice_window.h"
#include "regulators/customs/ui/fts_routing_window.h"
#include "regulators/customs/ui/gtd_windows_kit.h"
#include "regulators/customs/ui/ukvbk_form_window.h"
#include "regulators/customs/ui/vf_form_window.h"

namespace tq::modules::customs {

namespace {

// The 390-P handler's windows over the window kit.
class Fts390KitWindows : public Fts390Windows {
public:
    void errorWindow(const Fts390Errors& errors) override { Fts390ErrorWindow(errors).run(); }
    int noticeWindow(cExdFts390Notice& notice) override { return Fts390NoticeWindow(notice).run(); }
};

// The forms' own windows, modal over the form.
class CustomsKitFormWindows : public CustomsFormWindows {
public:
    int fts390FormWindow(cExdFts390Form& form) override { return Fts390FormWindow(form).run(); }
    int vfFormWindow(cExdVfForm& form) override { return VfFormWindow(form).run(); }
    int ukvbkFormWindow(cExdUkvbkForm& form) override { return UkvbkFormWindow(form).run(); }
};

} // namespace

void setupWindows() {
    bindFormRunTabs();
    static Fts390KitWindows fts390;
    Fts390Windows::bind(&fts390);
    static CustomsKitFormWindows forms;
    CustomsFormWindows::bind(&forms);
    bindFtsRoutingWindow();
    bindGtdWindows();
}

} // namespace tq::modules::customs
