// The tabs "DBF файлы на отправку fz115" and "ФСФМ отказ" of the form processing window.
#include "regulators/finmon/ui/finmon_tabs.h"

#include "exchange/engine/ui/form_run_window.h"
#include "formats/dbf.h"
#include "platform/ui/kit.h"
#include "regulators/finmon/finmon_form_run.h"
#include "regulators/finmon/fsfm_refuse.h"
#include "regulators/finmon/fz115_list.h"
#include "regulators/finmon/ui/fsfm_refuse_tab.h"

#include <QLabel>

namespace tq {

FsfmRefuseTab::FsfmRefuseTab(FormRunWindow& w, kit::Form& page) : w_(w) {
    paths_ = &page.list(shown_).column("SZFULLNAME", "Путь", "", 250);
}

void FsfmRefuseTab::show() {
    shown_.free();
    for (const std::string& p : w_.formRun().part<cExdFsfmRefuse>().paths) {
        tqFiles f;
        f.SZFULLNAME = p;
        shown_.add(f);
    }
    paths_->refresh();
    if (!shown_.empty())
        paths_->select(1);
    paths_->setFocus();
}

namespace modules::finmon {

namespace {

class Fz115Tab : public FormRunTabView {
public:
    Fz115Tab(FormRunWindow& w, kit::Form& fz) : w_(w) {
        count_ = fz.text("");
        list_ = &fz.list(shown_)
                     .column("M", "m", "", 10)
                     .column("NAME", "Файл", "", 120)
                     .column("SZTYPE", "Тип", "", 80)
                     .column("LRECS", "Записей", "", 30)
                     .column("SZTRNFN", "Тр.файл", "", 80)
                     .column("SZFULLNAME", "Путь", "", 150);
        list_->onChoose([this](std::size_t row) {
            if (w_.running())
                return;
            list().toggle(row);
            w_.refreshTab(kFz115Tab);
            list_->select(row);
        });
        fz.button("Обновить список DBF файлов", [this] {
            if (w_.running())
                return;
            list().RefreshFz115List(w_.formRun());
            w_.refreshTab(kFz115Tab);
        });
        fz.button(
            "Просмотр DBF",
            [this] {
                if (const tqFz115File* e = list().QLISTDBF_FZ115.get(list_->current())) {
                    cstring<255> name = e->SZFULLNAME;
                    cDBF().mBrowseDBF(name, cDBF::kBrowseReadOnly);
                }
            },
            "Просмотр всех полей DBF файла");
    }
    void show() override {
        const cExdFz115List& l = list();
        shown_ = l.QLISTDBF_FZ115;
        list_->refresh();
        count_->setText(qs("Выбрано: " + std::to_string(l.LCOUNT_DBF_FZ115) + " из " +
                           std::to_string(l.LTOT_DBF_FZ115)));
    }

private:
    cExdFz115List& list() { return w_.formRun().part<cExdFz115List>(); }
    FormRunWindow& w_;
    Queue<tqFz115File> shown_;
    kit::ListView* list_ = nullptr;
    QLabel* count_ = nullptr;
};

} // namespace

void bindFormRunTabs() {
    bindFormRunTab(kFz115Tab, formRunTabMaker<Fz115Tab>());
    bindFormRunTab(kFsfmRefuseTab, formRunTabMaker<FsfmRefuseTab>());
}

} // namespace modules::finmon

} // namespace tq
