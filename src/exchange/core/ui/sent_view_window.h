// "Просмотр отправленного отчёта": one sent record with its receipt texts (from the journal's
// receipt store, otherwise from the archive folders), its account fields for 311-P messages
// and its additional fields; "Из файлов" reads every text from the archive.
#pragma once

#include "exchange/core/exd_sent_view.h"
#include "platform/ui/kit.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;

namespace tq {

class cEXD;

class SentViewWindow : public kit::Window {
    Q_OBJECT
public:
    SentViewWindow(cEXD& exd, int32_t idSent, QWidget* parent = nullptr);

    void setFromFiles(bool on);
    void print();
    const ExdSentView& view() const { return view_; }
    QString receiptText(int n) const; // 1, 2, 3 (report)
    QTabWidget* sheet() const { return sheet_; }

private:
    void load();
    void display();

    cEXD& exd_;
    ExdSentView view_;
    QLabel* heading_ = nullptr;
    QCheckBox* fromFiles_ = nullptr;
    QTabWidget* sheet_ = nullptr;
    QLabel* general_ = nullptr;
    QLabel *kvt1_ = nullptr, *kvt2_ = nullptr, *report_ = nullptr;
    QPlainTextEdit *text1_ = nullptr, *text2_ = nullptr, *text3_ = nullptr;
    kit::ListView* fields_ = nullptr;
};

// cEXD.mViewSent: the window, modal; 0.
int sentViewWindow(cEXD& exd, int32_t idSent);

} // namespace tq
