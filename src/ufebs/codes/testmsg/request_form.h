// RequestForm: one opening of the window "Создание запроса" without its widgets. It holds the
// head (type, author, date, number), the message group of every tab with its pick lists, the
// test participant lists, and builds each tab's message: the requests and service messages,
// the ED243 and ED373 texts, and on the test circuit the test payments. The window shows it and
// calls its operations; headless callers (the test-support tool, tests) call them directly.
//
// Every message leaves through the hand-over of new messages (the program's EdHandOver) and is
// registered in the day list under its number. Every test builder refuses off the test circuit.
#pragma once

#include "platform/queue.h"
#include "ufebs/codes/testmsg/test_records.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/info/ed2xx.h"
#include "ufebs/payments/payment_records.h"
#include "ufebs/service/svc_records.h"

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class RequestForm {
public:
    RequestForm(cUFEBC& u, gTestEDParams& req);

    // ---- Opening ------------------------------------------------------------------------------
    // The type list, the pick lists, the initial values, the free number and the tab of the
    // requested type: 0, or -1 when the requested type is not offered (nothing else done).
    int open();
    // The tabs in the sheet's order: the type that selects each, and its caption.
    struct Tab {
        const char* type;
        const char* caption;
    };
    static const std::vector<Tab>& tabs();
    // The tab (0-based, in the sheet's order) a type selects; -1 none.
    static int tabOf(std::string_view type);
    // The pick list of a code list (empty when the list has no rows).
    Queue<tqPickCode>& pick(std::string_view list);
    // The day's weekday name of a date ("" for 0).
    static std::string weekday(int32_t date);
    // The name of a participant by its UIS (cUFEBC.mGetNameByUIS).
    std::string nameByUIS(std::string_view uis);

    // ---- Dependent fields ---------------------------------------------------------------------
    // ED240: code "1" hides the session, "2" shows it, other codes change nothing.
    void onED240Code();
    // ED242: codes "2" and "3" show the type list and hide the reference; others the reverse
    // (the reference's date set to the head's when empty).
    void onED242Code();
    // ED243: the groups by the request code, the details from the payment found for the
    // last pick (payee side for "03", payer side for "06"), or cleared.
    void onED243Code();

    // ---- Pickers, views and the windows of other messages -------------------------------------
    // ED202, ED204, ED242: the payment or the packet of the day by the code; 1 picked.
    int pickED202();
    int pickED204();
    int pickED242();
    // ED243 "Выбрать ЭПС": the payment picked, then looked up in the day of its date.
    int pickED243();
    // ED243 import from the core banking system: 1 when a request came.
    int importED243();
    int viewED243Payment();
    // ED274: the collection order or payment request (the picker of the workplace).
    int pickED274();
    // ED276: the received recall ED275.
    int pickED276();
    int viewRef(const gEDRef& ref);

    // ---- Creating (each: the hand-over's result, 0 nothing made) ------------------------------
    // A tab written by its message class: "ED202" ... "ED999".
    int create(std::string_view type);
    int createED214();
    int createED244();
    int createED243v2();

    // ---- Texts of the messages written here ---------------------------------------------------
    static std::string ed243Text(const gED243& r);
    static std::string ed373Text(const gED373& r);
    // The start of a PacketEPD (declaration and root start tag), values escaped.
    static std::string packetHeader(int32_t no, int32_t date, std::string_view author,
                                    int32_t quantity, int64_t kopecks, std::string_view system);

    // ---- Test participant lists ---------------------------------------------------------------
    // "BIC_Test.lst" (folder: the start folder when empty): QBIC_TEST, every known BIC marked.
    int loadBicTest(std::string_view file = {});
    // Double click or Enter on a row of QBIC_TEST.
    void toggleBicTest(std::size_t pos);
    // The popup of QBIC_TEST: 1 "Снять выделение у всех" ... 4 "Выделить все БЭСП".
    void markAll(bool on);
    void markAllBESP(bool on);
    // "Заполнить" of "Тест БЭСП": the participants of the day's ED374, then the chosen list
    // from "BESP_Friend.lst" and the day's urgent payments.
    int fillBESP(std::string_view file = {});
    // QBESP_TEST from the day's ED374 (both lists emptied first).
    int loadBESPFromED374();
    // "Поиск БИК:": the row of the BIC in QBESP_TEST (filled first when empty); 0 not found.
    std::size_t findBESP(std::string_view bic);
    // "В буфер": the chosen list as text, put on the clipboard.
    std::string bespText() const;
    void bespToClipboard() const;

    // ---- Test payments (each refuses off the test circuit) -------------------------------------
    int testPacketED101(bool urgent); // "Пакет EPD", "Срочные"
    int testED107();                  // "Срочные ED107"
    int testED109();                  // "ED109"
    int testED108();                  // "ED108"
    int testED243();                  // "ED243"
    int testRR();                     // "Тест РР"
    // "Тест БЭСП": to the row of QBESP_TEST, to the row of QBESP_TEST_SELECTED, to every row
    // of QBESP_TEST_SELECTED.
    int bespCreate(std::size_t pos, std::string_view presetAcc = {}, bool presetGiven = false);
    int bespCreateSelected(std::size_t pos);
    int bespCreateAll();

    // ---- State ----------------------------------------------------------------------------------
    cUFEBC& u;
    gTestEDParams& req;
    Queue<tqEDType> QEDTYPE;
    std::string SZBANK, WD;
    int32_t LVZ = 0;
    int32_t FNOREQUESTACK = 0;

    gED202 G202;
    gED203 G203;
    gED204 G204;
    gED210 G210;
    gED218 G218;
    gED240 G240;
    gED242 G242;
    gED243 G243;
    gED274 G274;
    gED276 G276;
    gED373 G373;
    gED999 G999;

    // ED240 and ED242 dependent fields, ED243 groups.
    bool ED240SESSION = true;
    bool ED242TYPE = true, ED242REF = false;
    bool ED243DETAILS = false, ED243MASK = false;
    std::string ED243NAMEPROMPT = "Наименование";
    gEDRef LASTPICK; // the reference last picked or imported
    tqED1__ FOUND;   // the payment found for it
    bool FOUNDSET = false;
    int32_t IMPORTDATE = 0;

    Queue<tqBicTest> QBIC_TEST;
    Queue<tqBespTest> QBESP_TEST, QBESP_TEST_SELECTED;
    int32_t LCOUNTTEST = 0, LRECBESPALL = 0, LRECBESPSELECTED = 0;
    int64_t LSUM2SEND = 100; // kopecks
    std::size_t BESPCURRENT = 0, BESPSELECTEDCURRENT = 0;

    bool NOPREVIEW = false;           // every hand-over without its preview (headless runs)
    int32_t RESULT = 0;               // the last creating button's result
    std::vector<std::string> WRITTEN; // files written by this opening, in order
    std::mt19937 RNG;                 // INNs, document numbers, the test ED243 values

private:
    // 1 when the head's number is free on the day, else the message and 0.
    int numberCheck();
    // Hands one message over under number `no` (registered when handed over): the result.
    int handOver(std::string& text, std::string_view type, int32_t no, bool skipPreview);
    // Ends a PacketEPD whose items took the numbers `items` (the last `last`) and hands it over
    // under `no`: nothing leaves when fewer than `expected` items were written. The result.
    int closePacket(std::string& text, int32_t no, const std::vector<int32_t>& items,
                    std::size_t expected, int32_t last, bool skipPreview);
    // Writes the builder's own copy TYPE_nnnnnnnnn.xml in the day folder: true when it exists.
    bool ownCopy(std::string_view type, int32_t no, const std::string& text);
    // Hands over a message whose own copy ownCopy has just written; the copy goes again when
    // the hand-over refuses the message, so that no file stands for a message never made.
    int handOverWithCopy(std::string& text, std::string_view type, int32_t no);
    // False after the refusal when the object is not on the test circuit.
    bool testCircuit();
    // Protection code of a record under VZ 3 when it has none: false when it could not be had.
    bool protect(std::string_view type, void* rec, gSigValue& sig);
    std::string corrAcc(std::string_view bic) const;
    std::string genAcc(std::string_view bic, std::size_t pos) const;
    std::string clientINN();
    std::string docNo();
    int64_t fallbackSum() const { return LSUM2SEND > 0 ? LSUM2SEND : 200; }
    void fillPacketED101(gED101& r, bool urgent, std::size_t pos, std::string_view bic, int32_t no);
    void fillUrgentED101(gED101& r, std::size_t pos, std::string_view bic,
                         std::string_view payeeAcc, int32_t no);
    std::vector<std::size_t> usedRows(bool markedOnly) const;
    int singles(std::string_view type, const std::vector<std::size_t>& rows, bool ownFile);
    std::map<std::string, Queue<tqPickCode>, std::less<>> picks_;
};

} // namespace tq
