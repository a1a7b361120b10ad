// RequestForm: the test payments of the tabs "Тест" and "Тест БЭСП" and the test ED243 batch.
#include "ufebs/codes/testmsg/request_form.h"

#include "platform/clock.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/payments/ed1xx.h"
#include "ufebs/workplace/edno_registry.h"
#include "ufebs/workplace/workplace_tools.h"

#include <cstdio>

namespace tq {

namespace {

std::string digits(int64_t v, int width) {
    char b[32];
    std::snprintf(b, sizeof b, "%0*lld", width, static_cast<long long>(v));
    return b;
}

edsum kopecks(int64_t k) {
    edsum s;
    s.v = k;
    return s;
}

// Two private persons of the ED108 register.
constexpr const char* kPersonINN = "500100732259";
constexpr const char* kPersonINN2 = "772807593100";

} // namespace

bool RequestForm::testCircuit() {
    if (u.FSVK_TEST == 1)
        return true;
    message("", "Для боевого УФЭБСа запрещено тестовые платежи создавать!", Icon::Question);
    return false;
}

std::string RequestForm::corrAcc(std::string_view bic) const {
    // The bank directory's correspondent account (empty for a bank it does not know).
    std::string acc;
    u.mGetCorrAccByBIC(bic, acc);
    return acc;
}

std::string RequestForm::genAcc(std::string_view bic, std::size_t pos) const {
    std::string acc = "4070281000" + digits(static_cast<int64_t>(pos), 10), out;
    u.mCalcAccKey(acc, bic, out);
    return out.empty() ? acc : out;
}

std::string RequestForm::clientINN() {
    return "77" + digits(std::uniform_int_distribution<int>(1, 99999999)(RNG), 8);
}

std::string RequestForm::docNo() {
    return std::to_string(std::uniform_int_distribution<int>(1, 999)(RNG));
}

std::vector<std::size_t> RequestForm::usedRows(bool markedOnly) const {
    std::vector<std::size_t> rows;
    for (std::size_t i = 1; i <= QBIC_TEST.records(); ++i) {
        const tqBicTest& r = QBIC_TEST[i];
        if (r.BIC.view() == u.SZBIC.view())
            continue;
        if (markedOnly && r.M.empty())
            continue;
        rows.push_back(i);
    }
    return rows;
}

void RequestForm::fillPacketED101(gED101& r, bool urgent, std::size_t pos, std::string_view bic,
                                  int32_t no) {
    r = gED101{};
    r.XMLNS = "urn:cbr-ru:ed:v2.0";
    r.EDNO = no;
    r.EDDATE = req.EDDATE;
    r.EDAUTHOR = req.EDAUTHOR.view();
    r.TRANSKIND = "01";
    r.PRIORITY = 5;
    r.SYSTEMCODE = urgent ? "05" : "02";
    r.PAYTKIND = urgent ? "4" : "";
    r.PAYMENTPRECEDENCE = urgent ? "69" : "71";
    r.SUM = kopecks(LSUM2SEND);
    r.GACCDOC.ACCDOCNO = std::to_string(pos);
    r.GACCDOC.ACCDOCDATE = req.EDDATE;
    r.GPAYER.GBANK.BIC = u.SZBIC.view();
    r.GPAYER.GBANK.CORRESPACC = corrAcc(u.SZBIC.view());
    r.GPAYER.PERSONALACC = genAcc(u.SZBIC.view(), pos);
    r.GPAYER.NAME = "ООО КлиентОтправитель" + digits(static_cast<int64_t>(pos), 6);
    r.GPAYER.INN = clientINN();
    r.GPAYER.KPP = "772401001";
    r.GPAYEE.GBANK.BIC = bic;
    r.GPAYEE.GBANK.CORRESPACC = corrAcc(bic);
    r.GPAYEE.PERSONALACC = genAcc(bic, pos);
    r.GPAYEE.NAME = "ООО КлиентПолучатель" + digits(static_cast<int64_t>(pos), 6);
    r.GPAYEE.INN = clientINN();
    r.GPAYEE.KPP = "772401001";
    r.PURPOSE = "ТШ КБР. НДС не предусмотрен. tq_exd. ";
}

void RequestForm::fillUrgentED101(gED101& r, std::size_t pos, std::string_view bic,
                                  std::string_view payeeAcc, int32_t no) {
    r = gED101{};
    r.XMLNS = "urn:cbr-ru:ed:v2.0";
    r.EDNO = no;
    r.EDDATE = req.EDDATE;
    r.EDAUTHOR = req.EDAUTHOR.view();
    r.TRANSKIND = "01";
    r.PRIORITY = 5;
    r.SYSTEMCODE = "05";
    r.PAYTKIND = "4";
    r.PAYMENTPRECEDENCE = "69";
    r.SUM = kopecks(fallbackSum());
    r.GACCDOC.ACCDOCNO = docNo();
    r.GACCDOC.ACCDOCDATE = req.EDDATE;
    r.GPAYER.GBANK.BIC = u.SZBIC.view();
    r.GPAYER.GBANK.CORRESPACC = corrAcc(u.SZBIC.view());
    r.GPAYER.PERSONALACC = genAcc(u.SZBIC.view(), pos);
    // Stored as given, entity text and angle brackets included: the writer escapes them.
    r.GPAYER.NAME = "ООО &quot;КлиентОтправитель" + digits(static_cast<int64_t>(pos), 6) + "&quot;";
    r.GPAYER.INN = clientINN();
    r.GPAYER.KPP = "772401001";
    r.GPAYEE.GBANK.BIC = bic;
    r.GPAYEE.GBANK.CORRESPACC = corrAcc(bic);
    r.GPAYEE.PERSONALACC = payeeAcc;
    r.GPAYEE.NAME = "ООО <КлиентПолучатель" + digits(static_cast<int64_t>(pos), 6) + ">";
    r.GPAYEE.INN = clientINN();
    r.GPAYEE.KPP = "772401001";
    r.PURPOSE = "ТШ КБР Срочный сервис. НДС не предусмотрен. tq_exd.  ";
}

// ---- Packets
// --------------------------------------------------------------------------------------

int RequestForm::closePacket(std::string& text, int32_t no, const std::vector<int32_t>& items,
                             std::size_t expected, int32_t last, bool skipPreview) {
    if (items.size() != expected) {
        // A packet short of an item would not match its header: nothing leaves.
        for (int32_t item : items)
            EdNoRegistry::mReleaseEDNo(u, item);
        return 0;
    }
    text += "</PacketEPD>\r\n";
    RESULT = handOver(text, "PacketEPD", no, skipPreview);
    // The items' numbers are the day's once the packet left, free again when it did not.
    for (int32_t item : items)
        if (RESULT)
            EdNoRegistry::mAddED2List(u, req.EDAUTHOR.view(), req.EDDATE, item);
        else
            EdNoRegistry::mReleaseEDNo(u, item);
    if (RESULT)
        req.EDNO = EdNoRegistry::mGetFreeEDNoFrom_TU(u, last - 1);
    return RESULT;
}

int RequestForm::testPacketED101(bool urgent) {
    if (!testCircuit() || !numberCheck())
        return 0;
    const std::vector<std::size_t> rows = usedRows(true);
    if (rows.empty())
        return 0;
    cED1__ ed1;
    ed1.mInit(&u);
    const int32_t n = req.EDNO;
    const int32_t q = static_cast<int32_t>(rows.size());
    std::string text =
        packetHeader(n, req.EDDATE, req.EDAUTHOR.view(), q, q * LSUM2SEND, urgent ? "05" : "02");
    std::vector<int32_t> items;
    int32_t current = n;
    for (std::size_t pos : rows) {
        current = EdNoRegistry::mGetFreeEDNoFrom_TU(u, current - 1);
        if (!current)
            break;
        gED101 r;
        fillPacketED101(r, urgent, pos, QBIC_TEST[pos].BIC.view(), current);
        std::string item;
        if ((LVZ == 3 ? ed1.mED101_2_XML_ZK(item, 2, r) : ed1.mED101_2_XML(item, 2, r)) < 0 ||
            item.empty())
            break;
        text += item;
        items.push_back(current);
    }
    return closePacket(text, n, items, rows.size(), current, false);
}

int RequestForm::testED108() {
    if (!testCircuit() || !numberCheck())
        return 0;
    const std::vector<std::size_t> rows = usedRows(true);
    if (rows.empty())
        return 0;
    cED1__ ed1;
    ed1.mInit(&u);
    const int32_t n = req.EDNO;
    const int32_t q = static_cast<int32_t>(rows.size());
    const int N = 1; // transfers per register
    std::string text = packetHeader(n, req.EDDATE, req.EDAUTHOR.view(), q,
                                    int64_t(100) * q * (N * (N + 1) / 2), "02");
    std::vector<int32_t> items;
    int32_t current = n;
    for (std::size_t pos : rows) {
        current = EdNoRegistry::mGetFreeEDNoFrom_TU(u, current - 1);
        if (!current)
            break;
        const tqBicTest& row = QBIC_TEST[pos];
        const std::string bic = row.BIC.str();
        gED108 r;
        r.XMLNS = "urn:cbr-ru:ed:v2.0";
        r.EDNO = current;
        r.EDDATE = req.EDDATE;
        r.EDAUTHOR = req.EDAUTHOR.view();
        r.TRANSKIND = "01";
        r.PRIORITY = 5;
        r.SYSTEMCODE = "02";
        r.PAYMENTPRECEDENCE = "70";
        r.PAYMENTID = "0";
        r.SUM = kopecks(int64_t(100) * (N * (N + 1) / 2));
        r.GACCDOC.ACCDOCNO = docNo();
        r.GACCDOC.ACCDOCDATE = req.EDDATE;
        r.GPAYER.GBANK.BIC = u.SZBIC.view();
        r.GPAYER.GBANK.CORRESPACC = corrAcc(u.SZBIC.view());
        r.GPAYER.PERSONALACC = genAcc(u.SZBIC.view(), pos);
        r.GPAYER.NAME =
            "ООО &quot;КлиентОтправитель" + digits(static_cast<int64_t>(pos), 6) + "&quot;";
        r.GPAYER.INN = clientINN();
        r.GPAYER.KPP = "772401001";
        r.GPAYEE.GBANK.BIC = bic;
        r.GPAYEE.GBANK.CORRESPACC = corrAcc(bic);
        r.GPAYEE.PERSONALACC = row.SZACC.empty() ? genAcc(bic, pos) : row.SZACC.str();
        r.GPAYEE.NAME = "ООО <КлиентПолучатель" + digits(static_cast<int64_t>(pos), 6) + ">";
        r.GPAYEE.INN = clientINN();
        r.GPAYEE.KPP = "772401001";
        r.PURPOSE = "Платеж для тестирования ED108 с реестром.  3 вар защиты. НДС не "
                    "предусмотрен. tq_exd";
        r.GDI.DRAWERSTATUS = "06";
        r.GDI.CBC = "1531100900001000018";
        r.GDI.OKATO = "45328000";
        r.GDI.PAYTREASON = "0";
        r.GDI.TAXPERIOD = "10504000";
        r.GDI.DOCNO = "0";
        r.GDI.DOCDATE = "0";
        r.GINITIALED.EDNO = 1234;
        r.GINITIALED.EDDATE = req.EDDATE;
        r.GINITIALED.EDAUTHOR = req.EDAUTHOR.view();
        const Ymd ymd = ymdFromDate(req.EDDATE);
        for (int k = 1; k <= N; ++k) {
            tqCTT e;
            e.TRANSACTIONID = std::to_string(k);
            e.PAYERDOCNO = std::to_string(k);
            e.PAYERDOCDATE = e.TRANSACTIONDATE = req.EDDATE;
            e.OPERATIONID = digits(ymd.year, 4) + digits(ymd.month, 2) + digits(ymd.day, 2) +
                            digits(current % 1000000, 6) + digits(k, 6);
            e.TRANSACTIONSUM = kopecks(int64_t(100) * k);
            e.PAYMENTID = "0";
            e.REQSETTLEMENTDATE = req.EDDATE + 1;
            e.GTRANSACTIONPAYERINFO.PERSONALID = "PID" + std::to_string(k);
            e.GTRANSACTIONPAYERINFO.INN = kPersonINN;
            e.GTRANSACTIONPAYERINFO.PERSONNAME = "ФИО";
            e.GTRANSACTIONPAYERINFO.PERSONADDRESS = "Адрес";
            e.GTRANSACTIONPAYEEINFO.PERSONALID = "PID_" + std::to_string(k);
            e.GTRANSACTIONPAYEEINFO.INN = kPersonINN2;
            e.GTRANSACTIONPAYEEINFO.PERSONNAME = "ФИО2";
            e.GTRANSACTIONPAYEEINFO.PERSONADDRESS = "Адрес2";
            e.TRANSACTIONPURPOSE = "Перевод д\\с.";
            e.REMITTANCEINFO = "Ожидаем возрат суммы из банка получателя";
            e.GCTTDEPARTMENTALINFO.F101R = "06";
            e.GCTTDEPARTMENTALINFO.F106R = "0";
            e.GTRANSACTIONBENEFICIARYINFO.PERSONALID = "pID37";
            e.GTRANSACTIONBENEFICIARYINFO.INN = kPersonINN;
            e.GTRANSACTIONBENEFICIARYINFO.PERSONNAME = "ФИО3";
            e.GTRANSACTIONBENEFICIARYINFO.PERSONADDRESS = "Адрес3";
            e.GTRANSACTIONBENEFICIARYINFO.TRADENAME = "Наименование.";
            r.PQCREDITTRANSFERTRANSACTIONINFO.push_back(e);
        }
        std::string item;
        const int w = LVZ == 3 ? ed1.mED108_2_XML_ZK(item, 2, r) : ed1.mED108_2_XML(item, 2, r);
        ed1.mFreeED108(r);
        if (w < 0 || item.empty())
            break;
        text += item;
        items.push_back(current);
    }
    return closePacket(text, n, items, rows.size(), current, true);
}

// ---- Single messages, one per row
// -----------------------------------------------------------------

int RequestForm::singles(std::string_view type, const std::vector<std::size_t>& rows,
                         bool ownFile) {
    cED1__ ed1;
    ed1.mInit(&u);
    int32_t current = req.EDNO;
    int made = 0;
    for (std::size_t pos : rows) {
        if (!current)
            break;
        std::string text;
        int w = 0;
        if (type == "ED107") {
            const tqBicTest& row = QBIC_TEST[pos];
            gED107 r;
            r.XMLNS = "urn:cbr-ru:ed:v2.0";
            r.EDNO = current;
            r.EDDATE = req.EDDATE;
            r.EDAUTHOR = req.EDAUTHOR.view();
            r.TRANSKIND = "01";
            r.PRIORITY = "5";
            r.SYSTEMCODE = "05";
            r.PAYTKIND = "4";
            r.PAYMENTPRECEDENCE = "69";
            r.SUM = kopecks(fallbackSum());
            r.GACCDOC.ACCDOCNO = docNo();
            r.GACCDOC.ACCDOCDATE = req.EDDATE;
            r.GINSTRUCTINGAGENT.BIC = u.SZBIC.view();
            r.GINSTRUCTINGAGENT.CORRESPACC = corrAcc(u.SZBIC.view());
            r.GINSTRUCTEDAGENT.BIC = row.BIC.view();
            r.GINSTRUCTEDAGENT.CORRESPACC = corrAcc(row.BIC.view());
            r.SNDR2RECVRINFO = "ТШ КБР. Платеж для тестирования ED107 в Срочном сервисе. НДС не "
                               "предусмотрен. tq_exd";
            w = LVZ == 3 ? ed1.mED107_2_XML_ZK(text, 0, r) : ed1.mED107_2_XML(text, 0, r);
        } else if (type == "ED109") {
            const tqBicTest& row = QBIC_TEST[pos];
            gED109 r;
            r.XMLNS = "urn:cbr-ru:ed:v2.0";
            r.EDNO = current;
            r.EDDATE = req.EDDATE;
            r.EDAUTHOR = req.EDAUTHOR.view();
            r.TRANSKIND = "17";
            r.PRIORITY = "5";
            r.SYSTEMCODE = "05";
            r.PAYMENTPRECEDENCE = "69";
            r.SUM = kopecks(fallbackSum());
            r.GACCDOC.ACCDOCNO = docNo();
            r.GACCDOC.ACCDOCDATE = req.EDDATE;
            r.GPAYERORD.BIC = u.SZBIC.view();
            r.GPAYERORD.ACC = corrAcc(u.SZBIC.view());
            r.GPAYERORD.NAME =
                "ООО &quot;КлиентОтправитель" + digits(static_cast<int64_t>(pos), 6) + "&quot;";
            r.GPAYEEORD.BIC = row.BIC.view();
            r.GPAYEEORD.ACC = corrAcc(row.BIC.view());
            r.GPAYEEORD.NAME = "ООО <КлиентПолучатель" + digits(static_cast<int64_t>(pos), 6) + ">";
            r.PURPOSE = "ТШ КБР ED109. НДС не предусмотрен. tq_exd.  ";
            w = LVZ == 3 ? ed1.mED109_2_XML_ZK(text, 0, r) : ed1.mED109_2_XML(text, 0, r);
        } else { // ED101 to a participant of the urgent payment system (QBESP_TEST_SELECTED)
            const tqBespTest& row = QBESP_TEST_SELECTED[pos];
            const std::size_t i =
                QBESP_TEST.findIf([&](const tqBespTest& b) { return b.BIC == row.BIC; });
            const std::string bic = row.BIC.str();
            gED101 r;
            fillUrgentED101(r, i, bic, row.SZACC.empty() ? genAcc(bic, i) : row.SZACC.str(),
                            current);
            w = LVZ == 3 ? ed1.mED101_2_XML_ZK(text, 0, r) : ed1.mED101_2_XML(text, 0, r);
        }
        if (w < 0 || text.empty())
            continue;
        if (ownFile && !ownCopy(type, current, text))
            continue; // the number is not used up
        if (ownFile ? handOverWithCopy(text, type, current) : handOver(text, type, current, true)) {
            ++made;
            current = EdNoRegistry::mGetFreeEDNoFrom_TU(u, current - 1);
            req.EDNO = current;
        }
    }
    RESULT = 1;
    return made;
}

int RequestForm::testED107() {
    if (!testCircuit() || !numberCheck())
        return 0;
    return singles("ED107", usedRows(true), false);
}

int RequestForm::testED109() {
    if (!testCircuit() || !numberCheck())
        return 0;
    return singles("ED109", usedRows(true), true);
}

int RequestForm::testED243() {
    if (!testCircuit() || !numberCheck())
        return 0;
    int32_t current = req.EDNO;
    int made = 0;
    const int32_t day = today();
    for (std::size_t pos : usedRows(false)) {
        if (!current)
            break;
        const tqBicTest& row = QBIC_TEST[pos];
        const std::string bic = row.BIC.str();
        gED243 r;
        r.EDNO = current;
        r.EDDATE = req.EDDATE;
        r.EDAUTHOR = req.EDAUTHOR.view();
        r.EDDEFINEREQUESTCODE = "03";
        r.GORIGINALEPD.EDNO =
            std::uniform_int_distribution<int32_t>(1, std::max(1, u.LMAXEDNO_TU))(RNG);
        r.GORIGINALEPD.EDDATE = day - std::uniform_int_distribution<int32_t>(0, 15)(RNG);
        r.GORIGINALEPD.EDAUTHOR = (bic.size() > 2 ? bic.substr(2, 7) : std::string()) + "000";
        gEDDefineRequestInfo& d = r.GEDDEFINEREQUESTINFO;
        d.ACCDOCDATE = r.GORIGINALEPD.EDDATE;
        d.ACCDOCNO = docNo();
        d.ACC = row.SZACC.empty() ? genAcc(bic, pos) : row.SZACC.str();
        d.SUM = kopecks(int64_t(100) * std::uniform_int_distribution<int64_t>(1, 200000000)(RNG));
        d.NAME = "ООО ТестированиеED243. Создан tq_exd (КА+шифрация). Транспорт - АстраСВК.";
        std::string text = ed243Text(r);
        if (!ownCopy("ED243", current, text))
            continue;
        if (handOverWithCopy(text, "ED243", current)) {
            ++made;
            current = EdNoRegistry::mGetFreeEDNoFrom_TU(u, current - 1);
            req.EDNO = current;
        }
    }
    RESULT = 1;
    return made;
}

int RequestForm::testRR() {
    if (!testCircuit())
        return 0;
    std::vector<tqTestCounterparty> rows;
    for (const tqBicTest& r : QBIC_TEST) {
        tqTestCounterparty c;
        c.MARK = r.M.view();
        c.BIC = r.BIC.view();
        c.ACC = r.SZACC.view();
        rows.push_back(c);
    }
    return WorkplaceTools::mSendTestED101(u, rows);
}

// ---- "Тест БЭСП"
// -----------------------------------------------------------------------------------

int RequestForm::bespCreate(std::size_t pos, std::string_view presetAcc, bool presetGiven) {
    if (!testCircuit())
        return 0;
    const tqBespTest* row = QBESP_TEST.get(pos);
    if (!row) {
        message("", "Запись не выбрана");
        return 0;
    }
    if (row->BIC.view() == u.SZBIC.view()) {
        message("", "Самому себе нельзя!");
        return 0;
    }
    if (!numberCheck())
        return 0;
    const std::string bic = row->BIC.str();
    const std::string acc =
        presetGiven && !presetAcc.empty() ? std::string(presetAcc) : genAcc(bic, pos);
    gED101 r;
    fillUrgentED101(r, pos, bic, acc, req.EDNO);
    cED1__ ed1;
    ed1.mInit(&u);
    std::string text;
    if ((LVZ == 3 ? ed1.mED101_2_XML_ZK(text, 0, r) : ed1.mED101_2_XML(text, 0, r)) < 0)
        return 0;
    const int32_t no = req.EDNO;
    RESULT = handOver(text, "ED101", no, false);
    if (RESULT)
        req.EDNO = EdNoRegistry::mGetFreeEDNoFrom_TU(u, no - 1);
    return RESULT;
}

int RequestForm::bespCreateSelected(std::size_t pos) {
    if (!testCircuit())
        return 0;
    const tqBespTest* row = QBESP_TEST_SELECTED.get(pos);
    if (!row) {
        message("", "Запись не выбрана");
        return 0;
    }
    const std::size_t at =
        QBESP_TEST.findIf([&](const tqBespTest& b) { return b.BIC == row->BIC; });
    if (!at) {
        message("", "БИК не найден " + row->BIC.str());
        return 0;
    }
    BESPCURRENT = at;
    return bespCreate(at, row->SZACC.view(), true);
}

int RequestForm::bespCreateAll() {
    if (!testCircuit() || !numberCheck())
        return 0;
    std::vector<std::size_t> rows;
    for (std::size_t i = 1; i <= QBESP_TEST_SELECTED.records(); ++i) {
        const tqBespTest& r = QBESP_TEST_SELECTED[i];
        if (r.BIC.view() == u.SZBIC.view())
            continue;
        if (QBESP_TEST.findIf([&](const tqBespTest& b) { return b.BIC == r.BIC; }))
            rows.push_back(i);
    }
    return singles("ED101", rows, true);
}

} // namespace tq
