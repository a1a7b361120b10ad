// The tabs "308-П Валютные нарушения" and "2828-У Валютные нарушения" of the form processing
// window.
#include "regulators/cbr_reports/ui/cbr_reports_tabs.h"

#include "exchange/engine/exd_engine_impl.h"
#include "exchange/engine/ui/form_run_window.h"
#include "platform/ui/kit.h"
#include "platform/ui/popup.h"
#include "regulators/cbr_reports/cbr_reports_form_run.h"
#include "regulators/cbr_reports/files_2828.h"
#include "regulators/cbr_reports/ui/violations_2828_tab.h"
#include "regulators/cbr_reports/violations_308p.h"

namespace tq {

namespace {

// The files of a currency-violation tab: the list its sending step packs.
kit::ListView& filesList(kit::Form& page, Queue<tqFiles>& q) {
    return page.list(q)
        .column("NAME", "Файл", "", 120)
        .column("DATE", "Дата", "@d6.", 44)
        .column("TIME", "Время", "@t4", 36)
        .column("SIZE", "Размер", "@n12", 40)
        .column("SZFULLNAME", "Путь", "", 200);
}

} // namespace

Violations2828Tab::Violations2828Tab(FormRunWindow& w, kit::Form& page) : w_(w) {
    files_ = &filesList(page, shown_);
    files_->onChoose([this](std::size_t row) { ViewArjFile(row); });
    files_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(files_, &QWidget::customContextMenuRequested, &w, [this](QPoint at) {
        if (kit::popup("Просмотр", &w_, files_->viewport()->mapToGlobal(at)) == 1)
            ViewArjFile(files_->current());
    });
}

void Violations2828Tab::show() {
    shown_ = w_.formRun().part<cExd2828Files>().files;
    files_->refresh();
}

int Violations2828Tab::ViewArjFile(std::size_t row) {
    const tqFiles* f = shown_.get(row);
    if (!f || f->SZFULLNAME.empty())
        return 0;
    return mViewArjFileXml(&w_.exd(), f->SZFULLNAME.view());
}

namespace modules::cbr_reports {

namespace {

// The violations of the 308-P file the show step shows; "Печать распоряжения" on the list
// prints the dispatch order. Below them the tab's files, which the sending step packs in the
// 308-P mode.
class Violations308Tab : public FormRunTabView {
public:
    Violations308Tab(FormRunWindow& w, kit::Form& page) : w_(w) {
        list_ = &page.list(q_)
                     .column("ID", "N", "@n8", 30)
                     .column("DDATE", "Дата", "@d6.", 44)
                     .column("SZVAL", "Вал", "", 24)
                     .column("RSUM", "Сумма", "@n-15.2", 60)
                     .column("SZCLIENT", "Клиент", "", 140)
                     .column("SZLAW", "Зак.акт", "", 50)
                     .column("DDATELAW", "от", "@d6.", 44)
                     .column("SZPOINT", "пункт", "", 40);
        list_->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(list_, &QWidget::customContextMenuRequested, &w, [this](QPoint at) {
            if (kit::popup("Печать распоряжения", &w_, list_->viewport()->mapToGlobal(at)) == 1)
                mPrint308P_Short(w_.exd(), g_, q_);
        });
        files_ = &filesList(page, files308_);
    }
    void show() override {
        if (mRead308P(w_.formRun().SZTEXT, q_, g_) != 0)
            q_.free();
        list_->refresh();
        files308_ = w_.formRun().part<cExd2828Files>().files308;
        files_->refresh();
    }

private:
    FormRunWindow& w_;
    PG308 g_;
    Queue<PQ308> q_;
    kit::ListView* list_ = nullptr;
    Queue<tqFiles> files308_;
    kit::ListView* files_ = nullptr;
};

} // namespace

void bindFormRunTabs() {
    bindFormRunTab(k308pTab, formRunTabMaker<Violations308Tab>());
    bindFormRunTab(k2828uTab, formRunTabMaker<Violations2828Tab>());
}

} // namespace modules::cbr_reports

} // namespace tq
