// BespSending: urgent (BESP) sending, the state of the window "v2 Выбор БЭСП на отправку". The
// files of one business day in the BESP folder (the mask of the client setting) are read and
// every payment in them checked; the payments of files without errors are handed to the
// transport one by one as single ED101 messages, and each file whose payments were all handed
// over moves into the folder "Arh\" + yyyymmdd beside the BESP folder.
//
// Three shapes are taken: a single ED101 already marked urgent (sent as it is, whole), a
// PacketEPD whose ED101 become urgent payments written anew, and a signature envelope holding a
// single ED101 whose authentication code verifies. A protection code that does not verify marks
// the payment as an error, so its file is not sent; a code that could not be checked is shown
// and blocks nothing. Amounts are kopecks.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/payments/payment_records.h"
#include "ufebs/workplace/workplace_lists.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;

// A row of the list (QBESP): a file (LEVEL 1) followed by its payments (LEVEL 2).
struct tqBESP {
    cstring<128> STR;
    int32_t LEVEL = 0;
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<15> EDAUTHOR;
    int32_t DATEDOC = 0;
    cstring<4> NDOC;
    int64_t SUM = 0; // kopecks
    cstring<31> SZSIGN;
    cstring<255> SZPAYER;
    cstring<255> SZPAYEE;
    cstring<255> SZDEST;
    cstring<255> SZFNFULL;
    int32_t PTRPARENT = 0; // position of the file row (1-based)
    std::string SZBUFF;    // the XML text sent, whole
    int32_t FLAG = 0; // file: 0 none, 1 single, 2 packet; payment: 1 single, 2 item, 3 envelope
    int32_t LERROR = 0;
    cstring<255> SZERROR;
    int32_t FCHECKED = 0;
    int64_t PSUM = 0;
    int32_t PQUANTITY = 0;
    int32_t FKA = 0, FKA_VERIFY = 0;
    std::string SZKA;
    int32_t FZK_VERIFY = -1; // 1 valid, 0 not valid, below 0 not checked
    std::shared_ptr<gED101> GED101;
    int32_t STYLE = 0;     // of every column but the signature's
    int32_t SIGNSTYLE = 0; // of the signature column
};

class BespSending {
public:
    // `day`: the business day the payments must be dated.
    BespSending(cUFEBC& u, int32_t day);

    // -1 refused for the date, -4 refused for the client setting, 0 the window opens (the list
    // is filled).
    int open();
    // Lists and checks the files of LOC_DATE.
    void refresh();
    void setDate(int32_t date);
    // "Отправить": asks, then hands every payment of the files without errors over. The number
    // handed over; `all` set when it is every sendable payment (the window then closes).
    int send(bool& all);
    // "Переместить файл в папку РНП": asks, then moves the row's file. True when moved.
    bool moveToRnp(std::size_t row);
    std::string rnpFolder() const;
    cUFEBC& owner() { return u_; }

    int32_t OPENDAY = 0;
    int32_t LOC_DATE = 0;
    std::string LOC_WD;
    std::string SZMASKFILE;
    std::string FOLDER; // the BESP folder, with its last separator
    int32_t LCOUNTSEND = 0;
    int64_t RSUMSEND = 0;
    tqCustomerInfo OWN;
    std::vector<tqBESP> QBESP;
    // What the last send made and archived (paths).
    std::vector<std::string> MADE, ARCHIVED;

private:
    void scanFile(std::size_t fileRow);
    void checkSingle(std::size_t fileRow, void* q, std::size_t pos);
    void checkPacket(std::size_t fileRow, void* q, std::size_t root);
    void checkEnvelope(std::size_t fileRow, void* q, std::size_t pos);
    void commonChecks(tqBESP& r, std::size_t fileRow);
    void payeeBankCheck(tqBESP& r, bool setStr);
    void pnuCheck(tqBESP& r);
    void addPayment(std::size_t fileRow, tqBESP r);
    bool archive(std::size_t fileRow);
    static void note(tqBESP& r, std::string_view text);

    cUFEBC& u_;
};

} // namespace tq
