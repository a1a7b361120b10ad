// cF311Accounts: the window "Просмотр сообщений по счетам" without its widgets. The account
// messages a 311-P form sent within a date range, with the answers of the centre, the tax
// service, the pension fund and the social insurance fund; and the completion of a message
// whose account and holder were not recorded when it was sent ("Установить счет"). With it the
// text routines of the account messages the other parts of the module use.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {
class cEXD;
}

namespace tq::modules::tax_accounts {

// One sent message of the form.
struct tqF311Account {
    int32_t ID = 0;
    cstring<13> OKUD;
    int32_t DATEREPORT = 0;
    cstring<32> SZACCOUNT;
    cstring<255> SZNAMEACCOUNTS;
    cstring<64> SZOPER;
    cstring<31> DATECREATE;
    cstring<31> DATEREG;
    cstring<64> SZTIED1;
    cstring<31> DATEFNS;
    cstring<64> SZTIEDFNS;
    cstring<31> DATEPF;
    cstring<64> SZTIEDPF;
    cstring<31> DATEFSS;
    cstring<64> SZTIEDFSS;
    cstring<64> SZFN;
    cstring<64> SZFN_FNS;
    cstring<64> SZFN_PF;
    cstring<64> SZFN_FSS;
    cstring<255> SZNAMEACCOUNT;
    cstring<64> SZKVT4;
    cstring<64> SZKVT5;
    int32_t ID_GF = 0;
};
TQ_RECORD(tqF311Account, TQ_FIELD(ID), TQ_FIELD(OKUD),
          TQ_FIELD(DATEREPORT).asKind(Kind::Date).picture("@d5."), TQ_FIELD(SZACCOUNT),
          TQ_FIELD(SZNAMEACCOUNTS), TQ_FIELD(SZOPER), TQ_FIELD(DATECREATE), TQ_FIELD(DATEREG),
          TQ_FIELD(SZTIED1), TQ_FIELD(DATEFNS), TQ_FIELD(SZTIEDFNS), TQ_FIELD(DATEPF),
          TQ_FIELD(SZTIEDPF), TQ_FIELD(DATEFSS), TQ_FIELD(SZTIEDFSS), TQ_FIELD(SZFN),
          TQ_FIELD(SZFN_FNS), TQ_FIELD(SZFN_PF), TQ_FIELD(SZFN_FSS), TQ_FIELD(SZNAMEACCOUNT),
          TQ_FIELD(SZKVT4), TQ_FIELD(SZKVT5), TQ_FIELD(ID_GF))

// The message number of a stored message: "НомСооб_ТипСооб" of an XML message, characters 9-20
// of the "НомСооб:" value of a text one (its comma as "_"), else empty.
std::string mF311_GetMessageNumber(std::string_view text);
// The account and the holder of a stored message (empty when the message does not give them).
void mF311_GetAccountAndName(std::string_view text, std::string& account, std::string& name);
// Quotes and apostrophes become spaces; leading spaces go and runs of spaces become one.
int mStripQuotes(std::string& text);
// An account of 20 digits in the groups 5, 3, 1, 6 and 5 separated by points.
std::string mF311_AccountShown(std::string_view account);

class cF311Accounts {
public:
    cF311Accounts(cEXD& exd, int32_t formId);

    // Initialises the exchange object and sets the range (1 January of this year to today);
    // false when the object cannot be initialised (nothing is shown).
    bool open();
    // The form's sent messages dated within the range, highest message number first.
    void load();
    // "Test PF": the pension fund's stored answer of a row read again.
    void reloadPensionAnswer(std::size_t pos);

    // What the set-account window shows and edits.
    struct SetAccount {
        std::size_t pos = 0;
        std::string account, name, number, groupFile, message, firstReceipt;
    };
    // Prepares the completion of a row: false when it cannot be done (the message says why:
    // "Счет уже установлен", "Данные не были сохранены в базе"; "KVT1 пуст" is only said).
    bool prepareSetAccount(std::size_t pos, SetAccount& s);
    // "Да": 0 saved; 1 the message numbers differ (said, nothing saved); -1 the journal failed.
    int saveAccount(SetAccount& s);

    // The buttons on a row; without a row "Запись не выбрана" is said.
    int printOrder(std::size_t pos);
    int printAnswer(std::size_t pos, int32_t selector);
    int sentRecords();

    int32_t dateFrom = 0, dateTo = 0;
    int32_t formId() const { return formId_; }
    Queue<tqF311Account>& rows() { return rows_; }

private:
    const tqF311Account* selected(std::size_t pos);
    void readAnswer(tqF311Account& r, int32_t kind);

    cEXD& exd_;
    int32_t formId_;
    Queue<tqF311Account> rows_;
};

} // namespace tq::modules::tax_accounts
