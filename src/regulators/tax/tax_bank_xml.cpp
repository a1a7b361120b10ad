#include "regulators/tax/tax_bank_xml.h"

#include "common/tcio.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/tax/fns_names.h"
#include "regulators/tax/tax_text.h"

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

void bankLine(std::string& out, std::string_view element, const GSVBANK& b) {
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
    for (const tq440PRezultat& r : g.PQREZULTAT)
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
    bankLine(out, "СвБанк", g.gSVBANK);
    XmlLine(out, 2, "ПредБанка", " ").attr("Должность", g.gPREDB.SZDOLJNOST).end(">");
    XmlLine(out, 3, "ФИО", " ")
        .attr("Фамилия", g.gPREDB.gFIO.SZFAMILIA)
        .attr("Имя", g.gPREDB.gFIO.SZIMY)
        .attr("Отчество", g.gPREDB.gFIO.SZOTCHESTVO)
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
    bankLine(out, "СвБанк", g.gSVBANK);
    if (g.SZKODSOB == "12")
        bankLine(out, "СвБанкНов", g.gSVBANKNOV);
    for (const tq440PFilial& f : g.PQFILIALS)
        XmlLine(out, 1, "Филиалы", "  ")
            .attr("НомФил", f.SZNOMFIL)
            .attr("БИК", f.SZBIK)
            .attr("НаимФил", f.SZNAIMFIL)
            .end(" />");
    closing(out, 0, kBUV);
}

// The path of a confirmation; "" with the operator told when it cannot be made. The confirmed
// name comes from outside: only a tax-service file name is joined to the folder.
std::string confirmationPath(const P440Bank& bank, const GPB& g, std::string_view folder) {
    const std::string name(trimRight(g.SZIMAFAILA));
    if (g.LPB != 1 && g.LPB != 2) {
        message("Подтверждение не создано",
                "Вид подтверждения " + std::to_string(g.LPB) +
                    " не предусмотрен: 1 - PB1, 2 - PB2.||Подробности: pgFile.gPB.lPB не понят (" +
                    std::to_string(g.LPB) + ")");
        return {};
    }
    if (!isTaxFileName(name)) {
        message("Подтверждение не создано", "Имя файла для подтверждения не принято: " + name);
        return {};
    }
    std::string file = (g.LPB == 1 ? "PB1_" : "PB2_") + name;
    if (g.LPB == 2)
        file += "_" + zeroPadded(std::atol(bank.numFil.c_str()), 4);
    file += ".xml";
    // The whole name once built: the confirmed name may fit a folder and the reply's not.
    if (!fs::isPlainName(file)) {
        message("Подтверждение не создано", "Имя файла для подтверждения не принято: " + file);
        return {};
    }
    return fs::withSeparator(folder) + file;
}

// The notice's path: the running number is the first one of that BIC and date not yet in the
// folder, so that a second notice of a day never replaces the first.
std::string noticePath(const GBUV& g, std::string_view folder) {
    const std::string& bik = g.gSVBANK.SZBIK;
    const int32_t day = g.SZDATAUVED.size() == 10 ? dateFromIso(g.SZDATAUVED) : 0;
    const std::string date = day ? ymdText(day) : std::string();
    if (bik.size() < 3 || date.empty()) {
        message("Уведомление не создано", "Уведомление: не заполнены БИК или дата уведомления");
        return {};
    }
    const std::string stem =
        fs::withSeparator(folder) + "BUV1" + bik.substr(2, 7) + "_" + date + "_";
    for (long n = 1; n <= 999999; ++n) {
        std::string path = stem + zeroPadded(n, 6) + ".xml";
        if (!fs::exists(path))
            return path;
    }
    message("Уведомление не создано", "Уведомление: нет свободного номера за " + g.SZDATAUVED);
    return {};
}

} // namespace

P440Bank p440Bank(cEXD& exd) {
    return {fs::folderOf(exd.INIFILE.view()) + "data\\TQ_440P.ini", exd.SZNUMFIL.str()};
}

std::string mNewIdES() {
    char id[64] = {};
    tcIO io;
    io.mNewGUIDStr(id, sizeof id);
    return id;
}

int mInitHeader(const P440Bank& bank, gFile& g) {
    g.SZIDES = mNewIdES();
    g.SZVERSPROG = "TQ_EXD 3.6";
    g.SZTELOTPR = ini::getString(bank.iniFile, "BUV", "TelOtpr", "");
    g.SZDOLJOTPR = ini::getString(bank.iniFile, "BUV", "DoljOtpr", "");
    g.SZFAMOTPR = ini::getString(bank.iniFile, "BUV", "FamOtpr", "");
    g.SZVERSFORM = "3.00";
    return 0;
}

std::string p440BankDocText(const gFile& g) {
    const GPB* pb = g.SZTIPINF == kPB ? g.as<GPB>() : nullptr;
    const GBZ1* bz = g.SZTIPINF == kBZ1 ? g.as<GBZ1>() : nullptr;
    const GBUV* buv = g.SZTIPINF == kBUV ? g.as<GBUV>() : nullptr;
    if (!pb && !bz && !buv)
        return {};
    std::string out = "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n";
    XmlLine(out, 0, "Файл", " ")
        .attr("ТипИнф", g.SZTIPINF)
        .attr("ВерсПрог", g.SZVERSPROG)
        .attr("ТелОтпр", g.SZTELOTPR)
        .attr("ДолжнОтпр", g.SZDOLJOTPR)
        .attr("ФамОтпр", g.SZFAMOTPR)
        .attr("ИдЭС", g.SZIDES)
        .attr("ВерсФорм", g.SZVERSFORM)
        .end(" >");
    if (pb)
        confirmationBody(out, *pb);
    else if (bz)
        requestBody(out, *bz);
    else
        noticeBody(out, *buv);
    closing(out, 0, "Файл");
    return out;
}

namespace {

// The first attribute of a confirmation or a notice written empty, which the tax service's
// schema refuses: a text naming it (and, for a value of the settings file, the file and the
// key it comes from); "" none.
std::string emptyField(const P440Bank& bank, const gFile& g, const std::string& text) {
    static constexpr std::pair<std::string_view, std::string_view> kKeys[] = {
        {"ТелОтпр", "TelOtpr"}, {"ДолжнОтпр", "DoljOtpr"}, {"ФамОтпр", "FamOtpr"},
        {"ИННБанк", "INNBank"}, {"КППБанк", "KPPBank"}};
    for (std::size_t at = text.find("=\"\""); at != std::string::npos;
         at = text.find("=\"\"", at + 3)) {
        std::size_t from = at;
        while (from > 0 && text[from - 1] != ' ')
            --from;
        const std::string field = text.substr(from, at - from);
        std::string said = "Не заполнено поле " + field + ": " + g.SZTIPINF;
        for (const auto& [attr, key] : kKeys)
            if (field == attr)
                said += " (ключ " + std::string(key) + " раздела BUV в файле " + bank.iniFile + ")";
        return said;
    }
    return {};
}

} // namespace

int mCreateXML(const P440Bank& bank, const gFile& g, std::string& name, std::string_view folder) {
    const std::string text = p440BankDocText(g);
    if (text.empty()) {
        message("Документ не создан", "Программа не создает " + g.SZTIPINF);
        return -1;
    }
    // A confirmation or a notice the tax service would refuse is not written.
    if (g.as<GPB>() || g.as<GBUV>())
        if (const std::string fault = emptyField(bank, g, text); !fault.empty()) {
            message("Документ не создан", fault);
            return -1;
        }
    std::string path;
    if (const GPB* pb = g.as<GPB>()) {
        name.clear();
        path = confirmationPath(bank, *pb, folder);
        if (path.empty())
            return pb->LPB == 1 || pb->LPB == 2 ? -1 : 0;
    } else if (g.as<GBZ1>()) {
        // The request's name is built by the program from a sent file's classified name, in a
        // shape of its own no received name has: only a plain name is asked of it.
        if (!fs::isPlainName(name)) {
            message("Запрос квитанции не создан", "Имя файла запроса не принято: " + name);
            return -1;
        }
        path = fs::withSeparator(folder) + name;
    } else {
        name.clear();
        path = noticePath(*g.as<GBUV>(), folder);
        if (path.empty())
            return -1;
    }
    // The file appears whole or not at all: callers test for it to learn the outcome.
    if (!fs::createFolders(fs::folderOf(path)) || !fs::writeAtomic(path, text))
        return -1;
    if (g.as<GBZ1>())
        message("Запрос квитанции записан", "Запрос квитанции записан в файл " + path);
    else
        name = path;
    return 0;
}

} // namespace tq::modules::tax
