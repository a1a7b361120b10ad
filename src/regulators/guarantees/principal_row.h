// A principal of the principal directory: the principal group of a guarantee as one flat row.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"
#include "regulators/guarantees/garant.h"

namespace tq::modules::guarantees {

// Holds a principal as one flat row of fixed-length texts, with no nested groups, so that each
// value is a column of its own. of() makes the row from the principal group of a guarantee and
// group() builds the group back from the row. TQ_RECORD below ties the fields to the column names,
// so the struct, the two conversions and that list have to change together.
struct tqPrincipal {
    cstring<3> SZTIPPRINCIPAL;
    cstring<255> SZNAIMPRINCIPAL;
    cstring<128> SZNAIMPRINCIPALSOKR;
    cstring<4> SZKODJAZYKA;
    cstring<3> SZPRIZNAKREZ;
    cstring<31> SZOKPOPRINCIPAL;
    cstring<31> SZPRINCIPALINN;
    cstring<31> SZOGRNOGRNIP;
    cstring<31> SZKPP;
    cstring<31> SZBIC;
    cstring<31> SZNOMKORSCHET;
    cstring<31> SZNOMRASCHSCHET;
    // From here to SZ_NOMRASCHSCHET the names repeat fields above with SZ_ in front. The plain
    // ones are bound to the "Рез_" columns and these to the "НеРез_" columns, so a value put in
    // the wrong set shows up under the wrong column.
    cstring<31> SZ_PRINCIPALINN;
    cstring<31> SZ_KPP;
    cstring<31> SZ_BIC;
    cstring<31> SZ_NOMKORSCHET;
    cstring<31> SZ_NOMRASCHSCHET;
    cstring<4> SZKODDOC;
    cstring<128> SZNAIMDOC;
    cstring<31> SZSERIADOC;
    cstring<31> SZNOMERDOC;
    cstring<11> SZDATADOC; // dd.mm.yyyy: the workbook keeps it as text
    cstring<255> SZMAINORGDOC;
    cstring<11> SZINDEXPRINC;
    cstring<4> SZKODSTRANY;
    cstring<64> SZNAIMSTRANY;
    cstring<64> SZOBLAST;
    cstring<64> SZNASELPUNKT;
    cstring<64> SZULISADOMOFIS;

    // The row of a principal group, and the group of a row.
    static tqPrincipal of(const gSvedeniaPrincipal& p);
    gSvedeniaPrincipal group() const;
};
// Lists the 29 fields in the order of their declaration, each with its column name. A field added
// to the struct gets its column name only through an entry here.
TQ_RECORD(tqPrincipal, TQ_FIELD(SZTIPPRINCIPAL).name("Тип"),
          TQ_FIELD(SZNAIMPRINCIPAL).name("НаимПринципал"),
          TQ_FIELD(SZNAIMPRINCIPALSOKR).name("НаимПринципалСокр"),
          TQ_FIELD(SZKODJAZYKA).name("КодЯзыка"), TQ_FIELD(SZPRIZNAKREZ).name("ПризнакРез"),
          TQ_FIELD(SZOKPOPRINCIPAL).name("Рез_ОКПО"),
          TQ_FIELD(SZPRINCIPALINN).name("Рез_ПринципалИНН"),
          TQ_FIELD(SZOGRNOGRNIP).name("Рез_ОГРНОГРНИП"), TQ_FIELD(SZKPP).name("Рез_КПП"),
          TQ_FIELD(SZBIC).name("Рез_БИК"), TQ_FIELD(SZNOMKORSCHET).name("Рез_НомКорСчет"),
          TQ_FIELD(SZNOMRASCHSCHET).name("Рез_НомРасчСчет"),
          TQ_FIELD(SZ_PRINCIPALINN).name("НеРез_ПринципалИНН"), TQ_FIELD(SZ_KPP).name("НеРез_КПП"),
          TQ_FIELD(SZ_BIC).name("НеРез_БИК"), TQ_FIELD(SZ_NOMKORSCHET).name("НеРез_НомКорСчет"),
          TQ_FIELD(SZ_NOMRASCHSCHET).name("НеРез_НомРасчСчет"), TQ_FIELD(SZKODDOC).name("КодДок"),
          TQ_FIELD(SZNAIMDOC).name("НаимДок"), TQ_FIELD(SZSERIADOC).name("СерияДок"),
          TQ_FIELD(SZNOMERDOC).name("НомерДок"), TQ_FIELD(SZDATADOC).name("ДатаДок"),
          TQ_FIELD(SZMAINORGDOC).name("НаимОргДок"), TQ_FIELD(SZINDEXPRINC).name("ИндексПринц"),
          TQ_FIELD(SZKODSTRANY).name("КодСтраны"), TQ_FIELD(SZNAIMSTRANY).name("НаимСтраны"),
          TQ_FIELD(SZOBLAST).name("Область"), TQ_FIELD(SZNASELPUNKT).name("НаселПункт"),
          TQ_FIELD(SZULISADOMOFIS).name("УлицаДомОфис"))

} // namespace tq::modules::guarantees
