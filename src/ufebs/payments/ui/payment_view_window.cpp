/*
 * Lays out the view window from a ready PaymentViewForm: the tabs with their tables, the
 * protection code, then the buttons. What appears is decided once, in the constructor, from the
 * form's flags, the mode, the message's date and its author. The button handlers run later and
 * work on form_, rec_ and u_, so the caller's record and engine must live as long as the window.
 */
#include "ufebs/payments/ui/payment_view_window.h"

#include "platform/ui/popup.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/payments/payment_views.h"

#include <QCursor>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <memory>

namespace tq {

PaymentViewWindow::PaymentViewWindow(cUFEBC& u, PaymentViewForm form, void* rec, int mode,
                                     QWidget* parent)
    : kit::Window(form.title, parent), u_(u), form_(std::move(form)), rec_(rec) {
    moveOnWithEnter();
    // The base class has read form.title before form_ took the contents over, since bases are
    // initialised first. From here on the parameter is moved from, and only form_ may be read.
    const PaymentViewForm& f = form_;
    u.mLoadBankRF(0);
    // A message of another day can only be looked at.
    const bool today = f.date == u.LDATE;
    tabs_ = tabs();
    for (const auto& [name, rows] : f.pages) {
        Form& p = tab(name);
        tables_.push_back(pairsTable(p.host(), rows));
        p.add(tables_.back());
        if (tables_.size() == 2 && f.initialRef)
            p.button("Просмотр Запроса", [this] { PaymentViews::viewInitial(u_, form_.initial); });
    }
    if (f.verify && !f.sigValue.empty()) {
        std::string text;
        // This must run before the "ЗК" tab is built, which prints zkResult_. When the block is
        // skipped, zkResult_ stays -1 and verdict_ stays null.
        zkResult_ = PaymentViews::zkVerdict(u, f.type, rec, text);
        verdict_ = new QLabel(qs(text), host());
        // Only a verified code is valid; a failed one stands out, one not checked says so.
        if (zkResult_ == 0)
            verdict_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    }
    if (f.zkTab) {
        Form& zk = tab("ЗК");
        if (f.zkXml) {
            std::string xml;
            // The shared_ptr gets a deleter that does nothing, because the record belongs to the
            // caller and must survive the write. A type the registry does not find leaves the text
            // empty.
            if (const EdType* t = edRegistry().find(f.type))
                edRegistry().write(u, EdAny{t, std::shared_ptr<void>(rec, [](void*) {})}, xml, 0);
            auto* xmlText = new QPlainTextEdit(zk.host());
            xmlText->setReadOnly(true);
            xmlText->setPlainText(qs(xml));
            zk.add(xmlText);
            zk.text("Результат проверки ЗК: " +
                    (zkResult_ < 0 ? std::string("-") : std::to_string(zkResult_)));
        }
        // A code of 200 chars shows its first 120 and "..."; one of exactly 120 is shown whole.
        zk.text("SigValue: " + f.sigValue.substr(0, 120) + (f.sigValue.size() > 120 ? "..." : ""));
        zk.button("SigValue", [this] {
            if (form_.sigValue.empty())
                message("Защитный код (SigValue)", "ЗК не найдено", Icon::Warning);
            else if (form_.viewZK)
                form_.viewZK();
        });
    }
    text(std::to_string(f.fileId) + " " + f.fileName + "    EDNo " + std::to_string(f.no));
    if (verdict_)
        add(verdict_);
    endRows();

    // ED204 needs an own message and ED244 another author's, so those two buttons never appear
    // together.
    const bool own = f.author == u.SZCODE.view();
    // The source file: not while the file is being taken in (the accept button names it), nor
    // for another day's message.
    if (mode != 1 && today)
        button(
            "Файл:", [this] { PaymentViews::openSourceFile(form_.fileName); },
            "Просмотр исходного файла средствами ОС");
    if (mode == 1 && today)
        accept_ = button(
            "Принять", [this] { closeWith(1); },
            "Обработать файл:\r\nсохранить его в " + f.fileName);
    if (f.check || f.checkAlwaysOk)
        button("Проверить", [this] {
            // With checkAlwaysOk the text stays empty and checkPayment is not called.
            std::string text;
            const int rc =
                form_.checkAlwaysOk ? 0 : PaymentViews::checkPayment(u_, form_.type, rec_, text);
            PaymentViews::showCheck(rc, text);
        });
    if (mode != 1 && today) {
        // A view-only workplace makes no requests or answers from a document; the recall of
        // the bank's own message stays.
        if (f.ed243 && !u.FVIEWMODE)
            button("Создать ED243", [this] { PaymentViews::requestED243(u_, form_.type, rec_); });
        if (f.ed244 && !own && !u.FVIEWMODE)
            ed244_ = button("Создать ED244", [this] { answerED244(); });
        if (f.ed204 && own)
            button("Создать ED204 отзыв",
                   [this] { PaymentViews::recallED204(u_, form_.type, rec_); });
    }
    QPushButton* print =
        button("Печать", [this] { PaymentViews::print(u_, form_.author, form_.date, form_.no); });
    QPushButton* history = button(
        "История",
        [this] { PaymentViews::history(u_, form_.type, form_.author, form_.date, form_.no); },
        "Прохождение документа", f.historyKey ? QKeySequence(Qt::Key_F5) : QKeySequence());
    print->setEnabled(today || f.anyDate);
    history->setEnabled(today || f.anyDate);
    button("Закрыть", [this] { closeWith(0); })->setFocus();
    resize(860, 640);
}

void PaymentViewWindow::answerED244() {
    // The menu opens at the button's lower left corner, in screen coordinates, or at the cursor if
    // there is no button.
    const QPoint at = ed244_ ? ed244_->mapToGlobal(QPoint(0, ed244_->height())) : QCursor::pos();
    const int chosen = kit::popup("09 - Подтверждение зачисления д\\с на счет получателя|"
                                  "19 - Невозможно зачислить д\\с по указанному счету",
                                  this, at);
    // Choices count from 1: the first sends "09", the second "19", and any other result creates no
    // answer.
    if (chosen == 1 || chosen == 2)
        PaymentViews::answerED244(u_, form_.type, rec_, chosen == 1 ? "09" : "19");
}

} // namespace tq
