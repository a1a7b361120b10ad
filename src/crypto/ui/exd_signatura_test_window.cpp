/*
 * Tries out a key set on a sample text. The constructor puts the paths and flags into v_;
 * runTest() adds the text and the recipient kind, lets mTestRun() work on v_ and copies the
 * signature, the encrypted text and their lengths back to the screen. v_ lasts as long as the
 * window, and its context is released in the destructor.
 */
#include "crypto/ui/exd_signatura_test_window.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>

namespace tq {

ExdSignaturaTestWindow::ExdSignaturaTestWindow(cEXD_Signatura& s, std::string_view pse,
                                               uint32_t flags, std::string_view gdbm,
                                               QWidget* parent)
    : kit::Window("cEXD_Signatura.mTest", parent), s_(s) {
    moveOnWithEnter();
    v_.pse = pse;
    v_.gdbm = gdbm;
    v_.flags = flags;
    // Returns the text area and hands its length label back through the reference.
    auto area = [this](std::string_view prompt, QLabel*& len) {
        text(prompt);
        auto* e = new QPlainTextEdit;
        e->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        add(e);
        len = new QLabel(QStringLiteral("0"));
        add(len);
        return e;
    };
    sample_ = area("Сообщение", sampleLen_);
    sample_->setPlainText(qs("Пробное сообщения для обработки"));
    sampleLen_->setText(QString::number(sample_->toPlainText().size()));
    button("Выполнить", [this] { runTest(); });
    sign_ = area("Подпись base64", signLen_);
    sign_->setReadOnly(true);
    kind_ = drop("Шифровать для:", {"ЦБ", "ФС", "ЦИТ", "ЦБ отчеты"});
    kind_->setCurrentIndex(0);
    enc_ = area("Зашифрованное", encLen_);
    enc_->setReadOnly(true);
    Queue<QSPKI_TRACE>* q = s_.PCSIGNATURA ? s_.PCSIGNATURA->PQTRACE : nullptr;
    // The list needs a queue even when there is no manager; being static, this empty one outlives
    // the window.
    static Queue<QSPKI_TRACE> none;
    trace_ = &list(q ? *q : none)
                  .column("DATE", "Дата", "@d6.", 36)
                  .column("TIME", "Время", "@t4", 28)
                  .column("ERROR", "Ошибка", "@n6", 24)
                  .column("SZDESC", "Описание", "@s255", 200);
    button("Закрыть", [this] { closeWith(0); });
    setListStyle(this, 10);
}

ExdSignaturaTestWindow::~ExdSignaturaTestWindow() {
    s_.mFreeContext(v_.ctx);
}

void ExdSignaturaTestWindow::runTest() {
    // At most 1024 bytes are processed, and the length label then shows the size after the cut.
    // The text area keeps the full text.
    v_.sample = fromQs(sample_->toPlainText()).substr(0, 1024);
    // Kinds count from 1, so the first choice, index 0, is passed as 1 and the last as 4.
    v_.kind = kind_->currentIndex() + 1;
    sampleLen_->setText(QString::number(static_cast<qulonglong>(v_.sample.size())));
    s_.mTestRun(v_);
    sign_->setPlainText(qs(v_.sign64));
    signLen_->setText(QString::number(static_cast<qulonglong>(v_.sign64.size())));
    enc_->setPlainText(qs(v_.encrypted));
    encLen_->setText(QString::number(v_.encryptedLength));
    trace_->refresh();
}

} // namespace tq
