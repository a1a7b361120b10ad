/*
 * Builds the form window in its constructor and ties each control to a handler that passes the
 * action to the form model. The date entry and the check box work on edit_, and the handlers give
 * its values to the model. The tree shows the model's rows and the foot its run log, so refresh, a
 * run step and a check box change call the model first and shown() after it. The model is held by
 * reference and has to outlive the window.
 */
#include "regulators/finmon/ui/rfm349_form_window.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "regulators/finmon/p550.h"

#include "regulators/finmon/ui/fsfm_run_tab.h"

#include <QLabel>

namespace tq::modules::finmon {

Rfm349FormWindow::Rfm349FormWindow(cRfm349FormModel& model, QWidget* parent)
    // The FM443 window is titled by what it asks first: the report date.
    : kit::Window(model.kind().fm443 ? std::string("Дата отчета") : model.formName(), parent),
      model_(model) {
    moveOnWithEnter();
    setObjectName(u"Rfm349FormWindow"_qs);
    cEXD& exd = model_.exd();
    // edit_ takes the model's values before the entry and the check box are tied to its fields, so
    // neither is bound to the default zeros.
    edit_.LDATE = model_.date();
    edit_.FKOMITA = model_.komita() ? 1 : 0;
    // weekday_ is still null when it is passed here, and the foot below dereferences it, so the
    // head has to be built first.
    dateEntry_ = &fsfmDateHead(*this, model_.formName(), kit::field(edit_, "LDATE"), weekday_,
                               [this] { dateChanged(); });
    // Without a komitaKey komita_ stays null; komitaChanged() uses it unchecked because it is
    // connected only here.
    if (!model_.kind().komitaKey.empty()) {
        komita_ = check("Из Комиты (имя папки - имя архив)", kit::field(edit_, "FKOMITA"));
        komita_->setObjectName(u"Komita"_qs);
        connect(komita_, &QCheckBox::toggled, this, [this] { komitaChanged(); });
    }
    tabs();
    kit::Form& files = tab(model_.kind().tab);
    // The 550-P and FM443 lists show a file's date with the year in two digits.
    const char* day = model_.kind().p550 || model_.kind().fm443 ? "@d05.b" : "@d06.b";
    tree_ = &files.tree(model_.rows, "LLEVEL")
                 .column("SZSTR", "Файл", "@s254", 160, "LSTYLE01")
                 .column("LFILEDATE", "Дата", day, 40)
                 .column("LFILETIME", "Время", "@t4b", 30)
                 .column("LFILESIZE", "Размер", "@n_10b", 36)
                 .column("SZDESC", "Описание", "@s254", 80)
                 .column("SZFULLFN", "Полный путь", "@s254", 120)
                 .column("SZOKUD", "OKUD", "@s30", 40)
                 .column("SZDTMO", "DTMO", "@s12", 36)
                 .column("SZDTMF", "DTMF", "@s30", 50)
                 .column("SZRNKO", "RNKO", "@s12", 30)
                 .column("LCTRLSUM", "CtrlSum", "@n-12b", 36)
                 .column("SZARHPATH", "Путь архива", "@s254", 120);
    tree_->setObjectName(u"Files"_qs);
    tree_->defineStyle(1, {QColor(Qt::blue), {}, {}, {}, true});
    tree_->defineStyle(2, {QColor(Qt::darkGreen)});
    tree_->defineStyle(3, {QColor(Qt::black)});
    tree_->defineStyle(4, {QColor(Qt::gray)});
    tree_->defineStyle(5, {QColor(Qt::red)});
    tree_->onChoose([this](std::size_t pos) { model_.open(pos); });
    if (model_.kind().p550) {
        tree_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            const int n = kit::popup(kPopup550, this, tree_->viewport()->mapToGlobal(at));
            popup550(n);
        });
    }
    files.button(
        "Печать", [this] { print(); }, "Печать распоряжения");
    if (model_.kind().p550)
        files.button("Заявка", [this] { request550(); });
    else if (!model_.kind().u4077 && !model_.kind().fm443)
        files.button("Заявка", [&exd] { exd.mMailRegRequest(2); });
    trace_ = &fsfmFoot(
        *this, *tree_, model_.QTRACE, exd, *weekday_, edit_.LDATE, [this] { refresh(); },
        [this] { next(); });
}

Rfm349FormWindow::~Rfm349FormWindow() = default;

void Rfm349FormWindow::shown() {
    fsfmShown(*tree_, *trace_, model_.QTRACE);
}

void Rfm349FormWindow::refresh() {
    model_.mRefreshFileList();
    shown();
}

void Rfm349FormWindow::dateChanged() {
    // The lists are redrawn only when fsfmNewDate reports true.
    if (fsfmNewDate(*dateEntry_, edit_.LDATE, model_, *weekday_))
        shown();
}

void Rfm349FormWindow::komitaChanged() {
    // store() comes first because the next line reads the flag from edit_, not from the check box.
    komita_->store();
    model_.setKomita(edit_.FKOMITA != 0);
    shown();
}

void Rfm349FormWindow::next() {
    const ExdStepEnd end = model_.next();
    // The last step's rows and log are shown before the window may close with 1.
    shown();
    if (end == ExdStepEnd::Finish)
        closeWith(1);
}

// The mail-address registration request of the 550-P exchange, with the bank's official of its
// receipts; the window closes when the request was made.
void Rfm349FormWindow::request550() {
    cEXD& exd = model_.exd();
    auto* h = exd.modules().handler<cEXD_550P>();
    std::string oper, tel;
    // Without a 550-P handler both strings stay empty and the request still goes on.
    if (h)
        h->mGetUvOperator(oper, tel);
    if (exd.mMailRegRequestWindow(3, model_.outFolder(), tel, oper) != 0)
        closeWith(0);
}

void Rfm349FormWindow::popup550(int item) {
    // The separator in kPopup550 has no number: "Заявка" is its fifth part but item 4. Items 1 to
    // 3 go to view(), and zero or less does nothing.
    if (item == 4)
        request550();
    else if (item > 0)
        model_.view(item, tree_->current());
}

void Rfm349FormWindow::print() {
    model_.print(tree_->current());
}

} // namespace tq::modules::finmon
