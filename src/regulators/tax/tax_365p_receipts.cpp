/*
 * Turns three kinds of short reply text into records: two line-based ones, cut up by "###", "@@@",
 * ";" and "===" marks, and one in XML. Each reader clears its target first, so nothing from an
 * earlier text remains, and keeps dates both as received and as numbers. The line readers share
 * linesOf() and fileNameOf() and accept whatever they are given, returning 0 even for an empty
 * text; only the XML reader can refuse.
 */
#include "regulators/tax/tax_365p_receipts.h"

#include "common/xml.h"
#include "platform/text_trim.h"
#include "regulators/tax/fns_names.h"
#include "regulators/tax/tax_text.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace tq::modules::tax {

namespace {

// The text's lines at CR LF (a lone LF too), each cut to 512 characters.
std::vector<std::string_view> linesOf(std::string_view text) {
    // The lines are views into `text`, which must outlive them. Blank lines are kept, since the
    // notice reader goes by line number: "A", a blank line and "B" give three entries. A final
    // line break adds none.
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        out.push_back(line.substr(0, 512));
        at = end + 1;
    }
    return out;
}

// A line without the "###" mark is taken whole as the name.
std::string_view fileNameOf(std::string_view line) {
    const std::size_t hashes = line.find("###");
    return hashes == std::string_view::npos ? line : line.substr(0, hashes);
}

} // namespace

// Walks the lines with a section number: the first line is the file name, then come codes (1),
// date (2) and time (3). A section may span several lines and ends at the line holding "@@@";
// "===" ends the text. For example, "10;@@@" in section 1 is cut to "10;", then to "10", gets the
// row text "принято", sets FOK to 1 and moves on to the date.
int m365P_Buff2gKWT(std::string_view text, G365P_KWT& g) {
    g = G365P_KWT{};
    int section = 0;
    std::string summary;
    bool first = true;
    for (std::string_view line : linesOf(text)) {
        if (line == "===")
            break;
        if (first) {
            g.SZFN = fileNameOf(line);
            section = 1;
            first = false;
            continue;
        }
        bool next = false;
        if (const std::size_t at = line.find("@@@"); at != std::string_view::npos) {
            line = line.substr(0, at);
            // The move is only noted here, because the text before the mark still belongs to the
            // current section.
            next = true;
        }
        std::string v(trim(line));
        // "20;" becomes "20", so it is looked up among the known codes below instead of being
        // split into a code and an empty description.
        if (v.size() == 3 && v[2] == ';')
            v.pop_back();
        if (!v.empty()) {
            if (section == 1) {
                ++g.LCOUNT;
                // Keeps the index inside GCODE. A 33rd code is counted but adds no row and no
                // summary text.
                if (g.LCOUNT <= 32) {
                    G365P_KWT_CODE& row = g.GCODE[g.LCOUNT - 1];
                    if (const std::size_t semi = v.find(';'); semi != std::string::npos) {
                        row.SZCODE = v.substr(0, semi);
                        row.SZDESCR = v.substr(semi + 1);
                        // Codes with their own description add up: "31;A" and "32;B" give "31:A,
                        // 32:B, ".
                        summary += row.SZCODE.str() + ":" + row.SZDESCR.str() + ", ";
                    } else {
                        row.SZCODE = v;
                        static const struct {
                            const char *code, *row, *summary;
                        } known[] = {{"01", "архив получен ТУ БР", "01: архив получен ТУ БР"},
                                     {"10", "принято", "10: положительный результат проверки"},
                                     {"20", "принято", "20: Принято"}};
                        for (const auto& k : known)
                            if (v == k.code) {
                                row.SZDESCR = k.row;
                                summary = k.summary;
                                g.FOK = 1;
                            }
                    }
                }
            } else if (section == 2) {
                g.SZDATE = v;
                g.LDATE = dateFromIso(trim(v));
            } else if (section == 3) {
                g.SZTIME = v;
                g.LTIME = clockFromText(trim(v));
            }
        }
        if (next)
            ++section;
    }
    g.SZDESCR = summary;
    return 0;
}

// Unlike the receipt, the notice is read by fixed line numbers: 1 name, 2 code, 3 date, 4 time. A
// blank line therefore counts and shifts what follows.
int m365P_Buff2gIZV(std::string_view text, tq365pIzv& g) {
    g = tq365pIzv{};
    const std::vector<std::string_view> lines = linesOf(text);
    auto line = [&](std::size_t n) {
        std::string_view l = n <= lines.size() ? lines[n - 1] : std::string_view();
        if (n >= 2)
            l = l.substr(0, l.find("@@@"));
        return l;
    };
    g.SZFN = fileNameOf(line(1));
    const std::string_view code = line(2);
    if (const std::size_t semi = code.find(';'); semi != std::string_view::npos) {
        g.SZCODE = code.substr(0, semi);
        g.SZDESCR = code.substr(semi + 1);
    } else {
        g.SZCODE = code;
        if (trim(code) == "01")
            g.SZDESCR = "принято";
    }
    g.SZDATE = line(3);
    g.LDATE = dateFromIso(trim(line(3)));
    g.SZTIME = line(4);
    g.LTIME = clockFromText(trim(line(4)));
    return 0;
}

int m365P_XML2gZAYAVKA(std::string_view text, G365P_ZAYAVKA& g) {
    g = G365P_ZAYAVKA{};
    cXML xml;
    xml.FXML = 1;
    xml.FSTRICT = 1; // received: well-formed or refused
    tqXML q;
    if (xml.mBuff2XML(q, {}, text, {}) < 0)
        return -1; // a confirmation read in part confirms nothing
    // Entries are matched by name alone, at whatever depth they stand, so when a name occurs twice
    // the last one is kept. Unlisted names are passed over.
    for (std::size_t i = 1; i <= q.records(); ++i) {
        const std::string_view name = q.name(i);
        // Decoding turns "&amp;" into "&", so the record holds plain text.
        const std::string v = cXML::decodeEntities(q[i].value());
        if (name == "НомерРегистрацииМГТУ")
            g.GCLAIM.SZNR_MGTU = v;
        else if (name == "ДатаРегистрации") {
            g.GCLAIM.SZDR = v;
            g.LDATE = dateFromDotted(v);
        } else if (name == "РегНомер")
            g.GBANK.SZRN = v;
        else if (name == "Наименование")
            g.GBANK.SZNAME = v;
        else if (name == "Ответственный")
            g.GBANK.SZFIO = v;
        else if (name == "Телефон")
            g.GBANK.SZFIOTEL = v;
        else if (name == "Решение")
            g.GRESULT.SZTEXT = v;
        else if (name == "Тип")
            g.GASEV.SZTYPE = v;
        else if (name == "ПочтовыйЯщик")
            g.GASEV.SZBOX = v;
    }
    return 0;
}

std::string mGetOKUD365(std::string_view name) {
    // The parser's result is not looked at; the form code field alone tells the outcome.
    G365P_FT g;
    mParseFileName365(name, 1, g);
    return g.SZOKUD.str();
}

} // namespace tq::modules::tax
