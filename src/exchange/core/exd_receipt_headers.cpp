// Receipt and report-header readers: the header of a received report, a receipt on an
// electronic message, the tax service's processing receipt (XML and text forms) and a
// territorial office's receipt on a transport archive with its message list.
//
// Receipts come from outside. A value longer than its field is cut as the record lays it out,
// but never silently: the reader logs it and answers kReceiptCut. A text the XML reader could
// not read to its end is a failure the caller sees (a negative result), and the group is left
// as it was before the call (the readers that clear it first: cleared).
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

// The tax-service receipt: one name and its value, the same for both forms.
class AccReader {
public:
    AccReader(tqKvtAcc& g, Cuts& cuts, bool xmlForm) : g_(g), cuts_(cuts), xml_(xmlForm) {}

    void take(std::string_view name, std::string_view v, bool longer) {
        tqKvtAccHeader& h = g_.GKVTACCHEADER;
        tqKvtAccBody& b = g_.GKVTACCBODY;
        if (name == "ИдФайл")
            cuts_.put(h.IDFILE, v, "IDFILE", longer);
        else if (name == "ТипИнф")
            cuts_.put(h.TIPINF, v, "TIPINF", longer);
        else if (name == "ВерсПрог")
            cuts_.put(h.VERSPROG, v, "VERSPROG", longer);
        else if (name == "ТелОтпр")
            cuts_.put(h.TELOTPR, v, "TELOTPR", longer);
        else if (name == "ДолжнОтпр")
            cuts_.put(h.DOLJNOTPR, v, "DOLJNOTPR", longer);
        else if (name == "ФамОтпр")
            cuts_.put(h.FAMOTPR, v, "FAMOTPR", longer);
        else if (name == "КолДок")
            cuts_.put(h.KOLDOK, v, "KOLDOK", longer);
        else if (name == "ВерсФорм")
            cuts_.put(h.VERSFORM, v, "VERSFORM", longer);
        else if (name == "ИдДок")
            cuts_.put(b.IDDOC, v, "IDDOC", longer);
        else if (name == "ДатаОбр")
            cuts_.put(b.DATAOBR, v, "DATAOBR", longer);
        else if (name == "ИдФайлИсх")
            cuts_.put(b.IDFILEISH, v, "IDFILEISH", longer);
        else if (name == "NomSoob" || name == "НомСооб" || name == "НомЗапр")
            cuts_.put(b.NOMSOOB, v, "NOMSOOB", longer);
        else if (name == "ДатаСооб" || name == "ДатаЗапр")
            cuts_.put(b.DATASOOB, v, "DATASOOB", longer);
        else if (xml_ && name == "КодОбр")
            cuts_.put(b.KODOBR, v, "KODOBR", longer);
        else if (xml_ && name == "РезОбр")
            cuts_.put(b.REZOBR, v, "REZOBR", longer);
        else if (name == "КодОшибки") {
            ++b.LCOUNT;
            if (b.LCOUNT <= 16)
                cuts_.put(b.GAERROR[b.LCOUNT - 1].KOD, v, "KOD", longer);
            if (readNumber(v) != 0)
                b.FERROR = 1;
            addError(name, v);
        } else if (name == "НаимОшибки" || name == "КодРекв" || name == "ЗначРекв") {
            if (b.LCOUNT >= 1 && b.LCOUNT <= 16) {
                tqKvtAccError& row = b.GAERROR[b.LCOUNT - 1];
                if (name == "НаимОшибки")
                    cuts_.put(row.SZKOD, v, "SZKOD", longer);
                else if (name == "КодРекв")
                    cuts_.put(row.KODREKV, v, "KODREKV", longer);
                else
                    cuts_.put(row.ZNACHREKV, v, "ZNACHREKV", longer);
            }
            addError(name, v);
        }
    }

private:
    // SZERROR keeps the last error as name:value.. pieces. The XML form decodes each piece's
    // character entities once, as it is added: decoding the whole text again after every entry
    // would turn a written "&amp;lt;" into "<".
    void addError(std::string_view name, std::string_view v) {
        if (name == "КодОшибки") {
            error_.clear();
            errorCut_ = false;
        }
        std::string piece = std::string(name) + ":" + std::string(v) + "..";
        error_ += xml_ ? cXML::decodeEntities(piece) : piece;
        cstring<1024>& field = g_.GKVTACCBODY.SZERROR;
        field = error_;
        if (error_.size() > field.capacity - 1 && !errorCut_) {
            errorCut_ = true;
            cuts_.note("SZERROR");
        }
    }

    tqKvtAcc& g_;
    Cuts& cuts_;
    bool xml_;
    std::string error_;
    bool errorCut_ = false; // the current error's cut was noted already
};

} // namespace

int mParse_Zagolovok(cEXD& exd, std::string_view text, tqZagolovok& g) {
    const tqZagolovok before = g;
    Parsed p(exd.PCXML, "Заголовок.xml", text);
    if (p.rc < 0) {
        g = before;
        return failed(exd, "mParse_Zagolovok", p.rc);
    }
    Cuts cuts(exd, "mParse_Zagolovok");
    enum { None, Declaration, Header } top = None;
    enum { NoSection, Svedenie, Sender, Receiver, Oes } section = NoSection;
    for (std::size_t i = 1; i <= p.q.records(); ++i) {
        const int level = p.q.level(i);
        const std::string_view name = p.q.name(i), v = p.q.data(i);
        const bool longer = p.longer(i);
        if (level == 3) {
            const std::string up = upper1251(name);
            if (up == "XML")
                top = Declaration;
            else if (up == "ЗАГОЛОВОК")
                top = Header;
        } else if (level == 4 && top == Declaration) {
            if (name == "version")
                cuts.put(g.VERSION, v, "VERSION", longer);
            else if (name == "encoding")
                cuts.put(g.ENCODING, v, "ENCODING", longer);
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
                cuts.put(g.KOD, v, "KOD", longer);
            else if (section == Sender && up == "НАИМЕНОВАНИЕ")
                cuts.put(g.SZSENDER, v, "SZSENDER", longer);
            else if (section == Receiver && up == "РЕГНОМЕР")
                cuts.put(g.SZRECIEVERRN, v, "SZRECIEVERRN", longer);
            else if (section == Receiver && up == "НАИМЕНОВАНИЕ")
                cuts.put(g.SZRECIEVERNAME, v, "SZRECIEVERNAME", longer);
            else if (section == Oes && up == "ИДЕНТИФИКАТОР")
                cuts.put(g.OES_ID, v, "OES_ID", longer);
            else if (section == Oes && up == "ДАТАРЕГИСТРАЦИИ") {
                cuts.put(g.OES_DATETIME, v, "OES_DATETIME", longer);
                g.DDATE = readDate(v.substr(0, 10));
                g.TTIME = v.size() > 11 ? readTime(v.substr(11, 8)) : 0;
            }
        }
    }
    return cuts.result();
}

int mParse_KVT_ES(cEXD& exd, tqFts& g, std::string_view text) {
    g = tqFts{};
    Parsed p(exd.PCXML, "", text);
    if (p.rc < 0)
        return failed(exd, "mParse_KVT_ES", p.rc);
    Cuts cuts(exd, "mParse_KVT_ES");
    int32_t row = 0; // the current error row; 0 before the first RECID
    for (std::size_t i = 1; i <= p.q.records(); ++i) {
        const int level = p.q.level(i);
        const std::string_view name = p.q.name(i), v = p.q.data(i);
        const bool longer = p.longer(i);
        if (level == 4) {
            if (name == "REGN")
                cuts.put(g.REGN, v, "REGN", longer);
            else if (name == "FILB")
                cuts.put(g.FILB, v, "FILB", longer);
            else if (name == "ES")
                cuts.put(g.ES, v, "ES", longer);
            else if (name == "SIZE_ES")
                g.SIZE_ES = readNumber(v);
            else if (name == "DATE_ES")
                g.DATE_ES = readDate(v);
            else if (name == "TIME_ES")
                g.TIME_ES = readTime(v);
            else if (name == "REZ_ES")
                cuts.put(g.REZ_ES, v, "REZ_ES", longer);
            else if (name == "DATE_KVIT")
                g.DATE_KVIT = readDate(v);
            else if (name == "TIME_KVIT")
                g.TIME_KVIT = readTime(v);
            else if (name == "OPER")
                cuts.put(g.OPER, v, "OPER", longer);
            else if (name == "TEL_OPER")
                cuts.put(g.TEL_OPER, v, "TEL_OPER", longer);
            else if (name == "ERRORS_ES") {
                g.ERRORRECS = 0;
                g.GERRORREC = {};
            }
        } else if (level == 5) {
            if (upper1251(name) == "NREC")
                g.ERRORRECS = readNumber(v);
        } else if (level == 6) {
            const std::string up = upper1251(name);
            const bool inRange = row >= 1 && row <= 16;
            if (up == "RECID") {
                row = readNumber(v);
                if (row >= 1 && row <= 16)
                    g.GERRORREC[row - 1].RECID = row;
            } else if (up == "KOD_ERR" && inRange)
                cuts.put(g.GERRORREC[row - 1].KOD_ERR, v, "KOD_ERR", longer);
            else if (up == "NAM_ERR" && inRange)
                cuts.put(g.GERRORREC[row - 1].NAM_ERR, v, "NAM_ERR", longer);
        }
    }
    return cuts.result();
}

int mParse_KVT_FNS_XML(cEXD& exd, tqKvtAcc& g, std::string_view text) {
    g = tqKvtAcc{};
    Parsed p(exd.PCXML, "-", text);
    if (p.rc < 0)
        return failed(exd, "mParse_KVT_FNS_XML", p.rc);
    Cuts cuts(exd, "mParse_KVT_FNS_XML");
    AccReader reader(g, cuts, true);
    for (std::size_t i = 1; i <= p.q.records(); ++i)
        reader.take(p.q.name(i), p.q.data(i), p.longer(i));
    return cuts.result();
}

int mParse_KVT_FNS(cEXD& exd, tqKvtAcc& g, std::string_view text) {
    // The text is a buffer: it ends at its first NUL.
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    const std::string_view eol = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    std::vector<std::string_view> lines;
    tcIO::splitPieces(text, eol, [&](std::string_view line) { lines.push_back(line); });
    g = tqKvtAcc{};
    Cuts cuts(exd, "mParse_KVT_FNS");
    AccReader reader(g, cuts, false);
    constexpr std::size_t kLine = 1023, kName = 30, kValue = 254;
    for (std::string_view line : lines) {
        const bool lineCut = line.size() > kLine;
        line = line.substr(0, kLine);
        if (line == "===")
            break;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view name = line.substr(0, std::min(colon, kName));
        const std::string_view value = line.substr(colon + 1);
        reader.take(name, value.substr(0, kValue), lineCut || value.size() > kValue);
    }
    return cuts.result();
}

int mParse_KVT_TU_ARH_ES(cEXD& exd, std::string_view text, tqKvtTuArh& g) {
    const tqKvtTuArh before = g; // shares the list the group held: nothing is freed here
    Parsed p(exd.PCXML, "", text);
    if (p.rc < 0) {
        g = before;
        return failed(exd, "mParse_KVT_TU_ARH_ES", p.rc);
    }
    Cuts cuts(exd, "mParse_KVT_TU_ARH_ES");
    tqTuArhEs rec;
    for (std::size_t i = 1; i <= p.q.records(); ++i) {
        const std::string up = upper1251(p.q.name(i));
        const std::string_view v = p.q.data(i);
        const bool longer = p.longer(i);
        auto& list = g.GNAME.PQ311P_UV_XML_ES;
        if (up == "TU_OKATO")
            cuts.put(g.TU_OKATO, v, "TU_OKATO", longer);
        else if (up == "TU_NAME")
            cuts.put(g.TU_NAME, v, "TU_NAME", longer);
        else if (up == "TU_DATE")
            cuts.put(g.TU_DATE, v, "TU_DATE", longer);
        else if (up == "TU_TIME")
            cuts.put(g.TU_TIME, v, "TU_TIME", longer);
        else if (up == "BIK")
            cuts.put(g.BIK, v, "BIK", longer);
        else if (up == "ARH")
            cuts.put(g.ARH, v, "ARH", longer);
        else if (up == "SIZE_ARH")
            cuts.put(g.SIZE_ARH, v, "SIZE_ARH", longer);
        else if (up == "DATE_ARH")
            cuts.put(g.DATE_ARH, v, "DATE_ARH", longer);
        else if (up == "TIME_ARH")
            cuts.put(g.TIME_ARH, v, "TIME_ARH", longer);
        else if (up == "OPER")
            cuts.put(g.OPER, v, "OPER", longer);
        else if (up == "TEL_OPER")
            cuts.put(g.TEL_OPER, v, "TEL_OPER", longer);
        else if (up == "DATE_UV") {
            cuts.put(g.DATE_UV, v, "DATE_UV", longer);
            g.LDATE = readDate(v);
        } else if (up == "TIME_UV") {
            cuts.put(g.TIME_UV, v, "TIME_UV", longer);
            g.LTIME = readTime(v);
        } else if (up == "REZ_ARCH" || up == "REZ_ARH") {
            cuts.put(g.REZ_ARCH, v, "REZ_ARCH", longer);
            g.FOK = v == "принят" ? 1 : -1;
        } else if (up == "NREC") {
            g.GNAME.NREC = readNumber(v);
            if (g.GNAME.NREC != 0) {
                // A new list; the one the group held before is let go, not leaked.
                list = std::make_shared<Queue<tqTuArhEs>>();
                rec = tqTuArhEs{};
            }
        } else if (up == "RECID" && list) {
            rec = tqTuArhEs{};
            cuts.put(rec.RECID, v, "RECID", longer);
        } else if (up == "NAME_ES" && list) {
            if (list->records() >= kReceiptMaxMessages) {
                g = before;
                return failed(exd, "mParse_KVT_TU_ARH_ES", kReceiptTooMany);
            }
            cuts.put(rec.NAME_ES, v, "NAME_ES", longer);
            list->add(rec);
            rec = tqTuArhEs{};
        }
    }
    return cuts.result();
}

int mFreeGroupQueue(tqKvtTuArh& g) {
    if (g.GNAME.PQ311P_UV_XML_ES) {
        g.GNAME.PQ311P_UV_XML_ES->free();
        g.GNAME.PQ311P_UV_XML_ES.reset();
    }
    return 0;
}

} // namespace tq
