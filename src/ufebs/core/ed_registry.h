// EdRegistry: the operations of every ED type, found by element name or number.
//
// A type registers its record's table and the slots it has filled: read, write, load into the
// day list, release, default file name, view (modes 0-3), view by reference and print. A slot
// not filled yet answers UFEBS_NOT_AVAILABLE, never success. The view slot of a type without a
// window of its own falls back to the generic view (ed_view.h).
//
// A type also says how the day load meets it: whether a message of it alone in a day file is
// taken in (`single`), which packet kinds carry it and how (`carriedBy`), and whether it is a
// payment (the payment types share one day loader, registered once for the family). The day
// load and the packet reader ask nothing else, so adding a type is registering it.
//
// Types are listed in a stable order (by number, then name), which is the order of the day's
// per-type lists, of clearing the day and of the per-type counts.
#pragma once

#include "platform/fixed_text.h"
#include "platform/not_available.h"
#include "platform/shared_text.h"
#include "ufebs/core/ed_table.h"
#include "ufebs/core/ed_view.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tq {

class cUFEBC;
class tqXML;
class EdDayIndex;
struct tqDayFile;
struct ZkSpec;

// The result of an operation whose slot nothing has filled.
inline constexpr int UFEBS_NOT_AVAILABLE = kNotAvailable;

// A record of any registered type.
struct EdAny;

// The day's list of one type: records in arrival order.
class EdDayList {
public:
    virtual ~EdDayList() = default;
    virtual std::size_t records() const = 0;
    virtual void* at(std::size_t pos) = 0; // 1-based
    virtual const void* at(std::size_t pos) const = 0;
    virtual std::size_t add(const void* rec) = 0;
    // The same, the record's contents moved in (its nested lists too); the record is left
    // cleared. For a caller that releases the record right after.
    virtual std::size_t take(void* rec) { return add(rec); }
    // Makes room for `more` records beyond those held, so that a packet of thousands is not
    // copied over and over as the list grows (never less than half again the room it has).
    virtual void reserve(std::size_t more) { (void)more; }
    // Puts the records in key order (EDAuthor, EDDate, EDNo; the author compared as text),
    // records of one key keeping their order.
    virtual void sortByKey() {}
    virtual void free() = 0;
    // Removes every record read from the file with this identifier; returns how many.
    virtual std::size_t removeByFile(int32_t fileId) = 0;
};

// Where a message being taken into the day comes from, handed to its type's day loader.
struct EdLoadContext {
    int32_t fileId = 0;          // the file's identifier in the day's file list (0 none)
    tqDayFile* file = nullptr;   // that file's row (its counts, styles and path), nullptr none
    EdDayIndex* index = nullptr; // the day list it registers in; nullptr: every message is new
    bool checkDate = true;       // the type's date rule applies (some packets carry none)
    // The packet that carried the message; an empty kind for a message alone in its file.
    std::string_view packetKind;
    int32_t packetNo = 0;
    int32_t packetDate = 0;
    std::string_view packetAuthor;
    // A day-list row the packet reader already filled for the message (a payment's), which the
    // loader may take over instead of filling it again; nullptr when there is none.
    void* row = nullptr;
    // That row stands in its payment list already (a packet's rows are made where the day keeps
    // them): the loader leaves it there instead of adding it, and its result says whether the
    // row stays (0) or is taken out.
    bool rowInList = false;
    // The caller releases the message right after the load: the loader may move its contents
    // into the day list instead of copying them (a directory of thousands of entries). For a
    // packet: its work list of items is given up, and its rows move into the day's items.
    bool take = false;
    // The file's path as the day list keeps it with a registration (EdDayIndex::filePath of the
    // file's row), found once by a caller that registers many messages of the file; empty: it
    // is found for each registration.
    stext<255> filePath;
};

// ---- Policies of the message frame ---------------------------------------------------------
// What sets one type apart from the frame every ED type follows (reading, loading, writing,
// naming, viewing, creating, linking). The frame's helpers (ed_frame.h) read these; a type's
// own code is only what its policies cannot say.

// Whether a type's writer puts EDReceiver: as the record holds it, never, or always (empty too).
enum class EdReceiverRule : uint8_t { Optional, None, Forced };
// How the answers of an outgoing type are linked to it after the day load.
enum class EdLinkRule : uint8_t {
    None,
    Ed201,              // the first ED201 whose EDRefID names the message
    InitialEdThenEd201, // the answer naming it as InitialED, then a refusing ED201
    Ed208BeforeEd201,   // the last ED208 on it before the first ED201
};
// How a type's reader treats its element.
enum class EdReaderStyle : uint8_t {
    Frame, // a trace entry, display names, a wrong start tag logged as a kind 2 error
    Ed8xx, // no trace, no display names, a wrong start tag said in a box: "Ожидаем EDnnn"
};

// What an answer found for an outgoing message puts into its reply besides its type and key.
enum class EdAnswerText : uint8_t {
    None,   // nothing more
    Ed201,  // the control code, a blank and the annotation
    Counts, // the answer's QuantityED and Sum (a reply with counts)
    Ed208,  // ResultCode, a blank and its text; CtrlCode and Annotation when ResultCode is "3"
};

// One answer an outgoing type is linked to. The rules of a type are tried in their order; the
// first rule that finds an answer decides.
struct EdAnswerRule {
    std::string answer;             // the answering type ("ED205")
    std::string ref = "GINITIALED"; // the answer's block that names the message
    bool last = false;              // the last match in the answer list counts, else the first
    bool keep = false;              // the reply is filled without being cleared first
    EdAnswerText text = EdAnswerText::None;
};

struct EdPolicy {
    // The class's guard message ("ED408 pcUFEBC &= NULL"); empty: the class has no guard.
    std::string guard;
    EdReaderStyle reader = EdReaderStyle::Frame;
    // The loader takes the flag that skips the date test (packets load with it); without it
    // the date test always applies.
    bool skipDateFlag = false;
    EdReceiverRule receiver = EdReceiverRule::Optional;
    // A creation sets EDReceiver to the Bank of Russia's exchange system (SZUISSED).
    bool receiverByDefault = false;
    EdLinkRule link = EdLinkRule::None;
    // A protected type: under VZ 3 its code is made before writing and checked before sending.
    bool zk = false;
    // The default file name carries EDAuthor between the day and EDNo (ED244, ED245).
    bool nameWithAuthor = false;
    // The answers of an outgoing type, in the order they are tried (empty: not linked this way).
    std::vector<EdAnswerRule> answers;
    // The reply is cleared when no rule finds an answer (else it keeps what it held).
    bool clearUnanswered = false;
    // Where the reply group (GREPLY) stands in the record, -1: found by its member name in the
    // table; and whether it is the reply with counts (TYPE, QUANTITYED, SUM, ANNOTATION, GEDREF).
    long replyOffset = -1;
    bool replyCounts = false;
    // Run by the frame's day loader on the record it added (rows of the day-wide lists).
    std::function<void(cUFEBC&, void* added, const EdLoadContext& at)> afterLoad;
};

// How a packet kind treats a message of a type it holds.
enum class EdCarry : uint8_t {
    No,        // not carried: an error line, the element passed over
    Carried,   // read and taken in (a payment into the packet's payments, else its items)
    Skip,      // passed over whole without an error line
    Unhandled, // passed over after telling the operator nobody handles it
};

struct EdCarriage {
    std::string packet; // "PacketEPD" ...
    EdCarry as = EdCarry::Carried;
    // When set, decides instead of `as` (a type whose carriage depends on the object's format).
    std::function<EdCarry(const cUFEBC&)> decide;
};

// What the day load does with a message of a type found alone in a day file.
enum class EdSingle : uint8_t {
    No,   // not a single message of the day: passed over, the tags shown to the operator
    Load, // read and loaded (passed over quietly while the type cannot read or load yet)
    Pass, // counted, nothing more
};

struct EdType {
    using ReadFn =
        std::function<int(cUFEBC&, void* rec, tqXML& q, std::size_t& pos, int32_t fileId)>;
    using WriteFn = std::function<int(cUFEBC&, const void* rec, std::string& out, int level)>;
    using LoadFn = std::function<int(cUFEBC&, const EdAny& msg, const EdLoadContext& at)>;
    using ReleaseFn = std::function<int(void* rec)>;
    using NameFn = std::function<std::string(cUFEBC&, const EdType&, const void* rec)>;
    using ViewFn = std::function<int(cUFEBC&, void* rec, int mode)>;
    // The view of a payment with the two texts its list row carries for the window: the
    // diagnostic (why it was refused, a copy's control code) and the settlement run.
    using ViewTextsFn = std::function<int(cUFEBC&, void* rec, int mode, std::string_view diag,
                                          std::string_view run)>;
    using ByRefFn = std::function<int(cUFEBC&, std::string_view author, int32_t date, int32_t no)>;
    using PrintFn = std::function<int(cUFEBC&, const void* rec)>;
    // The protection code of a record: the builder stores it in the record's SigValue (1
    // written, 0 failed, -1 the transport-server client did not start); the check verifies it
    // (1 valid).
    using ZkFn = std::function<int(cUFEBC&, void* rec)>;
    // The protection-code window of a record (its code beside the text it protects).
    using ZkViewFn = std::function<int(cUFEBC&, const void* rec)>;
    // Creates a message of the type through its creation window: from scratch (`from` null) or
    // from a message of the day it answers or recalls. 1 handed over, 0 declined, below 0 failed.
    using CreateFn = std::function<int(cUFEBC&, const EdAny* from)>;
    // A creation from a message with the code the operator chose for it (the "09"/"19" answer
    // of a payment view); the plain creation stands in while it is empty.
    using CreateCodeFn = std::function<int(cUFEBC&, const EdAny& from, std::string_view code)>;
    // Links the day's messages of the type to the messages they answer; the day tree build
    // runs it after the load, type by type in its own order.
    using LinkFn = std::function<int(cUFEBC&)>;
    // Rebuilds the type's rows of the workplace's day tabs from the loaded day.
    using DayRowsFn = std::function<int(cUFEBC&)>;

    std::string name; // "ED101"
    int number = 0;   // 101; 0 for the packets
    const EdTable* table = nullptr;
    std::shared_ptr<void> (*make)() = nullptr; // a cleared record
    std::unique_ptr<EdDayList> (*makeDayList)(const EdType&) = nullptr;
    ReadFn read;
    WriteFn write;
    LoadFn load;
    ReleaseFn release;
    NameFn defaultFileName;
    ViewFn view;
    ViewTextsFn viewTexts; // empty: `view`, the texts not shown
    ByRefFn viewByRef;
    PrintFn print;
    ZkFn createZK;
    ZkFn checkZK;
    ZkViewFn viewZK;
    // Asks for the bytes of a record that its protection code's text reads, a while before the
    // code is checked (a view going down a packet asks for the next message's meanwhile).
    std::function<void(const void* rec)> zkPrefetch;
    CreateFn create;
    CreateCodeFn createWithCode;
    LinkFn link;
    DayRowsFn dayRows;

    // What sets the type apart from the frame.
    EdPolicy policy;

    // Where the message's key and file position stand in the record (-1 when absent).
    long offEDNo = -1, offEDDate = -1, offEDAuthor = -1, offFileId = -1;
    // Where its protection code (SigValue) stands: -1 none, kOffUnknown while the type is not
    // registered (found in the table then).
    static constexpr long kOffUnknown = -2;
    long offSigValue = kOffUnknown;

    // ---- What the operator and the protection code see of the type -------------------------
    // Its Russian name in the object's list of types ("" none), and whether the test-message
    // window offers it (1; 2 only in the test circuit).
    std::string title;
    int32_t offer = 0;
    // The normalised text of a protected type's code (none: the type has no protection code).
    std::shared_ptr<const ZkSpec> zkSpec;

    // ---- How the day load meets the type -------------------------------------------------
    EdSingle single = EdSingle::Load;
    std::vector<EdCarriage> carriedBy;
    // A payment: listed in the day's payment lists and loaded by the payment family's loader
    // unless the type has a loader of its own.
    bool payment = false;
    // A payment presented for payment (ED113, ED114): the day keeps it in its own list of them,
    // apart from the other payments, and finds and shows it through that list.
    bool presented = false;
    // A payment the search for a payment of any day by reference takes (every one but ED107 and
    // ED109, which it answers as another type).
    bool foundInAnyDay = true;
    // Read in the service packet without a SESSIONID of its own, it takes the packet's run.
    bool runFromPacket = false;
    // Named by the day load but not in this build yet (no slots): a registration of the type
    // replaces it.
    bool pending = false;
    // The record may be packed (EdRelocatable): a kept copy is.
    bool packable = false;
    // How a packet kind treats the type (EdCarry::No when it does not carry it).
    EdCarry carriage(std::string_view packet, const cUFEBC& u) const;

    // The filled slots as text ("read write view"), for listings.
    std::string slotNames() const;
};

// What a family says of one of its types beside the type's operations: its title, whether the
// test-message window offers it, the packets that carry it and the normalised text of its
// protection code. A family declares the descriptions of its types once, in its registration
// (EdRegistry::describe); the registry puts a description on its type whenever the type is
// registered, before the description or after, where the registration itself leaves the title,
// the packets or the protection code unsaid. A name no registration takes (a type only titled)
// is listed by its description alone.
struct EdDescription {
    std::string name;
    std::string title;
    int32_t offer = 0;
    std::vector<EdCarriage> carriedBy;
    std::shared_ptr<const ZkSpec> zkSpec;
};

// The record of a message, shared by every copy of the handle. A record of a relocatable type
// (EdRelocatable) may be packed where it is kept long, as the day keeps its
// payments: what stays is its non-zero 8-byte words and a map of where they stand, a few hundred
// bytes for a mostly empty record of several kilobytes. The first get() lays the words back into
// a cleared record of the type, and the record stays whole from then on; every copy sees the
// same record before and after. A record packed from its ranges (packedFrom) or along a layout
// (packedAlong) is one allocation: the handles' count, the state and the packed bytes together.
class EdRecord {
public:
    EdRecord() = default;
    EdRecord(std::nullptr_t) {}
    EdRecord(std::shared_ptr<void> whole);
    EdRecord(const EdRecord& o) noexcept : s_(o.s_) {
        if (s_)
            retain(s_);
    }
    EdRecord(EdRecord&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
    EdRecord& operator=(const EdRecord& o) noexcept {
        if (o.s_)
            retain(o.s_);
        State* old = s_;
        s_ = o.s_;
        if (old)
            release(old);
        return *this;
    }
    EdRecord& operator=(EdRecord&& o) noexcept {
        if (this != &o) {
            State* old = s_;
            s_ = o.s_;
            o.s_ = nullptr;
            if (old)
                release(old);
        }
        return *this;
    }
    ~EdRecord() {
        if (s_)
            release(s_);
    }
    // The whole record (made whole first when it is packed); nullptr for none.
    void* get() const;
    // Asks for the handle's own state ahead of a get() soon after (nothing waits for it).
    void prefetch() const {
        if (s_)
            __builtin_prefetch(s_);
    }
    explicit operator bool() const { return s_ != nullptr; }
    // Whether two handles share one record (not only an equal one).
    bool sharesWith(const EdRecord& o) const { return s_ == o.s_; }
    void reset() {
        if (State* old = s_) {
            s_ = nullptr;
            release(old);
        }
    }
    // Packs the whole record of `size` bytes, which `make` gives cleared. Nothing happens when
    // the record is packed already or a further handle took the record itself (shared()).
    void pack(std::size_t size, std::shared_ptr<void> (*make)());
    // A packed record made straight from `image`, a record of `size` bytes (of the type `make`
    // gives) that is zero outside `ranges` (the byte ranges [from, to) written into it, in any
    // order, overlapping or not): the bytes pack() keeps of such a record, found by scanning the
    // ranges only. The image is left cleared (its pointers' heap now belongs to the packed
    // record), and so is `ranges`. `ownsNothing`: the ranges hold no pointer the record owns
    // (plain bytes only), so the packed record is let go without being made whole first.
    static EdRecord packedFrom(void* image, std::size_t size, std::shared_ptr<void> (*make)(),
                               std::vector<std::pair<uint32_t, uint32_t>>& ranges,
                               bool ownsNothing = false);
    // The members a message of one shape writes into its record, in the order a record packed
    // along them (packedAlong) holds their bytes: a member of a fixed size whole, a text as its
    // length (one byte for a member of up to 256 bytes, two for a longer one) and its bytes.
    // Members of a fixed size next to each other are one piece. Made once for a shape (laidOut),
    // kept for the program's life and shared by every record packed along it.
    struct Layout {
        struct Piece {
            uint32_t at = 0;
            uint32_t bytes = 0;      // a fixed piece's bytes; a text's member
            uint8_t lengthBytes = 0; // 0 for a fixed piece
            // The bytes up to the next piece or the record's end (laidOut fills it).
            uint32_t room = 0;
            bool operator==(const Piece&) const = default;
        };
        std::vector<Piece> pieces;
        std::size_t size = 0;
        std::shared_ptr<void> (*make)() = nullptr;
        // The bytes the fixed pieces and the texts' lengths take, and the texts.
        std::size_t fixedBytes = 0;
        std::size_t texts = 0;
        // The most bytes the packing writes: every text full, and a copy's 32 bytes past the
        // end.
        std::size_t most = 0;
    };
    // The one layout of the pieces (in the order their bytes are to be packed, none overlapping
    // another, each inside the record of `size` bytes that `make` gives cleared); nullptr when
    // they are not such, or when so many layouts are kept already that no more are made.
    static const Layout* laidOut(std::vector<Layout::Piece> pieces, std::size_t size,
                                 std::shared_ptr<void> (*make)());
    // A packed record made straight from `image`, a record of the layout's type that is zero
    // outside its pieces and holds plain bytes only; `lengths` are its texts' lengths in the
    // order of the layout's text pieces (a length past its member is taken as the member's).
    // The pieces are cleared in the image.
    static EdRecord packedAlong(void* image, const Layout& layout, const uint32_t* lengths);
    bool packed() const;
    // Bytes the record holds now (whole or packed), for the day's memory figures.
    std::size_t heldBytes(std::size_t size) const;
    // The whole record as a plain shared pointer (made whole first); it stays whole while that
    // pointer lives.
    std::shared_ptr<void> shared() const;

private:
    struct State;
    // A state holding the packed bytes `write` puts at the pointer it is given (at most `most`
    // of them; it answers how many), `held` set.
    template <class Write> static State* packedState(std::size_t most, Write write);
    static void retain(State* s) noexcept;
    static void release(State* s) noexcept;
    State* s_ = nullptr;
};

struct EdAny {
    const EdType* type = nullptr;
    EdRecord rec;
    // The read met a value that is not of its kind (kEdBadValue): the message is never loaded.
    bool damaged = false;
    // Made by EdRegistry::make and not read yet: the record is cleared, and the read does not
    // clear it again.
    bool fresh = false;
    explicit operator bool() const { return type && rec; }
};

class EdRegistry {
public:
    // Registers or replaces a type (by name); the key offsets are taken from its table.
    void add(EdType t);
    const EdType* find(std::string_view name) const;
    const EdType* find(int number) const;
    // Lets the library that registered a type, or one that extends it, fill or wrap its slots
    // after the registration: `fn` gets the registered type. False, and `fn` not called, when
    // no type of that name is registered (or, with `skipPending`, only its placeholder is).
    template <class Fn>
    bool amend(std::string_view name, Fn&& fn, bool skipPending = false) {
        EdType* t = findMutable(name);
        if (!t || (skipPending && t->pending))
            return false;
        fn(*t);
        return true;
    }
    // Declares descriptions of types (one of a name declared again replaces the earlier one) and
    // puts each on its type when the type is registered already.
    void describe(std::vector<EdDescription> descriptions);
    // Every description declared, in declaration order.
    const std::vector<EdDescription>& descriptions() const { return descriptions_; }
    // Whether the type is a payment of the day's payment lists (not one presented for payment).
    bool listedPayment(std::string_view name) const;
    bool listedPayment(int number) const;
    // Every type in the stable order.
    const std::vector<std::unique_ptr<EdType>>& types() const { return types_; }
    // A view window for a type, bound by a UI library (replaces the generic view for it).
    bool bindView(std::string_view name, EdType::ViewFn view);
    bool bindViewTexts(std::string_view name, EdType::ViewTextsFn view);
    // Registers a type the day load names before its class is in the build (marked pending);
    // nothing happens when the type is registered already.
    void addPending(EdType t);
    // The day loader of every payment type without one of its own.
    void setPaymentLoad(EdType::LoadFn load);
    // Whether a message of the type can be taken into the day (its own loader or its family's).
    bool canLoad(const EdType& t) const;

    // ---- Slot calls: UFEBS_NOT_AVAILABLE when the slot is empty -----------------------------
    EdAny make(std::string_view name) const;
    // A read that met a damaged value marks the message (EdAny::damaged).
    int read(cUFEBC& u, EdAny& a, tqXML& q, std::size_t& pos, int32_t fileId) const;
    int write(cUFEBC& u, const EdAny& a, std::string& out, int level) const;
    // A damaged message is refused with an error line in the day's log (kEdBadValue).
    int load(cUFEBC& u, const EdAny& a, const EdLoadContext& at) const;
    // A load outside a day transfer: the file's identifier, the date rule on when `flag` is 0,
    // no day list (every message new).
    int load(cUFEBC& u, const EdAny& a, int32_t fileId, int flag) const;
    int release(const EdAny& a) const;
    int view(cUFEBC& u, const EdAny& a, int mode) const;
    // The view with the diagnostic and the settlement run, where the type's window shows them.
    int view(cUFEBC& u, const EdAny& a, int mode, std::string_view diag,
             std::string_view run) const;
    int viewByRef(cUFEBC& u, std::string_view type, std::string_view author, int32_t date,
                  int32_t no) const;
    int print(cUFEBC& u, const EdAny& a) const;
    int createZK(cUFEBC& u, const EdAny& a) const;
    int checkZK(cUFEBC& u, const EdAny& a) const;
    int create(cUFEBC& u, std::string_view type, const EdAny* from = nullptr) const;
    int create(cUFEBC& u, std::string_view type, const EdAny& from, std::string_view code) const;
    int link(cUFEBC& u, std::string_view type) const;
    int dayRows(cUFEBC& u, std::string_view type) const;
    // The default file name, "" when the slot is empty.
    std::string defaultFileName(cUFEBC& u, const EdAny& a) const;

private:
    EdType* findMutable(std::string_view name);
    const EdType::LoadFn* loaderOf(const EdType& t) const;
    void applyDescription(EdType& t) const;
    std::vector<std::unique_ptr<EdType>> types_;
    // The type named "ED" and three digits, by those digits: a day's messages are looked up
    // by name once or twice each.
    std::array<const EdType*, 1000> byEdName_{};
    std::vector<EdDescription> descriptions_;
    EdType::LoadFn paymentLoad_;
};

// The one registry of the program. While a filling is pending (edFillRegistryOnFirstUse), the
// first call runs it before it answers; a call from another thread meanwhile waits for it.
EdRegistry& edRegistry();
// Leaves the registering of the types to the registry's first use: `fill` runs once, at the
// next call of edRegistry(), on the thread that makes it (calls of edRegistry() inside `fill`
// answer at once). The program's start sets it so that no type is built before its window.
void edFillRegistryOnFirstUse(std::function<void()> fill);
// Runs `step` on the registered types: at once, or right after the pending filling when one is
// pending (in the order the steps were given). For what a set-up does to types it did not
// register itself.
void edWhenRegistryFilled(std::function<void()> step);

// The type number of an element name "EDnnn" (100 to 999), 0 when the name is none.
int edNumberOfName(std::string_view name);

// The type that reads an element for the object: the clarification request and answer (ED243,
// ED244) are the second format's types ("ED243_V2", "ED244_V2") while the object's format flag
// is 1, and in an information packet, which carries only that format. nullptr when none.
const EdType* edTypeFor(const cUFEBC& u, std::string_view element, std::string_view packet = {});

// Fills the make and day-list slots and the table for a record type.
template <class T> class EdDayListOf;
template <class T> EdType edTypeOf(std::string name, int number, const EdTable& table);

// Whether a record may be packed (EdRecord::pack): its bytes say all it holds, or what it holds
// beyond them hangs on pointers that its own bytes carry and that zero bytes leave empty (the
// compact texts, a code's text among them). A plain record is; a record type that holds compact
// texts and nothing else that owns says so with a specialisation.
template <class T>
struct EdRelocatable
    : std::bool_constant<std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>> {};

// ---- Key of a record of a registered type -------------------------------------------------
// Read inline: the day's sorts, links and lookups ask them for every record they compare.
namespace ed_key_detail {
inline int32_t wholeAt(const void* rec, long off) {
    if (off < 0)
        return 0;
    int32_t v;
    std::memcpy(&v, static_cast<const char*>(rec) + off, sizeof v);
    return v;
}
} // namespace ed_key_detail
inline int32_t edNo(const EdType& t, const void* rec) {
    return ed_key_detail::wholeAt(rec, t.offEDNo);
}
inline int32_t edDate(const EdType& t, const void* rec) {
    return ed_key_detail::wholeAt(rec, t.offEDDate);
}
// The author is a UIS: ten digits in a text of eleven bytes.
inline std::string_view edAuthor(const EdType& t, const void* rec) {
    if (t.offEDAuthor < 0)
        return {};
    const char* p = static_cast<const char*>(rec) + t.offEDAuthor;
    return {p, fixed_text_detail::lengthOf<11>(p)};
}
inline int32_t edFileId(const EdType& t, const void* rec) {
    return ed_key_detail::wholeAt(rec, t.offFileId);
}

template <class T> class EdDayListOf : public EdDayList {
public:
    explicit EdDayListOf(const EdType& t) : type_(&t) {}
    std::size_t records() const override { return items.size(); }
    void* at(std::size_t pos) override {
        return pos >= 1 && pos <= items.size() ? &items[pos - 1] : nullptr;
    }
    const void* at(std::size_t pos) const override {
        return pos >= 1 && pos <= items.size() ? &items[pos - 1] : nullptr;
    }
    std::size_t add(const void* rec) override {
        items.push_back(*static_cast<const T*>(rec));
        return items.size();
    }
    std::size_t take(void* rec) override {
        T* r = static_cast<T*>(rec);
        items.push_back(std::move(*r));
        *r = T{};
        return items.size();
    }
    void reserve(std::size_t more) override {
        const std::size_t need = items.size() + more;
        if (need > items.capacity())
            items.reserve(std::max(need, items.capacity() + items.capacity() / 2));
    }
    void free() override { items.clear(); }
    void sortByKey() override {
        const EdType& t = *type_;
        const auto less = [&t](const T& a, const T& b) {
            const std::string_view aa = edAuthor(t, &a), ba = edAuthor(t, &b);
            if (aa != ba)
                return aa < ba;
            const int32_t ad = edDate(t, &a), bd = edDate(t, &b);
            return ad != bd ? ad < bd : edNo(t, &a) < edNo(t, &b);
        };
        // Every link of the day asks again: a list already in order is only looked over.
        if (std::is_sorted(items.begin(), items.end(), less))
            return;
        // The records are large: their keys are put in order with their places, the place
        // breaking ties as a stable sort keeps them, and each record is then moved once.
        struct Key {
            std::string_view author;
            int32_t date, no;
            uint32_t at;
        };
        std::vector<Key> keys(items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            keys[i] = {edAuthor(t, &items[i]), edDate(t, &items[i]), edNo(t, &items[i]),
                       static_cast<uint32_t>(i)};
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            if (a.author != b.author)
                return a.author < b.author;
            if (a.date != b.date)
                return a.date < b.date;
            return a.no != b.no ? a.no < b.no : a.at < b.at;
        });
        // Place k takes the record from keys[k].at: followed round each cycle of the order.
        std::vector<uint32_t> from(items.size());
        for (std::size_t k = 0; k < keys.size(); ++k)
            from[k] = keys[k].at;
        for (std::size_t start = 0; start < from.size(); ++start) {
            if (from[start] == start)
                continue;
            T held = std::move(items[start]);
            std::size_t k = start;
            while (from[k] != start) {
                const std::size_t next = from[k];
                items[k] = std::move(items[next]);
                from[k] = static_cast<uint32_t>(k);
                k = next;
            }
            items[k] = std::move(held);
            from[k] = static_cast<uint32_t>(k);
        }
    }
    std::size_t removeByFile(int32_t fileId) override {
        const std::size_t before = items.size();
        std::erase_if(items, [&](const T& r) { return edFileId(*type_, &r) == fileId; });
        return before - items.size();
    }
    std::vector<T> items;

private:
    const EdType* type_;
};

// Spare records of a packable type: a packed record hands its whole record back cleared
// (EdRecord::pack clears only the bytes it held) instead of freeing it, and the next make() of
// the type takes it, so that a day of payments does not allocate and zero several kilobytes
// for each. Only a type whose value-initialised record is all zero bytes takes part, as a
// packed record is laid back into zero bytes. The pool of a type is bounded; spare records are
// shared by threads under a lock.
struct EdSpareKind {
    std::shared_ptr<void> (*make)() = nullptr;
    // Lets go of what the record holds and leaves it cleared (value-initialised anew).
    void (*renew)(void*) = nullptr;
    std::size_t size = 0;
    bool plain = false; // trivially destructible: dropping its bytes lets go of nothing
};
void edEnableSpares(const EdSpareKind& kind);
// A cleared spare record of the type made by `make`; nullptr when there is none.
std::shared_ptr<void> edTakeSpare(std::shared_ptr<void> (*make)());

// A cleared record of T (a spare one when the type keeps spares).
template <class T> std::shared_ptr<void> edMakeRecord() {
    static const bool spares = [] {
        if constexpr (!EdRelocatable<T>::value) {
            return false;
        } else {
            const auto fresh = std::make_shared<T>();
            const auto* b = reinterpret_cast<const unsigned char*>(fresh.get());
            if (std::any_of(b, b + sizeof(T), [](unsigned char c) { return c != 0; }))
                return false;
            EdSpareKind k;
            k.make = &edMakeRecord<T>;
            k.renew = [](void* p) {
                T* r = static_cast<T*>(p);
                r->~T();
                ::new (static_cast<void*>(r)) T();
            };
            k.size = sizeof(T);
            k.plain = std::is_trivially_destructible_v<T>;
            edEnableSpares(k);
            return true;
        }
    }();
    if (spares)
        if (std::shared_ptr<void> p = edTakeSpare(&edMakeRecord<T>))
            return p;
    return std::make_shared<T>();
}

template <class T> EdType edTypeOf(std::string name, int number, const EdTable& table) {
    EdType t;
    t.name = std::move(name);
    t.number = number;
    t.table = &table;
    t.make = &edMakeRecord<T>;
    t.packable = EdRelocatable<T>::value;
    t.makeDayList = [](const EdType& ty) -> std::unique_ptr<EdDayList> {
        return std::make_unique<EdDayListOf<T>>(ty);
    };
    t.defaultFileName = &edDefaultFileName;
    return t;
}

} // namespace tq
