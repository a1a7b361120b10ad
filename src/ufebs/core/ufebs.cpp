// cUFEBC: the object, its initialisation, its logs and the day lists of the registered types.
#include "ufebs/core/ufebs.h"

#include "ufebs/core/isvk_facade.h"

#include "common/xml.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs_workplace.h"

#include <atomic>

#include <cstring>
#include <tuple>

namespace tq {

cUFEBC gUFEBC;

namespace {
// A function-local static is built on first use, so a registration made from another unit's static
// initialiser already finds it constructed.
UfebsCodeTables& codeTables() {
    static UfebsCodeTables t;
    return t;
}
} // namespace

// The tables are read when a fill runs. mInit() runs the fills once, so a registration after that
// leaves the rows already filled as they are.
void registerUfebsCodeTables(const UfebsCodeTables& t) {
    codeTables() = t;
}
const UfebsCodeTables& ufebsCodeTables() {
    return codeTables();
}

cUFEBC::cUFEBC() = default;
cUFEBC::~cUFEBC() = default;

int cUFEBC::mInit() {
    // Once per object, whichever thread comes first; the others wait for it to finish.
    if (initDone_.load(std::memory_order_acquire))
        return 0;
    // The steps below run before initDone_ is set: a call of mInit() on this object from the same
    // thread in here would wait for itself in call_once.
    std::call_once(initOnce_, [this] {
        std::lock_guard<std::recursive_mutex> g(owner_);
        MAXRACE = 7;
        // The bank's own account is an installation value: a setting, empty by default.
        if (INIFILE.empty())
            INIFILE = fs::fromPosix(fs::startFolder()) + "\\zn_UFEBC.ini";
        // As with the settings file above, only an empty setting gets its default, so a value
        // given before the first mInit() stays.
        if (PICACC.empty())
            PICACC = "@p#####.###.#.####.#######pb";
        if (SZUISSED.empty())
            SZUISSED = "5555555888";
        if (SZUISCOS.empty())
            SZUISCOS = "7777777000";
        if (!PCXML) {
            PCXML = std::make_unique<cXML>();
            PCXML->mInit();
            PCXML->FXML = 1; // long element texts are kept whole
            // The messages are schema-checked where they are written: a mismatched end tag or
            // bytes foreign to the declared encoding mean damage, never a message to read.
            PCXML->FSTRICT = 1;
            // No message schema gives an element text beside its children.
            PCXML->FNOMIXED = 1;
        }
        // The record type comes from the smart pointer itself, so one lambda makes queues of
        // different rows. A list that already exists is kept with its contents.
        auto mk = [](auto& p) {
            if (!p)
                p = std::make_unique<typename std::decay_t<decltype(p)>::element_type>();
        };
        mk(PQTRACE);
        mk(PQERROR);
        mk(PQXMLTRACE);
        mk(PQXMLERROR);
        mk(PQBANKRF);
        mk(PQUFEBC);
        mk(PQEDCOPY);
        mk(PQEDCOPYBRF);
        mk(PQSTOPBESP);
        mk(PQDEPOSITOPKIND_F);
        mk(PQDEPOSITOPKIND_A);
        mk(PQED);
        mk(PQFILES);
        mk(PQLISTED);
        mk(PQPEPD);
        mk(PQED1__);
        mk(PQED11_);
        mk(PQED2);
        mk(PQEDINFO);
        mk(PQTRANSINFO);
        mk(PQENVELOPE);
        mk(PQXML);
        // The day list of every registered type, in the registry's order.
        for (const auto& t : edRegistry().types())
            if (t->makeDayList && !dayLists_.count(t->name))
                dayLists_.emplace(t->name, t->makeDayList(*t));
        // The list is made first because mFillEDTypes() does nothing while PQEDTYPE is null.
        // Filling only on creation leaves the rows of a list that was already there alone; the
        // list codes below follow the same rule.
        if (!PQEDTYPE) {
            PQEDTYPE = std::make_unique<Queue<tqEDType>>();
            mFillEDTypes();
        }
        if (!PQLISTCODE) {
            PQLISTCODE = std::make_unique<Queue<tqListCode>>();
            mFillListCodes();
        }
        // Needs both operation-kind lists, which mk() made above.
        mFillDepositOpKinds();
        // PCISVK is what the object calls, ownIsvk_ what it owns: a facade handed in from outside
        // is used without being owned. Without a registered maker both stay null.
        if (!PCISVK) {
            ownIsvk_ = makeIsvkFacade(INIFILE.view());
            PCISVK = ownIsvk_.get();
            if (PCISVK && svkTrace_)
                PCISVK->setTraceSink(svkTrace_);
        }
        if (!PCED5XX)
            if (Ed5xxMaker make = ed5xxMaker())
                PCED5XX = make(*this);
        INITED = 1;
        // Set last, with release order: a thread that reads true at the top of mInit() also sees
        // everything built here.
        initDone_.store(true, std::memory_order_release);
    });
    return 0;
}

// Makes a facade again, for instance after mKillISVK(), which mInit() does not do a second time.
// The result is 0 with or without a facade, so PCISVK tells whether there is one.
int cUFEBC::mCreateISVK(int32_t flag) {
    (void)flag;
    if (PCISVK)
        return 0;
    ownIsvk_ = makeIsvkFacade(INIFILE.view());
    PCISVK = ownIsvk_.get();
    if (PCISVK) {
        PCISVK->setBic(SZBIC.view());
        if (svkTrace_)
            PCISVK->setTraceSink(svkTrace_);
    }
    return 0;
}

// The keeper names who set the sink, and only that one can let it go. If A sets a sink, then B
// sets another, A's later call with an empty sink finds B as keeper and changes nothing. The sink
// is stored even when -1 is returned for a missing client; mInit() or mCreateISVK() attaches it
// once a facade exists.
int cUFEBC::mSetSvkTrace(SvkTraceSink sink, const void* keeper) {
    if (!sink && keeper != svkTraceKeeper_)
        return 0;
    svkTrace_ = std::move(sink);
    svkTraceKeeper_ = svkTrace_ ? keeper : nullptr;
    if (!PCISVK)
        return -1;
    return PCISVK->setTraceSink(svkTrace_) == 0 ? 0 : -1;
}

// The client's line keeps its own date, time and level. appendLog() would stamp the present time
// and put the current file's name into the error list's text.
void cUFEBC::mAddSvkTrace(const tqUfebsLog& line) {
    mInit();
    tqUfebsLog r = line;
    r.SZDESC = trimRight(line.SZDESC.view());
    std::lock_guard<std::mutex> g(log_);
    PQTRACE->add(r);
    if (r.ERROR != 0 && PQERROR)
        PQERROR->add(r);
}

// The pointer is cleared before the owned facade is destroyed, so it never refers to a dead
// object. A facade owned elsewhere is only forgotten. The stored trace sink stays, ready for the
// next facade.
int cUFEBC::mKillISVK() {
    PCISVK = nullptr;
    ownIsvk_.reset();
    return 0;
}

namespace {
std::atomic<Ed5xxMaker> gEd5xxMaker{nullptr};
} // namespace

// Returns the former maker so that a caller can put it back. An object asks for the maker once,
// during its mInit(), so a change does not reach objects already initialised.
Ed5xxMaker setEd5xxMaker(Ed5xxMaker maker) {
    return gEd5xxMaker.exchange(maker);
}
Ed5xxMaker ed5xxMaker() {
    return gEd5xxMaker.load();
}

int cUFEBC::mOpenWorkplace(int onlyUfebs) {
    mInit();
    UfebsWorkplace* w = UfebsWorkplace::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    return w->mainWindow(*this, onlyUfebs);
}

// The result does not tell whether anything was shown: it is -1 only without a day list, and 0
// also when the day is not found.
int cUFEBC::mViewED_ByRefOtherDay(std::string_view author, int32_t date, int32_t no) {
    if (!PQUFEBC)
        return -1;
    UfebsWorkplace* w = UfebsWorkplace::bound();
    if (!w)
        return 0; // no workplace, no day instances: nothing is shown
    // Done before owner_ is taken here. Its outcome is judged by searching the list below, not by
    // a result.
    w->loadDayInstance(*this, date, 0);
    std::shared_ptr<cUFEBC> day;
    {
        std::lock_guard<std::recursive_mutex> g(owner_);
        for (const tqUfebcDay& d : *PQUFEBC)
            if (d.LDATE == date && d.ISTEST == FSVK_TEST && d.LSTATUS != 0 && d.PCUFEBC) {
                // The copied shared pointer keeps the day alive after owner_ is released, even if
                // its row leaves the list meanwhile.
                day = d.PCUFEBC;
                break;
            }
    }
    // The day's own object, under its own lock; the master is not held meanwhile.
    if (day && day.get() != this) {
        std::lock_guard<std::recursive_mutex> g(day->ownerLock());
        day->mViewED_ByRef(author, date, no);
    }
    return 0;
}

// This fill and the two below do nothing, and still return 0, when no table function is registered
// or a target list is missing.
int cUFEBC::mFillListCodes() {
    if (codeTables().fillListCode && PQLISTCODE)
        codeTables().fillListCode(*this);
    return 0;
}
int cUFEBC::mFillEDTypes() {
    if (codeTables().fillEDType && PQEDTYPE)
        codeTables().fillEDType(*this);
    return 0;
}
int cUFEBC::mFillDepositOpKinds() {
    if (codeTables().fillDepositOpKinds && PQDEPOSITOPKIND_F && PQDEPOSITOPKIND_A)
        codeTables().fillDepositOpKinds(*this);
    return 0;
}

EdDayList* cUFEBC::PQ(std::string_view typeName) {
    // Before the lock, not under it: the first run takes owner_ inside call_once, so a thread
    // waiting there with owner_ held would block the one doing the work.
    mInit();
    std::lock_guard<std::recursive_mutex> g(owner_);
    auto it = dayLists_.find(typeName);
    if (it != dayLists_.end())
        return it->second.get();
    // A type registered after this object was initialised gets its list on first use.
    const EdType* t = edRegistry().find(typeName);
    if (!t || !t->makeDayList)
        return nullptr;
    // The lock is still held since the lookup, so two threads cannot both make the list.
    return dayLists_.emplace(t->name, t->makeDayList(*t)).first->second.get();
}

// Goes through the name, the key of the day lists; an unregistered number gives null.
EdDayList* cUFEBC::PQ(int number) {
    const EdType* t = edRegistry().find(number);
    return t ? PQ(t->name) : nullptr;
}

// The lists are emptied, not removed, so pointers PQ() gave out stay valid; the records in them do
// not.
void cUFEBC::clearDayLists() {
    mInit();
    std::lock_guard<std::recursive_mutex> g(owner_);
    // Every list made so far (a type without one has nothing in the day); what a record owns
    // goes with it (vectors and shared blocks are values).
    for (auto& [name, l] : dayLists_)
        l->free();
}

// ---- Logs -------------------------------------------------------------------------------------

void cUFEBC::appendLog(Queue<tqUfebsLog>& trace, Queue<tqUfebsLog>* errors, int level,
                       std::string_view text) {
    // The line is prepared outside log_, which is held only for adding. Lines of different threads
    // may therefore stand slightly out of time order.
    const DateTime now = localNow();
    tqUfebsLog r;
    r.DATE = now.date;
    r.TIME = now.time;
    r.ERROR = level;
    if (level == 0 || !errors) {
        r.SZDESC = text;
        std::lock_guard<std::mutex> g(log_);
        trace.add(r);
        return;
    }
    // The error list's line is the trace's one with the current file after it: one value, the
    // file's name shared by the lines of the file.
    thread_local stext<255> file;
    // Per thread, so it needs no lock. It is assigned only when the name changes, which lets
    // successive lines of one file share the value.
    if (file.view() != SZCURRFILE.view())
        file = SZCURRFILE.view();
    // Copied before the text is set: both entries get the same date, time and level and differ
    // only in SZDESC.
    tqUfebsLog e = r;
    // "Bad tag  " with file "a.xml" stays as said in the trace and reads "Bad tag a.xml" in the
    // error list. The joined text is cut at 254 bytes: after 250 bytes of text there is room for
    // the blank and three bytes of the name.
    std::tie(r.SZDESC, e.SZDESC) = LogText::pair(text, file);
    std::lock_guard<std::mutex> g(log_);
    trace.add(r);
    errors->add(e);
}

// Takes no lock itself: the caller holds log_ for as long as it uses the list.
Queue<tqUfebsLog>* cUFEBC::logList(LogList which) const {
    switch (which) {
    case LogList::Trace:
        return PQTRACE.get();
    case LogList::Errors:
        return PQERROR.get();
    case LogList::XmlTrace:
        return PQXMLTRACE.get();
    case LogList::XmlErrors:
        return PQXMLERROR.get();
    }
    return nullptr;
}

// `from` counts from 0, so a reader can pass the number of lines it already has: with 10 records,
// 7 gives the last three and 10 gives none. The lines are copies, usable after the lock is gone.
std::vector<tqUfebsLog> cUFEBC::logLines(LogList which, std::size_t from) {
    mInit();
    std::lock_guard<std::mutex> g(log_);
    const Queue<tqUfebsLog>* q = logList(which);
    if (!q || from >= q->records())
        return {};
    const std::vector<tqUfebsLog>& items = q->items();
    return {items.begin() + static_cast<std::ptrdiff_t>(from), items.end()};
}

std::size_t cUFEBC::logRecords(LogList which) {
    mInit();
    std::lock_guard<std::mutex> g(log_);
    const Queue<tqUfebsLog>* q = logList(which);
    return q ? q->records() : 0;
}

void cUFEBC::clearLogs() {
    mInit();
    // One lock over all four lists, so no reader finds a trace emptied while its error list still
    // stands.
    std::lock_guard<std::mutex> g(log_);
    for (LogList l : {LogList::Trace, LogList::Errors, LogList::XmlTrace, LogList::XmlErrors})
        if (Queue<tqUfebsLog>* q = logList(l))
            q->free();
}

int cUFEBC::mXML_Log(int level, std::string_view text) {
    mInit();
    appendLog(*PQXMLTRACE, PQXMLERROR.get(), level, text);
    return 0;
}

// mXML_Log() with the arguments the other way round; trailing blanks go and the text is cut to the
// 254 bytes a LogText keeps.
int cUFEBC::mXML_LogStr(std::string_view text, int level) {
    text = trimRight(text);
    return mXML_Log(level, text.substr(0, 254));
}

int cUFEBC::mLog(int level, std::string_view text) {
    mInit();
    appendLog(*PQTRACE, PQERROR.get(), level, text);
    return 0;
}

int cUFEBC::mTrace(std::string_view text, int level) {
    text = trimRight(text);
    return mLog(level, text.substr(0, 254));
}

int cUFEBC::mXML_ClearLog() {
    mInit();
    std::lock_guard<std::mutex> g(log_);
    PQXMLTRACE->free();
    PQXMLERROR->free();
    return 0;
}

// With LTRACELEVEL 2, names of threshold 2 or less are logged and those of 3 are not. Level 0
// keeps them out of the error list.
int cUFEBC::mXML_Trace(std::string_view name, int threshold) {
    if (LTRACELEVEL >= threshold)
        mXML_Log(0, name);
    return 0;
}

// Kind 2 reports that the position should be on `element` but is on `tag`; any other kind reports
// a `tag` left unhandled inside `element`. Level 1 puts the line in both XML lists.
int cUFEBC::mXML_AddError(std::string_view element, int kind, std::string_view tag) {
    std::string s;
    if (kind == 2)
        s = "Указатель д.б. на " + std::string(element) + ". Текущее значение: \"" +
            std::string(tag) + "\"";
    else
        s = "Обработка " + std::string(element) + ". Тэг не обработан: \"" + std::string(tag) +
            "\"";
    return mXML_Log(1, s);
}

// ---- Dates and times ------------------------------------------------------------------------

int cUFEBC::mXML_DeformatDateTime(std::string_view text, int32_t& date, int32_t& time) {
    date = edParseDate(text.substr(0, 10));
    // The layout is yyyy-mm-ddThh:mm:ss: the time fills positions 11 to 18, so a text shorter than
    // 19 has none and gives 0.
    time = text.size() >= 19 ? edParseTime(text.substr(11, 8)) : 0;
    // The UTC marker may follow a fraction of a second ("...:30.123Z"): still UTC.
    std::size_t after = 19;
    if (text.size() > after && text[after] == '.') {
        ++after;
        // For a text ending in ":30.123Z" the scan passes the digits at 20 to 22 and stops on the
        // Z at 23.
        while (after < text.size() && text[after] >= '0' && text[after] <= '9')
            ++after;
    }
    // A time of 0 also stands for "no time", so it is not shifted. Without the Z the time stays as
    // written.
    if (time && text.size() > after && text[after] == 'Z')
        time += LTIMESHIFT;
    return 0;
}

// Kinds 2 and 4 both read a time, but only 2 takes it as UTC and adds the shift. An unknown kind
// gives 0, like a text that does not fit.
int32_t cUFEBC::mDeformatDT(std::string_view text, int kind) {
    switch (kind) {
    case 1:
        return edParseDate(text);
    case 2: {
        int32_t t = edParseTime(text);
        return t ? t + LTIMESHIFT : 0;
    }
    case 3: {
        // dd.mm.yyyy
        if (text.size() < 10 || text[2] != '.' || text[5] != '.')
            return 0;
        // Year, month and day are taken from positions 6, 3 and 0 and reordered to yyyy-mm-dd for
        // edParseDate().
        std::string iso = std::string(text.substr(6, 4)) + "-" + std::string(text.substr(3, 2)) +
                          "-" + std::string(text.substr(0, 2));
        return edParseDate(iso);
    }
    case 4:
        return edParseTime(text);
    default:
        return 0;
    }
}

// Positions count from 1; 0 is taken as the start.
std::size_t cUFEBC::mXML_FindTag(std::string_view name, const tqXML& q, std::size_t from) {
    return q.find(name, from ? from : 1);
}

// Without the marker the result is 0 and `name` is left untouched.
int cUFEBC::mGetFileNameFromText(std::string_view text, char* name, std::size_t cap) {
    static const std::string_view marker = "имя файла: ";
    const std::size_t m = text.find(marker);
    if (m == std::string_view::npos)
        return 0;
    const std::size_t start = m + marker.size();
    bool point = false;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        bool end =
            c == ' ' || c == '\r' || c == '\n' || c == '"' || c == '\'' || c == ',' || c == '\0';
        // The first point belongs to the name and a second one ends it, so a sentence's full stop
        // is left out: "имя файла: a.xml. " gives "a.xml".
        if (c == '.') {
            if (point)
                end = true;
            point = true;
        }
        if (end) {
            copyCut(name, cap, text.substr(start, i - start));
            return 1;
        }
    }
    return 1;
}

} // namespace tq
