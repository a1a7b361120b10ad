// The collection orders of the tax service: on an account, on an electronic wallet, and the
// transfer from a deposit account.
#include "regulators/tax/fns440_docs.h"

namespace tq::modules::tax {

namespace {

using F = Fns440Field<GPoruch>;

// The names both collection orders take; `own` adds the account or the wallet.
std::vector<F> poruchFields(std::vector<F> own) {
    // The flag `true` marks values whose entity references are decoded, such as the payer, the
    // banks and the purpose, where "&quot;" becomes a quote; the other values are copied as they
    // stand. The СумПлат action runs after its copy, so it converts the new value: "1234567" stays
    // in SZSUMPLAT and gives "12,345.67" in FSZSUMPLAT.
    std::vector<F> f = {
        {"НомПоруч", &GPoruch::SZNOMPORUCH},
        {"ДатаПоруч", &GPoruch::SZDATAPORUCH},
        {"ВидПлат", &GPoruch::SZVIDPLAT},
        {"СумПлат", &GPoruch::SZSUMPLAT, false,
         [](Fns440Read&, GPoruch& t, std::size_t&) { t.FSZSUMPLAT = fns440Money(t.SZSUMPLAT); }},
        {"Статус", &GPoruch::SZSTATUS},
        {"ИНННП", &GPoruch::SZINNNP},
        {"КППНП", &GPoruch::SZKPPNP},
        {"Плательщ", &GPoruch::SZPLATELSH, true},
        {"БанкПл", &GPoruch::SZBANKPL, true},
        {"БИКБПл", &GPoruch::SZBIKBPL},
        {"НомСчБПл", &GPoruch::SZNOMSCHBPL},
        {"НомФ", &GPoruch::SZNOMF},
        {"БанкПол", &GPoruch::SZBANKPOL, true},
        {"БИКБПол", &GPoruch::SZBIKBPOL},
        {"НомСчБПол", &GPoruch::SZNOMSCHBPOL},
        {"ИННПол", &GPoruch::SZINNPOL},
        {"КПППол", &GPoruch::SZKPPPOL},
        {"Получ", &GPoruch::SZPOLUCH, true},
        {"НомСчПол", &GPoruch::SZNOMSCHPOL},
        {"ВидОп", &GPoruch::SZVIDOP},
        {"НазПлКод", &GPoruch::SZNAZPLKOD},
        {"ОчерПл", &GPoruch::SZOCHERPL},
        {"КодПл", &GPoruch::SZKODPL},
        {"РезПоле", &GPoruch::SZRESPOLE},
        {"НазнПл", &GPoruch::SZNAZNPL, true},
        {"ВидПор", &GPoruch::SZVIDPOR},
        {"УНКГН", &GPoruch::SZUNKGN},
        {"КБК", &GPoruch::SZKBK},
        {"ОКТМО", &GPoruch::SZOKTMO},
        {"КодОсн", &GPoruch::SZKODOSN},
        {"СрокУплТр", &GPoruch::SZSROKUPLTR},
        {"НомТреб", &GPoruch::SZNOMTREB},
        {"ДатаТреб", &GPoruch::SZDATATREB},
    };
    // Copying is enough, as a field holds only views of literals and pointers, which stay valid
    // once `own` is gone.
    f.insert(f.end(), own.begin(), own.end());
    return f;
}

} // namespace

// The table is built on the first call and then shared by all reads; what a read finds goes to r
// and g. ПорВал has no text field: its action hands the position to mXML_PorVal, which fills
// gPORVAL and leaves pos on the last entry of the block.
int mXML_PNO(Fns440Read& r, std::size_t& pos, GPNO& g) {
    static const Fns440Element<GPoruch> e{
        "ПОРУЧСЧЕТН", {}, {},
        poruchFields({{"НомСчПл", &GPoruch::SZNOMSCHPL},
                      {"ПорВал", nullptr, false,
                       fns440Block<GPoruch, GPORVAL, &GPoruch::gPORVAL, mXML_PorVal>}})};
    // GPoruch is named explicitly because the table is made for it while g has another declared
    // type; the walk clears and fills only what GPoruch holds.
    return fns440Read<GPoruch>(r, pos, g, e);
}

// Differs from the account order by its element name and its own field. НомСчПл and ПорВал are not
// in this table, so either one here is recorded as a tag error.
int mXML_PKO(Fns440Read& r, std::size_t& pos, GPKO& g) {
    static const Fns440Element<GPoruch> e{"ПОРУЧКЭСПН", {}, {},
                                          poruchFields({{"ИдКЭСП", &GPoruch::SZIDKESP}})};
    return fns440Read<GPoruch>(r, pos, g, e);
}

// Has its own table, since its fields point into GPPD and cannot come from poruchFields.
// Everything is kept as text, dates included. A name given twice directly under the element, say
// two НомПорДеп, leaves the second value in the field and the first such repeat in r.damage, while
// the result is still 0; a caller must therefore look at damage and errors as well as the return
// code.
int mXML_PPD(Fns440Read& r, std::size_t& pos, GPPD& g) {
    static const Fns440Element<GPPD> e{"ПОРУЧПЕРЕВ",
                                       {},
                                       {},
                                       {{"НомПорДеп", &GPPD::SZNOMPORDEP},
                                        {"ДатаПорДеп", &GPPD::SZDATAPORDEP},
                                        {"БанкПл", &GPPD::SZBANKPL, true},
                                        {"БИКБПл", &GPPD::SZBIKBPL},
                                        {"НомФ", &GPPD::SZNOMF},
                                        {"ИНННП", &GPPD::SZINNNP},
                                        {"КППНП", &GPPD::SZKPPNP},
                                        {"Плательщ", &GPPD::SZPLATELSH, true},
                                        {"НомСчДеп", &GPPD::SZNOMSCHDEP},
                                        {"НомДогДеп", &GPPD::SZNOMDOGDEP, true},
                                        {"ДатаДогДеп", &GPPD::SZDATADOGDEP},
                                        {"БанкПол", &GPPD::SZBANKPOL, true},
                                        {"БИКБПол", &GPPD::SZBIKBPOL},
                                        {"НомСчПол", &GPPD::SZNOMSCHPOL},
                                        {"ВидСчПол", &GPPD::SZVIDSCHPOL},
                                        {"НомПоруч", &GPPD::SZNOMPORUCH},
                                        {"ДатаПоруч", &GPPD::SZDATAPORUCH}}};
    return fns440Read(r, pos, g, e);
}

} // namespace tq::modules::tax
