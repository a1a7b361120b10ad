// The fixed tables of the notary exchange, row by row: the personal document types and the
// kind texts of the property and party lists. A wrong text names its code and both texts.
#include "notary/notarius.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

// Checks the fixed Russian texts of the notary exchange against literal tables, as windows-1251
// bytes. One test fills the document type table of a cNotarius and compares it row by row, in
// order. The other sets the type fields of single records, calls the static summary functions and
// reads back the text they leave. The helper here converts texts to UTF-8 for failure messages
// only; the comparisons use the raw bytes.
std::string notaryU8(std::string_view s) {
    return cp1251ToUtf8(s);
}

TEST(NotaryValues, ThePersonalDocumentTypesReadAsListed) {
    // Order matters: a row's place here is its place in the filled table. The codes have gaps, so
    // place and code part ways: "18" is the 16th row.
    static const std::pair<const char*, const char*> kTypes[] = {
        {"01", "Паспорт гражданина СССР"},
        {"02", "Загранпаспорт гражданина СССР"},
        {"03", "Свидетельство о рождении"},
        {"04", "Удостоверение личности офицера"},
        {"05", "Справка об освобождении из места лишения свободы"},
        {"06", "Паспорт Минморфлота"},
        {"07", "Военный билет"},
        {"08", "Временное удостоверение, выданное взамен военного билета"},
        {"09", "Дипломатический паспорт"},
        {"10", "Паспорт иностранного гражданина"},
        {"11", "Свидетельство о рассмотрении ходатайства о признании лица беженцем на "
               "территории Российской Федерации по существу"},
        {"12", "Вид на жительство в Российской Федерации"},
        {"13", "Удостоверение беженца"},
        {"14", "Временное удостоверение личности гражданина Российской Федерации"},
        {"15", "Разрешение на временное проживание в Российской Федерации"},
        {"18", "Свидетельство о предоставлении временного убежища на территории Российской "
               "Федерации"},
        {"21", "Паспорт гражданина Российской Федерации"},
        {"22", "Загранпаспорт гражданина Российской Федерации"},
        {"23", "Свидетельство о рождении, выданное уполномоченным органом иностранного "
               "государства"},
        {"24", "Удостоверение личности военнослужащего Российской Федерации"},
        {"26", "Паспорт моряка"},
        {"27", "Военный билет офицера запаса"},
        {"60", "Документы, подтверждающие факт регистрации по месту жительства (пребывания)"},
        {"61", "Свидетельство о регистрации по месту жительства"},
        {"62", "Вид на жительство иностранного гражданина"},
        {"63", "Свидетельство о регистрации по месту пребывания"},
        {"81", "Свидетельство о смерти"},
        {"91", "Иные документы"},
    };
    cNotarius n;
    // Both checks are ASSERTs so that a failed fill or a wrong row count ends the test before the
    // loop indexes any row.
    ASSERT_EQ(n.mFillDocTypes(), 0);
    ASSERT_EQ(n.QDOCTYPES.records(), std::size(kTypes));
    for (std::size_t i = 0; i < std::size(kTypes); ++i) {
        const auto& [code, name] = kTypes[i];
        // The name field holds 83 characters: the names of "11" and "18" are stored cut.
        const std::string want = std::string(name).substr(0, 83);
        // Records are numbered from 1, the array from 0, hence i + 1.
        EXPECT_EQ(n.QDOCTYPES[i + 1].CODE.str(), code) << "position " << i + 1;
        EXPECT_EQ(n.QDOCTYPES[i + 1].NAME.str(), want)
            << "type " << code << ": " << notaryU8(n.QDOCTYPES[i + 1].NAME.str()) << " / "
            << notaryU8(want);
    }
    // The lengths are pinned apart from the loop: "11" has 113 characters and ends after
    // "территории Ро", while "18" has 84 and loses just its last letter. The longest of the
    // others, "23", has 82 and fits whole.
    EXPECT_EQ(n.QDOCTYPES[11].NAME.size(), 83u);
    EXPECT_EQ(n.QDOCTYPES[16].NAME.size(), 83u);
}

TEST(NotaryValues, TheListKindTextsReadAsListed) {
    // Type 3 stands for a kind outside the list: its text must be empty.
    for (const auto& [type, text] : {std::pair<int32_t, const char*>{1, "Иное движимое имущество"},
                                     {2, "Транспортное средство"},
                                     {3, ""}}) {
        tqPersonalProperty p;
        p.LTYPE = type;
        cNotarius::mPropertySummary(p);
        EXPECT_EQ(p.SZTYPE.str(), text) << "property " << type << ": " << notaryU8(p.SZTYPE.str());
    }
    struct Party {
        int32_t type, subtype;
        const char* text;
    };
    // The last two rows are the unlisted cases, an unknown subtype under a known type and an
    // unknown type; both expect an empty text.
    static const Party kParties[] = {
        {1, 1, "Российское юридическое лицо"}, {1, 2, "Иностранное юридическое лицо"},
        {2, 1, "Физическое лицо"},             {2, 2, "Иностранное физическое лицо"},
        {1, 3, ""},                            {3, 1, ""},
    };
    for (const Party& k : kParties) {
        tqParty p;
        p.LTYPE = k.type;
        // Both parts get the subtype, so a row need not say which of them its type goes with.
        p.GORGANIZATION.LTYPE = k.subtype;
        p.GPRIVATEPERSON.LTYPE = k.subtype;
        cNotarius::mPledgorSummary(p);
        EXPECT_EQ(p.SZDESCRIPTION.str(), k.text)
            << "party " << k.type << "." << k.subtype << ": " << notaryU8(p.SZDESCRIPTION.str())
            << " / " << notaryU8(k.text);
        tqParty q = p;
        // The copy keeps the type and subtypes but drops the text just written, so the pledgee
        // check can't pass on the pledgor's result.
        q.SZDESCRIPTION.clear();
        cNotarius::mPledgeeSummary(q);
        EXPECT_EQ(q.SZDESCRIPTION.str(), k.text) << "pledgee " << k.type << "." << k.subtype;
    }
}

} // namespace
} // namespace tq
