// Receipt and report-header readers: the header of a received report, a receipt on an
// electronic message, the tax service's processing receipt (XML and text forms) and a
// territorial office's receipt on a transport archive with its message list.
//
// Receipts come from outside: every value is held to its field and format and what does not fit
// is refused, never cut. A text the XML reader could not read to its end, or a value refused,
// is a failure the caller sees (a negative result), and the group is left as it was before the
// call (the readers that clear it first: cleared).
#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_receipt_readers.h"
#include "exchange/core/receipt_values.h"
#include "platform/codepage.h"
#include "platform/text_trim.h"

#include <string>
#include <vector>

namespace tq {

using namespace receipt;

namespace {

// The tax-service receipt: one name and its value, the same for both forms. Every value is held
// to its field and format; the header's and the document's fields are given once, an error's
// once within that error.
class AccReader {
public:
    // Keeps references to the group and to the checker, so both must outlive the reader; the
    // caller asks the same checker afterwards whether a value was refused.
    AccReader(tqKvtAcc& g, Held& held, bool xmlForm) : g_(g), held_(held), xml_(xmlForm) {}

    // Names are matched exactly, case included, and unknown ones are passed over. The order of
    // calls matters for errors: КодОшибки opens a row, and the НаимОшибки, КодРекв and ЗначРекв
    // that follow belong to it until the next КодОшибки.
    void take(std::string_view name, std::string_view v, bool longer) {
        tqKvtAccHeader& h = g_.GKVTACCHEADER;
        tqKvtAccBody& b = g_.GKVTACCBODY;
        if (name == "ИдФайл")
            held_.put(h.IDFILE, v, "ИдФайл", longer);
        else if (name == "ТипИнф")
            held_.put(h.TIPINF, v, "ТипИнф", longer);
        else if (name == "ВерсПрог")
            held_.put(h.VERSPROG, v, "ВерсПрог", longer);
        else if (name == "ТелОтпр")
            held_.put(h.TELOTPR, v, "ТелОтпр", longer);
        else if (name == "ДолжнОтпр")
            held_.put(h.DOLJNOTPR, v, "ДолжнОтпр", longer);
        else if (name == "ФамОтпр")
            held_.put(h.FAMOTPR, v, "ФамОтпр", longer);
        else if (name == "КолДок")
            held_.put(h.KOLDOK, v, "КолДок", longer, receiptNumber);
        else if (name == "ВерсФорм")
            held_.put(h.VERSFORM, v, "ВерсФорм", longer);
        else if (name == "ИдДок")
            held_.put(b.IDDOC, v, "ИдДок", longer);
        else if (name == "ДатаОбр")
            held_.put(b.DATAOBR, v, "ДатаОбр", longer, checks::date);
        else if (name == "ИдФайлИсх")
            held_.put(b.IDFILEISH, v, "ИдФайлИсх", longer);
        else if (name == "NomSoob" || name == "НомСооб" || name == "НомЗапр")
            held_.put(b.NOMSOOB, v, "НомСооб", longer);
        else if (name == "ДатаСооб" || name == "ДатаЗапр")
            held_.put(b.DATASOOB, v, "ДатаСооб", longer, checks::date);
        else if (xml_ && name == "КодОбр")
            held_.put(b.KODOBR, v, "КодОбр", longer);
        else if (xml_ && name == "РезОбр")
            held_.put(b.REZOBR, v, "РезОбр", longer);
        else if (name == "КодОшибки") {
            // Counts every error, so LCOUNT can exceed 16 and must not be used alone as a bound
            // for GAERROR. The 16th error goes to GAERROR[15]; the 17th and later ones go to
            // beyond_.
            ++b.LCOUNT;
            // Errors past the kept ones are held all the same, in a row of their own.
            row_ = b.LCOUNT <= 16 ? &b.GAERROR[b.LCOUNT - 1] : &beyond_;
            beyond_ = {};
            // The last argument drops the given-once rule for beyond_: errors 17 and 18 share that
            // one object, and the second would otherwise look like a repeat of the first.
            held_.put(row_->KOD, v, "КодОшибки", longer, receiptNumber, row_ != &beyond_);
            // FERROR is only ever raised here: a zero code after a non-zero one does not take it
            // back to 0.
            if (readNumber(v) != 0)
                b.FERROR = 1;
            addError(name, v);
        } else if (name == "НаимОшибки" || name == "КодРекв" || name == "ЗначРекв") {
            // row_ is null until the first КодОшибки, so a detail that comes earlier has no row to
            // go to.
            if (row_) {
                const bool once = row_ != &beyond_;
                if (name == "НаимОшибки")
                    held_.put(row_->SZKOD, v, "НаимОшибки", longer, nullptr, once);
                else if (name == "КодРекв")
                    held_.put(row_->KODREKV, v, "КодРекв", longer, nullptr, once);
                else
                    held_.put(row_->ZNACHREKV, v, "ЗначРекв", longer, nullptr, once);
            }
            addError(name, v);
        }
    }

private:
    // SZERROR keeps the last error as name:value.. pieces. The XML form decodes each piece's
    // character entities once, as it is added: decoding the whole text again after every entry
    // would turn a written "&amp;lt;" into "<". It is made for showing: a text of many long
    // pieces ends where the field does.
    void addError(std::string_view name, std::string_view v) {
        // A new code starts the text again, so codes 12 and then 7 with the name X leave
        // "КодОшибки:7..НаимОшибки:X..".
        if (name == "КодОшибки")
            error_.clear();
        std::string piece = std::string(name) + ":" + std::string(v) + "..";
        error_ += xml_ ? cXML::decodeEntities(piece) : piece;
        g_.GKVTACCBODY.SZERROR = error_;
    }

    tqKvtAcc& g_;
    Held& held_;
    bool xml_;
    std::string error_;
    tqKvtAccError* row_ = nullptr; // the error read last
    // row_ may point at this member, so a copied reader would go on writing into the original's
    // row; keep one reader for one parse.
    tqKvtAccError beyond_;
};

} // namespace

// Walks the parsed records as a flat list and rebuilds the nesting from their levels: level 3 sets
// top, level 4 sets section, level 5 carries the values. The group is not cleared at the start, so
// a field the text does not name keeps what the caller had in it.
int mParse_Zagolovok(cEXD& exd, std::string_view text, tqZagolovok& g, std::string* why) {
    const tqZagolovok before = g;
    Parsed p(exd.PCXML, "Заголовок.xml", text);
    if (p.rc < 0) {
        g = before;
        return failed(exd, "mParse_Zagolovok", p.rc, why);
    }
    Held held;
    // Both markers live across loop turns, because a record carries just its own name and level.
    // They tell apart equal names: Наименование goes to SZSENDER after Отправитель and to
    // SZRECIEVERNAME after Получатель.
    enum { None, Declaration, Header } top = None;
    enum { NoSection, Svedenie, Sender, Receiver, Oes } section = NoSection;
    // Records are numbered from 1. The loop ends at the first refused value, so that value is the
    // one reported.
    for (std::size_t i = 1; i <= p.q.records() && !held.refused(); ++i) {
        const int level = p.q.level(i);
        const std::string_view name = p.q.name(i), v = p.q.data(i);
        const bool longer = p.longer(i);
        if (level == 3) {
            // Element names are compared in upper case, so their case in the text does not matter;
            // version and encoding below must be written in lower case.
            const std::string up = upper1251(name);
            if (up == "XML")
                top = Declaration;
            else if (up == "ЗАГОЛОВОК")
                top = Header;
        } else if (level == 4 && top == Declaration) {
            if (name == "version")
                held.put(g.VERSION, v, "version", longer);
            else if (name == "encoding")
                held.put(g.ENCODING, v, "encoding", longer);
        } else if (level == 4 && top == Header) {
            const std::string up = upper1251(name);
            if (up == "СВЕДЕНИЕ")
                section = Svedenie;
            else if (up == "ОТПРАВИТЕЛЬ")
                section = Sender;
            else if (up == "ПОЛУЧАТЕЛЬ")
                section = Receiver;
            else if (up == "ОЭС")
                section = Oes;
        } else if (level == 5) {
            const std::string up = upper1251(name);
            if (section == Svedenie && up == "КОД")
                held.put(g.KOD, v, "Код", longer);
            else if (section == Sender && up == "НАИМЕНОВАНИЕ")
                held.put(g.SZSENDER, v, "Отправитель Наименование", longer);
            else if (section == Receiver && up == "РЕГНОМЕР")
                held.put(g.SZRECIEVERRN, v, "РегНомер", longer);
            else if (section == Receiver && up == "НАИМЕНОВАНИЕ")
                held.put(g.SZRECIEVERNAME, v, "Получатель Наименование", longer);
            else if (section == Oes && up == "ИДЕНТИФИКАТОР")
                held.put(g.OES_ID, v, "Идентификатор", longer);
            else if (section == Oes && up == "ДАТАРЕГИСТРАЦИИ") {
                held.put(g.OES_DATETIME, v, "ДатаРегистрации", longer, registrationMoment);
                // The fixed positions are used only after the format check has passed. In
                // dd.mm.yyyy hh:mm:ss the date takes characters 0 to 9 and the time 11 to 18. The
                // length test keeps substr from starting past the end, which would throw; with no
                // time part TTIME is 0.
                if (!held.refused()) {
                    g.DDATE = readDate(v.substr(0, 10));
                    g.TTIME = v.size() > 11 ? readTime(v.substr(11, 8)) : 0;
                }
            }
        }
    }
    // Values were written straight into g as they were read, so a refusal late in the text has to
    // undo the earlier ones as well.
    if (held.refused()) {
        g = before;
        return refusedValue(exd, "mParse_Zagolovok", held, why);
    }
    return 0;
}

// Clears the group first, so a failed call leaves it empty and the caller's former values are
// gone. Levels decide the meaning: 4 holds the receipt's own fields, 5 the stated error count, 6
// the fields of one error.
int mParse_KVT_ES(cEXD& exd, tqFts& g, std::string_view text, std::string* why) {
    g = tqFts{};
    Parsed p(exd.PCXML, "", text);
    if (p.rc < 0)
        return failed(exd, "mParse_KVT_ES", p.rc, why);
    Held held;
    int32_t row = 0; // the current error row; 0 before the first RECID
    for (std::size_t i = 1; i <= p.q.records() && !held.refused(); ++i) {
        const int level = p.q.level(i);
        const std::string_view name = p.q.name(i), v = p.q.data(i);
        const bool longer = p.longer(i);
        if (level == 4) {
            if (name == "REGN")
                held.put(g.REGN, v, "REGN", longer);
            else if (name == "FILB")
                held.put(g.FILB, v, "FILB", longer);
            else if (name == "ES")
                held.put(g.ES, v, "ES", longer);
            else if (name == "SIZE_ES")
                held.put(g.SIZE_ES, v, "SIZE_ES", longer, receiptNumber, readNumber);
            else if (name == "DATE_ES")
                held.put(g.DATE_ES, v, "DATE_ES", longer, receiptDate, readDate);
            else if (name == "TIME_ES")
                held.put(g.TIME_ES, v, "TIME_ES", longer, receiptTime, readTime);
            else if (name == "REZ_ES")
                held.put(g.REZ_ES, v, "REZ_ES", longer);
            else if (name == "DATE_KVIT")
                held.put(g.DATE_KVIT, v, "DATE_KVIT", longer, receiptDate, readDate);
            else if (name == "TIME_KVIT")
                held.put(g.TIME_KVIT, v, "TIME_KVIT", longer, receiptTime, readTime);
            else if (name == "OPER")
                held.put(g.OPER, v, "OPER", longer);
            else if (name == "TEL_OPER")
                held.put(g.TEL_OPER, v, "TEL_OPER", longer);
            else if (name == "ERRORS_ES") {
                // ERRORS_ES has no value to put, so the address of the error array stands as its
                // key for the given-once rule.
                held.once(&g.GERRORREC, "ERRORS_ES");
                g.ERRORRECS = 0;
                g.GERRORREC = {};
            }
        } else if (level == 5) {
            // ERRORRECS is the number the receipt states. It is not compared with the rows filled,
            // and may be above 16, so bound any walk over GERRORREC by the array size too.
            if (upper1251(name) == "NREC")
                held.put(g.ERRORRECS, v, "NREC", longer, receiptNumber, readNumber);
        } else if (level == 6) {
            const std::string up = upper1251(name);
            // Worked out from the row set by an earlier record, so RECID has to precede its
            // KOD_ERR and NAM_ERR; before the first RECID row is 0 and both are ignored.
            const bool inRange = row >= 1 && row <= 16;
            if (up == "RECID") {
                // The same variable takes each RECID in turn, hence no given-once rule. RECID 3
                // selects GERRORREC[2]; RECID 17 selects no row, and the details after it are
                // passed over. The range is tested again below because inRange still speaks of the
                // former row.
                held.put(row, v, "RECID", longer, receiptNumber, readNumber, false);
                if (row >= 1 && row <= 16)
                    g.GERRORREC[row - 1].RECID = row;
            } else if (up == "KOD_ERR" && inRange)
                held.put(g.GERRORREC[row - 1].KOD_ERR, v, "KOD_ERR", longer);
            else if (up == "NAM_ERR" && inRange)
                held.put(g.GERRORREC[row - 1].NAM_ERR, v, "NAM_ERR", longer);
        }
    }
    if (held.refused()) {
        g = tqFts{};
        return refusedValue(exd, "mParse_KVT_ES", held, why);
    }
    return 0;
}

// Hands over each record whatever its level, so the reader goes by name and order alone. Passing
// true admits КодОбр and РезОбр and turns on entity decoding in the error text.
int mParse_KVT_FNS_XML(cEXD& exd, tqKvtAcc& g, std::string_view text, std::string* why) {
    g = tqKvtAcc{};
    Parsed p(exd.PCXML, "-", text);
    if (p.rc < 0)
        return failed(exd, "mParse_KVT_FNS_XML", p.rc, why);
    Held held;
    AccReader reader(g, held, true);
    for (std::size_t i = 1; i <= p.q.records() && !held.refused(); ++i)
        reader.take(p.q.name(i), p.q.data(i), p.longer(i));
    if (held.refused()) {
        g = tqKvtAcc{};
        return refusedValue(exd, "mParse_KVT_FNS_XML", held, why);
    }
    return 0;
}

int mParse_KVT_FNS(cEXD& exd, tqKvtAcc& g, std::string_view text, std::string* why) {
    // The text is a buffer: it ends at its first NUL.
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    // One CRLF anywhere makes CRLF the separator for the whole text, and a lone LF then stays
    // inside its line. Only a text with no CRLF is split at LF.
    const std::string_view eol = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    // The lines are views into text, not copies, so the caller's buffer must stay alive and
    // unchanged until the parse ends.
    std::vector<std::string_view> lines;
    tcIO::splitPieces(text, eol, [&](std::string_view line) { lines.push_back(line); });
    g = tqKvtAcc{};
    Held held;
    AccReader reader(g, held, false);
    for (std::string_view line : lines) {
        if (held.refused())
            break;
        // A line of exactly "===" ends the receipt; whatever follows it is not read.
        if (line == "===")
            break;
        // The first colon parts name from value, so "ВерсПрог:A:1" gives the value "A:1". Lines
        // without a colon are skipped, and blanks around the name are not trimmed, so such a name
        // matches nothing.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        // Lines are passed at full length, so the flag for a value longer than what was handed
        // over is false.
        reader.take(line.substr(0, colon), line.substr(colon + 1), false);
    }
    if (held.refused()) {
        g = tqKvtAcc{};
        return refusedValue(exd, "mParse_KVT_FNS", held, why);
    }
    return 0;
}

// Goes by names alone, at any level and in any case. NREC must come before the RECID and NAME_ES
// pairs, because a non-zero NREC makes the list they fill.
int mParse_KVT_TU_ARH_ES(cEXD& exd, std::string_view text, tqKvtTuArh& g, std::string* why) {
    const tqKvtTuArh before = g; // shares the list the group held: nothing is freed here
    Parsed p(exd.PCXML, "", text);
    if (p.rc < 0) {
        g = before;
        return failed(exd, "mParse_KVT_TU_ARH_ES", p.rc, why);
    }
    Held held;
    tqTuArhEs rec;
    // Only its address is used, as the key under which a second NREC is recognised; the value 0
    // plays no part.
    const int nrec = 0; // the marker of NREC, which has no text field
    for (std::size_t i = 1; i <= p.q.records() && !held.refused(); ++i) {
        const std::string up = upper1251(p.q.name(i));
        const std::string_view v = p.q.data(i);
        const bool longer = p.longer(i);
        auto& list = g.GNAME.PQ311P_UV_XML_ES;
        if (up == "TU_OKATO")
            held.put(g.TU_OKATO, v, "TU_OKATO", longer);
        else if (up == "TU_NAME")
            held.put(g.TU_NAME, v, "TU_NAME", longer);
        else if (up == "TU_DATE")
            held.put(g.TU_DATE, v, "TU_DATE", longer, receiptDate);
        else if (up == "TU_TIME")
            held.put(g.TU_TIME, v, "TU_TIME", longer, checks::time);
        else if (up == "BIK")
            held.put(g.BIK, v, "BIK", longer, checks::bic);
        else if (up == "ARH")
            held.put(g.ARH, v, "ARH", longer);
        else if (up == "SIZE_ARH")
            held.put(g.SIZE_ARH, v, "SIZE_ARH", longer, receiptNumber);
        else if (up == "DATE_ARH")
            held.put(g.DATE_ARH, v, "DATE_ARH", longer, receiptDate);
        else if (up == "TIME_ARH")
            held.put(g.TIME_ARH, v, "TIME_ARH", longer, checks::time);
        else if (up == "OPER")
            held.put(g.OPER, v, "OPER", longer);
        else if (up == "TEL_OPER")
            held.put(g.TEL_OPER, v, "TEL_OPER", longer);
        else if (up == "DATE_UV") {
            held.put(g.DATE_UV, v, "DATE_UV", longer, receiptDate);
            // Converted even when the line above refused the value; that does no harm, since the
            // refusal ends the loop and the group is restored below.
            g.LDATE = readDate(v);
        } else if (up == "TIME_UV") {
            held.put(g.TIME_UV, v, "TIME_UV", longer, checks::time);
            g.LTIME = readTime(v);
        } else if (up == "REZ_ARCH" || up == "REZ_ARH") {
            held.put(g.REZ_ARCH, v, "REZ_ARCH", longer);
            // Only the exact text "принят" gives 1; another case or extra words give -1. A receipt
            // without this field leaves FOK as it came in.
            g.FOK = v == "принят" ? 1 : -1;
        } else if (up == "NREC") {
            held.once(&nrec, "NREC");
            held.check(v, "NREC", receiptNumber);
            g.GNAME.NREC = readNumber(v);
            if (g.GNAME.NREC != 0) {
                // A new list; the one the group held before is let go, not leaked.
                list = std::make_shared<Queue<tqTuArhEs>>();
                rec = tqTuArhEs{};
            }
        } else if (up == "RECID" && list) {
            // Starts a fresh record, so a RECID that never got its NAME_ES is dropped and not
            // mixed into the next pair.
            rec = tqTuArhEs{};
            held.put(rec.RECID, v, "RECID", longer, receiptNumber, false);
        } else if (up == "NAME_ES" && list) {
            // Tested before adding, so exactly kReceiptMaxMessages names are accepted and the next
            // one fails the whole call instead of shortening the list.
            if (list->records() >= kReceiptMaxMessages) {
                g = before;
                return failed(exd, "mParse_KVT_TU_ARH_ES", kReceiptTooMany, why);
            }
            held.put(rec.NAME_ES, v, "NAME_ES", longer, nullptr, false);
            // The name completes the pair, so this is where a message enters the list; a NAME_ES
            // without a RECID before it is added with a blank number. Clearing rec afterwards
            // keeps the next such name from inheriting this number.
            list->add(rec);
            rec = tqTuArhEs{};
        }
    }
    // Restoring the copy also puts back the former list pointer, and a list made during this call
    // is released with the last reference to it.
    if (held.refused()) {
        g = before;
        return refusedValue(exd, "mParse_KVT_TU_ARH_ES", held, why);
    }
    return 0;
}

// Empties the queue itself, so other copies of the group that share it see an empty list, while
// their pointers stay valid. Only this group's pointer is reset, which makes a second call do
// nothing. NREC keeps its number, so test the pointer, not NREC, before using the list.
int mFreeGroupQueue(tqKvtTuArh& g) {
    if (g.GNAME.PQ311P_UV_XML_ES) {
        g.GNAME.PQ311P_UV_XML_ES->free();
        g.GNAME.PQ311P_UV_XML_ES.reset();
    }
    return 0;
}

} // namespace tq
