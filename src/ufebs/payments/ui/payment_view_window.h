// PaymentViewWindow: the view of one payment of ED101, ED103, ED104, ED105 or ED107 - the tabs of
// its type's form, the protection code, the file it came in, and the family's buttons: accept
// (mode 1), check, the ED243 request, the ED244 answer, the ED204 recall, print and history.
// Every field is shown read-only; the window changes nothing in the record.
#pragma once

#include "platform/ui/window.h"
#include "ufebs/core/ufebs_blocks.h"
#include "ufebs/payments/ui/payment_rows.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;

namespace tq {

class cUFEBC;

// What one type's window shows and offers.
struct PaymentViewForm {
    std::string type;                                       // "ED101"
    std::string title;                                      // the window's title
    std::vector<std::pair<std::string, PaymentRows>> pages; // the tabs before "ЗК"
    // The message's key and where it came from.
    std::string author;
    int32_t date = 0;
    int32_t no = 0;
    int32_t fileId = 0;
    std::string fileName;
    std::string sigValue;
    // The message this one answers ("Исх ЭПС"): its second tab offers "Просмотр Запроса".
    bool initialRef = false;
    gEDRef initial;

    bool zkTab = true;          // the "ЗК" tab with its "SigValue" button
    bool zkXml = false;         // the tab also holds the message's XML text and the check's result
    bool verify = false;        // the code is verified on opening and the verdict shown
    bool check = false;         // "Проверить" runs the type's payment checks
    bool checkAlwaysOk = false; // "Проверить" answers "OK" (a type without checks)
    bool ed243 = false;         // "Создать ED243"
    bool ed244 = false;         // "Создать ED244" for messages of other authors
    bool ed204 = false;         // "Создать ED204 отзыв" for the bank's own messages
    bool anyDate = false;       // print and history stay enabled for another day's message
    bool historyKey = true;     // F5 opens the history
    std::function<void()> viewZK; // "SigValue"
};

class PaymentViewWindow : public kit::Window {
    Q_OBJECT
public:
    // `rec` is the caller's record of the form's type; `mode` as the view slot's.
    PaymentViewWindow(cUFEBC& u, PaymentViewForm form, void* rec, int mode,
                      QWidget* parent = nullptr);
    QTabWidget* pages() const { return tabs_; }
    QTableWidget* page(std::size_t n) const { return n < tables_.size() ? tables_[n] : nullptr; }
    // The protection-code verdict ("ЗК верен" ...); nullptr when the form verifies nothing.
    QLabel* verdict() const { return verdict_; }
    QPushButton* accept() const { return accept_; }
    // The code's verdict: 1 valid, 0 not valid, below 0 not checked.
    int zkResult() const { return zkResult_; }

private:
    void answerED244();

    cUFEBC& u_;
    PaymentViewForm form_;
    void* rec_;
    QTabWidget* tabs_ = nullptr;
    std::vector<QTableWidget*> tables_;
    QLabel* verdict_ = nullptr;
    QPushButton* accept_ = nullptr;
    QPushButton* ed244_ = nullptr;
    int zkResult_ = -1;
};

} // namespace tq
