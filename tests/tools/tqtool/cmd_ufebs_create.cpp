// ufebs-create TYPE --ini F --date yyyy-mm-dd [--test] [--set PATH=VALUE]...
//   A message created as the operator creates it, without windows: the dialogs take their
//   defaults, then the values set (paths as ufebs-parse prints them: "DepositOpTerms/ReqNum";
//   for ED240 also "Packets=N" (1 EPD, 2 ESID, 4 EID, 8 Cash), "Preview=1", "AsPacket=1",
//   "ExchangeTypeCode=D", "InquiryDate=yyyy-mm-dd"; for ED204 and ED408 "EDRefID/EDNo",
//   "EDRefID/EDDate", "EDRefID/EDAuthor" name the message answered), every question answered
//   with its default; the request forms (ED801, ED804, ED806) take "PROMPT=VALUE" by their
//   prompts, the cash order ED462 paths. The day is loaded first, so a number already in the
//   day's folders is not drawn again. For ED274 and ED276 "EDRefID/..." names the day's
//   payment (ED274) or recall ED275 (ED276), "InfoCode=N" is the ED276 answer chosen; for
//   ED243_V2 "EDFieldList=NO:VALUE" adds a row of the field list. Prints the handed-over file as it
//   was handed over (its own code page); exits 1 when nothing was handed over. ED503 takes the
//   MT text of "--mt FILE" whole into its one container. ED462 takes "CreatorInfo=POST|NAME"
//   as a row of its compilers; ED244 and ED244_V2 answer the day's ED243 named by "EDRefID/..."
//   (the answer's values by element name, "F" the details ticked); ED464 recalls the day's
//   ED462 named by "EDRefID/..."; ED512 takes "ReceiveAll=1", ED540, ED542 and ED573 their
//   values by path (ED542's "EDRefID/..." too). A message the program's check refuses is not
//   handed over: the check's text is on standard error.
// ufebs-create ED214 --ini F --date yyyy-mm-dd --receiver UIS --acpt CODE --sumpt KOPECKS
//              [--acptsum KOPECKS] [--violation TEXT] --initial NO/yyyy-mm-dd/AUTHOR [--no N] OUT
//   "Создание ED214" with the window's fields (cmd_ufebs_service.cpp).
#include "shell/program.h"
#include "tool.h"

#include "platform/codepage.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/financial/fin_family.h"
#include "ufebs/financial/fin_swift_records.h"
#include "ufebs/financial/fin_swift_windows.h"
#include "ufebs/financial/fin_windows.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/info/cash_windows.h"
#include "ufebs/info/ed462.h"
#include "ufebs/info/ed4xx.h"
#include "ufebs/info/info_windows.h"
#include "ufebs/service/svc_ed243_form.h"
#include "ufebs/service/svc_service.h"
#include "ufebs/workplace/ed244_answer.h"
#include "ufebs/workplace/workplace_day.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

int tqtoolCreateED503(tq::cUFEBC& u, const std::string& mtFile,
                      const std::vector<std::pair<std::string, std::string>>& sets);

namespace {

using Sets = std::vector<std::pair<std::string, std::string>>;

// Sets a value of a record by the element names of its table; false when no row has the path.
bool setPath(const tq::EdTable& t, void* rec, std::string_view path, const std::string& value) {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const tq::EdField& f : t.fields) {
        if (head != f.xml)
            continue;
        char* at = static_cast<char*>(rec) + f.offset;
        if (slash != std::string_view::npos) {
            if (f.kind != tq::EdKind::Block)
                continue;
            return setPath(*f.nested, at, path.substr(slash + 1), value);
        }
        int32_t v = 0;
        switch (f.kind) {
        case tq::EdKind::Text:
        case tq::EdKind::TextNum:
            tq::copyCut(at, f.cap, value);
            return true;
        case tq::EdKind::Whole:
            v = tq::edParseWhole(value);
            break;
        case tq::EdKind::Date:
            v = tq::edParseDate(value);
            break;
        case tq::EdKind::Time:
        case tq::EdKind::TimeShift:
            v = tq::edParseTime(value);
            break;
        case tq::EdKind::Amount: {
            int64_t k = 0;
            for (char c : value)
                if (c >= '0' && c <= '9')
                    k = k * 10 + (c - '0');
            std::memcpy(at, &k, sizeof k);
            return true;
        }
        default:
            return false;
        }
        std::memcpy(at, &v, sizeof v);
        return true;
    }
    return false;
}

// The dialogs without windows: their defaults, then the values set.
struct ScriptedDialogs : tq::InfoWindows {
    Sets sets;
    bool failed = false;
    void apply(const tq::EdTable& t, void* rec) {
        for (const auto& [k, v] : sets)
            if (k.compare(0, 8, "EDRefID/") != 0 && !setPath(t, rec, k, v)) {
                std::fprintf(stderr, "ufebs-create: no field %s\n", tqtool::shown(k).c_str());
                failed = true;
            }
    }
    int createED240(tq::cUFEBC&, tq::Ed240Form& f) override {
        for (const auto& [k, v] : sets) {
            if (k == "Packets") {
                const int bits = std::atoi(v.c_str());
                for (int i = 0; i < 4; ++i)
                    f.PACKET[i] = bits & (1 << i);
            } else if (k == "Preview")
                f.PREVIEW = v == "1";
            else if (k == "AsPacket")
                f.ASPACKET = v == "1";
            else if (k == "ExchangeTypeCode")
                f.EXCHANGETYPECODE = v;
            else if (k == "InquiryDate")
                f.INQUIRYDATE = tq::edParseDate(v);
            else
                failed = true;
        }
        return failed ? 0 : 1;
    }
    int createED242(tq::cUFEBC&, tq::Ed242List& l) override {
        l.reconcile();
        return 1;
    }
    int editED408(tq::cUFEBC&, tq::gED408& r) override {
        apply(tq::tED408(), &r);
        return failed ? 0 : 1;
    }
    int editED431(tq::cUFEBC&, tq::gED431& r, tq::Ed431Form&) override {
        apply(tq::tED431(), &r);
        return failed ? 0 : 1;
    }
};

// The service messages' windows: the answer code from "InfoCode", the creation dialogs take
// the values set once and then close.
struct ScriptedService final : tq::SvcWindows {
    explicit ScriptedService(ScriptedDialogs& d) : d(d) {}
    int pickED276Answer() override {
        for (const auto& [k, v] : d.sets)
            if (k == "InfoCode")
                return std::atoi(v.c_str());
        return 1;
    }
    template <class T> int once(const tq::EdTable& t, T& r) {
        if (done++)
            return 0;
        for (const auto& [k, v] : d.sets)
            if (k.compare(0, 8, "EDRefID/") != 0 && !setPath(t, &r, k, v))
                d.failed = true;
        return d.failed ? 0 : 1;
    }
    int editED274(tq::cUFEBC&, tq::gED274& r,
                  const std::vector<std::pair<std::string, std::string>>&) override {
        return once(tq::tED274(), r);
    }
    int editED243v2(tq::cUFEBC&, tq::Ed243v2Form& form) override {
        tq::gED243_v2& r = form.REC;
        // "EDFieldList=NO:VALUE" adds a marked row of the field list; every detail set is
        // ticked, as the operator ticks what he fills.
        for (const auto& [k, v] : d.sets)
            if (k == "EDFieldList" && !done) {
                tq::tqEDFieldList f;
                f.FIELDNO = v.substr(0, v.find(':'));
                f.FIELDVALUE = v.find(':') == std::string::npos ? "" : v.substr(v.find(':') + 1);
                r.GEDDEFINEREQUESTINFO.PQEDFIELDLIST.push_back(f);
            }
        std::erase_if(d.sets, [](const auto& kv) { return kv.first == "EDFieldList"; });
        const int rc = once(tq::tED243_v2(), r);
        const auto& q = r.GEDDEFINEREQUESTINFO;
        using F = tq::Ed243v2Form;
        form.CHECK[F::AccDocNo] |= !q.ACCDOCNO.empty();
        form.CHECK[F::AccDocDate] |= q.ACCDOCDATE != 0;
        form.CHECK[F::PayerAcc] |= !q.PAYERACC.empty();
        form.CHECK[F::PayerName] |= !q.PAYERNAME.empty();
        form.CHECK[F::PayeeAcc] |= !q.PAYEEACC.empty();
        form.CHECK[F::PayeeName] |= !q.PAYEENAME.empty();
        form.CHECK[F::Sum] |= q.SUM.v != 0;
        form.CHECK[F::Text] |= !q.EDDEFINEREQUESTTEXT.empty();
        return rc;
    }
    ScriptedDialogs& d;
    int done = 0;
};

// The request and cash forms without windows: each takes its defaults, then the values set by
// its prompt ("Код запроса:=SIRR"); the cash order ED462 takes the values set by path; the send
// view is accepted.
struct ScriptedCash final : tq::InfoCashWindows {
    explicit ScriptedCash(ScriptedDialogs& d) : d(d) {}
    int view(tq::cUFEBC&, tq::InfoViewModel&) override { return 1; }
    int form(tq::cUFEBC&, tq::InfoFormModel& m) override {
        for (const auto& [k, v] : d.sets) {
            if (k.compare(0, 8, "EDRefID/") == 0)
                continue;
            bool found = false;
            for (tq::InfoFormRow& r : m.rows)
                if (r.value && r.kind != tq::InfoFormRow::Show && r.prompt == k) {
                    *r.value = v;
                    found = true;
                }
            if (!found) {
                std::fprintf(stderr, "ufebs-create: no field %s\n", tqtool::shown(k).c_str());
                d.failed = true;
            }
        }
        return d.failed ? 0 : 1;
    }
    int editED462(tq::cUFEBC&, tq::gED462& r, tq::Ed462Choices&) override {
        // "CreatorInfo=POSITION|FIO" adds a compiler, as the operator adds a row of the list.
        for (const auto& [k, v] : d.sets)
            if (k == "CreatorInfo") {
                tq::gCreatorInfo c;
                c.POSITION = v.substr(0, v.find('|'));
                c.FIO = v.find('|') == std::string::npos ? "" : v.substr(v.find('|') + 1);
                r.PQCREATORINFO.push_back(c);
            }
        std::erase_if(d.sets, [](const auto& kv) { return kv.first == "CreatorInfo"; });
        d.apply(tq::tED462(), &r);
        return d.failed ? 0 : 1;
    }
    ScriptedDialogs& d;
};

// The financial messages' creation windows: the values set (every path, the reference of an
// ED542 too) into the record, then "Создать" once; "ReceiveAll=1" is the ED512 pop-up item
// "получать все от всех". The pickers pick nothing.
struct ScriptedFin final : tq::FinWindows, tq::FinSwiftWindows {
    explicit ScriptedFin(ScriptedDialogs& d) : d(d) {}
    bool put(const tq::EdTable& t, void* rec) {
        for (const auto& [k, v] : d.sets)
            if (k != "ReceiveAll" && !setPath(t, rec, k, v)) {
                std::fprintf(stderr, "ufebs-create: no field %s\n", tqtool::shown(k).c_str());
                d.failed = true;
            }
        return !d.failed;
    }
    int selectListCA(const std::vector<tq::tqListCA>&, int) override { return -1; }
    int selectED5xx(tq::FinSelectModel&) override { return -1; }
    int viewED574(tq::FinED574Model&) override { return 0; }
    int selectSWIFTBIC(tq::FinSwiftSearchModel&) override { return -1; }
    int createED573(tq::FinED573Model& m) override {
        return put(tq::tED573(), &m.rec) ? m.create() : 0;
    }
    int createED512(tq::FinED512Model& m) override {
        for (const auto& [k, v] : d.sets)
            if (k == "ReceiveAll" && v == "1")
                m.receiveAll();
        return put(tq::tED512(), &m.rec) ? m.create() : 0;
    }
    int createED503(tq::cUFEBC&, tq::Ed503Composition&) override { return 0; }
    int editMTRecord(tq::cUFEBC&, tq::tqSWIFTContainer&, int) override { return 0; }
    int selectMTTemplate(tq::cUFEBC&,
                         const std::function<std::vector<tq::MtTemplateFile>()>&,
                         const std::function<bool(const tq::MtTemplateFile&)>&) override {
        return 0;
    }
    int templateForm(tq::cUFEBC&, bool, int32_t&, int64_t&) override { return 0; }
    int createED540(tq::cUFEBC&, tq::gED540& r) override {
        return done++ ? 0 : put(tq::tED540(), &r) ? 1 : 0;
    }
    int createED542(tq::cUFEBC&, tq::gED542& r) override {
        return done++ ? 0 : put(tq::tED542(), &r) ? 1 : 0;
    }
    ScriptedDialogs& d;
    int done = 0;
};

// The ED244 answer dialog: the answer's values by their element names, the details ticked
// ("F" the presence mask), then "Создать" of the day's format.
struct ScriptedEd244 final : tq::Ed244Windows {
    explicit ScriptedEd244(ScriptedDialogs& d) : d(d) {}
    int answerWindow(tq::cUFEBC& u, int ver, tq::tqED244Answer& a) override {
        for (const auto& [k, v] : d.sets) {
            if (k.compare(0, 8, "EDRefID/") == 0)
                continue;
            if (k == "EDDefineAnswerCode")
                a.EDDEFINEANSWERCODE = v;
            else if (k == "EDDefineRequestCode")
                a.EDDEFINEREQUESTCODE = v;
            else if (k == "EDReceiver")
                a.EDRECEIVER = v;
            else if (k == "AccDocNo")
                a.ACCDOCNO = v;
            else if (k == "AccDocDate")
                a.ACCDOCDATE = tq::edParseDate(v);
            else if (k == "Purpose")
                a.PURPOSE = v;
            else if (k == "EDDefineAnswerText")
                a.EDDEFINEANSWERTEXT = v;
            else if (k == "F")
                a.F = std::atoi(v.c_str());
            else {
                std::fprintf(stderr, "ufebs-create: no field %s\n", tqtool::shown(k).c_str());
                d.failed = true;
            }
        }
        if (d.failed)
            return 0;
        return ver == 1 ? tq::Ed244Answer::createV1(u, a) : tq::Ed244Answer::createV2(u, a);
    }
    ScriptedDialogs& d;
};

ScriptedDialogs* gDialogs = nullptr;
std::string gMtFile; // ED503: the MT text of its one container (cmd_ufebs_mt.cpp)
std::string gHanded;

// The hand-over of the creation: the text as it leaves, kept to be printed.
int capture(tq::cUFEBC&, std::string& text, int32_t&, int32_t, std::string_view, std::string_view) {
    gHanded += text;
    return 1;
}

int ufebsCreate(const tqtool::Args& a) {
    if (a.empty())
        return tqtool::usageError("ufebs-create");
    if (a[0] == "ED501")
        return tqtool::ufebsCreateLetter(a);
    const std::string type = a[0];
    if (type == "ED214")
        return tqtool::ufebsCreateED214(a);
    if (type == "ED501")
        return tqtool::ufebsCreateLetter(a);
    std::string ini, date;
    bool test = false;
    ScriptedDialogs dialogs;
    for (std::size_t i = 1; i < a.size(); ++i) {
        if (a[i] == "--ini" && i + 1 < a.size())
            ini = a[++i];
        else if (a[i] == "--date" && i + 1 < a.size())
            date = a[++i];
        else if (a[i] == "--test")
            test = true;
        else if (a[i] == "--mt" && i + 1 < a.size())
            gMtFile = a[++i];
        else if (a[i] == "--set" && i + 1 < a.size()) {
            const std::string kv = a[++i];
            const std::size_t eq = kv.find('=');
            if (eq == std::string::npos)
                return tqtool::usageError("ufebs-create");
            dialogs.sets.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        } else
            return tqtool::usageError("ufebs-create");
    }
    const int32_t d = tq::edParseDate(date);
    if (ini.empty() || !d)
        return tqtool::usageError("ufebs-create");
    if (!tqtool::haveSettingsFile("ufebs-create", ini))
        return 1;
    tq::assembleUfebs();
    tq::cUFEBC u;
    u.INIFILE = ini;
    u.mInit();
    u.FSVK_TEST = test ? 1 : 0;
    u.mReadINI();
    tqtool::loadDayToCreate(u, d);
    gDialogs = &dialogs;
    tq::InfoWindows* before = tq::InfoWindows::bind(&dialogs);
    ScriptedCash cash(dialogs);
    tq::InfoCashWindows* cashBefore = tq::InfoCashWindows::bind(&cash);
    ScriptedService service(dialogs);
    tq::SvcWindows* serviceBefore = tq::SvcWindows::bind(&service);
    tq::EdHandOverFn handOver = tq::setEdHandOver(&capture);
    ScriptedEd244 ed244(dialogs);
    tq::Ed244Windows* ed244Before = tq::Ed244Windows::bind(&ed244);
    ScriptedFin fin(dialogs);
    tq::FinWindows* finBefore = type == "ED503" ? nullptr : tq::FinWindows::bind(&fin);
    tq::FinSwiftWindows* swiftBefore = type == "ED503" ? nullptr : tq::FinSwiftWindows::bind(&fin);

    const tq::EdType* t = tq::edRegistry().find(type);
    int r = 0;
    if (type == "ED503") {
        r = tqtoolCreateED503(u, gMtFile, dialogs.sets);
    } else if (!t || !t->create) {
        std::fprintf(stderr, "ufebs-create: %s has no creation\n", tqtool::shown(type).c_str());
    } else {
        // The message a recall or an answer names.
        // An answer ED244 names its request ED243, ED464 its cash order ED462.
        const char* named = type.rfind("ED244", 0) == 0 ? "ED243"
                            : type == "ED464"           ? "ED462"
                                                        : "ED204";
        tq::EdAny from = tq::edRegistry().make(named);
        bool refers = false;
        for (const auto& [k, v] : dialogs.sets)
            if (k.compare(0, 8, "EDRefID/") == 0) {
                refers = true;
                if (!setPath(*from.type->table, from.rec.get(), k.substr(8), v))
                    dialogs.failed = true;
            }
        // The order recalled is the day's own, as the cash list hands it over.
        if (type == "ED464" && refers)
            if (auto* orders = u.PQof<tq::gED462>("ED462")) {
                const auto& key = *static_cast<const tq::gED462*>(from.rec.get());
                for (const tq::gED462& o : *orders)
                    if (o.EDNO == key.EDNO && o.EDDATE == key.EDDATE &&
                        o.EDAUTHOR.view() == key.EDAUTHOR.view())
                        *static_cast<tq::gED462*>(from.rec.get()) = o;
            }
        if (!dialogs.failed)
            r = tq::edRegistry().create(u, type, refers ? &from : nullptr);
    }
    tq::InfoWindows::bind(before);
    tq::InfoCashWindows::bind(cashBefore);
    tq::SvcWindows::bind(serviceBefore);
    tq::setEdHandOver(handOver);
    tq::Ed244Windows::bind(ed244Before);
    if (type != "ED503") {
        tq::FinWindows::bind(finBefore);
        tq::FinSwiftWindows::bind(swiftBefore);
    }
    if (r <= 0 || gHanded.empty() || dialogs.failed) {
        std::fprintf(stderr, "ufebs-create: nothing was handed over (result %d)\n", r);
        return 1;
    }
    tqtool::writeOut(gHanded);
    return 0;
}

tqtool::Register ufebsCreateCmd1{
    "ufebs-create",
    "ufebs-create TYPE --ini F --date yyyy-mm-dd [--test] [--mt FILE] [--set PATH=VALUE]...\n"
    "  tqtool ufebs-create ED214 --ini F --date yyyy-mm-dd --receiver UIS --acpt CODE "
    "--sumpt KOPECKS [--acptsum KOPECKS] [--violation TEXT] "
    "--initial NO/yyyy-mm-dd/AUTHOR [--no N] OUT",
    ufebsCreate};

} // namespace

namespace tqtool {

bool setRecordPath(const tq::EdTable& t, void* rec, std::string_view path,
                   const std::string& value) {
    return setPath(t, rec, path, value);
}

void loadDayToCreate(tq::cUFEBC& u, int32_t date) {
    // The day is loaded before any number is drawn, as the workplace does: a message already in
    // the day's folders keeps its number to itself.
    tq::WorkplaceDay::mSetEDNoRanges(u, date);
    tq::DayBase(u).mLoadDay(date);
    u.LDATE = date;
    // The bank's participant code as the day load makes it from its BIC.
    if (u.SZCODE.empty() && u.SZBIC.size() >= 9)
        u.SZCODE = std::string(u.SZBIC.view().substr(2, 7)) + "000";
    if (u.SZCURRPATH.empty()) {
        std::string folders;
        u.mMaskPathAnyRace(u.FSVK_TEST ? u.SZPATHMASK_SVK_TEST.view() : u.SZPATHMASK.view(), date,
                           folders);
        u.SZCURRPATH = folders.substr(0, folders.find('|'));
    }
}

} // namespace tqtool
