// The tab "ФНС 211 Запрос" of the form processing window.
#include "regulators/tax_accounts/ui/tax_accounts_tabs.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_engine.h"
#include "exchange/engine/ui/form_run_window.h"
#include "platform/ui/kit.h"
#include "platform/ui/popup.h"
#include "regulators/tax_accounts/fns211_list.h"
#include "regulators/tax_accounts/fns211_requests.h"
#include "regulators/tax_accounts/tax_accounts_form_run.h"

#include <QLabel>
#include <QSpinBox>

namespace tq::modules::tax_accounts {

namespace {

class Fns211Tab : public FormRunTabView {
public:
    Fns211Tab(FormRunWindow& w, kit::Form& fns) : w_(w) {
        number_ = fns.spin("Номер:", 0, 1000, 1);
        info_ = fns.text("");
        list_ = &fns.list(shown_)
                     .column("M", "m", "", 10)
                     .column("SZFN", "Файл", "", 80)
                     .column("LDATE", "Дата", "@d6.", 40)
                     .column("LTIME", "Время", "@t4", 30)
                     .column("LSIZE", "Разм.", "", 30)
                     .column("SZNAME", "Клиент", "", 100)
                     .column("SZACC", "Счет", "", 80)
                     .column("SZSWIFT", "Код BIC", "", 40);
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
        fns.button("Снять ошибку", [this] {
            list().ClearFns211Error(list_->current());
            w_.refreshTab(kFns211Tab);
        });
        fns.button("Снять все ошибки", [this] {
            list().ClearAllFns211Errors();
            w_.refreshTab(kFns211Tab);
        });
        fns.button(
            "Печать",
            [this] { mFNS211_Report(w_.exd(), list().qFNS211_List, 0, 0); },
            "Печать отмеченных запросов");
        list_->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(list_, &QWidget::customContextMenuRequested, &w, [this](QPoint at) {
            if (kit::popup("Печать распоряжения", &w_, list_->viewport()->mapToGlobal(at)) == 1 &&
                list_->current() != 0)
                mFNS211_Report(w_.exd(), list().qFNS211_List, 1, list_->current());
        });
        fns.button("Просмотр ошибки", [this] {
            if (const tqFns211* e = list().qFNS211_List.get(list_->current()))
                w_.exd().PCENGINE->mViewTextWindow(e->SZERROR.view(), e->SZBUFF.view(),
                                                   e->SZFN.view(), e->SZNAME.view());
        });
    }
    void show() override {
        const cExdFns211List& l = list();
        shown_ = l.qFNS211_List;
        list_->refresh();
        number_->setValue(l.LFNS211_N_TRFILE);
        info_->setText(qs(l.SZFNS211_TRFILE + "  Записей: " + std::to_string(l.LFNS211) +
                          "  Готово: " + std::to_string(l.LFNS211_OK) + "  " + l.SZFNS211_WARNING));
    }

private:
    cExdFns211List& list() { return w_.formRun().part<cExdFns211List>(); }
    FormRunWindow& w_;
    Queue<tqFns211> shown_;
    kit::ListView* list_ = nullptr;
    QSpinBox* number_ = nullptr;
    QLabel* info_ = nullptr;
};

} // namespace

void bindFormRunTabs() {
    bindFormRunTab(kFns211Tab, formRunTabMaker<Fns211Tab>());
}

} // namespace tq::modules::tax_accounts
