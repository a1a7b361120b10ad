// The tabs "DBF файлы на отправку fz115" and "ФСФМ отказ" of the form processing window.
#include "regulators/finmon/ui/finmon_tabs.h"

#include "exchange/engine/ui/form_run_window.h"
#include "formats/dbf.h"
#include "platform/ui/kit.h"
#include "platform/ui/qt_text.h"
#include "regulators/finmon/finmon_form_run.h"
#include "regulators/finmon/fsfm_order.h"
#include "regulators/finmon/fsfm_refuse.h"
#include "regulators/finmon/fz115_files.h"
#include "regulators/finmon/fz115_list.h"
#include "regulators/finmon/ui/fsfm_refuse_tab.h"

#include <QCheckBox>
#include <QLabel>

namespace tq {

FsfmRefuseTab::FsfmRefuseTab(FormRunWindow& w, kit::Form& page) : w_(w) {
    paths_ = &page.list(shown_).column("SZFULLNAME", "Путь", "", 250);
}

// Rebuilds the list from the paths in the run's cExdFsfmRefuse part. Emptying the queue first
// keeps repeated calls from adding the same folders again.
void FsfmRefuseTab::show() {
    shown_.free();
    for (const std::string& p : w_.formRun().part<cExdFsfmRefuse>().paths) {
        tqFiles f;
        f.SZFULLNAME = p;
        shown_.add(f);
    }
    paths_->refresh();
    // Rows count from 1, so an empty queue has no row to select.
    if (!shown_.empty())
        paths_->select(1);
    paths_->setFocus();
}

namespace modules::finmon {

namespace {

// Shows the run's DBF files in an upper list and the records of the current file in one of three
// lower lists. The upper list displays shown_, a copy of the run's queue, while toggling,
// printing, browsing and reading look a file up in the run's own queue by the same position. The
// two must therefore keep the same order, which is why both actions that change the run's list end
// in refreshTab.
class Fz115Tab : public FormRunTabView {
public:
    Fz115Tab(FormRunWindow& w, kit::Form& fz) : w_(w) {
        count_ = fz.text("");
        list_ = &fz.list(shown_)
                     .column("M", "m", "", 10)
                     .column("NAME", "Файл", "", 120)
                     .column("SZTYPE", "Тип", "", 80, "LSTYLE01")
                     .column("LRECS", "Записей", "", 30, "LSTYLE02")
                     .column("SZTRNFN", "Тр.файл", "", 80, "LSTYLE03")
                     .column("SZFULLNAME", "Путь", "", 150, "LSTYLE04");
        // A file to send in green and bold, one left out in grey.
        kit::CellStyle marked;
        marked.fg = QColor(0, 128, 0);
        marked.bold = true;
        kit::CellStyle left;
        left.fg = QColor(128, 128, 128);
        list_->defineStyle(1, marked).defineStyle(2, left);
        list_->onSelect([this](std::size_t row) { showRows(row); });
        // Whether the lower list shows the records of the file under the cursor; on as the
        // window opens.
        showDbf_ = new QCheckBox(qs("Показывать содержимое DBF файлов"), fz.host());
        showDbf_->setChecked(true);
        fz.add(showDbf_);
        // Reads the current file again on either change: unticking empties and hides the lower
        // lists, ticking fills the matching one.
        QObject::connect(showDbf_, &QCheckBox::toggled, &w,
                         [this](bool) { showRows(list_->current()); });
        // The rows of the chosen file, in the columns of its kind.
        rows321_ = &fz.list(q321_)
                        .column("NUMB_P", "Numb_P", "@n8", 30)
                        .column("DATE_P", "Date_P", "@d06.b", 40)
                        .column("VO", "VO", "", 20)
                        .column("DOP_V", "DOP_V", "", 30)
                        .column("SUME", "SumE", "@n-15.2", 50)
                        .column("SUM", "Sum", "@n-15.2", 50)
                        .column("PRIM_1", "Примечание", "", 80)
                        .column("NUM_PAY_D", "Num_pay_d", "@n10", 30)
                        .column("DATE_PAY_D", "Date_PayD", "@d06.b", 40)
                        .column("NAMEU0", "NameU0", "", 80)
                        .column("NAMEU1", "NameU1", "", 80)
                        .column("NAME_B3", "Name_b3", "", 80)
                        .column("NAMEU3", "NameU3", "", 80);
        refuse_ = &fz.list(qRefuse_)
                       .column("NUMB_P", "№", "@n8", 30)
                       .column("DATE_P", "date_p", "@d06.b", 40)
                       .column("VERSION", "ver", "", 20)
                       .column("LACTION", "ID", "@n2", 12)
                       .column("SZACTION", "Описание", "", 60)
                       .column("PART", "код", "@n2", 12)
                       .column("SZPART", "Основание", "", 120)
                       .column("DESCR", "Описание", "", 80)
                       .column("NAMEU", "Клиент", "", 80)
                       .column("SUM", "Сумма", "@n-15.2b", 50)
                       .column("CURREN", "вал", "", 16)
                       .column("PRIM", "Prim", "", 80);
        check_ = &fz.list(qCheck_)
                      .column("NUMB_P", "№", "@n8", 30)
                      .column("LDATE_P", "date_p", "@d06.b", 40)
                      .column("VERSION", "ver", "", 20)
                      .column("ACTION", "ID", "@n2", 12)
                      .column("SZACTION", "Описание", "", 60)
                      .column("TIPINF", "Тип Информ.", "", 30)
                      .column("LDATE_PP", "Date_PP", "@d06.b", 40)
                      .column("LDATE_TP", "Date_TP", "@d06.b", 40)
                      .column("KOL10", "Всего", "@n8", 30)
                      .column("KOL11", "Юр.лица", "@n8", 30)
                      .column("KOL12", "Физ.лица", "@n8", 30)
                      .column("DESCR", "Описание", "", 80);
        // Row 0 stands for no file, so the three lower lists start empty and hidden.
        showRows(0);
        // Choosing a file flips its mark in the run's list, not in the copy on screen, so the tab
        // has to be refreshed for the new mark and count to appear. While the window is running
        // the choice is ignored.
        list_->onChoose([this](std::size_t row) {
            if (w_.running())
                return;
            list().toggle(row);
            w_.refreshTab(kFz115Tab);
            // Selects the toggled row again after the refresh, so the cursor stays on the file
            // just chosen.
            list_->select(row);
        });
        fz.button("Обновить список DBF файлов", [this] {
            if (w_.running())
                return;
            list().RefreshFz115List(w_.formRun());
            w_.refreshTab(kFz115Tab);
        });
        fz.button("Просмотр DBF", [this] { browse(); }, "Просмотр всех полей DBF файла");
        fz.button("Печать", [this] { print(); }, "Печать распоряжения");
        list_->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(list_, &QWidget::customContextMenuRequested, &w, [this](QPoint at) {
            if (w_.running() || list_->current() == 0)
                return;
            // The "-" separator takes no number, so "Просмотр DBF" answers as 2. A dismissed menu
            // falls to the default branch.
            switch (kit::popup("Печать распоряжения|-|Просмотр DBF", &w_,
                               list_->viewport()->mapToGlobal(at))) {
            case 1:
                print();
                break;
            case 2:
                browse();
                break;
            default:
                break;
            }
        });
    }
    // The sending order of the file under the cursor, for the run's report date.
    void print() {
        // With no file under the cursor the lookup gives null and nothing is printed.
        if (const tqFz115File* e = list().QLISTDBF_FZ115.get(list_->current()))
            mPrint_FSFM_ByDbfType(w_.formRun().exd, e->SZFULLNAME.view(), w_.formRun().DATE);
    }
    // Every field of the file under the cursor.
    void browse() {
        if (const tqFz115File* e = list().QLISTDBF_FZ115.get(list_->current())) {
            // The browser works on a local copy of the name, so the entry in the run's list is not
            // handed to it.
            cstring<255> name = e->SZFULLNAME;
            cDBF().mBrowseDBF(name, cDBF::kBrowseReadOnly);
        }
    }
    // Takes a fresh copy of the run's queue and redraws. The first file is selected only when the
    // list has rows but no current one, so a refresh does not override the operator's own choice.
    void show() override {
        const cExdFz115List& l = list();
        shown_ = l.QLISTDBF_FZ115;
        list_->refresh();
        if (!shown_.empty() && list_->current() == 0) {
            list_->select(1);
            showRows(1);
        }
        // With LCOUNT_DBF_FZ115 at 3 and LTOT_DBF_FZ115 at 10 the label reads "Выбрано: 3 из 10".
        count_->setText(qs("Выбрано: " + std::to_string(l.LCOUNT_DBF_FZ115) + " из " +
                           std::to_string(l.LTOT_DBF_FZ115)));
    }

    // The rows of the file on a row of the list (from 1; 0 none) in the list of its kind.
    void showRows(std::size_t row) {
        // All three queues are emptied first because at most one is filled below; the others must
        // not keep records of the previously chosen file.
        q321_.free();
        qRefuse_.free();
        qCheck_.free();
        // A checkbox that does not exist yet counts as ticked. An unticked one, or a row without a
        // file, gives null and so type 0, which matches no kind below.
        const tqFz115File* e =
            showDbf_ && !showDbf_->isChecked() ? nullptr : list().QLISTDBF_FZ115.get(row);
        const int32_t type = e ? e->LTYPE : 0;
        // LTYPE picks both the reader and the list. A file with LTYPE 5 is read by
        // mFZ115_ReadRefuse into qRefuse_, and only refuse_ becomes visible; a type not named here
        // leaves all three lists empty and hidden. These conditions must stay in step with the
        // setVisible calls below, or a filled list would be hidden.
        if (type == 1)
            mFZ115_Read321(q321_, e->SZFULLNAME.view());
        else if (type == 4 || type == 5)
            mFZ115_ReadRefuse(qRefuse_, e->SZFULLNAME.view());
        else if (type == 8 || type == 9)
            mFZ115_ReadCheck(qCheck_, e->SZFULLNAME.view());
        rows321_->setVisible(type == 1);
        refuse_->setVisible(type == 4 || type == 5);
        check_->setVisible(type == 8 || type == 9);
        rows321_->refresh();
        refuse_->refresh();
        check_->refresh();
    }

private:
    // Looked up through the window at each use, so the tab holds no reference to the run's part
    // between calls.
    cExdFz115List& list() { return w_.formRun().part<cExdFz115List>(); }
    FormRunWindow& w_;
    // The lists are bound to these queues, so the queues must live as long as the lists display
    // them; new contents appear after the matching refresh().
    Queue<tqFz115File> shown_;
    Queue<tq321Row> q321_;
    Queue<tqFz115Refuse> qRefuse_;
    Queue<tqFz115Check> qCheck_;
    kit::ListView* list_ = nullptr;
    kit::ListView *rows321_ = nullptr, *refuse_ = nullptr, *check_ = nullptr;
    QLabel* count_ = nullptr;
    QCheckBox* showDbf_ = nullptr;
};

} // namespace

// Binds a maker to each tab key rather than a finished view, since a view needs its window and
// page, which are known only when the window is built.
void bindFormRunTabs() {
    bindFormRunTab(kFz115Tab, formRunTabMaker<Fz115Tab>());
    bindFormRunTab(kFsfmRefuseTab, formRunTabMaker<FsfmRefuseTab>());
}

} // namespace modules::finmon

} // namespace tq
