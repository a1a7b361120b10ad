// The requests and claims of the tax service: their element tables and code texts.
#include "regulators/tax/fns440_docs.h"

namespace tq::modules::tax {

namespace {

using ZF = Fns440Field<GZapros>;

// The names every request takes; `own` adds those of one request.
std::vector<ZF> requestFields(std::vector<ZF> own) {
    // A coded value keeps its raw text and gets a description beside it. The action runs after the
    // copy, so it sees the new code; an unknown code gives an empty description, and a request
    // without the name keeps the description of a cleared record.
    std::vector<ZF> f = {
        {"НомЗапр", &GZapros::SZNOMZAPR},
        {"ДатаЗапр", &GZapros::SZDATAZAPR},
        {"КодОснов", &GZapros::SZKODOSNOV},
        {"ВидЗапр", &GZapros::SZVIDZAPR, false,
         [](Fns440Read&, GZapros& t, std::size_t&) { t.SZVIDZAPRDESC = mVidZapr2Desc(t.SZVIDZAPR); }},
        {"ОсновЗапр", &GZapros::SZOSNOVZAPR, true},
        {"ТипЗапр", &GZapros::SZTIPZAPR, false,
         [](Fns440Read&, GZapros& t, std::size_t&) { t.SZTIPZAPRDESC = mTipZapr2Desc(t.SZTIPZAPR); }},
        {"СвНО", nullptr, false, fns440Block<GZapros, GSVNO, &GZapros::gSVNO, mXML_SvNO>},
        {"СвБанк", nullptr, false,
         [](Fns440Read& r, GZapros& t, std::size_t& p) {
             // FSVBANK tells which record was filled, 1 for gSVBANK and 2 for gUBR, which is why
             // these two names do not use fns440Block. It is set before the reader runs and does
             // not depend on its result.
             t.FSVBANK = 1;
             mXML_SvBank(r, p, t.gSVBANK);
         }},
        {"УБР", nullptr, false,
         [](Fns440Read& r, GZapros& t, std::size_t& p) {
             // If a request held both blocks, both records would be filled and the flag would name
             // the later one.
             t.FSVBANK = 2;
             mXML_UBR(r, p, t.gUBR);
         }},
        {"СвПл", nullptr, false, fns440Block<GZapros, GSVPL, &GZapros::gSVPL, mXML_SvPl>},
        {"Руководитель", nullptr, false,
         fns440Block<GZapros, GRUKNO, &GZapros::gRUKNO, mXML_Rukovoditel>},
    };
    // The walk searches from the name after the last one found and wraps round, so the order of
    // the table affects speed, not the result, as long as no name is listed twice.
    f.insert(f.end(), own.begin(), own.end());
    return f;
}

// This and the next three fields are copied into the tables of the requests that take them, so a
// change here reaches each of those requests.
const ZF kPoSost{"ДатаПоСост", &GZapros::SZDATAPOSOST};
const ZF kPoVsem{"ПоВсем", &GZapros::SZPOVSEM};
// Each element gives one list entry in document order, kept only when its НомСч is not empty: "A",
// "" and "B" leave two entries. Equal accounts are not merged.
const ZF kPoUkazannym{"ПоУказанным", nullptr, false,
                      fns440ListEntry<GZapros, tqPoUkazannym, &GZapros::PQPOUKAZANNYM,
                                      mXML_PoUkazannym, &tqPoUkazannym::SZNOMSCH>};
// There is one period per request. Should the block come again, the walk clears the record first,
// so the dates of two periods never mix.
const ZF kZaPeriod{"ЗаПериод", nullptr, false,
                   fns440Block<GZapros, GZAPERIOD, &GZapros::gZAPERIOD, mXML_ZaPeriod>};

using TF = Fns440Field<GTRB>;
using GF = Fns440Field<GTRG>;

} // namespace

// Takes no accounts: a ПоУказанным here is a tag error, and since the walk then goes on into its
// children, a НомСч inside it is a second one.
int mXML_ZSN(Fns440Read& r, std::size_t& pos, GZSN& g) {
    static const Fns440Element<GZapros> e{"ЗАПНОНАЛИЧ", {}, {}, requestFields({kPoSost})};
    return fns440Read<GZapros>(r, pos, g, e);
}

// ПоВсем and ПоУказанным fill separate fields, and taking one does not rule out the other here.
int mXML_ZSO(Fns440Read& r, std::size_t& pos, GZSO& g) {
    static const Fns440Element<GZapros> e{"ЗАПНООСТАТ", {}, {},
                                          requestFields({kPoSost, kPoVsem, kPoUkazannym})};
    return fns440Read<GZapros>(r, pos, g, e);
}

// Takes a period instead of a date, so ДатаПоСост is a tag error here. ДатаНач and ДатаКон are
// consumed by the period's own reader and are not looked up in this table.
int mXML_ZSV(Fns440Read& r, std::size_t& pos, GZSV& g) {
    static const Fns440Element<GZapros> e{"ЗАПНОВЫПИС", {}, {},
                                          requestFields({kZaPeriod, kPoVsem, kPoUkazannym})};
    return fns440Read<GZapros>(r, pos, g, e);
}

// Called with pos on the block and leaves it on the block's last entry, which the outer walk
// relies on to step to the next one. With ЗаПериод at 10 and its dates at 11 and 12, pos comes
// back as 12 and the outer walk goes on at 13.
int mXML_ZaPeriod(Fns440Read& r, std::size_t& pos, GZAPERIOD& g) {
    static const Fns440Element<GZAPERIOD> e{
        "ЗаПериод", {}, {},
        {{"ДатаНач", &GZAPERIOD::SZDATANACH}, {"ДатаКон", &GZAPERIOD::SZDATAKON}}};
    return fns440Read(r, pos, g, e);
}

// fns440ListEntry passes a record just made and marks it fresh, so the walk skips clearing it.
// SZNOMSCH is also the key that decides whether the record is kept.
int mXML_PoUkazannym(Fns440Read& r, std::size_t& pos, tqPoUkazannym& g) {
    static const Fns440Element<tqPoUkazannym> e{"ПоУказанным", {}, {},
                                                {{"НомСч", &tqPoUkazannym::SZNOMSCH}}};
    return fns440Read(r, pos, g, e);
}

// The amount is only trimmed, not divided by 100 or grouped as in the orders: " 1500.00 " gives
// "1500.00" in FSZSUMMAPLAT, while SZSUMMAPLAT keeps the blanks.
int mXML_TRB(Fns440Read& r, std::size_t& pos, GTRB& g) {
    static const Fns440Element<GTRB> e{
        "ТРЕБНОПЕРН",
        {},
        {},
        {{"НомТреб", &GTRB::SZNOMTREB},
         {"ДатаТреб", &GTRB::SZDATATREB},
         {"НомСооб", &GTRB::SZNOMSOOB},
         {"ДатаСооб", &GTRB::SZDATASOOB},
         {"НомПоруч", &GTRB::SZNOMPORUCH},
         {"ДатаПоруч", &GTRB::SZDATAPORUCH},
         {"СуммаПлат", &GTRB::SZSUMMAPLAT, false,
          [](Fns440Read&, GTRB& t, std::size_t&) { t.FSZSUMMAPLAT = fns440Trim(t.SZSUMMAPLAT); }},
         {"КБК", &GTRB::SZKBK},
         {"ОКТМО", &GTRB::SZOKTMO},
         {"СрокИсп", &GTRB::SZSROKISP},
         {"СведВзыск", &GTRB::SZSVEDVZYSK},
         {"ФамИсп", &GTRB::SZFAMISP},
         {"ТелИсп", &GTRB::SZTELISP},
         TF{"СвНО", nullptr, false, fns440Block<GTRB, GSVNO, &GTRB::gSVNO, mXML_SvNO>},
         TF{"СвПл", nullptr, false, fns440Block<GTRB, GSVPL, &GTRB::gSVPL, mXML_SvPl>},
         TF{"СвБанк", nullptr, false, fns440Block<GTRB, GSVBANK, &GTRB::gSVBANK, mXML_SvBank>},
         TF{"Руководитель", nullptr, false,
            fns440Block<GTRB, GRUKNO, &GTRB::gRUKNO, mXML_Rukovoditel>}}};
    return fns440Read(r, pos, g, e);
}

// Repeats many names of the claim above because a field points to a member of one record type; a
// name both claims take has to be added to both tables. Names match whole, so НомТреб does not
// catch НомТребУпл. СвБанк sets no flag here, and УБР is not taken.
int mXML_TRG(Fns440Read& r, std::size_t& pos, GTRG& g) {
    static const Fns440Element<GTRG> e{
        "ТРЕБНОУПБГ",
        {},
        {},
        {{"НомТреб", &GTRG::SZNOMTREB},
         {"ДатаТреб", &GTRG::SZDATATREB},
         {"НомБГ", &GTRG::SZNOMBG},
         {"ДатаБГ", &GTRG::SZDATABG},
         {"НомТребУпл", &GTRG::SZNOMTREBUPL},
         {"ДатаТребУпл", &GTRG::SZDATATREBUPL},
         {"СуммаПлат", &GTRG::SZSUMMAPLAT, false,
          [](Fns440Read&, GTRG& t, std::size_t&) { t.FSZSUMMAPLAT = fns440Trim(t.SZSUMMAPLAT); }},
         {"СрокПлат", &GTRG::SZSROKPLAT},
         {"КБК", &GTRG::SZKBK},
         {"ОКТМО", &GTRG::SZOKTMO},
         {"ФамИсп", &GTRG::SZFAMISP},
         {"ТелИсп", &GTRG::SZTELISP},
         GF{"СвНО", nullptr, false, fns440Block<GTRG, GSVNO, &GTRG::gSVNO, mXML_SvNO>},
         GF{"СвПл", nullptr, false, fns440Block<GTRG, GSVPL, &GTRG::gSVPL, mXML_SvPl>},
         GF{"СвБанк", nullptr, false, fns440Block<GTRG, GSVBANK, &GTRG::gSVBANK, mXML_SvBank>},
         GF{"Руководитель", nullptr, false,
            fns440Block<GTRG, GRUKNO, &GTRG::gRUKNO, mXML_Rukovoditel>}}};
    return fns440Read(r, pos, g, e);
}

std::string mVidZapr2Desc(std::string_view code) {
    // The position is the code, so "3" gives the third text. Neighbouring literals without a comma
    // form one text, as in the second entry; a comma added between them would shift every later
    // code.
    static const char* const texts[] = {
        "Запрос о представлении справки о наличии счетов в банке (специальных банковских счетов)",
        "Запрос о представлении справки об остатках денежных средств на счетах (специальных "
        "банковских счетах)",
        "Запрос о представлении выписок по операциям на счетах (специальных банковских счетах)",
        "Запрос о представлении справки об остатках электронных денежных средств",
        "Запрос о представлении справки о переводах электронных денежных средств",
        "Запрос о представлении справки о наличии вкладов (депозитов)",
        "Запрос о представлении справки об остатках денежных средств на вкладах (депозитах)",
        "Запрос о представлении выписок по операциям по вкладам (депозитам)",
    };
    // The code must be exactly one character from 1 to 8. Nothing is trimmed, so "03", " 3" and
    // "9" give an empty text. The upper bound has to follow the length of the array, or the index
    // would run past it.
    if (code.size() == 1 && code[0] >= '1' && code[0] <= '8')
        return texts[code[0] - '1'];
    return {};
}

std::string mTipZapr2Desc(std::string_view code) {
    // Each of the four texts spans several literals, and only the comma ends an entry.
    static const char* const texts[] = {
        "Запрос в банк с учетом информации филиалов банка (в этом случае запрос касается счетов "
        "(специальных банковских счетов, вкладов, депозитов, ЭДС) в банке, включая счета "
        "(специальные банковские счета, вклады, депозиты, ЭДС) в филиалах банка)",
        "Запрос в банк без учета информации филиалов банка (в этом случае запрос касается счетов "
        "(специальных банковских счетов, вкладов, депозитов, ЭДС) в банке, за исключением счетов "
        "(специальных банковских счетов, вкладов, депозитов, ЭДС) в филиалах банка)",
        "Запрос в вышеуказанный филиал банка (в этом случае запрос касается счетов (специальных "
        "банковских счетов, вкладов, депозитов, ЭДС) в этом филиале банка)",
        "Запрос в вышеуказанное подразделение Банка России (в этом случае запрос касается счетов "
        "(специальных банковских счетов, вкладов, депозитов, ЭДС) в этом подразделении Банка "
        "России)",
    };
    // The same rule with its own bound: "4" gives the last text, while "5" and an empty code give
    // none.
    if (code.size() == 1 && code[0] >= '1' && code[0] <= '4')
        return texts[code[0] - '1'];
    return {};
}

} // namespace tq::modules::tax
