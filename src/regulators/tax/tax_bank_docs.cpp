#include "regulators/tax/tax_bank_docs.h"

#include "common/tcio.h"
#include "common/xml.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/tax/tax_check_results.h"

#include <cstdio>
#include <cstdlib>

namespace tq::modules::tax {

namespace {

constexpr std::string_view kPB = "ПОДБНПРИНТ";
constexpr std::string_view kBZ1 = "ЗПРБНКВИТН";
constexpr std::string_view kBUV = "УВЕБНОБМЕН";

// One line of a document: indent, "<" and the element, the attributes, its ending. Every
// value is escaped: a bank's name or an explanation may hold quotes and ampersands, and the
// receiver's parser refuses a file that carries them raw.
class XmlLine {
public:
    XmlLine(std::string& out, int indent, std::string_view element, std::string_view sep)
        : out_(out), sep_(sep) {
        out_.append(std::size_t(indent), ' ');
        out_ += '<';
        out_ += element;
    }
    XmlLine& attr(std::string_view name, std::string_view value) {
        out_ += sep_;
        out_ += name;
        out_ += "=\"";
        out_ += cXML::encodeAttr(value);
        out_ += '"';
        return *this;
    }
    // Written only when something is left once trailing blanks are cut.
    XmlLine& optional(std::string_view name, std::string_view value) {
        const std::string_view v = trimRight(value);
        return v.empty() ? *this : attr(name, v);
    }
    void end(std::string_view ending) {
        out_ += ending;
        out_ += "\r\n";
    }

private:
    std::string& out_;
    std::string_view sep_;
};

void closing(std::string& out, int indent, std::string_view element) {
    out.append(std::size_t(indent), ' ');
    out += "</";
    out += element;
    out += ">\r\n";
}

void bankLine(std::string& out, std::string_view element, const G440PSvBank& b) {
    XmlLine(out, 2, element, " ")
        .attr("РегНом", b.SZREGNOM)
        .attr("НомФил", b.SZNOMFIL)
        .attr("БИК", b.SZBIK)
        .attr("НаимБанк", b.SZNAIMBANK)
        .attr("ИННБанк", b.SZINNBANK)
        .attr("КППБанк", b.SZKPPBANK)
        .end(" />");
}

void confirmationBody(std::string& out, const GPB& g) {
    XmlLine(out, 1, kPB, " ")
        .attr("ИмяФайла", g.SZIMAFAILA)
        .attr("ДатаВремяПроверки", g.SZDATAVREMYAPROVERKI)
        .end(">");
    if (g.PQREZULTAT)
        for (const tq440PRezultat& r : *g.PQREZULTAT)
            XmlLine(out, 2, "Результат", "  ")
                .attr("КодРезПроверки", r.SZKODREZPROVERKI)
                .optional("Пояснение", r.SZPOYASNENIA)
                .optional("КодРекв", r.SZKODREKV)
                .optional("ЗначРекв", r.SZZNACHREKV)
                .end(" />");
    closing(out, 1, kPB);
}

void requestBody(std::string& out, const GBZ1& g) {
    XmlLine(out, 1, kBZ1, " ")
        .attr("ИмяФайла", g.SZFILENAME)
        .attr("ДатаНапр", g.SZDATESENT)
        .end(">");
    bankLine(out, "СвБанк", g.GSVBANK);
    XmlLine(out, 2, "ПредБанка", " ").attr("Должность", g.GPREDB.SZDOLJNOST).end(">");
    XmlLine(out, 3, "ФИО", " ")
        .attr("Фамилия", g.GPREDB.GFIO.SZFAMILIA)
        .attr("Имя", g.GPREDB.GFIO.SZIMY)
        .attr("Отчество", g.GPREDB.GFIO.SZOTCHESTVO)
        .end("/>");
    closing(out, 2, "ПредБанка");
    closing(out, 1, kBZ1);
}

void noticeBody(std::string& out, const GBUV& g) {
    XmlLine line(out, 0, kBUV, " ");
    line.attr("ДатаУвед", g.SZDATAUVED).attr("ДатаСоб", g.SZDATASOB).attr("КодСоб", g.SZKODSOB);
    if (g.SZKODSOB == "11")
        line.attr("ДатаЗаклДог", g.SZDATAZAKLDOG).attr("КодУсл", g.SZKODUSL);
    else if (g.SZKODSOB == "12")
        line.attr("ДатаДопСогл", g.SZDATADOPSOGL).attr("КодУсл", g.SZKODUSL);
    line.end(">");
    bankLine(out, "СвБанк", g.GSVBANK);
    if (g.SZKODSOB == "12")
        bankLine(out, "СвБанкНов", g.GSVBANKNOV);
    if (g.PQFILIALS)
        for (const tq440PFilial& f : *g.PQFILIALS)
            XmlLine(out, 1, "Филиалы", "  ")
                .attr("НомФил", f.SZNOMFIL)
                .attr("БИК", f.SZBIK)
                .attr("НаимФил", f.SZNAIMFIL)
                .end(" />");
    closing(out, 0, kBUV);
}

// A name that came from outside and is joined to a folder: one plain name, no "~" (a short
// name the system would expand) and no "..".
bool safeName(std::string_view name) {
    return fs::isPlainName(name) && name.find('~') == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

std::string digits(long v, int width) {
    char b[32];
    std::snprintf(b, sizeof b, "%0*ld", width, v);
    return b;
}

// yyyy-mm-dd as yyyymmdd; "" when the text is not such a date.
std::string compactDate(std::string_view d) {
    if (d.size() != 10 || d[4] != '-' || d[7] != '-')
        return {};
    std::string out;
    for (std::size_t i = 0; i < 10; ++i)
        if (i != 4 && i != 7) {
            if (d[i] < '0' || d[i] > '9')
                return {};
            out += d[i];
        }
    return out;
}

// The path of a confirmation; "" with the operator told when it cannot be made.
std::string confirmationPath(const P440Bank& bank, const GPB& g, std::string_view folder) {
    const std::string name(trimRight(g.SZIMAFAILA.view()));
    if (g.LPB != 1 && g.LPB != 2) {
        message("", "pgFile.gPB.lPB не понят (" + std::to_string(g.LPB) + ")");
        return {};
    }
    if (!safeName(name)) {
        message("", "Имя файла для подтверждения не принято: " + name);
        return {};
    }
    std::string path = fs::withSeparator(folder) + (g.LPB == 1 ? "PB1_" : "PB2_") + name;
    if (g.LPB == 2)
        path += "_" + digits(std::atol(std::string(bank.numFil).c_str()), 4);
    return path + ".xml";
}

// The notice's path: the running number is the first one of that BIC and date not yet in the
// folder, so that a second notice of a day never replaces the first.
std::string noticePath(const GBUV& g, std::string_view folder) {
    const std::string_view bik = g.GSVBANK.SZBIK.view();
    const std::string date = compactDate(g.SZDATAUVED.view());
    if (bik.size() < 3 || date.empty()) {
        message("", "Уведомление: не заполнены БИК или дата уведомления");
        return {};
    }
    const std::string stem =
        fs::withSeparator(folder) + "BUV1" + std::string(bik.substr(2, 7)) + "_" + date + "_";
    for (long n = 1; n <= 999999; ++n) {
        std::string path = stem + digits(n, 6) + ".xml";
        if (!fs::exists(path))
            return path;
    }
    message("", "Уведомление: нет свободного номера за " + std::string(g.SZDATAUVED.view()));
    return {};
}

} // namespace

int mNewIdES(char* out, std::size_t capacity) {
    tcIO io;
    io.mNewGUIDStr(out, capacity);
    return 1;
}

int mInitHeader(const P440Bank& bank, G440PHeader& head) {
    mNewIdES(head.SZIDES.data(), 64);
    head.SZVERSPROG = "TQ_EXD 3.6";
    head.SZTELOTPR = ini::getString(bank.iniFile, "BUV", "TelOtpr", "");
    head.SZDOLJOTPR = ini::getString(bank.iniFile, "BUV", "DoljOtpr", "");
    head.SZFAMOTPR = ini::getString(bank.iniFile, "BUV", "FamOtpr", "");
    head.SZVERSFORM = "3.00";
    return 0;
}

std::string p440BankDocText(const G440PHeader& head, const P440BankDoc& doc) {
    std::string out = "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n";
    XmlLine(out, 0, "Файл", " ")
        .attr("ТипИнф", head.SZTIPINF)
        .attr("ВерсПрог", head.SZVERSPROG)
        .attr("ТелОтпр", head.SZTELOTPR)
        .attr("ДолжнОтпр", head.SZDOLJOTPR)
        .attr("ФамОтпр", head.SZFAMOTPR)
        .attr("ИдЭС", head.SZIDES)
        .attr("ВерсФорм", head.SZVERSFORM)
        .end(" >");
    if (auto* pb = std::get_if<GPB*>(&doc))
        confirmationBody(out, **pb);
    else if (auto* bz = std::get_if<GBZ1*>(&doc))
        requestBody(out, **bz);
    else
        noticeBody(out, *std::get<GBUV*>(doc));
    closing(out, 0, "Файл");
    return out;
}

int mCreateXML(const P440Bank& bank, const G440PHeader& head, const P440BankDoc& doc,
               std::string& name, std::string_view folder) {
    const std::string_view type = head.SZTIPINF.view();
    const bool pb = type == kPB && std::holds_alternative<GPB*>(doc);
    const bool bz = type == kBZ1 && std::holds_alternative<GBZ1*>(doc);
    const bool buv = type == kBUV && std::holds_alternative<GBUV*>(doc);
    if (!pb && !bz && !buv) {
        message("", "Программа не создает " + std::string(type));
        return -1;
    }
    std::string path;
    if (bz) {
        if (!safeName(name)) {
            message("", "Имя файла запроса не принято: " + name);
            return -1;
        }
        path = fs::withSeparator(folder) + name;
    } else {
        name.clear();
        path = pb ? confirmationPath(bank, *std::get<GPB*>(doc), folder)
                  : noticePath(*std::get<GBUV*>(doc), folder);
        if (path.empty()) {
            // An unknown confirmation kind is the caller's slip, told in a box: result 0.
            const bool kind = pb && std::get<GPB*>(doc)->LPB != 1 && std::get<GPB*>(doc)->LPB != 2;
            return kind ? 0 : -1;
        }
    }
    const std::string text = p440BankDocText(head, doc);
    // The file appears whole or not at all: callers test for it to learn the outcome.
    if (!fs::createFolders(fs::folderOf(path)) || !fs::writeAtomic(path, text))
        return -1;
    if (bz)
        message("", path);
    else
        name = path;
    return 0;
}

int mXML_SvBank(const tqXML& q, std::size_t& pos, std::string_view element, G440PSvBank& g,
                P440Errors* errors) {
    static const std::vector<P440Tag<G440PSvBank>> table = {
        p440Text("РегНом", &G440PSvBank::SZREGNOM),
        p440Text("НомФил", &G440PSvBank::SZNOMFIL),
        p440Text("БИК", &G440PSvBank::SZBIK),
        p440Text("НаимБанк", &G440PSvBank::SZNAIMBANK),
        p440Text("ИННБанк", &G440PSvBank::SZINNBANK),
        p440Text("КППБанк", &G440PSvBank::SZKPPBANK),
    };
    return p440ReadTable(q, pos, element, g, table, errors, true);
}

int mXML_PredB(const tqXML& q, std::size_t& pos, G440PPredB& g, P440Errors* errors) {
    static const std::vector<P440Tag<G440PFio>> fio = {
        p440Text("Фамилия", &G440PFio::SZFAMILIA),
        p440Text("Имя", &G440PFio::SZIMY),
        p440Text("Отчество", &G440PFio::SZOTCHESTVO),
    };
    static const std::vector<P440Tag<G440PPredB>> table = {
        p440Text("Должность", &G440PPredB::SZDOLJNOST),
        {"ФИО",
         [](G440PPredB& p, const tqXML& x, std::size_t& at) {
             p440ReadTable(x, at, "ФИО", p.GFIO, fio, nullptr, false);
         }},
    };
    return p440ReadTable(q, pos, "ПредБанка", g, table, errors, true);
}

int mXML_BZ1(const tqXML& q, std::size_t& pos, GBZ1& g, P440Errors* errors) {
    const std::vector<P440Tag<GBZ1>> table = {
        p440Text("ИмяФайла", &GBZ1::SZFILENAME),
        p440Text("ДатаНапр", &GBZ1::SZDATESENT),
        {"СвБанк",
         [errors](GBZ1& b, const tqXML& x, std::size_t& at) {
             mXML_SvBank(x, at, "СвБанк", b.GSVBANK, errors);
         }},
        {"ПредБанка",
         [errors](GBZ1& b, const tqXML& x, std::size_t& at) {
             mXML_PredB(x, at, b.GPREDB, errors);
         }},
    };
    return p440ReadTable(q, pos, kBZ1, g, table, errors, false);
}

int mXML_PB(const tqXML& q, std::size_t& pos, GPB& g, P440Errors* errors) {
    const std::vector<P440Tag<GPB>> table = {
        p440Text("ИмяФайла", &GPB::SZIMAFAILA),
        p440Text("ДатаВремяПроверки", &GPB::SZDATAVREMYAPROVERKI),
        {"Результат",
         [errors](GPB& p, const tqXML& x, std::size_t& at) {
             p440AddRezultat(x, at, p.PQREZULTAT, p.SZCODE, p.SZREZULTAT, errors);
         }},
    };
    const int rc = p440ReadTable(q, pos, kPB, g, table, errors, true);
    // A confirmation is positive only with exactly one result, and that one "01".
    g.FOK = g.PQREZULTAT && g.PQREZULTAT->records() == 1 &&
                    (*g.PQREZULTAT)[1].SZKODREZPROVERKI == "01"
                ? 1
                : 0;
    g.LPB = 0;
    return rc;
}

} // namespace tq::modules::tax
