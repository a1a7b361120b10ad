// The request tree of the tax-service form (form type 15): for a period, client by client, the
// tax offices, their requests by number and date, the documents each office sent and the bank's
// own files in reply with the state of their receipts. Everything is read from the exchange
// journal (the form's sent records and their stored texts); nothing is written back.
//
// A document enters the tree when its tax-office text is stored: a 365-P text (kind 6), the
// bank's own file on a paper suspension (kind 3), or a 440-P message (kind 24, read by the 440-P
// reader). The bank's files in reply are those whose key answers the document's key exactly.
#pragma once

#include "exchange/core/journal_records.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "regulators/tax/fns365_doc.h"
#include "regulators/tax/fns_names.h"
#include "regulators/tax/tax_tree_text.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tq {
class cEXD;
}

namespace tq::modules::tax {

struct gFile;

// A row of the tree (levels 1 client, 2 tax office, 3 request, 4 document, 5 the bank's file).
// Its texts are views into the tree that built it, valid until that tree loads again.
struct tq440pTreeRow {
    TreeText<255> SZSTR;
    int32_t LICON = 0;  // 1 open folder, 3 dot
    int32_t LLEVEL = 0; // negative while collapsed
    int32_t LSTYLE01 = 0;
    TreeText<31> SZSTATUS;
    int32_t LSTYLE_SZSTATUS = 0;
    int32_t LDATE1 = 0, LTIME1 = 0;
    TreeText<64> SZFN1;
    TreeText<64> SZRESULT1;
    int32_t LSTYLE_LDATE1 = 0, LSTYLE_LTIME1 = 0, LSTYLE_FN1 = 0, LSTYLE_RESULT1 = 0;
    int32_t LDATE2 = 0, LTIME2 = 0;
    TreeText<64> SZFN2;
    TreeText<64> SZRESULT2;
    int32_t LSTYLE_LDATE2 = 0, LSTYLE_LTIME2 = 0, LSTYLE_FN2 = 0, LSTYLE_RESULT2 = 0;
    TreeText<64> SZFN;
    TreeText<256> SZBUFF; // the head of the text, shown in its column; the texts whole below
    TreeText<64> SZDESCR;
    int32_t LSTYLE02 = 0;
    TreeText<15> SZINN;
    TreeText<5> KODNO;
    int32_t DATE = 0;
    TreeText<12> NN;
    TreeText<31> SZOKUD;
    TreeText<31> SZOKUD2;
    int32_t LERR = 0; // the text holding the error: 1 the notice, 2 the receipt, 3 the bank's file
    TreeText<255> SZERR;
    int32_t ID_SENT = 0;
    int32_t ID_GF = 0;
    TreeText<64> SZ_GF;
    TreeText<64> SZKVT1;
    TreeText<64> SZKVT2;
    // Not shown: the texts whole.
    std::string_view text, notice, receipt;
    bool is440 = false; // the text is a 440-P message
};
TQ_RECORD(tq440pTreeRow, TQ_TREETEXT(SZSTR), TQ_FIELD(LICON), TQ_FIELD(LLEVEL),
          TQ_FIELD(LSTYLE01), TQ_TREETEXT(SZSTATUS), TQ_FIELD(LSTYLE_SZSTATUS), TQ_FIELD(LDATE1),
          TQ_FIELD(LTIME1), TQ_TREETEXT(SZFN1), TQ_TREETEXT(SZRESULT1), TQ_FIELD(LSTYLE_LDATE1),
          TQ_FIELD(LSTYLE_LTIME1), TQ_FIELD(LSTYLE_FN1), TQ_FIELD(LSTYLE_RESULT1),
          TQ_FIELD(LDATE2), TQ_FIELD(LTIME2), TQ_TREETEXT(SZFN2), TQ_TREETEXT(SZRESULT2),
          TQ_FIELD(LSTYLE_LDATE2), TQ_FIELD(LSTYLE_LTIME2), TQ_FIELD(LSTYLE_FN2),
          TQ_FIELD(LSTYLE_RESULT2), TQ_TREETEXT(SZFN), TQ_TREETEXT(SZBUFF), TQ_TREETEXT(SZDESCR),
          TQ_FIELD(LSTYLE02), TQ_TREETEXT(SZINN), TQ_TREETEXT(KODNO), TQ_FIELD(DATE),
          TQ_TREETEXT(NN), TQ_TREETEXT(SZOKUD), TQ_TREETEXT(SZOKUD2), TQ_FIELD(LERR),
          TQ_TREETEXT(SZERR), TQ_FIELD(ID_SENT), TQ_FIELD(ID_GF), TQ_TREETEXT(SZ_GF),
          TQ_TREETEXT(SZKVT1), TQ_TREETEXT(SZKVT2))

// A client of the tree, and a client the search found.
struct tq440pTreeClient {
    cstring<18> SZINN;
    cstring<255> SZCLIENT;
    int32_t PTR = 0; // the client's row in the tree
};
TQ_RECORD(tq440pTreeClient, TQ_FIELD(SZINN), TQ_FIELD(SZCLIENT), TQ_FIELD(PTR))

// A journal time stamp read as a date and a time.
struct Tax440TreeStamp {
    int32_t date = 0, time = 0;
};

// A document taken into the tree. Its texts are in the tree's store or in the texts it holds.
struct Tax440TreeDoc {
    std::string_view SZINN, KODNO, SZNO, NN, SZDESCR, SZSUM, SZOKUD, SZOKUD2, SZFN, text;
    int32_t DATE = 0, LSORT = 0, LTYPE = 0, ID_SENT = 0, ID_GF = 0;
    uint32_t PTR = 0; // the sent record's position in the sent list
    // The bank's files in reply: entries first..last (exclusive) of the tree's reply index.
    uint32_t firstReply = 0, lastReply = 0;
    bool is440 = false;
};

// A sent record of the period: the fields the tree shows (texts in the tree's store, time
// stamps read), the first stored text of each kind the tree reads and its sort key's head.
struct Tax440TreeSent {
    int32_t ID = 0, ID_GF = 0, lStatus = 0;
    std::string_view OKUD; // without trailing blanks
    std::string_view szSignBy, szTIED1, szTIED2, szKVT1_FN, szKVT2_FN;
    Tax440TreeStamp DTMO, DTMF, DTMR, DTMG;
    cstring<3> SZSORT2;
    // Kinds 1, 2, 3, 6 and 24: the position of the text in the tree's texts, -1 for none.
    int32_t texts[5] = {-1, -1, -1, -1, -1};
    bool used = false;
};

class cExd440PRequestTree {
public:
    cExd440PRequestTree(cEXD& exd, int32_t formId);
    // The rows point into the tree's own texts.
    cExd440PRequestTree(const cExd440PRequestTree&) = delete;
    cExd440PRequestTree& operator=(const cExd440PRequestTree&) = delete;

    // The period the window opens with: the first day of the month 35 days before `day`, and
    // `day`.
    void defaultPeriod(int32_t day);
    int32_t from = 0, to = 0;

    // "Загрузить": reads the period's sent records and texts and builds the tree. A document
    // without its stored text, one of a kind not known and a live state not known are each
    // told in a box. 0, or -1 when the journal could not be read.
    int load();

    // The rows' texts stay valid until the next load.
    const Queue<tq440pTreeRow>& tree() const { return rows_; }
    Queue<tq440pTreeRow>& tree() { return rows_; }
    const Queue<tq440pTreeClient>& clients() const { return clients_; }

    // The clients whose name, upper-cased, holds the upper-cased text.
    void findClients(std::string_view text, Queue<tq440pTreeClient>& found) const;
    // Ctrl+D: the bank's seven-digit code in the rows' file names replaced by "4567890".
    void maskBankCode();
    // The text the status bar shows for a row.
    std::string statusText(std::size_t pos) const;

    // What viewing a row shows.
    enum class View { None, Document, Receipt, Message440, TaxOffice };
    struct ViewTarget {
        View kind = View::None;
        std::string text; // the receipt's or the message's text
    };
    // Enter or a double click on the row (its level decides).
    ViewTarget viewOf(std::size_t pos) const;
    // The popup's "Просмотр Извещения от ФНС" of a bank's file: its receipt, when there is one.
    ViewTarget receiptOf(std::size_t pos) const;
    // The bank's file of a level-5 row (popup "Просмотр Исполнения Банком").
    ViewTarget bankFileOf(std::size_t pos) const;

    // The dated archive folder of a row's group file (levels 4 and 5), ending with "\".
    std::string archiveFolder(std::size_t pos) const;

    cEXD& exd() { return exd_; }
    int32_t formId() const { return formId_; }

private:
    // The tree's character store: texts kept until the tree loads again, in blocks that never
    // move.
    class Chars {
    public:
        std::string_view keep(std::string_view text);
        void clear();

    private:
        std::vector<std::unique_ptr<char[]>> blocks_;
        char* at_ = nullptr;
        std::size_t left_ = 0;
    };

    void readSent();
    void take(uint32_t pos, int type, gFile& scratch440);
    void indexReplies();
    void build();
    void addReplies(const Tax440TreeDoc& d);
    void liveState(tq440pTreeRow& row);
    std::string officeName(const Tax440TreeDoc& d);
    const std::string& groupFile(int32_t id);
    std::string_view keep(std::string_view text) { return chars_.keep(text); }
    // Shows a text made for the row, kept in the tree's store as far as the row shows it.
    template <std::size_t N> void put(TreeText<N>& field, std::string_view made) {
        field.point(keep(TreeText<N>::cut(made)));
    }
    // A stored text of a sent record: its file name and text.
    struct Stored {
        std::string_view name;
        std::string text;
    };
    // The first stored text of a kind (1, 2, 3, 6 or 24) of a sent record, or null.
    const Stored* stored(const Tax440TreeSent& s, int32_t kind) const;

    cEXD& exd_;
    int32_t formId_;
    Chars chars_;
    // The period's sent records in the journal's order, and their positions in key order.
    std::vector<Tax440TreeSent> sent_;
    std::vector<uint32_t> order_;
    std::vector<Stored> texts_;
    std::vector<Tax440TreeDoc> docs_;
    // The records answering a request: the request key's tail (after its first two
    // characters) and the record's position in the sent list, by key, then in key order.
    std::vector<std::pair<std::string_view, uint32_t>> replies_;
    std::unordered_map<int32_t, std::string> groupFiles_; // names by ID
    std::unordered_set<std::string_view> inns_;           // the clients' INNs

    Queue<tq440pTreeClient> clients_;
    Queue<tq440pTreeRow> rows_;
};

// The description of a receipt or check-result text: a 440-P receipt or notice by its result,
// a 365-P receipt by its description.
std::string mTaxReceiptDescr(std::string_view text);

// The window of the tree; the module's window library binds it. Unbound, the tree is loaded for
// the default period and nothing is shown.
class Tax440TreeWindows {
public:
    virtual ~Tax440TreeWindows() = default;
    // Returns when the window closes.
    virtual int treeWindow(cExd440PRequestTree& tree) = 0;
};
Tax440TreeWindows* setTax440TreeWindows(Tax440TreeWindows* windows);
Tax440TreeWindows* tax440TreeWindows();

// cEXD_440P.mRequestTreeWindow: the request tree of a form of type 15. 0.
int mRequestTreeWindow(cEXD& exd, int32_t formId);

} // namespace tq::modules::tax
