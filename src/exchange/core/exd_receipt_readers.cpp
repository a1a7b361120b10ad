// Receipt readers: a receipt on one message, a receipt on an archive, a territorial office's
// notice, and the splitter of a marked-values text. Every value is held to its field and
// format; a value refused, or a text that could not be read, is a failure the caller sees.
#include "exchange/core/exd_receipt_readers.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_finmon.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/receipt_values.h"
#include "exchange/core/journal_records.h"
#include "platform/codepage.h"
#include "platform/text_trim.h"

#include <algorithm>
#include <string>

namespace tq {

using namespace receipt;

int mParse_KVT_ES_Contact(cEXD& exd, tqKvtXml& g, std::string_view text, std::string* why) {
    g = tqKvtXml{};
    Parsed p(exd.PCXML, "", text);
    if (p.rc < 0) {
        g = tqKvtXml{};
        return failed(exd, "mParse_KVT_ES_Contact", p.rc, why);
    }
    Held held;
    int32_t cur = 0;
    std::string all;
    for (std::size_t i = 1; i <= p.q.records() && !held.refused(); ++i) {
        int level = p.q.level(i);
        std::string_view name = p.q.name(i), v = p.q.data(i);
        const bool longer = p.longer(i);
        if (level == 4) {
            if (name == "REGN")
                held.put(g.REGN, v, "REGN", longer);
            else if (name == "ES")
                held.put(g.ES, v, "ES", longer);
            else if (name == "SIZE_ES")
                held.put(g.SIZE_ES, v, "SIZE_ES", longer, receiptNumber),
                    g.LSIZE_ES = readNumber(v);
            else if (name == "DATE_ES")
                held.put(g.DATE_ES, v, "DATE_ES", longer, receiptDate), g.LDATE_ES = readDate(v);
            else if (name == "TIME_ES")
                held.put(g.TIME_ES, v, "TIME_ES", longer, receiptTime), g.LTIME_ES = readTime(v);
            else if (name == "REZ_ES")
                held.put(g.REZ_ES, v, "REZ_ES", longer);
            else if (name == "DATE_KVIT")
                held.put(g.DATE_KVIT, v, "DATE_KVIT", longer, receiptDate),
                    g.LDATE_KVIT = readDate(v);
            else if (name == "TIME_KVIT")
                held.put(g.TIME_KVIT, v, "TIME_KVIT", longer, receiptTime),
                    g.LTIME_KVIT = readTime(v);
            else if (name == "OPER")
                held.put(g.OPER_KVT, v, "OPER", longer);
            else if (name == "CONTACT_INFO")
                held.put(g.CONTACT_INFO, v, "CONTACT_INFO", longer);
            else if (name == "ERRORS_ES") {
                held.once(&g.GERRORREC, "ERRORS_ES");
                g.ERRORRECS = 0;
                g.GERRORREC = {};
            }
        } else if (level == 5) {
            if (upper1251(name) == "NREC")
                held.put(g.ERRORRECS, v, "NREC", longer, receiptNumber, readNumber);
        } else if (level == 6) {
            std::string up = upper1251(name);
            bool inRange = cur >= 1 && cur <= 16;
            if (up == "REZ_ES") // an error's own result overwrites the receipt's
                held.put(g.REZ_ES, v, "REZ_ES", longer, nullptr, false);
            else if (up == "RECID") {
                int32_t number = 0;
                held.put(number, v, "RECID", longer, receiptNumber, readNumber, false);
                cur = number;
                if (cur >= 1 && cur <= 16)
                    g.GERRORREC[cur - 1].RECID = cur;
            } else if ((up == "KOD_ERR" || up == "NAM_ERR") && inRange) {
                auto& row = g.GERRORREC[cur - 1];
                if (up == "KOD_ERR")
                    held.put(row.KOD_ERR, v, "KOD_ERR", longer);
                else
                    held.put(row.NAM_ERR, v, "NAM_ERR", longer);
                all.append(v).push_back(' ');
            }
        }
    }
    if (held.refused()) {
        g = tqKvtXml{};
        return refusedValue(exd, "mParse_KVT_ES_Contact", held, why);
    }
    // Made for showing: the error texts together end where the field does.
    g.SZALLERR = all;
    return 0;
}

int mParse_KVT_ARH(cEXD& exd, std::string_view text, tqKvtArh& g, std::string* why) {
    g = tqKvtArh{};
    Parsed p(exd.PCXML, "", text);
    if (p.rc < 0) {
        g = tqKvtArh{};
        return failed(exd, "mParse_KVT_ARH", p.rc, why);
    }
    Held held;
    int32_t cur = 0;
    for (std::size_t i = 1; i <= p.q.records() && !held.refused(); ++i) {
        std::string_view name = p.q.name(i), v = p.q.data(i);
        const bool longer = p.longer(i);
        bool inRange = cur >= 1 && cur <= 16;
        if (name == "REGN")
            held.put(g.REGN, v, "REGN", longer);
        else if (name == "ARH")
            held.put(g.ARH, v, "ARH", longer);
        else if (name == "DATE_ARH")
            held.put(g.DATE_ARH, v, "DATE_ARH", longer, receiptDate);
        else if (name == "REZ_ARH")
            held.put(g.REZ_ARH, v, "REZ_ARH", longer);
        else if (name == "nRec")
            held.put(g.NREC, v, "nRec", longer, receiptNumber);
        else if (name == "DATE_KVIT")
            held.put(g.DATE_KVIT, v, "DATE_KVIT", longer, receiptDate), g.LDATE_KVIT = readDate(v);
        else if (name == "TIME_KVIT")
            held.put(g.TIME_KVIT, v, "TIME_KVIT", longer, receiptTime), g.LTIME_KVIT = readTime(v);
        else if (name == "OPER")
            held.put(g.OPER, v, "OPER", longer);
        else if (name == "TEL_OPER")
            held.put(g.TEL_OPER, v, "TEL_OPER", longer);
        else if (name == "RecId") {
            held.put(cur, v, "RecId", longer, receiptNumber, readNumber, false);
            if (cur >= 1 && cur <= 16)
                g.GERR_REC[cur - 1].RECID = std::to_string(cur);
        } else if (name == "KOD_ERR" && inRange)
            held.put(g.GERR_REC[cur - 1].KOD_ERR, v, "KOD_ERR", longer);
        else if (name == "NAM_ERR" && inRange)
            held.put(g.GERR_REC[cur - 1].NAM_ERR, v, "NAM_ERR", longer);
    }
    if (held.refused()) {
        g = tqKvtArh{};
        return refusedValue(exd, "mParse_KVT_ARH", held, why);
    }
    return 0;
}

int mParse_KVT_TU_ARH(cEXD& exd, std::string_view text, tqUvXml& g, std::string* why) {
    const tqUvXml before = g;
    Parsed p(exd.PCXML, "", text);
    if (p.rc < 0) {
        g = before;
        return failed(exd, "mParse_KVT_TU_ARH", p.rc, why);
    }
    Held held;
    for (std::size_t i = 1; i <= p.q.records() && !held.refused(); ++i) {
        std::string up = upper1251(p.q.name(i));
        std::string_view v = p.q.data(i);
        const bool longer = p.longer(i);
        if (up == "IDNOR")
            held.put(g.IDNOR, v, "IDNOR", longer);
        else if (up == "TU_OKATO")
            held.put(g.TU_OKATO, v, "TU_OKATO", longer);
        else if (up == "TU_NAME")
            held.put(g.TU_NAME, v, "TU_NAME", longer);
        else if (up == "TU_DATE")
            held.put(g.TU_DATE, v, "TU_DATE", longer, receiptDate), g.LTU_DATE = readDate(v);
        else if (up == "TU_TIME")
            held.put(g.TU_TIME, v, "TU_TIME", longer, checks::time), g.LTU_TIME = readTime(v);
        else if (up == "BIK")
            held.put(g.BIK, v, "BIK", longer, checks::bic);
        else if (up == "ARH")
            held.put(g.ARH, v, "ARH", longer);
        else if (up == "SIZE_ARH")
            held.put(g.SIZE_ARH, v, "SIZE_ARH", longer, receiptNumber);
        else if (up == "OPER")
            held.put(g.OPER, v, "OPER", longer);
        else if (up == "TEL_OPER")
            held.put(g.TEL_OPER, v, "TEL_OPER", longer);
        else if (up == "DATE_ARH") {
            held.put(g.DATE_ARH, v, "DATE_ARH", longer, receiptDate);
            g.LDATE_ARH = readDate(v);
            g.SZDTMF_ = journalDate(g.LDATE_ARH);
        } else if (up == "TIME_ARH") {
            held.put(g.TIME_ARH, v, "TIME_ARH", longer, checks::time);
            g.LTIME_ARH = readTime(v);
            g.SZDTMF_ = g.SZDTMF_.str() + hms6(g.LTIME_ARH);
        } else if (up == "REZ_ARH") {
            held.put(g.REZ_ARH, v, "REZ_ARH", longer);
            g.FOK_ = v == "принят" ? 1 : -1;
        } else if (up == "DATE_UV") {
            held.put(g.DATE_UV, v, "DATE_UV", longer, receiptDate);
            g.LDATE_UV = readDate(v);
            g.SZDTMR_ = journalDate(g.LDATE_UV);
        } else if (up == "TIME_UV") {
            held.put(g.TIME_UV, v, "TIME_UV", longer, checks::time);
            g.LTIME_UV = readTime(v);
            g.SZDTMR_ = g.SZDTMR_.str() + hms6(g.LTIME_UV);
        }
    }
    if (held.refused()) {
        g = before;
        return refusedValue(exd, "mParse_KVT_TU_ARH", held, why);
    }
    return 0;
}

int mParseMarkedValues(std::string_view text, Queue<tqMarkedValue>& q) {
    q.free();
    text = trimRight(text);
    constexpr std::string_view kMark = "!?:";
    std::size_t pos = 0;
    std::size_t bodyStart = std::string_view::npos; // of the last entry added
    auto closeBody = [&](std::size_t end) {
        if (bodyStart == std::string_view::npos || q.empty())
            return;
        std::string_view body = text.substr(bodyStart, end - bodyStart);
        q.get(q.records())->SZBUFF = std::string(body.substr(0, 33999));
        bodyStart = std::string_view::npos;
    };
    for (;;) {
        std::size_t m = text.find(kMark, pos);
        if (m == std::string_view::npos)
            break;
        closeBody(m);
        std::size_t eol = text.find("\r\n", m + kMark.size());
        if (eol == std::string_view::npos)
            return 0;
        tqMarkedValue e;
        std::size_t nameStart = m + kMark.size();
        e.SZFN = text.substr(nameStart, std::min<std::size_t>(eol - nameStart, 63));
        q.add(e);
        pos = eol + 2;
        bodyStart = pos;
    }
    closeBody(text.size());
    return 0;
}

// The numbered lines of a 407-P request (18 and 19 unused), then five lines per attachment.
// The text is stored whole: an attachment line is never cut away to fit a fixed buffer.
int32_t cEXD::mSaveKVT_407P_DI(int32_t idSent, const G407P_DI& r, std::string_view fileName) {
    std::string text;
    auto line = [&](const char* n, std::string_view v) { text.append(n).append(v).append("\r\n"); };
    line("01", r.SZDIFM);
    line("02", r.SZDI);
    line("03", r.DATZAPR);
    line("04", r.NOMZAPR);
    line("05", r.DATPOLUCHZAPR);
    line("06", r.VIDINF);
    line("07", r.DATASOOB);
    line("08", r.NAIMKO);
    line("09", r.REGNOMKO);
    line("10", r.BICKO);
    line("11", r.TYPKLIENT);
    line("12", r.SZTYPKLIENT);
    line("13", r.PRIZNREZ);
    line("14", r.SZPRIZNREZ);
    line("15", r.NAIM);
    line("16", r.INN);
    line("17", r.NALZAPRINF);
    line("20", r.OTVSOTRUDN);
    const tq407pFio& f = r.GFIOOTVSOTRUDN;
    line("21", f.FAM.str() + " " + f.IMA.str() + " " + f.OTCH.str());
    line("22", r.TELOTVSOTRUDN);
    line("23", std::to_string(r.LINCCOUNT));
    const int32_t count = std::min<int32_t>(r.LINCCOUNT, int32_t(r.GINC.size()));
    for (int32_t i = 0; i < count; ++i) {
        const tq407pInc& a = r.GINC[i];
        line("24", a.KODVIDINF);
        line("25", a.IMFILEVLOJ);
        line("26", a.RAZMFILEVLOJ);
        line("27", a.DATFILEVLOJ);
        line("28", a.VREMFILEVLOJ);
    }
    return journal().mSaveKVTFileInDB_Short(idSent, 14, text, fileName);
}

} // namespace tq
