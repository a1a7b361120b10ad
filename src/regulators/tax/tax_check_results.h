// Receipts and check results of 440-P files: the tax service's receipt "КВТНОПРИНТ", the
// office's notice "ИЗВЦБКОНТР", the bank's balance statement "СПРБНОСТАТ" and the check-result
// codes with their texts.
#pragma once

#include "regulators/tax/tax_bank_docs.h"

namespace tq::modules::tax {

// The tax service's receipt.
struct GKWT {
    cstring<1000> SZIMAFAILA;
    cstring<31> SZDATAVREMYAPROVERKI;
    int32_t FOK = 0;
    cstring<6> SZCODE;
    cstring<255> SZREZULTAT;
    std::optional<Queue<tq440PRezultat>> PQREZULTAT;
};

// The Bank of Russia office's notice of its check.
struct GIZV {
    cstring<1000> SZIMAFAILA;
    cstring<3> SZKODREZPROVERKI;
    cstring<255> SZKODREZPROVERKI_DESC;
    cstring<31> SZDATAVREMYAPROVERKI;
    int32_t LDATE = 0;
    int32_t LTIME = 0;
    cstring<513> SZPOYASNENIA;
    cstring<31> SZDATAVREMYAPERIODA;
    int32_t FOK = 0;
};

// The text of a check-result code into `out` (left as it is for a code not in the table).
int mKodRezText(std::string_view code, char* out, std::size_t capacity);
// The same as a value ("" for an unknown code).
std::string_view p440KodRezText(std::string_view code);

// One "Результат" into `r` (cleared first), with the text of its code.
int mXML_Rezultat(const tqXML& q, std::size_t& pos, tq440PRezultat& r, P440Errors* errors);
// Reads the "Результат" at `pos` into the list of a receipt or confirmation: added only with a
// code; the first one added gives `code` and `text`.
void p440AddRezultat(const tqXML& q, std::size_t& pos, std::optional<Queue<tq440PRezultat>>& list,
                     cstring<6>& code, cstring<255>& text, P440Errors* errors);

int mXML_KWT(const tqXML& q, std::size_t& pos, GKWT& g, P440Errors* errors);
int mXML_IZV(const tqXML& q, std::size_t& pos, GIZV& g, P440Errors* errors);

// Releases the result lists. Result 0.
int mFreePB(GPB& g);
int mFreeKWT(GKWT& g);

} // namespace tq::modules::tax
