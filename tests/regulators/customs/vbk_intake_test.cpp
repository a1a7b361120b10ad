// The bank control statement exchange over archives made by the arj tool and files signed and
// encrypted by the Verba-OW tools: the office's notices and the department's answers on the
// bank's requests, the office's notices and the department's receipts on its statements, each
// read, moved into receipt entries and filed into the journal and the folders of the form; files
// for another bank, forged or misnamed, are never bound.
#include "customs_intake_fixture.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/engine/intake/intake.h"
#include "formats/arj/unarj.h"
#include "platform/text_trim.h"
#include "regulators/customs/control_statements/vbk_filing.h"
#include "regulators/customs/control_statements/vbk_intake.h"
#include "regulators/customs/control_statements/vbk_names.h"
#include "regulators/customs/control_statements/vbk_node.h"
#include "regulators/customs/customs_numbers.h"
#include "support/scripted_ui.h"

namespace tq {
namespace {

namespace sfs = std::filesystem;
using sfs::path;
using namespace modules::customs;

const std::string kVbkXmlHead = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";

std::string vbkOfficeNotice(const std::string& arh, const char* rez) {
    return kVbkXmlHead + "<UV><ARH>" + arh + "</ARH><REZ_ARH>" + rez +
           "</REZ_ARH><DATE_ARH>01.01.2019</DATE_ARH><TIME_ARH>09:00:00</TIME_ARH>"
           "<DATE_UV>02.01.2019</DATE_UV><TIME_UV>10:11:12</TIME_UV></UV>";
}

std::string vbkDepartmentReceipt(const std::string& es, const char* rez) {
    return kVbkXmlHead + "<KVIT><REGN>1234</REGN><ES>" + es + "</ES><REZ_ES>" + rez +
           "</REZ_ES><DATE_KVIT>03.01.2019</DATE_KVIT><TIME_KVIT>11:12:13</TIME_KVIT></KVIT>";
}

// Statement and answer files: 39 characters, OKUD at 4-11 and 22-25, RNKO at 13-16 and 18-21.
const std::string kVbkFile1 = "VBK04091810_1234_00000001_190101_01.xml";
const std::string kVbkFile2 = "VBK04091810_1234_00000002_190101_02.xml";
const std::string kVbkOkud1 = "040918100001", kVbkOkud2 = "040918100002", kVbkRnko = "12340000";

struct VbkIntake : test::CustomsIntakeFixture {
    void SetUp() override {
        test::CustomsIntakeFixture::SetUp();
        exd->mPutIniValue("szAstraArc", win(dir / "save") + "\\");
        exd->SZMASKSAVEDIR = win(dir / "save") + "\\";
        exd->registerModule(divbkModule());
    }
    void TearDown() override {
        exd->mFree_qKVT(lists.qKVT);
        exd->mFree_qAr_Main(lists.qAr);
        test::CustomsIntakeFixture::TearDown();
    }
    static std::string win(const path& p) { return fs::fromPosix(p.string()); }
    // The envelope received into the incoming folder and read by the kind's intake.
    QAR& receive(const std::string& name, const std::string& bytes,
                 int (*scan)(ExdIntakeService&, QAR&, const Queue<qArjList>&)) {
        const path file = dir / "in" / name;
        sfs::create_directories(file.parent_path());
        test::writeFile(file, bytes);
        QAR& a = test::receivedEntry(*exd, lists.qAr, name, bytes);
        a.SZFNFULL = win(file);
        cExdIntake in(*exd);
        Queue<qArjList> list;
        EXPECT_EQ(in.arj().mARJ_ListBuff(a.PTR, uint32_t(a.LSIZE), list), 0);
        EXPECT_EQ(scan(in, a, list), 0);
        return a;
    }
    int32_t form(int32_t type, const char* code, const std::vector<std::string>& masks) {
        const int32_t id = addForm(type, code, "", {});
        const char* names[] = {"ExtSavePathMask", "ExtSavePathMask2", "ExtSavePathMask3"};
        for (std::size_t i = 0; i < masks.size(); ++i)
            exd->journal().mPutAF(1, id, masks[i], names[i]);
        return id;
    }
    int32_t sent(int32_t list, int32_t gf, const std::string& okud, int32_t sum = 100) {
        const int32_t id = exd->journal().mAdd_EXDSent_Short(list, sum, gf, "", "20190101090000",
                                                             "20190101", kVbkRnko, okud);
        EXPECT_GT(id, 0);
        return id;
    }
    ZN_EXDSent record(int32_t id) {
        ZN_EXDSent s;
        exd->journal().mGet_EXDSent_ByID(s, id);
        return s;
    }
    std::string stored(int32_t id, int32_t kind) {
        std::string text, file;
        exd->journal().mGetKVTFileFromDB(id, kind, 0, nullptr, text, file);
        return text;
    }
    const QKVT* receiptOf(int32_t id) {
        for (const QKVT& k : lists.qKVT)
            if (k.ID_SENT == id)
                return &k;
        return nullptr;
    }
    std::string logText() {
        std::string t;
        for (const tqLog& l : exd->logLines())
            t += l.SZSTR.str() + "\n";
        return t;
    }
    static std::vector<std::string> nodes(const QAR& e) {
        std::vector<std::string> out;
        if (Queue<tqVbkNode>* q = vbkNodes(e))
            for (const tqVbkNode& n : *q)
                out.push_back(std::to_string(n.LEVEL) + " " + n.STR.str() + " " +
                              std::to_string(n.ID_SENT) + " " + std::to_string(n.FOK));
        return out;
    }

    ExdReceiptLists lists;
};

// The keys the names give, the department's result texts and the member token of a folder.
TEST(VbkNames, KeysResultsAndMemberToken) {
    std::string rnko = "keep", okud = "keep";
    mVBK_GetOKUD_From_FN(kVbkFile1.substr(1), rnko, okud);
    EXPECT_EQ(rnko + okud, "keepkeep");
    mVBK_GetOKUD_From_FN(kVbkFile1, rnko, okud);
    EXPECT_EQ(okud, kVbkOkud1);
    EXPECT_EQ(rnko, kVbkRnko);

    struct Case {
        const char* name;
        const char* rnko;
        const char* dtmo;
        const char* okud;
    };
    for (const Case& c :
         {Case{"DIVBK_1234_0000_190101_001.arj", "1234", "20190101", "DIVBK_001"},
          Case{"DFMVK_1234_0001_191231_017.arj", "12340001", "20191231", "DIVBK_017"},
          Case{"UVDIV_1234_0000_190101_001.arj", "", "", ""}}) {
        std::string r = "x", d = "x", o = "x";
        mDIVBK_GetUKUD_From_FN(nullptr, c.name, r, d, o);
        EXPECT_EQ(r, c.rnko) << c.name;
        EXPECT_EQ(d, c.dtmo) << c.name;
        EXPECT_EQ(o, c.okud) << c.name;
    }
    {
        // With the exchange object the operator is told, in words, which name gave no keys.
        test::ScriptedUi ui;
        ui.on("Ключи ВБК не определены",
              "Имя файла UVDIV_1.arj не начинается с DIVBK или DFMVK: ключи отчета по нему не "
              "найти.||Подробности: mDIVBK_GetUKUD_From_FN: UVDIV",
              BtnOk, 1);
        cEXD exd;
        std::string r, d, o;
        mDIVBK_GetUKUD_From_FN(&exd, "UVDIV_1.arj", r, d, o);
        EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    }
    for (auto [rez, text] : {std::pair{"0", "подтверждено"},
                             {"1", "не подтверждено"},
                             {"2", "ВБК отсутствует в ДФМиВК"},
                             {"3", "ошибка формата"},
                             {"7", "????"}})
        EXPECT_EQ(vbkReceiptResult(rez), text) << rez;
    EXPECT_EQ(vbkMemberToken("C:\\vbk\\~nnn~\\x~NNN~\\", "DFMVK_1234_0000_190101_001.arj"),
              "C:\\vbk\\190101_001\\x~NNN~\\");
    EXPECT_EQ(vbkMemberToken("C:\\vbk\\", "DFMVK_1234_0000_190101_001.arj"), "C:\\vbk\\");
}

// Requests: the office's notice and the department's answer meet on each open request of the
// group file; an answer holding a statement files it with status 2 and copies it, one without
// gives -2; an answered request is passed over and its older twin with the same keys answered.
TEST_F(VbkIntake, RequestNoticeAndAnswerFileTheRequests) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    const int32_t list = form(31, "UKVBK", {win(dir / "vbk") + "\\", win(dir / "vbkxml") + "\\"});
    const std::string group = "UKVBK_1234_0000_190101_001.ARJ";
    const int32_t gf = exd->journal().mAdd_EXDGF_Short(group, dateFromYmd(2019, 1, 1), 21);
    const int32_t older = sent(list, gf, kVbkOkud1);
    const int32_t answered = sent(list, gf, kVbkOkud1, 101);
    exd->journal().mUpdate_EXDSent_Str(answered, "20181231000000", 2, "", "", "", "", "", "");
    const int32_t second = sent(list, gf, kVbkOkud2);

    const std::string noticeName = "UVUKVBK_1234_0000_190102_001.xml";
    const std::string notice =
        signedFile(noticeName, vbkOfficeNotice("ukvbk_1234_0000_190101_001.arj", "принят"));
    QAR& uv = receive("UV.ARJ", arj("UV.ARJ", {{noticeName, notice}}), mScanKVT_ARJ_onType_UvUKVBK);
    EXPECT_EQ(uv.LTYPE, 31);
    EXPECT_EQ(uv.SZTIED.str(), "1");
    EXPECT_EQ(uv.FOK, 1);
    EXPECT_EQ(uv.ID_LIST, list);
    EXPECT_EQ(uv.SZDTMR.str(), "20190102101112");
    EXPECT_EQ(nodes(uv),
              (std::vector<std::string>{"1 " + noticeName + " 0 0",
                                        "2 " + kVbkOkud1 + " " + std::to_string(older) + " 1",
                                        "2 " + kVbkOkud2 + " " + std::to_string(second) + " 1"}));
    EXPECT_NE(logText().find(". " + kVbkOkud1 + " пропускаем: статус <> 0 2"), std::string::npos);

    const std::string statement = kVbkXmlHead + "<Table1><Resident>ООО &lt;Ромашка&gt;</Resident>"
                                                "</Table1><Tail>after</Tail>";
    const std::string nested =
        arj("DFMVKUK_1234_0000_190102_001.ARJ",
            {{kVbkFile1, signedFile(kVbkFile1, statement, true)},
             {kVbkFile2, signedFile(kVbkFile2, kVbkXmlHead + "<Table1><Empty/></Table1>", true)}});
    const std::string member = "DFMVKUK_1234_0000_190102_001.arj";
    QAR& kv = receive("KVIT.ARJ", arj("KVIT.ARJ", {{member, signedFile(member, nested)}}),
                      mScanKVT_ARJ_onType_UKVBK);
    EXPECT_EQ(kv.SZTIED.str(), "2");
    EXPECT_EQ(kv.FOK, 1) << cp1251ToUtf8(logText());
    EXPECT_EQ(nodes(kv),
              (std::vector<std::string>{"1 " + member + " 0 0",
                                        "2 " + kVbkFile1 + " " + std::to_string(older) + " 1",
                                        "2 " + kVbkFile2 + " " + std::to_string(second) + " -1"}));

    ASSERT_EQ(mUKVBKMove_qAr_qKVT(*exd, lists.qAr, lists.qKVT), 0);
    ASSERT_EQ(lists.qKVT.records(), 2u);
    const QKVT* k1 = receiptOf(older);
    ASSERT_TRUE(k1);
    EXPECT_EQ(k1->SZSTATUS.str(), "Выполнен");
    EXPECT_EQ(k1->SZDESCR.str(), "Запрос ВБК vbk181 ");
    EXPECT_EQ(k1->SZFILE1.str(), noticeName);
    EXPECT_EQ(k1->SZFILE2.str(), kVbkFile1);
    EXPECT_EQ(k1->SZAFN.str(), member);
    // The readable text stops before the statement's table ends.
    EXPECT_EQ(k1->SZBUFF2.str().find("Tail"), std::string::npos);
    EXPECT_EQ(receiptOf(second)->SZSTATUS.str(), "Ошибки!");

    Queue<tqKvtTransfer> transfers;
    ASSERT_EQ(mRunOver_UKVBK(*exd, lists.qKVT, transfers, 1), 0);
    EXPECT_EQ(record(older).lStatus, 2);
    EXPECT_EQ(record(older).szStr.str(), "UV.ARJ|KVIT.ARJ|" + member);
    EXPECT_EQ(record(older).szKVT2_FN.str(), kVbkFile1);
    EXPECT_EQ(record(answered).DTMR.str(), "20181231000000");
    EXPECT_EQ(record(second).lStatus, -2);
    EXPECT_EQ(stored(older, 2), k1->SZBUFF2.str());
    // The notice as received and the statement as decrypted, in the form's folders.
    const path folder = dir / "vbk" / "UKVBK_1234_0000_190101_001";
    EXPECT_EQ(test::readFile(folder / noticeName), notice);
    EXPECT_EQ(test::readFile(folder / kVbkFile1).find(statement), 0u);
    EXPECT_EQ(test::readFile(dir / "vbkxml" / kVbkFile1), test::readFile(folder / kVbkFile1));
    std::vector<std::string> moved;
    for (const tqKvtTransfer& t : transfers)
        moved.push_back(t.SZKVT.str() + " " + t.SZNEWFN.str());
    const std::string save = win(dir / "save") + "\\";
    EXPECT_EQ(moved, (std::vector<std::string>{"UV.ARJ " + save + "UV.ARJ",
                                               "KVIT.ARJ " + save + "KVIT.ARJ"}));
}

// Statements: the office's notice on the bank's statement archive and the department's receipts
// meet through the exchange object's forwarders; a confirmed statement gets status 2, one the
// department lacks -2; the notice, the receipts and the nested archive are copied into the
// form's folders (the archive's under its date and number), the received archives moved.
TEST_F(VbkIntake, StatementNoticeAndReceiptsFileTheStatements) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    const int32_t list =
        form(25, "DIVBK", {win(dir / "arj") + "\\~nnn~\\", win(dir / "uv"), win(dir / "xml")});
    const std::string group = "DIVBK_1234_0000_190101_001.ARJ";
    const int32_t gf = exd->journal().mAdd_EXDGF_Short(group, dateFromYmd(2019, 1, 1), 21);
    const int32_t s1 = sent(list, gf, kVbkOkud1);
    const int32_t s2 = sent(list, gf, kVbkOkud2);

    const std::string noticeName = "UVDIVBK_12340000_190102_0001.xml";
    const std::string notice = signedFile(noticeName, vbkOfficeNotice(group, "принят"));
    QAR& uv =
        receive("UV.ARJ", arj("UV.ARJ", {{noticeName, notice}}), mScanKVT_ARJ_onType_DIVBK_Uv);
    EXPECT_EQ(uv.LTYPE, 25);
    EXPECT_EQ(uv.SZTIED.str(), "1");
    EXPECT_EQ(uv.ID_LIST, list);
    EXPECT_EQ(uv.SZOKUD.str(), "DIVBK_001");
    EXPECT_NE(uv.SZRESULTAT.str().find("Записей -1"), std::string::npos);

    const std::string r1 = signedFile("r1.xml", vbkDepartmentReceipt(kVbkFile1, "0"));
    const std::string r2 = signedFile("r2.xml", vbkDepartmentReceipt(kVbkFile2, "2"));
    const std::string member = "DFMVK_1234_0000_190103_007.arj";
    const std::string nested = arj(member, {{"r1.xml", r1}, {"r2.xml", r2}});
    QAR& kv =
        receive("KVIT.ARJ", arj("KVIT.ARJ", {{member, nested}}), mScanKVT_ARJ_onType_DIVBK_KVIT);
    EXPECT_EQ(kv.SZRESULTAT.str(), "mScanKVT_ARJ_onType_DIVBK_KVIT: принято 1 из 2");
    EXPECT_EQ(kv.ID_LIST, list);
    EXPECT_EQ(nodes(kv), (std::vector<std::string>{"1 KVIT.ARJ 0 0", "2 " + member + " 0 0",
                                                   "3 r1.xml " + std::to_string(s1) + " 1",
                                                   "3 r2.xml " + std::to_string(s2) + " 0"}));
    EXPECT_NE(logText().find("ID_Sent = " + std::to_string(s1) + ", OKUD = " + kVbkOkud1 +
                             ", RNKO = " + kVbkRnko + ", DTMO найдено = 20190101"),
              std::string::npos);

    ASSERT_EQ(exd->mMove_qAr_qKVT_FromList(lists.qAr, lists.qKVT), 0) << cp1251ToUtf8(logText());
    ASSERT_EQ(lists.qKVT.records(), 2u);
    EXPECT_EQ(receiptOf(s1)->SZSAVEPATH.str(), win(dir / "arj") + "\\190103_007\\");
    EXPECT_EQ(receiptOf(s2)->SZRESULTAT2.str(), "ВБК отсутствует в ДФМиВК");
    ASSERT_EQ(exd->mRunOver_qKVT_FromList(lists.qKVT, 0, 0, 0), 0) << cp1251ToUtf8(logText());
    EXPECT_EQ(record(s1).lStatus, 2);
    EXPECT_EQ(record(s1).szTIED2.str(), "подтверждено");
    EXPECT_EQ(record(s2).lStatus, -2);
    EXPECT_EQ(stored(s1, 23), r1);
    EXPECT_EQ(test::readFile(dir / "uv" / noticeName), notice);
    EXPECT_EQ(test::readFile(dir / "xml" / "r1.xml"), r1);
    EXPECT_EQ(test::readFile(dir / "xml" / "r2.xml"), r2);
    EXPECT_EQ(test::readFile(dir / "arj" / "190103_007" / member), nested);
    EXPECT_TRUE(sfs::exists(dir / "save" / "UV.ARJ"));
    EXPECT_TRUE(sfs::exists(dir / "save" / "KVIT.ARJ"));
    EXPECT_FALSE(sfs::exists(dir / "in" / "KVIT.ARJ"));

    // A receipt whose date is no date is refused and binds nothing; its sibling is still read
    // (its statement is filed already, so it finds none waiting).
    std::string damaged = vbkDepartmentReceipt(kVbkFile2, "0");
    damaged.replace(damaged.find("03.01.2019"), 10, "32.01.2019");
    const std::string member2 = "DFMVK_1234_0000_190104_008.arj";
    QAR& bad = receive("KVIT2.ARJ",
                       arj("KVIT2.ARJ", {{member2, arj(member2, {{"r3.xml", signedFile("r3.xml", damaged)},
                                                                 {"r4.xml", r1}})}}),
                       mScanKVT_ARJ_onType_DIVBK_KVIT);
    EXPECT_EQ(bad.FOK, -1);
    EXPECT_EQ(bad.SZRESULTAT.str(), "mScanKVT_ARJ_onType_DIVBK_KVIT: принято 1 из 2");
    EXPECT_EQ(nodes(bad), (std::vector<std::string>{"1 KVIT2.ARJ 0 0", "2 " + member2 + " 0 0",
                                                    "3 r3.xml 0 -1",
                                                    "3 r4.xml 0 1"}));
    EXPECT_NE(logText().find("DATE_KVIT: дата в виде дд.мм.гггг"), std::string::npos);
}

// The filing decides by the two receipts: both positive 2, a negative answer -2, a refusing
// notice -1 whatever the answer, and an entry still waiting for a receipt or bound to no
// request is not filed.
TEST_F(VbkIntake, FilingDecidesByBothReceipts) {
    const int32_t list = form(31, "UKVBK", {});
    struct Case {
        int32_t fok1, fok2, status;
    };
    const Case cases[] = {{1, 1, 2}, {1, -1, -2}, {-1, 1, -1}, {0, 1, 0}, {1, 0, 0}};
    std::vector<int32_t> ids;
    for (const Case& c : cases) {
        QKVT k;
        k.ID_SENT = sent(list, 0, kVbkOkud1, int32_t(100 + ids.size()));
        k.LTYPE = 31;
        k.FOK1 = c.fok1;
        k.FOK2 = c.fok2;
        k.FEXISTKVT1 = c.fok1 != 0;
        k.FEXISTKVT2 = c.fok2 != 0;
        k.SZFILE1 = "uv.xml";
        k.SZFILE2 = "answer.xml";
        ids.push_back(k.ID_SENT);
        lists.qKVT.add(k);
    }
    QKVT unbound;
    unbound.LTYPE = 31;
    unbound.FOK1 = unbound.FOK2 = 1;
    lists.qKVT.add(unbound);
    Queue<tqKvtTransfer> transfers;
    ASSERT_EQ(mRunOver_UKVBK(*exd, lists.qKVT, transfers, 1), 0);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(record(ids[i]).lStatus, cases[i].status) << i;
        EXPECT_EQ(lists.qKVT[i + 1].FTOPRINT, cases[i].status != 0 ? 1 : 0) << i;
    }
    EXPECT_EQ(record(ids[2]).szKVT2_FN.str(), "");
    EXPECT_EQ(lists.qKVT[6].FTOPRINT, 0);
}

// What is not the bank's or not trustworthy is never bound: a member for another bank ends the
// walk after the members before it; a forged answer is kept aside and refused; a notice on
// another bank's statements and a notice of a wrong name length make no node.
TEST_F(VbkIntake, ForeignForgedAndMisnamedFilesAreNeverBound) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    ui.on("Уведомление ТУ не разобрано",
          "||Подробности: mScanKVT_ARJ_onType_DIVBK_Uv||Неверная длина имени файла ", BtnOk);
    const int32_t list = form(31, "UKVBK", {});
    const int32_t gf = exd->journal().mAdd_EXDGF_Short("UKVBK_1234_0000_190101_001.ARJ",
                                                       dateFromYmd(2019, 1, 1), 21);
    const int32_t request = sent(list, gf, kVbkOkud1);
    std::string forged = signedFile(kVbkFile1, kVbkXmlHead + "<Table1><Resident/></Table1>", true);
    forged[forged.size() / 2] ^= 0x20;
    // Damaged in its encryption: not decrypted, and the operator told so.
    ui.on("Ответ на запрос ВБК не расшифрован", "вернул ошибку " + kVbkFile1, BtnOk, 1);
    const std::string ours = "DFMVKUK_1234_0000_190102_001.arj";
    const std::string theirs = "DFMVKUK_9999_0000_190102_002.arj";
    const std::string nested = arj("N1.ARJ", {{kVbkFile1, forged}});
    QAR& kv = receive(
        "KVIT.ARJ",
        arj("KVIT.ARJ", {{ours, signedFile(ours, nested)}, {theirs, signedFile(theirs, nested)}}),
        mScanKVT_ARJ_onType_UKVBK);
    EXPECT_EQ(kv.FOK, -1);
    EXPECT_EQ(nodes(kv),
              (std::vector<std::string>{"1 " + ours + " 0 0", "2 " + kVbkFile1 + " 0 -1"}));
    const std::string log = logText();
    EXPECT_NE(log.find("\"" + theirs + "\" не для вас"), std::string::npos) << cp1251ToUtf8(log);
    const std::vector<path> kept = test::filesBelow(dir / "save");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].filename(), kVbkFile1);
    ASSERT_EQ(mUKVBKMove_qAr_qKVT(*exd, lists.qAr, lists.qKVT), 0);
    Queue<tqKvtTransfer> transfers;
    ASSERT_EQ(mRunOver_UKVBK(*exd, lists.qKVT, transfers, 0), 0);
    EXPECT_EQ(record(request).lStatus, 0);
    EXPECT_TRUE(transfers.empty());

    // An answer that cannot be decrypted: the archive failed, the operator told at once, the
    // other file still taken.
    {
        ui.on("Ответ на запрос ВБК не расшифрован",
              "||Подробности: mDeCryptMemAsFile вернул ошибку " + kVbkFile2, BtnOk, 1);
        const std::string good =
            signedFile(kVbkFile1, kVbkXmlHead + "<Table1><Resident/></Table1>", true);
        const std::string plain = signedFile(kVbkFile2, kVbkXmlHead + "<Table1/>", false);
        const std::string member2 = "DFMVKUK_1234_0000_190102_003.arj";
        QAR& d = receive("KVIT3.ARJ",
                         arj("KVIT3.ARJ", {{member2, signedFile(member2, arj("N3.ARJ",
                                                                              {{kVbkFile1, good},
                                                                               {kVbkFile2, plain}}))}}),
                         mScanKVT_ARJ_onType_UKVBK);
        EXPECT_EQ(d.FOK, -1);
        EXPECT_EQ(nodes(d), (std::vector<std::string>{
                                "1 " + member2 + " 0 0",
                                "2 " + kVbkFile1 + " " + std::to_string(request) + " 1",
                                "2 " + kVbkFile2 + " 0 -1"}));
    }

    // Notices of the statement stream: on another bank's archive, and of a wrong name length.
    const int32_t statements = form(25, "DIVBK", {});
    const int32_t gf9 = exd->journal().mAdd_EXDGF_Short("DIVBK_9999_0000_190101_001.ARJ",
                                                        dateFromYmd(2019, 1, 1), 21);
    sent(statements, gf9, kVbkOkud1);
    const std::string foreign = "UVDIVBK_99990000_190102_0001.xml";
    QAR& a = receive(
        "UV1.ARJ",
        arj("UV1.ARJ",
            {{foreign,
              signedFile(foreign, vbkOfficeNotice("DIVBK_9999_0000_190101_001.arj", "принят"))}}),
        mScanKVT_ARJ_onType_DIVBK_Uv);
    EXPECT_EQ(a.FOK, -1);
    EXPECT_TRUE(nodes(a).empty());
    const std::string shortName = "UVDIVBK_12340000_190102_001.xml";
    QAR& b = receive(
        "UV2.ARJ",
        arj("UV2.ARJ",
            {{shortName,
              signedFile(shortName, vbkOfficeNotice("DIVBK_1234_0000_190101_001.arj", "принят"))}}),
        mScanKVT_ARJ_onType_DIVBK_Uv);
    EXPECT_TRUE(nodes(b).empty());
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_NE(ui.boxes().back().text.find("Неверная длина имени файла 31"), std::string::npos);

    // A notice of our own archive with a date that is no date: not read, nothing bound.
    std::string damaged = vbkOfficeNotice("DIVBK_1234_0000_190101_001.arj", "принят");
    damaged.replace(damaged.find("02.01.2019"), 10, "31.02.2019");
    const std::string ownName = "UVDIVBK_12340000_190102_0003.xml";
    QAR& c = receive("UV3.ARJ", arj("UV3.ARJ", {{ownName, signedFile(ownName, damaged)}}),
                     mScanKVT_ARJ_onType_DIVBK_Uv);
    EXPECT_EQ(c.FOK, -1);
    EXPECT_TRUE(nodes(c).empty());
}

} // namespace
} // namespace tq
