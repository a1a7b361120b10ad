/*
 * Shows one sent record in a tabbed window and prints its receipts. The constructor builds the
 * widgets and then calls load(), which has the journal fill view_ for the record's id; display()
 * copies view_ into the labels and text boxes. The check box goes through setFromFiles(), which
 * changes the source flag in view_ and loads again. Printing is offered to the engine first, and a
 * report built from view_ is the fallback.
 */
#include "exchange/core/ui/sent_view_window.h"
#include "exchange/core/ui/print_setup_window.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/ui/sent_columns.h"
#include "platform/picture.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/report_render.h"

#include <QPrinter>
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace tq {

namespace {

QPlainTextEdit* sentTextBox(QWidget* parent) {
    auto* t = new QPlainTextEdit(parent);
    t->setReadOnly(true);
    QFont courier(QStringLiteral("Courier New"));
    // The style hint lets Qt pick another typewriter font where Courier New is not installed, so
    // text laid out in columns keeps its alignment.
    courier.setStyleHint(QFont::TypeWriter);
    t->setFont(courier);
    return t;
}

} // namespace

SentViewWindow::SentViewWindow(cEXD& exd, int32_t idSent, QWidget* parent)
    : kit::Window("Просмотр отправленного отчёта", parent), exd_(exd) {
    moveOnWithEnter();
    view_.idSent = idSent;
    button("Закрыть", [this] { closeWith(0); });
    button("Печать", [this] { print(); });
    heading_ = text("Отчет об отправке ОЭС");
    fromFiles_ = new QCheckBox(qs("Из файлов"), this);
    add(fromFiles_);
    connect(fromFiles_, &QCheckBox::toggled, this, [this](bool on) { setFromFiles(on); });

    sheet_ = tabs();
    kit::Form& general = tab("Общее");
    general_ = general.text("");
    general_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    kit::Form& k1 = tab("KVT1");
    kvt1_ = k1.text("");
    text1_ = sentTextBox(k1.host());
    k1.add(text1_);
    kit::Form& k2 = tab("KVT2");
    kvt2_ = k2.text("");
    text2_ = sentTextBox(k2.host());
    k2.add(text2_);
    kit::Form& rep = tab("Отчет");
    report_ = rep.text("");
    text3_ = sentTextBox(rep.host());
    rep.add(text3_);
    fields_ = &tab("AF")
                   .list(view_.fields)
                   .column("szCode", "Code", "", 80)
                   .column("szData", "Data", "", 200);
    kit::setListStyle(this, 10);
    resize(kit::dialogUnitsX(this, 460), kit::dialogUnitsY(this, 300));
    // Loading comes last because display() writes to the labels, text boxes and list created
    // above.
    load();
}

void SentViewWindow::load() {
    exd_.journal().mViewSent_Load(view_);
    display();
}

// Reached from the check box and from code. With setFromFiles(true) on a clear box, the flag
// becomes 1, setChecked emits toggled, and the nested call finds 1 == 1 and returns, so load()
// runs once. The flag must therefore be set before the box.
void SentViewWindow::setFromFiles(bool on) {
    if (view_.fromFiles == int32_t(on))
        return;
    view_.fromFiles = on;
    fromFiles_->setChecked(on);
    load();
}

void SentViewWindow::display() {
    const ZN_EXDSent& s = view_.sent;
    heading_->setText(qs("Отчет об отправке ОЭС  " + view_.form.szName.str() + "  " +
                         formatPicture(kSentDatePicture, s.DTMO.view())));
    std::string g = "ОКУД: " + s.OKUD.str() + "\nРег.номер: " + s.RNKO.str() +
                    "\nОтчетная дата: " + formatPicture(kSentDatePicture, s.DTMO.view()) +
                    "\nВремя формирования ОЭС: " + formatPicture(kSentTimePicture, s.DTMF.view()) +
                    "\nВремя регистрации ОЭС: " + formatPicture(kSentTimePicture, s.DTMR.view()) +
                    "\nРезультат регистрации ОЭС: " + s.szTIED1.str() +
                    "\nВремя приема ОЭС: " + formatPicture(kSentTimePicture, s.DTMG.view()) +
                    "\nРезультат приема ОЭС: " + s.szTIED2.str() +
                    "\nКонтрольная сумма: " + std::to_string(s.lCtrlSum);
    // The account lines are added only for form types whose traits keep sent records by account.
    if (exd_.modules().formTypeTraits(view_.form.lType).sentRecords == ExdSentRecords::Accounts)
        g += "\nСчет: " + intake::groupedAccount(view_.account) + "\nНазвание: " + view_.accountName;
    general_->setText(qs(g));
    kvt1_->setText(qs("Файл: " + s.szKVT1_FN.str() +
                      (view_.shortName.empty() ? "" : "   " + view_.shortName)));
    kvt2_->setText(qs("Файл: " + s.szKVT2_FN.str()));
    report_->setText(qs("Файл: " + view_.reportFN));
    text1_->setPlainText(qs(view_.text1));
    text2_->setPlainText(qs(view_.text2));
    text3_->setPlainText(qs(view_.text3));
    // Tabs are addressed by position: 3 is "Отчет", after "Общее" (0), "KVT1" (1) and "KVT2" (2).
    // Inserting a tab before it in the constructor means changing this index.
    sheet_->setTabVisible(3, !view_.text3.empty());
    fields_->refresh();
}

QString SentViewWindow::receiptText(int n) const {
    return n == 1 ? text1_->toPlainText() : n == 2 ? text2_->toPlainText() : text3_->toPlainText();
}

// Only EXD_NOT_AVAILABLE leads to the fallback; another engine result, even an error code, ends
// the call here. A setup window that returns 0 prints nothing.
void SentViewWindow::print() {
    if (exd_.PCENGINE->mPrintKVTByID(view_.idSent, 0, view_.fromFiles, 0) != EXD_NOT_AVAILABLE)
        return;
    // Without the engine's receipt print, the receipts shown here are printed.
    std::string printer;
    int32_t copies = 1, preview = 1;
    if (exd_.mPrintSetupWindow("Печать квитанций", printer, copies, preview) == 0)
        return;
    report::Report r = exd_.mSentViewReport(view_);
    printWithChoice(r, printer, copies, preview != 0, this);
}

int sentViewWindow(cEXD& exd, int32_t idSent) {
    kit::runModal<SentViewWindow>(exd, idSent);
    return 0;
}

} // namespace tq
