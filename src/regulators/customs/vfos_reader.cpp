// The currency-violation message reader: the tag queue of one message walked element by
// element into gVFOS. Every element has a table of the children it takes; a child that no table
// names is passed over and its own children are looked at as children of the element.
#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/ui_port.h"
#include "regulators/customs/cexd_vf.h"

#include <functional>
#include <initializer_list>
#include <set>
#include <string>

namespace tq {

namespace vfos_read {

class VfosWalk {
public:
    struct Child {
        std::string_view name;
        std::function<void()> read;
        // The format allows it once in its element: a second one makes the message ambiguous.
        bool once = false;
    };

    explicit VfosWalk(const tqXML& q) : q_(q) {}

    // Reads the element at the position by its table: 0 read, -1 no entry, -2 another
    // element. The position is left on the element's last entry.
    int element(std::string_view name, std::initializer_list<Child> table) {
        if (!q_.has(pos))
            return -1;
        if (q_.name(pos) != name) {
            message("", "Ожидаем " + std::string(name));
            return -2;
        }
        const int depth = q_.level(pos);
        std::set<std::string_view> seen;
        while (q_.has(pos + 1)) {
            ++pos;
            if (q_.level(pos) <= depth) {
                --pos;
                return 0;
            }
            const std::string_view child = q_.name(pos);
            for (const Child& c : table)
                if (c.name == child) {
                    if (c.once && !seen.insert(c.name).second && damage.empty())
                        damage = "Тэг " + std::string(name) + "/" + std::string(child) +
                                 " повторён";
                    c.read();
                    break;
                }
        }
        return 0;
    }

    // How many entries named `name` stand one level below the element at the position.
    std::size_t children(std::string_view name) const {
        if (!q_.has(pos))
            return 0;
        const int depth = q_.level(pos);
        std::size_t n = 0;
        for (std::size_t p = pos + 1; q_.has(p) && q_.level(p) > depth; ++p)
            n += q_.level(p) == depth + 1 && q_.name(p) == name;
        return n;
    }

    template <class Field> Child text(std::string_view name, Field& field) {
        return {name, [this, &field] { field = value(Field::capacity); }, true};
    }
    // Fields wider than the queue's value column take the whole text.
    std::string_view value(std::size_t capacity) const {
        tqXMLEntry e = q_[pos];
        return capacity > tqXMLEntry::kData + 1 ? e.value() : e.DATA();
    }

    std::size_t pos = 1;
    // Why the message cannot be taken (empty when it can).
    std::string damage;

private:
    const tqXML& q_;
};

void readFio(VfosWalk& w, std::string_view tag, gVFOS_FIO& g) {
    g = {};
    w.element(tag, {w.text("Фам", g.SZVFOS_FAM), w.text("Имя", g.SZVFOS_IMJA),
                    w.text("Отч", g.SZVFOS_OTCH)});
}

void readAdr(VfosWalk& w, std::string_view tag, gVFOS_ADR& g) {
    g = {};
    w.element(tag, {w.text("КодОКСМ", g.SZVFOS_KODOKSM),
                    w.text("КодСубъектаПоОКАТО", g.SZVFOS_KODSUBJEKTAPOOKATO),
                    w.text("Район", g.SZVFOS_RAJON), w.text("Пункт", g.SZVFOS_PUNKT),
                    w.text("Улица", g.SZVFOS_ULITSA), w.text("Дом", g.SZVFOS_DOM),
                    w.text("Корп", g.SZVFOS_KORP), w.text("Оф", g.SZVFOS_OF)});
}

// A group child: its reader is called at the child's own entry.
VfosWalk::Child fio(VfosWalk& w, std::string_view tag, gVFOS_FIO& g) {
    return {tag, [&w, tag, &g] { readFio(w, tag, g); }, true};
}
VfosWalk::Child adr(VfosWalk& w, std::string_view tag, gVFOS_ADR& g) {
    return {tag, [&w, tag, &g] { readAdr(w, tag, g); }, true};
}

void readInfBank(VfosWalk& w, gVFOS_INFBANK& g) {
    g = {};
    w.element("ИнфБанк", {w.text("НаименованиеУБ", g.SZVFOS_NAIMENOVANIEUB),
                          w.text("РегНомУБ", g.SZVFOS_REGNOMUB),
                          w.text("ОКАТОКО", g.SZVFOS_OKATOKO)});
}

void readSluzhChastj(VfosWalk& w, gVFOS_SLUZHCHASTJ& g) {
    g = {};
    w.element("СлужЧасть",
              {w.text("ВерсияФормата", g.SZVFOS_VERSIJAFORMATA),
               w.text("ВерсПрог", g.SZVFOS_VERSPROG), w.text("ТипИнф", g.SZVFOS_TIPINF),
               {"ИнфБанк", [&] { readInfBank(w, g.GVFOS_INFBANK); }},
               w.text("ДатаСообщения", g.SZVFOS_DATASOOBTSHENIJA),
               w.text("КодОтчетПериод", g.SZVFOS_KODOTCHETPERIOD),
               w.text("Исполнитель", g.SZVFOS_ISPOLNITELJ),
               fio(w, "ФИОИсполнитель", g.GVFOS_FIOISPOLNITELJ),
               w.text("ТелИсполнитель", g.SZVFOS_TELISPOLNITELJ),
               w.text("ЭлектроннаяПочта", g.SZVFOS_ELEKTRONNAJAPOCHTA)});
}

void readNormativnyjAkt(VfosWalk& w, gVFOS_NORMATIVNYJAKT& g) {
    g = {};
    w.element("НормативныйАкт",
              {w.text("НаимНормАкт", g.SZVFOS_NAIMNORMAKT),
               w.text("ДатаНормАкт", g.SZVFOS_DATANORMAKT),
               w.text("НомерНормАкт", g.SZVFOS_NOMERNORMAKT),
               {"Пункт", [&] {
                    const std::string_view v = w.value(g.SZVFOS_PUNKT.capacity);
                    if (g.SZVFOS_PUNKT.empty())
                        g.SZVFOS_PUNKT = v;
                    else
                        g.SZVFOS_PUNKT = g.SZVFOS_PUNKT.str() + ", " + std::string(v);
                }}});
}

void readSvedVyjavNarush(VfosWalk& w, gVFOS_SVEDVYJAVNARUSH& g) {
    g = {};
    w.element("СведВыявНаруш",
              {w.text("НомерЗаписи", g.SZVFOS_NOMERZAPISI),
               w.text("ДатаНарушения", g.SZVFOS_DATANARUSHENIJA),
               w.text("КодВал", g.SZVFOS_KODVAL), w.text("СумОперации", g.SZVFOS_SUMOPERATSII),
               w.text("ДатаДоговор", g.SZVFOS_DATADOGOVOR),
               w.text("НомерДоговор", g.SZVFOS_NOMERDOGOVOR),
               w.text("ДатаПостановкаУчет", g.SZVFOS_DATAPOSTANOVKAUCHET),
               w.text("УКНомер", g.SZVFOS_UKNOMER),
               {"НормативныйАкт", [&] { readNormativnyjAkt(w, g.GVFOS_NORMATIVNYJAKT); }}});
}

void readSvedJUL(VfosWalk& w, gVFOS_SVEDJUL& g) {
    g = {};
    w.element("СведЮЛ", {w.text("НаимЮЛ", g.SZVFOS_NAIMJUL), w.text("ИННЮЛ", g.SZVFOS_INNJUL),
                         w.text("КППЮЛ", g.SZVFOS_KPPJUL), w.text("ОГРНЮЛ", g.SZVFOS_OGRNJUL),
                         adr(w, "АдрРегЮЛ", g.GVFOS_ADRREGJUL), adr(w, "АдрЮЛ", g.GVFOS_ADRJUL)});
}

void readSvedFLIP(VfosWalk& w, gVFOS_SVEDFLIP& g) {
    g = {};
    w.element("СведФЛИП", {fio(w, "ФИОФЛИП", g.GVFOS_FIOFLIP),
                           w.text("ИННФЛИП", g.SZVFOS_INNFLIP), w.text("ОГРНИП", g.SZVFOS_OGRNIP),
                           w.text("ТипФЛЧастнаяПрактика", g.SZVFOS_TIPPRAVITEPRACTIQUE),
                           adr(w, "АдрРегИП", g.GVFOS_ADRREGIP), adr(w, "АдрРег", g.GVFOS_ADRREG)});
}

void readSvedINBOUL(VfosWalk& w, gVFOS_SVEDINBOUL& g) {
    g = {};
    w.element("СведИНБОЮЛ", {w.text("ПолноеНаимИНБОЮЛ", g.SZVFOS_FULLNAMEINBOUL),
                             w.text("НаимИНБОЮЛ", g.SZVFOS_NAMEINBOUL),
                             w.text("КодИНБОЮЛ", g.SZVFOS_KODINBOUL),
                             w.text("НомерИНБОЮЛ", g.SZVFOS_NOMERINBOUL),
                             adr(w, "МестоДеятельностьИНБОЮЛ", g.GVFOS_MDNAMEINBOUL)});
}

void readInfChastj(VfosWalk& w, gVFOS_INFCHASTJ& g) {
    // The list is sized once to the violations the part holds, not grown by doubling.
    const std::size_t held = w.children("СведВыявНаруш");
    w.element("ИнфЧасть",
              {w.text("ТипКлиента", g.SZVFOS_TIPKLIENTA),
               w.text("ПризнакКлиента", g.SZVFOS_PRIZNAKKLIENTA),
               w.text("ТипРезидент", g.SZVFOS_TIPREZIDENT),
               {"СведЮЛ", [&] { readSvedJUL(w, g.GVFOS_SVEDJUL); }},
               {"СведФЛИП", [&] { readSvedFLIP(w, g.GVFOS_SVEDFLIP); }},
               {"СведИНБОЮЛ", [&] { readSvedINBOUL(w, g.GVFOS_SVEDINBOUL); }},
               {"СведВыявНаруш", [&] {
                    gVFOS_SVEDVYJAVNARUSH v;
                    readSvedVyjavNarush(w, v);
                    if (v.SZVFOS_NOMERZAPISI.empty())
                        return;
                    if (!g.PQVFOS_SVEDVYJAVNARUSH) {
                        g.PQVFOS_SVEDVYJAVNARUSH =
                            std::make_unique<std::vector<gVFOS_SVEDVYJAVNARUSH>>();
                        g.PQVFOS_SVEDVYJAVNARUSH->reserve(held);
                    }
                    g.PQVFOS_SVEDVYJAVNARUSH->push_back(std::move(v));
                }}});
}

void readMessage(VfosWalk& w, gVFOS& g) {
    w.element("СообщВалютНарушения",
              {{"СлужЧасть", [&] { readSluzhChastj(w, g.GVFOS_SLUZHCHASTJ); }},
               {"ИнфЧасть", [&] {
                    gVFOS_INFCHASTJ part;
                    readInfChastj(w, part);
                    if (part.SZVFOS_TIPKLIENTA.empty())
                        return; // dropped with its violations
                    if (!g.PQVFOS_INFCHASTJ)
                        g.PQVFOS_INFCHASTJ = std::make_unique<std::vector<gVFOS_INFCHASTJ>>();
                    g.PQVFOS_INFCHASTJ->push_back(std::move(part));
                }}});
}

// The document level: the XML declaration is passed over, the message is read, anything else
// is reported entry by entry.
int readDocument(const tqXML& q, gVFOS& g, std::string& damage) {
    if (!q.has(2))
        return -1;
    VfosWalk w(q);
    const int depth = q.level(2);
    for (w.pos = 3; q.has(w.pos) && q.level(w.pos) > depth; ++w.pos) {
        const std::string_view name = q.name(w.pos);
        if (name == "xml" || name == "version" || name == "encoding")
            continue;
        if (name == "СообщВалютНарушения")
            readMessage(w, g);
        else
            message("", "VFOS_SoobtshValjutNarushenija: Тэг не обрабатывается " +
                            std::string(name));
    }
    damage = w.damage;
    return 0;
}

} // namespace vfos_read

int cEXD_VF::mBuff2VFOS(const char* text, std::size_t length, gVFOS& g, std::string* why) {
    const auto refuse = [&](std::string text) {
        if (why)
            *why = std::move(text);
        return -1;
    };
    std::string_view body(text ? text : "", text ? length : 0);
    // The text ends at its first zero byte; one followed by anything but zeros is damage.
    bool inner = false;
    if (std::size_t z = body.find('\0'); z != std::string_view::npos) {
        inner = body.find_first_not_of('\0', z) != std::string_view::npos;
        body = body.substr(0, z);
    }
    if (inner)
        return refuse("нулевой байт в тексте, позиция " +
                      std::to_string(std::string_view(text, length).find('\0') + 1));
    cXML xml;
    xml.mInit();
    xml.FSTRICT = 1; // received: well-formed or refused
    xml.FXML = 1;    // a legal act's name runs to 20,000 characters
    tqXML q;
    if (xml.mBuff2XML(q, "VFOS", body, "") < 0) {
        std::string reason = "документ не разобран";
        if (xml.PQXMLERROR && xml.PQXMLERROR->records() > 0)
            reason = xml.PQXMLERROR->get(1)->DESC.str();
        xml.mFreeQueue(q);
        return refuse(std::move(reason));
    }
    std::string damage;
    const int rc = vfos_read::readDocument(q, g, damage);
    xml.mFreeQueue(q);
    if (!damage.empty()) {
        // Nothing of an ambiguous message is kept.
        mFreeVFOS(g);
        g.GVFOS_SLUZHCHASTJ = gVFOS_SLUZHCHASTJ{};
        return refuse(std::move(damage));
    }
    return rc;
}

int cEXD_VF::mFreeVFOS(gVFOS& g) {
    if (g.PQVFOS_INFCHASTJ)
        for (gVFOS_INFCHASTJ& part : *g.PQVFOS_INFCHASTJ)
            part.PQVFOS_SVEDVYJAVNARUSH.reset();
    g.PQVFOS_INFCHASTJ.reset();
    return 0;
}

} // namespace tq
