// Receipts and check results of 440-P files: the tax service's receipt "КВТНОПРИНТ", the
// office's notice "ИЗВЦБКОНТР", the bank's balance statement "СПРБНОСТАТ", and the check-result
// codes with their texts.
#pragma once

#include "regulators/tax/tax_bank_docs.h"

namespace tq::modules::tax {

struct GKWT { // КВТНОПРИНТ
    bool operator==(const GKWT&) const = default;
    GKWT() {}
    std::string SZIMAFAILA, SZDATAVREMYAPROVERKI;
    int32_t FOK = 0; // every result "01"
    std::string SZCODE, SZREZULTAT;
    std::vector<tq440PRezultat> PQREZULTAT;
};

struct GIZV { // ИЗВЦБКОНТР
    bool operator==(const GIZV&) const = default;
    GIZV() {}
    std::string SZIMAFAILA, SZKODREZPROVERKI, SZKODREZPROVERKI_DESC, SZDATAVREMYAPROVERKI;
    int32_t LDATE = 0;
    int32_t LTIME = 0;
    std::string SZPOYASNENIA, SZDATAVREMYAPERIODA;
    int32_t FOK = 0;
};

struct GBOS { // СПРБНОСТАТ
    bool operator==(const GBOS&) const = default;
    GBOS() {}
    GSVNO gSVNO;
    GSVBANK gSVBANK;
    GSVPL gSVPL;
    GPREDB gPREDB;
};

// The text of a check-result code ("" for a code not in the table).
std::string_view mKodRezText(std::string_view code);

int mXML_Rezultat(Fns440Read& r, std::size_t& pos, tq440PRezultat& g);
int mXML_KWT(Fns440Read& r, std::size_t& pos, GKWT& g);
int mXML_IZV(Fns440Read& r, std::size_t& pos, GIZV& g);
int mXML_BOS(Fns440Read& r, std::size_t& pos, GBOS& g);

// A "Результат" read into a list: kept only with a code; the first one kept gives the list's
// owner its code and text.
template <class G> void fns440Rezultat(Fns440Read& r, G& g, std::size_t& pos) {
    tq440PRezultat rec;
    mXML_Rezultat(r, pos, rec);
    if (rec.SZKODREZPROVERKI.empty())
        return;
    g.PQREZULTAT.push_back(std::move(rec));
    if (g.PQREZULTAT.size() == 1) {
        g.SZCODE = g.PQREZULTAT.front().SZKODREZPROVERKI;
        g.SZREZULTAT = g.PQREZULTAT.front().SZKODREZPROVERKI_DESC;
    }
}

// Reads an element whose own names outside its table are passed over without a tag error (the
// blocks inside it still report theirs).
template <class T>
int fns440ReadQuiet(Fns440Read& r, std::size_t& pos, T& t, const Fns440Element<T>& e) {
    const std::size_t before = r.errors.size();
    const int rc = fns440Read(r, pos, t, e);
    const std::string own = "Обработка " + std::string(e.name) + ".";
    std::size_t kept = before;
    for (std::size_t i = before; i < r.errors.size(); ++i)
        if (!r.errors[i].starts_with(own))
            r.errors[kept++] = std::move(r.errors[i]);
    r.errors.resize(kept);
    return rc;
}

} // namespace tq::modules::tax
