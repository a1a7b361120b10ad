// The 365-P text documents as the tax service writes them (CP866 by iconv), read back into
// the document record and the statement rows.
#include "platform/codepage.h"
#include "regulators/tax/fns365_doc.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <functional>

namespace tq {
namespace {

using namespace modules::tax;

// Gives the readers their input: iconv makes the CP866 bytes of a real file, then the text is
// turned into CP1251, the encoding the plain literals in these checks are compared in. A failed
// iconv marks the test failed but does not stop it, so later checks may fail as well.
std::string dos365(const char8_t* utf8) {
    auto r = test::run({"iconv", "-f", "UTF-8", "-t", "CP866"}, test::utf8(utf8));
    EXPECT_EQ(r.exitCode, 0);
    return cp866ToCp1251(r.out);
}

// The irregular lines are deliberate: a blank after the key "ИдДок", a blank before "КодНО", the
// two-digit "20", blanks after the name, "###" ahead of the accounts and a second "НомЗапр" after
// the end line. Tests that cut or search this text rely on "НомЧасти", the first "НомЗапр" and the
// second account being there.
const char8_t* kRequest = u8"ИдФайл:ZNO10000000_770020190301_000001\r\n"
                          u8"ТипИнф:ЗАПРОСНО\r\n"
                          u8"ВерсПрог:1.0\r\n"
                          u8"НомЧасти:1\r\n"
                          u8"@@@\r\n"
                          u8"ИдДок :D1\r\n"
                          u8"НомЗапр:123\r\n"
                          u8" КодНО:7700\r\n"
                          u8"ВидЗапр:20\r\n"
                          u8"ТипЗапр:2\r\n"
                          u8"ОсновЗапр:ст. 86: п. 2\r\n"
                          u8"НаимНП:ООО \"Ромашка\"   \r\n"
                          u8"###\r\n"
                          u8"НомСч:40702810000000000001\r\n"
                          u8"НомСч:40702810000000000002\r\n"
                          u8"===\r\n"
                          u8"НомЗапр:999\r\n   \r\n";

TEST(Text365, RequestFieldsCodesAndUnknownKeys) {
    G365PGN g;
    std::vector<std::string> log;
    m365P_Buff2gN(dos365(kRequest), g, &log);
    EXPECT_EQ(g.GOFFICE.TYPEINF, "ЗАПРОСНО");
    EXPECT_EQ(g.GOFFICE.NOMCHASTI, "1");
    EXPECT_EQ(g.GZNO.IDDOC, "D1");    // a blank before the colon does not matter
    EXPECT_EQ(g.GZNO.NOMZAPR, "123"); // the part after "===" is not read
    // "20" in the text is kept as "2", and the wording for that code is put beside it in
    // SZVIDZAPR.
    EXPECT_EQ(g.GZNO.VIDZAPR, "2");
    EXPECT_EQ(g.GZNO.SZVIDZAPR, "запрос об остатках денежных средств на счете");
    EXPECT_EQ(g.GZNO.SZTIPZAPR, "по указанным в запросе счетам");
    EXPECT_EQ(g.GZNO.OSNOVZAPR, "ст. 86: п. 2"); // only the first colon splits
    // The blanks at the end of the line are dropped, while the quotes inside the name stay.
    EXPECT_EQ(g.GZNO.NAIMNP, "ООО \"Ромашка\"");
    EXPECT_EQ(g.GZNO.NCOUNT, 2);
    ASSERT_EQ(g.GZNO.AG365P_LISTACC.size(), 2u);
    EXPECT_EQ(g.GZNO.AG365P_LISTACC[1].SZACC, "40702810000000000002");
    EXPECT_TRUE(g.GBOS.IDDOC.empty());
    ASSERT_EQ(log.size(), 1u);
    // A blank before the key is not forgiven as one before the colon is: the key stays unknown and
    // is quoted with its blank. Reading goes on, as the fields after it are filled.
    EXPECT_EQ(log[0], "365P ZNO. Не понят \" КодНО\"");
}

TEST(Text365, KindsAndTheirGroups) {
    struct Case {
        std::string type, body;
        // Each kind fills a group of its own type, so a function picks out the value to compare
        // and turns numbers into text.
        std::function<std::string(const G365PGN&)> field;
        std::string expected;
    } cases[] = {
        {"РЕШЕНПРИОСТ", "СумВзыск:1234.56\r\n",
         [](const G365PGN& g) { return std::to_string(g.GRPO.RSUM); }, "123456"},
        {"ПОРУЧЕНИЕНО", "СумПоруч:123456\r\nНомПоруч:123456\r\nОКТМО:45000",
         [](const G365PGN& g) {
             // The sum of an order is already in whole kopecks: "123456" stays 123456. The case
             // above writes "1234.56" in roubles and comes to the same number. The "ОКТМО" line
             // lands in OKATO.
             return std::to_string(g.GPNO.RSUM) + " " + g.GPNO.NOMPORUCH + " " + g.GPNO.OKATO;
         },
         "123456 123456 45000"},
        {"РЕШЕНОТМЕНА", "ВидРеш:2",
         [](const G365PGN& g) { return g.GROO.VIDRESH + g.GROO.SZVIDRESH.substr(0, 9); },
         "2об отмене"},
        {"ТРЕБОВАНИЕНО", "НаимЮЛ:Лютик", [](const G365PGN& g) { return g.GTRB.NAIMUL; }, "Лютик"},
        {"ТРЕБОВАНИЕБГ", "НомБГ:БГ-1", [](const G365PGN& g) { return g.GTRG.NOMBG; }, "БГ-1"},
        {"НАЛСЧЕТОВ", "НомСч:40702810000000000001\r\nДатаОткрСч:01.01.2019",
         [](const G365PGN& g) { return g.GBNS.AG365P_LISTACC.at(0).SZDATEOPEN; }, "01.01.2019"},
        {"ОПЕРАЦИИПОСЧ", "НомВыпис:7\r\nНомСч:1\r\nДатаОпер:2019-01-01",
         [](const G365PGN& g) { return g.GBV.NOMVYPIS + "|" + g.GBOS.IDDOC; }, "7|"},
    };
    for (const Case& c : cases) {
        G365PGN g;
        std::vector<std::string> log;
        // The text stops right after "===", so the end line needs no line break of its own. The
        // first case's body already ends in one, which leaves an empty line before "===".
        m365P_Buff2gN("ТипИнф:" + c.type + "\r\n@@@\r\n" + c.body + "\r\n===", g, &log);
        EXPECT_EQ(c.field(g), c.expected) << c.type;
        // No message also means that the empty line is passed over, and that the statement's
        // account and operation keys are not unknown to this reader, though their rows are left to
        // m365P_Buff2qBV.
        EXPECT_TRUE(log.empty()) << c.type << ": " << (log.empty() ? "" : log[0]);
    }
}

TEST(Text365, UnknownKindAndTooManyAccounts) {
    G365PGN g;
    std::vector<std::string> log;
    // The kind is matched by letter case: "остатки" is not "ОСТАТКИ". The word itself is kept in
    // TYPEINF, but no group is filled and one message is logged.
    m365P_Buff2gN("ТипИнф:остатки\r\n@@@\r\nНомСч:1\r\n===", g, &log);
    EXPECT_EQ(g.GOFFICE.TYPEINF, "остатки");
    EXPECT_TRUE(g.GBOS.AG365P_LISTACC.empty());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "m365P_Buff2gN нераспознанный TypeInf: \"остатки\".");

    // Every account is kept with its row keys; a row key before the first account is dropped.
    std::string text = "ТипИнф:ОСТАТКИ\r\n@@@\r\nВидСч:X\r\n";
    // Adding 1000 keeps the tail at four digits, 1001 to 1070, so each account number has its 20
    // digits.
    for (int i = 1; i <= 70; ++i)
        text += "НомСч:4070281000000000" + std::to_string(1000 + i) + "\r\nВидСч:V" + std::to_string(i) +
                "\r\nОстаток:" + std::to_string(i) + ".50\r\n";
    m365P_Buff2gN(text + "===\r\n", g, &log);
    EXPECT_EQ(g.GBOS.NCOUNT, 70);
    ASSERT_EQ(g.GBOS.AG365P_LISTACC.size(), 70u);
    // "V1" and not "X": the "ВидСч" line ahead of the first account had no row to go to.
    EXPECT_EQ(g.GBOS.AG365P_LISTACC[0].SZTYPEACC, "V1");
    EXPECT_EQ(g.GBOS.AG365P_LISTACC[69].SZTYPEACC, "V70");
    EXPECT_EQ(g.GBOS.AG365P_LISTACC[69].SZREST, "70.50");

    // A service part ended by "===": the document reader finds nothing after it.
    m365P_Buff2gN("ТипИнф:ЗАПРОСНО\r\n===\r\nНомЗапр:1", g, &log);
    // Here "===" closes the service part as "@@@" would, and the line after it is read as the
    // document.
    EXPECT_EQ(g.GZNO.NOMZAPR, "1");
    m365P_Buff2gN("ТипИнф:ЗАПРОСНО\r\n===\r\n===\r\nНомЗапр:1", g, &log);
    // The second "===" ends the document before its first field. The record still held "1" from
    // the read before, so an empty field also shows that each read starts the record afresh.
    EXPECT_TRUE(g.GZNO.NOMZAPR.empty());
}

// A statement: accounts and operations in file order; a closing balance after the operations
// belongs to its account.
TEST(Text365, StatementRows) {
    const std::string text = dos365(u8"ТипИнф:ОПЕРАЦИИПОСЧ\r\nНомЧасти:1\r\n@@@\r\n"
                                    u8"НомВыпис:5\r\n"
                                    u8"НомСч:40702810000000000001\r\n" // line 5
                                    u8"ВалСч:810\r\nОстатНач:1234567.5\r\n"
                                    u8"ДатаОпер:01.03.2019\r\n" // line 8
                                    u8"НомДок:17\r\nДебет:100.25\r\nНазнПл:Оплата: счет 1\r\n"
                                    u8"ДатаОпер:02.03.2019\r\nКредит:50\r\nФИОПП:Иванов\r\n"
                                    u8"ОстатКон:-1234.00\r\nСуммаДеб:100.25\r\n"
                                    u8"НомСч:40702810000000000002\r\nДатаОпер:03.03.2019\r\n"
                                    u8"Странно:1\r\n===\r\n");
    G365PGN g;
    m365P_Buff2gN(text, g);
    // The document reader takes the statement's own fields; the accounts and operations come from
    // the second reader below, run on the same text.
    EXPECT_EQ(g.GBV.NOMVYPIS, "5");

    G365POffice office;
    G365PBV header;
    std::vector<Q365P_BV_VIP> rows;
    std::vector<std::string> log;
    m365P_Buff2qBV(text, office, header, rows, &log);
    EXPECT_EQ(header.NOMVYPIS, "5");
    // Two accounts and three operations share one list in file order: account, operation,
    // operation, account, operation. LLEVEL tells them apart, 1 for an account and 2 for an
    // operation.
    ASSERT_EQ(rows.size(), 5u);
    const Q365P_BV_VIP& acc = rows[0];
    EXPECT_EQ(acc.LLEVEL, 1);
    EXPECT_EQ(acc.LINE, 5);
    EXPECT_EQ(acc.LSTYLE01, 1);
    // An account row borrows the operation fields: VIDDOK holds "ВалСч", ACC the opening balance
    // as written, NAIMPP the same balance formatted, DEST the closing balance and RDEBET the debit
    // total. Code that reads these fields must look at LLEVEL first.
    EXPECT_EQ(acc.VIDDOK, "810");
    EXPECT_EQ(acc.ACC, "1234567.5");
    EXPECT_EQ(acc.NAIMPP, "1,234,567.50");
    EXPECT_EQ(acc.DEST, "-1,234.00");
    EXPECT_EQ(acc.RDEBET, 10025);
    EXPECT_EQ(rows[1].LLEVEL, 2);
    EXPECT_EQ(rows[1].LINE, 8);
    EXPECT_EQ(rows[1].NOMDOK, "17");
    EXPECT_EQ(rows[1].RDEBET, 10025);
    EXPECT_EQ(rows[1].DEST, "Оплата: счет 1");
    // "50" without a decimal part is 50 roubles, 5000 kopecks.
    EXPECT_EQ(rows[2].RCREDIT, 5000);
    EXPECT_EQ(rows[2].NAIMPP, "Иванов");
    // The closing balance comes right after this operation. Had it gone to the latest row instead
    // of the account's, it would show up here.
    EXPECT_TRUE(rows[2].DEST.empty());
    EXPECT_EQ(rows[3].SZSTR, "40702810000000000002");
    EXPECT_EQ(rows[4].DATEOPER, "03.03.2019");
    // The unknown key costs one message and no row: the operation it belongs to is still among the
    // five.
    EXPECT_EQ(log, std::vector<std::string>{"365P BV. Не понят \"Странно\""});
}

// The test tool reads a file the way the tax service writes it.
TEST(Text365, ToolReadsADosFile) {
    test::TempDir dir;
    const auto f = dir / "ZNO.TXT";
    auto r = test::run({"iconv", "-f", "UTF-8", "-t", "CP866"}, test::utf8(kRequest));
    ASSERT_EQ(r.exitCode, 0);
    // The bytes go to disk as iconv gave them, without dos365, because the tool does the decoding
    // itself.
    test::writeFile(f, r.out);
    auto out = test::tqtool({"fns-read", f.string()});
    // An unknown key does not fail the tool: it is printed as an "Ошибка" line and the exit code
    // stays 0.
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_NE(out.out.find(test::utf8(u8"ТипИнф\tЗАПРОСНО\n")), std::string::npos) << out.out;
    EXPECT_NE(out.out.find(test::utf8(u8"Счет\t40702810000000000002")), std::string::npos);
    EXPECT_NE(out.out.find(test::utf8(u8"Ошибка\t365P ZNO. Не понят")), std::string::npos);
}

// A file as received is read whole or not at all: cut inside an account number, inside the
// service part or before its "===" line, or holding a zero byte, it leaves the record empty
// with -1 and the reason in the messages, and fns-read fails on it. A text kept cut to a field
// reads as far as it goes; a zero byte fails any read.
TEST(Text365, CutOrDamagedTextsAreRefusedWhole) {
    const std::string whole = dos365(kRequest);
    G365PGN g;
    std::vector<std::string> log;
    // The good read comes first so that the record is full when the first damaged text arrives;
    // the empty fields checked below then prove that the refusal cleared it.
    ASSERT_EQ(m365P_Buff2gN(whole, g, &log), 0);
    ASSERT_EQ(g.GZNO.AG365P_LISTACC.size(), 2u);
    const std::size_t second = whole.find("40702810000000000002");
    // Cutting at second + 6 leaves "407028" of the second account. Only the end line can reveal
    // such a cut, since the lines before it are well formed.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"cut in an account", whole.substr(0, second + 6)},
        {"cut in the service part", whole.substr(0, whole.find("НомЧасти"))},
        {"cut before the end line", whole.substr(0, whole.find("==="))},
        {"NUL inside", std::string(whole).insert(whole.find("НомЗапр"), 1, '\0')},
        {"empty", ""},
    };
    test::TempDir dir;
    for (const auto& [name, text] : cases) {
        log.clear();
        // The last argument asks for a whole text. Without it the same cut texts are read as far
        // as they go, as the call further down shows.
        EXPECT_EQ(m365P_Buff2gN(text, g, &log, true), -1) << name;
        EXPECT_TRUE(g.GOFFICE.TYPEINF.empty()) << name;
        EXPECT_TRUE(g.GZNO.NOMZAPR.empty()) << name;
        EXPECT_TRUE(g.GZNO.AG365P_LISTACC.empty()) << name;
        ASSERT_FALSE(log.empty()) << name;
        // rfind with position 0 tests how the message begins. The last message is taken because
        // the unknown " КодНО" may have logged one before the refusal.
        EXPECT_EQ(log.back().rfind("365P текст поврежден", 0), 0u) << name << log.back();
        G365POffice office;
        G365PBV header;
        std::vector<Q365P_BV_VIP> rows(1);
        // Without the whole-text demand only the zero byte fails a read; the cut texts, and even
        // the empty one, return 0.
        const bool nul = text.find('\0') != std::string::npos;
        EXPECT_EQ(m365P_Buff2qBV(text, office, header, rows), nul ? -1 : 0) << name;
        EXPECT_EQ(m365P_Buff2gN(text, g, &log), nul ? -1 : 0) << name;
        test::writeFile(dir / "ZNO.TXT", cp1251ToCp866(text));
        const auto r = test::tqtool({"fns-read", (dir / "ZNO.TXT").string()});
        EXPECT_NE(r.exitCode, 0) << name;
        // Nothing may be printed on a refusal, so that a caller reading the output cannot take a
        // part for the document.
        EXPECT_TRUE(r.out.empty()) << name << r.out;
    }
}

// Every value of a received text is held to its field and format, and a field is given once:
// each hostile case beside the valid control is refused whole (-1, the record left empty, the
// refusal naming the field), as is its file by fns-read.
TEST(Text365, ValuesAreHeldToTheirFormats) {
    // The three controls hold right control digits, so each case below breaks one thing only. An
    // account is keyed with its bank's BIC: "225" and 40702810200000000001, weighted 7, 1, 3 in
    // turn, add up to 120, which ends in 0. With 3 as the ninth digit the sum is 123 and the
    // account is refused.
    const std::string order = "ТипИнф:ПОРУЧЕНИЕНО\r\n@@@\r\n"
                              "НомПоруч:77\r\nДатаПоруч:02.03.2024\r\nСумПоруч:150000\r\n"
                              "ИНННП:7701000001\r\nКППНП:770101001\r\n"
                              "НомСчПл:40702810200000000001\r\nБИКБПл:044525225\r\n"
                              "НомСчБПл:30101810400000000225\r\nНомФ:1\r\n"
                              "ИННПол:7702000004\r\nКПППол:770201001\r\n"
                              "НомСчПол:40101810800000010041\r\nБИКБПол:044525000\r\n===\r\n";
    const std::string balances = "ТипИнф:ОСТАТКИ\r\n@@@\r\nБИК:044525225\r\nИННКО:7702000004\r\n"
                                 "НомСч:40702810200000000001\r\nВидСч:Р\r\nОстаток:-1.50\r\n"
                                 "ДатаСправ:04.03.2024\r\n===\r\n";
    const std::string statement = "ТипИнф:ОПЕРАЦИИПОСЧ\r\n@@@\r\nБИК:044525225\r\n"
                                  "НомСч:40702810200000000001\r\nДатаНачала:01.03.2024\r\n"
                                  "ДатаОпер:01.03.2024\r\nДебет:2.50\r\nИННПП:7701000001\r\n"
                                  "БИКБП:044525225\r\nНомСчПП:40702810000000000777\r\n===\r\n";
    struct Case {
        // Points at one of the controls; the loop compares this address to choose the reader.
        const std::string* text;
        // The first "from" in the control becomes "to", and "field" is the name the refusal must
        // give, spelled as in the text: the repeat of "НомФ" written "Номф" is still a repeat and
        // is reported as "Номф". A repeat with the same value is refused too.
        std::string from, to, field;
    } cases[] = {
        {&order, "02.03.2024", "31.02.2024", "ДатаПоруч"},
        {&order, "02.03.2024", "2024-03-02", "ДатаПоруч"},
        {&order, "ИНННП:7701000001", "ИНННП:7701000002", "ИНННП"},
        {&order, "ИНННП:7701000001", "ИНННП:7701", "ИНННП"},
        {&order, "КППНП:770101001", "КППНП:77010100", "КППНП"},
        {&order, "БИКБПл:044525225", "БИКБПл:SABRRUMMXXX", "БИКБПл"},
        {&order, "40702810200000000001", "40702810300000000001", "НомСчПл"},
        {&order, "30101810400000000225", "30101810500000000225", "НомСчБПл"},
        {&order, "40101810800000010041", "40101810900000010041", "НомСчПол"},
        {&order, "СумПоруч:150000", "СумПоруч:1500.00", "СумПоруч"},
        {&order, "НомПоруч:77", "НомПоруч:1234567", "НомПоруч"},
        {&order, "НомФ:1\r\n", "НомФ:1\r\nНомф:2\r\n", "Номф"},
        {&order, "===", "ИНННП:7701000001\r\n===", "ИНННП"},
        {&order, "@@@", "ТипИнф:ПОРУЧЕНИЕНО\r\n@@@", "ТипИнф"},
        {&order, "@@@", "ИдФайл:" + std::string(66, 'F') + "\r\n@@@", "ИдФайл"},
        {&balances, "40702810200000000001", "40702810000000000001", "НомСч"},
        {&balances, "ВидСч:Р\r\n", "ВидСч:Р\r\nВидСч:Р\r\n", "ВидСч"},
        {&balances, "Остаток:-1.50", "Остаток:1,5.50", "Остаток"},
        {&balances, "ИННКО:7702000004", "ИННКО:770200000410", "ИННКО"},
        {&balances, "БИК:044525225", "БИК:04452522", "БИК"},
        {&statement, "Дебет:2.50", "Дебет:2.5.0", "Дебет"},
        {&statement, "40702810000000000777", "40702810100000000777", "НомСчПП"},
        {&statement, "ДатаОпер:01.03.2024", "ДатаОпер:32.03.2024", "ДатаОпер"},
        {&statement, "ИННПП:7701000001\r\n", "ИННПП:7701000001\r\nИННПП:7701000001\r\n", "ИННПП"},
    };
    G365PGN g;
    std::vector<std::string> log;
    // The controls must pass first, or a refusal below might come from the control itself. Both
    // readers accept all three kinds, the statement reader also returning 0 for texts that are not
    // statements.
    for (const std::string* control : {&order, &balances, &statement}) {
        log.clear();
        ASSERT_EQ(m365P_Buff2gN(*control, g, &log, true), 0) << *control;
        EXPECT_TRUE(log.empty()) << log[0];
        G365POffice office;
        G365PBV header;
        std::vector<Q365P_BV_VIP> rows;
        ASSERT_EQ(m365P_Buff2qBV(*control, office, header, rows, &log), 0) << *control;
    }
    // The statement is the last control read, so the record holds its group now.
    EXPECT_EQ(g.GBV.BIC, "044525225");
    // A payer who is a person has the KPP "0".
    std::string person = order;
    // 15 is the length of "КППНП:770101001" in CP1251, one byte a letter: 6 for the key and colon,
    // 9 for the number.
    person.replace(person.find("КППНП:770101001"), 15, "КППНП:0");
    log.clear();
    EXPECT_EQ(m365P_Buff2gN(person, g, &log, true), 0) << (log.empty() ? "" : log[0]);
    test::TempDir dir;
    for (const Case& c : cases) {
        std::string text = *c.text;
        const std::size_t at = text.find(c.from);
        // Stops the test when a control was edited and no longer holds the piece to replace;
        // replace would throw on npos.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        log.clear();
        if (c.text == &statement) {
            // The rows are read by the statement reader alone.
            G365POffice office;
            G365PBV header;
            // The list starts with one row so that its being empty afterwards shows the refusal
            // cleared it.
            std::vector<Q365P_BV_VIP> rows(1);
            EXPECT_EQ(m365P_Buff2qBV(text, office, header, rows, &log), -1) << c.to;
            EXPECT_TRUE(rows.empty() && header.BIC.empty() && office.TYPEINF.empty()) << c.to;
            ASSERT_FALSE(log.empty()) << c.to;
            // The ". " before and ": " after pin the whole name; otherwise "БИК" would also be
            // found in a message about "БИКБП".
            EXPECT_NE(log.back().find("BV. " + c.field + ": "), std::string::npos) << log.back();
            continue;
        }
        EXPECT_EQ(m365P_Buff2gN(text, g, &log, true), -1) << c.to;
        // One field from each group the controls use is looked at, since the record may hold an
        // order, balances or a statement from an earlier read.
        EXPECT_TRUE(g.GOFFICE.TYPEINF.empty() && g.GPNO.INNPL.empty() && g.GBOS.BIC.empty() &&
                    g.GBOS.AG365P_LISTACC.empty() && g.GBV.BIC.empty())
            << c.to;
        ASSERT_FALSE(log.empty()) << c.to;
        EXPECT_NE(log.back().find(". " + c.field + ": "), std::string::npos) << log.back();
        test::writeFile(dir / "DOC.TXT", cp1251ToCp866(text));
        const auto r = test::tqtool({"fns-read", (dir / "DOC.TXT").string()});
        EXPECT_NE(r.exitCode, 0) << c.to;
        EXPECT_TRUE(r.out.empty()) << c.to << r.out;
    }
}

TEST(Text365, Amounts) {
    EXPECT_EQ(kopecks365("1234.56"), 123456);
    EXPECT_EQ(kopecks365(" 12.5 "), 1250);
    EXPECT_EQ(kopecks365("-3"), -300);
    // Whatever is not an amount gives 0: a comma, letters, a third decimal digit or a number too
    // large for 64 bits. The caller cannot tell these from a real zero, so a format check has to
    // come before the conversion.
    EXPECT_EQ(kopecks365("1,5"), 0);
    EXPECT_EQ(kopecks365("abc"), 0);
    EXPECT_EQ(kopecks365("1.005"), 0);
    EXPECT_EQ(kopecks365("99999999999999999999"), 0);
    EXPECT_EQ(money365(0), "0.00");
    // The sign must survive when the rouble part is 0: -5 kopecks is "-0.05".
    EXPECT_EQ(money365(-5), "-0.05");
    EXPECT_EQ(money365(123456), "1,234.56");
    EXPECT_EQ(money365(-100000000), "-1,000,000.00");
    // Grouping starts at the fourth rouble digit: 99999 kopecks is "999.99" with no comma, 123456
    // is "1,234.56".
    EXPECT_EQ(money365(99999), "999.99");
    EXPECT_EQ(money365(999999999999999999), "9,999,999,999,999,999.99");
    EXPECT_EQ(money365(1000000000000000000), ""); // more than 18 digits: no amount
    EXPECT_EQ(money365(-1000000000000000000), "-");
}

} // namespace
} // namespace tq
