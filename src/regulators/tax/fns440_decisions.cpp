// The decisions of the tax service: suspensions and their cancellation, and the decisions on
// collection orders, with the texts of their codes.
#include "regulators/tax/fns440_docs.h"

namespace tq::modules::tax {

namespace {

// Runs as the hook of the КодОснов row and reads the code from the record itself, not from an
// argument, so SZKODOSNOV has to be filled before it is called. The reader and the position are
// left alone. A code outside the table gives an empty description while the raw code stays in the
// record.
void kodOsnovRPO(Fns440Read&, GRPO& t, std::size_t&) {
    t.SZKODOSNOV_DESC = mKodOsnov2Desc(t.SZKODOSNOV);
}
// The same step for a cancellation. It is a separate function because a hook is typed by its
// record, and GRPO and GROO have no common base; both use one code table.
void kodOsnovROO(Fns440Read&, GROO& t, std::size_t&) {
    t.SZKODOSNOV_DESC = mKodOsnov2Desc(t.SZKODOSNOV);
}

using AF = Fns440Field<GAPx>;

// The names the three decisions on collection orders share, and the order list of one.
std::vector<AF> apFields(std::vector<AF> own) {
    // Eight rows that read into the GAPx base, so one list serves GAPZ, GAPN and GAPO. A name
    // added here is accepted in all three decisions; a name that belongs to one of them goes into
    // that reader's own list.
    std::vector<AF> f = {
        {"НомРеш", &GAPx::SZNOMRESH},
        {"ДатаРеш", &GAPx::SZDATARESH},
        {"БанкПл", &GAPx::SZBANKPL, true},
        {"БИКБПл", &GAPx::SZBIKBPL},
        {"ИНННП", &GAPx::SZINNNP},
        {"КППНП", &GAPx::SZKPPNP},
        {"СвНО", nullptr, false, fns440Block<GAPx, GSVNO, &GAPx::gSVNO, mXML_SvNO>},
        {"Руководитель", nullptr, false, fns440Block<GAPx, GRUKNO, &GAPx::gRUKNO, mXML_Rukovoditel>},
    };
    // The decision's own rows follow the shared ones: two for РЕШНОТЗПОР make a table of ten, one
    // for РЕШНОПДПОР makes nine, three for РЕШНООТПОР make eleven.
    f.insert(f.end(), own.begin(), own.end());
    return f;
}

} // namespace

// Reached from mXML_File through document<>, which makes a new GRPO in the group and drops the
// number returned here. Trouble reaches mBuff2gFile through the damage and errors of the reader,
// not through this result.
int mXML_RPO(Fns440Read& r, std::size_t& pos, GRPO& g) {
    using F = Fns440Field<GRPO>;
    // Built on the first call and shared by every later one, so it must hold nothing of a single
    // message. The hooks capture nothing and write only to the record they are given.
    static const Fns440Element<GRPO> e{
        "РЕШНОПРИОС",
        {},
        {},
        {F{"НомРешПр", &GRPO::SZNOMRESHPR},
         F{"ДатаРешПр", &GRPO::SZDATARESHPR},
         F{"КодОснов", &GRPO::SZKODOSNOV, false, kodOsnovRPO},
         F{"Обстоят", &GRPO::SZOBSTOJAT, true},
         F{"БИК", &GRPO::SZBIK},
         F{"НаимБ", &GRPO::SZNAIMB, true},
         F{"НомФ", &GRPO::SZNOMF},
         F{"СумВзыск", &GRPO::SZSUMVZYSK, false,
           [](Fns440Read&, GRPO& t, std::size_t&) {
               // Only leading spaces are dropped: "  1500.00" becomes "1500.00", while trailing
               // spaces and other blanks stay. SZSUMVZYSK keeps the value as it was read.
               const std::size_t b = t.SZSUMVZYSK.find_first_not_of(' ');
               // An empty or all-space sum has no first character to start from, and substr at
               // npos would throw, so it gives an empty string.
               t.FSZSUMVZYSK = b == std::string::npos ? std::string() : t.SZSUMVZYSK.substr(b);
           }},
         F{"НомРешВзыск", &GRPO::SZNOMRESHVZYSK},
         F{"ДатаРешВзыск", &GRPO::SZDATARESHVZYSK},
         F{"СвНО", nullptr, false, fns440Block<GRPO, GSVNO, &GRPO::gSVNO, mXML_SvNO>},
         F{"СвПл", nullptr, false, fns440Block<GRPO, GSVPL, &GRPO::gSVPL, mXML_SvPl>},
         F{"КЭСП", nullptr, false,
           fns440ListEntry<GRPO, tqKESP, &GRPO::PQKESP, mXML_KESP, &tqKESP::SZIDKESP>},
         F{"Счет", nullptr, false,
           fns440ListEntry<GRPO, tqSchet, &GRPO::PQSCHET, mXML_Schet, &tqSchet::SZNOMSCH>},
         F{"Руководитель", nullptr, false,
           fns440Block<GRPO, GRUKNO, &GRPO::gRUKNO, mXML_Rukovoditel>}}};
    return fns440Read(r, pos, g, e);
}

// Works as mXML_RPO does, with two coded values turned into texts: the ground through the table
// shared with suspensions, and the kind of cancellation through mVidResh2Desc.
int mXML_ROO(Fns440Read& r, std::size_t& pos, GROO& g) {
    using F = Fns440Field<GROO>;
    static const Fns440Element<GROO> e{
        "РЕШНООТМЕН",
        {},
        {},
        {F{"НомРешОт", &GROO::SZNOMRESHOT},
         F{"ДатаРешОт", &GROO::SZDATARESHOT},
         F{"КодОснов", &GROO::SZKODOSNOV, false, kodOsnovROO},
         F{"ВидРеш", &GROO::SZVIDRESH, false,
           [](Fns440Read&, GROO& t, std::size_t&) { t.SZVIDRESH_DESC = mVidResh2Desc(t.SZVIDRESH); }},
         F{"НомРешВО", &GROO::SZNOMRESHVO},
         F{"ДатаРешВО", &GROO::SZDATARESHVO},
         F{"НомРешПр", &GROO::SZNOMRESHPR},
         F{"ДатаРешПр", &GROO::SZDATARESHPR},
         F{"БИК", &GROO::SZBIK},
         F{"НаимБ", &GROO::SZNAIMB, true},
         F{"НомФ", &GROO::SZNOMF},
         F{"СвНО", nullptr, false, fns440Block<GROO, GSVNO, &GROO::gSVNO, mXML_SvNO>},
         F{"СвПл", nullptr, false, fns440Block<GROO, GSVPL, &GROO::gSVPL, mXML_SvPl>},
         F{"КЭСП", nullptr, false,
           fns440ListEntry<GROO, tqKESP, &GROO::PQKESP, mXML_KESP, &tqKESP::SZIDKESP>},
         F{"Счет", nullptr, false,
           fns440ListEntry<GROO, tqSchet, &GROO::PQSCHET, mXML_Schet, &tqSchet::SZNOMSCH>},
         F{"Руководитель", nullptr, false,
           fns440Block<GROO, GRUKNO, &GROO::gRUKNO, mXML_Rukovoditel>}}};
    return fns440Read(r, pos, g, e);
}

// The table is written for GAPx, so the record is read through its base, and the template argument
// is named because the record's own type is GAPZ. The derived type adds no fields; it keeps the
// decision distinct among the group's documents.
int mXML_APZ(Fns440Read& r, std::size_t& pos, GAPZ& g) {
    static const Fns440Element<GAPx> e{
        "РЕШНОТЗПОР", {}, {},
        apFields({{"Сумма", &GAPx::SZSUMMA, false,
                   [](Fns440Read&, GAPx& t, std::size_t&) { t.FSZSUMMA = fns440Trim(t.SZSUMMA); }},
                  {"ОтозвПоруч", nullptr, false,
                   fns440ListEntry<GAPx, tqPoruch, &GAPx::PQOTOZVPORUCH, mXML_OtozvPoruch,
                                   &tqPoruch::SZNOMPORUCH>}})};
    // Of the three order lists in the base, only PQOTOZVPORUCH has a row in this table; the other
    // two stay as they were made.
    return fns440Read<GAPx>(r, pos, g, e);
}

// Its one row of its own is the list of suspended orders. Сумма is not in this table, so SZSUMMA
// and FSZSUMMA are not filled for this decision.
int mXML_APN(Fns440Read& r, std::size_t& pos, GAPN& g) {
    static const Fns440Element<GAPx> e{
        "РЕШНОПДПОР", {}, {},
        apFields({{"ПриостПоруч", nullptr, false,
                   fns440ListEntry<GAPx, tqPoruch, &GAPx::PQPRIOSTPORUCH, mXML_PriostPoruch,
                                   &tqPoruch::SZNOMPORUCH>}})};
    return fns440Read<GAPx>(r, pos, g, e);
}

// Besides its order list, this decision takes the number and date of the decision it refers to,
// which the other two tables do not name.
int mXML_APO(Fns440Read& r, std::size_t& pos, GAPO& g) {
    static const Fns440Element<GAPx> e{
        "РЕШНООТПОР", {}, "cEXD_440P.mXML_APO: Ожидаем ",
        apFields({{"НомОтмРеш", &GAPx::SZNOMOTMRESH},
                  {"ДатаОтмРеш", &GAPx::SZDATAOTMRESH},
                  {"ВозобнПоруч", nullptr, false,
                   fns440ListEntry<GAPx, tqPoruch, &GAPx::PQVOZOBNPORUCH, mXML_VozobnPoruch,
                                   &tqPoruch::SZNOMPORUCH>}})};
    return fns440Read<GAPx>(r, pos, g, e);
}

std::string mKodOsnov2Desc(std::string_view code) {
    // The position is the code less one, so the order matters. Neighbouring literals join into one
    // text and only a comma ends an entry: a lost comma would merge two grounds, shift those after
    // them and leave "08" pointing past the end.
    static const char* const texts[] = {
        "исполнение обязанности по уплате сумм налогов, сборов, страховых взносов, пеней, "
        "штрафов, указанных в решении о взыскании налогов, сборов, страховых взносов, пеней, "
        "штрафов, процентов за счет денежных средств, а также электронных денежных средств",
        "представление налогоплательщиком (плательщиком сбора, страховых взносов, налоговым "
        "агентом) налоговой декларации (п. 3 ст. 76 НК РФ)",
        "наличие у налогоплательщика (плательщика сбора, страховых взносов, налогового агента) "
        "денежных средств на счетах в банках, а также электронных денежных средств в размере, "
        "превышающем сумму, указанную в решении о приостановлении операций по счетам "
        "налогоплательщика (плательщика сбора, налогового агента), и достаточном для исполнения "
        "решения о взыскании налогов, сборов, пеней, штрафов, процентов за счет денежных средств "
        "на счетах в банках, а также электронных денежных средств (п. 10 ст. 101 НК РФ)",
        "отмену (замену) обеспечительных мер по основаниям, предусмотренным пунктами 10 и 11 "
        "статьи 101 Налогового кодекса Российской Федерации",
        "исполнение обязанности по передаче налоговому органу квитанции о приеме требования о "
        "представлении документов, требования о представлении пояснений и (или) уведомления о "
        "вызове в налоговый орган",
        "исполнение  налогоплательщиком-организацией установленной пунктом 5.1 статьи   23   "
        "Кодекса   обязанности  по обеспечению  получения от налогового органа по месту "
        "нахождения организации (по  месту  учета  организации  в  качестве  крупнейшего "
        "налогоплательщика) документов  в электронной форме по телекоммуникационным каналам "
        "связи через оператора электронного документооборота",
        "представление  налоговым  агентом  расчета  сумм  налога  на  доходы физических лиц, "
        "исчисленных и удержанных налоговым агентом",
        "иные документы",
    };
    // Exactly two characters, "01" to "08", are accepted, which keeps the index within 0 to 7.
    // "03" gives '3' - '1' = 2, the third text; "3", "00" and "09" give an empty string.
    if (code.size() == 2 && code[0] == '0' && code[1] >= '1' && code[1] <= '8')
        return texts[code[1] - '1'];
    return {};
}

// Codes here are a single digit, unlike the two-digit grounds: "1" is a full cancellation, "2" one
// for the part above the decision's sum, and "01" matches neither and gives an empty string.
std::string mVidResh2Desc(std::string_view code) {
    if (code == "1")
        return "Об отмене приостановления операций по счетам налогоплательщика (плательщика "
               "сборов) или налогового агента в банке, а также переводов ЭДС";
    if (code == "2")
        return "Об отмене приостановления операций по счетам, а также переводов ЭДС "
               "налогоплательщика (плательщика сборов) или налогового агента в банке в части "
               "превышения суммы, указанной в решении";
    return {};
}

} // namespace tq::modules::tax
