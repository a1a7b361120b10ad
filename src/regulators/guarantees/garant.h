// gGarant: one bank guarantee to the customs service, as the register keeps it in its XML file.
#pragma once

#include "platform/decimal.h"
#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tq::modules::guarantees {

// Holds one guarantee as a tree of plain structs: gGarant is the root, with the bank, the
// principal, the beneficiary and the signers nested by value and the goods and stamp records in
// two optional vectors. The element tables of the guarantee file point straight at these members,
// and the editor rules read and fill them, so a member's type or name cannot change here alone.
// The TQ_RECORD lists at the end are a second description, kept apart from the XML tables: a new
// field has to be added to each place that should see it.
struct gAdressGarant {
    cstring<11> SZINDEX;
    cstring<4> SZKODSTRANY;
    cstring<64> SZNAIMSTRANY;
    cstring<11> SZKODOKATO;
    cstring<64> SZNASELPUNKT;
    cstring<64> SZULISADOMOFIS;
};

struct gLicence {
    cstring<31> SZNOMLIC;
    int32_t LDATALIC = 0;
};

// The guarantor, the bank itself.
struct gGarantSved {
    cstring<155> SZNAIMGARANT;
    cstring<128> SZNAIMGARANTSOKR;
    cstring<15> SZOKPOGARANT;
    cstring<15> SZINNGARANT;
    cstring<15> SZOGRN;
    cstring<15> SZBIC;
    cstring<31> SZNOMKORSCHET;
    gAdressGarant GADRESSGARANT;
    gLicence GLICENCE;
};

// Details of a resident principal. The file gets this group when SZPRIZNAKREZ is "1", and then the
// accounts are also held against SZBIC. It stays in memory whatever the flag says, so switching
// the flag does not erase it.
struct gPrincipalRez {
    cstring<31> SZOKPOPRINCIPAL;
    cstring<31> SZPRINCIPALINN;
    cstring<31> SZOGRNOGRNIP;
    cstring<31> SZKPP;
    cstring<31> SZBIC;
    cstring<31> SZNOMKORSCHET;
    cstring<31> SZNOMRASCHSCHET;
};

// The counterpart for SZPRIZNAKREZ "0". It has no registration number or OKPO, and of its values
// only SZ_BIC is held to a check on reading.
struct gPrincipalNerez {
    cstring<31> SZ_PRINCIPALINN;
    cstring<31> SZ_KPP;
    cstring<31> SZ_BIC;
    cstring<31> SZ_NOMKORSCHET;
    cstring<31> SZ_NOMRASCHSCHET;
};

// The principal's identity document. SZKODDOC decides for the whole group: while it is blank the
// other fields are closed in the editor and the element is left out of the file.
struct gDocument {
    cstring<4> SZKODDOC;
    cstring<128> SZNAIMDOC;
    cstring<31> SZSERIADOC;
    cstring<31> SZNOMERDOC;
    int32_t LDATADOC = 0;
    cstring<255> SZMAINORGDOC;
};

struct gAdressPrincipal {
    cstring<11> SZINDEXPRINC;
    cstring<4> SZKODSTRANY;
    cstring<64> SZNAIMSTRANY;
    cstring<64> SZOBLAST;
    cstring<64> SZNASELPUNKT;
    cstring<64> SZULISADOMOFIS;
};

// The principal: the person whose customs payments the guarantee secures.
struct gSvedeniaPrincipal {
    cstring<3> SZTIPPRINCIPAL;
    cstring<255> SZNAIMPRINCIPAL;
    cstring<128> SZNAIMPRINCIPALSOKR;
    cstring<4> SZKODJAZYKA;
    // Chooses between the two groups below: "1" for GPRINCIPALREZ, "0" for GPRINCIPALNEREZ. With
    // another value neither is written.
    cstring<3> SZPRIZNAKREZ;
    gPrincipalRez GPRINCIPALREZ;
    gPrincipalNerez GPRINCIPALNEREZ;
    gDocument GDOCUMENT;
    gAdressPrincipal GADRESSPRINCIPAL;
};

struct gSvedeniaBene {
    cstring<31> SZKODTO;
    cstring<64> SZNAIMTO;
};

// Two signers of three values each. SZFIO1 and SZFIO2 decide: with a blank name, that signer's
// post and authority document are not written even if filled.
struct gSvedeniaPodpisant {
    cstring<128> SZFIO1;
    cstring<151> SZPOST1;
    cstring<128> SZPOLNOMDOC1;
    cstring<128> SZFIO2;
    cstring<151> SZPOST2;
    cstring<128> SZPOLNOMDOC2;
};

struct gSvedeniaTovar {
    cstring<151> SZINFOTOVAR;
};

struct gRekvObyazat {
    cstring<64> SZNOMOBYAZAT;
};

struct gZayavMarki {
    int32_t LDATAZAYAVMARK = 0;
    cstring<64> SZNOMZAYAVMARK;
};

struct gSvedeniaMarki {
    // A date as a day number, not a count of days. Zero means not set, and a record read with zero
    // here is dropped from the list.
    int32_t LSROKOBYAZAT = 0;
    cstring<351> SZNAIMOBYAZAT;
    gRekvObyazat GREKVOBYAZAT;
    gZayavMarki GZAYAVMARKI;
};

struct gGarant {
    // The first three values belong to the XML declaration and the comment after it, not to the
    // root element, so they have no entry in the element tables and are read and written
    // separately.
    cstring<31> SZXMLVERSION;
    cstring<31> SZENCODING;
    cstring<64> SZCOMMENT;
    cstring<64> XMLNS;
    cstring<64> SZIDDOCUM;
    cstring<3> SZVIDGARANT;
    cstring<64> SZNOMERGARANT;
    // The three dates are day numbers that can be compared and added to; 0 stands for an empty
    // date. LSROKDEIST is the last of them, an end date and not a length: a new record gets today
    // plus 30.
    int32_t LDATAGARANT = 0;
    int32_t LDATAVSTUP = 0;
    int32_t LSROKDEIST = 0;
    decimal<18, 2> SZSUMMA;
    // Six-digit kind code, kept as text because leading zeros count: "080100" and "010080" are
    // compared as strings.
    cstring<11> SZVIDOBYAZT;
    cstring<3> SZTIPGARANT;
    cstring<3> SZPRIZNPEREOFORM;
    cstring<64> SZNOMPREDGARANT;
    cstring<3> SZPRIZNOTZV;
    cstring<3> SZSOGLSUMMA;
    cstring<3> SZSOGLASIETIP;
    cstring<3> SZSOGLFACT;
    cstring<3> SZOBAZSUMMA;
    cstring<5> SZSROKOPLATA;
    cstring<3> SZBKI;
    gGarantSved GGARANTSVED;
    gSvedeniaPrincipal GSVEDENIAPRINCIPAL;
    gSvedeniaBene GSVEDENIABENE;
    // The goods and excise-stamp lists; empty optionals stand for lists not created.
    std::optional<std::vector<gSvedeniaTovar>> PQSVEDENIATOVAR;
    std::optional<std::vector<gSvedeniaMarki>> PQSVEDENIAMARKI;
    gSvedeniaPodpisant GSVEDENIAPODPISANT;
};

// The field lists the editor windows bind their entries through (the lists and the inner groups
// are bound group by group).
TQ_RECORD(gAdressGarant, TQ_FIELD(SZINDEX), TQ_FIELD(SZKODSTRANY), TQ_FIELD(SZNAIMSTRANY),
          TQ_FIELD(SZKODOKATO), TQ_FIELD(SZNASELPUNKT), TQ_FIELD(SZULISADOMOFIS))
TQ_RECORD(gLicence, TQ_FIELD(SZNOMLIC), TQ_FIELD(LDATALIC))
TQ_RECORD(gGarantSved, TQ_FIELD(SZNAIMGARANT), TQ_FIELD(SZNAIMGARANTSOKR), TQ_FIELD(SZOKPOGARANT),
          TQ_FIELD(SZINNGARANT), TQ_FIELD(SZOGRN), TQ_FIELD(SZBIC), TQ_FIELD(SZNOMKORSCHET))
TQ_RECORD(gPrincipalRez, TQ_FIELD(SZOKPOPRINCIPAL), TQ_FIELD(SZPRINCIPALINN),
          TQ_FIELD(SZOGRNOGRNIP), TQ_FIELD(SZKPP), TQ_FIELD(SZBIC), TQ_FIELD(SZNOMKORSCHET),
          TQ_FIELD(SZNOMRASCHSCHET))
TQ_RECORD(gPrincipalNerez, TQ_FIELD(SZ_PRINCIPALINN), TQ_FIELD(SZ_KPP), TQ_FIELD(SZ_BIC),
          TQ_FIELD(SZ_NOMKORSCHET), TQ_FIELD(SZ_NOMRASCHSCHET))
TQ_RECORD(gDocument, TQ_FIELD(SZKODDOC), TQ_FIELD(SZNAIMDOC), TQ_FIELD(SZSERIADOC),
          TQ_FIELD(SZNOMERDOC), TQ_FIELD(LDATADOC), TQ_FIELD(SZMAINORGDOC))
TQ_RECORD(gAdressPrincipal, TQ_FIELD(SZINDEXPRINC), TQ_FIELD(SZKODSTRANY), TQ_FIELD(SZNAIMSTRANY),
          TQ_FIELD(SZOBLAST), TQ_FIELD(SZNASELPUNKT), TQ_FIELD(SZULISADOMOFIS))
TQ_RECORD(gSvedeniaPrincipal, TQ_FIELD(SZTIPPRINCIPAL), TQ_FIELD(SZNAIMPRINCIPAL),
          TQ_FIELD(SZNAIMPRINCIPALSOKR), TQ_FIELD(SZKODJAZYKA), TQ_FIELD(SZPRIZNAKREZ))
TQ_RECORD(gSvedeniaBene, TQ_FIELD(SZKODTO), TQ_FIELD(SZNAIMTO))
TQ_RECORD(gSvedeniaPodpisant, TQ_FIELD(SZFIO1), TQ_FIELD(SZPOST1), TQ_FIELD(SZPOLNOMDOC1),
          TQ_FIELD(SZFIO2), TQ_FIELD(SZPOST2), TQ_FIELD(SZPOLNOMDOC2))
TQ_RECORD(gSvedeniaTovar, TQ_FIELD(SZINFOTOVAR))
TQ_RECORD(gRekvObyazat, TQ_FIELD(SZNOMOBYAZAT))
TQ_RECORD(gZayavMarki, TQ_FIELD(LDATAZAYAVMARK), TQ_FIELD(SZNOMZAYAVMARK))
TQ_RECORD(gSvedeniaMarki, TQ_FIELD(LSROKOBYAZAT), TQ_FIELD(SZNAIMOBYAZAT), TQ_FIELD(GREKVOBYAZAT),
          TQ_FIELD(GZAYAVMARKI))
TQ_RECORD(gGarant, TQ_FIELD(SZIDDOCUM), TQ_FIELD(SZVIDGARANT), TQ_FIELD(SZNOMERGARANT),
          TQ_FIELD(LDATAGARANT), TQ_FIELD(LDATAVSTUP), TQ_FIELD(LSROKDEIST), TQ_FIELD(SZSUMMA),
          TQ_FIELD(SZVIDOBYAZT), TQ_FIELD(SZTIPGARANT), TQ_FIELD(SZPRIZNPEREOFORM),
          TQ_FIELD(SZNOMPREDGARANT), TQ_FIELD(SZPRIZNOTZV), TQ_FIELD(SZSOGLSUMMA),
          TQ_FIELD(SZSOGLASIETIP), TQ_FIELD(SZSOGLFACT), TQ_FIELD(SZOBAZSUMMA),
          TQ_FIELD(SZSROKOPLATA), TQ_FIELD(SZBKI))

} // namespace tq::modules::guarantees
