// The bank's own 440-P documents: the confirmation of receipt (PB1, PB2), the request for a
// receipt (BZ1) and the notice of the exchange agreement (BUV), written as windows-1251 XML,
// and the readers that take the first two back from the tag queue.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "regulators/tax/tax_440p_read.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tq::modules::tax {

// The header of a 440-P file (the attributes of "Файл").
struct G440PHeader {
    cstring<64> SZIDES;
    cstring<31> SZTIPINF;
    cstring<64> SZVERSPROG;
    cstring<31> SZTELOTPR;
    cstring<128> SZDOLJOTPR;
    cstring<64> SZFAMOTPR;
    cstring<13> SZVERSFORM;
};

// A check result.
struct tq440PRezultat {
    cstring<3> SZKODREZPROVERKI;
    cstring<255> SZKODREZPROVERKI_DESC;
    cstring<513> SZPOYASNENIA;
    cstring<61> SZKODREKV;
    cstring<1024> SZZNACHREKV;
};
TQ_RECORD(tq440PRezultat, TQ_FIELD(SZKODREZPROVERKI), TQ_FIELD(SZKODREZPROVERKI_DESC),
          TQ_FIELD(SZPOYASNENIA), TQ_FIELD(SZKODREKV), TQ_FIELD(SZZNACHREKV))

// A branch covered by the exchange notice.
struct tq440PFilial {
    cstring<9> SZNOMFIL;
    cstring<21> SZBIK;
    cstring<161> SZNAIMFIL;
};
TQ_RECORD(tq440PFilial, TQ_FIELD(SZNOMFIL), TQ_FIELD(SZBIK), TQ_FIELD(SZNAIMFIL))

// The bank block ("СвБанк", "СвБанкНов").
struct G440PSvBank {
    cstring<5> SZREGNOM;
    cstring<5> SZNOMFIL;
    cstring<31> SZBIK;
    cstring<161> SZNAIMBANK;
    cstring<31> SZINNBANK;
    cstring<31> SZKPPBANK;
};

// A person's name ("ФИО").
struct G440PFio {
    cstring<61> SZFAMILIA;
    cstring<61> SZIMY;
    cstring<61> SZOTCHESTVO;
};

// The bank's representative ("ПредБанка").
struct G440PPredB {
    cstring<101> SZDOLJNOST;
    G440PFio GFIO;
};

// The confirmation of receipt "ПОДБНПРИНТ".
struct GPB {
    int32_t LPB = 0; // 1 PB1, 2 PB2 (the writer's caller sets it)
    cstring<1000> SZIMAFAILA;
    cstring<31> SZDATAVREMYAPROVERKI;
    int32_t FOK = 0;
    cstring<6> SZCODE;
    cstring<255> SZREZULTAT;
    std::optional<Queue<tq440PRezultat>> PQREZULTAT;
};

// The request for a receipt "ЗПРБНКВИТН".
struct GBZ1 {
    cstring<128> SZFILENAME;
    cstring<31> SZDATESENT;
    G440PSvBank GSVBANK;
    G440PPredB GPREDB;
};

// The notice of the exchange agreement "УВЕБНОБМЕН"; dates as yyyy-mm-dd.
struct GBUV {
    cstring<12> SZDATAUVED;
    cstring<12> SZDATAZAKLDOG;
    cstring<12> SZDATADOPSOGL;
    cstring<12> SZDATASOB;
    cstring<6> SZKODUSL;
    cstring<6> SZKODSOB;
    G440PSvBank GSVBANK;
    G440PSvBank GSVBANKNOV;
    std::optional<Queue<tq440PFilial>> PQFILIALS;
};

// What the writer needs of the program: the handler's settings file (section "BUV") and the
// bank's branch number.
struct P440Bank {
    std::string iniFile;
    std::string numFil;
};

// A new document identifier: a UUID as 8-4-4-4-12 upper-case hexadecimal digits. Result 1.
int mNewIdES(char* out, std::size_t capacity);

// Fills the header for the bank as sender (all but SZTIPINF). Result 0.
int mInitHeader(const P440Bank& bank, G440PHeader& head);

// One of the bank's documents: `doc` is the overlay named by head.SZTIPINF. For "ЗПРБНКВИТН"
// `name` is the name of the file to write; for the others it is emptied and receives the path
// written. 0; -1 when the type is not one of the three or the document cannot be written
// (a name that would leave the folder, a confirmation kind other than 1 and 2).
using P440BankDoc = std::variant<GPB*, GBZ1*, GBUV*>;
int mCreateXML(const P440Bank& bank, const G440PHeader& head, const P440BankDoc& doc,
               std::string& name, std::string_view folder);

// The document text alone (lines ended by CR LF), as mCreateXML writes it.
std::string p440BankDocText(const G440PHeader& head, const P440BankDoc& doc);

// Block readers of the bank's documents.
int mXML_SvBank(const tqXML& q, std::size_t& pos, std::string_view element, G440PSvBank& g,
                P440Errors* errors);
int mXML_PredB(const tqXML& q, std::size_t& pos, G440PPredB& g, P440Errors* errors);

// "ЗПРБНКВИТН" and "ПОДБНПРИНТ" from the tag queue: 0, -1 (no entry), -2 (another element).
int mXML_BZ1(const tqXML& q, std::size_t& pos, GBZ1& g, P440Errors* errors);
int mXML_PB(const tqXML& q, std::size_t& pos, GPB& g, P440Errors* errors);

} // namespace tq::modules::tax
