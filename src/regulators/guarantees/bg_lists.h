// The guarantee module's reference lists: obligation kinds and identity-document kinds built
// in, customs offices, languages and countries read from the "spr" folder on first use.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq::modules::guarantees {

// An entry of the obligation-kind tree: a heading (LFLAG 0) or a code (LFLAG 1).
struct tqListCodeBG {
    cstring<255> SZSTR;
    int32_t LICON = 0;
    int32_t LLEVEL = 0;
    int32_t LSTYLE01 = 0;
    cstring<255> SZDESCR;
    int32_t LSTYLE02 = 0;
    int32_t LFLAG = 0;
    cstring<8> SZCODE;
};
TQ_RECORD(tqListCodeBG, TQ_FIELD(SZSTR).name("Код"), TQ_FIELD(LICON), TQ_FIELD(LLEVEL),
          TQ_FIELD(LSTYLE01), TQ_FIELD(SZDESCR), TQ_FIELD(LSTYLE02), TQ_FIELD(LFLAG),
          TQ_FIELD(SZCODE))

struct tqListDoc {
    cstring<3> CODE;
    cstring<121> NAME;
};
TQ_RECORD(tqListDoc, TQ_FIELD(CODE).name("код"), TQ_FIELD(NAME).name("Название"))

struct tqKTAM {
    int32_t ID = 0;
    cstring<9> CODE;
    cstring<9> OKPO;
    cstring<31> OGRN;
    cstring<15> INN;
    cstring<64> NAMT;
    cstring<255> NAME_ALL;
    cstring<255> ADRTAM;
    cstring<255> TELEFON;
    cstring<255> FAX;
    cstring<255> EMAIL;
};
TQ_RECORD(tqKTAM, TQ_FIELD(ID).name("ID"), TQ_FIELD(CODE).name("Код"), TQ_FIELD(OKPO).name("ОКПО"),
          TQ_FIELD(OGRN).name("ОГРН"), TQ_FIELD(INN).name("ИНН"),
          TQ_FIELD(NAMT).name("Наименование кратко"), TQ_FIELD(NAME_ALL).name("Наименование полно"),
          TQ_FIELD(ADRTAM).name("Адрес"), TQ_FIELD(TELEFON).name("Телефон"),
          TQ_FIELD(FAX).name("Факс"), TQ_FIELD(EMAIL).name("Email"))

struct tqLang {
    cstring<3> CODE;
    cstring<64> NAME;
};
TQ_RECORD(tqLang, TQ_FIELD(CODE).name("lat2"), TQ_FIELD(NAME).name("Название"))

struct tqCountry {
    cstring<3> ISO_LAT2;
    cstring<4> ISO_LAT3;
    cstring<4> ISO_DIG;
    cstring<4> ISO_CURR;
    cstring<251> NAME_RUSH;
    cstring<251> SHORT_NAME;
    cstring<251> NAME_ENGL;
    int32_t BEGIN_DATE = 0;
    int32_t END_DATE = 0;
};
TQ_RECORD(tqCountry, TQ_FIELD(ISO_LAT2).name("lat2"), TQ_FIELD(ISO_LAT3).name("lat3"),
          TQ_FIELD(ISO_DIG).name("dig"), TQ_FIELD(ISO_CURR).name("curr"),
          TQ_FIELD(NAME_RUSH).name("Полное"), TQ_FIELD(SHORT_NAME).name("Краткое"),
          TQ_FIELD(NAME_ENGL).name("Анг"),
          TQ_FIELD(BEGIN_DATE).asKind(Kind::Date).picture("@d06.").name("с"),
          TQ_FIELD(END_DATE).asKind(Kind::Date).picture("@d06.").name("по"))

class cBgLists {
public:
    // `sprFolder`: the folder of the list files, with its closing backslash.
    explicit cBgLists(std::string sprFolder = "spr\\") : SPR(std::move(sprFolder)) {
        mFill_ListCodeBG(PQLISTCODEBG, 0);
        mFill_ListDoc();
    }

    // Builds the obligation-kind tree into an empty list (`refill`: empties it first). 1.
    static int mFill_ListCodeBG(Queue<tqListCodeBG>& list, int refill);
    // Builds the identity-document list, sorted by code.
    int mFill_ListDoc();
    // The description of an obligation code with its headings; "" for a code not listed.
    std::string mDescr_CodeBG(std::string_view code) const;

    // The file lists, emptied and read again. The customs offices stay as they were when
    // neither workbook is there.
    int mLoad_KTAM();
    int mLoad_Langs();
    int mLoad_Countries();

    // The name of a code (loading the list first when it is empty); "" when not listed.
    std::string customsName(std::string_view code);
    std::string languageName(std::string_view code);
    std::string countryName(std::string_view code);
    std::string documentName(std::string_view code) const;

    // The customs office workbook read: the Cyrillic-named one when both are there.
    std::string ktamFile() const;

    std::string SPR;
    Queue<tqListCodeBG> PQLISTCODEBG;
    Queue<tqListDoc> PQLISTDOC;
    Queue<tqKTAM> PQKTAM;
    Queue<tqLang> PQLISTL;
    Queue<tqCountry> PQLISTC;
};

} // namespace tq::modules::guarantees
