// RegisterCheck: what the PacketEPD window ("Просмотр EPD") does with a payment packet: its
// payment list with saved copies of the key fields and the answer statuses, the "changed"
// mark, the payment checks with their error list, the reconciliation with the core banking
// system's own register ("Выверка с АБС"), the sort toggle and the test-circuit edits.
// Amounts are compared in kopecks.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/core/ufebs_day.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

class cUFEBC;

// A document of the core system's register, as its register query gives it.
struct tqReestrDoc {
    int32_t ID_PAYMENT = 0;
    cstring<8> NDOC;
    int32_t NUM_DOC_RC = 0;
    int32_t DPP = 0;
    cstring<11> BIC_BANK_PAYER;
    cstring<36> STRACCOUNT_PAYER;
    cstring<11> BIC_BANK_BEN;
    cstring<36> ACC_BEN;
    double SUMMA_PAYMENT = 0; // roubles, as the core system keeps them
    uint8_t OCHER_PLAT = 0;
};

// A row of the window's payment list.
struct tqPaymentRow {
    tqED1__ ED;
    edsum RSAVESUM;
    cstring<3> SZSAVEPAYMENTPRECEDENCE;
    cstring<6> SZSAVESYSTEMCODE;
    gSigValue GSAVESIGVALUE;
};

// A row of "Найденные ошибки".
struct tqCheckRow {
    int32_t RET = 0;
    int32_t STYLE01 = 0;
    cstring<255> SZNOTE;
    int32_t STYLE02 = 0;
    tqED1__ GED1;
};

struct RegisterCheck {
    RegisterCheck(cUFEBC& u, gPacket& head, std::vector<tqED1__>& payments, int mode, int lvz);

    // Fills the list: the packet's payments (of its file), their saved fields, the answer
    // status in view mode; then the sort and the changed mark; the rejected totals.
    void fill();
    void answerStatus(tqPaymentRow& row);
    // "Изменен" when a sum, system code, precedence or code differs from the saved one.
    bool changeIndicator();
    // The payment checks; the number of payments with errors (rows in CHECKS).
    int checkIT();
    // 1 when the core system's register agrees in count, accounts, BICs and sums; otherwise
    // 0 after the message of the first difference.
    int reconcile();
    void sort();
    void testOneRouble(bool on);
    void testUrgent(bool on);
    void clearCodes();

    cUFEBC& u;
    gPacket& HEAD;
    std::vector<tqED1__>& PAYMENTS;
    int MODE;
    int LVZ;
    std::vector<tqPaymentRow> QED1;
    std::vector<tqCheckRow> QED1_CHECK;
    std::string SZCHANGED;
    std::string SZCHECKING;
    bool FSORTBYSUM = true;
    bool FTEST_MODIFYSUM = false;
    bool FTEST_NEWSYSTEMCODE = false;
    edsum SAVESUM;
    std::string SAVESYSTEMCODE;
    int ERRORS = 0;
    int REJECTED = 0;
    edsum REJECTEDSUM;
};

} // namespace tq
