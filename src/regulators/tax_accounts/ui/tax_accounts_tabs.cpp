// The tab "ФНС 211 Запрос" of the form processing window.
#include "regulators/tax_accounts/ui/tax_accounts_tabs.h"

#include "exchange/core/exd.h"
#include "exchange/engine/ui/run_state_styles.h"
#include "exchange/core/exd_engine.h"
#include "exchange/engine/ui/form_run_window.h"
#include "platform/ui/kit.h"
#include "platform/ui/popup.h"
#include "regulators/tax_accounts/fns211_list.h"
#include "regulators/tax_accounts/fns211_requests.h"
#include "regulators/tax_accounts/tax_accounts_form_run.h"

#include <QColor>
#include <QLabel>
#include <QSpinBox>

namespace tq::modules::tax_accounts {

namespace {

// Lists the request files of a form run with their errors. The user's changes go to the form run's
// cExdFns211List, followed by refreshTab(); show() copies that list into shown_ and redraws the
// controls from it. The handlers hold a bare pointer to this tab, so it must live as long as its
// widgets can signal.
class Fns211Tab : public FormRunTabView {
public:
    Fns211Tab(FormRunWindow& w, kit::Form& fns) : w_(w) {
        number_ = fns.spin("Номер:", 0, 1000, 1);
        info_ = fns.text("");
        mask_ = fns.text("");
        mask_->setObjectName(u"Fns211Mask"_qs);
        list_ = &fns.list(shown_)
                     .column("M", "m", "", 10, "LSTYLE01")
                     .column("SZFN", "Файл", "", 80, "LSTYLE02")
                     .column("LDATE", "Дата", "@d6.", 40, "LSTYLE03")
                     .column("LTIME", "Время", "@t4", 30, "LSTYLE04")
                     .column("LSIZE", "Разм.", "", 30, "LSTYLE05")
                     .column("SZNAME", "Клиент", "", 100, "LSTYLE06")
                     .column("SZACC", "Счет", "", 80, "LSTYLE07")
                     .column("SZSWIFT", "Код BIC", "", 40, "LSTYLE08");
        defineRunStateStyles(*list_);
        // editingFinished comes on Enter and on loss of focus, even with the number unchanged. It
        // is ignored during a run and while the window is filling, so that the number is not
        // switched under either.
        QObject::connect(number_, &QSpinBox::editingFinished, &w, [this] {
            if (w_.running() || w_.filling())
                return;
            list().setNumber(w_.formRun(), number_->value());
            w_.refreshTab(kFns211Tab);
        });
        fns.button(
            "Обновить",
            [this] {
                if (w_.running())
                    return;
                list().RefreshFns211List(w_.formRun());
                w_.refreshTab(kFns211Tab);
            },
            "Обновить список файлов по маске");
        fns.button("Снять ошибку", [this] { clearError(); });
        fns.button("Снять все ошибки", [this] { clearAllErrors(); });
        fns.button("Печать", [this] { printOrder(); }, "Печать распоряжения");
        list_->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(list_, &QWidget::customContextMenuRequested, &w, [this](QPoint at) {
            if (list_->current() == 0)
                return;
            // Separators take no number: "Снять ошибку", third in the string, is case 2, and
            // "Просмотр ошибки", sixth, is case 4.
            switch (kit::popup("Печать распоряжения|-|Снять ошибку|Снять все ошибки|-|"
                               "Просмотр ошибки",
                               &w_, list_->viewport()->mapToGlobal(at))) {
            case 1:
                printOrder();
                break;
            case 2:
                clearError();
                break;
            case 3:
                clearAllErrors();
                break;
            case 4:
                viewError();
                break;
            default:
                break;
            }
        });
        fns.button("Просмотр ошибки", [this] { viewError(); });
    }
    // The sending order of the requests ready to send.
    void printOrder() { mFNS211_Report(w_.exd(), list().qFNS211_List, 0, 0); }
    // The list position serves as the position in the form run's own queue. The two agree because
    // show() copies the whole queue in its order, and the handlers here refresh the tab after each
    // change.
    void clearError() {
        list().ClearFns211Error(list_->current());
        w_.refreshTab(kFns211Tab);
    }
    void clearAllErrors() {
        list().ClearAllFns211Errors();
        w_.refreshTab(kFns211Tab);
    }
    // With no row at the current position get() gives null and nothing opens.
    void viewError() {
        if (const tqFns211* e = list().qFNS211_List.get(list_->current()))
            w_.exd().PCENGINE->mViewTextWindow(e->SZERROR.view(), e->SZBUFF.view(),
                                               e->SZFN.view(), e->SZNAME.view());
    }
    void show() override {
        const cExdFns211List& l = list();
        shown_ = l.qFNS211_List;
        // Taken before refresh() so that the selection can be put back. With row 7 current and 5
        // records left, row 5 is selected; with none current, row 1; an empty list selects
        // nothing.
        const std::size_t at = list_->current();
        list_->refresh();
        if (!shown_.empty())
            list_->select(at ? std::min(at, shown_.records()) : 1);
        mask_->setText(qs(l.SZFNS211_FULLMASK));
        // setValue() does not emit editingFinished, so showing the number does not start the
        // handler that sets it.
        number_->setValue(l.LFNS211_N_TRFILE);
        info_->setText(qs(l.SZFNS211_TRFILE + "  Записей: " + std::to_string(l.LFNS211) +
                          "  Готово: " + std::to_string(l.LFNS211_OK) + "  " + l.SZFNS211_WARNING));
    }

private:
    // Looked up on each call, so the tab keeps no reference into an earlier form run.
    cExdFns211List& list() { return w_.formRun().part<cExdFns211List>(); }
    FormRunWindow& w_;
    // The list view is built on this object, so show() assigns to it in place.
    Queue<tqFns211> shown_;
    kit::ListView* list_ = nullptr;
    QSpinBox* number_ = nullptr;
    QLabel* info_ = nullptr;
    QLabel* mask_ = nullptr;
};

} // namespace

void bindFormRunTabs() {
    bindFormRunTab(kFns211Tab, formRunTabMaker<Fns211Tab>());
}

} // namespace tq::modules::tax_accounts
