// The currency-violation message reader: the tag queue of one message walked element by
// element into gVFOS as the parser fills it. Every element has a table of the children it takes; a child that no table
// names is passed over and its own children are looked at as children of the element.
#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/field_checks.h"
#include "platform/ui_port.h"
#include "regulators/customs/cexd_vf.h"

#include <functional>
#include <initializer_list>
#include <algorithm>
#include <deque>
#include <vector>
#include <string>

namespace tq {

namespace vfos_read {

// The walk runs over the entries as the parser hands them on, so that the queue holds a small
// part of a message of any size: each open element is a frame with the table of the children it
// takes, and an entry no deeper than a frame's element closes the frame.
class VfosStream {
public:
    using Read = std::function<void(const tqXML&, std::size_t)>;
    struct Child {
        std::string_view name;
        Read read;
        // The format allows it once in its element: a second one makes the message ambiguous.
        bool once = false;
    };

    explicit VfosStream(gVFOS& g) : g_(g) {}

    // The entries from..to, in the order of the document.
    void take(const tqXML& q, std::size_t from, std::size_t to) {
        for (std::size_t p = from; p <= to; ++p)
            entry(q, p);
    }
    // Closes the frames still open (the end of the document).
    void finish() {
        while (!frames_.empty())
            close();
    }
    bool sawDocument() const { return fileLevel_ >= 0 && sawMessage_; }

    // Why the message cannot be taken (empty when it can).
    std::string damage;

private:
    struct Frame {
        int level;
        std::string_view name;
        std::vector<Child> table;
        std::function<void()> done;
        std::vector<std::string_view> seen;
    };

    void entry(const tqXML& q, std::size_t p) {
        if (ended_)
            return;
        if (p == 2)
            fileLevel_ = q.level(p);
        if (p <= 2)
            return;
        const int level = q.level(p);
        while (!frames_.empty() && level <= frames_.back().level)
            close();
        const std::string_view name = q.name(p);
        if (frames_.empty()) {
            // The document level: the XML declaration is passed over, the message is read,
            // anything else is reported entry by entry.
            if (level <= fileLevel_)
                ended_ = true;
            else if (name == "xml" || name == "version" || name == "encoding")
                ;
            else if (name == "СообщВалютНарушения")
                openMessage(level), sawMessage_ = true;
            else {
                // Another document is no empty message.
                if (damage.empty())
                    damage = "Документ не сообщение о валютных нарушениях: корневой тэг " +
                             std::string(name);
                ended_ = true;
            }
            return;
        }
        // A child that no table names is passed over and its own children are looked at as
        // children of the element.
        Frame& f = frames_.back();
        for (const Child& c : f.table)
            if (c.name == name) {
                if (c.once && damage.empty()) {
                    if (std::find(f.seen.begin(), f.seen.end(), c.name) != f.seen.end())
                        damage = "Тэг " + std::string(f.name) + "/" + std::string(name) +
                                 " повторён";
                    else
                        f.seen.push_back(c.name);
                }
                // The read may open a frame: the reference f is not used after it.
                const Read read = c.read;
                read(q, p);
                break;
            }
    }

    void open(int level, std::string_view name, std::vector<Child> table,
              std::function<void()> done = {}) {
        frames_.push_back({level, name, std::move(table), std::move(done), {}});
    }
    void close() {
        std::function<void()> done = std::move(frames_.back().done);
        frames_.pop_back();
        if (done)
            done();
    }

    // Fields wider than the queue's value column take the whole text.
    static std::string_view value(const tqXML& q, std::size_t p, std::size_t capacity) {
        tqXMLEntry e = q[p];
        return capacity > tqXMLEntry::kData + 1 ? e.value() : e.DATA();
    }
    // The rule a value is held to besides its field's width (the field's name, the value: the
    // refusal, empty when it holds).
    using Check = std::string (*)(std::string_view, std::string_view);
    void refuse(const std::string& why) {
        if (!why.empty() && damage.empty())
            damage = "Значение не по формату. " + why;
    }
    // A value longer than its field is refused, never cut.
    template <class Field> Child text(std::string_view name, Field& field, Check check = nullptr) {
        return {name,
                [this, name, &field, check](const tqXML& q, std::size_t p) {
                    const std::string_view whole = q[p].value();
                    refuse(checks::length(name, whole, Field::capacity - 1));
                    if (check)
                        refuse(check(name, whole));
                    field = value(q, p, Field::capacity);
                },
                true};
    }
    static std::string innOrg(std::string_view f, std::string_view v) { return checks::innOf(f, v, 10); }
    static std::string innPerson(std::string_view f, std::string_view v) { return checks::innOf(f, v, 12); }
    static std::string ogrnOrg(std::string_view f, std::string_view v) { return checks::ogrnOf(f, v, 13); }
    static std::string ogrnPerson(std::string_view f, std::string_view v) { return checks::ogrnOf(f, v, 15); }
    static std::string twoDigits(std::string_view f, std::string_view v) { return checks::digits(f, v, 2); }
    static std::string threeDigits(std::string_view f, std::string_view v) { return checks::digits(f, v, 3); }
    static std::string sixDigits(std::string_view f, std::string_view v) { return checks::digits(f, v, 6); }
    static std::string regNumber(std::string_view f, std::string_view v) { return checks::regNumber(f, v); }
    // A group child: it opens its frame at its own entry.
    template <class Group>
    Child group(std::string_view name, Group& g, void (VfosStream::*opener)(int, Group&),
                bool once) {
        return {name, [this, &g, opener](const tqXML& q, std::size_t p) {
                    (this->*opener)(q.level(p), g);
                }, once};
    }

    void openFio(int level, std::string_view tag, gVFOS_FIO& g) {
        g = {};
        open(level, tag, {text("Фам", g.SZVFOS_FAM), text("Имя", g.SZVFOS_IMJA),
                          text("Отч", g.SZVFOS_OTCH)});
    }
    void openAdr(int level, std::string_view tag, gVFOS_ADR_REF& ref) {
        gVFOS_ADR& g = ref.make();
        open(level, tag, {text("КодОКСМ", g.SZVFOS_KODOKSM, threeDigits),
                          text("КодСубъектаПоОКАТО", g.SZVFOS_KODSUBJEKTAPOOKATO, twoDigits),
                          text("Район", g.SZVFOS_RAJON), text("Пункт", g.SZVFOS_PUNKT),
                          text("Улица", g.SZVFOS_ULITSA), text("Дом", g.SZVFOS_DOM),
                          text("Корп", g.SZVFOS_KORP), text("Оф", g.SZVFOS_OF)});
    }
    Child fio(std::string_view tag, gVFOS_FIO& g) {
        return {tag, [this, tag, &g](const tqXML& q, std::size_t p) { openFio(q.level(p), tag, g); },
                true};
    }
    Child adr(std::string_view tag, gVFOS_ADR_REF& g) {
        return {tag, [this, tag, &g](const tqXML& q, std::size_t p) { openAdr(q.level(p), tag, g); },
                true};
    }

    void openInfBank(int level, gVFOS_INFBANK& g) {
        g = {};
        open(level, "ИнфБанк", {text("НаименованиеУБ", g.SZVFOS_NAIMENOVANIEUB),
                                text("РегНомУБ", g.SZVFOS_REGNOMUB, regNumber),
                                text("ОКАТОКО", g.SZVFOS_OKATOKO, twoDigits)});
    }
    void openSluzhChastj(int level, gVFOS_SLUZHCHASTJ& g) {
        g = {};
        open(level, "СлужЧасть",
             {text("ВерсияФормата", g.SZVFOS_VERSIJAFORMATA), text("ВерсПрог", g.SZVFOS_VERSPROG),
              text("ТипИнф", g.SZVFOS_TIPINF),
              group("ИнфБанк", g.GVFOS_INFBANK, &VfosStream::openInfBank, true),
              text("ДатаСообщения", g.SZVFOS_DATASOOBTSHENIJA, checks::date),
              text("КодОтчетПериод", g.SZVFOS_KODOTCHETPERIOD),
              text("Исполнитель", g.SZVFOS_ISPOLNITELJ),
              fio("ФИОИсполнитель", g.GVFOS_FIOISPOLNITELJ),
              text("ТелИсполнитель", g.SZVFOS_TELISPOLNITELJ),
              text("ЭлектроннаяПочта", g.SZVFOS_ELEKTRONNAJAPOCHTA)});
    }
    void openNormativnyjAkt(int level, gVFOS_NORMATIVNYJAKT& g) {
        g = {};
        open(level, "НормативныйАкт",
             {text("НаимНормАкт", g.SZVFOS_NAIMNORMAKT), text("ДатаНормАкт", g.SZVFOS_DATANORMAKT, checks::date),
              text("НомерНормАкт", g.SZVFOS_NOMERNORMAKT),
              {"Пункт", [this, &g](const tqXML& q, std::size_t p) {
                   // Every point of the act, joined by ", ": the points that do not fit the
                   // field refuse the message, as a long value does.
                   const std::string_view v = q[p].value();
                   const std::string joined =
                       g.SZVFOS_PUNKT.empty() ? std::string(v) : g.SZVFOS_PUNKT.str() + ", " + std::string(v);
                   refuse(checks::length("Пункт", joined, g.SZVFOS_PUNKT.capacity - 1));
                   g.SZVFOS_PUNKT = joined;
               }}});
    }
    void openSvedVyjavNarush(int level, gVFOS_INFCHASTJ& part) {
        violation_ = {};
        gVFOS_SVEDVYJAVNARUSH& g = violation_;
        open(level, "СведВыявНаруш",
             {text("НомерЗаписи", g.SZVFOS_NOMERZAPISI),
              text("ДатаНарушения", g.SZVFOS_DATANARUSHENIJA, checks::date),
              text("КодВал", g.SZVFOS_KODVAL, threeDigits),
              text("СумОперации", g.SZVFOS_SUMOPERATSII, checks::amount),
              text("ДатаДоговор", g.SZVFOS_DATADOGOVOR, checks::date),
              text("НомерДоговор", g.SZVFOS_NOMERDOGOVOR),
              text("ДатаПостановкаУчет", g.SZVFOS_DATAPOSTANOVKAUCHET, checks::date),
              text("УКНомер", g.SZVFOS_UKNOMER),
              group("НормативныйАкт", g.GVFOS_NORMATIVNYJAKT, &VfosStream::openNormativnyjAkt,
                    true)},
             [this, &part] {
                 // A violation the bank cannot name is no part of the message to drop quietly.
                 if (violation_.SZVFOS_NOMERZAPISI.empty()) {
                     if (damage.empty())
                         damage = "Тэг СведВыявНаруш без НомерЗаписи";
                     return;
                 }
                 if (!part.PQVFOS_SVEDVYJAVNARUSH)
                     part.PQVFOS_SVEDVYJAVNARUSH =
                         std::make_unique<std::deque<gVFOS_SVEDVYJAVNARUSH>>();
                 part.PQVFOS_SVEDVYJAVNARUSH->push_back(std::move(violation_));
             });
    }
    void openSvedJUL(int level, vfosHeld<gVFOS_SVEDJUL>& held) {
        gVFOS_SVEDJUL& g = held.make();
        open(level, "СведЮЛ",
             {text("НаимЮЛ", g.SZVFOS_NAIMJUL), text("ИННЮЛ", g.SZVFOS_INNJUL, innOrg),
              text("КППЮЛ", g.SZVFOS_KPPJUL, checks::kpp), text("ОГРНЮЛ", g.SZVFOS_OGRNJUL, ogrnOrg),
              adr("АдрРегЮЛ", g.GVFOS_ADRREGJUL), adr("АдрЮЛ", g.GVFOS_ADRJUL)});
    }
    void openSvedFLIP(int level, vfosHeld<gVFOS_SVEDFLIP>& held) {
        gVFOS_SVEDFLIP& g = held.make();
        open(level, "СведФЛИП",
             {fio("ФИОФЛИП", g.GVFOS_FIOFLIP), text("ИННФЛИП", g.SZVFOS_INNFLIP, innPerson),
              text("ОГРНИП", g.SZVFOS_OGRNIP, ogrnPerson),
              text("ТипФЛЧастнаяПрактика", g.SZVFOS_TIPPRAVITEPRACTIQUE),
              adr("АдрРегИП", g.GVFOS_ADRREGIP), adr("АдрРег", g.GVFOS_ADRREG)});
    }
    void openSvedINBOUL(int level, vfosHeld<gVFOS_SVEDINBOUL>& held) {
        gVFOS_SVEDINBOUL& g = held.make();
        open(level, "СведИНБОЮЛ",
             {text("ПолноеНаимИНБОЮЛ", g.SZVFOS_FULLNAMEINBOUL),
              text("НаимИНБОЮЛ", g.SZVFOS_NAMEINBOUL), text("КодИНБОЮЛ", g.SZVFOS_KODINBOUL),
              text("НомерИНБОЮЛ", g.SZVFOS_NOMERINBOUL),
              adr("МестоДеятельностьИНБОЮЛ", g.GVFOS_MDNAMEINBOUL)});
    }
    void openInfChastj(int level, gVFOS& msg) {
        part_ = {};
        gVFOS_INFCHASTJ& g = part_;
        open(level, "ИнфЧасть",
             {text("ТипКлиента", g.SZVFOS_TIPKLIENTA),
              text("ПризнакКлиента", g.SZVFOS_PRIZNAKKLIENTA),
              text("ТипРезидент", g.SZVFOS_TIPREZIDENT),
              group("СведЮЛ", g.GVFOS_SVEDJUL, &VfosStream::openSvedJUL, true),
              group("СведФЛИП", g.GVFOS_SVEDFLIP, &VfosStream::openSvedFLIP, true),
              group("СведИНБОЮЛ", g.GVFOS_SVEDINBOUL, &VfosStream::openSvedINBOUL, true),
              group("СведВыявНаруш", g, &VfosStream::openSvedVyjavNarush, false)},
             [this, &msg] {
                 // A part without its client type is refused, never dropped with its
                 // violations.
                 if (part_.SZVFOS_TIPKLIENTA.empty()) {
                     part_ = {};
                     if (damage.empty())
                         damage = "Тэг ИнфЧасть без ТипКлиента";
                     return;
                 }
                 if (!msg.PQVFOS_INFCHASTJ)
                     msg.PQVFOS_INFCHASTJ = std::make_unique<std::deque<gVFOS_INFCHASTJ>>();
                 msg.PQVFOS_INFCHASTJ->push_back(std::move(part_));
                 part_ = {};
             });
    }
    void openMessage(int level) {
        open(level, "СообщВалютНарушения",
             {group("СлужЧасть", g_.GVFOS_SLUZHCHASTJ, &VfosStream::openSluzhChastj, true),
              group("ИнфЧасть", g_, &VfosStream::openInfChastj, false)});
    }

    gVFOS& g_;
    // The information part and the violation being read: the format nests neither in itself.
    gVFOS_INFCHASTJ part_;
    gVFOS_SVEDVYJAVNARUSH violation_;
    std::vector<Frame> frames_;
    int fileLevel_ = -1;
    bool ended_ = false;
    bool sawMessage_ = false;
};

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
    vfos_read::VfosStream walk(g);
    q.streamTo([&walk](tqXML& qq, std::size_t from, std::size_t to) { walk.take(qq, from, to); });
    int parsed = xml.mBuff2XML(q, "VFOS", body, "");
    if (parsed >= 0) {
        try {
            q.drain();
        } catch (const std::bad_alloc&) {
            parsed = -1;
        }
    }
    walk.finish();
    q.streamTo({});
    if (parsed < 0) {
        mFreeVFOS(g);
        g.GVFOS_SLUZHCHASTJ = gVFOS_SLUZHCHASTJ{};
        std::string reason = "документ не разобран";
        if (xml.PQXMLERROR && xml.PQXMLERROR->records() > 0)
            reason = xml.PQXMLERROR->get(1)->DESC.str();
        xml.mFreeQueue(q);
        return refuse(std::move(reason));
    }
    std::string damage = walk.damage;
    if (damage.empty() && !walk.sawDocument())
        damage = "в документе нет сообщения о валютных нарушениях";
    xml.mFreeQueue(q);
    if (!damage.empty()) {
        // Nothing of an ambiguous message is kept.
        mFreeVFOS(g);
        g.GVFOS_SLUZHCHASTJ = gVFOS_SLUZHCHASTJ{};
        return refuse(std::move(damage));
    }
    return 0;
}

int cEXD_VF::mFreeVFOS(gVFOS& g) {
    if (g.PQVFOS_INFCHASTJ)
        for (gVFOS_INFCHASTJ& part : *g.PQVFOS_INFCHASTJ)
            part.PQVFOS_SVEDVYJAVNARUSH.reset();
    g.PQVFOS_INFCHASTJ.reset();
    return 0;
}

} // namespace tq
