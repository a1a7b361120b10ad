#include "ufebs/payments/payment_zk_specs.h"

#include "ufebs/core/zk_items.h"

namespace tq {

using namespace zk;

namespace {

// ---- The blocks the payment messages share ------------------------------------------------

ZkItem accDoc(const char* label = "GACCDOC") {
    return B("AccDoc", label, {D("AccDocDate", AL), A("AccDocNo", AL)});
}
ZkItem party(const char* xml, const char* label) {
    return B(xml, label,
             {A("INN"), A("KPP"), A("PersonalAcc"), E("Name", U8 | AL),
              B("Bank", "GBANK", {A("BIC", AL), A("CorrespAcc")})});
}
ZkItem settleNotEarlier() {
    return B("SettleNotEarlier", "GSETTLENOTEARLIER",
             {choice({E("SessionID", AL), E("SettlementTime", AL, ZkForm::Time)})},
             {"SESSIONID", "SETTLEMENTTIME"});
}
ZkItem settleNotLater() {
    return B("SettleNotLater", "GSETTLENOTLATER", {E("SettlementTime", AL, ZkForm::Time)},
             {"SETTLEMENTTIME"});
}
ZkItem settlementCondition() {
    ZkItem lrsp =
        B("LiquidityReservationSchemeParameters", "GLIQUIDITYRESERVATIONSCHEMEPARAMETERS",
          {A("CancelIfNotReserved", AL), A("ConfirmationMessageAuthor")}, {"CANCELIFNOTRESERVED"});
    lrsp.parentLabel = "CONDITIONCODE";
    lrsp.parentValue = "RSRV";
    return B("SettlementCondition", "GSETTLEMENTCONDITION", {A("ConditionCode", AL), lrsp},
             {"CONDITIONCODE"});
}
ZkItem departmentalInfo() {
    return B("DepartmentalInfo", "GDI",
             {A("CBC", U8), A("DocDate", U8), A("DocNo", U8), A("DrawerStatus", U8), A("OKATO", U8),
              A("PaytReason", U8), A("TaxPaytKind", U8), A("TaxPeriod", U8)},
             {"CBC", "DOCDATE", "DOCNO", "DRAWERSTATUS", "OKATO", "PAYTREASON", "TAXPAYTKIND",
              "TAXPERIOD"});
}
ZkItem processingDetails() {
    return B("ProcessingDetails", "GPROCESSINGDETAILS",
             {A("BusinessScenario"), D("CreditDate"), D("DebitDate"), session()},
             {"GSESSION/SESSIONID", "GSESSION/SETTLEMENTTIME"});
}
ZkItem indirectParticipant() {
    return B("IndirectParticipantInfo", "GINDIRECTPARTICIPANTINFO",
             {A("AggrementID", U8), A("IPBIC", AL)}, {"IPBIC"});
}
ZkItem partialPayt() {
    return B("PartialPayt", "GPARTIALPAYT",
             {A("PaytNo"), S("SumResidualPayt"), A("TransKind", U8 | AL), accDoc()});
}
ZkItem scenario() {
    return E("ParticipantBusinessScenario");
}
ZkItem purpose() {
    return E("Purpose", U8 | AL);
}

} // namespace

// ---- Payment messages ----------------------------------------------------------------------

std::shared_ptr<const ZkSpec> zkSpecED101() {
    return spec("ED101", {D("ChargeOffDate"),
                          A("EDAuthor", AL),
                          D("EDDate", AL),
                          N("EDNo", AL),
                          A("EDReceiver"),
                          D("FileDate"),
                          A("PaymentID", U8),
                          A("PaymentPrecedence"),
                          A("PaytKind"),
                          N("Priority", AL),
                          D("ReceiptDate"),
                          D("ReqSettlementDate"),
                          A("ResField", U8),
                          S("Sum", AL),
                          A("SystemCode", AL),
                          A("TransKind", AL),
                          settleNotEarlier(),
                          settleNotLater(),
                          accDoc(),
                          party("Payer", "GPAYER"),
                          party("Payee", "GPAYEE"),
                          scenario(),
                          settlementCondition(),
                          purpose(),
                          departmentalInfo(),
                          ref("InitialED", "GINITIALED"),
                          processingDetails()});
}

std::shared_ptr<const ZkSpec> zkSpecED103() {
    return spec("ED103", {S("AcptSum"),
                          A("AcptTerm"),
                          D("ChargeOffDate"),
                          D("DocDispatchDate"),
                          A("EDAuthor", AL),
                          D("EDDate", AL),
                          N("EDNo", AL),
                          A("EDReceiver"),
                          D("FileDate"),
                          A("IPBIC"),
                          D("MaturityDate"),
                          A("PaymentID", U8),
                          A("PaymentPrecedence"),
                          N("PaytCondition", AL),
                          A("PaytKind"),
                          N("Priority", AL),
                          D("ReceiptDate"),
                          D("ReceiptDateCollectBank"),
                          D("ReqSettlementDate"),
                          A("ResField", U8),
                          S("Sum", AL),
                          A("SystemCode", AL),
                          A("TransKind", AL),
                          settleNotEarlier(),
                          settleNotLater(),
                          accDoc(),
                          party("Payer", "GPAYER"),
                          party("Payee", "GPAYEE"),
                          indirectParticipant(),
                          scenario(),
                          settlementCondition(),
                          purpose(),
                          ref("InitialED", "GINITIALED"),
                          processingDetails()});
}

std::shared_ptr<const ZkSpec> zkSpecED104() {
    return spec("ED104", {D("ChargeOffDate"),
                          A("EDAuthor", AL),
                          D("EDDate", AL),
                          N("EDNo", AL),
                          A("EDReceiver"),
                          D("FileDate"),
                          A("IPBIC"),
                          A("PaymentID", U8),
                          A("PaymentPrecedence"),
                          A("PaytKind"),
                          N("Priority", AL),
                          D("ReceiptDate"),
                          D("ReceiptDateCollectBank"),
                          D("ReqSettlementDate"),
                          A("ResField", U8),
                          S("Sum", AL),
                          A("SystemCode", AL),
                          A("TransKind", AL),
                          settleNotEarlier(),
                          settleNotLater(),
                          accDoc(),
                          party("Payer", "GPAYER"),
                          party("Payee", "GPAYEE"),
                          indirectParticipant(),
                          scenario(),
                          settlementCondition(),
                          purpose(),
                          departmentalInfo(),
                          ref("InitialED", "GINITIALED"),
                          processingDetails()});
}

std::shared_ptr<const ZkSpec> zkSpecED105() {
    return spec("ED105", {A("EDAuthor", AL),
                          D("EDDate", AL),
                          N("EDNo", AL),
                          A("EDReceiver"),
                          A("PaymentID", U8),
                          A("PaymentPrecedence"),
                          A("PaytKind"),
                          N("Priority", AL),
                          D("ReqSettlementDate"),
                          S("Sum", AL),
                          A("SystemCode", AL),
                          A("TransContent", U8),
                          A("TransKind", AL),
                          settleNotEarlier(),
                          settleNotLater(),
                          accDoc(),
                          party("Payer", "GPAYER"),
                          party("Payee", "GPAYEE"),
                          scenario(),
                          settlementCondition(),
                          purpose(),
                          departmentalInfo(),
                          ref("InitialED", "GINITIALED"),
                          partialPayt(),
                          processingDetails()});
}

namespace {

ZkItem ed107Bank(const char* xml, const char* label) {
    return B(xml, label, {A("BankAccount"), A("BIC"), A("SWBIC"), E("Name", U8 | AL)},
             {"BIC", "SWBIC", "BANKACCOUNT", "NAME"});
}

ZkItem ed107Agent(const char* xml, const char* label) {
    return B(xml, label, {A("BIC", AL), A("CorrespAcc", AL), A("SWBIC")});
}

} // namespace

std::shared_ptr<const ZkSpec> zkSpecED107() {
    return spec("ED107", {A("EDAuthor", AL),
                          D("EDDate", AL),
                          N("EDNo", AL),
                          A("EDReceiver"),
                          A("PaymentID", U8),
                          A("PaymentPrecedence"),
                          A("PaytKind"),
                          N("Priority", AL),
                          D("ReqSettlementDate"),
                          S("Sum", AL),
                          A("SystemCode", AL),
                          A("TransKind", AL),
                          settleNotEarlier(),
                          settleNotLater(),
                          accDoc(),
                          B("RelatedDoc", "GRELATEDDOC",
                            {D("RelatedDocDate", AL), A("RelatedDocNo", AL)}, {"RELATEDDOCNO"}),
                          ed107Bank("OrderingBank", "GORDERINGBANK"),
                          ed107Bank("PrevInstrAgent", "GPREVINSTRAGENT"),
                          ed107Agent("InstructingAgent", "GINSTRUCTINGAGENT"),
                          ed107Agent("InstructedAgent", "GINSTRUCTEDAGENT"),
                          ed107Bank("AcctWithInst", "GACCTWITHINST"),
                          ed107Bank("Beneficiary", "GBENEFICIARY"),
                          scenario(),
                          settlementCondition(),
                          E("Sndr2RecvrInfo", U8),
                          ref("InitialED", "GINITIALED"),
                          processingDetails()});
}

namespace {

ZkItem zkTransactionParty(const char* xml, const char* label) {
    return B(xml, label,
             {A("Acc", U8), A("INN", U8), A("PersonalID", U8), E("PersonName", U8),
              E("PersonAddress", U8), E("TradeName", U8)},
             {"PERSONALID", "ACC", "INN", "PERSONNAME", "PERSONADDRESS", "TRADENAME"});
}

ZkItem creditTransfer() {
    return L("CreditTransferTransactionInfo", "PQCREDITTRANSFERTRANSACTIONINFO",
             {A("OperationID", U8), D("PayerDocDate"), A("PayerDocNo", U8), A("PaymentID", U8),
              D("ReqSettlementDate"), D("TransactionDate", AL), N("TransactionID", AL),
              S("TransactionSum", AL),
              zkTransactionParty("TransactionPayerInfo", "GTRANSACTIONPAYERINFO"),
              zkTransactionParty("TransactionPayeeInfo", "GTRANSACTIONPAYEEINFO"),
              E("TransactionPurpose", U8), E("RemittanceInfo", U8),
              B("CTTDepartmentalInfo", "GCTTDEPARTMENTALINFO",
                {A("F101R", U8), A("F106R", U8), A("F107R", U8), A("F108R", U8), A("F109R", U8),
                 A("F110R", U8), A("F111R", U8), A("F112R", U8)},
                {"F101R", "F106R", "F107R", "F108R", "F109R", "F110R", "F111R", "F112R"}),
              B("TransactionBeneficiaryInfo", "GTRANSACTIONBENEFICIARYINFO",
                {A("INN", U8), A("PersonalID", U8), E("PersonName", U8), E("PersonAddress", U8),
                 E("TradeName", U8)},
                {"PERSONALID", "INN", "PERSONNAME", "PERSONADDRESS", "TRADENAME"})},
             {"TRANSACTIONID"});
}

} // namespace

std::shared_ptr<const ZkSpec> zkSpecED108() {
    return spec("ED108", {D("ChargeOffDate"),
                          A("EDAuthor", AL),
                          D("EDDate", AL),
                          N("EDNo", AL),
                          A("EDReceiver"),
                          D("FileDate"),
                          A("PaymentID", U8),
                          A("PaymentPrecedence"),
                          A("PaytKind"),
                          N("Priority", AL),
                          D("ReceiptDate"),
                          D("ReqSettlementDate"),
                          S("Sum", AL),
                          A("SystemCode", AL),
                          A("TransKind", AL),
                          settleNotEarlier(),
                          settleNotLater(),
                          accDoc(),
                          party("Payer", "GPAYER"),
                          party("Payee", "GPAYEE"),
                          scenario(),
                          settlementCondition(),
                          purpose(),
                          departmentalInfo(),
                          ref("InitialED", "GINITIALED"),
                          processingDetails(),
                          creditTransfer()});
}

std::shared_ptr<const ZkSpec> zkSpecED109() {
    auto ord = [](const char* xml, const char* label) {
        return B(xml, label, {A("Acc", AL), A("BIC", AL), E("Name", U8 | AL)});
    };
    return spec("ED109", {A("EDAuthor", AL),
                          D("EDDate", AL),
                          N("EDNo", AL),
                          A("EDReceiver"),
                          A("PaymentPrecedence"),
                          N("Priority", AL),
                          D("ReqSettlementDate"),
                          S("Sum", AL),
                          A("SystemCode", AL),
                          A("TransKind", AL),
                          accDoc(),
                          ord("PayerOrd", "GPAYERORD"),
                          ord("PayeeOrd", "GPAYEEORD"),
                          purpose(),
                          E("Field7a", U8),
                          B("FreeFields", "GFREEFIELDS",
                            {A("Field25", U8), A("Field26", U8), A("Field27", U8), A("Field28", U8),
                             A("Field29", U8)},
                            {"FIELD25", "FIELD26", "FIELD27", "FIELD28", "FIELD29"}),
                          ref("InitialED", "GINITIALED"),
                          scenario(),
                          settlementCondition(),
                          processingDetails()});
}

} // namespace tq
