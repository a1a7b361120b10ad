/*
 * Reads the text receipt on a transport file and the tax service's XML receipt, and lays out
 * receipts as readable text. The text receipt is cut into lines that are walked once, with the
 * transport name, verdict and date carried from line to line; a second walk over the collected
 * rows gives them the final verdict and starts the bank's script. The XML receipt becomes a queue
 * of nodes, sorted into fields by depth and tag. For display, two receipt structures are brought
 * to one set of strings, so that a single routine writes the text. Results live in what the caller
 * passes in.
 */
#include "regulators/customs/deal_passports/ps_receipts.h"
#include "regulators/customs/customs_setting_keys.h"

#include "common/tqxml.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_receipt_groups.h"
#include "exchange/core/exd_receipt_lists.h"
#include "exchange/core/journal_records.h"
#include "exchange/engine/intake/exd_intake.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/customs/common/plain_name.h"
#include "regulators/customs/deal_passports/ps_names.h"

#include <cstdlib>
#include <vector>

namespace tq::modules::customs {

using tq::intake::hms6;

// The picture turns the date into a number written in digits, which atoi then reads. Text that
// yields no digits comes out as 0, and psReceiptText treats a 0 in DDATE_REZ as no date.
int32_t psDateOf(std::string_view ddmmyyyy) {
    return std::atoi(deformatPicture("@d06.", ddmmyyyy).c_str());
}
int32_t psTimeOf(std::string_view hhmmss) {
    return std::atoi(deformatPicture("@t04", hhmmss).c_str());
}

// What follows the last LF is a line too, even when empty: "a\r\nb\n" gives "a", "b" and "", and
// an empty text gives one empty line, so callers must cope with empty lines.
std::vector<std::string> psLinesOf(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The test is "<=" so that a text ending in LF still gives its last, empty line: start then
    // equals the size, find returns npos and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string line(text.substr(start, end == std::string_view::npos ? std::string_view::npos
                                                                          : end - start));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(std::move(line));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return out;
}

namespace {

// A name handed to the bank's script: plain letters, digits, "_", "." and "-" only.
bool scriptSafe(std::string_view name) {
    if (name.empty() || !fs::isPlainName(name))
        return false;
    // The limit of 0x80 shuts out Cyrillic letters, which isalnum may accept under a Russian
    // locale. The cast comes first because isalnum must not be given a negative value.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) &&
              static_cast<unsigned char>(c) < 0x80) &&
            c != '_' && c != '.' && c != '-')
            return false;
    return true;
}

const std::string_view kDateLabel = "Дата получения архивного файла уполномоченного банка";
const std::string_view kTimeLabel = "Время получения архивного файла уполномоченного банка";

// The value after a label and its ":" (with or without blanks), `width` characters.
std::string valueAfter(std::string_view line, std::string_view label, std::size_t width) {
    // The line must already begin with the label, as the label is cut off by length alone. With a
    // width of 10, a rest of ": 05.03.2024 " gives "05.03.2024"; a shorter rest is returned as it
    // is.
    std::string_view v = line.substr(label.size());
    while (!v.empty() && (v.front() == ':' || v.front() == ' '))
        v.remove_prefix(1);
    return std::string(v.substr(0, width));
}

// The lines of a receipt, whichever service sent it.
struct ReceiptLines {
    // The order of these eight strings matters: both psReceiptText functions fill them by
    // position, so a string added or moved here would put values under the wrong labels and still
    // compile.
    std::string regn, filb, es, size, dateEs, timeEs, dateRez, rez;
    int32_t errorCount = 0;
    std::vector<std::string> errors; // "number. code: text", up to 16
    std::string dateKvit, timeKvit, oper, tel;
};

std::string text(const ReceiptLines& r) {
    const char* crlf = "\r\n";
    std::string s;
    s += "REGN      Регистрационный номер банка: " + r.regn + crlf;
    s += "FILB      Номер филиала: " + r.filb + crlf;
    s += "ES        Имя файла ЭС: " + r.es + crlf;
    s += "SIZE_ES   Размер файла ЭС в байтах: " + r.size + crlf;
    s += "DATE_ES   Дата формирования ЭС: " + r.dateEs + crlf;
    s += "TIME_ES   Время формирования ЭС: " + r.timeEs + crlf;
    // An empty date drops the whole line, while an empty branch number above still prints its
    // label.
    if (!r.dateRez.empty())
        s += "DATE_REZ  Дата передачи в ФНС: " + r.dateRez + crlf;
    s += "REZ_ES----Результат обработки: " + r.rez + crlf;
    if (r.errorCount != 0) {
        s += "ERRORS_ES   Количество ошибок: " + std::to_string(r.errorCount) + crlf;
        for (const std::string& e : r.errors)
            s += std::string(14, ' ') + e + crlf;
    }
    s += "DATE_KVIT Дата формирования квитанции: " + r.dateKvit + crlf;
    s += "TIME_KVIT Время формирования квитанции: " + r.timeKvit + crlf;
    s += "OPER      Идентификатор оператора: " + r.oper + crlf;
    s += "TEL_OPER  Телефон оператора: " + r.tel + crlf;
    return s;
}

// The text with the receipt's errors (at most 16 lines) and its closing values.
template <class Errors, class Line>
std::string text(ReceiptLines& r, int32_t count, const Errors& errors, std::string dateKvit,
                 std::string timeKvit, std::string oper, std::string tel, Line line) {
    // The count is kept whole though the lines stop at 16: with 20 errors the text says 20 and
    // lists sixteen. The line function turns one error into text, which lets structures with
    // different field names share this routine.
    r.errorCount = count;
    for (int32_t i = 1; i <= std::min<int32_t>(count, 16); ++i)
        r.errors.push_back(line(errors[i - 1]));
    r.dateKvit = std::move(dateKvit);
    r.timeKvit = std::move(timeKvit);
    r.oper = std::move(oper);
    r.tel = std::move(tel);
    return text(r);
}

std::string day(int32_t d) {
    return dateText(d, "@d06.");
}
std::string clock(int32_t t) {
    return dateText(t, "@t04");
}

} // namespace

int mParse_KVT_FNS_PS(std::string_view xmlText, tqFnsPsKvt2& g) {
    g = tqFnsPsKvt2{};
    cXML x;
    x.FSTRICT = 1; // received: well-formed or refused
    tqXML q;
    // A receipt read in part answers nothing: it is read as one that holds nothing.
    const int parsed = x.mBuff2XML(q, "", xmlText, "");
    if (parsed < 0)
        x.mFreeQueue(q);
    // Holds the number of the error record being read, carried from RECID to the KOD_ERR and
    // NAM_ERR after it, so RECID has to come first in a record. It starts out of range, so a code
    // met before a RECID is dropped.
    int32_t current = 0;
    for (std::size_t pos = 1; pos <= q.records(); ++pos) {
        // The level's sign is dropped; just the depth decides which group of tags a node is
        // compared with.
        const int depth = std::abs(q.level(pos));
        const std::string_view name = q.name(pos);
        const std::string value(q[pos].value());
        if (depth == 4) {
            if (name == "REGN")
                g.SZREGN = value;
            else if (name == "FILB")
                g.SZFILB = value;
            else if (name == "ES")
                g.SZES = value;
            else if (name == "SIZE_ES")
                g.LSIZE_ES = std::atoi(value.c_str());
            else if (name == "DATE_ES")
                g.DDATE_ES = psDateOf(value);
            else if (name == "DATE_REZ")
                g.DDATE_REZ = psDateOf(value);
            else if (name == "DATE_KVIT")
                g.DDATE_KVIT = psDateOf(value);
            else if (name == "TIME_ES")
                g.TTIME_ES = psTimeOf(value);
            else if (name == "TIME_KVIT")
                g.TTIME_KVIT = psTimeOf(value);
            else if (name == "REZ_ES")
                g.SZREZ_ES = value;
            else if (name == "OPER")
                g.SZOPER = value;
            else if (name == "TEL_OPER")
                g.SZTEL_OPER = value;
            else if (name == "ERRORS_ES")
                g.LERR = 0, g.GERR_REC = {};
        } else if (depth == 5 && upper1251(name) == "NREC") {
            // This is the count the receipt states, not the number of records found. ERRORS_ES,
            // one level up, has already cleared the count and the records, because a parent node
            // comes before its children.
            g.LERR = std::atoi(value.c_str());
        } else if (depth == 6) {
            const std::string n = upper1251(name);
            // RECID 3 fills GERR_REC[2]. RECID 20 still becomes the current number, so its code
            // and text are skipped instead of overwriting those of the record before it.
            const bool inRange = current >= 1 && current <= 15;
            if (n == "RECID") {
                current = std::atoi(value.c_str());
                if (current >= 1 && current <= 15)
                    g.GERR_REC[current - 1].LRECID = current;
            } else if (n == "KOD_ERR" && inRange) {
                g.GERR_REC[current - 1].SZKOD_ERR = value;
            } else if (n == "NAM_ERR" && inRange) {
                g.GERR_REC[current - 1].SZNAM_ERR = value;
            }
        }
    }
    g.LSTATUS = g.LERR != 0 ? -1 : 1;
    const std::string_view es = g.SZES.view();
    // The 22nd character has index 21. A shorter name gives '\0', which fits neither group: LTYPE
    // stays 0 and the operator gets the message.
    const char type = es.size() >= 22 ? es[21] : '\0';
    if (type == '5' || type == '6')
        g.LTYPE = 1;
    else if (type == '1' || type == '2' || type == '3' || type == '4' || type == '9')
        g.LTYPE = 2;
    else
        message("Тип паспорта сделки не распознан",
                "Квитанция ФНС на файл \"" + g.SZES.str() +
                    "\": тип паспорта сделки (22-й символ имени) не распознан." +
                    "||Подробности: !!!!!!!|" + (type ? std::string(1, type) : std::string()));
    x.mFreeQueue(q);
    return parsed < 0 ? -1 : 0;
}

std::string psReceiptText(const tqFnsPsKvt2& g) {
    // Filled by position, up to the processing result; the errors and closing values are added by
    // the shared routine.
    ReceiptLines r{g.SZREGN.str(),
                   g.SZFILB.str(),
                   g.SZES.str(),
                   std::to_string(g.LSIZE_ES),
                   day(g.DDATE_ES),
                   clock(g.TTIME_ES),
                   g.DDATE_REZ ? day(g.DDATE_REZ) : "",
                   g.SZREZ_ES.str()};
    return text(r, g.LERR, g.GERR_REC, day(g.DDATE_KVIT), clock(g.TTIME_KVIT), g.SZOPER.str(),
                g.SZTEL_OPER.str(), [](const tqFnsPsError& e) {
                    return std::to_string(e.LRECID) + ". " + e.SZKOD_ERR.str() + ": " +
                           e.SZNAM_ERR.str();
                });
}

std::string psReceiptText(const tqKvtXml& g) {
    // The two empty strings stand for the branch number and the date of transfer to the tax
    // service: the first prints as a blank value, the second leaves its line out.
    ReceiptLines r{
        g.REGN.str(),      "", g.ES.str(),    std::to_string(g.LSIZE_ES), day(g.LDATE_ES),
        clock(g.LTIME_ES), "", g.REZ_ES.str()};
    return text(r, g.ERRORRECS, g.GERRORREC, day(g.LDATE_KVIT), clock(g.LTIME_KVIT),
                g.OPER_KVT.str(), g.CONTACT_INFO.str(), [](const tqKvtXmlError& e) {
                    return std::to_string(e.RECID) + ". " + e.KOD_ERR.str() + ": " +
                           e.NAM_ERR.str();
                });
}

// Later lines lean on earlier ones: a passport file takes its folder from the transport name read
// before it, and the time line uses the date line's value. Lines that fit no branch are passed
// over.
int mParse_KVT1_PS(cEXD& exd, QAR& e) {
    e.LTYPE = 13;
    e.SZTIED = "1";
    Queue<tqFnsRow>& nodes = makeRows<tqFnsRow>(e.PQFNS);
    nodes.free();
    exd.mLog("ФТС первый квиток - mParse_KVT1_PS()", 1);
    std::string_view body;
    // PSTR goes before PTR. The body is a view into the entry's own buffer, which must stay in
    // place until the lines are cut; with neither source the list stays empty and 0 is still
    // returned.
    if (e.PSTR)
        body = e.PSTR;
    else if (e.PTR && e.LSIZE > 0)
        body = std::string_view(e.PTR, static_cast<std::size_t>(e.LSIZE));
    // 1 means a file was named without a verdict yet, 2 accepted, 3 refused. The last value
    // reached is put on all rows at the end.
    int32_t status = 0;
    std::string result, transport;
    int32_t date = 0, time = 0;
    for (const std::string& line : psLinesOf(body)) {
        if (line.starts_with("Файл ")) {
            status = 1;
            tqFnsRow n;
            n.LEVEL = 1;
            n.LSTYLE01 = 1;
            n.STR1 = trimRight(e.NAME.view());
            n.LSTYLE02 = 1;
            n.SZSTR2 = nameChars(line, 6, 32);
            n.LSTYLE03 = n.LSTYLE04 = status;
            // Skips the five characters of "Файл " and then drops the extension, since the fields
            // below are taken by position and the name also serves as a folder name.
            transport = std::string(trim(std::string_view(line).substr(5)));
            transport = transport.substr(0, transport.find('.'));
            exd.mLog("ФТС транспортный файл " + transport, 1);
            const std::string kind = nameChars(n.SZSTR2.view(), 1, 4);
            if (kind == "PSEI") {
                n.STR = "ФТС уведомление";
                e.LSUBTYPE = 0;
                e.SZOKUD = "FTSPS_" + nameChars(transport, 25, 27);
            } else if (kind == "PSKR") {
                n.STR = "ФНС уведомление";
                e.LSUBTYPE = 2;
                e.SZOKUD = "FNSPS_" + nameChars(transport, 25, 27);
            }
            nodes.add(n);
            // Positions count from 1 and include both ends. "PSEI_1234_0000_20240305_001" gives
            // RNKO "1234", DTMO "20240305" and, above, OKUD "FTSPS_001"; with "0002" in place of
            // "0000" RNKO would be "12340002".
            std::string rnko = nameChars(transport, 6, 9);
            if (nameChars(transport, 11, 14) != "0000")
                rnko += nameChars(transport, 11, 14);
            e.SZRNKO = rnko;
            e.SZDTMO = nameChars(transport, 16, 23);
            e.SZTIED = "1";
            exd.mLog("ФТС: OKUD = \"" + e.SZOKUD.str() + "\", RNKO = \"" + e.SZRNKO.str() +
                         "\", DTMO = \"" + e.SZDTMO.str() + "\". ID = " + std::to_string(e.ID_SENT),
                     1);
        } else if (upper1251(line.substr(0, 2)) == "PS") {
            status = 1;
            tqFnsRow n;
            n.SZFN = line;
            n.STR = line;
            n.LEVEL = 2;
            n.LSTYLE01 = 1;
            n.LSTYLE02 = n.LSTYLE03 = n.LSTYLE04 = status;
            n.FLAG = 1;
            const std::string cut = line.substr(0, line.find('.'));
            std::string okud, rnko;
            mFN2OKUD(cut, okud);
            mFN2RNKO(cut, rnko);
            n.SZOKUD = okud;
            n.SZRNKO = rnko;
            n.SZORIGINMESS = n.SZFN.view();
            n.SZORIGINFILE = exd.moduleSettings.text(customs_keys::szFTSSavePath) +
                             nameChars(transport, 16, 19) + "\\" + nameChars(transport, 20, 21) +
                             "\\" + nameChars(transport, 22, 23) + "\\" + transport + "\\";
            exd.mLog("ФТС сообщение " + line, 1);
            exd.mLog("ФТС OriginFile =  " + n.SZORIGINFILE.str(), 1);
            nodes.add(n);
        } else if (lower1251(line).find("принят") != std::string::npos) {
            // "Не принят" is a refusal as much as "не принят".
            if (lower1251(line.substr(0, 2)) == "не") {
                status = 3;
                e.FOK = -1;
            } else {
                // FOK is also the script's last argument: 1 for accepted, -1 for refused.
                status = 2;
                e.FOK = 1;
            }
            result = line;
            e.SZRESULTAT = line + " ФТС уведомление на " + transport;
        } else if (line.starts_with(kDateLabel)) {
            const std::string d = valueAfter(line, kDateLabel, 10);
            // Rows count from 1, so this is the first row collected, normally the transport
            // file's.
            if (!nodes.empty())
                nodes[1].SZDATE = d;
            exd.mLog("ФТС Дата получения " + d, 1);
            date = psDateOf(d);
        } else if (line.starts_with(kTimeLabel)) {
            const std::string t = valueAfter(line, kTimeLabel, 8);
            if (!nodes.empty()) {
                nodes[1].SZDATE = nodes[1].SZDATE.str() + " " + t;
                exd.mLog("ФТС Время получения " + nodes[1].SZDATE.str(), 1);
            }
            time = psTimeOf(t);
            // Joins the date kept from the date line with this time, so the date line has to come
            // first.
            e.SZDTMR = journalDate(date) + hms6(time);
        }
    }
    ExdReceiptLists none;
    ExdIntake run(exd, none);
    // A second walk is needed because the verdict and date may stand below the file names, when
    // the rows have already been added.
    for (tqFnsRow& n : nodes) {
        n.LSTYLE01 = n.LSTYLE02 = n.LSTYLE03 = n.LSTYLE04 = status;
        if (n.LEVEL != 2)
            continue;
        n.SZRESULT = result;
        n.STR1 = result;
        // Passport rows get the journal's form of date and time, unlike the first row's text as
        // received.
        n.SZDATE = journalDate(date) + hms6(time);
        n.SZFNTR = transport;
        // Each value is one argument of the script; a name that is no plain file name is not
        // handed over.
        const std::string fn = std::string(trim(n.SZFN.view()));
        if (!scriptSafe(fn) || !scriptSafe(transport)) {
            exd.mLog(std::string(kPsKvt1Script) + " не запущен: недопустимое имя файла " + fn, 1);
            continue;
        }
        // Runs once for each passport row whose names pass the check; a file named twice in the
        // receipt is handed over twice.
        run.runScript(kPsKvt1Script, {fn, transport, std::to_string(e.FOK)}, "ФТС Запуск ", false);
    }
    return 0;
}

} // namespace tq::modules::customs
