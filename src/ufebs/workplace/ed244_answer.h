// Ed244Answer: the answer to a participant's clarification request (ED244) as the operator
// builds it in "Создание ED244 - Ответ на запрос по ЭПС участника": the code lists of both
// formats, the request and payment it refers to, the client-bank query, and the hand-over of the
// written answer to the day's outgoing files. The first format writes its text line by line;
// the second hands a record of the registered type "ED244_V2" to that type's writer. The
// windows are bound by the UI library; the answer built from a payment view ("09"/"19") needs
// no window.
#pragma once

#include "platform/bound_windows.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;
struct EdAny;

// A row of the answer's list of fields ("Список уточняемых реквизитов").
struct tqED244Field {
    cstring<71> FIELDNO;
    cstring<211> FIELDVALUE;
    cstring<2> M;           // "*": part of the answer
    cstring<2> FFIELDVALUE; // "*": the row has a value
};
TQ_RECORD(tqED244Field, TQ_FIELD(M).name("m"), TQ_FIELD(FIELDNO).name("FieldNo"),
          TQ_FIELD(FFIELDVALUE).name("s"), TQ_FIELD(FIELDVALUE).name("FieldValue"))

// An entry of a code list: the code, its label in the drop-down list, its description.
struct tqED244Code {
    cstring<3> CODE;
    cstring<31> SZCODESHORT;
    cstring<255> SZCODE;
};
TQ_RECORD(tqED244Code, TQ_FIELD(CODE), TQ_FIELD(SZCODESHORT), TQ_FIELD(SZCODE))

// The answer of either format while the window holds it. Texts are plain; writers escape them.
struct tqED244Answer {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<3> EDDEFINEREQUESTCODE;
    cstring<255> SZEDDEFINEREQUESTCODE;
    cstring<3> EDDEFINEANSWERCODE;
    cstring<255> SZEDDEFINEANSWERCODE;
    gEDRef GORIGINALEPD; // the payment asked about
    gEDRef GINITIALED;   // the request answered
    // The answer details.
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
    gAccDocAddInfo GACCDOCADDINFO;
    // Second format: the details ticked (the presence mask's bits) and the field rows.
    int32_t F = 0;
    Queue<tqED244Field> FIELDS;
    // The details came from the client-bank query (never cleared).
    bool FROMCLIENTBANK = false;
};

class Ed244Answer {
public:
    // The presence-mask bits of the second format's details, in the window's order.
    enum Bit : int32_t {
        bAccDocDate = 1,
        bAccDocNo = 2,
        bPayerAcc = 4,
        bPayeeAcc = 8,
        bPayerINN = 16,
        bPayeeINN = 32,
        bSum = 64,
        bEnterDate = 128,
        bPayeeCorrAcc = 256,
        bPayeeBIC = 512,
        bPayerLongName = 1024,
        bPayeeLongName = 2048,
        bPurpose = 4096,
        bAddress = 8192,
        bAnswerText = 16384,
        bFieldList = 32768
    };

    // The code lists of a format (1, 2), sorted by code.
    static const std::vector<tqED244Code>& requestCodes(int ver);
    static const std::vector<tqED244Code>& answerCodes(int ver);
    // The first format: the answer codes offered for a request code, sorted.
    static std::vector<tqED244Code> offeredAnswers(std::string_view request);
    // The first format: the tab of details a pair shows and writes, 1-8 (the tab of that
    // answer code), 0 none; its caption.
    static int tabOf(std::string_view request, std::string_view answer);
    static const char* tabName(int tab);

    // The start of a dialog: the request found in the day's list of the format (its reference
    // and payment, the payment's details, its code) or, with the query flag and no request, the
    // client-bank query. 0; -2 when the request is not in the day.
    static int start(cUFEBC& u, int ver, std::string_view author, int32_t date, int query,
                     int32_t no, tqED244Answer& a);
    // The window's presets: the day, the bank's code, a free number, the defaults of the
    // references, and the receiver rule (second format).
    static void preset(cUFEBC& u, int ver, tqED244Answer& a);
    // The payment's details into the answer: 0 found, -1 not (nothing changes).
    static int readPayment(cUFEBC& u, tqED244Answer& a);
    // A payment picked: its details, and the request's author replaced by the payee bank's code
    // when they differ (then 1).
    static int paymentPicked(cUFEBC& u, tqED244Answer& a);
    // The receiver rule of the second format (and the receiver's name into `name`).
    static void receiverRule(cUFEBC& u, tqED244Answer& a, std::string* name);
    // The client-bank query: 1 filled, 0 nothing (hook missing or without success).
    static int clientBankQuery(cUFEBC& u, int ver, tqED244Answer& a);
    // The text of a code of a list ("" when none).
    static std::string codeText(cUFEBC& u, int ver, bool answer, std::string_view code);

    // The first format's text (each line ended by CR LF but the last).
    static std::string textV1(const tqED244Answer& a);
    // "Создать" of the first format: the new file's result (1 written), 0 nothing written
    // ("ED с номерм ... уже существует" for a key the day has).
    static int createV1(cUFEBC& u, tqED244Answer& a);
    // The second format: the details not ticked emptied, the field rows marked "*" kept, the
    // text written by the registered type's writer ("" when the type is not in this build).
    static std::string textV2(cUFEBC& u, tqED244Answer& a);
    // "Создать" of the second format: the new file's result (registered in the day on 1).
    static int createV2(cUFEBC& u, tqED244Answer& a);

    // The answer with code "09" or "19" built from a payment of the day (ED101, ED107 ...) and
    // handed over at once: the file's result.
    static int fromPayment(cUFEBC& u, const EdAny& payment, std::string_view code);
};

// cUFEBC.mCreateED244: the dialog of the workplace's format (0 first, 1 second; any other value
// opens nothing). Returns the second format's result, else 0; -2 when the request is not in
// the day.
int mCreateED244(cUFEBC& u, std::string_view author, int32_t date, int query, int32_t no);

// The dialog windows, bound by the UI library: the window's result (1 written, 0 left).
class Ed244Windows : public BoundWindows<Ed244Windows> {
public:
    virtual ~Ed244Windows() = default;
    virtual int answerWindow(cUFEBC& u, int ver, tqED244Answer& a) = 0;
};

} // namespace tq
