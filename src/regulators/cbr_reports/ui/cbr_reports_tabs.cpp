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

namespace tq {

Violations2828Tab::Violations2828Tab(FormRunWindow& w, kit::Form& page) : w_(w) {
    files_ = &page.list(shown_)
                  .column("NAME", "Файл", "", 120)
                  .column("DATE", "Дата", "@d6.", 44)
                  .column("TIME", "Время", "@t4", 36)
                  .column("SIZE", "Размер", "@n12", 40)
                  .column("SZFULLNAME", "Путь", "", 200);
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

// The 308-P file is shown as text by the show step; the page itself carries one label.
class Violations308Tab : public FormRunTabView {
public:
    Violations308Tab(FormRunWindow&, kit::Form& page) { page.text(""); }
    void show() override {}
};

} // namespace

void bindFormRunTabs() {
    bindFormRunTab(k308pTab, formRunTabMaker<Violations308Tab>());
    bindFormRunTab(k2828uTab, formRunTabMaker<Violations2828Tab>());
}

} // namespace modules::cbr_reports

} // namespace tq
