// The readers of the shared 440-P blocks, each one table of the names its element takes.
#include "regulators/tax/fns440_blocks.h"
#include "regulators/tax/fns_util.h"

namespace tq::modules::tax {

// Reads the shared 440-P blocks, with one static table per XML element that ties child names to
// the text members they fill. Each reader hands its table to fns440Read, which does the actual
// reading, so a reader has no parsing logic of its own. Where a child is itself a block, its table
// entry has a null member and a hook that calls the reader of that block with the same reader
// object and position. Two hooks instead derive display texts for orders. mFioText stands apart
// and joins a name that has already been read.
std::string mFioText(const GFIO& f) {
    return trimmedRight(f.SZFAMILIA) + " " + trimmedRight(f.SZIMY) + " " + trimmedRight(f.SZOTCHESTVO);
}

int mXML_SvNO(Fns440Read& r, std::size_t& pos, GSVNO& g) {
    // The table is built on the first call and reused afterwards; the language guarantees a single
    // initialisation even with several threads. It holds member pointers and no data of a message,
    // so calls for different g share it without affecting each other.
    static const Fns440Element<GSVNO> e{
        "СвНО", {}, {}, {{"КодНО", &GSVNO::SZKODNO}, {"НаимНО", &GSVNO::SZNAIMNO, true}}};
    return fns440Read(r, pos, g, e);
}

int mXML_FIO(Fns440Read& r, std::size_t& pos, GFIO& g) {
    // The three name parts are plain text members, so this block needs no hook. The readers of the
    // head, the payer forms and the bank's representative all nest it, and a change here shows in
    // each of them.
    static const Fns440Element<GFIO> e{"ФИО",
                                       {},
                                       "cEXD_440P.mXML_FIO Ожидаем ",
                                       {{"Фамилия", &GFIO::SZFAMILIA},
                                        {"Имя", &GFIO::SZIMY},
                                        {"Отчество", &GFIO::SZOTCHESTVO}}};
    return fns440Read(r, pos, g, e);
}

int mXML_Rukovoditel(Fns440Read& r, std::size_t& pos, GRUKNO& g) {
    // ФИО has no text of its own to store, hence the null member. fns440Block names the owner, the
    // nested type, the member to fill and the reader to call, so the compiler rejects a pairing
    // whose types don't match.
    static const Fns440Element<GRUKNO> e{
        "Руководитель",
        {},
        {},
        {{"КласЧин", &GRUKNO::SZKLASCHIN},
         {"ФИО", nullptr, false, fns440Block<GRUKNO, GFIO, &GRUKNO::gFIO, mXML_FIO>}}};
    return fns440Read(r, pos, g, e);
}

int mXML_AdrRF(Fns440Read& r, std::size_t& pos, GADRRF& g) {
    // The table is named after АдрПлат, which occurs at two levels: under ПФЛ and directly under
    // СвПл. Both go through this reader but fill different members, GPFL::gADRRF and
    // GSVPL::gADRRF.
    static const Fns440Element<GADRRF> e{"АдрПлат",
                                         {},
                                         "cEXD_440P.mXML_AdrRF Ожидаем ",
                                         {{"Индекс", &GADRRF::SZINDEX},
                                          {"КодРегион", &GADRRF::SZKODREGION},
                                          {"Район", &GADRRF::SZRAION},
                                          {"Город", &GADRRF::SZGOROD},
                                          {"НаселПункт", &GADRRF::SZNASPUNKT},
                                          {"Улица", &GADRRF::SZULITSA},
                                          {"Дом", &GADRRF::SZDOM},
                                          {"Корпус", &GADRRF::SZKORPUS},
                                          {"Кварт", &GADRRF::SZKVART}}};
    return fns440Read(r, pos, g, e);
}

int mXML_PlIP(Fns440Read& r, std::size_t& pos, GPLIP& g) {
    static const Fns440Element<GPLIP> e{
        "ПлИП",
        {},
        {},
        {{"ИННИП", &GPLIP::SZINNIP},
         {"ФИО", nullptr, false, fns440Block<GPLIP, GFIO, &GPLIP::gFIO, mXML_FIO>}}};
    return fns440Read(r, pos, g, e);
}

int mXML_PlUL(Fns440Read& r, std::size_t& pos, GPLUL& g) {
    // An organisation has a name in one piece, so НаимЮЛ is stored as text where the tables of
    // persons nest ФИО.
    static const Fns440Element<GPLUL> e{"ПлЮЛ",
                                        {},
                                        {},
                                        {{"ИННЮЛ", &GPLUL::SZINNUL},
                                         {"КПП", &GPLUL::SZKPP},
                                         {"НаимЮЛ", &GPLUL::SZNAIMUL, true}}};
    return fns440Read(r, pos, g, e);
}

int mXML_PlFL(Fns440Read& r, std::size_t& pos, GPLFL& g) {
    static const Fns440Element<GPLFL> e{
        "ПлФЛ",
        {},
        {},
        {{"ИННФЛ", &GPLFL::SZINNFL},
         {"ФИО", nullptr, false, fns440Block<GPLFL, GFIO, &GPLFL::gFIO, mXML_FIO>}}};
    return fns440Read(r, pos, g, e);
}

int mXML_PFL(Fns440Read& r, std::size_t& pos, GPFL& g) {
    // The fullest of the payer forms: it nests both a name and an address and adds birth and
    // identity document data. Dates are stored as the text read, without conversion or a check
    // here.
    static const Fns440Element<GPFL> e{
        "ПФЛ",
        {},
        "cEXD_440P.mXML_PFL Ожидаем ",
        {{"ИННФЛ", &GPFL::SZINNFL},
         {"ДатаРожд", &GPFL::SZDATAROJ},
         {"МестоРожд", &GPFL::SZMESTOROJ},
         {"КодДУЛ", &GPFL::SZKODDUL},
         {"СерНомДок", &GPFL::SZSERNOMDOK},
         {"ДатаДок", &GPFL::SZDATADOK},
         {"ФИО", nullptr, false, fns440Block<GPFL, GFIO, &GPFL::gFIO, mXML_FIO>},
         {"АдрПлат", nullptr, false, fns440Block<GPFL, GADRRF, &GPFL::gADRRF, mXML_AdrRF>}}};
    return fns440Read(r, pos, g, e);
}

// Reads the payer in whichever of the four forms the message uses and records the form in FPL.
// Later code such as mPayer440 looks at FPL alone to choose the block, so a new form needs a
// number here, in the header's list and in that switch.
int mXML_SvPl(Fns440Read& r, std::size_t& pos, GSVPL& g) {
    static const Fns440Element<GSVPL> e{
        "СвПл",
        {},
        {},
        {{"ПлИП", nullptr, false,
          [](Fns440Read& rd, GSVPL& t, std::size_t& p) {
              // The form is noted before its block is read, so FPL tells which element was met
              // even if the block brings no values. If a ПлИП were followed by a ПлЮЛ, FPL would
              // go from 1 to 2 and gPLUL would be the block in force.
              t.FPL = 1;
              mXML_PlIP(rd, p, t.gPLIP);
          }},
         {"ПлЮЛ", nullptr, false,
          [](Fns440Read& rd, GSVPL& t, std::size_t& p) {
              t.FPL = 2;
              mXML_PlUL(rd, p, t.gPLUL);
          }},
         {"ПлФЛ", nullptr, false,
          [](Fns440Read& rd, GSVPL& t, std::size_t& p) {
              // ПлФЛ and ПФЛ both describe a person but keep separate numbers, 3 and 4, because
              // their data land in different members, gPLFL and gPFL.
              t.FPL = 3;
              mXML_PlFL(rd, p, t.gPLFL);
          }},
         {"ПФЛ", nullptr, false,
          [](Fns440Read& rd, GSVPL& t, std::size_t& p) {
              t.FPL = 4;
              mXML_PFL(rd, p, t.gPFL);
          }},
         {"АдрПлат", nullptr, false, fns440Block<GSVPL, GADRRF, &GSVPL::gADRRF, mXML_AdrRF>}}};
    return fns440Read(r, pos, g, e);
}

int mXML_SvBank(Fns440Read& r, std::size_t& pos, GSVBANK& g) {
    // The second name lets the same table serve an element called Банк, which has the same
    // children as СвБанк.
    static const Fns440Element<GSVBANK> e{"СвБанк",
                                          "Банк",
                                          {},
                                          {{"РегНом", &GSVBANK::SZREGNOM},
                                           {"НомФил", &GSVBANK::SZNOMFIL},
                                           {"БИК", &GSVBANK::SZBIK},
                                           {"НаимБанк", &GSVBANK::SZNAIMBANK, true},
                                           {"ИННБанк", &GSVBANK::SZINNBANK},
                                           {"КППБанк", &GSVBANK::SZKPPBANK}}};
    return fns440Read(r, pos, g, e);
}

int mXML_UBR(Fns440Read& r, std::size_t& pos, GUBR& g) {
    static const Fns440Element<GUBR> e{"УБР",
                                       {},
                                       {},
                                       {{"БИК", &GUBR::SZBIK},
                                        {"НаимУБР", &GUBR::SZNAIMUBR, true},
                                        {"ИННБР", &GUBR::SZINNBR},
                                        {"КППУБР", &GUBR::SZKPPUBR}}};
    return fns440Read(r, pos, g, e);
}

int mXML_PredBanka(Fns440Read& r, std::size_t& pos, GPREDB& g) {
    static const Fns440Element<GPREDB> e{
        "ПредБанка",
        {},
        {},
        {{"Должность", &GPREDB::SZDOLJNOST},
         {"ФИО", nullptr, false, fns440Block<GPREDB, GFIO, &GPREDB::gFIO, mXML_FIO>}}};
    return fns440Read(r, pos, g, e);
}

int mXML_PorVal(Fns440Read& r, std::size_t& pos, GPORVAL& g) {
    // All three values are kept as text, so leading zeros in the numbers survive.
    static const Fns440Element<GPORVAL> e{"ПорВал",
                                          {},
                                          {},
                                          {{"НомПорВал", &GPORVAL::SZNOMPORVAL},
                                           {"ДатаПорВал", &GPORVAL::SZDATAPORVAL},
                                           {"НомВалСч", &GPORVAL::SZNOMVALSCH}}};
    return fns440Read(r, pos, g, e);
}

namespace {

// Derives the order's description from its kind code. It reads SZVIDPORUCH from the struct, so the
// hook relies on that member being filled before it runs.
void vidPoruch(Fns440Read&, tqPoruch& t, std::size_t&) {
    // The comparison is with the exact text: "1" and "2" give a description, while anything else,
    // such as "01" or an empty code, gives an empty one.
    t.SZVIDPORUCH_DESC = t.SZVIDPORUCH == "1"   ? "на списание и перечисление денежных средств"
                         : t.SZVIDPORUCH == "2" ? "на перевод электронных денежных средств"
                                                : "";
}

// The order fields the three order elements share; the amount's display differs.
Fns440Element<tqPoruch> poruch(std::string_view name, std::string_view expect, bool money) {
    using F = Fns440Field<tqPoruch>;
    // The plus turns each captureless lambda into a plain function pointer, which gives both
    // branches of the choice one type. With money set, the display text is formatted by
    // fns440Money; SZSUMPLAT itself keeps the text read.
    auto shown = money ? +[](Fns440Read&, tqPoruch& t, std::size_t&) {
        t.FSZSUMPLAT = fns440Money(t.SZSUMPLAT);
    }
                       : +[](Fns440Read&, tqPoruch& t, std::size_t&) {
                             // Without money formatting, the display is the amount's own text
                             // after trimming, so recalled orders can look different from
                             // suspended and resumed ones.
                             t.FSZSUMPLAT = fns440Trim(t.SZSUMPLAT);
                         };
    // The table is returned by value and each caller keeps it in its own static, so the three
    // order elements share the field list but not a table object. A field added here reaches all
    // three.
    return {name,
            {},
            expect,
            {F{"НомПоруч", &tqPoruch::SZNOMPORUCH}, F{"ДатаПоруч", &tqPoruch::SZDATAPORUCH},
             F{"ВидПоруч", &tqPoruch::SZVIDPORUCH, false, vidPoruch},
             F{"НомСчПл", &tqPoruch::SZNOMSCHPL}, F{"ВидСч", &tqPoruch::SZVIDSCH},
             F{"НаимФПоруч", &tqPoruch::SZNAIMFPORUCH},
             F{"СумПлат", &tqPoruch::SZSUMPLAT, false, shown}}};
}

} // namespace

int mXML_OtozvPoruch(Fns440Read& r, std::size_t& pos, tqPoruch& g) {
    // Only the recalled orders ask for the money display.
    static const Fns440Element<tqPoruch> e = poruch("ОтозвПоруч", {}, true);
    return fns440Read(r, pos, g, e);
}

int mXML_PriostPoruch(Fns440Read& r, std::size_t& pos, tqPoruch& g) {
    // The flag is false here, so FSZSUMPLAT takes the trimmed text.
    static const Fns440Element<tqPoruch> e =
        poruch("ПриостПоруч", "cEXD_440P.mXML_PriostPoruch Ожидаем ", false);
    return fns440Read(r, pos, g, e);
}

int mXML_VozobnPoruch(Fns440Read& r, std::size_t& pos, tqPoruch& g) {
    // The field list and amount display match those of ПриостПоруч; the element name and the
    // expectation text differ.
    static const Fns440Element<tqPoruch> e =
        poruch("ВозобнПоруч", "cEXD_440P.mXML_VozobnPoruch Ожидаем ", false);
    return fns440Read(r, pos, g, e);
}

int mXML_KESP(Fns440Read& r, std::size_t& pos, tqKESP& g) {
    static const Fns440Element<tqKESP> e{
        "КЭСП", {}, {}, {{"ИдКЭСП", &tqKESP::SZIDKESP}, {"ВалКЭСП", &tqKESP::SZVALKESP}}};
    return fns440Read(r, pos, g, e);
}

int mXML_Schet(Fns440Read& r, std::size_t& pos, tqSchet& g) {
    // ВидСч is also a child name in the order elements, but there it fills tqPoruch::SZVIDSCH; the
    // same name in two tables doesn't clash because each table serves one element.
    static const Fns440Element<tqSchet> e{
        "Счет", {}, {}, {{"НомСч", &tqSchet::SZNOMSCH}, {"ВидСч", &tqSchet::SZVIDSCH}}};
    return fns440Read(r, pos, g, e);
}

} // namespace tq::modules::tax
