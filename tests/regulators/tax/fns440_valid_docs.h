// 440-P files of the tax service that keep its schemas (../shared/xsd/tax), for the tests of
// their readers: a header of valid values around one document, and valid documents of the kinds
// the tests read. Texts are windows-1251, as the sources' literals are; utf8File() gives the
// same file in UTF-8 with its declaration.
#pragma once

#include "platform/codepage.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tq::test::fns440 {

inline const std::string kId = "0F8FAD5B-D9CB-469F-A165-70867728950E";

// The schema file and the format version of a document kind.
inline std::string schemaOf(const std::string& document) {
    struct Kind {
        const char* document;
        const char* schema;
    };
    static const Kind kinds[] = {
        {"РЕШНОПРИОС", "RPO_301"}, {"РЕШНООТМЕН", "ROO_301"}, {"ПОРУЧСЧЕТН", "PNO_301"},
        {"ПОРУЧПЕРЕВ", "PPD_301"}, {"ПОРУЧКЭСПН", "PKO_301"}, {"РЕШНОПДПОР", "APN_301"},
        {"РЕШНООТПОР", "APO_301"}, {"РЕШНОТЗПОР", "APZ_301"}, {"ЗАПНОНАЛИЧ", "ZSN_300"},
        {"ЗАПНООСТАТ", "ZSO_300"}, {"ЗАПНОВЫПИС", "ZSV_300"}, {"ТРЕБНОПЕРН", "TRB_301"},
        {"ТРЕБНОУПБГ", "TRG_301"}};
    for (const Kind& k : kinds)
        if (document == k.document)
            return k.schema;
    return {};
}
inline std::string versionOf(const std::string& document) {
    const std::string s = schemaOf(document);
    return s.empty() ? "3.00" : s.substr(4, 1) + "." + s.substr(5, 2);
}

// The file's element around a document, its attributes valid; `id` its ИдЭС.
inline std::string fileElement(const std::string& document, const std::string& body,
                               const std::string& id = kId) {
    return "<Файл xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:noNamespaceSchemaLocation=\"" +
           schemaOf(document) + ".xsd\" ИдЭС=\"" + id + "\" ТипИнф=\"" + document +
           "\" ВерсПрог=\"АИС Налог-3\" ТелОтпр=\"123\" ДолжнОтпр=\"Инспектор\" "
           "ФамОтпр=\"Иванов\" ВерсФорм=\"" +
           versionOf(document) + "\">" + body + "</Файл>\r\n";
}
inline std::string file(const std::string& document, const std::string& body,
                        const std::string& id = kId) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n" +
           fileElement(document, body, id);
}
inline std::string utf8File(const std::string& document, const std::string& body,
                            const std::string& id = kId) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
           cp1251ToUtf8(fileElement(document, body, id));
}

inline const std::string kNo = "<СвНО КодНО=\"7701\" НаимНО=\"ИФНС № 1\"/>";
inline const std::string kHead = "<Руководитель КласЧин=\"советник\"><ФИО Фамилия=\"Петров\" "
                                 "Имя=\"Петр\"/></Руководитель>";
inline const std::string kBank = "<СвБанк РегНом=\"1481\" НомФил=\"0\" БИК=\"044525225\" "
                                 "НаимБанк=\"ПАО Банк\" ИННБанк=\"7707083893\" "
                                 "КППБанк=\"773601001\"/>";
inline const std::string kPayer = "<СвПл><ПлЮЛ ИННЮЛ=\"7701000000\" КПП=\"770101001\" "
                                  "НаимЮЛ=\"ООО &quot;Ромашка&quot;\"/></СвПл>";

// A suspension decision: `attrs` after its own, `accounts` its list of accounts.
inline std::string rpo(const std::string& attrs = "",
                       const std::string& accounts =
                           "<Счет НомСч=\"40702810000000000001\" ВидСч=\"расчетный\"/>") {
    return "<РЕШНОПРИОС НомРешПр=\"15\" ДатаРешПр=\"2019-01-31\" КодОснов=\"03\" "
           "Обстоят=\"Неуплата\" БИК=\"044525000\" НаимБ=\"Банк\" НомФ=\"0\"" +
           attrs + ">" + kNo + kPayer + accounts + kHead + "</РЕШНОПРИОС>";
}
// A request on the existence of accounts, on all of them.
inline std::string zsn(const std::string& number = "1") {
    return "<ЗАПНОНАЛИЧ НомЗапр=\"" + number +
           "\" ДатаЗапр=\"2024-03-05\" КодОснов=\"0100\" ВидЗапр=\"1\" ОсновЗапр=\"Статья 86\" "
           "ТипЗапр=\"1\" ДатаПоСост=\"2024-03-01\">" +
           kNo + kBank + kPayer + kHead + "</ЗАПНОНАЛИЧ>";
}
// A request on balances; `accounts` the list (or <ПоВсем>1</ПоВсем>).
inline std::string zso(const std::string& accounts = "<ПоВсем>1</ПоВсем>") {
    return "<ЗАПНООСТАТ НомЗапр=\"2\" ДатаЗапр=\"2024-03-05\" КодОснов=\"0100\" ВидЗапр=\"2\" "
           "ОсновЗапр=\"Статья 86\" ДатаПоСост=\"2024-03-01\" ТипЗапр=\"1\">" +
           kNo + kBank + kPayer + accounts + kHead + "</ЗАПНООСТАТ>";
}
// A request for statements.
inline std::string zsv(const std::string& number, const std::string& accounts,
                       const std::string& payer = kPayer) {
    return "<ЗАПНОВЫПИС НомЗапр=\"" + number +
           "\" ДатаЗапр=\"2024-02-01\" КодОснов=\"0100\" ВидЗапр=\"3\" "
           "ОсновЗапр=\"a &lt; b\" ТипЗапр=\"3\">" +
           kNo + kBank + payer + "<ЗаПериод ДатаНач=\"2019-01-01\" ДатаКон=\"2019-01-31\"/>" +
           accounts + kHead + "</ЗАПНОВЫПИС>";
}
// A collection order on an account; `attrs` after its own.
inline std::string pno(const std::string& attrs = "") {
    return "<ПОРУЧСЧЕТН НомПоруч=\"77\" ДатаПоруч=\"2024-01-31\" СумПлат=\"150000\" Статус=\"04\" "
           "ИНННП=\"7701000000\" КППНП=\"770101001\" Плательщ=\"ООО &quot;Ромашка&quot;\" "
           "НомСчПл=\"40702810000000000001\" БанкПл=\"ПАО Банк\" БИКБПл=\"044525225\" НомФ=\"0\" "
           "БанкПол=\"ГУ Банка России\" БИКБПол=\"024501901\" ИННПол=\"7727406020\" "
           "Получ=\"УФК &amp; Ко\" ВидОп=\"06\" ОчерПл=\"3\" КодПл=\"0\" "
           "НазнПл=\"Налог\" КБК=\"18210102010011000110\" ОКТМО=\"45000000\" КодОсн=\"ТР\" "
           "СрокУплТр=\"0\" НомТреб=\"0\" ДатаТреб=\"0\"" +
           attrs + "/>";
}
// A recall decision on orders: `orders` its ОтозвПоруч elements.
inline std::string apz(const std::string& orders, const std::string& attrs = "") {
    return "<РЕШНОТЗПОР НомРеш=\"1\" ДатаРеш=\"2024-02-01\" БанкПл=\"ПАО Банк\" "
           "БИКБПл=\"044525225\" ИНННП=\"7701000000\"" +
           attrs + ">" + orders + kNo + kHead + "</РЕШНОТЗПОР>";
}
inline std::string order(const std::string& element, const std::string& number,
                         const std::string& kopecks) {
    return "<" + element + " НомПоруч=\"" + number +
           "\" ДатаПоруч=\"2024-01-31\" ВидПоруч=\"1\" НомСчПл=\"40702810000000000001\" "
           "ВидСч=\"расчетный\" СумПлат=\"" +
           kopecks + "\"/>";
}
// A claim on a bank guarantee.
inline std::string trg(const std::string& number = "17") {
    return "<ТРЕБНОУПБГ НомТреб=\"" + number +
           "\" ДатаТреб=\"2024-02-01\" НомБГ=\"BG\" ДатаБГ=\"2019-01-01\" НомТребУпл=\"T\" "
           "ДатаТребУпл=\"2019-01-02\" СуммаПлат=\"100\" СрокПлат=\"2024-03-01\" "
           "КБК=\"18210102010011000110\" ОКТМО=\"45000000\" ФамИсп=\"Иванов\" ТелИсп=\"123\">" +
           kNo + kPayer + kBank + kHead +
           "<Реквизиты ОФК=\"УФК\" НаимНО=\"ИФНС № 1\" ИНННО=\"7701000000\" "
           "КППНО=\"770101001\" НаимБНК=\"ГУ Банка России\" БИКБНК=\"024501901\" "
           "СчБНК=\"40102810045370000002\"/></ТРЕБНОУПБГ>";
}

// Whether xmllint holds the file to its document's schema (true when xmllint or the schemas are
// not at hand); the quiet form only answers, the other also fails the test when it does not.
inline bool keepsSchemaQuietly(const std::string& text, const std::string& document) {
    const std::string path = test::sourceDir() + "/../shared/xsd/tax/" + schemaOf(document) + ".xsd";
    if (!test::haveProgram("xmllint") || !std::filesystem::exists(path))
        return true;
    test::TempDir dir;
    test::writeFile(dir / "f.xml", text);
    return test::run({"xmllint", "--noout", "--nonet", "--schema", path,
                      (dir / "f.xml").string()})
               .exitCode == 0;
}
inline bool keepsSchema(const std::string& text, const std::string& document) {
    const bool kept = keepsSchemaQuietly(text, document);
    EXPECT_TRUE(kept) << "the schema of " << document << " refuses " << text.substr(0, 300);
    return kept;
}

} // namespace tq::test::fns440
