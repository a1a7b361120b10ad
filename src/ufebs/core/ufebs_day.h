// The day base of a UFEBS object: the day list of every registered ED (PQED), the day's files
// (PQFILES), the counts per type (PQLISTED), the packets, payments and other items of the day.
// The loaders of every ED type reach them through the object; the day load fills them.
#pragma once

#include "platform/chunk_text.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/shared_text.h"
#include "ufebs/core/ufebs_blocks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace tq {

struct EdType;
struct tqED1__;

// One registration of an ED of the day (PQED).
struct tqEDDay {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    stext<31> SZTYPE;  // a day's registrations share their types' names (pooledText)
    int32_t FCOPY = 0; // 0 the first registration; 1 each further copy of a payment
    int32_t ID_FILE = 0;
    gFilePosDay GFILEPOS;
    // A payment's message as it was read (shared with its payment list row), to tell a copy of
    // it from another payment under the same key; empty for every other registration.
    EdRecord BODY;
    const EdType* BODYTYPE = nullptr;
};

// PQED: read in ascending order of (EDAUTHOR, EDDATE, EDNO, FCOPY); a lookup is keyed, and a
// copy of a payment may stand several times under one key (in the order it was met). The
// registrations stand in the order they were made; a table of their keys (author, date, number)
// finds the first of a key, and the registrations of one key are chained in key order, so a
// registration costs no node of its own and a day is released at once.
class EdDayIndex {
public:
    // A key as asked for. The author as a registration holds it is 10 characters at most: one
    // asked for longer matches none.
    struct Key {
        std::string_view author;
        int32_t date = 0;
        int32_t no = 0;
        int32_t fcopy = 0;
    };
    // The first record with the key, or nullptr.
    const tqEDDay* find(std::string_view author, int32_t date, int32_t no, int32_t fcopy = 0) const;
    // The first record with the key (FCOPY 0) that `pick` accepts, or nullptr.
    template <class Pick>
    const tqEDDay* findIf(std::string_view author, int32_t date, int32_t no, Pick pick) const {
        for (uint32_t i = head(author, date, no); i; i = next_[i - 1]) {
            const tqEDDay& d = recs_[i - 1];
            if (d.FCOPY > 0)
                break;
            if (d.FCOPY == 0 && pick(d))
                return &d;
        }
        return nullptr;
    }
    void insert(const tqEDDay& r) { add(tqEDDay(r)); }
    void insert(tqEDDay&& r) { add(std::move(r)); }
    // findIf on the key of `r` (its FCOPY 0); when no record is picked, `r` is registered after
    // the records of its key, with no second search, and nullptr is returned.
    template <class Pick> const tqEDDay* findIfElseInsert(tqEDDay&& r, Pick pick) {
        if (slots_.empty() || (keys_ + 1) * 2 > slots_.size())
            grow();
        // One search of the table: the slot found is the one the record goes to, its key's
        // tag the one the search made.
        uint32_t tag = 0;
        const std::size_t slot = slotOf(r.EDAUTHOR.view(), r.EDDATE, r.EDNO, &tag);
        for (uint32_t i = slots_[slot].at; i; i = next_[i - 1]) {
            const tqEDDay& d = recs_[i - 1];
            if (d.FCOPY > 0)
                break;
            if (d.FCOPY == 0 && pick(d))
                return &d;
        }
        add(std::move(r), slot, tag);
        return nullptr;
    }
    // Asks for the room of a key in the table ahead of its search, so that a caller with the
    // keys of the next few registrations at hand does not wait for it (a hint: nothing changes).
    void prefetch(std::string_view author, int32_t date, int32_t no) const;
    std::size_t records() const { return recs_.size(); }
    bool empty() const { return recs_.empty(); }
    void free();
    // free(), and the rows of a payment list let go with the registrations, which share their
    // messages: each registration from the last, and right after it the row that holds the same
    // message, while that message is at hand (the rows left go after it, from the last, as
    // releasePaymentRows lets them go). `each`, when given, sees every row right before it goes.
    void freeAlong(std::vector<tqED1__>& rows, void (*each)(tqED1__&) = nullptr);
    // The path of a file as a registration keeps it: one value for every registration of the
    // file, whatever came in between.
    stext<255> filePath(std::string_view path);
    // Removes every record registered from a file; returns how many.
    std::size_t removeByFile(int32_t fileId);
    // Every record in key order.
    std::vector<const tqEDDay*> ordered() const;
    // The highest number n, lo <= n <= from, that neither the index holds under (author, date)
    // nor `taken` lists, added to `taken`; 0 when there is none.
    int32_t takeHighestFree(std::string_view author, int32_t date, int32_t from, int32_t lo,
                            std::set<int32_t>& taken) const;

private:
    // The first registration (its place + 1) of a key, 0 when none.
    uint32_t head(std::string_view author, int32_t date, int32_t no) const;
    // The slot of a key in `slots_`: the one holding it or the empty one where it goes; the
    // key's tag into `tag` when asked.
    std::size_t slotOf(std::string_view author, int32_t date, int32_t no,
                       uint32_t* tag = nullptr) const;
    // Registers `r`; `slot` is its key's slot when the caller found it (the table not grown since)
    // and `tag` the key's tag that search made.
    void add(tqEDDay&& r, std::size_t slot = SIZE_MAX, uint32_t tag = 0);
    void grow();

    // The registrations in the order made, in blocks of kBlock whose places never move while
    // added to. The blocks stay from one day to the next: a day's hundreds of thousands of
    // registrations take no heap block each, and the next day writes the room this one wrote.
    class Records {
    public:
        static constexpr std::size_t kBlock = 1024;
        tqEDDay& emplace_back(tqEDDay&& r) {
            if (size_ / kBlock == blocks_.size())
                blocks_.emplace_back().reserve(kBlock);
            std::vector<tqEDDay>& b = blocks_[size_ / kBlock];
            b.push_back(std::move(r));
            ++size_;
            return b.back();
        }
        tqEDDay& operator[](std::size_t i) { return blocks_[i / kBlock][i % kBlock]; }
        const tqEDDay& operator[](std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        tqEDDay& back() { return (*this)[size_ - 1]; }
        void pop_back() {
            --size_;
            blocks_[size_ / kBlock].pop_back();
        }
        void clear() {
            for (std::vector<tqEDDay>& b : blocks_)
                b.clear();
            size_ = 0;
        }

    private:
        std::vector<std::vector<tqEDDay>> blocks_;
        std::size_t size_ = 0;
    };
    Records recs_;
    std::vector<uint32_t> next_; // per registration: the next of its key in key order (place + 1)
    // The keys' table: the first registration of a key (place + 1) and the key's tag.
    struct Slot {
        uint32_t at = 0;
        uint32_t tag = 0;
    };
    std::vector<Slot> slots_;
    std::size_t keys_ = 0;
    // A day's paths are thousands of long texts that differ in their last few bytes: found by
    // their hash, not by comparing their common heads down a tree.
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view k) const {
            return std::hash<std::string_view>{}(k);
        }
    };
    std::unordered_map<std::string, stext<255>, PathHash, std::equal_to<>> paths_;
    stext<255> lastPath_;
};

// The day's count of one ED type (PQLISTED).
struct tqListED {
    cstring<31> SZED;
    int32_t COUNT = 0;
    int32_t ISSKIPPED = 0;
    cstring<255> SZDESC;
};

// A file of the day (PQFILES).
struct tqDayFile {
    int32_t ID = 0;
    int32_t LSTYLE01 = 0;
    cstring<64> SZFN;
    int32_t LSTYLE02 = 0;
    cstring<255> SZDESC;
    int32_t LSTYLE03 = 0;
    int32_t DATE = 0;
    int32_t LSTYLE04 = 0;
    int32_t TIME = 0;
    int32_t LSTYLE05 = 0;
    int32_t SIZE = 0;
    int32_t LSTYLE06 = 0;
    cstring<255> SZFILE;
    int32_t LSTYLE07 = 0;
    int32_t SECS = 0;
    int32_t ISPACKET = 0;
    cstring<31> EDAUTHOR;
    int32_t ISERROR = 0;
    int32_t LTYPE = 0;
    int32_t LSKIP = 0;
    // Our own mark: the file came in a signature envelope whose code could not be checked
    // (no transport-server client); never shown as checked.
    int32_t FUNVERIFIED = 0;
    // What this file added to PQLISTED, so that taking the file out of the day takes its
    // counts out too.
    std::vector<tqListED> PQLISTEDFILE;
};

// A file position as a payment of the day keeps it: the path takes the room it needs, and the
// payments of one file may share it.
struct gFilePosRow {
    int32_t ID = 0;
    int32_t POS1 = 0;
    int32_t POS2 = 0;
    atext<255> SZFN;
};

// A payment of the day (PQED1__, PQED11_): its summary columns and its whole message. The day
// holds one per payment, so its long texts and the texts mostly empty take the room their
// values need in the chunks of the day's texts (atext), the texts most payments hold alike are
// shared (stext) and the day keeps the message packed (EdRecord::pack). The members that hold
// memory stand together at the start, after the type: a day released (releasePaymentRows) reads
// the first few lines of each row, not all.
struct tqED1__ {
    // Every member has its default below: a row made new (a list's emplace_back, tqED1__{}) is
    // built by them alone, not cleared whole first and then written again.
    tqED1__() {}

    int32_t ED_TYPE = 0;
    int32_t EDNO = 0;
    EdAny SZBUFFER; // the message in its type's record
    atext<161> PAYERNAME;
    atext<161> PAYEENAME;
    atext<211> PURPOSE;
    atext<31> SZTRIP;
    atext<31> MCI_SZSTATUS;
    atext<161> PAYERBANKNAME;
    atext<161> PAYEEBANKNAME;
    atext<255> ERRORDIAGNOSTIC;
    atext<255> MCI_ERROR_STR;
    stext<31> SZPARENT_EDTYPE; // shared by the payments of a packet
    stext<31> XMLNS;           // shared with the payment before when equal
    gFilePosRow GFILEPOS;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    int32_t ACCDOCNO = 0;
    int32_t ACCDOCDATE = 0;
    edsum SUM;
    cstring<31> PAYEEPERSONALACC;
    int32_t MCI_SZSTATUS_STYLE = 0;
    cstring<18> PAYERINN, PAYERKPP;
    cstring<31> PAYERBANKBIC, PAYERBANKCORRESPACC;
    cstring<31> PAYERPERSONALACC;
    cstring<18> PAYEEINN, PAYEEKPP;
    cstring<31> PAYEEBANKBIC, PAYEEBANKCORRESPACC;
    int32_t PRIORITY = 0;
    int32_t PAYTKIND = 0;
    int32_t FDC = 0;
    int32_t LSESSIONID = 0;
    cstring<4> SYSTEMCODE;
    gEDRef GPARENT_REF;
    int32_t SESSIONID = 0;
    cstring<7> DS;
    cstring<4> SZSESSIONID;
    gEDRef GED_STATUS;
    int32_t MCI_STATUS = 0;
    gEDRef GED206;
    int32_t LCREDITDATE = 0;
};

// Empties a payment list (PQED1__, PQED11_) from its last row to its first, reading a few rows
// ahead, so that a day's hundreds of thousands of rows let go of their texts and messages without
// waiting for memory row by row. `each`, when given, sees every row right before it goes.
void releasePaymentRows(std::vector<tqED1__>& rows, void (*each)(tqED1__&) = nullptr);

// Any other message of a packet (PQED2); the nested lists travel inside SZBUFFER's record. The
// day holds one per message of its packets, so the type's text is shared by the rows of a
// packet (stext) and the texts mostly empty take the room their values need (atext).
struct tqED2 {
    int32_t ED_TYPE = 0;
    stext<64> SZEDTYPE;
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    int32_t MCI_STATUS = 0;
    atext<31> MCI_SZSTATUS;
    int32_t MCI_SZSTATUS_STYLE = 0;
    atext<255> SZDESC;
    gFilePosDay GFILEPOS;
    EdAny SZBUFFER;
};

// A transport envelope (PQENVELOPE): its header as the transport delivered it.
struct gMessageInfo {
    cstring<31> PREFIX, XMLNS, SZTO, SZFROM;
    cstring<101> APPMESSAGEID, MESSAGEID, CORRELATIONMESSAGEID;
    cstring<10> MESSAGETYPE;
    cstring<86> SZMESSAGETYPE;
    cstring<5> PRIORITY;
    cstring<64> LEGACYTRANSPORTFILENAME;
    cstring<31> CREATETIME, SENDTIME;
    cstring<11> ACKREQUEST;
};
struct gSequenceInfo {
    cstring<31> PREFIX, XMLNS, SEQUENCENUMBER;
    cstring<12> SEQUENCEDATE;
    cstring<31> SEQUENCEUIC;
};
struct gAcknowledgementInfo {
    cstring<31> PREFIX, XMLNS;
    cstring<11> ACKNOWLEDGEMENTTYPE;
    cstring<61> SZACKNOWLEDGEMENTTYPE;
    cstring<11> RESULTCODE;
    cstring<3000> RESULTTEXT;
    cstring<96> SZTFN;
};
struct gDocInfo {
    cstring<31> PREFIX, XMLNS;
    cstring<2> DOCFORMAT;
    cstring<65> SZDOCFORMAT;
    cstring<101> DOCTYPE;
    gEDRef GEDREFID;
    cstring<101> DOCID;
};
struct gEnvelopeHeader {
    cstring<31> PREFIX;
    gMessageInfo GMESSAGEINFO;
    gSequenceInfo GSEQUENCEINFO;
    gAcknowledgementInfo GACKNOWLEDGEMENTINFO;
    gDocInfo GDOCINFO;
    int32_t LDATE = 0;
    int32_t LTIME = 0;
};
struct gEnvelope {
    cstring<31> PREFIX;
    cstring<64> XMLNS;
    cstring<31> SZENCODING;
    gEnvelopeHeader GHEADER;
    int32_t ID_FILE = 0;
    cstring<255> SZFN;
};

} // namespace tq
