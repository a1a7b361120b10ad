// "Создание ED244 - Ответ на запрос по ЭПС участника": the operator's answer to a clarification
// request, in the first format (a tab of details per answer code) or the second (details ticked
// one by one and a list of fields). "Создать" hands the answer over; "Выход" leaves it.
#pragma once

#include "platform/queue.h"
#include "platform/record.h"
#include "platform/ui/kit.h"
#include "ufebs/workplace/ed244_answer.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace tq {

class cUFEBC;

// The window's own copy of the answer, flat for its entries.
struct tqED244Form {
    cstring<11> EDAUTHOR;
    int32_t EDDATE = 0;
    int32_t EDNO = 0;
    cstring<11> EDRECEIVER;
    int32_t ACCDOCDATE = 0;
    cstring<11> ACCDOCNO;
    cstring<27> PAYERACC;
    cstring<27> PAYEEACC;
    cstring<13> PAYERINN;
    cstring<13> PAYEEINN;
    edsum SUM;
    int32_t ENTERDATE = 0;
    cstring<31> PAYEECORRACC;
    cstring<12> PAYEEBIC;
    cstring<701> PAYERLONGNAME;
    cstring<701> PAYEELONGNAME;
    cstring<255> PURPOSE;
    cstring<141> ADDRESS;
    cstring<211> EDDEFINEANSWERTEXT;
    cstring<13> AD_PAYERINN;
    cstring<13> AD_PAYERKPP;
    cstring<13> AD_PAYEEINN;
    cstring<13> AD_PAYEEKPP;
    cstring<3> AD_DRAWERSTATUS;
    cstring<21> AD_CBC;
    cstring<12> AD_OKATO;
    cstring<3> AD_PAYTREASON;
    cstring<11> AD_TAXPERIOD;
    cstring<16> AD_DOCNO;
    cstring<11> AD_DOCDATE;
    cstring<3> AD_TAXPAYTKIND;
};
TQ_RECORD(tqED244Form, TQ_FIELD(EDAUTHOR), TQ_FIELD(EDDATE).asKind(Kind::Date), TQ_FIELD(EDNO),
          TQ_FIELD(EDRECEIVER), TQ_FIELD(ACCDOCDATE).asKind(Kind::Date), TQ_FIELD(ACCDOCNO),
          TQ_FIELD(PAYERACC), TQ_FIELD(PAYEEACC), TQ_FIELD(PAYERINN), TQ_FIELD(PAYEEINN),
          TQ_FIELD(SUM), TQ_FIELD(ENTERDATE).asKind(Kind::Date), TQ_FIELD(PAYEECORRACC),
          TQ_FIELD(PAYEEBIC), TQ_FIELD(PAYERLONGNAME), TQ_FIELD(PAYEELONGNAME), TQ_FIELD(PURPOSE),
          TQ_FIELD(ADDRESS), TQ_FIELD(EDDEFINEANSWERTEXT), TQ_FIELD(AD_PAYERINN),
          TQ_FIELD(AD_PAYERKPP), TQ_FIELD(AD_PAYEEINN), TQ_FIELD(AD_PAYEEKPP),
          TQ_FIELD(AD_DRAWERSTATUS), TQ_FIELD(AD_CBC), TQ_FIELD(AD_OKATO), TQ_FIELD(AD_PAYTREASON),
          TQ_FIELD(AD_TAXPERIOD), TQ_FIELD(AD_DOCNO), TQ_FIELD(AD_DOCDATE),
          TQ_FIELD(AD_TAXPAYTKIND))

class Ed244AnswerWindow : public kit::Window {
    Q_OBJECT
public:
    Ed244AnswerWindow(cUFEBC& u, int ver, tqED244Answer& a, QWidget* parent = nullptr);

    // "Создать": 1 written (the window closes), 0 it stays open.
    int create();
    // The drop-down lists moved to a code (as the operator would).
    void chooseRequest(std::string_view code);
    void chooseAnswer(std::string_view code);
    // The first format's details tab in view ("" none).
    std::string visibleTab() const;
    // The second format's check box of a detail bit.
    QCheckBox* detailBox(int32_t bit) const;
    tqED244Form& form() { return f_; }

private:
    void buildHeader();
    void buildV1();
    void buildV2();
    void showAnswers();
    void showTab();
    void showRefs();
    void takeRefs();
    void fromAnswer();
    void toAnswer();
    void pickRequest();
    void pickPayment();
    void clientBank();
    void fieldRow(int mode);

    cUFEBC& u_;
    int ver_;
    tqED244Answer& a_;
    tqED244Form f_;
    std::vector<tqED244Code> requests_, answers_;
    QComboBox* request_ = nullptr;
    QComboBox* answer_ = nullptr;
    QLabel* requestText_ = nullptr;
    QLabel* answerText_ = nullptr;
    QLabel* receiverName_ = nullptr;
    QLabel* authorName_ = nullptr;
    QLineEdit* refs_[6] = {}; // payment No, Date, Author; request No, Date, Author
    QTabWidget* details_ = nullptr;
    std::vector<std::pair<int32_t, QCheckBox*>> boxes_;
    kit::ListView* fields_ = nullptr;
};

} // namespace tq
