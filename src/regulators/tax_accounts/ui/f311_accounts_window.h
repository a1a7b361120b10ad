// "Просмотр сообщений по счетам": the account messages a 311-P form sent within a date range
// with the answers to them, the prints of a message's order and answers, and "Установить счет".
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"
#include "platform/ui/kit.h"
#include "regulators/tax_accounts/f311_accounts.h"

class QDateEdit;
class QLabel;

namespace tq::modules::tax_accounts {

class F311AccountsWindow : public kit::Window {
public:
    F311AccountsWindow(cEXD& exd, int32_t formId, QWidget* parent = nullptr);

    bool opened() const { return opened_; }
    void refresh();
    void setRange(int32_t from, int32_t to);
    // "Установака счета" on the selected row: the set-account window, modal.
    void setAccount();

    cF311Accounts& accounts() { return acc_; }
    kit::ListView& list() const { return *list_; }
    // The rows as shown (the account in its groups).
    const Queue<tqF311Account>& shown() const { return shown_; }

private:
    void dateChanged();
    void showStatus();

    cF311Accounts acc_;
    Queue<tqF311Account> shown_;
    bool opened_ = false;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QLabel* fromDay_ = nullptr;
    QLabel* toDay_ = nullptr;
    kit::ListView* list_ = nullptr;
};

// What the set-account window edits.
struct tqF311SetAccountValues {
    cstring<32> SZACCOUNT;
    cstring<255> SZNAMEACCOUNT;
};
TQ_RECORD(tqF311SetAccountValues, TQ_FIELD(SZACCOUNT), TQ_FIELD(SZNAMEACCOUNT))

// "Установить счет": the account and holder taken from the stored message, for the operator to
// correct; "Да" saves when the message's number is the row's.
class F311SetAccountWindow : public kit::Window {
public:
    F311SetAccountWindow(cF311Accounts& acc, cF311Accounts::SetAccount& s,
                         QWidget* parent = nullptr);
    // "Да": 0 saved (the window closes), otherwise the window stays.
    int yes();

private:
    cF311Accounts& acc_;
    cF311Accounts::SetAccount& s_;
    tqF311SetAccountValues v_;
};

// Binds the window to the module's actions.
void bindF311AccountsWindow();

} // namespace tq::modules::tax_accounts
