// The ED8xx requests and answers: writers, creations, views, linkings and the day's rows.
#include "ufebs/info/ed8xx.h"

#include "platform/field_checks.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/info/cash_windows.h"
#include "ufebs/info/ed7xx.h"
#include "ufebs/info/info_common.h"
#include "ufebs/info/info_type.h"
#include "ufebs/info/info_view.h"

#include <string>

namespace tq {

// Sets XMLNS on the caller's own record before the table-driven writer runs, so r changes and a
// const record has to be copied first, as writerOf does. The 1 returned is fixed and tells nothing
// about what was written.
int mED801_2_XML(cUFEBC& u, std::string& buf, int level, gED801& r) {
    r.XMLNS = "urn:cbr-ru:ed:v2.0";
    edWriteMessage(u, tED801(), &r, buf, level);
    return 1;
}
int mED804_2_XML(cUFEBC& u, std::string& buf, int level, gED804& r) {
    r.XMLNS = "urn:cbr-ru:ed:v2.0";
    edWriteMessage(u, tED804(), &r, buf, level);
    return 1;
}
int mED806_2_XML(cUFEBC& u, std::string& buf, int level, gED806& r) {
    r.XMLNS = "urn:cbr-ru:ed:v2.0";
    edWriteMessage(u, tED806(), &r, buf, level);
    return 1;
}

// ---- Creations --------------------------------------------------------------------------------

namespace {

// LDATE 0 stands for no open day. The defaults copy LDATE into the request's date, so the four
// creations below ask this before they build anything and return 0 on false, with the user already
// told.
bool dayLoaded(cUFEBC& u, const char* caller) {
    if (u.LDATE != 0)
        return true;
    message(caller, "День не загружен", Icon::None, BtnOk, BtnOk);
    return false;
}

// The key rows every request's creation form starts with, bound to their texts.
struct KeyRows {
    // Form rows hold pointers to these three strings, not copies. The object must outlive the form
    // call and must not be moved once add() has run.
    std::string author, date, no;
    template <class T>
    explicit KeyRows(const T& r)
        : author(r.EDAUTHOR.str()), date(edDateText(r.EDDATE)), no(std::to_string(r.EDNO)) {}
    // "EDAuthor:" with the author's name, "EDDate:" with its weekday, "EDNo:".
    template <class T> void add(std::vector<InfoFormRow>& rows, const T& r) {
        rows.push_back({InfoFormRow::Show, "EDAuthor:", &author, r.SZEDAUTHOR.str()});
        rows.push_back({InfoFormRow::Show, "EDDate:", &date, infoWeekday(r.EDDATE)});
        rows.push_back({InfoFormRow::Show, "EDNo:", &no});
    }
};

// The participant's BIC and account the request is about.
constexpr const char* kBicPrompt = "БИК Участника, по счету которого производится запрос:";

// Both texts come in by reference because their addresses are stored in the rows: they have to
// live until the form returns.
void bicAccRows(std::vector<InfoFormRow>& rows, std::string& bic, std::string& acc) {
    rows.push_back({InfoFormRow::Edit, kBicPrompt, &bic, {}, {}, 10});
    rows.push_back(
        {InfoFormRow::Edit, "Номер счета, по которому производится запрос", &acc, {}, {}, 20});
}

// A BIC typed is one the request can carry (nine digits): a wrong one is refused in the form,
// which stays open with what was typed, never after it closed.
std::pair<std::string, std::string> bicTyped(const std::string& bic) {
    // An empty BIC passes, and an empty pair means no complaint.
    if (bic.empty())
        return {};
    // checks::bic gives the reason, or an empty text when it has no objection. The first half of
    // the pair is the same constant that labels the row, so the complaint names its field.
    if (std::string why = checks::bic(kBicPrompt, bic); !why.empty())
        return {kBicPrompt, why};
    return {};
}

} // namespace

// Overwrites the whole record, so anything the caller had put in r is lost. The result asks for
// full information (FIRR) on the bank's own BIC and correspondent account, with the pool flag off.
void mED801Defaults(cUFEBC& u, gED801& r) {
    r = gED801{};
    r.XMLNS = "urn:cbr-ru:ed:v2.0";
    r.EDNO = infoFreeEDNo(u);
    r.EDDATE = u.LDATE;
    r.EDAUTHOR = u.SZCODE.view().substr(0, 10);
    r.INFOTYPECODE = "FIRR";
    r.POOLINFOFLAG = "0";
    r.BIC = u.SZBIC.view().substr(0, 10);
    r.ACCOUNT = u.SZCORRACC.view().substr(0, 20);
    // Has to follow the EDAUTHOR assignment, since the name is looked up by the code just stored.
    r.SZEDAUTHOR = DayServices::nameByUIS(u, r.EDAUTHOR.view());
}

// Resets r first, like the ED801 defaults. QUEUETYPE stays as the fresh record has it, and the
// flag for orders awaiting settlement starts at 1.
void mED804Defaults(cUFEBC& u, gED804& r) {
    r = gED804{};
    r.XMLNS = "urn:cbr-ru:ed:v2.0";
    r.EDNO = infoFreeEDNo(u);
    r.EDDATE = u.LDATE;
    r.EDAUTHOR = u.SZCODE.view().substr(0, 10);
    r.POOLINFOFLAG = "0";
    r.BIC = u.SZBIC.view().substr(0, 10);
    r.ACC = u.SZCORRACC.view().substr(0, 20);
    r.INCLUDEWAITFORSETTLEMENTFLAG = "1";
    r.SZEDAUTHOR = DayServices::nameByUIS(u, r.EDAUTHOR.view());
}

// The starting request is PROF, the participant profile, for the bank's own UIS; the participant's
// BIC is not set.
void mED806Defaults(cUFEBC& u, gED806& r) {
    r = gED806{};
    r.XMLNS = "urn:cbr-ru:ed:v2.0";
    r.EDNO = infoFreeEDNo(u);
    r.EDDATE = u.LDATE;
    r.EDAUTHOR = u.SZCODE.view().substr(0, 10);
    r.REQUESTCODE = "PROF";
    r.GPARTICIPANTID.UID = u.SZCODE.view().substr(0, 10);
    r.SZEDAUTHOR = DayServices::nameByUIS(u, r.EDAUTHOR.view());
}

// The route without a window: the defaults go to infoHandOver unchanged. ED801 must already be
// registered, because the pointer from find() is dereferenced at once.
int mCreateED801_FIRR(cUFEBC& u) {
    if (!dayLoaded(u, "Создание ED801"))
        return 0;
    gED801 r;
    mED801Defaults(u, r);
    return infoHandOver(u, *edRegistry().find("ED801"), &r, "Создание ED801");
}

// Builds the defaults, lets the user edit them as texts, and writes the texts back before the
// hand-over. Returns 0 for no day or a form not accepted, UFEBS_NOT_AVAILABLE when no windows are
// bound, otherwise the result of infoHandOver. The ED804 and ED806 creations follow the same
// course.
int mCreateED801(cUFEBC& u) {
    if (!dayLoaded(u, "Создание ED801"))
        return 0;
    InfoCashWindows* w = InfoCashWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    gED801 r;
    mED801Defaults(u, r);
    KeyRows key(r);
    // The rows bind to these strings and not to the record. They start from the default values, so
    // a form accepted untouched asks for the same as mCreateED801_FIRR.
    std::string code = r.INFOTYPECODE.str(), pool = "0", bic = r.BIC.str(), acc = r.ACCOUNT.str();
    InfoFormModel m;
    m.title = "Создание ED801";
    key.add(m.rows, r);
    m.rows.push_back(
        {InfoFormRow::Drop,
         "Код запроса:",
         &code,
         {},
         {{"FIRR", "FIRR - Полная информация"}, {"SIRR", "SIRR - Краткая информация"}}});
    m.rows.push_back({InfoFormRow::Check, "по всем счетам пула", &pool});
    bicAccRows(m.rows, bic, acc);
    // Captured by reference so that each check sees the text as typed at that moment, not the
    // default.
    m.check = [&bic] { return bicTyped(bic); };
    // Only 1 means accepted. With any other result the edited texts are dropped and nothing is
    // handed over.
    if (w->form(u, m) != 1)
        return 0;
    r.INFOTYPECODE = code;
    // Anything other than "1" becomes "0", so the flag can take just these two values.
    r.POOLINFOFLAG = pool == "1" ? "1" : "0";
    r.BIC = bic;
    r.ACCOUNT = acc;
    return infoHandOver(u, *edRegistry().find("ED801"), &r, "Создание ED801");
}

int mCreateED804(cUFEBC& u) {
    if (!dayLoaded(u, "Создание ED804"))
        return 0;
    InfoCashWindows* w = InfoCashWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    gED804 r;
    mED804Defaults(u, r);
    Queue<tqPickCode> pick;
    u.mFillCodeList(pick, kQueueType);
    std::vector<std::pair<std::string, std::string>> queues;
    for (const tqPickCode& p : pick)
        queues.emplace_back(p.SZCODE.str(), p.SZTEXT.str());
    // Its empty code equals the starting value of queue, so a form accepted untouched leaves the
    // request with an empty QUEUETYPE.
    queues.emplace_back("", "Пусто");
    KeyRows key(r);
    // pool and wait repeat the values mED804Defaults puts in the record. Change them together, or
    // the form will open with other flags than the defaults hold.
    std::string queue, pool = "0", wait = "1", bic = r.BIC.str(), acc = r.ACC.str();
    InfoFormModel m;
    m.title = "Создание ED804";
    key.add(m.rows, r);
    m.rows.push_back(
        {InfoFormRow::Drop, "Тип очереди, для которой осуществляется запрос", &queue, {}, queues});
    m.rows.push_back({InfoFormRow::Check, "по всем счетам пула", &pool});
    m.rows.push_back(
        {InfoFormRow::Check,
         "включать в ЭС-ответ информации о распоряжениях, ожидающих исполнения в рейсе", &wait});
    bicAccRows(m.rows, bic, acc);
    m.check = [&bic] { return bicTyped(bic); };
    if (w->form(u, m) != 1)
        return 0;
    r.QUEUETYPE = queue;
    r.POOLINFOFLAG = pool == "1" ? "1" : "0";
    r.INCLUDEWAITFORSETTLEMENTFLAG = wait == "1" ? "1" : "0";
    r.BIC = bic;
    r.ACC = acc;
    return infoHandOver(u, *edRegistry().find("ED804"), &r, "Создание ED804");
}

int mCreateED806(cUFEBC& u) {
    if (!dayLoaded(u, "Создание ED806"))
        return 0;
    InfoCashWindows* w = InfoCashWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    gED806 r;
    mED806Defaults(u, r);
    KeyRows key(r);
    std::string code = r.REQUESTCODE.str(), uid = r.GPARTICIPANTID.UID.str();
    InfoFormModel m;
    m.title = "Создание ED806";
    key.add(m.rows, r);
    m.rows.push_back({InfoFormRow::Drop,
                      "Вид запроса информации.:",
                      &code,
                      {},
                      {{"FIRR", "FIRR - Запрос полного Справочника БИК"},
                       {"SIRR", "SIRR - Запрос изменений в Справочнике БИК"},
                       {"PROF", "PROF - Запрос Профиля Участника"}}});
    // The name is looked up while the form is being built, for the UIS it opens with; the model
    // holds it as a plain text, not bound to uid.
    m.rows.push_back({InfoFormRow::Edit,
                      "УИС Профиля Участника:",
                      &uid,
                      DayServices::nameByUIS(u, uid).substr(0, 64),
                      {},
                      10});
    // The return type is spelled out because the braced returns give the compiler nothing to
    // deduce it from. As with the BIC, an empty UIS passes and a wrong one is reported under its
    // row's label.
    m.check = [&uid]() -> std::pair<std::string, std::string> {
        constexpr const char* kUid = "УИС Профиля Участника:";
        if (uid.empty())
            return {};
        if (std::string why = checks::uis(kUid, uid); !why.empty())
            return {kUid, why};
        return {};
    };
    if (w->form(u, m) != 1)
        return 0;
    r.REQUESTCODE = code;
    r.GPARTICIPANTID.UID = uid;
    return infoHandOver(u, *edRegistry().find("ED806"), &r, "Создание ED806");
}

// ---- Linkings ---------------------------------------------------------------------------------

namespace {

// Gives each request its reply by searching the day's answers first and the ED201 refusals second.
// A message belongs to a request when the reference it carries has the same number, date and
// author. Either reply list may be null and is then skipped. The result is 0 in every case.
template <class Req, class Ans>
int linkRequests(cUFEBC& u, const char* reqType, const char* ansType, int ansNo,
                 const char* received) {
    auto* reqs = u.PQof<Req>(reqType);
    if (!reqs)
        return 0;
    auto* answers = u.PQof<Ans>(ansType);
    auto* refusals = u.PQof<gED201>("ED201");
    for (Req& r : *reqs) {
        // Cleared first, so that linking again leaves no reply from an earlier run on a request
        // that now has none.
        r.GREPLY = gReply8xx{};
        const std::string_view author = r.EDAUTHOR.view().substr(0, 10);
        bool found = false;
        if (answers)
            for (const Ans& a : *answers) {
                // The three parts form the key together; a match on the number alone could attach
                // the reply to another author's or another day's request.
                if (a.GINITIALED.EDNO != r.EDNO || a.GINITIALED.EDDATE != r.EDDATE ||
                    a.GINITIALED.EDAUTHOR.view() != author)
                    continue;
                r.GREPLY.TYPE = ansNo;
                r.GREPLY.ANNOTATION = received;
                // The reference names the answer, not the request, because the view's button opens
                // what is stored here. For ED801 number 7 answered by ED802 number 31, TYPE
                // becomes 802 and GEDREF.EDNO 31.
                r.GREPLY.GEDREF.EDNO = a.EDNO;
                r.GREPLY.GEDREF.EDDATE = a.EDDATE;
                r.GREPLY.GEDREF.EDAUTHOR = a.EDAUTHOR.view().substr(0, 10);
                found = true;
                // The first answer in list order wins; later ones that name the same request are
                // ignored.
                break;
            }
        // An answer outranks a refusal: the ED201 list is searched just for requests still without
        // a reply.
        if (found || !refusals)
            continue;
        for (const gED201& a : *refusals) {
            if (a.GEDREFID.EDNO != r.EDNO || a.GEDREFID.EDDATE != r.EDDATE ||
                a.GEDREFID.EDAUTHOR.view() != author)
                continue;
            // A refusal carries the ED201's own annotation, so its reason shows where an answer
            // has the fixed text.
            r.GREPLY.TYPE = 201;
            r.GREPLY.ANNOTATION = a.ANNOTATION.view();
            r.GREPLY.GEDREF.EDNO = a.EDNO;
            r.GREPLY.GEDREF.EDDATE = a.EDDATE;
            r.GREPLY.GEDREF.EDAUTHOR = a.EDAUTHOR.view();
            break;
        }
    }
    return 0;
}

} // namespace

// The last two arguments become TYPE and ANNOTATION of the reply. The number is not derived from
// the type name, so keep the two in step.
int mLinkAnswersED801(cUFEBC& u) {
    return linkRequests<gED801, gED802>(u, "ED801", "ED802", 802, "Получен ответ ED802");
}
int mLinkAnswersED804(cUFEBC& u) {
    return linkRequests<gED804, gED805>(u, "ED804", "ED805", 805, "Получен ответ ED805");
}
int mLinkAnswersED806(cUFEBC& u) {
    return linkRequests<gED806, gED808>(u, "ED806", "ED808", 808, "Получен ответ ED808");
}

// ---- The "7xx8xx" rows ------------------------------------------------------------------------

namespace {

// Appends one row for each message of type T and leaves rows already in out alone. The common
// columns are filled here; desc runs last, so besides the description columns it may read or
// replace a common one, as the ED802 caller does with the type text.
template <class T, class Desc>
void rows8(cUFEBC& u, const char* type, Desc desc, std::vector<tq8Row>& out) {
    auto* l = u.PQof<T>(type);
    if (!l)
        return;
    std::string typeText;
    u.mGetEDTypeText(type, typeText);
    // Both codes are cut to ten characters before they are compared, so a longer text in one of
    // them does not make an own message look received.
    const std::string_view own = u.SZCODE.view().substr(0, 10);
    for (const T& m : *l) {
        tq8Row row;
        row.EDNO = m.EDNO;
        row.EDDATE = m.EDDATE;
        row.EDAUTHOR = m.EDAUTHOR.view().substr(0, 10);
        const bool sent = row.EDAUTHOR.view() == own;
        // Direction is read from the author alone. The own code gives FINOUT 2 and style 1 (sent),
        // any other author FINOUT 1 and style 2 (received). The two numberings run opposite ways,
        // so one cannot stand in for the other.
        row.FINOUT = sent ? 2 : 1;
        const int style = sent ? 1 : 2;
        for (int32_t* s : {&row.LSTYLE01, &row.LSTYLE02, &row.LSTYLE03, &row.LSTYLE04,
                           &row.LSTYLE05, &row.LSTYLE06, &row.LSTYLE07})
            *s = style;
        // The bank column names the other side: the receiver of a sent message, the author of a
        // received one.
        row.SZBANK2 = DayServices::nameByUIS(u, sent ? m.EDRECEIVER.view() : m.EDAUTHOR.view());
        row.SZTYPE = type;
        row.SZTYPE_DESC = typeText;
        row.LFILE = m.GFILEPOS.ID;
        desc(m, row);
        out.push_back(row);
    }
}

// Gives for example "802 Получен ответ ED802". With TYPE 0 and no annotation it still gives "0"
// and the blank after it.
std::string replyText(const gReply8xx& g) {
    return std::to_string(g.TYPE) + " " + g.ANNOTATION.str();
}

} // namespace

// Rebuilds u.PQ8 from nothing, so a second call doubles no rows. The order of the calls is the
// order of the rows. The reply texts come from GREPLY, which the linking functions fill, so link
// first if the rows are to show current replies.
int mFillPQ8(cUFEBC& u) {
    std::vector<tq8Row>& out = u.PQ8;
    out.clear();
    rows8<gED801>(
        u, "ED801",
        [](const gED801& m, tq8Row& r) {
            r.SZDESC1 = m.SZINFOTYPECODE.view();
            r.SZDESC2 = m.SZPOOLINFOFLAG.view();
        },
        out);
    rows8<gED802>(
        u, "ED802",
        [](const gED802& m, tq8Row& r) {
            // Puts the creation time before the type text, then trims blanks at both ends. For "
            // AB " a is 2 and b is 3, so substr(2, 2) gives "AB". With nothing but blanks a is
            // npos, which is tested first because substr would throw on it.
            std::string d = edTimeText(m.LCREATIONTIME);
            d += " ";
            d += r.SZTYPE_DESC.view();
            const std::size_t a = d.find_first_not_of(' ');
            const std::size_t b = d.find_last_not_of(' ');
            r.SZTYPE_DESC = a == std::string::npos ? std::string() : d.substr(a, b - a + 1);
            r.SZDESC1 = m.SZINFOTYPECODE.str() + ": " + m.SZCREATIONREASON.str();
            r.SZDESC2 = m.SZPOOLINFOFLAG.view();
        },
        out);
    rows8<gED804>(
        u, "ED804",
        [](const gED804& m, tq8Row& r) {
            r.SZDESC1 = m.SZQUEUETYPE.view();
            r.SZDESC2 = replyText(m.GREPLY);
        },
        out);
    rows8<gED805>(
        u, "ED805", [](const gED805& m, tq8Row& r) { r.SZDESC1 = m.SZCREATIONREASON.view(); }, out);
    rows8<gED806>(
        u, "ED806",
        [](const gED806& m, tq8Row& r) {
            r.SZDESC1 = m.SZREQUESTCODE.view();
            r.SZDESC2 = replyText(m.GREPLY);
        },
        out);
    rows8<gED807>(
        u, "ED807",
        [](const gED807& m, tq8Row& r) {
            r.SZDESC1 = m.SZINFOTYPECODE.view();
            r.SZDESC2 = m.SZCREATIONREASON.view();
        },
        out);
    rows8<gED808>(
        u, "ED808",
        [](const gED808& m, tq8Row& r) {
            r.SZDESC1 = m.SZINFOTYPECODE.view();
            r.SZDESC2 = m.CREATIONDATETIME.view();
        },
        out);
    // The probes come last.
    return mFillListED7xx(u, out);
}

// ---- Views ------------------------------------------------------------------------------------

namespace {

// The button keeps a reference to the record's own GREPLY and follows it when pressed, so the
// record must live as long as the view. It is added whether or not a reply is linked; TYPE 0
// leaves the type field blank.
void answerGroup(cUFEBC& u, InfoViewModel& m, gReply8xx& g) {
    m.answerCaption = "Ответ";
    m.answer = {{"Тип ED:", g.TYPE ? std::to_string(g.TYPE) : ""},
                {"Описание:", g.ANNOTATION.str()}};
    m.actions.push_back(
        {"Просмотр", "Просмотр ответного ED", [&u, &g] { infoViewRef(u, g.GEDREF); }, true});
}

// Works for any message with these four fields. The views assign the result to m.fields, which
// replaces what was there, so this has to come before their inserts.
std::vector<std::pair<std::string, std::string>> head(const auto& r) {
    return {{"EDNo:", std::to_string(r.EDNO)},
            {"EDDate:", infoDateDMY(r.EDDATE)},
            {"EDAuthor:", r.EDAUTHOR.str()},
            {"EDReceiver:", r.EDRECEIVER.str()}};
}

// The participant's fields of a directory entry, as the entry's windows show them.
void participantRows(std::vector<std::pair<std::string, std::string>>& f,
                     const gParticipantInfo& p) {
    // Shared by the entry window and the ED808 page, so a change here shows in both. The first
    // pair has an empty value and serves as a heading.
    f.insert(
        f.end(),
        {{"ParticipantInfo - Информация об Участнике, входящая в Справочник БИК.", ""},
         {"Наименование участника", p.NAMEP.str()},
         {"- на английском языке", p.ENGLNAME.str()},
         {"Регистрационный порядковый номер", p.REGN.str()},
         {"Код страны", p.CNTRCD.str()},
         {"Код территории", p.RGN.str()},
         {"Индекс", p.IND.str()},
         {"Населенный пункт: Тип", p.TNP.str()},
         {"Наименование", p.NNP.str()},
         {"Адрес", p.ADR.str()},
         {"БИК головной организации", p.PRNTBIC.str()},
         {"Дата включения в состав участников перевода", infoDateDMY(p.DATEIN)},
         {"Дата исключения информации об Участнике", infoDateDMY(p.DATEOUT)},
         {"Тип участника перевода", edCodeAndText(p.PTTYPE.view(), p.SZPTTYPE.view())},
         {"Доступные сервисы перевода денежных средств", edCodeAndText(p.SRVCS.view(), p.SZSRVCS.view())},
         {"Участник обмена", edCodeAndText(p.XCHTYPE.view(), p.SZXCHTYPE.view())},
         {"UID", p.UID.str()},
         {"Признак участия в ПС БР", p.NPSPARTICIPANT.str()},
         {"Дата включения в список участников ПС БР", infoDateDMY(p.TONPSDATE)},
         {"Статус участника.", edCodeAndText(p.PARTICIPANTSTATUS.view(), p.SZPARTICIPANTSTATUS.view())}});
}

InfoTable swiftList(const gBICDirectoryEntry& e) {
    InfoTable t;
    t.caption = "Перечень БИК (СВИФТ),";
    t.headers = {"БИК (СВИФТ)", "По умолч."};
    for (const gSWBICS& s : e.PQSWBICS)
        t.rows.push_back({s.SWBIC.str(), s.DEFAULTSWBIC.str()});
    return t;
}

// These are the participant's own restrictions; those on single accounts are in each account's
// PQACCRSTRLIST.
InfoTable restrictionList(const gParticipantInfo& p) {
    InfoTable t;
    t.caption = "Перечень ограничений участника";
    t.headers = {"Начало", "Код", "Значение"};
    for (const gRstrList& x : p.PQRSTRLIST)
        t.rows.push_back({infoDateDMY(x.RSTRDATE), x.RSTR.str(), x.SZRSTR.str()});
    return t;
}

// An account's 20 digits grouped 5, 3, 1 and 11 with points; any other text as it stands.
std::string accountDotted(std::string_view a) {
    // "12345678901234567890" becomes "12345.678.9.01234567890". The length test also keeps the
    // substr calls below from starting past the end of a shorter text.
    if (a.size() != 20)
        return std::string(a);
    return std::string(a.substr(0, 5)) + "." + std::string(a.substr(5, 3)) + "." +
           std::string(a.substr(8, 1)) + "." + std::string(a.substr(9));
}

// The course shared by the request views: a model from infoViewModel, the head fields, the type's
// own fields, the answer group, then infoShow. rec must point to a gED801, as the cast is
// unchecked. The signature value is passed in and mode goes through unchanged, unlike in the
// answer views.
int viewED801(cUFEBC& u, void* rec, int mode) {
    auto& r = *static_cast<gED801*>(rec);
    const EdType& t = *edRegistry().find("ED801");
    InfoViewModel m = infoViewModel(u, t, rec, mode, r.GFILEPOS, &r.GSIGVALUE, true);
    m.fields = head(r);
    m.fields.insert(
        m.fields.end(),
        {{"Код запроса (InfoTypeCode):", edCodeAndText(r.INFOTYPECODE.view(), r.SZINFOTYPECODE.view())},
         {"по всем счетам пула (PoolInfoFlag):",
          edCodeAndText(r.POOLINFOFLAG.view(), r.SZPOOLINFOFLAG.view())},
         {"БИК Участника, по счету которого производится запрос", r.BIC.str()},
         {"Номер счета, по которому производится запрос", r.ACCOUNT.str()}});
    answerGroup(u, m, r.GREPLY);
    return infoShow(u, t, rec, r.GFILEPOS, m);
}

// Same course as viewED801. The flag for awaiting orders is shown as its bare value, while the
// coded fields beside it get their decoded text.
int viewED804(cUFEBC& u, void* rec, int mode) {
    auto& r = *static_cast<gED804*>(rec);
    const EdType& t = *edRegistry().find("ED804");
    InfoViewModel m = infoViewModel(u, t, rec, mode, r.GFILEPOS, &r.GSIGVALUE, true);
    m.fields = head(r);
    m.fields.insert(
        m.fields.end(),
        {{"Тип очереди, для которой осуществляется запрос",
          edCodeAndText(r.QUEUETYPE.view(), r.SZQUEUETYPE.view())},
         {"По всем счетам пула", edCodeAndText(r.POOLINFOFLAG.view(), r.SZPOOLINFOFLAG.view())},
         {"Включать в ЭС-ответ информации о распоряжениях, ожидающих исполнения в рейсе",
          r.INCLUDEWAITFORSETTLEMENTFLAG.str()},
         {"БИК Участника, по счету которого производится запрос", r.BIC.str()},
         {"Номер счета, по которому производится запрос", r.ACC.str()}});
    answerGroup(u, m, r.GREPLY);
    return infoShow(u, t, rec, r.GFILEPOS, m);
}

int viewED806(cUFEBC& u, void* rec, int mode) {
    auto& r = *static_cast<gED806*>(rec);
    const EdType& t = *edRegistry().find("ED806");
    InfoViewModel m = infoViewModel(u, t, rec, mode, r.GFILEPOS, &r.GSIGVALUE, true);
    m.fields = head(r);
    m.fields.insert(
        m.fields.end(),
        {{"Вид запроса информации.", edCodeAndText(r.REQUESTCODE.view(), r.SZREQUESTCODE.view())},
         {"Профиль Участника.", ""},
         {"БИК участника перевода денежных средств.", r.GPARTICIPANTID.BIC.str()},
         {"УИС участника перевода денежных средств.", r.GPARTICIPANTID.UID.str()}});
    answerGroup(u, m, r.GREPLY);
    return infoShow(u, t, rec, r.GFILEPOS, m);
}

} // namespace

// Builds the window for one directory entry from the entry alone, without the day's data or the
// registry, so it does not matter which message the entry came from.
InfoViewModel bicDirectoryEntryModel(const gBICDirectoryEntry& e) {
    InfoViewModel m;
    m.title = "Просмотр BICDirectoryEntry Запись в Справочнике БИК";
    m.fileRow = false;
    m.fields = {{"BIC", e.BIC.str()},
                {"Тип изменения", edCodeAndText(e.CHANGETYPE.view(), e.SZCHANGETYPE.view())}};
    participantRows(m.fields, e.GPARTICIPANTINFO);
    m.fields.push_back({"БИК и счет прямого участника.", ""});
    m.tables.push_back(swiftList(e));
    m.tables.push_back(restrictionList(e.GPARTICIPANTINFO));
    // The account tree: each account, then its restrictions one level below.
    InfoTable tree;
    // Rows and levels are parallel: each push to tree.rows needs one to tree.levels, or later rows
    // get the wrong depth. A row has nine cells, one for each header.
    tree.caption = "Информация о счетах участника";
    tree.headers = {"Счет",      "Тип счета в соответствии с нормативом: Код",
                    "Значение",  "Статус счета: Код",
                    "Значение",  "К/ключ",
                    "БИК ПБР",   "Дата: открытия",
                    "исключения"};
    for (const gAccounts807& a : e.PQACCOUNTS) {
        tree.rows.push_back({accountDotted(a.ACCOUNT.view()), a.REGULATIONACCOUNTTYPE.str(),
                             a.SZREGULATIONACCOUNTTYPE.str(), a.ACCOUNTSTATUS.str(),
                             a.SZACCOUNTSTATUS.str(), a.CK.str(), a.ACCOUNTCBRBIC.str(),
                             infoDateDMY(a.DATEIN), infoDateDMY(a.DATEOUT)});
        tree.levels.push_back(1);
        for (const gAccRstrList& x : a.PQACCRSTRLIST) {
            // The restriction's code goes where the account's type stands, cut to that field.
            tree.rows.push_back({"  -Ограничение: " + infoDateDMY(x.ACCRSTRDATE),
                                 std::string(x.ACCRSTR.view().substr(0, 4)), x.SZACCRSTR.str(), "",
                                 "", "", "", "", ""});
            tree.levels.push_back(2);
        }
    }
    m.tables.push_back(std::move(tree));
    return m;
}

// Returns 0 with or without windows, so the result does not tell whether anything was shown. The
// window is opened directly because infoShow wants an EdType and a file position, which are not at
// hand here.
int mViewBICDirectoryEntry(cUFEBC& u, const gBICDirectoryEntry& e) {
    InfoCashWindows* w = InfoCashWindows::bound();
    if (!w)
        return 0;
    InfoViewModel m = bicDirectoryEntryModel(e);
    w->view(u, m);
    return 0;
}

// Turns the account list into a tree: level 1 is an account, level 2 a section such as limits or a
// queue, and deeper rows hold the section's contents. Each section has its own test and is left
// out when that fails. u is needed just for the bank names.
InfoTable ed802Tree(cUFEBC& u, const gED802& r) {
    InfoTable t;
    t.caption = "Информация по счетам";
    t.headers = {"БИК", "Счет", "кол-во", "Сумма", "Пояснения"};
    // Each column has its style (tree, account, count, sum, explanation).
    using Styles = std::vector<int>;
    // Headers and groups carry the folder icon (1), the amounts under them the dot (2).
    auto add = [&](int level, Styles styles, std::string s, std::string acc, int32_t cnt,
                   const edsum* sum, std::string desc, int icon = 1) {
        // Rows are added through this lambda alone, so rows, levels, icons, styles and cellStyles
        // keep the same length. A count of 0 and a null sum give blank cells. sum is read at once,
        // so a pointer to a local is enough.
        t.rows.push_back({std::move(s), std::move(acc), cnt ? std::to_string(cnt) : "",
                          sum ? sum->textOrBlank() : "", std::move(desc)});
        t.levels.push_back(level);
        t.icons.push_back(icon);
        // Read before the vector is moved away on the next line; in the other order it would index
        // an emptied vector.
        t.styles.push_back(styles[0]);
        t.cellStyles.push_back(std::move(styles));
    };
    auto all = [](int s) { return Styles{s, s, s, s, s}; };
    auto sumOnly = [](int s) { return Styles{0, 0, 0, s, 0}; };
    for (const gAccount802& a : r.PQACCOUNT) {
        std::string bank;
        u.mGetBankNameByBIC(a.BIC.view(), bank);
        // The account's figure: net available liquidity if it is not zero, else the balance, plus
        // queued credits and minus queued debits. With balance 100, no net figure, credits 30 and
        // debits 50 it is 80; with a net figure of 120 it is 100.
        edsum total;
        const auto& liq = a.GLIQUIDITYINFO;
        // A zero balance skips the sum, and the account row then gets a null sum and a blank cell.
        if (liq.BALANCE.v != 0) {
            total.v = liq.NETAVAILABLELIQUIDITY.v ? liq.NETAVAILABLELIQUIDITY.v : liq.BALANCE.v;
            for (const gQueuedGroup& g : a.GCREDITQUEUEDPAYMENTS.PQQUEUEDGROUP)
                total.v += g.AMOUNT.v;
            for (const gQueuedGroup& g : a.GDEBITQUEUEDPAYMENTS.PQQUEUEDGROUP)
                total.v -= g.AMOUNT.v;
        }
        // "0" and "1" have a text, and "1" also turns the explanation to style 4. Any other
        // indicator leaves the text empty and the style at 1.
        std::string mode;
        int style = 1;
        if (a.SPECIALMODEINDICATOR.view() == "0")
            mode = "отсутствует очередь не исполненных в срок распоряжений";
        else if (a.SPECIALMODEINDICATOR.view() == "1") {
            mode = "к счету имеется очередь не исполненных в срок распоряжений";
            style = 4;
        }
        // The tree, account and sum in style 1; the explanation in the style of its text.
        add(1, Styles{1, 1, 0, 1, style}, edCodeAndText(a.BIC.view(), bank), a.ACCOUNT.str(), 0,
            liq.BALANCE.v ? &total : nullptr, mode);
        if (!a.PQACCOUNTMODECHANGES.empty()) {
            add(2, all(0), "AccountModeChanges", "", 0, nullptr,
                "Изменения в режиме работы счета (был наложен/изменен/снят арест).");
            for (const auto& c : a.PQACCOUNTMODECHANGES)
                add(3, all(0),
                    edCodeAndText(c.ACCOUNTCHANGETYPE.view(), c.SZACCOUNTCHANGETYPE.view()), "", 0,
                    nullptr, c.SZACCOUNTCHANGETYPE.str());
        }
        if (!a.PQLIMITINFO.empty()) {
            add(2, all(0), "LimitInfo", "", 0, nullptr, "Значение и использование лимита.");
            for (const gLimitInfo& l : a.PQLIMITINFO) {
                // Collects the parts that are present. With no utilization and BIC X, d is " BIC =
                // X" and the trim below makes it "BIC = X"; with no part at all the limit type's
                // text stands in.
                std::string d;
                if (l.UTILIZATION.v)
                    d += "Utilization = " + l.UTILIZATION.text();
                if (!l.BIC.empty())
                    d += " BIC = " + l.BIC.str();
                if (!l.UID.empty())
                    d += " UID = " + l.UID.str();
                const std::size_t p = d.find_first_not_of(' ');
                d = p == std::string::npos ? l.SZLIMITTYPE.str() : d.substr(p);
                add(3, sumOnly(4), edCodeAndText(l.LIMITTYPE.view(), l.SZLIMITTYPE.view()),
                    l.ACCOUNT.str(), 0, &l.VALUE, d);
            }
        }
        if (liq.BALANCE.v != 0) {
            add(2, all(0), "Информация о ликвидности", "", 0, nullptr, "");
            // A negative balance is a debit one and its sum gets style 4; otherwise style 1.
            add(3, sumOnly(liq.BALANCE.v < 0 ? 4 : 1), "Balance", "", 0, &liq.BALANCE,
                "Остаток на счете (дебетовый остаток - отрицательный, кредитовый - положительный",
                2);
            if (liq.NETAVAILABLELIQUIDITY.v)
                add(3, sumOnly(1), "NetAvailableLiquidity", "", 0, &liq.NETAVAILABLELIQUIDITY,
                    "Чистая доступная ликвидность", 2);
        }
        const auto& res = a.GRESERVATIONINFO;
        // Either sum is enough for the heading; each row then has its own test, so a zero sum gets
        // no row.
        if (res.NONCASHRESERVEDSUM.v || res.CASHRESERVEDSUM.v) {
            add(2, all(0), "Информация о резервированиях", "", 0, nullptr, "");
            if (res.NONCASHRESERVEDSUM.v)
                add(3, sumOnly(1), "NonCashReservedSum", "", 0, &res.NONCASHRESERVEDSUM,
                    "Общая сумма резервирований ликвидности по счету, за исключением связанных со "
                    "снятием наличных денежных средств.",
                    2);
            if (res.CASHRESERVEDSUM.v)
                add(3, sumOnly(1), "CashReservedSum", "", 0, &res.CASHRESERVEDSUM,
                    "Общая сумма резервирований ликвидности по счету в связи со снятием наличных "
                    "денежных средств.",
                    2);
        }
        if (a.GARRESTINFO.TOTALAMOUNT.v) {
            // The tree, sum and explanation columns in style 4.
            const Styles arrest{4, 0, 0, 4, 4};
            add(2, arrest, "Сумма арестов", "", 0, nullptr,
                "Общая сумма и общая фактически установленная сумма арестов и/или  ограничений "
                "по счету.");
            add(3, arrest, "TotalAmount", "", 0, &a.GARRESTINFO.TOTALAMOUNT,
                "Общая сумма арестов и/или ограничений по счету", 2);
        }
        // Adds one queue: the heading, its groups, and under each group the accounts it is made
        // of. lvl goes to the group rows as given, sign included, while account rows are fixed at
        // level 4.
        auto queue = [&](const gQueuedPayments& q, const char* title, const char* desc, int lvl,
                         int style, int sumStyle) {
            // Without this an account with no queued payments would still get a bare heading.
            if (q.PQQUEUEDGROUP.empty())
                return;
            // The queue's columns in its style, the groups' sums in their own.
            add(2, all(style), title, "", 0, nullptr, desc);
            for (const gQueuedGroup& g : q.PQQUEUEDGROUP) {
                add(lvl, Styles{style, style, style, sumStyle, style},
                    edCodeAndText(g.GROUPCODE.view(), g.SZGROUPCODE.view()), "", g.CNT, &g.AMOUNT,
                    g.SZGROUPCODE.str());
                for (const gByAccount& b : g.PQBYACCOUNT) {
                    // Declared inside the loop, so each lookup starts from an empty text and the
                    // previous bank's name cannot carry over.
                    std::string name;
                    u.mGetBankNameByBIC(b.BIC.view(), name);
                    add(4, all(style), b.BIC.str(), b.ACCOUNT.str(), b.CNT, &b.AMOUNT, name, 2);
                }
            }
        };
        queue(a.GDEBITQUEUEDPAYMENTS, "Очередь на списание",
              "Информация о находящихся в очереди Платежных распоряжениях о списании средств со "
              "счета.",
              -3, 2, 5);
        queue(a.GCREDITQUEUEDPAYMENTS, "Очередь на зачисление",
              "Информация о находящихся во внутридневных очередях платежных распоряжениях о "
              "зачислении средств на счет.",
              3, 3, 6);
    }
    return t;
}

// Lays the queues out as one list: a heading row for each queue, then its payments. viewED805
// counts rows in this same order to find the payment behind one, so a row added or moved here has
// to be matched in its payment lambda.
InfoTable ed805List(cUFEBC&, const gED805& r) {
    InfoTable t;
    t.caption = "Очередь";
    // The column groups head their first column ("Плательщик: БИК").
    t.headers = {"Приоритет",
                 "Сумма",
                 "Плательщик: БИК",
                 "Счет",
                 "Получатель: БИК",
                 "Счет",
                 "Причина помещения во внутридневную очередь: Код",
                 "Пояснение",
                 "Идентификаторы исходного ЭСИС-запроса: EDNo",
                 "EDDate",
                 "EDAuthor"};
    std::vector<std::size_t> queueRows;
    for (const gQueue805& q : r.PQQUEUE) {
        // Summed in a pass of its own because the heading is pushed before its payments. Payments
        // of 10 and 15 give a heading with the total 25 and the count 2.
        edsum total;
        int count = 0;
        for (const gQueuedPayment& p : q.PQQUEUEDPAYMENT) {
            total.v += p.AMOUNT.v;
            ++count;
        }
        // The heading borrows the payment columns: the queue type stands under the priority and
        // again under the reason code, the count under the payer's BIC. Eleven cells match the
        // eleven headers.
        t.rows.push_back({q.QUEUETYPE.str(), total.text(), std::to_string(count), "", "", "",
                          q.QUEUETYPE.str(), q.SZQUEUETYPE.str(), "", "", ""});
        t.levels.push_back(1);
        t.styles.push_back(1);
        for (const gQueuedPayment& p : q.PQQUEUEDPAYMENT) {
            t.rows.push_back({p.PAYMENTPRECEDENCE.str(), p.AMOUNT.text(), p.PAYERBIC.str(),
                              p.PAYERACCOUNT.str(), p.PAYEEBIC.str(), p.PAYEEACCOUNT.str(),
                              p.QUEUINGREASONCODE.str(), p.SZQUEUINGREASONCODE.str(),
                              std::to_string(p.EDNO), infoDateDMY(p.EDDATE), p.EDAUTHOR.str()});
            t.levels.push_back(2);
            t.styles.push_back(0);
        }
    }
    return t;
}

namespace {

// No signature value is passed for an answer, and mode 2 is turned into 0 before infoViewModel
// sees it; the other answer views do the same.
int viewED802(cUFEBC& u, void* rec, int mode) {
    auto& r = *static_cast<gED802*>(rec);
    const EdType& t = *edRegistry().find("ED802");
    InfoViewModel m = infoViewModel(u, t, rec, mode == 2 ? 0 : mode, r.GFILEPOS, nullptr, false);
    m.fields = head(r);
    m.fields.insert(
        m.fields.end(),
        {{"Вид представления информации", edCodeAndText(r.INFOTYPECODE.view(), r.SZINFOTYPECODE.view())},
         {"Код причины формирования ЭСИС",
          edCodeAndText(r.CREATIONREASON.view(), r.SZCREATIONREASON.view())},
         {"InitialED.EDNo:", std::to_string(r.GINITIALED.EDNO)},
         {"Дата/время создания сообщения", r.CREATIONDATETIME.str() + " " +
                                               infoDateDMY(r.LCREATIONDATE) + " " +
                                               edTimeText(r.LCREATIONTIME)},
         {"Информация  по всем ли счетам пула",
          edCodeAndText(r.POOLINFOFLAG.view(), r.SZPOOLINFOFLAG.view())}});
    m.tables.push_back(ed802Tree(u, r));
    // Opens the request this answer refers to. The lambda keeps references to u and to the record,
    // so both must outlive the view.
    m.actions.push_back({"InitialED.EDNo:", "", [&u, &r] { infoViewRef(u, r.GINITIALED); }});
    return infoShow(u, t, rec, r.GFILEPOS, m);
}

// Shows the queue list and gives its payment rows actions: choosing one opens the payment, and the
// popup can also start its recall. Queue headings lead to neither.
int viewED805(cUFEBC& u, void* rec, int mode) {
    auto& r = *static_cast<gED805*>(rec);
    const EdType& t = *edRegistry().find("ED805");
    InfoViewModel m = infoViewModel(u, t, rec, mode == 2 ? 0 : mode, r.GFILEPOS, nullptr, false);
    m.fields = head(r);
    m.fields.insert(m.fields.end(),
                    {{"Код причины формирования ЭСИС",
                      edCodeAndText(r.CREATIONREASON.view(), r.SZCREATIONREASON.view())},
                     {"БИК Участника, по счету которого производился запрос", r.BIC.str()},
                     {"Номер счета, по которому производился запрос", r.ACCOUNT.str()}});
    InfoTable list = ed805List(u, r);
    // Payment rows open their payment, and offer its recall.
    auto payment = [&r](std::size_t row) -> const gQueuedPayment* {
        // Counts rows as ed805List laid them out. With queues of 2 and 1 payments, rows 0 and 3
        // are headings; for row 4, i passes rows 0 to 2, then heading 3, and the second queue's
        // payment matches at 4.
        std::size_t i = 0;
        for (const gQueue805& q : r.PQQUEUE) {
            // A heading uses up a row number too, so i has to step here even when it does not
            // match.
            if (i++ == row)
                return nullptr;
            for (const gQueuedPayment& p : q.PQQUEUEDPAYMENT)
                if (i++ == row)
                    return &p;
        }
        return nullptr;
    };
    // payment is captured by value, as the local goes away with this function; the reference to r
    // inside it holds while the record lives.
    list.onChoose = [&u, payment](std::size_t row) {
        if (const gQueuedPayment* p = payment(row))
            u.mViewEPD_ByRef(p->EDAUTHOR.view(), p->EDDATE, p->EDNO);
    };
    list.popup = "Просмотр документа\tEnter|Отзыв";
    list.popupOn = [payment](std::size_t row) { return payment(row) != nullptr; };
    // Item numbers follow the popup text from 1: the view, then the recall. The row is resolved
    // again here, so nothing depends on popupOn having been asked.
    list.onPopup = [&u, payment](std::size_t row, int item) {
        const gQueuedPayment* p = payment(row);
        if (!p)
            return;
        if (item == 1)
            u.mViewEPD_ByRef(p->EDAUTHOR.view(), p->EDDATE, p->EDNO);
        else if (item == 2 && askYesNo("Внимание!", "Отозвать (ED204) выбранный документ?")) {
            // The ED204 is seeded with nothing but the reference to the payment, and its creation
            // receives that as the document to start from. Both locals last until create()
            // returns.
            gED204 from;
            from.GEDREFID.EDNO = p->EDNO;
            from.GEDREFID.EDDATE = p->EDDATE;
            from.GEDREFID.EDAUTHOR = p->EDAUTHOR.view();
            EdAny a = infoAny("ED204", from);
            edRegistry().create(u, "ED204", &a);
        }
    };
    m.tables.push_back(std::move(list));
    return infoShow(u, t, rec, r.GFILEPOS, m);
}

// Lists the directory with one row for each entry and opens the entry window on choice. The number
// of records shown is the size of the entry list, not a field of the message.
int viewED807(cUFEBC& u, void* rec, int mode) {
    auto& r = *static_cast<gED807*>(rec);
    const EdType& t = *edRegistry().find("ED807");
    InfoViewModel m = infoViewModel(u, t, rec, mode == 2 ? 0 : mode, r.GFILEPOS, nullptr, false);
    m.fields = head(r);
    m.fields.insert(m.fields.end(), {{"Код причины формирования ЭСИС",
                                      edCodeAndText(r.CREATIONREASON.view(), r.SZCREATIONREASON.view())},
                                     {"Дата/время создания сообщения", r.CREATIONDATETIME.str()},
                                     {"Дата ОД:", infoDateDMY(r.BUSINESSDAY)},
                                     {"Номер версии", r.DIRECTORYVERSION.str()},
                                     {"Записей", std::to_string(r.PQBICDIRECTORYENTRY.size())},
                                     {"Вид представления информации",
                                      edCodeAndText(r.INFOTYPECODE.view(), r.SZINFOTYPECODE.view())}});
    // Each tip repeats the label of its field above; rename them together.
    m.tips = {{"Дата ОД:", "BusinessDay Дата ОД, к которой относятся данные Справочника БИК."},
              {"Номер версии",
               "DirectoryVersion Номер версии Справочника БИК в течение операционного дня."}};
    InfoTable l;
    l.caption = "BICDirectoryEntry";
    // The column groups head their first column ("Тип записи: Код").
    l.headers = {"БИК",          "Тип записи: Код",
                 "Значение",     "SWIFT",
                 "КоррСчет",     "Наименование участника",
                 "рег№",         "участник перевода: тип",
                 "значение",     "Доступные сервисы: тип",
                 "значение",     "Участник обмена: тип",
                 "значение",     "Тер",
                 "Индекс",       "Населенный пункт: тип",
                 "Наименование", "Адрес."};
    for (const gBICDirectoryEntry& e : r.PQBICDIRECTORYENTRY) {
        const auto& p = e.GPARTICIPANTINFO;
        // Eighteen cells in the order of the headers. The SWIFT code and account shown here are
        // single texts of the entry; its lists of both appear in the entry window.
        l.rows.push_back({e.BIC.str(), e.CHANGETYPE.str(), e.SZCHANGETYPE.str(), e.SZSWIFT.str(),
                          e.SZCORRACC.str(), p.NAMEP.str(), p.REGN.str(), p.PTTYPE.str(),
                          p.SZPTTYPE.str(), p.SRVCS.str(), p.SZSRVCS.str(), p.XCHTYPE.str(),
                          p.SZXCHTYPE.str(), p.RGN.str(), p.IND.str(), p.TNP.str(), p.NNP.str(),
                          p.ADR.str()});
    }
    // This table has no heading rows, so row i is entry i. An index past the list does nothing.
    l.onChoose = [&u, &r](std::size_t i) {
        if (i < r.PQBICDIRECTORYENTRY.size())
            mViewBICDirectoryEntry(u, r.PQBICDIRECTORYENTRY[i]);
    };
    m.tables.push_back(std::move(l));
    return infoShow(u, t, rec, r.GFILEPOS, m);
}

// Shows the message's own fields and creation reasons first, then adds two pages: the
// participant's directory entry and the profile, in the order they are pushed.
int viewED808(cUFEBC& u, void* rec, int mode) {
    auto& r = *static_cast<gED808*>(rec);
    const EdType& t = *edRegistry().find("ED808");
    InfoViewModel m = infoViewModel(u, t, rec, mode == 2 ? 0 : mode, r.GFILEPOS, nullptr, false);
    m.fields = head(r);
    m.fields.insert(m.fields.end(), {{"Дата/время создания сообщения", r.CREATIONDATETIME.str()},
                                     {"Номер изменения в Профиле", r.CHANGENUMBER.str()},
                                     {"Вид представления информации",
                                      edCodeAndText(r.INFOTYPECODE.view(), r.SZINFOTYPECODE.view())},
                                     {"Дата ОД:", infoDateDMY(r.BUSINESSDAY)}});
    m.tips = {{"Дата ОД:", "BusinessDay Дата ОД, к которой относятся данные Профиля"}};
    InfoTable reasons;
    reasons.caption = "CreationReason\r\nПричины формирования Профиля участника (ED808).";
    reasons.headers = {"Код", "Значение"};
    for (const gCreationReason& c : r.PQCREATIONREASON)
        reasons.rows.push_back({c.CREATIONREASONCODE.str(), c.SZCREATIONREASONCODE.str()});
    m.tables.push_back(std::move(reasons));

    // The participant's directory entry; its change type and restrictions are shown as read.
    const gBICDirectoryEntry& e = r.GBICDIRECTORYENTRY;
    InfoViewPage entry;
    entry.title = "BICDirectoryEntry - Запись в Справочнике БИК";
    entry.fields = {{"BIC", e.BIC.str()},
                    {"Тип изменения", edCodeAndText(e.CHANGETYPE.view(), e.SZCHANGETYPE.view())}};
    participantRows(entry.fields, e.GPARTICIPANTINFO);
    entry.fields.push_back({"БИК и счет прямого участника.", ""});
    // Restrictions go before the SWIFT codes here, the other way round than in the entry window.
    entry.tables.push_back(restrictionList(e.GPARTICIPANTINFO));
    entry.tables.push_back(swiftList(e));
    // A flat table, unlike the tree in bicDirectoryEntryModel: account numbers are shown without
    // points and the accounts' own restrictions are left out, so no levels are needed.
    InfoTable accounts;
    accounts.caption = "Информация о счетах участника";
    accounts.headers = {"Информация о счетах участника",
                        "Тип счета в соответствии с нормативом: Код",
                        "Значение",
                        "Статус счета: Код",
                        "Значение",
                        "Контрольный ключ.",
                        "БИК ПБР, обслуживающего счет",
                        "Дата открытия счета.",
                        "Дата исключения информации"};
    for (const gAccounts807& a : e.PQACCOUNTS)
        accounts.rows.push_back({a.ACCOUNT.str(), a.REGULATIONACCOUNTTYPE.str(),
                                 a.SZREGULATIONACCOUNTTYPE.str(), a.ACCOUNTSTATUS.str(),
                                 a.SZACCOUNTSTATUS.str(), a.CK.str(), a.ACCOUNTCBRBIC.str(),
                                 infoDateDMY(a.DATEIN), infoDateDMY(a.DATEOUT)});
    entry.tables.push_back(std::move(accounts));
    m.pages.push_back(std::move(entry));

    // The profile: the participant's kind, its serving division and its marks, its accounts.
    const auto& pi = r.GPARTICIPANTPROFILE.GPARTICIPANTPROFILEINFO;
    const auto& marks = pi.GPARTICIPANTATTRIBUTES;
    InfoViewPage profile;
    profile.title = "ParticipantProfile - Профиль участника";
    // Pairs with an empty value are headings within the page. The participant's marks are shown as
    // their bare values, with no decoded text.
    profile.fields = {
        {"ParticipantProfileInfo Информация об Участнике, входящая в Профиль участника", ""},
        {"Тип участника перевода.", edCodeAndText(pi.PTTYPE.view(), pi.SZPTTYPE.view())},
        {"БИК ПБР, обслуживающего участника перевода", pi.SERVCBRBIC.str()},
        {"Признаки участника", ""},
        {"Признак того, может ли участник быть составителем подтверждающего сообщения в "
         "соответствии со схемой резервирования ликвидности",
         marks.CANBEAUTHOROFCONFLIQRSRV.str()},
        {"Признак того, может ли участник составлять платежное распоряжение в соответствии со "
         "схемой резервирования ликвидности.",
         marks.CANBEAUTHOROFLIQRSRV.str()},
        {"Признак того, может ли участник составлять платежное распоряжение с использованием "
         "обеспечения денежными средствами",
         marks.CANBEAUTHOROFCOVER.str()},
        {"Признак того, может ли участник быть составителем требования в потоке операций "
         "дебетового перевода",
         marks.CANSENDDD.str()}};
    InfoTable acc;
    acc.caption = "Информация о счетах, входящая в профиль участника";
    acc.headers = {"Счет",      "Тип номера счета.: Код",
                   "Значение",  "Список уполномоченных составителей требований",
                   "Исключено", "Номер АРМ по умолчанию"};
    // These are the accounts of the profile, a list of its own apart from the directory entry's
    // PQACCOUNTS on the page before.
    for (const gAccountsInfo& a : r.GPARTICIPANTPROFILE.PQACCOUNTSINFO)
        acc.rows.push_back({a.ACCOUNT.str(), a.ACCOUNTTYPE.str(), a.SZACCOUNTTYPE.str(),
                            a.SZAUTHORIZEDCLAIMAUTHORSLIST.str(), infoDateDMY(a.DATEOFDELETION),
                            a.DEFAULTARMNO.str()});
    profile.tables.push_back(std::move(acc));
    m.pages.push_back(std::move(profile));
    return infoShow(u, t, rec, r.GFILEPOS, m);
}

// Fits a typed writer to the registry's untyped call. The writer sets XMLNS, so it works on a copy
// and the const record stays as it was. T must be the type the entry is registered for, as the
// cast is unchecked. The result of w is dropped and 0 is returned.
template <class T> EdType::WriteFn writerOf(int (*w)(cUFEBC&, std::string&, int, T&)) {
    return [w](cUFEBC& u, const void* rec, std::string& out, int level) {
        T r = *static_cast<const T*>(rec);
        w(u, out, level, r);
        return 0;
    };
}

} // namespace

// Registers the seven types of the family. Requests (801, 804, 806) get a writer, a creation and a
// linking besides their view; answers (802, 805, 807, 808) get the view alone. This has to run
// before the views and creations, which find their type by name and use it at once.
void registerUfebsInfo8xx() {
    // The class of the 8xx messages answers for all of them with one message.
    static constexpr const char* kGuard8xx = "ED807 pcUFEBC &= NULL";
    EdType t801 = infoType<gED801>({"ED801", 801, &tED801(), true, true, {}});
    // Replaces whatever guard infoType set, so it has to come after that call.
    t801.policy.guard = kGuard8xx;
    t801.write = writerOf<gED801>(&mED801_2_XML);
    t801.view = &viewED801;
    // From scratch the request window; a request "from" anything is the FIRR request at once.
    t801.create = [](cUFEBC& u, const EdAny* from) {
        return from ? mCreateED801_FIRR(u) : mCreateED801(u);
    };
    t801.link = &mLinkAnswersED801;
    // Set for ED801 alone: mFillPQ8 clears the list and fills in the rows of the whole family and
    // the probes, so one entry covers the rest.
    t801.dayRows = &mFillPQ8;
    // The entry is moved into the registry, so its callbacks have to be set before this line.
    edRegistry().add(std::move(t801));

    EdType t802 = infoType<gED802>({"ED802", 802, &tED802(), true, true, {}});
    t802.policy.guard = kGuard8xx;
    t802.view = &viewED802;
    edRegistry().add(std::move(t802));

    EdType t804 = infoType<gED804>({"ED804", 804, &tED804(), true, true, {}});
    t804.policy.guard = kGuard8xx;
    t804.write = writerOf<gED804>(&mED804_2_XML);
    t804.view = &viewED804;
    // The source document is ignored; the form opens with the defaults in any case.
    t804.create = [](cUFEBC& u, const EdAny*) { return mCreateED804(u); };
    t804.link = &mLinkAnswersED804;
    edRegistry().add(std::move(t804));

    EdType t805 = infoType<gED805>({"ED805", 805, &tED805(), true, true, {}});
    t805.policy.guard = kGuard8xx;
    t805.view = &viewED805;
    edRegistry().add(std::move(t805));

    EdType t806 = infoType<gED806>({"ED806", 806, &tED806(), true, true, {}});
    t806.policy.guard = kGuard8xx;
    t806.write = writerOf<gED806>(&mED806_2_XML);
    t806.view = &viewED806;
    t806.create = [](cUFEBC& u, const EdAny*) { return mCreateED806(u); };
    t806.link = &mLinkAnswersED806;
    edRegistry().add(std::move(t806));

    EdType t807 = infoType<gED807>({"ED807", 807, &tED807(), true, true, {{"PacketESID"}}});
    t807.policy.guard = kGuard8xx;
    t807.view = &viewED807;
    edRegistry().add(std::move(t807));

    EdType t808 = infoType<gED808>({"ED808", 808, &tED808(), true, true, {}});
    t808.policy.guard = kGuard8xx;
    t808.view = &viewED808;
    edRegistry().add(std::move(t808));
}

} // namespace tq
