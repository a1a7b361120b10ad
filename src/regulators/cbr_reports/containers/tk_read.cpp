// Reading received transport files: one table per element names the entries that fill its
// fields and the child elements with readers of their own; one walk follows every table.
#include "regulators/cbr_reports/containers/cexd_mpso.h"
#include "regulators/cbr_reports/containers/container_viewers.h"
#include "regulators/cbr_reports/containers/tag_walk.h"

#include "common/tqxml.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cctype>
#include <utility>

namespace tq::modules::cbr_reports {

using tagwalk::Field;
using tagwalk::field;
using tagwalk::Table;

namespace {

// ---- The tables ---------------------------------------------------------------------------------

int readKA(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos);
int readES(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos);
int readRegistration(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos);
int readDataTK(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos);
int readPacketPart(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos);
int readHeader(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos);
int readMessageInfo(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos);
int readAckInfo(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos);
int readXdoc(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos);
int readRekvOES(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos);
int readDataOES(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos);

// The braces follow Table's order: title, skipXml, fields, children, logUnknown, silent; a flag
// left out is false. The setters cast the void record back to the type they name, here gKA, so a
// table must be walked with a record of that very type.
const Table kKA{"mXML_gKA", false, {{"УстановленКА", field<gKA, &gKA::SZSETKA>}}, {}};

const Table kPacketPart{"mXML_gPacketPart",
                        false,
                        {{"НомерЧасти", field<gPacketPart, &gPacketPart::SZNUMPART>},
                         {"КоличЧастей", field<gPacketPart, &gPacketPart::SZAMOUNTPART>},
                         {"УникИдПакета", field<gPacketPart, &gPacketPart::SZUNIQIDPACKET>}},
                        {}};

// The element's own text, the Base64 data, has no row here: readES takes it from the element's
// entry before the walk.
const Table kES{"mXML_gES",
                false,
                {{"Содержит", field<gES, &gES::SZCONTENT>},
                 {"ВидОрг", field<gES, &gES::SZVIDORG>},
                 {"КодОрг", field<gES, &gES::SZCODEORG>},
                 {"КодЭС", field<gES, &gES::SZCODEES>},
                 {"ФорматЭС", field<gES, &gES::SZFORMATES>},
                 {"ШифрованиеЭС", field<gES, &gES::SZENCODEES>},
                 {"ИмяФайлаЭС", field<gES, &gES::SZFILENAMEES>},
                 {"УникИдЭС", field<gES, &gES::SZUNIQIDES>}},
                {}};

const Table kRegistration{
    "mXML_gRegistration",
    false,
    {{"ПредставленВ", field<gRegistration, &gRegistration::SZPREDSTAVLENB>},
     {"ОтправительИсхТК", field<gRegistration, &gRegistration::SZSENDERISHTK>},
     {"ДатаВремяРегистрИсхТК", field<gRegistration, &gRegistration::SZDATATIMEREGISTRISHTK>},
     {"СпособПредставления", field<gRegistration, &gRegistration::SZSPOSOBPREDSTAVLENIA>},
     {"УникИдИсхТК", field<gRegistration, &gRegistration::SZUNIQIDISHTK>},
     {"ИдДанныхИсхТК", field<gRegistration, &gRegistration::SZIDDATAISHTK>}},
    {}};

// A child name is handed to the hook together with the walk's position, and the child's reader
// moves that to the child's last entry; the entries inside "ЭС" and "Регистрация" are therefore
// not compared with this table.
const Table kDataTK{"mXML_gDataTK",
                    false,
                    {{"ИдДанныхТК", field<gDataTK, &gDataTK::SZIDDATATK>}},
                    {"ЭС", "Регистрация", "КА"}};

const Table kTK{"mXML_gTK",
                true,
                {{"xmlns", field<gTK, &gTK::SZXMLNS>},
                 {"encoding", field<gTK, &gTK::SZENCODING>},
                 {"version", field<gTK, &gTK::SZVERSION>},
                 {"ОтправительТК", field<gTK, &gTK::SZSENDERTK>},
                 {"ПолучательТК", field<gTK, &gTK::SZRECEIVERTK>},
                 {"ИмяЗадачи", field<gTK, &gTK::SZTASKNAME>},
                 {"ДатаВремяТК", field<gTK, &gTK::SZDATETIMETK>},
                 {"УникИдТК", field<gTK, &gTK::SZUNIQIDTK>}},
                {"ЧастьПакета", "ДанныеТК", "КА"}};

const Table kContainer{
    "mXML_gContainer",
    true,
    {{"xmlns", field<gContainer, &gContainer::SZXMLNS>},
     {"ТККА_ТипСКЗИ", field<gContainer, &gContainer::SZTKKA_TIPSCZI>},
     {"УникИдТК", field<gContainer, &gContainer::SZUNIQIDTK>},
     {"ОтправительТК", field<gContainer, &gContainer::SZSENDERTK>},
     {"ПолучательТК", field<gContainer, &gContainer::SZRECEIVERTK>},
     {"ДатаВремяРегистрации", field<gContainer, &gContainer::SZDATATIMEREGISTRATION>},
     {"ШифрованиеЭС_ТипСКЗИ", field<gContainer, &gContainer::SZENCRYPTES_TIPSCZI>},
     {"ДанныеТКИд", field<gContainer, &gContainer::SZDATATKID>},
     {"Содержит", field<gContainer, &gContainer::SZCONTAIN>},
     {"КАЭС_ТипСКЗИ", field<gContainer, &gContainer::SZKAES_TIPSCZI>},
     {"ПочтАдрПолучЭС", field<gContainer, &gContainer::SZPOSTADDRRECES>},
     {"ПочТрансПолучЭС", field<gContainer, &gContainer::SZPOSTTRANSRECES>},
     {"ИдентификаторКАЭС", field<gContainer, &gContainer::SZIDKAES>},
     {"КАЭС", field<gContainer, &gContainer::SZKAES>},
     {"ОтчДата", field<gContainer, &gContainer::SZREPDATE>},
     {"ПочтАдрТехнологии", field<gContainer, &gContainer::SZPOSTADDRTECH>},
     {"КодФормы", field<gContainer, &gContainer::SZCODEFORM>},
     {"ДругоеТУ", field<gContainer, &gContainer::SZOTHERTU>},
     {"iAllParts", field<gContainer, &gContainer::SZIALLPARTS>},
     {"iCurrentPartNum", field<gContainer, &gContainer::SZICURRENTPARTNUM>},
     {"guidFirstPart", field<gContainer, &gContainer::SZGUIDFIRSTPART>},
     {"ИмяЗадачи", field<gContainer, &gContainer::SZNAMETASK>},
     {"ФорматДанных", field<gContainer, &gContainer::SZFORMATDATA>},
     {"КА_под_ЭС", field<gContainer, &gContainer::SZKA_UNDER_ES>},
     {"ИмяФайлаЭС", field<gContainer, &gContainer::SZNAMEFILEES>},
     {"КодЭС", field<gContainer, &gContainer::SZCODEES>},
     {"ВидОрг", field<gContainer, &gContainer::SZVIDORG>},
     {"КодОрг", field<gContainer, &gContainer::SZCODEORG>},
     {"Тип_СКАД_КА_под_ЭС", field<gContainer, &gContainer::SZTIP_SCAD_KA_UNDER_ES>},
     {"УникИдОЭС", field<gContainer, &gContainer::SZUNIQIDOES>},
     {"Периодичность", field<gContainer, &gContainer::SZPERIODICALITY>}},
    {"xdoc"}};

// No child readers: "КА" is a plain field here, filled with the beginning of its text, and
// "УстановленКА" is matched at whatever depth it stands. A second "КА" directly under the receipt
// makes the walk record damage.
const Table kTKvit{"mXML_gTKvit",
                   true,
                   {{"xmlns", field<gTKvit, &gTKvit::SZXMLNS>},
                    {"ОтправительТК", field<gTKvit, &gTKvit::SZSENDERTK>},
                    {"ПолучательТК", field<gTKvit, &gTKvit::SZRECEIVERTK>},
                    {"Файл", field<gTKvit, &gTKvit::SZFILE>},
                    {"Получен", field<gTKvit, &gTKvit::SZACCEPTTIME>},
                    {"УникИдКвит", field<gTKvit, &gTKvit::SZUNIQIDTKVIT>},
                    {"УникИдТК", field<gTKvit, &gTKvit::SZUNIQIDTK>},
                    {"Пояснение", field<gTKvit, &gTKvit::SZDESC>},
                    {"КА", field<gTKvit, &gTKvit::SZKA>},
                    {"УстановленКА", field<gTKvit, &gTKvit::SZSETKA>}},
                   {}};

const Table kEnvelope{"mXML_gEnvelope",
                      false,
                      {{"xmlns", field<gEnvelope, &gEnvelope::SZXMLNS>},
                       {"Body", field<gEnvelope, &gEnvelope::SZBODY>}},
                      {"Header"}};

const Table kHeader{"mXML_gHeader", false, {}, {"MessageInfo", "AcknowledgementInfo"}};

const Table kMessageInfo{
    "mXML_gMessageInfo",
    false,
    {{"xmlns", field<gMessageInfo, &gMessageInfo::SZXMLNS>},
     {"To", field<gMessageInfo, &gMessageInfo::SZTO>},
     {"From", field<gMessageInfo, &gMessageInfo::SZFROM>},
     {"MessageID", field<gMessageInfo, &gMessageInfo::SZMESSAGEID>},
     {"CorrelationMessageID", field<gMessageInfo, &gMessageInfo::SZCORRELATIONMESSAGEID>},
     {"MessageType", field<gMessageInfo, &gMessageInfo::SZMESSAGETYPE>},
     {"Priority", field<gMessageInfo, &gMessageInfo::SZPRIORITY>},
     {"CreateTime", field<gMessageInfo, &gMessageInfo::SZCREATETIME>},
     {"SendTime", field<gMessageInfo, &gMessageInfo::SZSENDTIME>}},
    {}};

// ResultText is marked whole: its setter gets the complete value, read from the source when the
// entry has no copy of its own, and not the beginning the entry keeps. The field's capacity still
// limits what is stored.
const Table kAckInfo{
    "mXML_gAcknowledgementInfo",
    false,
    {{"xmlns", field<gAcknowledgementInfo, &gAcknowledgementInfo::SZXMLNS>},
     {"AcknowledgementType",
      field<gAcknowledgementInfo, &gAcknowledgementInfo::SZACKNOWLEDGEMENTTYPE>},
     {"ResultCode", field<gAcknowledgementInfo, &gAcknowledgementInfo::SZRESULTCODE>},
     {"ResultText", field<gAcknowledgementInfo, &gAcknowledgementInfo::SZRESULTTEXT>, true}},
    {}};

// The trailing true is logUnknown: an unexpected tag in this element goes to the log even when an
// operator is present, so no message box interrupts the reading. The three tables below do the
// same.
const Table kRekvOES{"mXML_gRekvOES",
                     false,
                     {{"КодФормы", field<gRekvOES, &gRekvOES::SZCODEFORM>},
                      {"ОКУД", field<gRekvOES, &gRekvOES::SZOKUD>},
                      {"ВидОтчета", field<gRekvOES, &gRekvOES::SZVIDREPORT>},
                      {"ОтчДата", field<gRekvOES, &gRekvOES::SZREPDATE>},
                      {"Периодичность", field<gRekvOES, &gRekvOES::SZPERIODICALITY>},
                      {"ВидОрг", field<gRekvOES, &gRekvOES::SZVIDORG>},
                      {"КодОрг", field<gRekvOES, &gRekvOES::SZCODEORG>},
                      {"ОКАТО", field<gRekvOES, &gRekvOES::SZOKATO>},
                      {"ДатаВремяФормирования", field<gRekvOES, &gRekvOES::SZDATATIMECREATION>},
                      {"ДатаВремяРегистрации", field<gRekvOES, &gRekvOES::SZDATATIMEREGISTRATION>},
                      {"УникИдОЭС", field<gRekvOES, &gRekvOES::SZUNIQIDOES>}},
                     {},
                     true};

const Table kDataOES{"mXML_gDataOES",
                     true,
                     {{"ДатаВремяКонтроля", field<gDataOES, &gDataOES::SZDATATIMECONTROL>},
                      {"КодРезКонтроля", field<gDataOES, &gDataOES::SZCODEREZCONTROL>},
                      {"РезКонтроля", field<gDataOES, &gDataOES::SZREZCONTROL>},
                      {"ИдДанныхОЭС", field<gDataOES, &gDataOES::SZIDDATAOES>}},
                     {},
                     true};

const Table kIES1{"mXML_gIES1",
                  true,
                  {{"xmlns", field<gIES1, &gIES1::SZXMLNS>},
                   {"ИмяЗадачи", field<gIES1, &gIES1::SZTASKNAME>},
                   {"УникИдИЭС", field<gIES1, &gIES1::SZUNIQIDIES>},
                   {"ДатаВремяКонтроля", field<gIES1, &gIES1::SZDATATIMECONTROL>},
                   {"КодРезКонтроля", field<gIES1, &gIES1::SZCODEREZCONTROL>},
                   {"РезКонтроля", field<gIES1, &gIES1::SZREZCONTROL>}},
                  {"РеквОЭС"},
                  true};

const Table kIES2{"mXML_gIES2",
                  false,
                  {{"xmlns", field<gIES2, &gIES2::SZXMLNS>},
                   {"УникИдИЭС", field<gIES2, &gIES2::SZUNIQIDIES>},
                   {"УникИдТК", field<gIES2, &gIES2::SZUNIQIDTK>},
                   {"ИдДанныхТК", field<gIES2, &gIES2::SZIDDATATK>}},
                  {"РеквОЭС", "ДанныеОЭС"},
                  true};

// ---- Readers with more than their table ---------------------------------------------------------

template <class T>
int readCleared(tagwalk::Walk& w, const Table& t, void* rec, const tqXML& q, std::size_t& pos) {
    *static_cast<T*>(rec) = T{};
    // The record is reset before the walk because element writes just the fields it meets; without
    // that, a tag absent this time would show the value of the element read before. T has to be
    // the type the table's setters cast to.
    return w.element(t, rec, q, pos);
}

// "КА" keeps its group: the signature's beginning from the element's text, then its attribute.
int readKA(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos) {
    // Not reset here: the callers pass a group inside a gDataTK or gTK that was emptied when its
    // own reader began. The element's text is taken first, since element moves pos on to the last
    // entry of "КА" and the signature could no longer be found from it.
    gKA& ka = *static_cast<gKA*>(rec);
    if (q.has(pos)) {
        ka.SZDATA = q[pos].DATA();
        ka.GSIGN = w.wholeShared(q, pos);
    }
    return w.element(kKA, rec, q, pos);
}

// The data part's "КА": every one counted, the first two kept.
int readDataKA(tagwalk::Walk& w, gDataTK& d, const tqXML& q, std::size_t& pos) {
    // The count goes up first, so the first "КА" goes to GKA[0] and the second to GKA[1]. With
    // three, LCOUNTKA says 3 while two are held, so it must not be used as a bound for GKA. As pos
    // is not moved for the third, its "УстановленКА" reaches the data part's table, which has no
    // such name, and is reported as unknown.
    ++d.LCOUNTKA;
    if (d.LCOUNTKA <= 2)
        return readKA(w, &d.GKA[d.LCOUNTKA - 1], q, pos);
    return 0; // a third one: its entries are compared by the data part's own table
}

// The Base64 goes through wholeShared, so with a shared source it can be a place in the file's
// text and not a copy. It has to be read while pos is still on the element.
int readES(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos) {
    gES& es = *static_cast<gES*>(rec);
    es = gES{};
    if (q.has(pos))
        es.GDATABASE64 = w.wholeShared(q, pos);
    return w.element(kES, rec, q, pos);
}

int readRegistration(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos) {
    return readCleared<gRegistration>(w, kRegistration, rec, q, pos);
}

int readPacketPart(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos) {
    return readCleared<gPacketPart>(w, kPacketPart, rec, q, pos);
}

int readDataTK(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos) {
    gDataTK& d = *static_cast<gDataTK*>(rec);
    d = gDataTK{};
    // "ЭС" and "Регистрация" are members; "КА" counts.
    return w.element(kDataTK, rec, q, pos, [&](std::string_view name, std::size_t& p) -> int {
        if (name == "ЭС")
            return readES(w, &d.GES, q, p);
        if (name == "Регистрация")
            return readRegistration(w, &d.GREGISTRATION, q, p);
        if (name == "КА")
            return readDataKA(w, d, q, p);
        return 1;
    });
}

int readHeader(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos) {
    gHeader& h = *static_cast<gHeader*>(rec);
    h = gHeader{};
    // kHeader lists two children, so a name other than "MessageInfo" is "AcknowledgementInfo"; a
    // third child in the table needs a branch of its own here.
    return w.element(kHeader, rec, q, pos, [&](std::string_view name, std::size_t& p) -> int {
        if (name == "MessageInfo")
            return readMessageInfo(w, &h.GMESSAGEINFO, q, p);
        return readAckInfo(w, &h.GACKNOWLEDGEMENTINFO, q, p);
    });
}

int readMessageInfo(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos) {
    gMessageInfo& m = *static_cast<gMessageInfo*>(rec);
    const int rc = readCleared<gMessageInfo>(w, kMessageInfo, rec, q, pos);
    static const std::pair<const char*, const char*> kTypes[] = {
        {"1", "сообщения платежной системы"},
        {"2", "для обмена информационными данными (в т. ч., банковской и статистической "
              "отчетностью)"},
        {"3", "для технологических сообщений-квитанций (в рамках транспортных систем)"},
        {"5", "другие служебные сообщения"}};
    // A code is matched with trailing blanks cut, so "2 " finds the text of "2". A code outside
    // the list, "4" for one, is cleared, and later code sees the same empty type as for a message
    // that gave none.
    if (!m.SZMESSAGETYPE.empty()) {
        bool known = false;
        for (const auto& [code, text] : kTypes)
            if (trimRight(m.SZMESSAGETYPE.view()) == code) {
                m.SZMESSAGETYPE_DESC = text;
                known = true;
            }
        if (!known)
            m.SZMESSAGETYPE.clear();
    }
    return rc;
}

int readAckInfo(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos) {
    gAcknowledgementInfo& a = *static_cast<gAcknowledgementInfo*>(rec);
    const int rc = readCleared<gAcknowledgementInfo>(w, kAckInfo, rec, q, pos);
    static const std::pair<const char*, const char*> kTypes[] = {
        {"1", "отправка"},
        {"2", "поступление в зону ответственности УБР или участника"},
        {"3", "прочтение приложением-получателем"}};
    // Unlike the message type, an unlisted code stays in the field; just the description is left
    // empty.
    for (const auto& [code, text] : kTypes)
        if (trimRight(a.SZACKNOWLEDGEMENTTYPE.view()) == code)
            a.SZACKNOWLEDGEMENTTYPE_DESC = text;
    return rc;
}

// "xdoc": the embedded document, its CDATA section whole.
int readXdoc(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos) {
    // c is not reset, as the container's fields read so far are in it. The loop is its own because
    // the text stands in CDATA entries and is not picked by name: of several non-empty sections
    // the last is the one kept, and other entries are reported as unknown.
    gContainer& c = *static_cast<gContainer*>(rec);
    const int level = q.level(pos);
    // Looking one entry ahead leaves pos on the element's last entry, as the calling walk expects,
    // with no step back.
    while (q.has(pos + 1) && q.level(pos + 1) > level) {
        ++pos;
        const std::string_view name = trimRight(q.name(pos));
        if (q.kind(pos) == XmlKind::CData) {
            // A long section of the kept text is read from its place there, as it stands.
            const tqXMLEntry e = q[pos];
            // POS1 and POS2 count from 1 and both ends belong to the text: 11 and 20 give
            // substr(10, 10). The bytes are copied unconverted, whereas Walk::whole would turn
            // UTF-8 into the program's code page.
            const std::string_view source = w.source();
            if (!e.PTR() && e.POS1() > 0 && e.POS2() >= e.POS1() && e.POS2() <= source.size())
                c.GXDOC = std::string(source.substr(e.POS1() - 1, e.POS2() - e.POS1() + 1));
            else if (const std::string_view v = e.value(); !v.empty())
                c.GXDOC = std::string(v);
        } else {
            w.unknown(name, "mXML_gES");
        }
    }
    return 0;
}

int readRekvOES(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos) {
    return readCleared<gRekvOES>(w, kRekvOES, rec, q, pos);
}

int readDataOES(tagwalk::Walk& w, void* rec, const tqXML& q, std::size_t& pos) {
    return readCleared<gDataOES>(w, kDataOES, rec, q, pos);
}

int readTK(tagwalk::Walk& w, gTK& tk, const tqXML& q, std::size_t& pos) {
    tk = gTK{};
    // Room for every data part at once: a container of many small parts is never held twice
    // while its list grows.
    std::size_t parts = 0;
    // Counts the "ДанныеТК" elements one level below, stopping at the first entry at the
    // container's own level or above; deeper entries of that name are not counted. The count is a
    // reservation and no limit: push_back takes more parts if they come.
    const int level = q.level(pos);
    for (std::size_t p = pos + 1; q.has(p) && q.level(p) > level; ++p)
        parts += q.level(p) == level + 1 && q.kind(p) == XmlKind::Element &&
                 trimRight(q.name(p)) == "ДанныеТК";
    tk.QDATATK.reserve(parts, w.source().size());
    const int rc = w.element(kTK, &tk, q, pos, [&](std::string_view name, std::size_t& p) -> int {
        if (name == "ЧастьПакета")
            return readPacketPart(w, &tk.GPACKETPART, q, p);
        if (name == "ДанныеТК") {
            gDataTK d;
            const int rc = readDataTK(w, &d, q, p);
            tk.QDATATK.push_back(d);
            return rc;
        }
        return readKA(w, &tk.GTKKA, q, p);
    });
    // The last part is copied into GDATATK by the caller once the text is let go of.
    return rc;
}

// GDATATK: the last data part read.
void lastPart(gTransportDoc& doc) {
    // back() needs at least one part, hence the test for an empty list. GDATATK is a rebuilt copy,
    // so a later change to it does not reach QDATATK.
    if (doc.LTYPEDOC == kDocTK && !doc.GTK.QDATATK.empty())
        doc.GTK.GDATATK = doc.GTK.QDATATK.back();
}

int readContainer(tagwalk::Walk& w, gContainer& c, const tqXML& q, std::size_t& pos) {
    c = gContainer{};
    // xdoc is the one child kContainer lists, so the hook does not look at the name.
    return w.element(kContainer, &c, q, pos,
                     [&](std::string_view, std::size_t& p) { return readXdoc(w, &c, q, p); });
}

int readEnvelope(tagwalk::Walk& w, gEnvelope& e, const tqXML& q, std::size_t& pos) {
    e = gEnvelope{};
    return w.element(kEnvelope, &e, q, pos, [&](std::string_view, std::size_t& p) {
        return readHeader(w, &e.GHEADER, q, p);
    });
}

// The values that name what a receipt or an acknowledgement answers and how: one of them given
// twice leaves the answer undecided.
const std::vector<std::string_view> kTKvitOnce{
    "ОтправительТК", "ПолучательТК", "Файл", "Получен", "УникИдКвит", "УникИдТК", "Пояснение"};
// xmlns is left out because "MessageInfo" and "AcknowledgementInfo" may each carry one. The names
// are looked for at any depth, so a second "MessageInfo" with its own "To" is caught too, which
// Walk's check of one element's direct children would miss.
const std::vector<std::string_view> kEnvelopeOnce{
    "To",         "From",       "MessageID",          "CorrelationMessageID",
    "ResultCode", "ResultText", "AcknowledgementType"};

// The first of `names` met twice below the element at pos ("" when none is).
std::string_view givenTwice(const tqXML& q, std::size_t pos,
                            const std::vector<std::string_view>& names) {
    // One counter for each name; it goes up on a match alone, so the second "УникИдТК" makes 2 and
    // is returned at once. The result views the caller's list and not the queue, so it does not
    // depend on the queue's life.
    std::vector<int> seen(names.size(), 0);
    const int level = q.level(pos);
    for (std::size_t p = pos + 1; q.has(p) && q.level(p) > level; ++p) {
        const std::string_view name = trimRight(q.name(p));
        for (std::size_t i = 0; i < names.size(); ++i)
            if (name == names[i] && ++seen[i] > 1)
                return names[i];
    }
    return {};
}

} // namespace

// ---- The handler's readers ----------------------------------------------------------------------

struct TkReading {
    static tagwalk::Walk walk(cEXD_MPSO& self) {
        // The Walk keeps a reference to the handler and must not outlive it. An unknown tag goes
        // to the log when the table asks for that or FAUTO is set, and is dropped there if no
        // exchange is bound; otherwise the operator gets a warning and the reading goes on.
        return tagwalk::Walk([&self](std::string_view name, std::string_view reader, bool log) {
            if (log || self.FAUTO) {
                if (self.PCEXD)
                    self.PCEXD->mLog("Тэг не обрабатывается: " + std::string(name) + " " +
                                         std::string(reader),
                                     1);
                return;
            }
            message("Разбор транспортного контейнера",
                    "Тэг не обрабатывается: " + std::string(name) +
                        "||Подробности: " + std::string(reader),
                    Icon::Warning);
        });
    }
};

// False means that text is empty and an error has already been shown, so callers need no message
// of their own.
bool cEXD_MPSO::readText(std::string_view path, std::string& text) {
    fs::Info info;
    text.clear();
    if (!fs::stat(path, info).ok()) {
        message("Файл не прочитан", "Файл не найден " + std::string(path), Icon::Error);
        return false;
    }
    // The size is tested before any memory is reserved, and once more after the read, as the file
    // may have grown in between.
    if (info.size > kMaxFile) {
        message("Файл не прочитан", "Файл слишком велик " + std::string(path), Icon::Error);
        return false;
    }
    // Read into room made once: the reading keeps what it is given.
    text.reserve(std::size_t(info.size) + 1);
    if (!fs::readAll(path, text).ok() || text.size() > kMaxFile) {
        message("Файл не прочитан", "Файл не прочитан " + std::string(path), Icon::Error);
        text.clear();
        return false;
    }
    return true;
}

int cEXD_MPSO::mFile2TransportDoc(std::string_view path, gTransportDoc& doc) {
    // One string is handed to readDoc twice, as the view and as its owner: wholeShared keeps
    // places in it when both have the same data pointer, and copies otherwise.
    auto text = std::make_shared<std::string>();
    doc.LTYPEDOC = kDocNone;
    if (!readText(path, *text)) {
        refusal_ = "файл не прочитан";
        return -1;
    }
    // The parts' Base64 and signatures keep their place in the file's text, which stays for as
    // long as they do: a container costs about its own size, whatever its parts.
    const int rc = readDoc(*text, path, doc, text);
    // This function's hold is dropped; the text stays in memory while a long value still points
    // into it and is freed here if none does.
    text.reset();
    lastPart(doc);
    return rc;
}

int cEXD_MPSO::mBuff2TransportDoc(std::string_view text, std::string_view source,
                                  gTransportDoc& doc) {
    // No owner is passed, so long texts are copied out and do not depend on the caller's buffer
    // after the return.
    const int rc = readDoc(text, source, doc);
    lastPart(doc);
    return rc;
}

// 0 means the text was parsed, not that a document was found: with none of the four known elements
// LTYPEDOC stays kDocNone. A refusal returns kErrDamaged or kErrAmbiguous, empties doc, and leaves
// the reason in refusal_ and, with an exchange bound, in the log.
int cEXD_MPSO::readDoc(std::string_view text, std::string_view source, gTransportDoc& doc,
                       std::shared_ptr<const std::string> kept) {
    mInit();
    doc.LTYPEDOC = kDocNone;
    refusal_.clear();
    // Long texts are taken from their place in the text, not copied by the parse first.
    cXML x;
    x.FSTRICT = 1; // received: well-formed or refused
    tqXML q;
    // A document the parse could not read whole (cut, unclosed, too deep) is no document: a
    // cut receipt or acknowledgement must not read as the one that was sent.
    if (x.mBuff2XMLKept(q, source, text, source) < 0) {
        refusal_ = x.PQXMLERROR && x.PQXMLERROR->records() > 0
                       ? x.PQXMLERROR->get(1)->DESC.str()
                       : std::string("документ не разобран");
        refusedDoc(source, "документ поврежден: " + refusal_);
        x.mFreeQueue(q);
        doc = gTransportDoc{};
        return kErrDamaged;
    }
    tagwalk::Walk w = TkReading::walk(*this);
    std::size_t declared = q.find("encoding");
    std::string encoding(declared ? trimRight(q[declared].DATA()) : std::string_view());
    for (char& c : encoding)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // The declared name was put in lower case so that "UTF-8" matches. Values are converted when
    // the declaration says utf-8 or the text begins with the byte order mark; any other text is
    // taken byte for byte.
    w.setSource(text, encoding == "utf-8" || text.starts_with("\xEF\xBB\xBF"));
    w.shareSource(std::move(kept));
    bool found = false;
    // The readers move pos to the last entry of the element they took, so the loop resumes after
    // it and the entries inside are not seen here. An unknown element is just stepped into, so a
    // known one inside a wrapper is still found.
    for (std::size_t pos = 1; pos <= q.records(); ++pos) {
        const std::string_view name = trimRight(q.name(pos));
        if (name == "encoding") {
            doc.SZENCODING = q[pos].DATA();
            continue;
        }
        if (q.kind(pos) != XmlKind::Element)
            continue;
        // exchange returns the old flag: false for the first known element, true for the second,
        // at which the whole file is refused, the document already read included.
        const bool kind =
            name == "ТК" || name == "Контейнер" || name == "ТКвит" || name == "Envelope";
        // Two documents in one file: which one answers is not known.
        if (kind && std::exchange(found, true)) {
            refusal_ = "два документа в одном файле";
            refusedDoc(source, refusal_);
            x.mFreeQueue(q);
            mFreeTransportDoc(doc);
            doc = gTransportDoc{};
            return kErrAmbiguous;
        }
        // Checked before the reading, because the setters overwrite: with two "УникИдТК" the
        // record would show the last one and no trace of the other.
        if (name == "ТКвит" || name == "Envelope") {
            if (const std::string_view twice =
                    givenTwice(q, pos, name == "ТКвит" ? kTKvitOnce : kEnvelopeOnce);
                !twice.empty()) {
                refusal_ = std::string(twice) + " указан дважды";
                refusedDoc(source, refusal_);
                x.mFreeQueue(q);
                doc = gTransportDoc{};
                return kErrAmbiguous;
            }
        }
        if (name == "ТК") {
            doc.LTYPEDOC = kDocTK;
            readTK(w, doc.GTK, q, pos);
        } else if (name == "Контейнер") {
            doc.LTYPEDOC = kDocContainer;
            readContainer(w, doc.GCONTAINER, q, pos);
        } else if (name == "ТКвит") {
            doc.LTYPEDOC = kDocTKvit;
            doc.GTKVIT = gTKvit{};
            w.element(kTKvit, &doc.GTKVIT, q, pos);
        } else if (name == "Envelope") {
            doc.LTYPEDOC = kDocEnvelope;
            readEnvelope(w, doc.GENVELOPE, q, pos);
        }
    }
    x.mFreeQueue(q);
    // Walk notes a repeated field and reads on, so damage is looked at after the whole document.
    // Its text is Walk's own string and does not need the queue freed above.
    if (!w.damage().empty()) {
        refusal_ = w.damage();
        refusedDoc(source, refusal_);
        mFreeTransportDoc(doc);
        doc = gTransportDoc{};
        doc.LTYPEDOC = kDocNone;
        return kErrAmbiguous;
    }
    return 0;
}

// Lets go of the long texts and the parts; the other short fields and LTYPEDOC stay readable.
// GDATATK and GTKKA can each keep the shared file text alive on their own, so clearing QDATATK
// alone would not free it.
int cEXD_MPSO::mFreeTransportDoc(gTransportDoc& doc) {
    doc.GTK.GDATATK.GES.GDATABASE64.clear();
    doc.GTK.GDATATK.GKA[0].GSIGN.clear();
    doc.GTK.GDATATK.GKA[1].GSIGN.clear();
    doc.GTK.GTKKA.GSIGN.clear();
    doc.GTK.QDATATK.clear();
    doc.GCONTAINER.GXDOC.clear();
    doc.GCONTAINER.GXDOC.shrink_to_fit();
    return 0;
}

// -1 leaves g as it was, since the entry is tested before the reset. No source is set on this
// walk, so values come from what the queue's entries hold.
int cEXD_MPSO::mXML_gIES1(gIES1& g, const tqXML& q, std::size_t& pos) {
    if (!q.has(pos))
        return -1;
    g = gIES1{};
    tagwalk::Walk w = TkReading::walk(*this);
    return w.element(kIES1, &g, q, pos, [&](std::string_view, std::size_t& p) {
        return readRekvOES(w, &g.GREKVOES, q, p);
    });
}

int cEXD_MPSO::mXML_gIES2(gIES2& g, const tqXML& q, std::size_t& pos) {
    if (!q.has(pos))
        return -1;
    g = gIES2{};
    tagwalk::Walk w = TkReading::walk(*this);
    return w.element(kIES2, &g, q, pos, [&](std::string_view name, std::size_t& p) {
        if (name == "РеквОЭС")
            return readRekvOES(w, &g.GREKVOES, q, p);
        return readDataOES(w, &g.GDATAOES, q, p);
    });
}

// Writes to the log and shows the operator nothing; without a bound exchange the reason is found
// in refusal_ alone, which readDoc sets before each call.
void cEXD_MPSO::refusedDoc(std::string_view source, const std::string& why) {
    if (PCEXD)
        PCEXD->mLog("Транспортный файл " + std::string(source) + " не принят: " + why, 1);
}

// 0 is returned for the result code "0000" and also for a file that holds no envelope, where
// messageId stays empty, so a caller has to look at both. Another code, or none, gives -1 with
// messageId filled if the envelope had one; an unreadable, damaged or ambiguous file gives
// kErrDamaged.
int cEXD_MPSO::mCheckEnvelopeReceipt(std::string_view path, std::string& messageId) {
    messageId.clear();
    gTransportDoc doc;
    // A damaged or ambiguous acknowledgement is never a positive one.
    if (mFile2TransportDoc(path, doc) < 0) {
        mFreeTransportDoc(doc);
        return kErrDamaged;
    }
    int rc = 0;
    if (doc.LTYPEDOC == kDocEnvelope) {
        const gEnvelope& e = doc.GENVELOPE;
        messageId = e.GHEADER.GMESSAGEINFO.SZMESSAGEID.str();
        if (trimRight(e.GHEADER.GACKNOWLEDGEMENTINFO.SZRESULTCODE.view()) != "0000") {
            if (ContainerViewers* v = ContainerViewers::bound())
                v->envelope(e);
            rc = -1;
        }
    }
    mFreeTransportDoc(doc);
    // Lower case comes first so that the prefix is recognised in any spelling: "GUID:AB-12"
    // becomes "ab-12". Ids compared with the result have to be in lower case as well.
    for (char& c : messageId)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (messageId.rfind("guid:", 0) == 0)
        messageId.erase(0, 5);
    return rc;
}

int cEXD_MPSO::mViewTransportFile(std::string_view path) {
    gTransportDoc doc;
    // A file that cannot be read leaves kDocNone, for which mViewTransportDoc opens nothing, so 0
    // comes back in that case too.
    mFile2TransportDoc(path, doc);
    mViewTransportDoc(doc);
    mFreeTransportDoc(doc);
    return 0;
}

int cEXD_MPSO::mViewTransportDoc(const gTransportDoc& doc) {
    ContainerViewers* v = ContainerViewers::bound();
    if (!v || !PCEXD)
        return 0;
    switch (doc.LTYPEDOC) {
    case kDocTK:
        v->tk(*PCEXD, doc);
        break;
    case kDocContainer:
        // The container and receipt views open once the exchange's mInit gives 0; otherwise
        // nothing is shown and the return is still 0.
        if (PCEXD->mInit() == 0)
            v->container(*PCEXD, doc.GCONTAINER);
        break;
    case kDocTKvit:
        if (PCEXD->mInit() == 0)
            v->receipt(doc.GTKVIT);
        break;
    case kDocEnvelope:
        v->envelope(doc.GENVELOPE);
        break;
    default:
        break;
    }
    return 0;
}

// Picks the digits by position and skips the separators without testing them:
// "2024-03-15T10:20:30" gives "20240315102030", and the bare date gives "20240315". The guard in
// at is needed because substr throws when it starts past the end.
int cEXD_MPSO::mDateTime2Digits(std::string_view text, std::string& out) {
    auto at = [&](std::size_t from, std::size_t n) {
        return from < text.size() ? std::string(text.substr(from, n)) : std::string();
    };
    out = at(0, 4) + at(5, 2) + at(8, 2) + at(11, 2) + at(14, 2) + at(17, 2);
    return 0;
}

// Lets code that has no Walk of its own report a tag by the same rule: the log under FAUTO, a
// message otherwise.
void cEXD_MPSO::unknownTag(std::string_view name, std::string_view reader) {
    TkReading::walk(*this).unknown(name, reader);
}

} // namespace tq::modules::cbr_reports
