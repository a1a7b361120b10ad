// Ed243v2Form: "Создание ED243 v2" as its window sees it - the request being made, the check
// box of each detail (ticked: the detail goes), the field list with its marks, and what the
// receiver entry, the receiver picker, the payment choice and "Создать" do. The window shows
// this state and calls these actions; everything a test needs to reach is here.
#pragma once

#include "ufebs/info/ed2xx.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq {

class cUFEBC;
struct tqED1__;

class Ed243v2Form {
public:
    // The details of the page "Реквизиты, поясняющие запрос" in the window's order.
    enum Detail { AccDocNo, AccDocDate, PayerAcc, PayerName, PayeeAcc, PayeeName, Sum, Text };
    static constexpr std::size_t kDetails = 8;
    // The pages a request code shows below the details.
    enum Page { NoPage, FieldPage, RegisterPage };

    // The opening: EDDate the loaded day, EDAuthor the bank, a free number, the OriginalEPD's
    // date the loaded day when it has none; a request handed over prefills the dialog.
    // `codes` are the rows of the list "EDDefineRequestCode_v2" (code, text).
    // `fields`, when given, fill the field list of a request handed over (label, value).
    Ed243v2Form(cUFEBC& u, const gED243_v2* from,
                std::vector<std::pair<std::string, std::string>> codes,
                const std::vector<std::pair<std::string, std::string>>* fields = nullptr);

    // The request code's page: 08, 09 and 15 the field list, 12 and 13 the register list.
    static Page pageOf(std::string_view code);
    // "Получатель:" left: a nine-character value beginning with "0" is a BIC and becomes its
    // UIS (characters 3 to 9 and "000"); the name is refreshed and the OriginalEPD's author
    // follows the receiver.
    void receiverEntry(std::string_view typed);
    // "...": the receiver chosen from the day's participants; false when none was chosen.
    bool pickReceiver();
    // "Выбрать": the day's payments (outgoing ones for the codes 10 and 11, else incoming);
    // the chosen one becomes the OriginalEPD and, found in the day of its date, prefills the
    // request. False when nothing was chosen.
    bool choosePayment();
    // The prefill of a payment row: receiver, details, field list and check boxes.
    void prefill(const tqED1__& payment);
    // "Просмотр ЭПС": the OriginalEPD in its view window.
    void viewPayment();
    // A row's mark in column "m" toggled (Enter or a double click).
    void toggleMark(std::size_t row);
    // "Создать", up to the writer: "" when the request may be written, else the message that
    // keeps the dialog open (number taken, no code). The details not ticked are emptied and
    // the presence bits set.
    std::string fix();

    cUFEBC& u;
    gED243_v2 REC;
    std::array<bool, kDetails> CHECK{};
    std::vector<std::pair<std::string, std::string>> CODES; // EDDefineRequestCode_v2
    std::string AUTHORNAME, RECEIVERNAME;
    int32_t MINNO = 1, MAXNO = 999999999; // the EDNo spin box

private:
    void nameReceiver();
    void tickFilled();
    // The field list of a payment or a request: label "NO - name", value, "*" in "s" when
    // the value is not empty, no row marked.
    void setFields(const std::vector<std::pair<std::string, std::string>>& rows);
};

} // namespace tq
