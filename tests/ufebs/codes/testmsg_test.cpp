// The builders of the window "Создание запроса" without the window: the test payment packet from
// a list of test banks (xmllint; sums, counts and account keys checked by Python), numbers that
// stay distinct across runs, the ED243 and ED373 texts read back by ElementTree, the probe's UTC
// time, protection codes under VZ 3, and every test builder refused off the test circuit.
#include "platform/clock.h"
#include "platform/fs.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/codes/testmsg/request_form.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// A bank directory of three banks (the bank's own first), the settings and an empty day.
struct Bank {
    Bank() {
        test::writeFile(dir / "bnk.csv",
                        "NEWNUM,NAMEP,KSNP,NAMEN,TNP,NNP,TELEF,REGN,RKC\n"
                        "044525999,OWN BANK,30101810000000000999,OWN,1,MOSCOW,,1,\n"
                        "044525111,BANK ONE,30101810000000000111,ONE,1,MOSCOW,,2,\n"
                        "044525222,BANK TWO,30101810000000000222,TWO,1,TULA,,3,\n");
        const auto r = test::tqtool(
            {"dbf-from-csv", (dir / "bnk.csv").string(), (dir / "bnkseek.dbf").string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        test::writeFile(ini(), "[UFEBC]\r\nPathMask=" + dir.str() +
                                   "/w/vpГГММ/ДД/\r\nPathMask_Test=" + dir.str() +
                                   "/t/vpГГММ/ДД/\r\nFileMask=*.xml\r\nBIC=044525999\r\n"
                                   "[SpravMFO]\r\nBnkSeek=" +
                                   dir.str() + "/bnkseek.dbf\r\n");
        fsys::create_directories(dir / "w" / "vp2603" / "05");
        fsys::create_directories(dir / "t" / "vp2603" / "05");
        test::writeFile(dir / "BIC_Test.lst",
                        "044525999\r\n044525111 40702810900000000001\r\n   \r\n044525222\r\n"
                        "044525111 40702810000000000099\r\n");
    }
    std::string ini() const { return (dir / "zn_UFEBC.ini").string(); }
    std::vector<std::string> args(const char* builder, bool testCircuit) const {
        std::vector<std::string> a = {
            "ufebs-testmsg", builder,      "--ini",  ini(),
            "--date",        "2026-03-05", "--list", (dir / "BIC_Test.lst").string()};
        if (testCircuit)
            a.push_back("--test");
        return a;
    }
    std::size_t files(const char* circuit) const {
        return static_cast<std::size_t>(
            std::distance(fsys::directory_iterator(dir / circuit / "vp2603" / "05"), {}));
    }
    test::TempDir dir;
};

std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);)
        if (!l.empty())
            out.push_back(l);
    return out;
}

// Python over a packet file: "quantity sum itemsum keysok" then every EDNo of the file.
const char* kPacketCheck = R"(
import sys, xml.etree.ElementTree as ET
ns = '{urn:cbr-ru:ed:v2.0}'
root = ET.parse(sys.argv[1]).getroot()
items = root.findall(ns + 'ED101')
def key_ok(acc, bic):
    s = bic[-3:] + acc
    w = [7, 1, 3] * 8
    return len(acc) == 20 and sum(int(c) * w[i] % 10 for i, c in enumerate(s)) % 10 == 0
ok = all(key_ok(e.find(ns + side).get('PersonalAcc'), e.find(ns + side + '/' + ns + 'Bank').get('BIC'))
         for e in items for side in ('Payer', 'Payee'))
print(root.get('EDQuantity'), root.get('Sum'), len(items), sum(int(e.get('Sum')) for e in items), ok)
print(' '.join([root.get('EDNo')] + [e.get('EDNo') for e in items]))
)";

TEST(TestMessages, PacketOfTestPaymentsIsWellFormedAndItsNumbersStayDistinct) {
    if (!test::haveProgram("xmllint"))
        GTEST_SKIP() << "xmllint";
    Bank b;
    std::set<std::string> numbers;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        auto a = b.args("packet", true);
        a.insert(a.end(), {"--sum", "150"});
        const auto r = test::tqtool(a);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::vector<std::string> written = lines(r.out);
        ASSERT_EQ(written.size(), 1u) << r.out;
        EXPECT_NE(written[0].find("_PacketEPD_"), std::string::npos) << written[0];
        const auto lint = test::run({"xmllint", "--noout", written[0]});
        EXPECT_EQ(lint.exitCode, 0) << lint.err;
        const auto py = test::run({"/usr/bin/python3", "-c", kPacketCheck, written[0]});
        ASSERT_EQ(py.exitCode, 0) << py.err;
        const std::vector<std::string> out = lines(py.out);
        ASSERT_EQ(out.size(), 2u) << py.out;
        // The bank's own row is left out; 150 kopecks per item.
        EXPECT_EQ(out[0], "2 300 2 300 True");
        std::istringstream nos(out[1]);
        for (std::string no; nos >> no;)
            EXPECT_TRUE(numbers.insert(no).second) << "EDNo " << no << " used twice";
    }
    EXPECT_EQ(numbers.size(), 6u);
}

// The ED243 text of each request code and the ED373 text, with values that must be escaped,
// read back by ElementTree.
TEST(TestMessages, RequestTextsAreWellFormedWhateverTheValues) {
    test::TempDir dir;
    const std::string name = "ООО <Клиент> & \"Сын\"";
    struct Case {
        const char* code;
        std::string expect; // python's view: code, name, acc, sum, mask fields
    };
    const std::vector<Case> cases = {
        {"03", "03|" + test::utf8(u8"ООО <Клиент> & \"Сын\"") + "|4070<&\"|12345|"},
        {"06", "06|" + test::utf8(u8"ООО <Клиент> & \"Сын\"") + "|4070<&\"|12345|"},
        {"08", "08|None|None|None|Field60,Field110"},
    };
    const char* read = R"(
import sys, xml.etree.ElementTree as ET
sys.stdout.reconfigure(encoding='utf-8')
ns = '{urn:cbr-ru:ed:v2.0}'
r = ET.parse(sys.argv[1]).getroot()
i = r.find(ns + 'EDDefineRequestInfo')
n = i.find(ns + 'Name') if i is not None else None
m = i.find(ns + 'FieldQueryMask') if i is not None else None
print('|'.join([r.get('EDDefineRequestCode'), str(n.text if n is not None else None),
                str(i.get('Acc') if i is not None else None), str(i.get('Sum') if i is not None else None),
                ','.join(sorted(m.keys(), key=lambda k: int(k[5:]))) if m is not None else '']))
print(r.find(ns + 'OriginalEPD').get('EDAuthor'))
)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        gED243 r;
        r.EDNO = 7;
        r.EDDATE = dateFromYmd(2026, 3, 5);
        r.EDAUTHOR = "4525999000";
        r.EDDEFINEREQUESTCODE = c.code;
        r.GORIGINALEPD.EDNO = 5;
        r.GORIGINALEPD.EDDATE = r.EDDATE;
        r.GORIGINALEPD.EDAUTHOR = "45&<\"";
        r.GEDDEFINEREQUESTINFO.NAME = name;
        r.GEDDEFINEREQUESTINFO.ACC = "4070<&\"";
        r.GEDDEFINEREQUESTINFO.SUM.v = 12345;
        r.GEDDEFINEREQUESTINFO.GFIELDQUERYMASK.FIELD60 = "1";
        r.GEDDEFINEREQUESTINFO.GFIELDQUERYMASK.FIELD110 = "1";
        const fsys::path f = dir / (std::string("ED243_") + c.code + ".xml");
        test::writeFile(f, RequestForm::ed243Text(r));
        const auto py = test::run({"/usr/bin/python3", "-c", read, f.string()});
        ASSERT_EQ(py.exitCode, 0) << py.err << test::readFile(f);
        EXPECT_EQ(lines(py.out), (std::vector<std::string>{c.expect, "45&<\""}));
    }

    // ED373: escaped values; with the defaults only EDReceiver, DictionRequest and MemberType
    // beside the identity.
    const char* attrs = R"(
import sys, xml.etree.ElementTree as ET
sys.stdout.reconfigure(encoding='utf-8')
r = ET.parse(sys.argv[1]).getroot()
print(','.join(sorted(r.keys())))
print(r.get('OURBIC', ''))
)";
    gED373 e;
    e.EDNO = 9;
    e.EDDATE = dateFromYmd(2026, 3, 5);
    e.EDAUTHOR = "4525999000";
    e.EDRECEIVER = "4583001999";
    e.DICTIONREQUEST = "1";
    e.MEMBERTYPE = "4";
    const fsys::path plain = dir / "ED373.xml";
    test::writeFile(plain, RequestForm::ed373Text(e));
    auto py = test::run({"/usr/bin/python3", "-c", attrs, plain.string()});
    ASSERT_EQ(py.exitCode, 0) << py.err;
    EXPECT_EQ(lines(py.out), (std::vector<std::string>{
                                 "DictionRequest,EDAuthor,EDDate,EDNo,EDReceiver,MemberType"}));
    e.OURBIC = "04<&\"";
    test::writeFile(plain, RequestForm::ed373Text(e));
    py = test::run({"/usr/bin/python3", "-c", attrs, plain.string()});
    ASSERT_EQ(py.exitCode, 0) << py.err;
    EXPECT_EQ(lines(py.out),
              (std::vector<std::string>{
                  "DictionRequest,EDAuthor,EDDate,EDNo,EDReceiver,MemberType,OURBIC", "04<&\""}));
}

// The probe made at 10:00 Moscow time carries 07:00:00Z; the ED373 of the tab is the text above.
TEST(TestMessages, ToolMakesTheProbeInUTCAndTheParticipantRequest) {
    Bank b;
    auto r = test::run({"/usr/bin/env", "TZ=Europe/Moscow", test::tqtoolPath(), "ufebs-testmsg",
                        "ED999", "--ini", b.ini(), "--date", "2026-03-05", "--time", "10:00:00"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> written = lines(r.out);
    ASSERT_EQ(written.size(), 1u) << r.out;
    std::string text = test::readFile(written[0]);
    EXPECT_NE(text.find("CreationDateTime=\"2026-03-05T07:00:00Z\""), std::string::npos) << text;

    r = test::tqtool(b.args("ED373", false));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    written = lines(r.out);
    ASSERT_EQ(written.size(), 1u) << r.out;
    text = test::readFile(written[0]);
    EXPECT_NE(text.find("   EDReceiver=\"4583001999\"\r\n   DictionRequest=\"1\"\r\n   "
                        "MemberType=\"4\"\r\n/>"),
              std::string::npos)
        << text;
    // The number of the first message is taken now: the next one gets another.
    r = test::tqtool(b.args("ED373", false));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(lines(r.out).size(), 1u);
    EXPECT_NE(lines(r.out)[0], written[0]);
}

// A control character typed into a tab's value: the builder refuses the message naming the
// field, and nothing is written.
TEST(TestMessages, AControlCharacterInAValueIsRefusedWithItsFieldNamed) {
    Bank b;
    struct Case {
        const char* type;
        const char* set;
        const char* field;
    };
    for (const Case& c : {Case{"ED373", "TUCode=4\x0B", "TUCode: ED373"},
                          Case{"ED204", "Code=1\x0B", "Code: ED204"},
                          Case{"ED373", "EDReceiver=458\x0B" "3001999", "EDReceiver: ED373"}}) {
        SCOPED_TRACE(c.set);
        auto a = b.args(c.type, false);
        a.insert(a.end(), {"--set", c.set});
        const auto r = test::tqtool(a);
        EXPECT_NE(r.exitCode, 0) << r.out;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(test::utf8(u8"Неверное значение поля ") + c.field), std::string::npos)
            << r.err;
    }
    EXPECT_EQ(b.files("w"), 0u);
}

TEST(TestMessages, EveryTestBuilderRefusesOffTheTestCircuit) {
    Bank b;
    for (const char* builder :
         {"packet", "urgent", "ed107", "ed109", "ed108", "ed243-batch", "besp-all"}) {
        SCOPED_TRACE(builder);
        const auto r = test::tqtool(b.args(builder, false));
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(
            r.err.find(test::utf8(u8"Для боевого УФЭБСа запрещено тестовые платежи создавать!")),
            std::string::npos)
            << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(b.files("w"), 0u);
    // On the test circuit the same list makes its messages.
    const auto r = test::tqtool(b.args("ed109", true));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Each ED109: the builder's own copy and the hand-over's.
    EXPECT_EQ(lines(r.out).size(), 4u) << r.out;
}

// A batch builder writes its own copy of a message before the hand-over's check: a message the
// check refuses (here an account holding a control character) leaves no copy behind and is not
// listed as written.
TEST(TestMessages, ABatchMessageTheHandOverRefusesLeavesNoCopy) {
    Bank b;
    test::writeFile(b.dir / "bad.lst", "044525111 4070281090000000000\x01\r\n");
    auto a = b.args("ed243-batch", true);
    a[7] = (b.dir / "bad.lst").string();
    const auto r = test::tqtool(a);
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(test::utf8(u8"Неверное значение поля Acc")), std::string::npos) << r.err;
    EXPECT_EQ(b.files("t"), 0u);
}

// The batch ED243 names the Bank of Russia's information centre as its receiver: each request
// passes the hand-over's check and, with the builder's own copy, is valid against the schema.
// The payment's details are written in the plain request's own layout (Acc, Sum, Name), which
// the schema's releases no longer hold: python checks them and takes them out of a copy, and
// xmllint holds the rest of the request to the schema.
TEST(TestMessages, ABatchED243IsHandedOverAndValidAgainstTheSchema) {
    if (!test::haveProgram("xmllint"))
        GTEST_SKIP() << "xmllint";
    const fsys::path xsd = fsys::path(test::sourceDir()) / ".." / "shared" / "xsd" / "ufebs" /
                           "2019" / "ed" / "cbr_ed243_v2019.2.0.xsd";
    ASSERT_TRUE(fsys::exists(xsd)) << xsd;
    const char* details = R"(
import sys, xml.etree.ElementTree as ET
ns = '{urn:cbr-ru:ed:v2.0}'
tree = ET.parse(sys.argv[1])
r = tree.getroot()
i = r.find(ns + 'EDDefineRequestInfo')
print(r.get('EDReceiver'), r.get('EDDefineRequestCode'), len(i.get('Acc')), int(i.get('Sum')) % 100,
      len(i.find(ns + 'Name').text) > 0)
r.remove(i)
ET.register_namespace('', 'urn:cbr-ru:ed:v2.0')
tree.write(sys.argv[2], encoding='windows-1251', xml_declaration=True)
)";
    Bank b;
    const auto r = test::tqtool(b.args("ed243-batch", true));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Two banks other than the bank itself (the list's second row of a bank is dropped): each
    // request its own copy and the hand-over's file.
    const std::vector<std::string> written = lines(r.out);
    ASSERT_EQ(written.size(), 4u) << r.out;
    EXPECT_EQ(b.files("t"), 4u);
    for (const std::string& f : written) {
        SCOPED_TRACE(f);
        const std::string text = test::readFile(f);
        EXPECT_NE(text.find("   EDReceiver=\"4583001999\"\r\n"), std::string::npos) << text;
        const fsys::path rest = b.dir / "rest.xml";
        const auto py = test::run({"/usr/bin/python3", "-c", details, f, rest.string()});
        ASSERT_EQ(py.exitCode, 0) << py.err << text;
        EXPECT_EQ(lines(py.out), (std::vector<std::string>{"4583001999 03 20 0 True"})) << text;
        const auto lint =
            test::run({"xmllint", "--noout", "--schema", xsd.string(), rest.string()});
        EXPECT_EQ(lint.exitCode, 0) << lint.err << text;
    }
}

// A facade whose key set asks for a protection code on every message.
class Vz3Facade final : public IsvkFacade {
public:
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view text, std::string& code, int32_t, int32_t) override {
        texts.emplace_back(text);
        code = "QUJDRA==";
        return 1;
    }
    int profileVZ(int32_t) override { return 3; }
    int createEnvelope(std::string_view, int32_t, int32_t, const IsvkDocInfo&, std::string_view,
                       std::string&, std::string&) override {
        return -1;
    }
    std::vector<std::string> texts;
};

std::string gHanded;
int capture(cUFEBC&, std::string& text, int32_t&, int32_t, std::string_view, std::string_view) {
    gHanded = text;
    return 1;
}

TEST(TestMessages, ProtectionCodesUnderVZ3ForTheRequestsOnly) {
    assembleUfebs();
    test::ScriptedUi ui;
    ui.allowAll();
    test::TempDir dir;
    Vz3Facade facade;
    cUFEBC u;
    u.mInit();
    u.PCISVK = &facade;
    u.ID_CERT = 1;
    u.LDATE = dateFromYmd(2026, 3, 5);
    u.LMINEDNO_TU = 1;
    u.LMAXEDNO_TU = 599999999;
    u.SZCODE = "4525999000";
    u.SZBIC = "044525999";
    u.SZCURRPATH = dir.str() + "/";
    EdHandOverFn before = setEdHandOver(&capture);
    struct Case {
        const char* type;
        bool coded;
    };
    for (const Case c : {Case{"ED202", true}, Case{"ED276", false}, Case{"ED373", false}}) {
        SCOPED_TRACE(c.type);
        gTestEDParams req;
        req.SZTYPE = c.type;
        RequestForm f(u, req);
        f.open();
        EXPECT_EQ(f.LVZ, 3);
        // What the schemas require of the request and the answer beyond the tab's defaults.
        auto ref = [](int32_t no) {
            gEDRef r;
            r.EDNO = no;
            r.EDDATE = dateFromYmd(2026, 3, 5);
            r.EDAUTHOR = "4525000000";
            return r;
        };
        f.G202.GEDREFID = ref(302);
        f.G202.EDINQUIRYCODE = "RSTS";
        f.G276.GEDREFID = ref(302);
        f.G276.GINITIALED = ref(275);
        f.G276.EDRECEIVER = "4525000000";
        f.G373.DICTIONREQUEST = "1";
        f.G373.MEMBERTYPE = "1";
        // A number of its own for each (a number of 0 is refused by the schema's check).
        req.EDNO = 100 + static_cast<int32_t>(c.type[4] - '0');
        gHanded.clear();
        facade.texts.clear();
        EXPECT_EQ(f.create(c.type), 1) << ui.transcript();
        EXPECT_EQ(gHanded.find("QUJDRA==") != std::string::npos, c.coded) << gHanded;
        EXPECT_EQ(facade.texts.empty(), !c.coded);
    }
    setEdHandOver(before);
    u.PCISVK = nullptr;
}

// The tab ED202 opens on the inquiry about a packet, given by its code in the list "EDInquiryCode";
// the request made from it is one the message's schema takes.
TEST(TestMessages, TheRequestAboutAPacketIsMadeWithItsListedCode) {
    if (!test::haveProgram("xmllint"))
        GTEST_SKIP() << "xmllint";
    const fsys::path xsd = fsys::path(test::sourceDir()) / ".." / "shared" / "xsd" / "ufebs" /
                           "2019" / "ed" / "cbr_ed202_v2019.2.0.xsd";
    if (!fsys::exists(xsd))
        GTEST_SKIP() << xsd;
    assembleUfebs();
    test::ScriptedUi ui;
    ui.allowAll();
    test::TempDir dir;
    cUFEBC u;
    u.mInit();
    u.LDATE = dateFromYmd(2026, 3, 5);
    u.LMINEDNO_TU = 1;
    u.LMAXEDNO_TU = 599999999;
    u.SZCODE = "4525999000";
    u.SZBIC = "044525999";
    u.SZCURRPATH = dir.str() + "/";
    gTestEDParams req;
    req.SZTYPE = "ED202";
    RequestForm f(u, req);
    f.open();
    EXPECT_EQ(f.G202.EDINQUIRYCODE.view(), "RSPC");
    std::string text;
    u.mGetCodeText("EDInquiryCode", f.G202.EDINQUIRYCODE.view(), text);
    EXPECT_FALSE(text.empty());
    f.G202.GEDREFID.EDNO = 5; // the packet asked about
    EdHandOverFn before = setEdHandOver(&capture);
    gHanded.clear();
    EXPECT_EQ(f.create("ED202"), 1);
    setEdHandOver(before);
    ASSERT_NE(gHanded.find("EDInquiryCode=\"RSPC\""), std::string::npos) << gHanded;
    test::writeFile(dir / "ED202.xml", gHanded);
    const auto lint =
        test::run({"xmllint", "--noout", "--schema", xsd.string(), (dir / "ED202.xml").string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.err << gHanded;
}

// The window's tabs in their order with their captions, and the values every tab opens with.
TEST(TestMessages, TheTabsAndTheValuesTheyOpenWith) {
    const std::pair<const char*, const char*> tabs[] = {
        {"ED214", "ED214 Извещение об акцепте"},
        {"ED240", "ED240 Запрос информации о переданных/полученных ЭС"},
        {"ED242", "ED242 Запрос на повторное получение сообщения"},
        {"ED244", "ED244 Ответ на запрос участника"},
        {"ED243", "ED243 Запрос на получение информации по ЭПС участника"},
        {"ED274", "ED274 Уведомление о возврате (аннулировании)"},
        {"ED275", "ED275"},
        {"ED276", "ED276"},
        {"TestSVK", "Тест"},
        {"TestSVKBESP", "Тест БЭСП"},
        {"ED202", "ED202 Запрос по ЭПС (пакету ЭПС)"},
        {"ED203", "ED203 Запрос по группе ЭПС"},
        {"ED204", "ED204 Запрос об отзыве ЭПС (пакета ЭПС)"},
        {"ED210", "ED210 Запрос выписки из лицевого счета"},
        {"ED218", "ED218 Запрос выходной формы"},
        {"ED373", "ED373 Запрос информации об участниках расчетов в системе БЭСП"},
        {"ED999", "ED999 Запрос-зонд"},
    };
    const auto& held = RequestForm::tabs();
    ASSERT_EQ(held.size(), std::size(tabs));
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_STREQ(held[i].type, tabs[i].first) << "tab " << i + 1;
        EXPECT_STREQ(held[i].caption, tabs[i].second) << tabs[i].first;
        EXPECT_EQ(RequestForm::tabOf(tabs[i].first), static_cast<int>(i));
    }
    EXPECT_EQ(RequestForm::tabOf("ED201"), -1);

    assembleUfebs();
    test::ScriptedUi ui;
    ui.allowAll();
    test::TempDir dir;
    cUFEBC u;
    u.mInit();
    u.LDATE = dateFromYmd(2026, 3, 5);
    u.LMINEDNO_TU = 1;
    u.LMAXEDNO_TU = 599999999;
    u.SZCODE = "4525999000";
    u.SZBIC = "044525999";
    u.SZCURRPATH = dir.str() + "/";
    gTestEDParams req;
    req.SZTYPE = "ED203";
    RequestForm f(u, req);
    ASSERT_EQ(f.open(), 0);
    const std::pair<const char*, std::string> values[] = {
        {"ED202 EDInquiryCode", f.G202.EDINQUIRYCODE.str()},
        {"ED203 EDReceiver", f.G203.EDRECEIVER.str()},
        {"ED203 StatusCode", f.G203.STATUSCODE.str()},
        {"ED203 GroupInquiryCode", f.G203.GROUPINQUIRYCODE.str()},
        {"ED204 Code", f.G204.CODE.str()},
        {"ED210 EDReceiver", f.G210.EDRECEIVER.str()},
        {"ED210 AbstractRequest", f.G210.ABSTRACTREQUEST.str()},
        {"ED218 ReportID", f.G218.REPORTID.str()},
        {"ED218 MakingStatusCode", f.G218.MAKINGSTATUSCODE.str()},
        {"ED240 ExchangeTypeCode", f.G240.EXCHANGETYPECODE.str()},
        {"ED240 EDTypeNo", f.G240.EDTYPENO.str()},
        {"ED242 RepeatReceptInqCode", f.G242.REPEATRECEPTINQCODE.str()},
        {"ED242 SessionID", f.G242.GSESSION.SESSIONID.str()},
        {"ED243 EDDefineRequestCode", f.G243.EDDEFINEREQUESTCODE.str()},
        {"ED274 InfoCode", f.G274.INFOCODE.str()},
        {"ED274 Annotation", f.G274.ANNOTATION.str()},
        {"ED276 InfoCode", f.G276.INFOCODE.str()},
        {"ED373 EDReceiver", f.G373.EDRECEIVER.str()},
        {"ED373 MemberType", f.G373.MEMBERTYPE.str()},
        {"ED373 DictionRequest", f.G373.DICTIONREQUEST.str()},
    };
    const char* stated[] = {
        "RSPC", "4583001999", "00", "2",
        "1",    "4583001999", "1",  "",
        "1",    "2",          "",   "2",
        "1",    "02",         "6",  "Находится в очереди неисполненных распоряжений.",
        "1",    "4583001999", "4",  "1"};
    static_assert(std::size(values) == std::size(stated));
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(values[i].second, stated[i]) << values[i].first;
    // The dates start on the loaded day.
    for (int32_t d :
         {f.G202.GEDREFID.EDDATE, f.G204.GEDREFID.EDDATE, f.G210.ABSTRACTDATE, f.G218.REPORTDATE,
          f.G240.INQUIRYDATE, f.G274.GINITIALED.EDDATE, f.G274.GEDREFID.EDDATE})
        EXPECT_EQ(d, u.LDATE);
}

// The payer of a test ED109 is named with the entity text as given, which the file carries
// escaped once more; the payee's angle brackets are escaped.
TEST(TestMessages, TheTestPayersNameKeepsItsEntityText) {
    if (!test::haveProgram("xmllint"))
        GTEST_SKIP() << "xmllint";
    Bank b;
    const auto r = test::tqtool(b.args("ed109", true));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> written = lines(r.out);
    ASSERT_FALSE(written.empty()) << r.out;
    for (const std::string& file : written) {
        SCOPED_TRACE(file);
        EXPECT_EQ(test::run({"xmllint", "--noout", file}).exitCode, 0);
        const std::string text = test::readFile(file);
        const std::string payer = "ООО &amp;quot;КлиентОтправитель";
        const std::size_t at = text.find(payer);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_EQ(text.substr(at + payer.size() + 6, 10), "&amp;quot;") << text;
        EXPECT_NE(text.find("ООО &lt;КлиентПолучатель0000"), std::string::npos) << text;
    }
}

} // namespace
} // namespace tq
