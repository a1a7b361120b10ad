#include "regulators/tax/tax_bank_docs.h"

#include "regulators/tax/tax_check_results.h"

namespace tq::modules::tax {

int mXML_BZ1(Fns440Read& r, std::size_t& pos, GBZ1& g) {
    using F = Fns440Field<GBZ1>;
    static const Fns440Element<GBZ1> e{
        "ЗПРБНКВИТН",
        {},
        {},
        {F{"ИмяФайла", &GBZ1::SZFILENAME, true}, F{"ДатаНапр", &GBZ1::SZDATESENT, true},
         F{"СвБанк", nullptr, false, fns440Block<GBZ1, GSVBANK, &GBZ1::gSVBANK, mXML_SvBank>},
         F{"ПредБанка", nullptr, false, fns440Block<GBZ1, GPREDB, &GBZ1::gPREDB, mXML_PredBanka>}}};
    return fns440ReadQuiet(r, pos, g, e);
}

int mXML_PB(Fns440Read& r, std::size_t& pos, GPB& g) {
    using F = Fns440Field<GPB>;
    static const Fns440Element<GPB> e{"ПОДБНПРИНТ",
                                      {},
                                      {},
                                      {F{"ИмяФайла", &GPB::SZIMAFAILA, true},
                                       F{"ДатаВремяПроверки", &GPB::SZDATAVREMYAPROVERKI, true},
                                       F{"Результат", nullptr, false, fns440Rezultat<GPB>}}};
    const int rc = fns440Read(r, pos, g, e);
    // A confirmation is positive only with exactly one result, and that one "01".
    g.FOK = g.PQREZULTAT.size() == 1 && g.PQREZULTAT.front().SZKODREZPROVERKI == "01" ? 1 : 0;
    g.LPB = 0;
    return rc;
}

} // namespace tq::modules::tax
