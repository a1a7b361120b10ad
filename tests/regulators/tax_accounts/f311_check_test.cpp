// The check of text account messages: a sound opening message passes clean, each rule of the
// name, the elements and the whole file reports its own fault, a branch's message at the head
// office is told apart from a stranger's, the identifiers of an order are checked across its
// files, and a file read here from the OEM code page carries the control sum of its bytes.
#include "exchange/core/journal_fixture.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_sent_view.h"
#include "exchange/core/journal_records.h"
#include "regulators/tax_accounts/f311_check.h"
#include "regulators/tax_accounts/f311_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace tq {
namespace {

using modules::tax_accounts::mF311_CheckTextMessages;
using modules::tax_accounts::qF311TxtMsg;
using modules::tax_accounts::tqF311FileId;

// A message as its elements in order; set() replaces a value, drop() takes an element out.
struct Message {
    std::vector<std::pair<std::string, std::string>> lines;
    Message& set(const std::string& n, const std::string& v) {
        for (auto& [name, value] : lines)
            if (name == n) {
                value = v;
                return *this;
            }
        lines.emplace_back(n, v);
        return *this;
    }
    Message& drop(const std::string& n) {
        std::erase_if(lines, [&](const auto& l) { return l.first == n; });
        return *this;
    }
    std::string text() const {
        std::string t;
        for (const auto& [n, v] : lines)
            t += n + ":" + v + "\r\n";
        return t;
    }
};

struct F311Check : test::JournalFixture {
    const int32_t report = dateFromYmd(2026, 12, 18);
    std::string account;
    Queue<tqF311FileId> ids;

    void SetUp() override {
        JournalFixture::SetUp();
        exd->SZBANKBIC = "044525999";
        exd->SZBANKREGN = "1234";
        exd->SZNUMFIL = "0";
        exd->SZGNI = "7701";
        account = keyed("044525999");
    }
    // The name of an opening (operation 0), primary (kind 1) message of the bank's head office;
    // `client` is character 44.
    static std::string name(char op = '0', char client = '1', std::string regnFil = "12340000",
                            std::string gni = "7701") {
        return std::string("SBC") + op + "14525999_" + gni + "20261218_" + regnFil + "00000001_" +
               client + "00.txt";
    }
    Message sound(std::string regnFil = "12340000", std::string gni = "7701",
                  std::string bic = "044525999") const {
        const std::string id = "IDF4525999_7701_1234520261218000123";
        Message m;
        m.set("ИдФайл", id).set("ТипИнф", "СООБЩБАНКА").set("ВерсПрог", "1.0");
        m.set("ТелОтпр", "123").set("ДолжОтпр", "инженер").set("ФамОтпр", "Иванов");
        m.set("КолДок", "1").set("ВерсФорм", "5.01").set("ИдДок", id + "000001");
        m.set("НомСооб", regnFil + "00000001,100").set("КодНОБ", gni).set("НаимКО", "Банк");
        m.set("АдрКО", "123456,,77,,Москва,,Тверская,1,");
        m.set("РегНомКО", regnFil.substr(0, 4)).set("НомФ", regnFil.substr(4));
        m.set("БИК", bic).set("ИННКО", "7701000001").set("КППКО", "770101001");
        m.set("ОГРНКО", "1027700000001").set("НаимНП", "ООО \"Ромашка\"");
        m.set("ИНННП", "7702000002").set("КППНП", "770201001").set("ОГРННП", "1027700000002");
        m.set("СвидГР", "77,12345678").set("СвидНУ", "77,1234567");
        m.set("КодСостСч", "1").set("ВалСч", "0").set("ВидСч", "расчетный");
        m.set("ДатаОткрСч", "17.12.2026").set("НомСч", keyed(bic)).set("НомерДог", "15");
        m.set("ДатаЗаклДог", "17.12.2026").set("КодСостДог", "0").set("ДолжПрБ", "директор");
        m.set("ФИОПрБ", "Петров,Петр,Петрович").set("ДатаСооб", "18.12.2026");
        m.set("ТелБанка", "495");
        return m;
    }
    // The bank's account number with the control key of a BIC.
    std::string keyed(const std::string& bic) const {
        char fixed[32] = {};
        exd->mCheckAccountKey("40702810000000000001", bic, fixed, sizeof fixed);
        return fixed;
    }
    qF311TxtMsg check(const std::string& fileName, const Message& m) {
        Queue<qF311TxtMsg> files;
        qF311TxtMsg f;
        f.SZFN = fileName;
        f.SZBUFF = m.text();
        files.add(f);
        mF311_CheckTextMessages(*exd, files, report, ids, false);
        return files[1];
    }
    static std::vector<std::string> lines(const qF311TxtMsg& f) {
        std::vector<std::string> l;
        std::string e = f.SZERROR.str();
        for (std::size_t at = 0; at < e.size();) {
            std::size_t end = e.find("\r\n", at);
            l.push_back(e.substr(at, end - at));
            at = end == std::string::npos ? e.size() : end + 2;
        }
        return l;
    }
};

TEST_F(F311Check, ASoundOpeningMessageIsCleanAndGivesThePrintItsFields) {
    qF311TxtMsg f = check(name(), sound());
    EXPECT_EQ(f.SZERROR.str(), "");
    EXPECT_EQ(f.LSTYLE01, 0);
    EXPECT_EQ(f.LSTYLE12, 0);
    EXPECT_EQ(f.SZTTF.str(), "A");
    EXPECT_EQ(f.SZTYPEES.str(), "0 откр.");
    EXPECT_EQ(f.SZES.str(), "1 первич.");
    EXPECT_EQ(f.NUMMESSAGE.str(), "00000001_100");
    EXPECT_EQ(f.OKUD.str(), "00000001_100");
    EXPECT_EQ(f.NUMFILE.str(), "000123");
    EXPECT_EQ(f.VER.str(), "5.01");
    EXPECT_EQ(f.SZMESSAGETYPE.str(), "Открытие");
    EXPECT_EQ(f.SZACC.str(), account);
    EXPECT_EQ(f.SZACCNAME.str(), "ООО \"Ромашка\"");
    EXPECT_EQ(f.RNKO.str(), "1234");
    EXPECT_EQ(f.DTMO.str(), "20261218");
    EXPECT_EQ(f.LDTMO, report);
    EXPECT_EQ(f.FCLIENTTYPE, 1);
    EXPECT_EQ(f.SZCONTRACTSTATE.str(), "Договор открытия счета");
    EXPECT_EQ(f.FKESP, 0);
    // A prefix in lower case is the same prefix.
    std::string lower = name();
    lower.replace(0, 3, "sbc");
    ids.free();
    EXPECT_EQ(check(lower, sound()).SZERROR.str(), "");
}

// One fault each: the lines it gives, and nothing else.
// A date of no calendar is the message's error: the file is flagged.
TEST_F(F311Check, ImpossibleDatesAreErrors) {
    struct Case {
        const char* what;
        std::function<void(Message&)> change;
        const char* error;
    } cases[] = {
        {"account opened on 31.02", [](Message& m) { m.set("ДатаОткрСч", "31.02.2026"); },
         "Инф.часть файла: Неверное значение Поля: ДатаОткрСч "},
        {"account closed on 00.12",
         [](Message& m) { m.set("ДатаЗакрСч", "00.12.2026"); },
         "Инф.часть файла: Неверное значение Поля: ДатаЗакрСч "},
        {"contract of month 13", [](Message& m) { m.set("ДатаЗаклДог", "01.13.2026"); },
         "Инф.часть файла: Неверное значение Поля: ДатаЗаклДог "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ids.free();
        Message m = sound();
        c.change(m);
        const qF311TxtMsg f = check(name(), m);
        const std::vector<std::string> l = lines(f);
        EXPECT_NE(std::find(l.begin(), l.end(), c.error), l.end()) << f.SZERROR.str();
        EXPECT_EQ(f.LSTYLE01, 1);
        EXPECT_EQ(f.SZACC.str(), account);
        EXPECT_EQ(f.NUMFILE.str(), "000123");
    }
}

// An element that stands twice with a sound value is no error: each line is held to its rules.
TEST_F(F311Check, ARepeatedSoundElementIsNoError) {
    Message m = sound();
    m.lines.emplace_back("НомСч", account);
    const qF311TxtMsg f = check(name(), m);
    EXPECT_EQ(f.SZERROR.str(), "");
    EXPECT_EQ(f.LSTYLE01, 0);
    EXPECT_EQ(f.SZACC.str(), account);
}

TEST_F(F311Check, EachFaultGivesItsOwnMessage) {
    const std::string bad =
        account.substr(0, 8) + char('0' + (account[8] - '0' + 1) % 10) + account.substr(9);
    struct Row {
        const char* what;
        std::string fileName;
        Message m;
        std::vector<std::string> expected;
    } rows[] = {
        {"prefix", "XYZ" + name().substr(3), sound(), {"Имя файла: неверные первые 3 символа"}},
        {"ОГРННП of 14 digits",
         name(),
         sound().set("ОГРННП", "10277000000021"),
         {"Инф.часть файла: Неверная длина поля! Поле: ОГРННП "}},
        {"ОГРННП with a letter",
         name(),
         sound().set("ОГРННП", "102770000000A"),
         {"Инф.часть файла: Недопустимые символы! Поле: ОГРННП "}},
        {"account key",
         name(),
         sound().set("НомСч", bad),
         {"Инф.часть файла: Неверный Ключ счета! БИК \"044525999\". Поле: НомСч, Счет " + bad}},
        {"sender with a point and a comma",
         name(),
         sound().set("ФамОтпр", "Иванов И.,П"),
         {"Служ.часть файла: в поле не должно быть ТОЧЕК ФамОтпр ",
          "Служ.часть файла: в поле не должно быть ЗАПЯТЫХ ФамОтпр "}},
        {"version",
         name(),
         sound().set("ВерсФорм", "4.00"),
         {"Служ.часть файла: недопустимая версия ВерсФорм "}},
        {"report date in the name",
         name().substr(0, 17) + "20261217" + name().substr(25),
         sound(),
         {"Имя файла (Новое сообщение): неверные символа с 18 по 25 \"20261217\" \"20261218\"",
          "Инф.часть файла: несоответствие даты в имени файла и поля ДатаСооб "}},
        {"contract date after the message",
         name(),
         sound().set("ДатаЗаклДог", "19.12.2026"),
         {"Инф.часть файла: Неверное значение Поля: ДатаЗаклДог Дата закл. договора больше "
          "даты отчета. ",
          " Код ошибки 027: поле ДатаЗаклДог (19.12.2026) больше, чем поле ДатаСооб "
          "(18.12.2026) "}},
        {"message number without its comma",
         name(),
         sound().set("НомСооб", "12340000000000011000"),
         {"Инф.часть файла: Неверное кол-во запятых! Поле: НомСооб ",
          "Инф.часть файла: несоответствие номера сообщения в имени файла и в поле НомСооб ",
          " Номер сообщения[17] != \",\" "}},
        {"currency",
         name(),
         sound().set("ВалСч", "1"),
         {"Инф.часть файла: несоответствие валют в счете и в поле ВалСч "}},
        {"document id",
         name(),
         sound().set("ИдДок", "IDF4525999_7701_1234520261218000123000002"),
         {" ID файла не равно ID док (IDF4525999_7701_1234520261218000123000001 != "
          "IDF4525999_7701_1234520261218000123000002)"}},
        {"kind of information",
         name('1'),
         sound().set("НомСчСтар", account),
         {"Служ.часть файла: несоответствие 4 символа в имени файла и поля Тип Информации "}},
        // Opening of a legal entity with neither account date nor certificates.
        {"no dates and certificates",
         name(),
         sound().drop("ДатаОткрСч").set("СвидГР", "").set("СвидНУ", ""),
         {"Инф.часть файла: Неверное значение поля: СвидГР ",
          "Инф.часть файла: Неверное значение поля: СвидНУ ",
          " В электронном сообщении об открытии счета указывается дата открытия счета",
          " Поле СвидГР не заполнен ", " Поле СвидНУ не заполнен "}},
        {"the same for client kind 3",
         name('0', '3'),
         sound()
             .set("НомСооб", "1234000000000001,300")
             .drop("ДатаОткрСч")
             .drop("СвидГР")
             .drop("СвидНУ"),
         {" В электронном сообщении об открытии счета указывается дата открытия счета"}},
    };
    for (Row& r : rows) {
        SCOPED_TRACE(r.what);
        ids.free();
        qF311TxtMsg f = check(r.fileName, r.m);
        EXPECT_EQ(lines(f), r.expected);
        EXPECT_EQ(f.LSTYLE07, 1);
    }
}

// A change message of a legal entity without its account number lists the old account.
TEST_F(F311Check, AChangeWithoutTheAccountListsTheOldOne) {
    Message m = sound().set("ТипИнф", "СООБЩИЗМЕН").drop("НомСч").set("НомСчСтар", account);
    qF311TxtMsg f = check(name('1'), m);
    EXPECT_EQ(f.SZERROR.str(), "");
    EXPECT_EQ(f.SZACC.str(), account);
    EXPECT_EQ(f.SZMESSAGETYPE.str(), "Корректирующее");
    EXPECT_EQ(f.SZTYPEES.str(), "1 изм.");
}

// At the head office a listed branch's message is compared with the branch's own BIC and tax
// office and only noted; an unlisted branch is a stranger; so is another branch's message at a
// branch workplace. Two files with one identifier in an order: the second is reported.
TEST_F(F311Check, BranchesStrangersAndRepeatedIdentifiers) {
    tqBranch b;
    b.SZREGN = "1234";
    b.SZBRANCH = "0007";
    b.SZBIC = "044525777";
    b.SZNALOG = "7707";
    exd->PQBRANCH->add(b);
    qF311TxtMsg f =
        check(name('0', '1', "12340007", "7707"), sound("12340007", "7707", "044525777"));
    EXPECT_EQ(lines(f),
              std::vector<std::string>{
                  "Сообщение от филиала. Регн: 1234, Фил: 0007 БИК: 044525777,  ГНИ: 7707"});
    EXPECT_EQ(f.LSTYLE01, 0);
    EXPECT_EQ(f.RNKO.str(), "12340007");

    ids.free();
    f = check(name('0', '1', "12340008", "7708"), sound("12340008", "7708"));
    ASSERT_FALSE(lines(f).empty());
    EXPECT_EQ(lines(f)[0], " Сообщение чужое! ");
    EXPECT_EQ(f.LSTYLE01, 1);

    exd->SZNUMFIL = "2";
    ids.free();
    f = check(name('0', '1', "12340008", "7708"), sound("12340008", "7708"));
    EXPECT_EQ(lines(f)[0], " Сообщение чужое. ");
    exd->SZNUMFIL = "0";

    ids.free();
    Queue<qF311TxtMsg> files;
    qF311TxtMsg one;
    one.SZFN = name();
    one.SZBUFF = sound().text();
    files.add(one);
    files.add(one);
    mF311_CheckTextMessages(*exd, files, report, ids, false);
    EXPECT_EQ(files[1].SZERROR.str(), "");
    EXPECT_EQ(lines(files[2]),
              std::vector<std::string>{"Служ.часть файла: Поле ИдФайл = "
                                       "\"IDF4525999_7701_1234520261218000123\" уже есть в "
                                       "списке на отправку "});
    EXPECT_EQ(ids.records(), 1u);
}

// The order of a sent record checks its text message against the record's report date, as
// the check of the form's listing does; a sound one and an XML message print no verdict.
TEST_F(F311Check, TheSentRecordsOrderCarriesTheCheck) {
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    ZN_EXDList f;
    f.szName = "311-П Счета";
    f.lType = 6;
    std::string err;
    const int32_t form = exd->journal().mAdd_EXDList(f, err);
    auto sent = [&](const std::string& file, const std::string& text) {
        const int32_t id = exd->journal().mAdd_EXDSent(form, 1, file, "", 0, "Иванов",
                                                       "20261218100000", "20261218", "1234", "K1");
        exd->journal().mSaveKVTFileInDB_Short(id, 3, text, file);
        Queue<tqFnsRasp> order;
        modules::tax_accounts::mF311_SentOrderEntries(*exd, id, order);
        EXPECT_EQ(order.records(), 1u);
        return order.empty() ? tqFnsRasp{} : order[1];
    };
    const Message faulty = sound().drop("ИдФайл").set("ДатаСооб", "19.12.2026");
    const std::string expected = check(name(), faulty).SZERROR.str();
    ASSERT_NE(expected, "");
    const tqFnsRasp bad = sent(name(), faulty.text());
    EXPECT_EQ(bad.SZCHECK, expected);
    EXPECT_EQ(bad.LLEVEL, 1);
    const tqFnsRasp good = sent(name(), sound().text());
    EXPECT_EQ(good.SZCHECK, "");
    EXPECT_EQ(good.SZACC.str(), account);
    EXPECT_EQ(sent("x.xml", "<?xml version=\"1.0\"?><Файл/>").SZCHECK, "");
}

// Read here from a DOS file: the text is converted, the control sum is that of the bytes as
// they lie on disk (zlib's CRC-32 before its final inversion); through the test tool too.
TEST_F(F311Check, AFileReadHereIsConvertedAndSummedAsItLies) {
    const std::string bytes = cp1251ToCp866(sound().text());
    const auto path = dir / name();
    test::writeFile(path, bytes);
    Queue<qF311TxtMsg> files;
    qF311TxtMsg m;
    m.SZFN = name();
    m.SZFNFULL = path.string();
    files.add(m);
    mF311_CheckTextMessages(*exd, files, report, ids, true);
    EXPECT_EQ(files[1].SZERROR.str(), "");
    EXPECT_EQ(files[1].SZACCNAME.str(), "ООО \"Ромашка\"");
    const std::string crc = test::python("import sys, zlib\n"
                                         "print((~zlib.crc32(open(sys.argv[1], 'rb').read())) & "
                                         "0xffffffff)",
                                         {path.string()});
    EXPECT_EQ(uint32_t(files[1].LCTRLSUM), uint32_t(std::stoul(crc)));

    // The tool reads the same message in the Windows code page and prints its verdict.
    test::writeFile(path, sound().set("ВалСч", "5").text());
    test::writeFile(dir / "tool.ini", "[EXD]\nSZBANKBIC=044525999\nSZBANKREGN=1234\n"
                                      "SZNUMFIL=0\nSZGNI=7701\n");
    test::RunResult r = test::tqtool({"f311-check", "--ini", (dir / "tool.ini").string(), "--date",
                                      "2026-12-18", path.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, name() +
                         "\tA\t0 откр.\t1 первич.\t00000001_100\t000123\t5.01\t"
                         "18.12.2026\tОткрытие\t" +
                         account +
                         "\tООО \"Ромашка\"\t00000001_100\t1234\t20261218\t1\n"
                         "\tИнф.часть файла: Неверное значение Поля: ВалСч \n"
                         "\tИнф.часть файла: несоответствие валют в счете и в поле "
                         "ВалСч \n");
}

} // namespace
} // namespace tq
