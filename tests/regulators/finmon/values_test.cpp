// The fixed code tables of the financial-monitoring exchanges, row by row: the attachment kinds
// and code texts of a 407-P message, and the kinds, action texts and refusal grounds of the
// 115-FZ operation files. A wrong text names its code and both texts.
#include "platform/codepage.h"
#include "regulators/finmon/f407p.h"
#include "regulators/finmon/fz115_files.h"
#include "rfm349_form_fixture.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::finmon;

// Texts are compared as code page 1251 bytes; the conversion to UTF-8 serves the failure messages
// only, so it has no effect on whether a check passes.
std::string valuesU8(std::string_view s) {
    return cp1251ToUtf8(s);
}

// One row of a code table: the code handed to the function and the text expected back, both
// pointing at string literals.
struct ValuesCodeText {
    const char* code;
    const char* text;
};

// Codes 01 to 12 and the separate 91 are each looked up by a call that fills a string passed by
// reference.
TEST(FinmonValues, The407PAttachmentKindsReadAsListed) {
    static const ValuesCodeText kKinds[] = {
        {"01", "скан-копия договора"},
        {"02", "ведомость банковского контроля"},
        {"03", "скан-копия образцов подписей и печатей"},
        {"04", "выписка по операциям на счете"},
        {"05", "выписка по переводам средств без открытия счета"},
        {"06", "выписка по электронным денежным переводам"},
        {"07", "выписка из реестра операций с валютой и чеками"},
        {"08", "скан-копия заявления на открытие (закрытие) счета"},
        {"09", "досье клиента"},
        {"10", "скан-копия паспорта"},
        {"11", "скан-копия векселя"},
        {"12", "другое"},
        {"91", "досье клиента - бенефициара"},
    };
    for (const ValuesCodeText& k : kKinds) {
        // The string starts with a word that is no kind's text, so a call that writes nothing
        // fails the comparison.
        std::string text = "прежний";
        cEXD_407P::mF407P_GetKindText(k.code, text);
        EXPECT_EQ(text, k.text) << "kind " << k.code << ": " << valuesU8(text) << " / "
                                << valuesU8(k.text);
    }
    // Any other code leaves the text as it was.
    for (const char* other : {"", "00", "13", "90", "92", "8", "080"}) {
        // The codes tried here are the neighbours of the listed ones (00 and 13, 90 and 92), the
        // empty code, and "8" and "080", which show that 08 is matched as a two-character string
        // and not as the number 8.
        std::string text = "прежний";
        cEXD_407P::mF407P_GetKindText(other, text);
        EXPECT_EQ(text, "прежний") << "kind \"" << other << "\"";
    }
}

// The direction printed on a 407-P order, from positions 28 to 30 of the message's folder name.
TEST(FinmonValues, The407POrderDirectionsReadAsListed) {
    // The last row is a code without a text of its own: the result is then the code itself after
    // two question marks, not an empty string.
    static const ValuesCodeText kDirections[] = {
        {"000", "Первичное направление"},
        {"101", "После непринятия ЭС (NI)"},
        {"201", "После непринятия вложений"},
        {"102", "?? 102"},
    };
    for (const ValuesCodeText& d : kDirections) {
        // The fixed part is 27 characters long, so the code takes indexes 27 to 29: with "101" the
        // name ends in 00000101 and its last three characters are the direction.
        const std::string folder = std::string("DIFM_044525999_240116_00000") + d.code;
        // Checks the name built above before the function is called: if the fixed part changes its
        // length, the test stops here and does not report a wrong direction.
        ASSERT_EQ(folder.substr(27, 3), d.code);
        const std::string got = cEXD_407P::mF407P_Direction(folder);
        EXPECT_EQ(got, d.text) << "direction " << d.code << ": " << valuesU8(got) << " / "
                               << valuesU8(d.text);
    }
}

// GoogleTest does not let TEST and TEST_F share a suite name, so the test that needs the fixture's
// exchange object and folder gets a suite of its own.
struct FinmonMessageValues : test::Rfm349Form {};

// The client type, residence and information-request texts of a message file: each code of the
// three lists in a message of its own, and a code not listed leaves the text empty.
TEST_F(FinmonMessageValues, The407PMessageCodeTextsReadAsListed) {
    struct Row {
        const char* element;
        const char* code;
        const char* text;
    };
    // The rows with an empty text lie just outside each list. Zero is a listed code for НалЗапрИнф
    // but not for ПризнРез, so the lists cannot share one range check.
    static const Row kRows[] = {
        {"ТипКлиент", "1", "Юридическое лицо"},
        {"ТипКлиент", "2", "Физическое лицо"},
        {"ТипКлиент", "3", "ИП"},
        {"ПризнРез", "1", "резидент"},
        {"ПризнРез", "2", "нерезидент"},
        {"НалЗапрИнф", "0", "нет"},
        {"НалЗапрИнф", "1", "вся"},
        {"НалЗапрИнф", "2", "частично"},
        {"ТипКлиент", "4", ""},
        {"ПризнРез", "0", ""},
        {"НалЗапрИнф", "3", ""},
    };
    auto* h = exd->modules().handler<cEXD_407P>();
    ASSERT_TRUE(h);
    const std::filesystem::path f = dir / "DI_values.xml";
    for (const Row& r : kRows) {
        const std::string e = r.element;
        // The literals are in code page 1251 while the XML header declares utf-8, so the whole
        // message is converted before it is written. The first row gives a Сообщение element
        // holding only ТипКлиент with the value 1.
        test::writeFile(f, cp1251ToUtf8("<?xml version=\"1.0\" encoding=\"utf-8\"?><Сообщение><" +
                                        e + ">" + r.code + "</" + e + "></Сообщение>"));
        // A new record for each row keeps a text parsed from an earlier message from being taken
        // for this one's, which matters most where an empty text is expected.
        G407P_DI g;
        // Parsing has to return 0 for the unlisted codes too, and with the message's other
        // elements absent.
        ASSERT_EQ(h->m407p_ParseDI(f.string(), g), 0) << valuesU8(e);
        // The element's name picks the field to compare. Any name other than the first two falls
        // to SZNALZAPRINF, so a row for a fourth element needs its own branch here.
        const std::string got = e == "ТипКлиент"  ? g.SZTYPKLIENT.str()
                                : e == "ПризнРез" ? g.SZPRIZNREZ.str()
                                                  : g.SZNALZAPRINF.str();
        EXPECT_EQ(got, r.text) << valuesU8(e) << " " << r.code << ": " << valuesU8(got) << " / "
                               << valuesU8(r.text);
    }
}

TEST(FinmonValues, The115FZFileKindsReadAsListed) {
    struct Row {
        char c;
        int32_t type;
        const char* text;
        const char* format;
    };
    // Several characters can share a type and format and still differ in text, as 0, 1 and 5 do
    // with type 1. An unrecognised character gives type 0 and an empty format, but a text that is
    // not empty.
    static const Row kRows[] = {
        {'0', 1, "ФСФМ первичное 321-П", "321-П ФСФМ"},
        {'1', 1, "ФСФМ корр 321-П", "321-П ФСФМ"},
        {'5', 1, "ФСФМ п.2.10 321-П", "321-П ФСФМ"},
        {'a', 4, "Отказ первичное 3041-У", "3041-У отказ"},
        {'b', 5, "Отказ корр 3041-У", "3041-У отказ"},
        {'d', 6, "Блок д\\с первичное 3063-У п.2", "3063-У блок"},
        {'f', 7, "Блок д\\с корр 3063-У п.2", "3063-У блок"},
        {'k', 8, "Проверка первичное 3063-У п.3", "3063-У проверка"},
        {'m', 9, "Проверка корр 3063-У п.3", "3063-У проверка"},
        {'2', 0, "-- нераспознанно", ""},
        {'z', 0, "-- нераспознанно", ""},
    };
    // Letters are tried in both cases; for digits both passes use the same name. The cast is
    // needed because toupper is undefined for negative char values other than EOF.
    for (const Row& r : kRows)
        for (char c : {r.c, char(std::toupper(static_cast<unsigned char>(r.c)))}) {
            // The kind character is the sixth of the name: 'a' gives 25000a16.dbf.
            const std::string name = std::string("25000") + c + "16.dbf";
            const Fz115Kind k = fz115Kind(name);
            EXPECT_EQ(k.type, r.type) << name;
            // Compares the characters of the C strings; EXPECT_EQ on two such pointers would
            // compare addresses.
            EXPECT_STREQ(k.text, r.text)
                << name << ": " << valuesU8(k.text) << " / " << valuesU8(r.text);
            EXPECT_STREQ(k.format, r.format) << name;
        }
}

TEST(FinmonValues, The115FZActionTextsAndRefusalGroundsReadAsListed) {
    // The index is the action code. Codes 1 to 4 have texts, and the empty entries at 0 and 5
    // check both sides of that range.
    static const char* const kRefuse[] = {"",       "добавление", "исправление",
                                          "замена", "удаление",   ""};
    static const char* const kCheck[] = {"",          "добавить", "исправить", "заменить/дополнить",
                                         "удаленить", ""};
    // One index walks both tables, so their six entries and this bound must change together; a
    // larger bound would read past the arrays.
    for (int32_t a = 0; a <= 5; ++a) {
        EXPECT_EQ(fz115RefuseAction(a), kRefuse[a])
            << "action " << a << ": " << valuesU8(fz115RefuseAction(a)) << " / "
            << valuesU8(kRefuse[a]);
        EXPECT_EQ(fz115CheckAction(a), kCheck[a])
            << "action " << a << ": " << valuesU8(fz115CheckAction(a)) << " / "
            << valuesU8(kCheck[a]);
    }
    struct Ground {
        int32_t part;
        const char* text;
    };
    // Each row carries its number because the list has gaps: 0, 6 and 10 expect an empty text, and
    // 8 is checked separately below by its beginning.
    static const Ground kGrounds[] = {
        {1, "банк-нерез. без постоянно действующих органов управления"},
        {2, "банк-нерез., его счета в банках без постоянно действующих органов управления"},
        {3, "отказ от заключения договора в соответствии с правилами внутреннего контроля "
            "кредитной организации в случае наличия подозрений о том, что целью заключения "
            "такого договора является совершение операций в целях легализации (отмывания) "
            "доходов, полученных преступным путем, или финансирования терроризма"},
        {4, "непредставление клиентом, представителем клиента, документов, необходимых для "
            "идентификации клиента, представителя клиента в случаях, установленных Федеральным "
            "законом"},
        {5, "при открытии счета (вклада) не присутствует физическое лицо, открывающее счет "
            "(вклад) либо его представитель. В случае отказа в выполнении распоряжения клиента "
            "о совершении операции - код основания отказа в проведении операции"},
        {6, ""},
        {7, "по операции не представлены документы, необходимые для фиксирования информации в "
            "соответствии с положениями Федерального закона"},
        {9, "расторжение договора банковского счета (вклада) с клиентом в случае принятия в "
            "течение календарного года двух и более решений об отказе в выполнении распоряжения "
            "клиента о совершении операции"},
        {0, ""},
        {10, ""},
    };
    for (const Ground& g : kGrounds)
        EXPECT_EQ(fz115RefuseGround(g.part), g.text)
            << "ground " << g.part << ": " << valuesU8(fz115RefuseGround(g.part)) << " / "
            << valuesU8(g.text);
    // Ground 8 is the regulation's full wording; it begins so.
    const std::string eight = fz115RefuseGround(8);
    // The beginning stops inside a word. In code page 1251 each letter is one byte, so the cut
    // still falls between letters.
    const std::string head = "в результате реализации правил внутреннего контроля в целях "
                             "противодействия легализации (отмыванию) доходов, полученных "
                             "преступным путем, и финансированию терроризма у работников "
                             "кредитной организации возникли подозрения, что операция "
                             "совершается в целях легализации (отмывания) доходов, полученных п";
    // If the returned text is shorter than the expected beginning, substr gives what there is and
    // the comparison fails without an exception.
    EXPECT_EQ(eight.substr(0, head.size()), head) << valuesU8(eight);
}

} // namespace
} // namespace tq
