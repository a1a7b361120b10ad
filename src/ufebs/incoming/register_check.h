// RegisterCheck: what the PacketEPD window ("Просмотр EPD") does with a payment packet: its
// payment list with saved copies of the key fields and the answer statuses, the "changed"
// mark, the payment checks with their error list, the reconciliation with the core banking
// system's own register ("Выверка с АБС"), the sort toggle and the test-circuit edits.
// Amounts are compared in kopecks.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/core/ufebs_day.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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
    cstring<3> SZSAVEPAYTKIND;
    gSigValue GSAVESIGVALUE;
    // The protection-code mark of the sending view and its style (1 green, 2 blue, 3 red).
    cstring<31> SZZK;
    int32_t ZKSTYLE = 0;
};

// A row of "Найденные ошибки".
struct tqCheckRow {
    int32_t RET = 0;
    int32_t STYLE01 = 0;
    cstring<255> SZNOTE;
    int32_t STYLE02 = 0;
    tqED1__ GED1;
};

// The packet file writers live with the payment messages (by the header's kind); the program
// registers them.
using PacketEpdWriter = std::function<int(cUFEBC& u, std::string_view path, gPacket& head,
                                          const std::vector<EdAny>& items)>;
void registerPacketEpdWriter(PacketEpdWriter writer);
// The registered writer's answer (1 written); 0 when none is registered.
int writePacketFile(cUFEBC& u, std::string_view path, gPacket& head,
                    const std::vector<EdAny>& items);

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
    std::string SAVEDFILE;

    // The sending view ("v2"): send mode with protection variant 3 verifies every payment's
    // code and computes the missing ones (marks in SZZK); ZKBAD counts the codes that do not
    // verify or could not be computed - such a register never leaves.
    void zkStep();
    // The step for one row (its mark and style; ZKBAD grows when its code failed).
    void zkMark(tqPaymentRow& row);
    // Accepting in send mode: a changed packet without its own authentication code is written
    // anew beside the register as "PEPD_" + yyyymmdd + "_" + EDNo (nine digits) + ".xml" and
    // the header names it (SZFN_NEW, FCHANGED). 1 nothing to write or written, 0 not written.
    int writeAnew();
    // "AstraKBR": the command of SZASTRAKBR_CMD_R run with the packet's file, the outbox folder
    // and the date as its arguments; its exit code (negative when it did not start).
    int runAstraKBR();
    bool V2 = false;
    int ZKBAD = 0;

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
