// The notification record's XML writer and reader, file names and settings file.
#include "notary/notarius.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "support/hostile_xml.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>
#include <sys/stat.h>

namespace tq {
namespace {

// Checks the notification record on its way to XML and back, through direct calls and through the
// command line tool, along with file names, settings and the text import. The fixture gives each
// test its own temporary folder, a scripted operator that collects message boxes, and a cNotarius
// bound to that folder. Most tests take a filled sample, change one thing in the record or in its
// written text, and then check the return code, the record's kind and the boxes shown. Tests that
// need other settings or no record folder set up their own objects.
class NotaryXml : public ::testing::Test {
protected:
    // INIFILE is set before mInit so that initialisation works with the test's own settings path.
    // SZPATHSAVE is assigned last, so the temporary folder stands whatever mInit leaves in it.
    void SetUp() override {
        n.INIFILE = dir.str() + "/ZN_Notarius.ini";
        n.mInit();
        n.SZPATHSAVE = dir.str() + "/";
    }
    // The example notification written; its text.
    std::string written(const gNotary& rec, std::string* path = nullptr) {
        std::string p;
        // A refused write gives an empty text. Tests that build damaged variants from the result
        // therefore assert first that it is not empty.
        if (n.mNotary2XML(rec, &p) != 1)
            return {};
        if (path)
            *path = p;
        return test::readFile(fs::toPosix(p));
    }
    // Each call builds a new record, so a test may spoil its copy without touching the next one.
    gNotary sample() {
        gNotary r = n.mNewNotary(1);
        cNotarius::mFillSampleNotary(r);
        return r;
    }
    // Members are destroyed in reverse order: the cNotarius goes first, while its folder and the
    // scripted operator still exist.
    test::ScriptedUi ui;
    test::TempDir dir;
    cNotarius n;
};

// The example notification is well-formed UTF-8 XML under its computed name, and the tool reads
// it back and writes the same bytes again.
TEST_F(NotaryXml, TheExampleIsValidUtf8XmlAndSurvivesARoundTrip) {
    test::writeFile(dir / "ZN_Notarius.ini", "[Notarius]\r\n");
    auto made = test::tqtool({"notary-new", "--ini", (dir / "ZN_Notarius.ini").string(),
                              (dir / "out").string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // The name is made of the pledgor's short name, the cleaned contract number and the form. The
    // legal form and quotes are dropped from the organisation's name, and 12/3 becomes 12_3.
    const std::filesystem::path file = dir / "out" / test::utf8(u8"Ромашка_12_3_aUZ1.xml");
    ASSERT_TRUE(std::filesystem::exists(file)) << made.out;
    EXPECT_EQ(test::run({"xmllint", "--noout", file.string()}).exitCode, 0);
    // iconv exits with an error on an invalid UTF-8 sequence, so this proves the encoding apart
    // from the XML check.
    EXPECT_EQ(test::run({"iconv", "-f", "UTF-8", "-t", "UTF-16", file.string()}).exitCode, 0);
    const std::string text = test::readFile(file);
    EXPECT_NE(text.find(test::utf8(u8"<NameFull>ООО \"Ромашка\"</NameFull>")), std::string::npos);
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- "));

    auto read = test::tqtool({"notary-read", file.string()});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_NE(read.out.find("pledgor: Российское юридическое лицо: ООО \"Ромашка\""),
              std::string::npos)
        << read.out;
    EXPECT_NE(read.out.find("contract: 12/3"), std::string::npos);
    EXPECT_NE(read.out.find("property: "), std::string::npos);

    auto again = test::tqtool({"notary-write", file.string(), (dir / "again").string()});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // The second writing goes to another folder and must match byte for byte, so any value the
    // reader lost or changed would show here.
    EXPECT_EQ(test::readFile(dir / "again" / test::utf8(u8"Ромашка_12_3_aUZ1.xml")), text);
}

// What the writer leaves out, writes empty, escapes, and what it refuses to write.
TEST_F(NotaryXml, TheWriterLeavesOutEmptyPartsAndRefusesWhatItCannotBuild) {
    gNotary r = sample();
    gFormUZ1& f = r.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1;
    // One value covers two rules: the ampersand and angle brackets are escaped, and the trailing
    // blanks are cut off.
    f.GPLEDGECONTRACT.SZNAME = "Договор & <залога>   ";
    // A value of blanks alone counts as empty, so its element is left out altogether.
    f.GPLEDGECONTRACT.SZTERMOFCONTRACT = "   ";
    r.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONNOTARYADDRESS.SZNOTARYNAME = "Петров";
    std::string t = cp1251ToUtf8(utf8ToCp1251(written(r)));
    EXPECT_NE(t.find(test::utf8(u8"<Name>Договор &amp; &lt;залога&gt;</Name>")), std::string::npos);
    EXPECT_EQ(t.find("TermOfContract"), std::string::npos);
    EXPECT_EQ(t.find("NotificationNotaryAddress"), std::string::npos); // no NotaryID
    // The element Pledgee occurs twice, one inside the other, and each level is indented by one
    // more space: 3, 4, then 5.
    EXPECT_NE(t.find("   <Pledgee>\r\n    <Pledgee>\r\n     <Organization>"), std::string::npos);

    // An emptied list and an absent list are different states. free() keeps the list with no rows,
    // which writes an empty PersonalProperties element, while reset() removes the list itself.
    // Pledgors is written as an empty element even when its list is absent.
    f.PQPERSONALPROPERTY->free();
    f.PQPLEDGOR.reset();
    t = written(r);
    EXPECT_NE(t.find("   <PersonalProperties>\r\n   </PersonalProperties>\r\n"), std::string::npos);
    EXPECT_NE(t.find("   <Pledgors>\r\n   </Pledgors>\r\n"), std::string::npos);
    // With the list absent and not merely empty, the PersonalProperties element disappears.
    f.PQPERSONALPROPERTY.reset();
    EXPECT_EQ(written(r).find("PersonalProperties"), std::string::npos);

    // A part the writer cannot build: the operator is told, and no file is written.
    struct Case {
        const char* name;
        // Damages one field of a fresh sample; the field says below holds the text the operator
        // must then see.
        void (*spoil)(gNotary&);
        const char* says;
    } cases[] = {
        {"private-person applicant",
         [](gNotary& x) { x.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1.GNOTIFICATIONAPPLICANT.LTYPE = 2; },
         "gPrivatePersonNA  Заглушка"},
        {"attorney of no kind",
         [](gNotary& x) { x.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1.GNOTIFICATIONAPPLICANT.GATTORNEY.LTYPE = 0; },
         "Недопустимо pgAttorney.lType = 0"},
        {"pledgor of no kind",
         [](gNotary& x) { (*x.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1.PQPLEDGOR)[1].LTYPE = 7; },
         "Недопустимо pgPledgors.pqPledgor.lType = 7"},
        // Without a contract number nothing cleans the pledgor's name out of the file name.
        {"pledgor whose name leaves the folder",
         [](gNotary& x) {
             gFormUZ1& f = x.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1;
             (*f.PQPLEDGOR)[1].GORGANIZATION.GRUSSIANORGANIZATION.SZNAMEFULL = "../../outside/x";
             // With the number gone, the file name is the pledgor's name followed by _aUZ1, so the
             // two steps up survive into the path and the writer itself has to refuse it.
             f.GPLEDGECONTRACT.SZNUMBER.clear();
         },
         "Недопустимое имя файла уведомления: ../../outside/x_aUZ1.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gNotary bad = sample();
        c.spoil(bad);
        // Boxes pile up across cases, so they are cleared here for the count of one box below to
        // hold for this case alone.
        ui.clear();
        ui.allowAll();
        (void)fs::removeFile(dir.str() + "/" + cNotarius::mMakeFileName(bad) + ".xml");
        std::string path;
        EXPECT_EQ(n.mNotary2XML(bad, &path), 0);
        // Earlier writes in this test can leave a file under the same name as a case. It is
        // removed before the attempt, so a file found here could only come from the refused write.
        EXPECT_TRUE(path.empty() || !fs::exists(path)) << path;
        EXPECT_FALSE(fs::exists(dir.str() + "/../../outside"));
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0].caption, "Уведомление не записано");
        EXPECT_NE(ui.boxes()[0].text.find(c.says), std::string::npos) << ui.transcript();
        // What was found wrong follows the Russian sentence.
        if (std::string_view(c.says).starts_with("Недопустимое имя") == false) {
            // The double bar separates the sentence for the operator from the details. The file
            // name refusal is held just to containing its text, so it is left out of this check.
            EXPECT_NE(ui.boxes()[0].text.find("||Подробности: " + std::string(c.says)),
                      std::string::npos)
                << ui.transcript();
        }
    }
}

// A notification of another program read and written again keeps its default namespace and
// gets no representative it did not have; a registration certificate reads with its
// notification inside.
TEST_F(NotaryXml, TheReaderKeepsTheNamespaceAndAnAbsentAttorney) {
    // The text differs from the writer's own style on purpose: a byte order mark, bare LF line
    // ends, the default namespace after other attributes, an empty Pledgee and a name of 3000
    // characters.
    const std::string doc =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<PledgeNotificationToNotary xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "version=\"2.3\" xmlns=\"http://example.org/types/2.3\">\n"
        " <NotificationId>ID-1</NotificationId>\n"
        " <NotificationData version=\"2.3\"><FormUZ1>\n"
        "  <Pledgors><Pledgor><PrivatePerson><NameForeign><Last>Smith</Last><First>John</First>"
        "</NameForeign><PersonAddress><AddressForeign><CountryCode>US</CountryCode>"
        "<Country>USA</Country><Address>NY</Address></AddressForeign></PersonAddress>"
        "<Email>j@x.us</Email></PrivatePerson></Pledgor></Pledgors>\n"
        "  <Pledgee/>\n"
        "  <PledgeContract><Number>5/7</Number><Name>" + std::string(3000, 'x') + "</Name>"
        "</PledgeContract>\n"
        "  <NotificationApplicant><Role>2</Role><Organization><NameFull>"
        "&quot;Bank&quot; &amp; Co</NameFull></Organization></NotificationApplicant>\n"
        " </FormUZ1></NotificationData>\n"
        "</PledgeNotificationToNotary>\n";
    gNotary r;
    ASSERT_EQ(n.mBuff2gNotary(doc, r), 0);
    EXPECT_EQ(ui.boxes().size(), 0u) << ui.transcript();
    ASSERT_EQ(r.LTYPE, 1);
    const gPledgeNotificationToNotary& p = r.GPLEDGENOTIFICATIONTONOTARY;
    EXPECT_EQ(p.SZXMLNS.str(), "http://example.org/types/2.3");
    EXPECT_EQ(p.SZXMLNS_XSI.str(), "http://www.w3.org/2001/XMLSchema-instance");
    const gFormUZ1& f = p.GNOTIFICATIONDATA.GFORMUZ1;
    ASSERT_TRUE(f.PQPLEDGOR && f.PQPLEDGOR->records() == 1);
    const tqParty& who = (*f.PQPLEDGOR)[1];
    // The kind follows from the element found: NameForeign sets the name's kind to 2, and
    // AddressForeign does the same for the address.
    EXPECT_EQ(who.GPRIVATEPERSON.LTYPE, 2);
    // Last and first name are each followed by a blank, so the joined name ends in one when there
    // is no further part.
    EXPECT_EQ(who.SZNAME.str(), "Smith John ");
    EXPECT_EQ(who.GPRIVATEPERSON.GPERSONADDRESS.LTYPE, 2);
    EXPECT_EQ(who.GPRIVATEPERSON.SZEMAIL.str(), "j@x.us");
    EXPECT_EQ(f.GPLEDGECONTRACT.SZNAME.size(), 3000u);
    EXPECT_EQ(f.GNOTIFICATIONAPPLICANT.GORGANIZATION.SZNAMEFULL.str(), "\"Bank\" & Co");
    EXPECT_EQ(f.GNOTIFICATIONAPPLICANT.SZROLEDESC.str(), "Залогодержатель(Банк)");
    // The applicant has no Attorney element. The reader records that in this flag, and the writer
    // must then leave the element out again.
    EXPECT_EQ(f.GNOTIFICATIONAPPLICANT.FSKIPATTORNEY, 1);
    // For a private person the file name takes the last name alone, and 5/7 becomes 5_7.
    EXPECT_EQ(cNotarius::mMakeFileName(r), "Smith_5_7_aUZ1");

    const std::string again = written(r);
    EXPECT_NE(again.find("xmlns=\"http://example.org/types/2.3\""), std::string::npos) << again;
    EXPECT_EQ(again.find("Attorney"), std::string::npos);
    EXPECT_NE(again.find("<NameForeign>"), std::string::npos);

    const std::string cert =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RegistrationCertificate version=\"2.3\">"
        "<RegistrationCertificateId>C1</RegistrationCertificateId>"
        "<RegistrationCertificateData><NotificationReferenceNumber>2026-001</"
        "NotificationReferenceNumber><RegistrationTime>2026-03-02T10:00:00</RegistrationTime>"
        "<NotificationData><FormUP1><CreationReferenceNumber>2020-77</CreationReferenceNumber>"
        "</FormUP1></NotificationData></RegistrationCertificateData>"
        "<RegistrationCertificateNotaryData><IssuePlace>" + std::string(254, 'p') +
        "</IssuePlace><Recovered>x</Recovered><Unknown/></RegistrationCertificateNotaryData>"
        "</RegistrationCertificate>";
    // The unknown element raises a box, which has to be answered for the reading to go on.
    ui.allowAll();
    // The record still holds the notification read before. Its kind must change from 1 to 2, so
    // the second reading replaces the first.
    ASSERT_EQ(n.mBuff2gNotary(cert, r), 0);
    EXPECT_EQ(r.LTYPE, 2);
    EXPECT_EQ(r.GREGISTRATIONCERTIFICATE.GREGISTRATIONCERTIFICATEDATA.SZNOTIFICATIONREFERENCENUMBER.str(),
              "2026-001");
    EXPECT_EQ(r.GREGISTRATIONCERTIFICATE.GREGISTRATIONCERTIFICATENOTARYDATA.SZISSUEPLACE.size(), 254u);
    // A certificate with no contract is named by its form and creation reference number, with _R
    // added at the end.
    EXPECT_EQ(cNotarius::mMakeFileName(r), "aUP1_2020-77_R");
    // One box in all: the unknown element is reported, while the place name of 254 characters is
    // taken without a warning.
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].caption, "Чтение файла нотариуса");
    EXPECT_EQ(ui.boxes()[0].text,
              "В файле нотариуса есть элемент, который программа не читает: он пропущен, чтение "
              "продолжается.||Подробности: RegistrationCertificateNotaryData Тэг не "
              "обрабатывается Unknown");
}

// A notification is read whole or not at all: each damaged form of the example, and one with
// its contract number twice, leaves the record empty with -1, and notary-read fails on it.
TEST_F(NotaryXml, DamagedNotificationsAreRefusedWhole) {
    const std::string valid = written(sample());
    ASSERT_FALSE(valid.empty());
    gNotary r;
    // The undamaged text must be readable first; otherwise the refusals below would prove nothing
    // about the damage.
    ASSERT_EQ(n.mBuff2gNotary(valid, r), 0);
    ASSERT_EQ(r.LTYPE, 1);
    auto cases = test::hostileVariants(valid);
    std::string twice = valid;
    const std::size_t number = twice.find("<Number>");
    ASSERT_NE(number, std::string::npos);
    // The second number goes in front of the first, so the text stays well-formed XML and has to
    // be refused for its content.
    cases.push_back({"two contract numbers", twice.insert(number, "<Number>9/9</Number>")});
    for (const test::HostileCase& c : cases) {
        // The target starts out filled, so an empty record afterwards shows that the failed
        // reading cleared it and did not just leave it alone.
        gNotary bad = sample();
        EXPECT_EQ(n.mBuff2gNotary(c.text, bad), -1) << c.name;
        EXPECT_EQ(bad.LTYPE, 0) << c.name;
        EXPECT_EQ(bad.data(), nullptr) << c.name;
        test::writeFile(dir / "bad.xml", c.text);
        const auto read = test::tqtool({"notary-read", (dir / "bad.xml").string()});
        EXPECT_NE(read.exitCode, 0) << c.name;
        // Nothing may reach standard output before the failure, so a caller of the tool gets no
        // partial notification.
        EXPECT_TRUE(read.out.empty()) << c.name << read.out;
    }
    // The refusals are reported through the return code alone, with no box for the operator.
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

// Every value is held to its format when read: an organisation's INN and OGRN of their length
// with their control digits, a region code of two digits, dates yyyy-mm-dd that exist, and no
// value longer than its field; such a notification is refused whole, naming the field.
TEST_F(NotaryXml, ValuesOutOfTheirFormatRefuseTheNotification) {
    const std::string valid = written(sample());
    ASSERT_FALSE(valid.empty());
    gNotary ok;
    ASSERT_EQ(n.mBuff2gNotary(valid, ok), 0);
    struct Case {
        std::string from, to;
    };
    // The control digits can be checked by hand. The first nine digits of the INN, weighted 2 4 10
    // 3 5 9 4 6 8, add up to 176, which leaves 0 when divided by 11, so the tenth digit is 0 and 1
    // is wrong. For the OGRN, 102770013219 leaves 5 when divided by 11, so a final 6 is wrong. The
    // shortened values fail by length, and 2026-02-30 has the right shape but is no real day.
    const std::vector<Case> cases = {
        {"<INN>7701234560</INN>", "<INN>7701234561</INN>"},
        {"<INN>7701234560</INN>", "<INN>770123456</INN>"},
        {"<OGRN>1027700132195</OGRN>", "<OGRN>1027700132196</OGRN>"},
        {"<OGRN>1027700132195</OGRN>", "<OGRN>102770013219</OGRN>"},
        {"<RegionCode>77</RegionCode>", "<RegionCode>7X</RegionCode>"},
        {"<Date>2026-03-02</Date>", "<Date>2026-02-30</Date>"},
        {"<Date>2026-03-02</Date>", "<Date>1x2x2019</Date>"},
        {"<BirthDate>1980-01-15</BirthDate>", "<BirthDate>15.01.1980</BirthDate>"},
        {"<Last>", "<Last>" + std::string(300, 'L')},
    };
    for (const Case& c : cases) {
        std::string t = valid;
        const std::size_t at = t.find(c.from);
        // A case whose text is missing from the sample would change nothing, so it stops the test
        // here.
        ASSERT_NE(at, std::string::npos) << c.from;
        t.replace(at, c.from.size(), c.to);
        gNotary bad = sample();
        EXPECT_EQ(n.mBuff2gNotary(t, bad), -1) << c.to;
        EXPECT_EQ(bad.LTYPE, 0) << c.to;
        EXPECT_EQ(bad.data(), nullptr) << c.to;
    }
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
}

// Mutations of the example: the reader never takes one that is not well-formed XML.
TEST_F(NotaryXml, MutatedNotificationsAreNeverTakenWhenNotWellFormed) {
    ui.allowAll();
    const test::FuzzFigures f =
        test::fuzzXml(written(sample()), 3000, 23, [&](const std::string& t) {
            gNotary r;
            // A reading counts as accepted when it returns 0 and also leaves a kind in the record;
            // a 0 with an empty record is not a success.
            return n.mBuff2gNotary(t, r) == 0 && r.LTYPE != 0;
        });
    EXPECT_EQ(f.rounds, 3000);
    // Without this check a reader that refused every mutation would pass, since it could have no
    // false successes.
    EXPECT_GT(f.accepted, 0);
    EXPECT_EQ(f.falseSuccesses, 0) << f.firstFalse;
    RecordProperty("accepted", f.accepted);
}

TEST(NotaryNames, ShortOrganisationNamesAndCleanFileNames) {
    // Dropping the legal form also removes the quotes, even when the closing one is missing. A
    // name with no legal form stays as it is.
    struct {
        const char* in;
        const char* out;
    } shortNames[] = {{"ЗАO Альфа", "Альфа"},
                      {"ООО \"Бета\"", "Бета"},
                      {"Гамма", "Гамма"},
                      {"АО \"Дельта", "Дельта"},
                      {"OOO Latin", "Latin"}};
    for (const auto& c : shortNames)
        EXPECT_EQ(cNotarius::mShortOrgName(c.in), c.out) << c.in;
    // The byte B9 is the numero sign in cp1251. It and the blank after it vanish, while the slash
    // becomes an underscore.
    EXPECT_EQ(cNotarius::mCleanFileName("\xB9 5/7"), "5_7");
    EXPECT_EQ(cNotarius::mCleanFileName("a\"b'c\\d?e*f"), "a_b_c_d_e_f");
    // CR and LF give one underscore each, and the colon and the blank are kept.
    EXPECT_EQ(cNotarius::mCleanFileName("x\r\nBcc: y"), "x__Bcc: y");

    gNotary up;
    up.LTYPE = 1;
    gNotificationData& d = up.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA;
    d.LTYPE = 2;
    d.GFORMUP1.SZCREATIONREFERENCENUMBER = "2019-123";
    d.GFORMUP1.SZCLIENT = "Иванов";
    // A client without a contract is not used in the name; the creation reference number takes its
    // place. Once a contract is set below, client and contract form the name instead.
    EXPECT_EQ(cNotarius::mMakeFileName(up), "aUP1_2019-123");
    d.GFORMUP1.SZCONTRACT = "K-1";
    EXPECT_EQ(cNotarius::mMakeFileName(up), "Иванов_K-1_aUP1");
    d.LTYPE = 1; // no pledgor list
    d.GFORMUZ1.GPLEDGECONTRACT.SZNUMBER = "9";
    // With no pledgor list the name part is empty, but its underscore remains.
    EXPECT_EQ(cNotarius::mMakeFileName(up), "_9_aUZ1");
}

// The template takes from a shown notification only what the bank's next notifications start
// from: a foreign first pledgee, a foreign name or address of the representative and an
// applicant that is no organisation leave their keys as they were, and the bank's own NAA_Skip
// is never written.
TEST_F(NotaryXml, TheTemplateKeepsWhatTheShownNotificationDoesNotHold) {
    // These values are stored first, so that a key which is wrongly overwritten can be told from
    // one left alone.
    for (auto [k, v] : {std::pair{"Pledgee_RO_NameFull", "АО Банк"}, {"NARO_NameFull", "АО Банк"},
                        {"NAA_RFIO_Last", "Сидоров"}, {"NAA_FIO_PA_City", "Москва"},
                        {"NAA_Skip", "0"}})
        ASSERT_EQ(n.mPutINI(k, v), 0);
    gNotary r = n.mNewNotary(1);
    gPledgeNotificationToNotary& pn = r.GPLEDGENOTIFICATIONTONOTARY;
    gFormUZ1& f = pn.GNOTIFICATIONDATA.GFORMUZ1;
    tqParty foreign;
    foreign.LTYPE = 1;
    foreign.GORGANIZATION.LTYPE = 2;
    // The Russian part is filled although the kind says foreign. Saving has to go by the kind, or
    // this name would replace the bank's own.
    foreign.GORGANIZATION.GRUSSIANORGANIZATION.SZNAMEFULL = "Foreign Ltd";
    f.PQPLEDGEE.emplace();
    f.PQPLEDGEE->add(foreign);
    gNotificationApplicant& a = f.GNOTIFICATIONAPPLICANT;
    // The same trap for the applicant: kind 2 is no organisation, so the organisation name set
    // next must not reach NARO_NameFull.
    a.LTYPE = 2;
    a.GORGANIZATION.SZNAMEFULL = "Не организация";
    a.FSKIPATTORNEY = 1;
    a.GATTORNEY.LTYPE = 2;
    a.GATTORNEY.GNAME.SZLAST = "Smith";
    // The birth date does not depend on whether the name is Russian or foreign, so it is saved
    // although the names are not.
    a.GATTORNEY.SZBIRTHDATE = "1980-01-15";
    a.GATTORNEY.GPERSONADDRESS.LTYPE = 2;
    a.GATTORNEY.GPERSONADDRESS.GADDRESSRF.SZCITY = "London";
    pn.GNOTIFICATIONNOTARYADDRESS.SZNOTARYNAME = "Нотариусу Н.Н.";
    ASSERT_EQ(n.mSaveCommonFields(pn), 0);
    // The first five keys must still hold the values stored at the start; the last two, the birth
    // date and the notary's name, must come from the shown notification.
    const struct {
        const char* key;
        const char* value;
    } kept[] = {{"Pledgee_RO_NameFull", "АО Банк"}, {"NARO_NameFull", "АО Банк"},
                {"NAA_RFIO_Last", "Сидоров"},       {"NAA_FIO_PA_City", "Москва"},
                {"NAA_Skip", "0"},                  {"NAA_FIO_BirthDate", "1980-01-15"},
                {"NotaryName", "Нотариусу Н.Н."}};
    for (const auto& k : kept)
        EXPECT_EQ(n.mGetINI(k.key), k.value) << k.key;
}

// The settings file holds the representative's personal data: its owner alone may read it.
TEST_F(NotaryXml, TheSettingsFileIsTheOwnersOnly) {
    ASSERT_EQ(n.mPutINI("NAA_FIO_PD_SeriesNumber", "4510 123456"), 0);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "ZN_Notarius.ini").c_str(), &st), 0);
    // st_mode also carries the file type, so the mask leaves the nine permission bits: reading and
    // writing for the owner, nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(n.mGetINI("NAA_FIO_PD_SeriesNumber"), "4510 123456");
    EXPECT_EQ(n.QDOCTYPES.records(), 28u);
    EXPECT_EQ(n.QDOCTYPES[11].NAME.size(), 83u);
}

} // namespace
} // namespace tq

namespace tq {
namespace {

// The core banking system's text file: records, sections and key lines into notifications
// completed from the settings' template.
TEST(NotaryTextImport, KeyLinesFillTheSectionTheyFollow) {
    test::ScriptedUi ui;
    test::TempDir dir;
    cNotarius n;
    n.INIFILE = dir.str() + "/ZN_Notarius.ini";
    // The settings are written before mInit runs; their pledgee, applicant and representative must
    // later appear in an imported record whose text names none of them.
    test::writeFile(n.INIFILE.str(),
                    "[Notarius]\r\nPledgee_RO_NameFull=АО Банк\r\nNARO_NameFull=АО Банк\r\n"
                    "NARO_URN=1027700000001\r\nNAA_RFIO_Last=Иванов\r\nNAA_FIO_PA_Reg=true\r\n");
    n.mInit();
    n.SZFNIMPORT = dir.str() + "/import.txt";
    // A FormUZ1 line opens a record, and a section line decides where the keys after it go. The
    // first two Number lines stand before a record and before a section, so neither value may show
    // up later.
    test::writeFile(n.SZFNIMPORT.str(),
                    "Number=lost\r\n"
                    "FormUZ1\r\n"
                    "Number=before any section\r\n"
                    "PledgeContract\r\n"
                    "Number  =  12/3  \r\n"
                    "Name=Договор = залога\r\n"
                    "PersonalProperty.VehicleProperty\r\n"
                    "VIN=VIN1\r\n"
                    "PersonalProperty.VehicleProperty\r\n"
                    "VIN=VIN2\r\n"
                    "Pledgor.Organization\r\n"
                    "RussianOrganization.NameFull=ООО \"Ромашка\"\r\n"
                    "ForeignOrganization.INN=ignored\r\n"
                    " RussianOrganization.INN=unknown key\r\n"
                    "FormUZ1\r\n"
                    "PledgeContract\r\n"
                    "Number=7\r\n"
                    "Pledgor.PrivatePerson\r\n"
                    "Name.Last=Петров\r\n"
                    "NameForeign.First=ignored\r\n"
                    "PersonAddress.AddressRF.City=Тула\r\n");
    Queue<tqImportTXT> list;
    ASSERT_EQ(n.mImportTXT(list), 2);
    const gFormUZ1& a = list[1].GNOTARY.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1;
    EXPECT_EQ(a.GPLEDGECONTRACT.SZNUMBER.str(), "12/3");
    // The line is split at its first equals sign, so the second one stays in the value. Blanks
    // around the sign and at the end are cut, as the number above shows.
    EXPECT_EQ(a.GPLEDGECONTRACT.SZNAME.str(), "Договор = залога");
    // Each repeated section line starts a new row, so VIN2 does not overwrite VIN1.
    ASSERT_EQ(a.PQPERSONALPROPERTY->records(), 2u);
    EXPECT_EQ((*a.PQPERSONALPROPERTY)[2].SZID.str(), "VIN2");
    const tqParty& org = (*a.PQPLEDGOR)[1];
    EXPECT_EQ(org.GORGANIZATION.LTYPE, 1);
    // The first key made this a Russian organisation, so the foreign key after it is ignored and
    // does not switch the kind.
    EXPECT_TRUE(org.GORGANIZATION.GFOREIGNORGANIZATION.SZINN.empty());
    // The key with a blank in front is not recognised, so its value is dropped and the field stays
    // empty.
    EXPECT_TRUE(org.GORGANIZATION.GRUSSIANORGANIZATION.SZINN.empty());
    // The description is the computed file name without its extension.
    EXPECT_EQ(list[1].SZDESC.str(), "Ромашка_12_3_aUZ1");
    EXPECT_EQ((*a.PQPLEDGEE)[1].SZNAME.str(), "АО Банк");
    EXPECT_EQ(a.GNOTIFICATIONAPPLICANT.GATTORNEY.GNAME.SZLAST.str(), "Иванов");
    const gFormUZ1& b = list[2].GNOTARY.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1;
    const gPartyPrivatePerson& p = (*b.PQPLEDGOR)[1].GPRIVATEPERSON;
    EXPECT_EQ(p.LTYPE, 1);
    EXPECT_EQ(p.GNAME.SZLAST.str(), "Петров");
    // The foreign first name is ignored after a Russian last name, so the two kinds are not mixed
    // in one person.
    EXPECT_TRUE(p.GNAME.SZFIRST.empty());
    // No line states the kind of the address; the AddressRF part of the key sets it to 1.
    EXPECT_EQ(p.GPERSONADDRESS.LTYPE, 1);
    EXPECT_EQ(list[2].SZDESC.str(), "Петров_7_aUZ1");

    // Both write as complete notifications.
    n.SZPATHSAVE = dir.str() + "/";
    EXPECT_EQ(n.mNotary2XML(list[1].GNOTARY), 1) << ui.transcript();

    (void)fs::removeFile(n.SZFNIMPORT.view());
    ui.on("", "Файл не найден", BtnOk);
    // A missing import file shows one box and returns -1, which a caller can tell from a count of
    // records.
    EXPECT_EQ(n.mImportTXT(list), -1);
}

} // namespace
} // namespace tq
