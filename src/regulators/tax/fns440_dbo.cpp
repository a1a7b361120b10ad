// The remote-banking hand-over of 440-P messages.
#include "regulators/tax/fns440_dbo.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_odbc.h"
#include "exchange/core/exd_receipt_queues.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "regulators/tax/fns_util.h"
#include "platform/ui_port.h"
#include "regulators/tax/fns440_file.h"
#include "regulators/tax/fns_names.h"

#include <algorithm>

namespace tq::modules::tax {

namespace {

// Turns a 440-P message into a short text for the client's remote banking and hands such texts to
// an external database through a stored procedure. fns440ReadSummary parses the message and
// summaryOf picks the facts by document type; mText_gFile lays them out, and Add_Message_forDBO
// queues the result if it has an INN. mAddMessagesDBO then sends the queue and empties it, so
// messages must be added before it is called. What can't be handed over is kept in a pending file
// and goes ahead of the new messages on the next run.
const std::string kDboTag = "fns440";

} // namespace

// Picks the INN and name from the payer block that FPL names. The outputs are assigned, not
// cleared, so callers pass strings that are already empty.
void mPayer440(const GSVPL& p, std::string& inn, std::string& name) {
    switch (p.FPL) {
    case 1:
        inn = p.gPLIP.SZINNIP;
        name = mFioText(p.gPLIP.gFIO);
        break;
    case 2:
        inn = p.gPLUL.SZINNUL;
        // Organisations get their name shortened; persons get the joined name parts.
        name = cEXD::mShortOrgName(p.gPLUL.SZNAIMUL);
        break;
    case 3:
        name = mFioText(p.gPLFL.gFIO);
        break;
    case 4:
        inn = p.gPFL.SZINNFL;
        name = mFioText(p.gPFL.gFIO);
        break;
    // FPL is 0 when no payer form was read, and then both outputs stay as they came in.
    default:
        break;
    }
}

namespace {

using Summary = Fns440Summary;

// The document when the message holds one of that type, its title and header set.
template <class D>
const D* titled(const gFile& g, Summary& s, const char* title, const char* header) {
    // as gives null when the message holds another type, and s is then left untouched. That lets
    // summaryOf try one type after another on the same summary. The pointer refers into g and must
    // not outlive it.
    const D* d = g.as<D>();
    if (d) {
        s.title = title;
        s.header = header;
    }
    return d;
}

template <class D> bool claim(const gFile& g, Summary& s, const char* title, const char* header) {
    const D* d = titled<D>(g, s, title, header);
    if (!d)
        return false;
    // The payer has to be resolved before the rows are built, because the first row copies s.name.
    s.code = d->gSVNO.SZKODNO;
    mPayer440(d->gSVPL, s.inn, s.name);
    s.rows = {{"Клиент:", s.name},
              {"Номер требования:", d->SZNOMTREB + " от " + d->SZDATATREB},
              {"Сумма:", d->FSZSUMMAPLAT}};
    return true;
}

template <class D> bool request(const gFile& g, Summary& s, const char* title, const char* header,
                                bool period) {
    const D* d = titled<D>(g, s, title, header);
    if (!d)
        return false;
    s.code = d->gSVNO.SZKODNO;
    mPayer440(d->gSVPL, s.inn, s.name);
    s.rows = {{"Клиент:", s.name},
              {"Налоговая:", s.code + " " + d->gSVNO.SZNAIMNO},
              {"Вид запроса:", d->SZVIDZAPR + " " + d->SZVIDZAPRDESC},
              {"Тип запроса:", d->SZTIPZAPR + " " + d->SZTIPZAPRDESC}};
    // The choice is made at run time, so both branches compile for each D: a request type used
    // here needs gZAPERIOD as well as SZDATAPOSOST, whichever one it shows.
    if (period)
        s.rows.push_back({"Период:", d->gZAPERIOD.SZDATANACH + " - " + d->gZAPERIOD.SZDATAKON});
    else
        s.rows.push_back({"На дату:", d->SZDATAPOSOST});
    s.rows.push_back({"Основание:", d->SZKODOSNOV + " " + d->SZOSNOVZAPR});
    return true;
}

// Handles the decisions on collection orders. The list is passed as a member pointer of GAPx, so
// one body serves the suspended, resumed and recalled lists. The summary's name stays empty, since
// these documents are summarised by INN alone.
template <class D> bool onOrders(const gFile& g, Summary& s, const char* title, const char* header,
                                 const std::vector<tqPoruch> GAPx::*list) {
    const D* d = titled<D>(g, s, title, header);
    if (!d)
        return false;
    s.code = d->gSVNO.SZKODNO;
    s.inn = d->SZINNNP;
    s.rows = {{"ИНН Клиента:", d->SZINNNP},
              {"Номер решения:", d->SZNOMRESH + " от " + d->SZDATARESH}};
    // The count row appears only for a non-empty list; three orders give "Кол-во:" with "3".
    if (!(d->*list).empty())
        s.rows.push_back({"Кол-во:", std::to_string((d->*list).size())});
    return true;
}

// The tax office code comes in as an argument, taken from the file name by fns440ReadSummary,
// where the other helpers take it from gSVNO.
template <class D> bool order(const gFile& g, Summary& s, const char* title, const char* header,
                              const std::string& code) {
    const D* d = titled<D>(g, s, title, header);
    if (!d)
        return false;
    s.code = code;
    s.inn = d->SZINNNP;
    s.name = d->SZPLATELSH;
    s.rows = {{"Клиент:", s.name},
              {"Номер решения:", d->SZNOMPORUCH + " от " + d->SZDATAPORUCH},
              {"Сумма:", d->FSZSUMPLAT}};
    return true;
}

// Tries the known document types until one matches and returns false if none does. A new document
// type has to be added here, or its messages get no body and no INN and so are not queued.
bool summaryOf(const gFile& g, const std::string& codeNalog, Summary& s) {
    if (const GRPO* d = g.as<GRPO>()) {
        s.title = "440П Приостановление НО";
        s.header = "Решение о приостановлении";
        s.code = d->gSVNO.SZKODNO;
        mPayer440(d->gSVPL, s.inn, s.name);
        // An empty amount is shown as "на всю", so the row is never blank.
        s.rows = {{"Клиент:", s.name},
                  {"Налоговая:", s.code},
                  {"Причина:", d->SZKODOSNOV + " " + d->SZKODOSNOV_DESC},
                  {"Нарушение:", d->SZOBSTOJAT},
                  {"Сумма:", d->FSZSUMVZYSK.empty() ? std::string("на всю") : d->FSZSUMVZYSK}};
        return true;
    }
    if (const GROO* d = g.as<GROO>()) {
        s.title = "440П Отмена НО";
        s.header = "Решение об отмене";
        s.code = d->gSVNO.SZKODNO;
        mPayer440(d->gSVPL, s.inn, s.name);
        s.rows = {{"Клиент:", s.name},
                  {"Номер решения о взыскании: ", d->SZNOMRESHPR + " от " + d->SZDATARESHPR}};
        return true;
    }
    if (order<GPNO>(g, s, "440П Списание", "Поручение на списание", codeNalog))
        return true;
    if (const GPPD* d = g.as<GPPD>()) {
        s.title = "440П Поручение депозит";
        s.header = "Поручение на перечисление с депозитного счета";
        s.code = codeNalog;
        s.inn = d->SZINNNP;
        s.name = d->SZPLATELSH;
        s.rows = {{"Клиент:", s.name},
                  {"Номер решения:", d->SZNOMPORDEP + " от " + d->SZDATAPORDEP},
                  {"Деп.счет:", d->SZNOMSCHDEP}};
        return true;
    }
    // The chain stops at the first helper that returns true. Those that fail change nothing in s,
    // so the order of the calls doesn't affect the result as long as a message holds one type.
    return order<GPKO>(g, s, "440П Поручение ЭДС", "Поручение на перевод электронных денежных средств",
                       codeNalog) ||
           onOrders<GAPN>(g, s, "440П Приостановление Поручений",
                          "Решение о приостановлении действия поручений на списание и перечисление",
                          &GAPx::PQPRIOSTPORUCH) ||
           onOrders<GAPO>(g, s, "440П Возобновление Поручений",
                          "Решение об отмене приостановления действия поручений на списание",
                          &GAPx::PQVOZOBNPORUCH) ||
           onOrders<GAPZ>(g, s, "440П Отзыв Поручений", "Решение об отзыве не исполненных поручений",
                          &GAPx::PQOTOZVPORUCH) ||
           request<GZSN>(g, s, "440П Запрос о счетах",
                         "Запрос о представлении справки о наличии счетов", false) ||
           request<GZSO>(g, s, "440П Запрос об остатках ",
                         "Запрос о представлении справок об остатках", false) ||
           request<GZSV>(g, s, "440П Запрос выписки", "Запрос о представлении выписок", true) ||
           claim<GTRB>(g, s, "440П Требование", "Требование о перечислении налога") ||
           claim<GTRG>(g, s, "440П Требование по БГ",
                       "Требование об уплате денежной суммы по банковской гарантии");
}

} // namespace

// Fills s and gives the message's opening part as readable text in tags. tags is set even when the
// result is false, so a caller can still show the message.
bool fns440ReadSummary(cEXD& exd, std::string_view text, std::string_view fileName,
                       Fns440Summary& s, std::string& tags) {
    G440P_FT ft;
    mParseFileName440(fileName, 1, ft);
    gFile g;
    std::vector<std::string> errors;
    mBuff2gFile(text, g, errors);
    // At most the first 8023 bytes are taken; a shorter message is taken whole.
    tags.assign(text.substr(0, std::min<std::size_t>(text.size(), 8023)));
    // The text is converted in place and may grow, so the limit passed is four times its size plus
    // 1024: for 8023 bytes that is 33116.
    exd.mXMLBuff2Text(tags, tags.size() * 4 + 1024);
    s = Fns440Summary{};
    // The summary is reset first, because mPayer440 may leave fields alone. The title starts as
    // the message's own type text and is replaced once summaryOf recognises the document, so an
    // unknown one still has a title.
    s.title = g.SZTIPINF;
    return summaryOf(g, ft.SZCODENALOG.str(), s);
}

namespace {

// Writes two uppercase digits per byte. The pending file separates fields by tabs and messages by
// line feeds, and a body contains line breaks itself; in hex a line feed becomes "0A" and can't be
// taken for a separator.
std::string hex(std::string_view s) {
    static const char* d = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

// The reverse of hex: "41" gives 4 << 4 | 1 = 65, the letter A. It understands the uppercase
// digits that hex writes and does not check for others; an odd last digit is dropped.
std::string unhex(std::string_view s) {
    auto v = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    std::string out;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2)
        out += char(v(s[i]) << 4 | v(s[i + 1]));
    return out;
}

// Reads back what writePending stored. A file that can't be read, as when nothing is pending,
// gives an empty list.
std::vector<tqDboMessage> readPending() {
    std::vector<tqDboMessage> out;
    std::string text;
    if (!fs::readAll(dboPendingFile(), text).ok())
        return out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::vector<std::string> f;
        std::string_view line(text.data() + at, end - at);
        // The condition is <= so that an empty last field still counts: in "41" followed by four
        // tabs, p reaches the line's size of 6 and adds the fifth field.
        for (std::size_t p = 0; p <= line.size();) {
            std::size_t tab = line.find('\t', p);
            if (tab == std::string_view::npos)
                tab = line.size();
            f.push_back(unhex(line.substr(p, tab - p)));
            p = tab + 1;
        }
        // Lines without exactly five fields are skipped. The file starts each line with the file
        // name, which goes fifth here, so this order and the one in writePending must change
        // together. The sent id isn't stored and comes back as 0.
        if (f.size() == 5)
            out.push_back({f[1], f[2], f[3], f[4], f[0], 0});
        at = end + 1;
    }
    return out;
}

bool writePending(const std::vector<tqDboMessage>& left) {
    // With nothing left the file is removed, so messages already handed over aren't read again on
    // the next run. No file at all counts as success.
    if (left.empty()) {
        if (fs::exists(dboPendingFile()))
            return fs::removeFile(dboPendingFile()).ok();
        return true;
    }
    std::string text;
    for (const tqDboMessage& m : left)
        text += hex(m.SZFILE) + "\t" + hex(m.SZINN) + "\t" + hex(m.SZSUBJECT) + "\t" +
                hex(m.SZREF) + "\t" + hex(m.SZBODY) + "\n";
    (void)fs::createFolders(fs::withBackslash(fs::fromPosix(fs::startFolder())) + "data\\");
    // The folder call's result is ignored because a missing folder shows up here as a failed
    // write. The whole list replaces the old file, so left must hold older unsent messages too.
    return fs::writeAtomic(dboPendingFile(), text).ok();
}

} // namespace

std::string dboPendingFile() {
    return fs::withBackslash(fs::fromPosix(fs::startFolder())) + "data\\TQ_440P_DBO.pending";
}

// Builds the message for the client. An unrecognised document leaves body and inn empty but still
// gets a subject, and the result is 0 either way; callers tell the cases apart by inn.
int mText_gFile(cEXD& exd, std::string_view text, std::string_view fileName, std::string& body,
                std::string& ref, std::string& subject, std::string& inn) {
    body.clear();
    ref.clear();
    subject.clear();
    inn.clear();
    Summary s;
    std::string list;
    if (fns440ReadSummary(exd, text, fileName, s, list)) {
        body = s.header + "\r\n\r\n";
        for (const auto& [label, value] : s.rows)
            body += label + ": " + value + "\r\n";
        body += "\r\n" + std::string(fileName) + "\r\n\r\n" + list + "\r\n";
        // The cut falls on the end of the text, where the message listing stands, so the heading
        // and the rows come through first.
        if (body.size() > 4087)
            body.resize(4087);
        inn = s.inn;
    }
    subject = s.title + " (" + s.code + ") " + cEXD::mShortOrgName(s.name);
    return 0;
}

void Add_Message_forDBO(cEXD& exd, const QKVT& e, std::vector<tqDboMessage>& queue) {
    tqDboMessage m;
    mText_gFile(exd, e.SZBUFF1.view(), trimmedRight(e.SZFILE1.view()), m.SZBODY, m.SZREF, m.SZSUBJECT,
                m.SZINN);
    // The INN is what the procedure is given to identify the client, so a message without one is
    // dropped and not queued.
    if (trimmedRight(m.SZINN).empty())
        return;
    // Apostrophes in these three texts become double quotes: 'Луч' turns into "Луч". The INN and
    // the file name are left as they are.
    for (std::string* t : {&m.SZSUBJECT, &m.SZBODY, &m.SZREF})
        std::replace(t->begin(), t->end(), '\'', '"');
    m.SZFILE = trimmedRight(e.SZFILE1.view());
    m.ID_SENT = e.ID_SENT;
    queue.push_back(m);
    exd.mLog(kDboTag + " Add_Message_forDBO INN =  " + m.SZINN, 1);
}

// Sends the pending and the new messages and returns how many the procedure accepted, older ones
// included. With 2 pending, 3 new and one refusal it returns 4 and leaves 1 in the file.
int mAddMessagesDBO(cEXD& exd, std::vector<tqDboMessage>& queue) {
    // The messages a run before could not hand over go first.
    std::vector<tqDboMessage> all = readPending();
    all.insert(all.end(), queue.begin(), queue.end());
    // From here all is the only place in memory that holds the new messages, so an early exit
    // below has to call keep or they are lost.
    queue.clear();
    if (all.empty()) {
        exd.mLog(kDboTag + " records(mAddMessagesDBO) = 0", 1);
        return 0;
    }
    // Logs the messages from the given index on and stores them for the next run. The exits below
    // pass 0, as nothing has been sent at that point.
    auto keep = [&](const std::string& why, std::size_t from) {
        std::vector<tqDboMessage> left(all.begin() + long(from), all.end());
        for (const tqDboMessage& m : left)
            exd.mLog(kDboTag + " не передано в ДБО (" + why + "): " + m.SZFILE, 1);
        if (!writePending(left))
            exd.mLog(kDboTag + " не записан список сообщений для повторной передачи в ДБО: " +
                         dboPendingFile(),
                     2);
    };
    // The order matters: the loading call comes first, then the pointer is tested before it is
    // dereferenced below, and the settings are read last.
    if (!exd.mODBC_Ext_Load() || !exd.PCODBC_EXT || !exd.mODBC_Ext_Load_Settings()) {
        exd.mLog(kDboTag + " Exit self.pcEXD.mODBC_Ext_Load_Settings", 1);
        warning("Передача в ДБО не выполнена",
                "Не заданы параметры соединения с базой ДБО (раздел ODBC_Ext: Source, User, "
                "Pass). Сообщения будут переданы при следующем разборе.||Подробности: Exit "
                "self.pcEXD.mODBC_Ext_Load_Settings");
        keep("нет настроек соединения", 0);
        return 0;
    }
    ExdOdbc& c = *exd.PCODBC_EXT;
    const int rc = c.mConnect();
    // mConnect reports success with 1, unlike mCallProc, where 0 means success. The connected flag
    // has to agree as well.
    if (rc != 1 || !c.BCONNECTED) {
        exd.mLog(kDboTag + " Exit self.pcEXD.mConnect ret3 = " + std::to_string(rc) + ", Connected = " +
                     std::to_string(c.BCONNECTED ? 1 : 0),
                 1);
        warning("Нет соединения с базой ДБО",
                "Сообщения не переданы в ДБО: соединение не установлено. Они будут переданы при "
                "следующем разборе.||Подробности: Exit self.pcEXD.mConnect");
        c.mDisconnect(true);
        keep("нет соединения", 0);
        return 0;
    }
    const std::string sp = trimmedRight(exd.SZODBC_SP.view());
    // The procedure's first argument selects the step: "1" opens the hand-over and "2" below
    // passes one message. If the opening is refused, no message is sent and the whole list is
    // kept.
    if (c.mCallProc(sp, {"1"}) != 0) {
        exd.mLog(kDboTag + " Exit " + sp + "(1) failed", 1);
        warning("Передача в ДБО не выполнена",
                "Процедура базы ДБО отказала в начале передачи. Сообщения будут переданы при "
                "следующем разборе.||Подробности: Exit " + sp + "(1)");
        c.mDisconnect(true);
        keep("ошибка вызова " + sp + "(1)", 0);
        return 0;
    }
    exd.mWStatus_SetProp(1, cEXD::StatusProp::Text, "Отправка 440 клиентам через ДБО");
    // Collects the refused messages in their original order, so they keep their places on the next
    // run.
    std::vector<tqDboMessage> left;
    int done = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const tqDboMessage& m = all[i];
        exd.mWStatus_SetProp(2, cEXD::StatusProp::Text,
                             std::to_string(i + 1) + " из " + std::to_string(all.size()));
        std::string returned;
        // A refused message doesn't stop the loop; the ones after it are still tried.
        const int r = c.mCallProc(
            sp, {"2", m.SZINN, m.SZREF, m.SZSUBJECT, m.SZBODY, c.USERNAME.str()}, &returned);
        // The procedure's own answer, at most 30 characters of it; a failed call answers
        // nothing.
        exd.mLog(kDboTag + " " + sp + " с INN = \"" + m.SZINN + "\"  вернул " +
                     returned.substr(0, 30),
                 1);
        if (r == 0)
            ++done;
        else
            left.push_back(m);
    }
    // The argument is true when something was refused, as on the failed exits above, and false
    // when all messages went through.
    c.mDisconnect(!left.empty());
    for (const tqDboMessage& m : left)
        exd.mLog(kDboTag + " не передано в ДБО: " + m.SZFILE, 1);
    // This also runs when nothing is left, because that call removes the old pending file.
    if (!writePending(left))
        exd.mLog(kDboTag + " не записан список сообщений для повторной передачи в ДБО: " +
                     dboPendingFile(),
                 2);
    return done;
}

} // namespace tq::modules::tax
