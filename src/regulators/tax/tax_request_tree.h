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
#include "platform/bound_windows.h"
#include "platform/compact_text.h"
#include "platform/fixed_text.h"
#include "platform/heap_text_field.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "regulators/tax/fns365_doc.h"
#include "regulators/tax/fns_names.h"
#include "regulators/tax/tax_tree_text.h"
#include "regulators/tax/tax_tree_whole_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tq {
class cEXD;
}

namespace tq::modules::tax {

struct gFile;

// A row of the tree (levels 1 client, 2 tax office, 3 request, 4 document, 5 the bank's file).
// Its texts point into the tree that built it and stay valid until that tree loads again. The
// members are grouped by size; the record declares them in the window's order.
struct tq440pTreeRow {
    TreeText<255> SZSTR;
    TreeText<31> SZSTATUS;
    TreeText<64> SZFN1;
    TreeText<64> SZRESULT1;
    TreeText<64> SZFN2;
    TreeText<64> SZRESULT2;
    TreeText<64> SZFN;
    TreeText<256> SZBUFF; // the head of the text, shown in its column; the texts whole below
    TreeText<64> SZDESCR;
    TreeText<15> SZINN;
    TreeText<5> KODNO;
    TreeText<12> NN;
    TreeText<31> SZOKUD;
    TreeText<31> SZOKUD2;
    TreeText<255> SZERR;
    TreeText<64> SZ_GF;
    TreeText<64> SZKVT1;
    TreeText<64> SZKVT2;
    // Not shown: the texts whole.
    TreeWholeText text, notice, receipt;
    int32_t LICON = 0;  // 1 open folder, 3 dot
    int32_t LLEVEL = 0; // negative while collapsed
    int32_t LSTYLE01 = 0;
    int32_t LSTYLE_SZSTATUS = 0;
    int32_t LDATE1 = 0, LTIME1 = 0;
    int32_t LSTYLE_LDATE1 = 0, LSTYLE_LTIME1 = 0, LSTYLE_FN1 = 0, LSTYLE_RESULT1 = 0;
    int32_t LDATE2 = 0, LTIME2 = 0;
    int32_t LSTYLE_LDATE2 = 0, LSTYLE_LTIME2 = 0, LSTYLE_FN2 = 0, LSTYLE_RESULT2 = 0;
    int32_t LSTYLE02 = 0;
    int32_t DATE = 0;
    int32_t LERR = 0; // the text holding the error: 1 the notice, 2 the receipt, 3 the bank's file
    int32_t ID_SENT = 0;
    int32_t ID_GF = 0;
    bool is440 = false; // the text is a 440-P message
};
TQ_RECORD(tq440pTreeRow, TQ_HEAPTEXT(SZSTR), TQ_FIELD(LICON), TQ_FIELD(LLEVEL), TQ_FIELD(LSTYLE01),
          TQ_HEAPTEXT(SZSTATUS), TQ_FIELD(LSTYLE_SZSTATUS), TQ_FIELD(LDATE1), TQ_FIELD(LTIME1),
          TQ_HEAPTEXT(SZFN1), TQ_HEAPTEXT(SZRESULT1), TQ_FIELD(LSTYLE_LDATE1),
          TQ_FIELD(LSTYLE_LTIME1), TQ_FIELD(LSTYLE_FN1), TQ_FIELD(LSTYLE_RESULT1), TQ_FIELD(LDATE2),
          TQ_FIELD(LTIME2), TQ_HEAPTEXT(SZFN2), TQ_HEAPTEXT(SZRESULT2), TQ_FIELD(LSTYLE_LDATE2),
          TQ_FIELD(LSTYLE_LTIME2), TQ_FIELD(LSTYLE_FN2), TQ_FIELD(LSTYLE_RESULT2),
          TQ_HEAPTEXT(SZFN), TQ_HEAPTEXT(SZBUFF), TQ_HEAPTEXT(SZDESCR), TQ_FIELD(LSTYLE02),
          TQ_HEAPTEXT(SZINN), TQ_HEAPTEXT(KODNO), TQ_FIELD(DATE), TQ_HEAPTEXT(NN),
          TQ_HEAPTEXT(SZOKUD), TQ_HEAPTEXT(SZOKUD2), TQ_FIELD(LERR), TQ_HEAPTEXT(SZERR),
          TQ_FIELD(ID_SENT), TQ_FIELD(ID_GF), TQ_HEAPTEXT(SZ_GF), TQ_HEAPTEXT(SZKVT1),
          TQ_HEAPTEXT(SZKVT2))

// A client of the tree, and a client the search found.
struct tq440pTreeClient {
    cstring<18> SZINN;
    cstring<255> SZCLIENT;
    int32_t PTR = 0; // the client's row in the tree
};
TQ_RECORD(tq440pTreeClient, TQ_FIELD(SZINN), TQ_FIELD(SZCLIENT), TQ_FIELD(PTR))

// A row of the page "EXDSent": a sent record of the period with every field the journal
// holds, and the tree's own three.
struct tq440pTreeSentRow {
    int32_t ID = 0, ID_List = 0, lCtrlSum = 0;
    ctext<31> OKUD;
    ctext<13> RNKO;
    ctext<9> DTMO;
    ctext<15> DTMF, DTMR, DTMG;
    ctext<81> szSignBy;
    ctext<121> szTIED1, szTIED2;
    ctext<64> szKVT1_FN, szKVT2_FN, szKVT3_FN;
    int32_t lStatus = 0;
    ctext<64> szSentBy;
    ctext<255> szStr;
    int32_t ID_GF = 0;
    ctext<512> szDummy;
    ctext<64> SZSORT1; // OKUD without its first two characters
    ctext<12> SZSORT2; // its first two, a leading "_" read as "0"
    int32_t FUSED = 0; // 1 once taken as a document of the tree
};
TQ_RECORD(tq440pTreeSentRow, TQ_FIELD(ID), TQ_FIELD(ID_List), TQ_FIELD(lCtrlSum),
          TQ_HEAPTEXT(OKUD), TQ_HEAPTEXT(RNKO), TQ_HEAPTEXT(DTMO), TQ_HEAPTEXT(DTMF),
          TQ_HEAPTEXT(DTMR), TQ_HEAPTEXT(DTMG), TQ_HEAPTEXT(szSignBy), TQ_HEAPTEXT(szTIED1),
          TQ_HEAPTEXT(szTIED2), TQ_HEAPTEXT(szKVT1_FN), TQ_HEAPTEXT(szKVT2_FN),
          TQ_HEAPTEXT(szKVT3_FN), TQ_FIELD(lStatus), TQ_HEAPTEXT(szSentBy), TQ_HEAPTEXT(szStr),
          TQ_FIELD(ID_GF), TQ_HEAPTEXT(szDummy), TQ_HEAPTEXT(SZSORT1), TQ_HEAPTEXT(SZSORT2),
          TQ_FIELD(FUSED))

// A row of the page "Sent2": a document taken into the tree.
struct tq440pTreeDocRow {
    ctext<15> SZINN;
    ctext<255> SZCLIENT;
    ctext<5> KODNO;
    ctext<255> SZNO;
    int32_t DATE = 0;
    ctext<12> NN;
    ctext<64> SZDESCR;
    ctext<31> SZOKUD, SZOKUD2;
    int32_t LSORT = 0, LTYPE = 0;
    ctext<64> SZFN;
    ctext<8000> SZBUFF;
    int32_t PTR = 0, ID_SENT = 0, ID_GF = 0;
    ctext<31> SZSUM;
};
TQ_RECORD(tq440pTreeDocRow, TQ_HEAPTEXT(SZINN), TQ_HEAPTEXT(SZCLIENT), TQ_HEAPTEXT(KODNO),
          TQ_HEAPTEXT(SZNO), TQ_FIELD(DATE).picture("@d6"), TQ_HEAPTEXT(NN), TQ_HEAPTEXT(SZDESCR),
          TQ_HEAPTEXT(SZOKUD), TQ_HEAPTEXT(SZOKUD2), TQ_FIELD(LSORT), TQ_FIELD(LTYPE),
          TQ_HEAPTEXT(SZFN), TQ_HEAPTEXT(SZBUFF), TQ_FIELD(PTR), TQ_FIELD(ID_SENT),
          TQ_FIELD(ID_GF), TQ_HEAPTEXT(SZSUM))

// A stored text of a sent record in the tree's store: its file name (with a NUL after it) and
// the text whole (with a NUL after it, not counted).
struct Tax440TreeStored {
    const char* name = "";
    std::string_view text;
};

// A document taken into the tree. Its texts are in the tree's store, each with a NUL after it,
// or literals.
struct Tax440TreeDoc {
    std::string_view SZINN, KODNO, SZNO, NN, SZDESCR, SZSUM, SZOKUD, SZOKUD2;
    const Tax440TreeStored* stored = nullptr; // the document's text
    int32_t DATE = 0, LSORT = 0, LTYPE = 0, ID_SENT = 0, ID_GF = 0;
    uint32_t PTR = 0;    // the sent record's position in the sent list
    uint32_t client = 0; // the client's position in the order the clients were met
    // The bank's files in reply: entries first..last (exclusive) of the tree's reply index.
    uint32_t firstReply = 0, lastReply = 0;
    bool is440 = false;
};

// A sent record of the period: the fields the tree shows, with its texts one after another in
// the tree's store (each with a NUL after it), and the first stored text of each kind the tree
// reads.
struct Tax440TreeSent {
    // The texts kept, in their order in the store.
    enum Text : uint8_t {
        OKUD, // without trailing blanks
        DTMO,
        DTMF,
        DTMR,
        DTMG,
        SignBy,
        TIED1,
        TIED2,
        KVT1_FN,
        KVT2_FN,
        Texts
    };
    int32_t ID = 0, ID_GF = 0, lStatus = 0;
    // Kinds 1, 2, 3, 6 and 24: the first stored text of the kind, or null.
    const Tax440TreeStored* texts[5] = {};
    const char* chars = nullptr;
    uint8_t sizes[Texts] = {};
    char SZSORT2[2] = {}; // the key's first two characters, "_" first read as "0"
    bool used = false;

    std::string_view text(Text t) const {
        std::size_t at = 0;
        for (int i = 0; i < t; ++i)
            at += sizes[i] + 1u;
        return {chars + at, sizes[t]};
    }
    std::string_view sort2() const { return {SZSORT2, std::min<std::size_t>(sizes[OKUD], 2)}; }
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
    // told in a box. A document whose text its reader refuses (a 440-P message not of its
    // schema, a 365-P value not of its format) is left out of the tree, and the files refused
    // are told in one box with the reasons. 0; -1 when the journal could not be read or a
    // document was refused.
    int load();

    // The rows' texts stay valid until the next load.
    const Queue<tq440pTreeRow>& tree() const { return rows_; }
    Queue<tq440pTreeRow>& tree() { return rows_; }
    const Queue<tq440pTreeClient>& clients() const { return clients_; }

    // The lists of the pages "EXDSent" and "Sent2", which "..." shows: the sent records of the
    // last load's period with every field (read again: a load keeps only what the tree shows)
    // and the documents the load took into the tree. 0, or -1 when the journal could not be
    // read (the sent list is then empty).
    int hiddenLists(Queue<tq440pTreeSentRow>& sent, Queue<tq440pTreeDocRow>& docs);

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
    // The tree's store: texts and records kept until the tree loads again, in blocks that
    // never move; a block of 8 MB or more is on huge pages. The blocks serve the next load.
    class Store {
    public:
        // The text with a NUL after it; an empty text is "".
        std::string_view keep(std::string_view text);
        // A journal text as it is stored, kept with its escapes undone (in the one copy).
        std::string_view keepStored(std::string_view stored);
        // Room for `n` characters, to be written by the caller.
        char* chars(std::size_t n) { return room(n, 1); }
        // Room for `n` records, each made empty.
        template <class T> T* make(std::size_t n) {
            static_assert(std::is_trivially_destructible_v<T>, "the store never destroys");
            T* p = reinterpret_cast<T*>(room(sizeof(T) * n, alignof(T)));
            for (std::size_t i = 0; i < n; ++i)
                new (p + i) T();
            return p;
        }
        // Forgets what it holds.
        void clear();

    private:
        char* room(std::size_t size, std::size_t align);
        struct Free {
            void operator()(char* p) const { std::free(p); }
        };
        std::vector<std::pair<std::unique_ptr<char, Free>, std::size_t>> blocks_;
        std::size_t next_ = 0; // the next block to fill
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
    // A text kept in the tree's store, with a NUL after it.
    std::string_view keep(std::string_view text) { return store_.keep(text); }
    // Shows a text made for the row, kept in the tree's store as far as the row shows it.
    template <std::size_t N> void put(TreeText<N>& field, std::string_view made) {
        field.point(keep(made.substr(0, N - 1)).data());
    }
    // The first stored text of a kind (1, 2, 3, 6 or 24) of a sent record, or null.
    static const Tax440TreeStored* stored(const Tax440TreeSent& s, int32_t kind);

    cEXD& exd_;
    int32_t formId_;
    int32_t loadedFrom_ = 0, loadedTo_ = 0; // the period of the last load (0: none yet)
    Store store_;
    // The period's sent records in the journal's order (in the store), and their positions in
    // key order.
    std::vector<Tax440TreeSent*> sent_;
    std::vector<uint32_t> order_;
    // The documents (in the store).
    Tax440TreeDoc* docs_ = nullptr;
    std::size_t docCount_ = 0;
    // The records answering a request: the request key's tail (after its first two
    // characters) and the record's position in the sent list, by key, then in key order.
    std::vector<std::pair<std::string_view, uint32_t>> replies_;
    std::unordered_map<int32_t, std::string> groupFiles_; // names by ID
    // The clients' INNs, with their positions in the order they were met.
    std::unordered_map<std::string_view, uint32_t> inns_;

    Queue<tq440pTreeClient> clients_;
    Queue<tq440pTreeRow> rows_;
    // The documents of the last load whose texts were refused: file and why, one line each.
    std::vector<std::string> refused_;
};

// The description of a receipt or check-result text: a 440-P receipt or notice by its result,
// a 365-P receipt by its description.
std::string mTaxReceiptDescr(std::string_view text);

// The window of the tree; the module's window library binds it. Unbound, the tree is loaded for
// the default period and nothing is shown.
class Tax440TreeWindows : public BoundWindows<Tax440TreeWindows> {
public:
    virtual ~Tax440TreeWindows() = default;
    // Returns when the window closes.
    virtual int treeWindow(cExd440PRequestTree& tree) = 0;
};

// cEXD_440P.mRequestTreeWindow: the request tree of a form of type 15. 0.
int mRequestTreeWindow(cEXD& exd, int32_t formId);

} // namespace tq::modules::tax
