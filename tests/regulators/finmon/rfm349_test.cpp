// 349-P requests and notices from archives made by the real arj tool, ZIPs made by python3's
// zipfile, signed and encrypted with the Verba-OW tools: what a request yields, what a failed
// signature, a hostile ZIP entry or another bank's archive yields (nothing to file), and the
// receipt rows of the move.
#include "exchange/core/exd_receipt_readers.h"
#include "../../exchange/engine/engine_fixture.h"
#include "exchange/core/exd_quarantine.h"
#include "common/tcio.h"
#include "exchange/core/exd_finmon.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/intake/intake.h"
#include "formats/arj/unarj.h"
#include "net/peer_process.h"
#include "platform/codepage.h"
#include "regulators/finmon/f407p.h"
#include "regulators/finmon/finmon_numbers.h"
#include "regulators/finmon/finmon_setting_keys.h"
#include "regulators/finmon/fm443.h"
#include "regulators/finmon/p550.h"
#include "regulators/finmon/rfm349.h"
#include "regulators/finmon/u4077.h"
#include "regulators/modules.h"
#include "regulators/tax_accounts/tax_accounts_handler.h"
#include "support/scripted_ui.h"

#include <cstring>
#include <set>

namespace tq {
namespace {

namespace sfs = std::filesystem;
using sfs::path;
using test::tqtool;

constexpr const char* kXml = "RFM_044525000_20240115_001.xml";
constexpr const char* kSign = "RFM_044525000_20240115_001.SIGN";
constexpr const char* kZip = "RFM_044525000_20240115_001.zip";
constexpr const char* kMember = "RRFM_044525000_20240115_001.ARJ";
const std::string kRequest = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ZAPROS><N>7</N></ZAPROS>";

struct Rfm349 : test::EngineFixture {
    void SetUp() override {
        test::EngineFixture::SetUp();
        const std::string bank = keys("0001ABCDEF");
        exd->SZCRYPATH = bank;
        exd->SZBASEDIR = bank;
        exd->SZVERBACODE = "0001ABCDEF";
        exd->SZKFMPATH = bank;
        exd->SZKFMCODEBY = "0001ABCDEF";
        exd->SZKFMVDISK = "K:";
        for (const char* k : {"szCryPath", "szKFMPath"})
            exd->mPutIniValue(k, bank);
        exd->mPutIniValue("szKFMVDisk", "K:");
        exd->mPutIniValue("szKFMCodeBy", "0001ABCDEF");
        exd->FUSEINTERNALARJ = 1;
        exd->SZBANKBIC = "044525000";
        exd->SZBANKREGN = "1234";
        assembleModules(*exd);
        tmp = dir / "tmp";
        sfs::create_directories(tmp);
        setenv("TMPDIR", tmp.c_str(), 1);
    }
    void TearDown() override {
        exd->mFree_qAr_Main(qAr);
        unsetenv("TMPDIR");
        test::EngineFixture::TearDown();
    }
    std::string arj(const std::string& archive,
                    const std::vector<std::pair<std::string, std::string>>& members) {
        path work = dir / ("arj_" + std::to_string(++count));
        sfs::create_directories(work);
        for (const auto& [name, bytes] : members) {
            test::writeFile(work / name, bytes);
            test::RunResult r = test::run(
                {"arj", "a", "-e", "-y", (work / archive).string(), (work / name).string()});
            EXPECT_EQ(r.exitCode, 0) << r.out;
        }
        return test::readFile(work / archive);
    }
    // A ZIP of the named entries, as python3's zipfile writes it.
    std::string zip(const std::vector<std::pair<std::string, std::string>>& entries) {
        path work = dir / ("zip_" + std::to_string(++count));
        sfs::create_directories(work);
        std::string script = "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n";
        int k = 0;
        for (const auto& [name, bytes] : entries) {
            test::writeFile(work / std::to_string(++k), bytes);
            script += "z.writestr('" + name + "', open(sys.argv[2] + '/" + std::to_string(k) +
                      "', 'rb').read())\n";
        }
        script += "z.close()\n";
        test::RunResult r = test::run({"python3", "-c", script, (work / "a.zip").string(), work.string()});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        return test::readFile(work / "a.zip");
    }
    void toolOk(const std::vector<std::string>& args) {
        test::RunResult r = tqtool(args);
        ASSERT_EQ(r.exitCode, 0) << r.out;
    }
    // The request archive: a signed member holding an archive of the encrypted ZIP.
    std::string request(const std::string& zipBytes, const char* signer = "0002ABCDEF01",
                        const std::string& member = kMember) {
        path f = dir / ("enc_" + std::to_string(++count));
        test::writeFile(f, zipBytes);
        toolOk({"verba-encrypt", (dir / "base").string(), "0002ABCDEF01", "0001ABCDEF",
                f.string()});
        const std::string inner = arj("RFMZ.ARJ", {{kZip, test::readFile(f)}});
        path m = dir / ("sig_" + std::to_string(++count));
        test::writeFile(m, inner);
        if (std::string(signer) == "foreign") {
            path foreign = dir / "foreign";
            toolOk({"verba-keygen", foreign.string(), "0003ABCDEF01"});
            toolOk({"verba-sign", foreign.string(), "0003ABCDEF01", m.string()});
        } else {
            toolOk({"verba-sign", (dir / "base").string(), signer, m.string()});
        }
        return arj("RRFM.ARJ", {{member, test::readFile(m)}});
    }
    QAR& entry(std::string_view name, const std::string& bytes) {
        QAR e;
        e.NAME = name;
        e.PTR = exd->PCIO->mHeapAlloc(bytes.size() + 1);
        std::memcpy(e.PTR, bytes.data(), bytes.size());
        e.PSTR = e.PTR;
        e.LSIZE = static_cast<int32_t>(bytes.size());
        e.SZFNFULL = fs::fromPosix((dir / std::string(name)).string());
        qAr.add(e);
        return qAr[qAr.records()];
    }
    static std::vector<int32_t> flags(const QAR& e) {
        std::vector<int32_t> f;
        if (auto* items = rowsOf<tqRfm349Item>(e.PQFNS))
            for (const tqRfm349Item& i : *items)
                f.push_back(i.FLAG * (i.LSTYLE01 == 3 ? -1 : 1));
        return f;
    }
    bool tmpEmpty() const { return sfs::is_empty(tmp); }
    // The module's reader of the archive type, as the receipt search calls it.
    int scan(QAR& e, int32_t type) {
        cExdIntake in(*exd);
        Queue<qArjList> list;
        EXPECT_EQ(in.arj().mARJ_ListBuff(e.PTR, static_cast<uint32_t>(e.LSIZE), list), 0);
        auto scanner = exd->modules().archiveScanner(type);
        EXPECT_TRUE(scanner) << type;
        return scanner ? scanner(*exd, qAr, e, list) : -99;
    }

    Queue<QAR> qAr;
    path tmp;
    int count = 0;
};

TEST_F(Rfm349, RequestYieldsItsXmlAndSignatureAndOneReceiptRow) {
    const std::string bytes = request(zip({{kXml, kRequest}, {kSign, std::string("qs\0ig", 5)}}));
    QAR& e = entry("RRFM.ARJ", bytes);
    ASSERT_EQ(exd->mScanKVT_ARJ_onType_FSFM349(e, qAr), 0);
    EXPECT_EQ(e.LTYPE, 26);
    EXPECT_EQ(e.LSUBTYPE, 1);
    EXPECT_EQ(e.FOK, 1);
    EXPECT_EQ(e.SZOKUD.view(), "RRFM");
    ASSERT_EQ(flags(e), (std::vector<int32_t>{1, 2, 3, 4})) << cp1251ToUtf8(e.SZRESULTAT.str());
    const tqRfm349Item& x = (*rowsOf<tqRfm349Item>(e.PQFNS))[3];
    EXPECT_EQ(x.SZBUFFFILE.view(), kRequest);
    EXPECT_EQ(x.SZOKUD.view(), "RFM001");
    EXPECT_EQ(x.SZDATE.view(), "20240115");
    EXPECT_EQ(x.SZRNKO.view(), "1234");
    EXPECT_EQ(x.SZFNTR.view(), kMember);
    EXPECT_TRUE(tmpEmpty());

    const int32_t form = addForm(26, "fsfm349", "349", {}, "Запрос РФМ №349");
    Queue<QKVT> q;
    ASSERT_EQ(exd->mMove_qAr_qKVT_FSFM349(qAr, q), 0);
    ASSERT_EQ(q.records(), 1u);
    EXPECT_EQ(q[1].ID_LIST, form);
    EXPECT_EQ(q[1].ID_SENT, 0);
    EXPECT_EQ(q[1].FOK1, 1);
    EXPECT_EQ(q[1].SZFILE1.view(), kXml);
    EXPECT_EQ(q[1].SZOKUD.view(), "RFM001");
    EXPECT_EQ(q[1].SZKVT4.view(), "RRFM.ARJ");
    EXPECT_EQ(std::string_view(q[1].SZORIGINBUFF1.view()).substr(0, q[1].LORIGINBUFF1LEN),
              kRequest);
    EXPECT_EQ(q[1].SZFILE2.view(), kSign);
    EXPECT_EQ(q[1].LORIGINBUFF2LEN, 5);
    exd->mFree_qKVT(q);
}

// What must never be filed: each case leaves no request XML item, so the move adds no row,
// and nothing is left in the temporary folder or written beside it.
TEST_F(Rfm349, UntrustedOrHostileRequestsYieldNothingToFile) {
    struct Case {
        const char* what;
        std::function<std::string()> make;
        std::vector<int32_t> items;
    };
    const std::vector<Case> cases = {
        {"signed with an unknown key",
         [&] { return request(zip({{kXml, kRequest}}), "foreign"); }, {-1}},
        {"ZIP entry climbing out", [&] { return request(zip({{kXml, kRequest}, {"../x", "evil"}})); },
         {1, 2}},
        {"another bank's archive",
         [&] { return request(zip({{kXml, kRequest}}), "0002ABCDEF01",
                              "RRFM_044525999_20240115_001.ARJ"); },
         {}},
    };
    addForm(26, "fsfm349", "349", {}, "Запрос РФМ №349");
    ui.allowAll();
    exd->SZMASKSAVEDIR = fs::fromPosix((dir / "arc").string()) + "\\";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = c.make();
        const auto before = sfs::file_time_type::clock::now();
        QAR& e = entry("RRFM.ARJ", bytes);
        ASSERT_EQ(exd->mScanKVT_ARJ_onType_FSFM349(e, qAr), 0);
        EXPECT_EQ(flags(e), c.items);
        Queue<QKVT> q;
        ASSERT_EQ(exd->mMove_qAr_qKVT_FSFM349(qAr, q), 0);
        EXPECT_EQ(q.records(), 0u);
        EXPECT_TRUE(tmpEmpty());
        EXPECT_FALSE(sfs::exists(tmp.parent_path() / "x"));
        EXPECT_FALSE(sfs::exists(sfs::current_path() / "x"));
        (void)before;
        exd->mFree_qAr_Main(qAr);
    }
    // The member signed with an unknown key is kept aside as received and noted.
    Queue<tqQuarantined> noted;
    ASSERT_TRUE(ExdQuarantine(*exd).read(noted));
    ASSERT_EQ(noted.records(), 1u);
    EXPECT_EQ(noted[1].SZREASON.view(), "Подпись не верна");
    const std::string path = fs::toPosix(std::string(noted[1].SZPATH.view()));
    EXPECT_NE(path.find("/Quarantine/RRFM/"), std::string::npos) << path;
    EXPECT_TRUE(sfs::exists(path)) << path;
}

// What stops the reading or the binding is told in Russian, the handler's own text after the
// details: a member name of another length, and no form to bind the requests to.
TEST_F(Rfm349, StopsAreToldInRussian) {
    const std::string shortName = "RRFM_044525000_20240115_01.ARJ";
    QAR& e = entry("RRFM.ARJ", request(zip({{kXml, kRequest}}), "0002ABCDEF01", shortName));
    ui.on("Архив РФМ не разобран",
          "||Подробности: mScanKVT_ARJ_onType_FSFM349||Неверная длина имени файла 30|" + shortName,
          BtnOk, 1);
    ASSERT_EQ(exd->mScanKVT_ARJ_onType_FSFM349(e, qAr), 0);
    EXPECT_TRUE(flags(e).empty());
    exd->mFree_qAr_Main(qAr);

    QAR& good = entry("RRFM.ARJ", request(zip({{kXml, kRequest}})));
    ASSERT_EQ(exd->mScanKVT_ARJ_onType_FSFM349(good, qAr), 0);
    ui.on("Запросы РФМ не привязаны",
          "||Подробности: RFM349p -  ||Не заведена форма с типом \"Запрос РФМ №349\"|Программа "
          "не может привязать сообщения к ID_Form",
          BtnOk, 1);
    Queue<QKVT> q;
    ASSERT_EQ(exd->mMove_qAr_qKVT_FSFM349(qAr, q), 0);
    EXPECT_EQ(q.records(), 0u);
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

// A notice on the bank's own archive: the group file's data is updated once, and the move makes
// one row per sent record of that archive.
TEST_F(Rfm349, NoticeUpdatesTheGroupFileAndBindsItsSentRecords) {
    const std::string arh = "ARH349_044525000_20240115_002.ARJ";
    const int32_t gf = exd->journal().mAdd_EXDGF(arh, dateFromYmd(2024, 1, 15),
                                                  "0|0|0|0|0|0|0|0|0|0", 13);
    ASSERT_GT(gf, 0);
    ZN_EXDSent s;
    s.ID_List = 1;
    s.OKUD = "ARH349";
    s.DTMO = "20240115";
    s.ID_GF = gf;
    ASSERT_GT(exd->journal().mAdd_EXDSent_Rec(s), 0);
    const std::string uv = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><UV><ARH>" + arh +
                           "</ARH><SIZE_ARH>1234</SIZE_ARH><REZ_ARH>принят</REZ_ARH></UV>";
    const std::string name = "UVARHKRFM_044525000_20240116_001.xml";
    path f = dir / name;
    test::writeFile(f, uv);
    toolOk({"verba-sign", (dir / "base").string(), "0002ABCDEF01", f.string()});
    const std::string bytes = arj("UVARH.ARJ", {{name, test::readFile(f)}});
    QAR& e = entry("UVARH.ARJ", bytes);
    ASSERT_EQ(exd->mScanKVT_ARJ_onType_FSFM349p_Uv(e, qAr), 0);
    EXPECT_EQ(e.LSUBTYPE, 2);
    EXPECT_EQ(e.ID_GF, gf);
    EXPECT_EQ(e.SZ365P_AFN.view(), arh);
    std::string reserve;
    ASSERT_EQ(exd->journal().mGet_ID_GF_szGF_Type(arh, 13, reserve), gf);
    const G349P_GF g = g349pRead(reserve);
    EXPECT_EQ(g[3], 1234);
    EXPECT_EQ(g[9], 1);
    addForm(26, "fsfm349", "349", {}, "Запрос РФМ №349");
    Queue<QKVT> q;
    ASSERT_EQ(exd->mMove_qAr_qKVT_FSFM349(qAr, q), 0);
    ASSERT_EQ(q.records(), 1u);
    EXPECT_EQ(q[1].FOK1, 1);
    EXPECT_EQ(q[1].SZFILE1.view(), name);
    EXPECT_EQ(q[1].SZAFN.view(), arh);
    exd->mFree_qKVT(q);
}

// The parse of a request: registered once, the bank's receipt written only then (read back by
// xmllint), the copy for the core system equal to what arrived, the dated archive folder, the
// received archive on the run's move list and one mail in the SMTP sink; an unverified request
// changes nothing.
TEST_F(Rfm349, RequestIsRegisteredAnsweredCopiedAndMailed) {
    sfs::create_directories(dir / "mail");
    test::PeerProcess sink({"/usr/bin/python3", test::sourceDir() + "/tests/net/peers/smtp_sink.py",
                            "--dir", (dir / "mail").string(), "--limit", "120"});
    ASSERT_GT(sink.port(), 0);
    auto* tax = exd->modules().handler<modules::tax_accounts::cExdTaxAccountsHandler>();
    ASSERT_NE(tax, nullptr);
    modules::tax_accounts::ZN_EXD_eMailList acc;
    acc.SZFROM = "tq@bank.example";
    acc.SZSMTPSERVER = "127.0.0.1";
    acc.SZSMTPPORT = std::to_string(sink.port());
    ASSERT_EQ(tax->mail().mUpdate_eMailList(acc, 1), 1);
    tax->mail().mCheckLoad_eMailList(1);

    const std::string bytes = request(zip({{kXml, kRequest}, {kSign, "qsig"}}));
    QAR& e = entry("RRFM.ARJ", bytes);
    test::writeFile(dir / "RRFM.ARJ", bytes);
    ASSERT_EQ(exd->mScanKVT_ARJ_onType_FSFM349(e, qAr), 0);
    const int32_t form = addForm(26, "fsfm349", "349", {}, "Запрос РФМ №349");
    ASSERT_EQ(exd->journal().mPutAF(1, form, "000000000100001ops@example.org", "Ext_gEMail"), 0);
    exd->mPutIniValue("f349p_GenKRFM", "1");
    exd->mPutIniValue("szCopyRFM_349p_to", fs::fromPosix((dir / "imp").string()) + "\\");
    exd->mPutIniValue("szSavePathRFM_349p_to", fs::fromPosix((dir / "arh").string()) + "\\");
    exd->SZMASKSAVEDIR = fs::fromPosix((dir / "got").string());
    const path kvit = dir / (std::string("K") + kXml);
    const path imp = dir / "imp" / kXml;
    const path arh = dir / "arh" / "2024" / "01" / "15" / "RRFM_044525000_20240115_001";
    auto* h = exd->modules().handler<cEXD_349P>();
    ASSERT_NE(h, nullptr);

    // Not verified: nothing is registered, answered, copied, moved or mailed.
    {
        Queue<QKVT> q;
        Queue<tqKvtTransfer> moves;
        ASSERT_EQ(exd->mMove_qAr_qKVT_FSFM349(qAr, q), 0);
        q[1].FOK1 = -1;
        ASSERT_EQ(h->mParse_qKVT(q, moves, 0), 0);
        EXPECT_EQ(q[1].ID_SENT, 0);
        EXPECT_EQ(moves.records(), 0u);
        EXPECT_FALSE(sfs::exists(kvit));
        EXPECT_FALSE(sfs::exists(imp));
        exd->mFree_qKVT(q);
    }
    int32_t first = 0;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Queue<QKVT> q;
        Queue<tqKvtTransfer> moves;
        ASSERT_EQ(exd->mMove_qAr_qKVT_FSFM349(qAr, q), 0);
        ASSERT_EQ(h->mParse_qKVT(q, moves, 1), 0);
        EXPECT_GT(q[1].ID_SENT, 0);
        EXPECT_EQ(q[1].FTOPRINT, 1);
        if (run == 0)
            first = q[1].ID_SENT;
        EXPECT_EQ(q[1].ID_SENT, first); // found again by its keys
        ASSERT_EQ(moves.records(), 1u);
        EXPECT_EQ(moves[1].SZCURRFN.str(), fs::fromPosix((dir / "RRFM.ARJ").string()));
        EXPECT_EQ(moves[1].SZNEWFN.str(), fs::fromPosix((dir / "got").string()) + "\\RRFM.ARJ");
        exd->mFree_qKVT(q);
        if (run == 0)
            test::writeFile(imp, "changed by the core system");
    }
    auto xpath = [&](const char* expr) {
        test::RunResult x = test::run({"xmllint", "--xpath", expr, kvit.string()});
        EXPECT_EQ(x.exitCode, 0) << x.out;
        while (!x.out.empty() && x.out.back() == '\n')
            x.out.pop_back();
        return x.out;
    };
    EXPECT_EQ(xpath("string(/KVIT/REZ_ES)"), "0");
    EXPECT_EQ(xpath("string(/KVIT/ES)"), kXml);
    EXPECT_EQ(xpath("string(/KVIT/SIZE_ES)"), std::to_string(kRequest.size()));
    EXPECT_EQ(xpath("string(/KVIT/OPER)"), cp1251ToUtf8("[Должностное лицо]"));
    EXPECT_EQ(exd->mGetIniValue("RFM349P_Oper", ""), "[Должностное лицо]");
    // The import copy is not replaced; the archive copy is, with the signature beside it.
    EXPECT_EQ(test::readFile(imp), "changed by the core system");
    EXPECT_EQ(test::readFile(arh / kXml), kRequest);
    EXPECT_EQ(test::readFile(arh / kSign), "qsig");
    EXPECT_EQ(test::readFile(arh / "RRFM.ARJ"), bytes);
    std::string text, name;
    EXPECT_GT(exd->journal().mGetKVTFileFromDB_Short(first, 19, text, name), 0);
    EXPECT_EQ(text, kRequest);

    // The request was mailed once, for both runs, and the mail reader sees its request number.
    auto& agent = tax->agent();
    agent.interval = std::chrono::milliseconds(50);
    agent.mStartMailAgent();
    agent.mStopWhenIdle();
    EXPECT_TRUE(sfs::exists(dir / "mail" / "1.eml"));
    EXPECT_FALSE(sfs::exists(dir / "mail" / "2.eml"));
    const std::string seen = test::python(test::utf8(u8R"(
import email, email.policy, sys
m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)
part = m if not m.is_multipart() else next(m.iter_parts())
print(m['to'], 'RFM001' in m['subject'], 'RFM_044525000_20240115_001.xml' in part.get_content(), end='')
)"),
                                          {(dir / "mail" / "1.eml").string()});
    EXPECT_EQ(seen, "ops@example.org True True");

    // The same receipt on a received entry's own values, into the path it names.
    QAR m;
    m.NAME = kXml;
    m.SIZE = 77;
    m.DATE = dateFromYmd(2024, 1, 15);
    m.SZSAVEPATH = fs::fromPosix((dir / "k2" / "K.xml").string());
    EXPECT_EQ(exd->mRFM349_WriteKVIT(m), 1);
    EXPECT_EQ(exd->mRFM349_WriteKVIT(m), 0); // there already
    const path k2 = dir / "k2" / "K.xml";
    test::RunResult x = test::run({"xmllint", "--xpath", "string(/KVIT/SIZE_ES)", k2.string()});
    EXPECT_EQ(x.out, "77\n");
}

// A member whose name has the wrong length stops the reading of its archive with a box that
// says so in words, the reader after "Подробности:".
TEST_F(Rfm349, MemberNameOfTheWrongLengthStopsTheArchive) {
    struct Case {
        int32_t type;
        const char* member;
        const char* caption;
        const char* reader;
    };
    for (const Case& c : std::vector<Case>{
             {26, "RRFM_044525000_20240115_1.ARJ", "Архив РФМ не разобран",
              "mScanKVT_ARJ_onType_FSFM349"},
             {31, "UVFM4077U_044525000_20240117_1.xml", "Уведомление 4077-У не разобрано",
              "mScanKVT_ARJ_onType_4077U_Uv"},
             {33, "UVARH550P_1234_0000_20240117_1.xml", "Уведомление 550-П не разобрано",
              "mScanKVT_ARJ_onType_CB_550P_Uv"},
         }) {
        SCOPED_TRACE(c.member);
        test::ScriptedUi ui;
        ui.allowAll();
        QAR& e = entry("S.ARJ", arj("S.ARJ", {{c.member, "x"}}));
        ASSERT_EQ(scan(e, c.type), 0);
        const std::vector<test::Box> boxes = ui.boxes();
        ASSERT_EQ(boxes.size(), 1u) << ui.transcript();
        EXPECT_EQ(boxes[0].caption, c.caption);
        const std::string n = std::to_string(std::strlen(c.member));
        EXPECT_NE(boxes[0].text.find("||Подробности: " + std::string(c.reader) +
                                     "||Неверная длина имени файла " + n + "|" + c.member),
                  std::string::npos)
            << ui.transcript();
    }
}

// A parse whose rows name no form stops before the first row with a box the operator reads,
// the row left as it was.
TEST_F(Rfm349, ParseWithoutItsFormStopsWithABox) {
    auto* h = exd->modules().handler<cEXD_349P>();
    ASSERT_NE(h, nullptr);
    struct Case {
        int32_t list;
        std::vector<std::string> captions;
    };
    for (const Case& c : std::vector<Case>{{99, {"Форма запросов 349-П не найдена"}},
                                           {0, {"Отладка", "Форма запросов 349-П не найдена"}}}) {
        SCOPED_TRACE(c.list);
        test::ScriptedUi ui;
        ui.allowAll();
        Queue<QKVT> q;
        QKVT k;
        k.LTYPE = 26;
        k.ID_LIST = c.list;
        k.FOK1 = 1;
        q.add(k);
        Queue<tqKvtTransfer> moves;
        EXPECT_EQ(h->mParse_qKVT(q, moves, 1), -2);
        EXPECT_EQ(q[1].FTOPRINT, 0);
        const std::vector<test::Box> boxes = ui.boxes();
        ASSERT_EQ(boxes.size(), c.captions.size()) << ui.transcript();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            EXPECT_EQ(boxes[i].caption, c.captions[i]);
        const std::string id = std::to_string(c.list);
        EXPECT_EQ(boxes.back().text, "Форма " + id +
                                         " квитанции не найдена в списке форм: квитанция не "
                                         "разобрана.||Подробности: Не вышли на EXDList (" +
                                         id + ")");
    }
}

// A notice is filed under its own date: the received archive goes to the received-files
// folder of the notice's date, not of its group file.
TEST_F(Rfm349, NoticeMovesItsArchiveUnderTheNoticeDate) {
    auto* h = exd->modules().handler<cEXD_349P>();
    ASSERT_NE(h, nullptr);
    const int32_t form = addForm(26, "fsfm349", "349", {}, "Запрос РФМ №349");
    exd->mPutIniValue("szCopyRFM_349p_to", fs::fromPosix((dir / "imp").string()) + "\\");
    exd->mPutIniValue("szSavePathRFM_349p_to", fs::fromPosix((dir / "arh").string()) + "\\");
    exd->SZMASKSAVEDIR = fs::fromPosix((dir / "got").string()) + "\\~Y4~~M2~~D2~";
    test::writeFile(dir / "UVARH.ARJ", "archive");
    Queue<QKVT> q;
    QKVT k;
    k.LTYPE = 26;
    k.LSUBTYPE = 2;
    k.ID_LIST = form;
    k.FOK1 = 1;
    k.SZDTMO = "20190115";
    k.LDATE_GF = dateFromYmd(2024, 2, 20);
    k.SZFILE1 = "UVARHKRFM_044525000_20190116_001.xml";
    k.SZORIGINBUFF1 = "<UV/>";
    k.LORIGINBUFF1LEN = 5;
    k.SZAFN = "ARH349_044525000_20190115_002.ARJ";
    k.SZKVT4 = "UVARH.ARJ";
    k.SZFN1 = fs::fromPosix((dir / "UVARH.ARJ").string());
    q.add(k);
    Queue<tqKvtTransfer> moves;
    ASSERT_EQ(h->mParse_qKVT(q, moves, 0), 0);
    ASSERT_EQ(moves.records(), 1u);
    EXPECT_EQ(moves[1].SZNEWFN.str(), fs::fromPosix((dir / "got").string()) + "\\20190115\\UVARH.ARJ");
    const path arh = dir / "arh" / "2019" / "01" / "15" / "ARH349_044525000_20190115_002";
    EXPECT_EQ(test::readFile(arh / "UVARHKRFM_044525000_20190116_001.xml"), "<UV/>");
    EXPECT_EQ(test::readFile(arh / "UVARH.ARJ"), "archive");
    exd->mFree_qKVT(q);
}

// The dated archive folder: the extension is cut from the name only, and a name that is not a
// plain file name is refused.
TEST_F(Rfm349, ArchiveFolderOfAName) {
    cEXD_349P h;
    h.PCEXD = exd.get();
    std::string out;
    const int32_t d = dateFromYmd(2019, 1, 15);
    struct Case {
        const char* base;
        const char* name;
        int rc;
        const char* path;
    };
    for (const Case& c : std::vector<Case>{
             {"a\\Arh\\", "ARH349_044525000_20190115_002.ARJ", 0,
              "a\\Arh\\2019\\01\\15\\ARH349_044525000_20190115_002\\"},
             {"a.b\\Arh", "", 0, "a.b\\Arh\\2019\\01\\15"},
             {"a.b", "noext", 0, "a.b\\2019\\01\\15\\noext\\"},
             {"a", "..\\x.arj", -1, ""},
             {"a", "x/../../y", -1, ""},
         }) {
        EXPECT_EQ(h.mGetArhPath(c.base, d, c.name, out), c.rc) << c.name;
        EXPECT_EQ(out, c.path) << c.name;
    }
}

// ---- 4077-U receipts and notices -------------------------------------------------------------

constexpr const char* kArh4077 = "FM4077U_044525000_20240116_001.ARJ";

std::string kvit4077(const std::string& es, const std::vector<const char*>& results) {
    std::string t =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><KVIT><BIK>044525000</BIK><ES>" + es +
        "</ES><SIZE_ES>10</SIZE_ES><DATE_ES>15/01/2024</DATE_ES><RECNO_ES><NREC>" +
        std::to_string(results.size()) + "</NREC>";
    int n = 0;
    for (const char* r : results)
        t += "<ES_REC><IDINFOKO>" + std::to_string(++n) + "</IDINFOKO><REZ_ES>" + r +
             "</REZ_ES></ES_REC>";
    return t + "</RECNO_ES><DATE_KVIT>17/01/2024</DATE_KVIT><TIME_KVIT>10:11:12</TIME_KVIT>"
               "<OPER>Петров</OPER></KVIT>";
}

// The bank's archive of three refusals as the outgoing run registers it: one of them already
// answered (status 1).
struct Sent4077 {
    int32_t form = 0, gf = 0;
    std::vector<int32_t> ids;
};
Sent4077 sent4077(test::EngineFixture& f) {
    Sent4077 r;
    r.form = f.addForm(28, "fsfm4077", "1", {}, "FSFM4077");
    r.gf = f.exd->journal().mAdd_EXDGF_Short(kArh4077, dateFromYmd(2024, 1, 16), 15);
    for (int n = 1; n <= 3; ++n) {
        ZN_EXDSent s;
        s.ID_List = r.form;
        s.OKUD = "FM4077U_0" + std::to_string(n) + "_000" + std::to_string(n);
        s.RNKO = "1234";
        s.DTMO = "20240115";
        s.DTMF = "20240115101010";
        s.ID_GF = r.gf;
        s.lStatus = n == 3 ? 1 : 0;
        r.ids.push_back(f.exd->journal().mAdd_EXDSent_Rec(s));
    }
    return r;
}

// A receipt answering the first refusal and a notice accepting the archive, moved in one run,
// end in one receipt row holding both; the second refusal gets the notice alone, the answered
// third nothing, and a receipt on a file the bank never sent is not filed.
TEST_F(Rfm349, RefusalReceiptAndNoticeShareTheirSentRecordsRow) {
    const Sent4077 s = sent4077(*this);
    const std::string es1 = "FM4077U_01_044525000_20240115_0001.xml";
    const std::string inner =
        arj(kArh4077, {{"KVIT_1.xml", kvit4077(es1, {"0", "0"})},
                       {"KVIT_2.xml", kvit4077("FM4077U_01_044525000_20240101_0009.xml", {"0"})}});
    path m = dir / "kv_member";
    test::writeFile(m, inner);
    toolOk({"verba-sign", (dir / "base").string(), "0002ABCDEF01", m.string()});
    QAR& kv = entry(
        "RFMFM4077U.ARJ",
        arj("RFMFM4077U.ARJ", {{"RFMFM4077U_044525000_20240116_001.ARJ", test::readFile(m)}}));
    auto* h = exd->modules().handler<cEXD_4077U>();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(scan(kv, 30), 0);

    const std::string uvName = "UVFM4077U_044525000_20240117_001.xml";
    const std::string uv =
        std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?><UV><ARH>") + kArh4077 +
        "</ARH><SIZE_ARH>99</SIZE_ARH><DATE_ARH>16/01/2024</DATE_ARH>"
        "<TIME_ARH>09:00:00</TIME_ARH><REZ_ARH>принят</REZ_ARH><DATE_UV>17/01/2024"
        "</DATE_UV><TIME_UV>11:00:00</TIME_UV></UV>";
    path u = dir / uvName;
    test::writeFile(u, uv);
    toolOk({"verba-sign", (dir / "base").string(), "0002ABCDEF01", u.string()});
    QAR& nv = entry("UVFM4077U.ARJ", arj("UVFM4077U.ARJ", {{uvName, test::readFile(u)}}));
    ASSERT_EQ(scan(nv, 31), 0);
    EXPECT_EQ(nv.ID_GF, s.gf);

    Queue<QKVT> q;
    ASSERT_EQ(h->mIntakeMove(28, qAr, q), 0);
    ASSERT_EQ(q.records(), 2u);
    const QKVT* first = nullptr;
    const QKVT* second = nullptr;
    for (const QKVT& k : q)
        (k.ID_SENT == s.ids[0] ? first : second) = &k;
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->ID_SENT, s.ids[1]);
    EXPECT_EQ(first->SZFILE1.view(), uvName);
    EXPECT_EQ(first->FOK1, 1);
    EXPECT_EQ(first->SZFILE2.view(), es1);
    EXPECT_EQ(first->FOK2, 1);
    EXPECT_EQ(first->SZDTMG.view(), "20240117101112");
    EXPECT_EQ(first->SZAFN.view(), kArh4077);
    EXPECT_EQ(first->ID_LIST, s.form);
    EXPECT_NE(std::string_view(first->SZORIGINBUFF2.view()).find(es1), std::string_view::npos);
    EXPECT_EQ(second->SZFILE1.view(), uvName);
    EXPECT_EQ(second->SZFILE2.view(), "");
    exd->mFree_qKVT(q);
}

// What must never be filed: a receipt archive for another bank is set aside whole, one signed
// with an unknown key lists only its error; a notice for another bank is set aside too.
TEST_F(Rfm349, UntrustedRefusalReceiptsAndNoticesYieldNothing) {
    sent4077(*this);
    auto* h = exd->modules().handler<cEXD_4077U>();
    ASSERT_NE(h, nullptr);
    const std::string inner =
        arj(kArh4077, {{"KVIT_1.xml", kvit4077("FM4077U_01_044525000_20240115_0001.xml", {"0"})}});
    path m = dir / "kv";
    test::writeFile(m, inner);
    path foreign = dir / "foreign";
    toolOk({"verba-keygen", foreign.string(), "0003ABCDEF01"});
    toolOk({"verba-sign", foreign.string(), "0003ABCDEF01", m.string()});
    ui.allowAll();
    QAR& bad = entry("A.ARJ",
                     arj("A.ARJ", {{"RFMFM4077U_044525000_20240116_001.ARJ", test::readFile(m)}}));
    ASSERT_EQ(scan(bad, 30), 0);
    QAR& other = entry(
        "B.ARJ", arj("B.ARJ", {{"RFMFM4077U_044525999_20240116_001.ARJ", test::readFile(m)}}));
    ASSERT_EQ(scan(other, 30), 0);
    EXPECT_EQ(other.PQFNS, nullptr);
    QAR& uv = entry("C.ARJ", arj("C.ARJ", {{"UVFM4077U_044525999_20240117_001.xml", "<UV/>"}}));
    ASSERT_EQ(scan(uv, 31), 0);
    EXPECT_EQ(uv.PQFNS, nullptr);
    Queue<QKVT> q;
    ASSERT_EQ(h->mIntakeMove(28, qAr, q), 0);
    EXPECT_EQ(q.records(), 0u);
}

// A receipt keeps its first sixteen records and says so; any refused record refuses the file.
TEST_F(Rfm349, RefusalReceiptKeepsSixteenRecords) {
    auto* h = exd->modules().handler<cEXD_4077U>();
    ASSERT_NE(h, nullptr);
    std::vector<const char*> results(17, "0");
    G4077U_KVIT g;
    ASSERT_EQ(h->mReadKVIT(g, kvit4077("F.xml", results)), 0);
    EXPECT_EQ(g.NRECREAD, 17);
    EXPECT_EQ(g.NREC_ES, 17);
    EXPECT_EQ(g.GES_REC[15].IDINFOKO.view(), "16");
    EXPECT_EQ(g.FOK, 1);
    EXPECT_EQ(g.ES.view(), "F.xml");
    EXPECT_EQ(g.LTIME_KVIT, clockFromHms(10, 11, 12));
    G4077U_KVIT r;
    ASSERT_EQ(h->mReadKVIT(r, kvit4077("F.xml", {"0", "12"})), 0);
    EXPECT_EQ(r.FOK, -1);
    // A value not of its format, or a field given twice, refuses the receipt whole.
    const std::string good = kvit4077("F.xml", {"0"});
    struct Case {
        std::string from, to;
        const char* field;
    };
    const Case cases[] = {{"15/01/2024", "15/13/2024", "DATE_ES"},
                          {"10:11:12", "10:11:60", "TIME_KVIT"},
                          {"<BIK>044525000", "<BIK>04452500A", "BIK"},
                          {"<SIZE_ES>10", "<SIZE_ES>10 байт", "SIZE_ES"},
                          {"<ES>F.xml", "<ES>" + std::string(70, 'F'), "ES"},
                          {"<OPER>", "<OPER>Иванов</OPER><OPER>", "OPER"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::string t = good;
        t.replace(t.find(c.from), c.from.size(), c.to);
        G4077U_KVIT bad;
        std::string why;
        EXPECT_EQ(h->mReadKVIT(bad, t, &why), tq::kReceiptBadValue);
        EXPECT_EQ(why.rfind(c.field, 0), 0u) << why;
        EXPECT_EQ(bad.FOK, 0);
        EXPECT_EQ(bad.ES.view(), "");
    }
}

// ---- 550-P messages -----------------------------------------------------------------------------

// The bank's receipt on a message whose received name holds a token ("~Path_S~") or is no plain
// name: the token stays part of the name in the receipt folder; a name that is no plain name
// writes nothing.
TEST_F(Rfm349, ReceiptNameFromAMessageStaysInTheReceiptFolder) {
    const int32_t form = addForm(29, "fsfm550", "1", {}, "ФСФМ 550П");
    auto* h = exd->modules().handler<cEXD_550P>();
    ASSERT_NE(h, nullptr);
    exd->SZBANKREGN = "1234";
    exd->SZNUMFIL = "0";
    sfs::create_directories(dir / "uv");
    QKVT k;
    k.ID_LIST = form;
    k.SZSAVEDIRUV = fs::fromPosix((dir / "uv").string());
    k.SZDTMO = "20240115";
    auto receiptOf = [&](const char* name) {
        Queue<tq550Item> items;
        tq550Item m;
        m.LEVEL = 2;
        m.STR = name;
        m.FOK = 1;
        items.items().push_back(m);
        return h->mGenUv(k, items, 1);
    };
    const std::string written = receiptOf("CB_~Path_S~_001.xml");
    ASSERT_FALSE(written.empty());
    EXPECT_TRUE(sfs::exists(dir / "uv" / "Uv_1234_0000_CB_~Path_S~_001.xml")) << written;
    for (const char* bad : {"a|b.xml", "x\\..\\y.xml", "tab\there.xml"}) {
        EXPECT_TRUE(receiptOf(bad).empty()) << bad;
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& f : sfs::recursive_directory_iterator(dir / "uv"))
        ++files;
    EXPECT_EQ(files, 1u);
}

// A message of the Bank of Russia with three record numbers, one of them holding "&<": signed,
// encrypted for the bank, in a signed archive of the transport archive; the bank's receipt
// answers each record (read back by xmllint), the message is copied for the core system and
// into the archive folder, the received archive goes on the move list. The same message under
// an unknown signature is answered negatively and copied nowhere.
TEST_F(Rfm349, MessageOfTheBankOfRussiaIsAnsweredRecordByRecord) {
    exd->SZDITPATH = keys("0001ABCDEF");
    exd->SZDITCODERECEIVER = "0001ABCDEF";
    exd->mPutIniValue("szDITPath", keys("0001ABCDEF"));
    exd->mPutIniValue("szDITCodeReceiver", "0001ABCDEF");
    exd->SZMASKSAVEDIR = fs::fromPosix((dir / "got").string());
    const int32_t form = addForm(29, "fsfm550", "1", {}, "ФСФМ 550П");
    ZN_EXDList f;
    exd->journal().mGet_EXDList_rec(f, form);
    f.szFN = fs::fromPosix((dir / "uv").string());
    std::string err;
    exd->journal().mPut_EXDList(f, err);
    ASSERT_EQ(
        exd->journal().mPutAF(1, form, fs::fromPosix((dir / "arh550").string()), "ExtSavePathMask"),
        0);
    ASSERT_EQ(
        exd->journal().mPutAF(1, form, fs::fromPosix((dir / "abs").string()), "ExtSavePathMask2"),
        0);
    auto* h = exd->modules().handler<cEXD_550P>();
    ASSERT_NE(h, nullptr);
    const std::string msg = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ES550P>"
                            "<Запись><НомерЗаписи>1</НомерЗаписи></Запись>"
                            "<Запись><НомерЗаписи>A&amp;&lt;2</НомерЗаписи></Запись>"
                            "<Запись><НомерЗаписи>3</НомерЗаписи></Запись></ES550P>";
    const std::string name = "CB_ES550P_20240115_001.xml";
    const std::string nested = "CB_550P_20240115_001.arj";
    auto transport = [&](const char* signer) {
        path m = dir / ("msg_" + std::to_string(++count));
        test::writeFile(m, msg);
        if (std::string(signer) == "foreign") {
            path foreign = dir / "foreign";
            if (!sfs::exists(foreign))
                toolOk({"verba-keygen", foreign.string(), "0003ABCDEF01"});
            toolOk({"verba-sign", foreign.string(), "0003ABCDEF01", m.string()});
        } else {
            toolOk({"verba-sign", (dir / "base").string(), signer, m.string()});
        }
        toolOk(
            {"verba-encrypt", (dir / "base").string(), "0002ABCDEF01", "0001ABCDEF", m.string()});
        path inner = dir / ("inner_" + std::to_string(++count));
        test::writeFile(inner,
                        arj(nested, {{name, test::readFile(m)}, {"CB_XX_20240115_002.xml", "x"}}));
        toolOk({"verba-sign", (dir / "base").string(), "0002ABCDEF01", inner.string()});
        return arj("CB_550P_20240115.ARJ", {{nested, test::readFile(inner)}});
    };
    const path uvFile = dir / "uv" / ("Uv_1234_0000_" + name);
    auto run = [&](const char* signer) {
        const std::string bytes = transport(signer);
        test::writeFile(dir / "CB_550P_20240115.ARJ", bytes);
        QAR& e = entry("CB_550P_20240115.ARJ", bytes);
        EXPECT_EQ(scan(e, 32), 0);
        Queue<QKVT> q;
        EXPECT_EQ(h->mIntakeMoveItem(29, qAr, qAr.records(), q), 0);
        Queue<tqKvtTransfer> moves;
        EXPECT_EQ(h->mIntakeParse(29, q, moves, 0, qAr), 0);
        const std::size_t rows = q.records(), moved = moves.records();
        exd->mFree_qKVT(q);
        return std::make_pair(rows, moved);
    };
    auto xpath = [&](const std::string& expr) {
        test::RunResult x = test::run({"xmllint", "--xpath", expr, uvFile.string()});
        EXPECT_EQ(x.exitCode, 0) << x.out;
        while (!x.out.empty() && x.out.back() == '\n')
            x.out.pop_back();
        return x.out;
    };

    ui.allowAll();
    ASSERT_EQ(run("0002ABCDEF01"), std::make_pair(std::size_t(1), std::size_t(1)));
    EXPECT_EQ(xpath("string(/KVIT/RECNO_ES/@nRec)"), "3");
    EXPECT_EQ(xpath("count(//ES_REC[REZ_ES='0'])"), "3");
    EXPECT_EQ(xpath("string(//ES_REC[2]/@IdInfoOR)"), "A&<2");
    EXPECT_EQ(xpath("string(/KVIT/ES)"), name);
    EXPECT_EQ(xpath("string(/KVIT/IDNOR)"), "1234_0000");
    EXPECT_EQ(test::readFile(dir / "abs" / name), msg);
    EXPECT_EQ(test::readFile(dir / "arh550" / "CB_550P_20240115_001" / name), msg);
    EXPECT_TRUE(sfs::exists(dir / "arh550" / "CB_550P_20240115_001" / "CB_550P_20240115.ARJ"));

    sfs::remove_all(dir / "abs");
    ASSERT_EQ(run("foreign"), std::make_pair(std::size_t(1), std::size_t(1)));
    EXPECT_EQ(xpath("count(//ES_REC[REZ_ES='1'])"), "3");
    EXPECT_EQ(xpath("count(//ES_REC[REZ_ES='0'])"), "0");
    EXPECT_FALSE(sfs::exists(dir / "abs" / name));
}

// A notice of the territorial office accepting the bank's 550-P archive: its sent record that
// still waits is answered (status 2, the notice kept in the journal) and the notice is filed
// beside the archive; the record answered before is passed over; a notice naming another bank
// is set aside whole.
TEST_F(Rfm349, NoticeAcceptingThe550ArchiveAnswersItsWaitingRecords) {
    const int32_t form = addForm(29, "fsfm550", "1", {}, "ФСФМ 550П");
    ASSERT_EQ(
        exd->journal().mPutAF(1, form, fs::fromPosix((dir / "arh550").string()), "ExtSavePathMask"),
        0);
    ASSERT_EQ(
        exd->journal().mPutAF(1, form, fs::fromPosix((dir / "abs").string()), "ExtSavePathMask2"),
        0);
    const std::string arh = "ARH550P_1234_0000_20240116_001.ARJ";
    const int32_t gf = exd->journal().mAdd_EXDGF_Short(arh, dateFromYmd(2024, 1, 16), 16);
    std::vector<int32_t> ids;
    for (int n = 1; n <= 2; ++n) {
        ZN_EXDSent r;
        r.ID_List = form;
        r.OKUD = "Uv_CB_ES550P_00" + std::to_string(n);
        r.RNKO = "1234";
        r.DTMO = "20240115";
        r.ID_GF = gf;
        r.lStatus = n == 2 ? 2 : 0;
        ids.push_back(exd->journal().mAdd_EXDSent_Rec(r));
    }
    auto* h = exd->modules().handler<cEXD_550P>();
    ASSERT_NE(h, nullptr);
    auto notice = [&](const std::string& name) {
        const std::string uv = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><UV><ARH>" + arh +
                               "</ARH><REZ_ARH>принят</REZ_ARH><DATE_UV>17/01/2024</DATE_UV>"
                               "<TIME_UV>11:00:00</TIME_UV></UV>";
        path f = dir / name;
        test::writeFile(f, uv);
        toolOk({"verba-sign", (dir / "base").string(), "0002ABCDEF01", f.string()});
        const std::string bytes = arj("UVARH550P.ARJ", {{name, test::readFile(f)}});
        test::writeFile(dir / "UVARH550P.ARJ", bytes);
        return &entry("UVARH550P.ARJ", bytes);
    };
    const std::string name = "UVARH550P_1234_0000_20240117_001.xml";
    QAR* e = notice(name);
    ASSERT_EQ(scan(*e, 33), 0);
    EXPECT_EQ(e->ID_GF, gf);
    Queue<QKVT> q;
    ASSERT_EQ(h->mIntakeMoveItem(29, qAr, qAr.records(), q), 0);
    ASSERT_EQ(q.records(), 1u);
    EXPECT_EQ(q[1].ID_SENT, ids[0]);
    EXPECT_EQ(q[1].FOK1, 1);
    Queue<tqKvtTransfer> moves;
    const std::size_t logFrom = exd->logLines().size();
    ASSERT_EQ(h->mIntakeParse(29, q, moves, 1, qAr), 0);
    EXPECT_EQ(q[1].FTOPRINT, 1);
    // The copy for the core system says only whether it was written, the archive copy where.
    std::vector<std::string> written;
    for (const tqLog& l : exd->logLines(logFrom))
        if (l.SZSTR.str().find("записан") != std::string::npos)
            written.push_back(l.SZSTR.str());
    EXPECT_EQ(written, (std::vector<std::string>{
                           "fsfm550   - файл успешно записан.",
                           "fsfm550   - файл успешно записан: " +
                               fs::fromPosix((dir / "arh550").string()) + "\\ARH550P_1234_0000_20240116_001\\" + name}));
    ZN_EXDSent s;
    ASSERT_EQ(exd->journal().mGet_EXDSent_ByID(s, ids[0]), 0);
    EXPECT_EQ(s.lStatus, 2);
    EXPECT_EQ(s.szKVT1_FN.str(), name);
    std::string text, file;
    EXPECT_GT(exd->journal().mGetKVTFileFromDB_Short(ids[0], 22, text, file), 0);
    EXPECT_NE(text.find(arh), std::string::npos);
    EXPECT_TRUE(sfs::exists(dir / "arh550" / "ARH550P_1234_0000_20240116_001" / name));
    EXPECT_TRUE(sfs::exists(dir / "abs" / name));
    exd->mFree_qKVT(q);

    ui.allowAll();
    QAR* other = notice("UVARH550P_9999_0000_20240117_001.xml");
    ASSERT_EQ(scan(*other, 33), 0);
    EXPECT_EQ(other->PQFNS, nullptr);
}

// Messages of an archive without a 550-P form are told once, under a Russian caption, and make
// no receipt rows.
TEST_F(Rfm349, The550MessagesWithoutTheirFormAreToldOnce) {
    auto* h = exd->modules().handler<cEXD_550P>();
    ASSERT_NE(h, nullptr);
    QAR e;
    e.NAME = "CB_550P_20240115_001.ARJ";
    e.LTYPE = 29;
    e.LSUBTYPE = 0;
    Queue<tq550Item>& items = makeRows<tq550Item>(e.PQFNS);
    for (int n = 1; n <= 2; ++n) {
        tq550Item it;
        it.LEVEL = 2;
        it.FOK = 1;
        it.STR = "CB_ES550P_20240115_00" + std::to_string(n) + ".xml";
        items.add(it);
    }
    qAr.add(e);
    test::ScriptedUi ui;
    ui.allowAll();
    Queue<QKVT> q;
    ASSERT_EQ(h->mIntakeMoveItem(29, qAr, qAr.records(), q), 0);
    EXPECT_EQ(q.records(), 0u);
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_EQ(ui.boxes()[0].caption, "Форма 550-П не заведена");
    EXPECT_EQ(ui.boxes()[0].text, "Внимание! Форма fsfm550 не найдена. Заведите ее и повторите");
}

// ---- 407-P receipt archives ------------------------------------------------------------------

const std::string kMsgId = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string kDi = "DI_" + kMsgId + "_04452500020240115.xml";
std::string inc407(int n) {
    return "INC_01_" + kMsgId + "_04452500020240115_00" + std::to_string(n) + ".pdf";
}
constexpr const char* kDifm = "DIFM_044525000_20240115_01_000";

// The bank's message with three attachments as the outgoing run registers them; the third
// already answered (status 1).
struct Sent407 {
    int32_t gf = 0, msg = 0;
    std::vector<int32_t> inc;
};
Sent407 sent407(test::EngineFixture& f) {
    Sent407 r;
    const int32_t form = f.addForm(21, "FSFM407P", "1", {}, "FSFM407P");
    r.gf = f.exd->journal().mAdd_EXDGF_Short(kDifm, dateFromYmd(2024, 1, 15), 10);
    auto add = [&](const std::string& okud, int32_t status) {
        ZN_EXDSent s;
        s.ID_List = form;
        s.OKUD = okud;
        s.RNKO = "1234";
        s.DTMO = "20240115";
        s.DTMF = "20240115101010";
        s.ID_GF = r.gf;
        s.lStatus = status;
        return f.exd->journal().mAdd_EXDSent_Rec(s);
    };
    r.msg = add("D" + kMsgId, 0);
    for (int n = 1; n <= 3; ++n)
        r.inc.push_back(add("I" + kMsgId + "00" + std::to_string(n), n == 3 ? 1 : 0));
    return r;
}

std::string tail407() {
    return "<DATE_KVIT>16.01.2024</DATE_KVIT><TIME_KVIT>10:11:12</TIME_KVIT><OPER>Петров</OPER>";
}

// A PI receipt: the message's result and one REZ_FV per attachment.
std::string pi407(const std::string& es, const std::string& rez,
                  const std::vector<std::pair<std::string, const char*>>& files) {
    std::string t =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><PI><BIK>044525000</BIK><ES>" + es +
        "</ES><DATE_ES>15.01.2024</DATE_ES><REZ_ES>" + rez + "</REZ_ES><nRec>" +
        std::to_string(files.size()) + "</nRec>";
    int n = 0;
    for (const auto& [f, r] : files)
        t += "<REC><RecId>" + std::to_string(++n) + "</RecId><NAME_FV>" + f + "</NAME_FV><REZ_FV>" +
             r + "</REZ_FV></REC>";
    return t + tail407() + "</PI>";
}

// An NI or ERRINC receipt (`tag` "ES" or "FV") with its error lines.
std::string err407(const char* root, const char* tag, const std::string& es,
                   const std::vector<std::pair<const char*, const char*>>& errs) {
    std::string t = std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?><") + root +
                    "><BIK>044525000</BIK><" + tag + ">" + es + "</" + tag + "><nRec>" +
                    std::to_string(errs.size()) + "</nRec>";
    int n = 0;
    for (const auto& [k, m] : errs)
        t += "<REC><RecId>" + std::to_string(++n) + "</RecId><KOD_ERR>" + k +
             "</KOD_ERR><NAM_ERR>" + m + "</NAM_ERR></REC>";
    return t + tail407() + "</" + root + ">";
}

struct Line407 {
    int32_t level;
    std::string str;
    int32_t idSent, fok;
};
std::vector<Line407> lines407(const QAR& e) {
    std::vector<Line407> l;
    if (auto* items = rowsOf<tq407Item>(e.PQFNS))
        for (const tq407Item& i : *items)
            l.push_back({i.LEVEL, std::string(i.STR.view()), i.ID_SENT, i.FOK});
    return l;
}

struct F407 : Rfm349 {
    // The receipt archive "ZRFM_..." of the members, each signed by the office's key.
    std::string receipts(const std::vector<std::pair<std::string, std::string>>& files,
                         bool foreign = false,
                         const std::string& archive = "ZRFM_044525000_20240116_001.ARJ") {
        std::vector<std::pair<std::string, std::string>> signedFiles;
        for (const auto& [name, text] : files) {
            path f = dir / ("r407_" + std::to_string(++count));
            test::writeFile(f, text);
            if (foreign) {
                path keysOf = dir / "foreign407";
                if (!sfs::exists(keysOf))
                    toolOk({"verba-keygen", keysOf.string(), "0003ABCDEF01"});
                toolOk({"verba-sign", keysOf.string(), "0003ABCDEF01", f.string()});
            } else {
                toolOk({"verba-sign", (dir / "base").string(), "0002ABCDEF01", f.string()});
            }
            signedFiles.push_back({name, test::readFile(f)});
        }
        return arj(archive, signedFiles);
    }
    const tq407Item* item(const QAR& e, std::string_view str) {
        if (auto* items = rowsOf<tq407Item>(e.PQFNS))
            for (const tq407Item& i : *items)
                if (i.STR.view() == str && i.LEVEL >= 2)
                    return &i;
        return nullptr;
    }
};

// A PI receipt binds the message and each attachment it names to the bank's sent records; an
// ERRINC receipt in the same archive turns the line of the attachment it names into a refusal
// with its error lines; a container of the archive gives the same.
TEST_F(F407, ReceiptArchiveBindsTheMessageAndItsAttachments) {
    const Sent407 s = sent407(*this);
    const std::string bytes = receipts(
        {{"PI_1.xml", pi407(kDi, "1", {{inc407(1), "0"}, {inc407(2), "1"}, {"INC_bad.pdf", "0"}})},
         {"ERRINC_1.xml", err407("ERRINC", "FV", inc407(2), {{"E12", "Файл поврежден &amp; пуст"}})}});
    for (const bool container : {false, true}) {
        SCOPED_TRACE(container);
        QAR& e = container ? entry("FORSEND.ARJ",
                                   arj("FORSEND.ARJ", {{"ZRFM_044525000_20240116_001.ARJ", bytes}}))
                           : entry("ZRFM_044525000_20240116_001.ARJ", bytes);
        ASSERT_EQ(scan(e, container ? 46 : 19), 0);
        EXPECT_EQ(e.LTYPE, 21);
        EXPECT_EQ(e.SZTIED.view(), "2");
        EXPECT_EQ(e.SZ365P_AFN.view(), "ZRFM_044525000_20240116_001.ARJ");
        EXPECT_EQ(e.SZDTMO.view(), "20240116");
        EXPECT_EQ(e.ID_GF, s.gf);
        const tq407Item* msg = item(e, kDi);
        ASSERT_TRUE(msg);
        EXPECT_EQ(msg->ID_SENT, s.msg);
        EXPECT_EQ(msg->FOK, 2);
        EXPECT_EQ(msg->SZRESULT.view(), "ЭС принято не полностью");
        EXPECT_EQ(msg->SZSTR2.view(), "20240116101112");
        const tq407Item* one = item(e, inc407(1));
        ASSERT_TRUE(one);
        EXPECT_EQ(one->ID_SENT, s.inc[0]);
        EXPECT_EQ(one->FOK, 1);
        EXPECT_EQ(one->SZRESULT.view(), "файл вложения принят");
        // The ERRINC line itself binds nothing; the PI line of its file carries the errors.
        std::vector<const tq407Item*> two;
        for (const tq407Item& i : *rowsOf<tq407Item>(e.PQFNS))
            if (i.STR.view() == inc407(2))
                two.push_back(&i);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_EQ(two[0]->ID_SENT, s.inc[1]);
        EXPECT_EQ(two[0]->FOK, -1);
        EXPECT_EQ(two[0]->SZRESULT.view(), "вложение не принято: E12 Файл поврежден & пуст\r\n");
        EXPECT_EQ(two[1]->ID_SENT, 0);
        EXPECT_EQ(two[1]->LTYPEREC, 1);
        const tq407Item* bad = item(e, "INC_bad.pdf");
        ASSERT_TRUE(bad);
        EXPECT_EQ(bad->ID_SENT, 0);
        // Both texts are kept for the receipt row, marked by their names.
        const std::string orig(e.SZORIGINBUFF.view());
        EXPECT_NE(orig.find("!?:PI_1.xml\r\n"), std::string::npos);
        EXPECT_NE(orig.find("!?:ERRINC_1.xml\r\n"), std::string::npos);
        EXPECT_NE(orig.find("<ERRINC>"), std::string::npos);
    }
}

// An NI receipt on the message refuses the other records of its group file (the message and
// answered records skipped); one on the transport archive refuses the message too.
TEST_F(F407, NotAcceptedMessageOrArchiveRefusesItsGroupFile) {
    const Sent407 s = sent407(*this);
    struct Case {
        std::string es;
        std::vector<Line407> want;
    };
    const Case cases[] = {
        {kDi,
         {{1, "ZRFM_044525000_20240116_001.ARJ", 0, 0},
          {2, kDi, s.msg, -1},
          {3, "Список ошибок", 0, 0},
          {4, "Нет подписи", 0, 0},
          {3, "I" + kMsgId + "001", s.inc[0], -1},
          {3, "I" + kMsgId + "002", s.inc[1], -1}}},
        {std::string(kDifm) + ".ARJ",
         {{1, "ZRFM_044525000_20240116_001.ARJ", 0, 0},
          {2, std::string(kDifm) + ".ARJ", 0, -1},
          {3, "Список ошибок", 0, 0},
          {4, "Нет подписи", 0, 0},
          {3, "D" + kMsgId, s.msg, -1},
          {3, "I" + kMsgId + "001", s.inc[0], -1},
          {3, "I" + kMsgId + "002", s.inc[1], -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.es);
        QAR& e = entry("ZRFM.ARJ",
                       receipts({{"NI_1.xml", err407("NI", "ES", c.es, {{"E1", "Нет подписи"}})}}));
        ASSERT_EQ(scan(e, 19), 0);
        EXPECT_EQ(e.ID_GF, s.gf);
        const std::vector<Line407> got = lines407(e);
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].level, c.want[i].level) << i;
            EXPECT_EQ(got[i].str, c.want[i].str) << i;
            EXPECT_EQ(got[i].idSent, c.want[i].idSent) << i;
            EXPECT_EQ(got[i].fok, c.want[i].fok) << i;
        }
    }
}

// A receipt whose values are not of their format is one error line naming the field: nothing
// in it is bound, beside a control PI that binds.
TEST_F(F407, DamagedReceiptValuesBindNothing) {
    const Sent407 s = sent407(*this);
    const std::string good = pi407(kDi, "0", {{inc407(1), "0"}});
    struct Case {
        std::string text;
        const char* field;
    };
    auto changed = [](std::string t, const std::string& from, const std::string& to) {
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const Case cases[] = {
        {changed(good, "15.01.2024", "32.01.2024"), "DATE_ES"},
        {changed(good, "<BIK>044525000", "<BIK>0445250001"), "BIK"},
        {changed(good, "<RecId>1", "<RecId>x1"), "RecId"},
        {changed(good, "<ES>", "<ES>" + kDi + "</ES><ES>"), "ES"},
        {changed(good, "</REC>", "<SIZE_FV>12 КБ</SIZE_FV></REC>"), "SIZE_FV"},
        {changed(err407("NI", "ES", kDi, {{"E1", "Нет подписи"}}), "<nRec>1", "<nRec>-1"), "nRec"},
    };
    {
        QAR& e = entry("ZRFM.ARJ", receipts({{"PI_1.xml", good}}));
        ASSERT_EQ(scan(e, 19), 0);
        const tq407Item* msg = item(e, kDi);
        ASSERT_TRUE(msg);
        EXPECT_EQ(msg->ID_SENT, s.msg);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        QAR& e = entry("ZRFM.ARJ", receipts({{"PI_1.xml", c.text}}));
        ASSERT_EQ(scan(e, 19), 0);
        std::vector<std::string> results;
        for (const tq407Item& i : *rowsOf<tq407Item>(e.PQFNS)) {
            EXPECT_EQ(i.ID_SENT, 0) << i.STR.view();
            if (i.LEVEL == 2)
                results.push_back(std::string(i.SZRESULT.view()));
        }
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].rfind(std::string("Квитанция не прочитана: ") + c.field, 0), 0u)
            << results[0];
    }
}

// The readers keep 64 records: a RecId past them or before any is dropped, and a PI result
// other than 0 or 1 decides nothing.
TEST_F(F407, ReceiptReadersKeepTheirTable) {
    auto* h = exd->modules().handler<cEXD_407P>();
    ASSERT_TRUE(h);
    std::string t = "<PI><ES>x</ES><REZ_ES>7</REZ_ES><NAME_FV>early</NAME_FV>";
    for (int n : {1, 64, 65})
        t += "<RecId>" + std::to_string(n) + "</RecId><NAME_FV>f" + std::to_string(n) +
             "</NAME_FV><REZ_FV>0</REZ_FV>";
    G407P_PI g;
    ASSERT_EQ(h->mF407P_ParsePI(t + "</PI>", g), 0);
    EXPECT_EQ(g.FOK, 0);
    EXPECT_EQ(g.SZREZ_ES.view(), "");
    EXPECT_EQ(g.GERR_FV_REC[0].NAME_FV.view(), "f1");
    EXPECT_EQ(g.GERR_FV_REC[0].FOK, 1);
    EXPECT_EQ(g.GERR_FV_REC[63].NAME_FV.view(), "f64");
    EXPECT_EQ(g.NOUTSIDE, 4);
    std::string okud, rnko, dtmo;
    EXPECT_TRUE(h->mF407P_ParseDIFMName(std::string(kDifm) + ".ARJ", okud, rnko, dtmo));
    EXPECT_EQ(okud, "DIFM01000ARJ");
    EXPECT_EQ(rnko, "1234");
    EXPECT_EQ(dtmo, "20240115");
    EXPECT_FALSE(h->mF407P_ParseDIFMName("FSFM407P.01000", okud, rnko, dtmo));
    rnko.clear();
    EXPECT_TRUE(h->mF407P_GetOKUD(inc407(2), rnko, dtmo, okud));
    EXPECT_EQ(okud, "I" + kMsgId + "002");
    EXPECT_EQ(rnko, "1234");
}

// A receipt signed by a key the bank does not trust is listed as an error: nothing in it is
// bound or kept for the receipt rows.
TEST_F(F407, UntrustedReceiptBindsNothing) {
    sent407(*this);
    exd->SZMASKSAVEDIR = fs::fromPosix((dir / "arc").string()) + "\\";
    QAR& e = entry("ZRFM.ARJ", receipts({{"PI_1.xml", pi407(kDi, "0", {{inc407(1), "0"}})}}, true));
    ASSERT_EQ(scan(e, 19), 0);
    // Kept aside and noted.
    Queue<tqQuarantined> noted;
    ASSERT_TRUE(ExdQuarantine(*exd).read(noted));
    ASSERT_EQ(noted.records(), 1u);
    EXPECT_EQ(noted[1].SZREASON.view(), "Подпись не верна");
    EXPECT_TRUE(sfs::exists(fs::toPosix(std::string(noted[1].SZPATH.view()))));
    const std::vector<Line407> got = lines407(e);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].str, "PI_1.xml");
    EXPECT_EQ(got[1].fok, -1);
    EXPECT_EQ(got[1].idSent, 0);
    EXPECT_EQ(std::string(e.SZORIGINBUFF.view()).find("<PI>"), std::string::npos);
}

// The office's notice on the bank's transport archive binds the message and the attachments
// the order text in the receipt journal names (the message file is gone from the work folder);
// a notice of another bank or of an untrusted key binds nothing.
TEST_F(F407, NoticeBindsTheMessageAndItsAttachments) {
    const Sent407 s = sent407(*this);
    const std::string order = "01" + std::string(kDifm) + "\r\n02" + kDi + "\r\n232\r\n2401\r\n25" +
                              inc407(1) + "\r\n2410\r\n25" + inc407(2) + "\r\n";
    exd->journal().mSaveKVTFileInDB_Short(s.msg, 14, order, kDi);
    const std::string uv = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><UV><ARH>" +
                           std::string(kDifm) +
                           ".ARJ</ARH><SIZE_ARH>1234</SIZE_ARH><REZ_ARH>принят</REZ_ARH></UV>";
    const std::string name = "UVDIFM_044525000_240116_001.xml";
    QAR& e = entry("UV1.ARJ", receipts({{name, uv}}, false, "UV1.ARJ"));
    ASSERT_EQ(scan(e, 18), 0);
    EXPECT_EQ(e.FOK, 1);
    EXPECT_EQ(e.SZTIED.view(), "1");
    EXPECT_EQ(e.ID_GF, s.gf);
    EXPECT_EQ(e.SZ365P_AFN.view(), kDifm);
    EXPECT_EQ(e.SZRNKO.view(), "1234");
    EXPECT_EQ(e.SZDTMO.view(), "20240115");
    EXPECT_EQ(e.LDATE_GF, dateFromYmd(2024, 1, 16));
    const std::vector<Line407> want = {{1, name, 0, 0},
                                       {2, std::string(kDifm) + ".ARJ", 0, 0},
                                       {3, kDi, s.msg, 1},
                                       {4, inc407(1), s.inc[0], 1},
                                       {4, inc407(2), s.inc[1], 1}};
    const std::vector<Line407> got = lines407(e);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].level, want[i].level) << i;
        EXPECT_EQ(got[i].str, want[i].str) << i;
        EXPECT_EQ(got[i].idSent, want[i].idSent) << i;
    }
    const tq407Item* two = item(e, inc407(2));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->SZSTR2.view(), "скан-копия паспорта");
    EXPECT_EQ(two->SZFNTR.view(), kDifm);

    ui.allowAll();
    QAR& other =
        entry("UV2.ARJ", receipts({{"UVDIFM_044525999_240116_001.xml", uv}}, false, "UV2.ARJ"));
    ASSERT_EQ(scan(other, 18), 0);
    EXPECT_EQ(other.PQFNS, nullptr);
    EXPECT_EQ(other.SZTIED.view(), "");
    QAR& untrusted = entry("UV3.ARJ", receipts({{name, uv}}, true, "UV3.ARJ"));
    ASSERT_EQ(scan(untrusted, 18), 0);
    EXPECT_EQ(untrusted.SZTIED.view(), "");
    const std::vector<Line407> bad = lines407(untrusted);
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0].fok, -1);
}

// A message file whose values are not of their format is read as nothing, the refusal naming
// the field; the form shows it red with the reason and does not send it.
TEST_F(F407, DamagedMessageValuesAreRefused) {
    auto* h = exd->modules().handler<cEXD_407P>();
    ASSERT_TRUE(h);
    const std::string good =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Сообщение><НомЗапр>12</НомЗапр>"
        "<ДатЗапр>15.01.2024</ДатЗапр><БИККО>044525000</БИККО><ИННЮЛ>7720000007</ИННЮЛ>"
        "<Влож><КодВидИнф>10</КодВидИнф><ИмФайлВлож>f1</ИмФайлВлож><РазмФайлВлож>5"
        "</РазмФайлВлож><ДатФайлВлож>15.01.2024</ДатФайлВлож><ВремФайлВлож>10:11:12"
        "</ВремФайлВлож></Влож></Сообщение>";
    const path f = dir / kDi;
    G407P_DI g;
    test::writeFile(f, good);
    ASSERT_EQ(h->m407p_ParseDI(f.string(), g), 0);
    EXPECT_EQ(g.LINCCOUNT, 1);
    // A comment longer than the parse's head of a value is read whole.
    const std::string comment(1500, 'k');
    std::string commented = good;
    commented.insert(commented.find("<Влож>"), "<Коммент>" + comment + "</Коммент>");
    test::writeFile(f, commented);
    ASSERT_EQ(h->m407p_ParseDI(f.string(), g), 0);
    EXPECT_EQ(g.KOMMENT.str(), comment);
    struct Case {
        std::string from, to;
        const char* field;
    };
    const Case cases[] = {
        {"<ДатЗапр>15.01.2024", "<ДатЗапр>15.21.2024", "ДатЗапр"},
        {"<БИККО>044525000", "<БИККО>SABRRUMM", "БИККО"},
        {"<ИННЮЛ>7720000007", "<ИННЮЛ>7720000000", "ИННЮЛ"},
        {"<ИННЮЛ>7720000007", "<ИННЮЛ>772000000712", "ИННЮЛ"},
        {"<РазмФайлВлож>5", "<РазмФайлВлож>5 КБ", "РазмФайлВлож"},
        {"<ВремФайлВлож>10:11:12", "<ВремФайлВлож>10:11:99", "ВремФайлВлож"},
        {"<ДатФайлВлож>15.01.2024", "<ДатФайлВлож>2024-01-15", "ДатФайлВлож"},
        {"<НомЗапр>12", "<НомЗапр>" + std::string(70, '1'), "НомЗапр"},
        {"<НомЗапр>12</НомЗапр>", "<НомЗапр>12</НомЗапр><НомЗапр>13</НомЗапр>", "НомЗапр"},
        {"<Влож>", "<Коммент>" + std::string(4000, 'k') + "</Коммент><Влож>", "Коммент"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::string t = good;
        t.replace(t.find(c.from), c.from.size(), c.to);
        test::writeFile(f, t);
        std::string why;
        EXPECT_EQ(h->m407p_ParseDI(f.string(), g, &why), kReceiptBadValue);
        EXPECT_EQ(why.rfind(c.field, 0), 0u) << why;
        EXPECT_EQ(g.LINCCOUNT, 0);
        EXPECT_EQ(g.NOMZAPR.view(), "");
    }
}

// The message file in UTF-8 as the core system writes it: the person's name from its parts,
// code texts, and attachments past 64 dropped with a box; the order text gives the same group.
TEST_F(F407, MessageFileAndOrderTextFillTheMessageGroup) {
    auto* h = exd->modules().handler<cEXD_407P>();
    ASSERT_TRUE(h);
    std::string x = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Сообщение><НомЗапр>12</НомЗапр>"
                    "<ТипКлиент>2</ТипКлиент><ФИОФЛ><Фам>Иванов</Фам><Имя>Иван</Имя><Отч>Иванович"
                    "</Отч></ФИОФЛ><ИННЮЛ>7720000007</ИННЮЛ>";
    for (int n = 1; n <= 65; ++n)
        x += "<Влож><КодВидИнф>10</КодВидИнф><ИмФайлВлож>f" + std::to_string(n) +
             "</ИмФайлВлож><РазмФайлВлож>" + std::to_string(n) + "</РазмФайлВлож></Влож>";
    x += "</Сообщение>";
    const path f = dir / kDi;
    test::writeFile(f, cp1251ToUtf8(x));
    ui.allowAll();
    G407P_DI g;
    ASSERT_EQ(h->m407p_ParseDI(f.string(), g), 0);
    EXPECT_EQ(g.SZDI.view(), kDi);
    EXPECT_EQ(g.NOMZAPR.view(), "12");
    EXPECT_EQ(g.SZTYPKLIENT.view(), "Физическое лицо");
    EXPECT_EQ(g.NAIM.view(), "Иванов Иван Иванович");
    EXPECT_EQ(g.INN.view(), "7720000007");
    EXPECT_EQ(g.LINCCOUNT, 64);
    EXPECT_EQ(g.GINC[63].IMFILEVLOJ.view(), "f64");
    EXPECT_EQ(g.GINC[63].RAZMFILEVLOJ.view(), "64");
    EXPECT_EQ(g.GINC[0].SZKODVIDINF.view(), "скан-копия паспорта");
    EXPECT_EQ(h->m407p_ParseDI((dir / "none.xml").string(), g), -1);

    G407P_DI o;
    ASSERT_EQ(h->mF407P_ParseOrderText("0412\r\n15Иванов Иван\r\nxx\r\n2401\r\n25a.pdf\r\n26"
                                       "7\r\n2512\r\n9999\r\n",
                                       o),
              0);
    EXPECT_EQ(o.NOMZAPR.view(), "12");
    EXPECT_EQ(o.NAIM.view(), "Иванов Иван");
    EXPECT_EQ(o.GINC[0].IMFILEVLOJ.view(), "12");
    EXPECT_EQ(o.GINC[0].RAZMFILEVLOJ.view(), "7");
    EXPECT_EQ(o.GINC[0].SZKODVIDINF.view(), "скан-копия договора");
}

// A container of two receipt archives keeps the lines and texts of both.
TEST_F(F407, ContainerKeepsTheItemsOfEveryArchive) {
    const Sent407 s = sent407(*this);
    const std::string a =
        receipts({{"PI_1.xml", pi407(kDi, "0", {{inc407(1), "0"}})}}, false, "ZRFM_A.ARJ");
    const std::string b = receipts({{"NI_1.xml", err407("NI", "ES", kDi, {{"E1", "Нет подписи"}})}},
                                   false, "ZRFM_B.ARJ");
    QAR& e = entry("FORSEND.ARJ", arj("FORSEND.ARJ", {{"ZRFM_A.ARJ", a}, {"ZRFM_B.ARJ", b}}));
    ASSERT_EQ(scan(e, 46), 0);
    std::vector<int32_t> foks;
    for (const Line407& l : lines407(e))
        if (l.str == kDi && l.level == 2) {
            EXPECT_EQ(l.idSent, s.msg);
            foks.push_back(l.fok);
        }
    EXPECT_EQ(foks, (std::vector<int32_t>{1, -1}));
    const std::string orig(e.SZORIGINBUFF.view());
    EXPECT_NE(orig.find("!?:PI_1.xml\r\n"), std::string::npos);
    EXPECT_NE(orig.find("!?:NI_1.xml\r\n"), std::string::npos);
    const std::string summary(e.PTR, std::strlen(e.PTR));
    EXPECT_NE(summary.find("PI_1.xml"), std::string::npos);
    EXPECT_NE(summary.find("NI_1.xml"), std::string::npos);
}

// ---- 407-P receipt completion ----------------------------------------------------------------

// The notice (first receipt) and the PI receipt (second) of a message as the intake reads them
// from archives in the incoming folder, moved into receipt entries and completed.
struct F407Done : F407 {
    void SetUp() override {
        F407::SetUp();
        exd->SZSAVEPATHFSFM_407P_TO = fs::fromPosix((dir / "rep").string()) + "\\";
        exd->moduleSettings.set(finmon_keys::szCopyFSFM_407p_to,
                                fs::fromPosix((dir / "abs").string()) + "\\");
        exd->SZMASKSAVEDIR = fs::fromPosix((dir / "kvtarh").string()) + "\\";
        s = sent407(*this);
        const std::string order = "01" + std::string(kDifm) + "\r\n02" + kDi +
                                  "\r\n232\r\n2401\r\n25" + inc407(1) + "\r\n2410\r\n25" +
                                  inc407(2) + "\r\n";
        exd->journal().mSaveKVTFileInDB_Short(s.msg, 14, order, kDi);
    }
    // An archive in the incoming folder, read by the scanner of its type.
    void received(const std::string& name, const std::string& bytes, int32_t type) {
        test::writeFile(dir / name, bytes);
        QAR& e = entry(name, bytes);
        ASSERT_EQ(scan(e, type), 0);
    }
    void notice(const char* verdict) {
        const std::string uv = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><UV><ARH>" +
                               std::string(kDifm) + ".ARJ</ARH><REZ_ARH>" + verdict +
                               "</REZ_ARH></UV>";
        received("UV1.ARJ", receipts({{kUv, uv}}, false, "UV1.ARJ"), 18);
    }
    void receipt() {
        received(kZrfm,
                 receipts({{"PI_1.xml", pi407(kDi, "0", {{inc407(1), "0"}, {inc407(2), "0"}})}}),
                 19);
    }
    // The move of every entry, then the completion; its result.
    int complete() {
        auto* h = exd->modules().intakeHandler(21);
        EXPECT_TRUE(h);
        for (std::size_t pos = 1; pos <= qAr.records(); ++pos)
            EXPECT_EQ(h->mIntakeMoveItem(21, qAr, pos, qKVT), 0);
        return h->mIntakeParse(21, qKVT, moves, 1, qAr);
    }
    const QKVT* kvt(int32_t id) const {
        for (const QKVT& k : qKVT)
            if (k.ID_SENT == id)
                return &k;
        return nullptr;
    }
    ZN_EXDSent sent(int32_t id) {
        ZN_EXDSent r;
        exd->journal().mGet_EXDSent_ByID(r, id);
        return r;
    }
    void TearDown() override {
        exd->mFree_qKVT(qKVT);
        F407::TearDown();
    }
    const std::string kUv = "UVDIFM_044525000_240116_001.xml";
    const std::string kZrfm = "ZRFM_044525000_20240116_001.ARJ";
    const sfs::path report = dir / "rep" / "2024" / "01" / "15" / kDifm;
    Sent407 s;
    Queue<QKVT> qKVT;
    Queue<tqKvtTransfer> moves;
};

// What stops the completion or a report folder is told in words: a receipt row whose form is
// gone ends the completion; a transport name that is not a "DIFM" name gives no folder.
TEST_F(F407Done, MissingFormOrUnknownArchiveNameIsTold) {
    auto* h = exd->modules().handler<cEXD_407P>();
    ASSERT_NE(h, nullptr);
    {
        test::ScriptedUi ui;
        ui.allowAll();
        std::string folder = "x";
        EXPECT_EQ(h->m407P_GetSavePath_on_AFN("ZRFM_044525000_20240116_01_000", folder), -1);
        EXPECT_EQ(folder, "");
        ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
        EXPECT_EQ(ui.boxes()[0].caption, "Папка отчета 407-П не определена");
        EXPECT_NE(ui.boxes()[0].text.find(
                      "||Подробности: m407P_GetSavePath_on_AFN: нераспознан ZRFM_044525000_20240116_01_000"),
                  std::string::npos);
    }
    test::ScriptedUi ui;
    ui.allowAll();
    Queue<QKVT> q;
    QKVT k;
    k.LTYPE = 21;
    k.ID_LIST = 9999;
    k.FOK1 = 1;
    k.FOK2 = 1;
    q.add(k);
    Queue<tqKvtTransfer> none;
    EXPECT_EQ(h->mParseKVT_FSFM_407P(q, none, 0), -2);
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_EQ(ui.boxes()[0].caption, "Форма квитанций 407-П не найдена");
    EXPECT_EQ(ui.boxes()[0].text, "Форма 9999 квитанции не найдена в списке форм: квитанция не "
                                  "разобрана.||Подробности: Не вышли на EXDList (9999)");
    EXPECT_EQ(none.records(), 0u);
}

TEST_F(F407Done, NoticeAndReceiptInOneRunCloseTheRecords) {
    notice("принят");
    receipt();
    ASSERT_EQ(complete(), 0);
    ASSERT_EQ(qKVT.records(), 3u);
    for (int32_t id : {s.msg, s.inc[0], s.inc[1]}) {
        SCOPED_TRACE(id);
        const QKVT* k = kvt(id);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->SZSTATUS.view(), "Выполнен");
        EXPECT_EQ(k->FOK1, 1);
        EXPECT_EQ(k->FOK2, 1);
        const ZN_EXDSent r = sent(id);
        EXPECT_EQ(r.lStatus, 2);
        EXPECT_EQ(r.szTIED1.view(), "принят");
        EXPECT_EQ(r.szKVT1_FN.view(), kDifm);
        EXPECT_EQ(r.szKVT2_FN.view(), kZrfm);
        EXPECT_EQ(r.szStr.view(), "UV1.ARJ|" + kZrfm + "|" + kDifm + "|" + kZrfm + "|" + kDifm);
    }
    EXPECT_EQ(kvt(s.msg)->FTOPRINT, 1);
    // The receipt texts are stored once for the group file, with the first entry.
    std::string text, file;
    for (int32_t type : {1, 2, 15, 16, 17}) {
        SCOPED_TRACE(type);
        EXPECT_GT(exd->journal().mGetKVTFileFromDB_Short(s.msg, type, text, file), 0);
        EXPECT_EQ(exd->journal().mGetKVTFileFromDB_Short(s.inc[0], type, text, file), 0);
    }
    exd->journal().mGetKVTFileFromDB_Short(s.msg, 17, text, file);
    EXPECT_EQ(text, "UV1.ARJ|" + fs::fromPosix((dir / "UV1.ARJ").string()) + "|" + kUv + "|");
    // The receipts as files in the report folder and the copy folder, the archives copied.
    for (const sfs::path& f :
         {report / kUv, report / "PI_1.xml", dir / "abs" / kUv, dir / "abs" / "PI_1.xml"})
        EXPECT_TRUE(sfs::exists(f)) << f;
    EXPECT_NE(test::readFile(report / "PI_1.xml").find("<PI>"), std::string::npos);
    EXPECT_EQ(test::readFile(report / "UV1.ARJ"), test::readFile(dir / "UV1.ARJ"));
    EXPECT_EQ(test::readFile(report / kZrfm), test::readFile(dir / kZrfm));
    // Both archives go to the receipt archive, once each.
    std::set<std::string> moved;
    for (const tqKvtTransfer& t : moves)
        moved.insert(std::string(t.SZKVT.view()));
    EXPECT_EQ(moved, (std::set<std::string>{"UV1.ARJ", kZrfm}));
    EXPECT_EQ(moves.records(), 2u);
}

// One receipt without the other, or a notice refusing the message.
TEST_F(F407Done, MissingReceiptWaitsAndNegativeNoticeClosesAtOnce) {
    struct Case {
        const char* name;
        bool uv, zrfm;
        const char* verdict;
        const char* status; // of the message's entry
        int32_t sentStatus;
        std::size_t moved;
    } cases[] = {
        {"notice alone", true, false, "принят", "Ожидает 2 квиток", 0, 0},
        {"receipt alone", false, true, "", "Ошибки!", 0, 0},
        {"negative notice", true, false, "не принят", "Ошибки!", -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exd->mFree_qAr_Main(qAr);
        exd->mFree_qKVT(qKVT);
        moves.free();
        sfs::remove_all(dir / "rep");
        if (c.uv)
            notice(c.verdict);
        if (c.zrfm)
            receipt();
        ASSERT_EQ(complete(), 0);
        const QKVT* k = kvt(s.msg);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->SZSTATUS.view(), c.status);
        EXPECT_EQ(sent(s.msg).lStatus, c.sentStatus);
        EXPECT_EQ(moves.records(), c.moved);
        EXPECT_EQ(sfs::exists(report / kUv), c.moved > 0);
    }
    EXPECT_EQ(sent(s.msg).szTIED1.view(), "не принят");
}

// Marked blocks are written as files of their folder only, never over one already there; a
// transport archive name that is not one gives no report folder.
TEST_F(F407Done, MarkedFilesStayInTheirFolder) {
    auto* h = exd->modules().handler<cEXD_407P>();
    ASSERT_TRUE(h);
    const sfs::path out = dir / "marked";
    test::writeFile(out / "old.xml", "old");
    const std::string text = "!?:a.xml\r\n<A/>\r\n!?:old.xml\r\nnew\r\n!?:../b.xml\r\nx\r\n";
    EXPECT_EQ(h->mWriteMarkedFiles(fs::fromPosix(out.string()), text), -1);
    EXPECT_EQ(test::readFile(out / "a.xml"), "<A/>\r\n");
    EXPECT_EQ(test::readFile(out / "old.xml"), "old");
    EXPECT_FALSE(sfs::exists(dir / "b.xml"));

    ui.allowAll();
    std::string folder;
    EXPECT_EQ(h->m407P_GetSavePath_on_AFN(kDifm, folder), 0);
    EXPECT_EQ(folder, fs::fromPosix((dir / "rep").string()) + "\\2024\\01\\15\\" + kDifm + "\\");
    for (const char* bad :
         {"FSFM407P.01000", "DIFM_044525000_2024011x_01_000", "DIFM_1_20240115_..\\x"}) {
        EXPECT_EQ(h->m407P_GetSavePath_on_AFN(bad, folder), -1) << bad;
        EXPECT_EQ(folder, "");
    }
}

// ---- 443-P notices and receipts ----------------------------------------------------------------

const std::string kSbc = "SBC124525000_770120240116_123400000000000001_100.xml";

struct Fm443 : F407 {
    void SetUp() override {
        F407::SetUp();
        const int32_t form = addForm(23, "fsfm443", "1", {}, "ФМ 443");
        gf = exd->journal().mAdd_EXDGF_Short("FM443_044525000_20240116_001.ARJ",
                                             dateFromYmd(2024, 1, 16), 11);
        for (const char* okud : {"FM443_SKO44310001", "FM443_0000000001_100"}) {
            ZN_EXDSent s;
            s.ID_List = form;
            s.OKUD = okud;
            s.RNKO = "1234";
            s.DTMO = "20240116";
            s.DTMF = "20240116101010";
            s.ID_GF = gf;
            ids.push_back(exd->journal().mAdd_EXDSent_Rec(s));
        }
    }
    static std::vector<tqFnsRow> rows(const QAR& e) {
        std::vector<tqFnsRow> r;
        if (auto* items = rowsOf<tqFnsRow>(e.PQFNS))
            for (const tqFnsRow& i : *items)
                r.push_back(i);
        return r;
    }
    int32_t gf = 0;
    std::vector<int32_t> ids;
};

// Without a form of type 23 the move of FM443 receipts stops with a box that says what to do.
TEST_F(F407, Fm443MoveWithoutItsFormSaysWhy) {
    auto* h = exd->modules().handler<cEXD_443P>();
    ASSERT_NE(h, nullptr);
    exd->FSKIPNONACTIVE = 0;
    QAR e;
    e.NAME = "RFM443.ARJ";
    e.LTYPE = 23;
    e.LSUBTYPE = 1;
    qAr.add(e);
    test::ScriptedUi ui;
    ui.allowAll();
    Queue<QKVT> q;
    EXPECT_EQ(h->mMove_qAr_qKVT_FM443(qAr, q), 0);
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_EQ(ui.boxes()[0].caption, "Форма ФМ 443 не заведена");
    EXPECT_NE(ui.boxes()[0].text.find("||Подробности: FM443 ||Не заведена форма с типом \"ФМ 443\""),
              std::string::npos);
    EXPECT_EQ(q.records(), 0u);
}

// Two notices, one from a key the bank does not trust: the trusted one lists the sent records
// of the archive it speaks of; the other is an error line. Another bank's archive is set aside.
TEST_F(Fm443, NoticesListTheRecordsOfTheirArchive) {
    const std::string uv = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><UV>"
                           "<ARH>FM443_044525000_20240116_001.ARJ</ARH><REZ_ARH>принят</REZ_ARH>"
                           "</UV>";
    const std::string own = "UVFM443_044525000_20240116_001.xml";
    const std::string good = receipts({{own, uv}}, false, "a.arj");
    const std::string bad = receipts({{"UVFM443_044525000_20240116_002.xml", uv}}, true, "b.arj");
    // One archive of both members, as the office sends them.
    path work = dir / "uv443";
    sfs::create_directories(work);
    for (const auto& [arc, member] :
         {std::pair{good, own},
          std::pair{bad, std::string("UVFM443_044525000_20240116_002.xml")}}) {
        test::writeFile(dir / "one.arj", arc);
        ASSERT_EQ(
            test::run({"arj", "e", "-y", (dir / "one.arj").string(), work.string() + "/"}).exitCode,
            0);
    }
    const std::string both =
        arj("UVFM443.ARJ", {{own, test::readFile(work / own)},
                            {"UVFM443_044525000_20240116_002.xml",
                             test::readFile(work / "UVFM443_044525000_20240116_002.xml")}});
    QAR& e = entry("UVFM443.ARJ", both);
    ASSERT_EQ(scan(e, 20), 0);
    EXPECT_EQ(e.LTYPE, 23);
    EXPECT_EQ(e.LSUBTYPE, 1);
    EXPECT_EQ(e.SZTIED.view(), "1");
    EXPECT_EQ(e.FOK, 1);
    EXPECT_EQ(e.ID_GF, gf);
    EXPECT_EQ(e.LDATE_GF, dateFromYmd(2024, 1, 16));
    const std::vector<tqFnsRow> r = rows(e);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].STR.str(), own);
    EXPECT_EQ(r[0].FOK, 1);
    EXPECT_EQ(r[1].ID_SENT, ids[0]);
    EXPECT_EQ(r[2].ID_SENT, ids[1]);
    EXPECT_EQ(r[3].FOK, -1);
    EXPECT_EQ(r[3].ID_SENT, 0);
    EXPECT_NE(std::string(e.SZRESULTAT.view()).find("Записей 2"), std::string::npos);

    ui.allowAll();
    QAR& other = entry("UVFM443_2.ARJ", receipts({{"UVFM443_044525999_20240116_001.xml", uv}},
                                                 false, "UVFM443_2.ARJ"));
    ASSERT_EQ(scan(other, 20), 0);
    EXPECT_EQ(other.PQFNS, nullptr);
    EXPECT_EQ(other.SZTIED.view(), "");
}

// A receipt archive whose nested archive holds receipts of the kinds F, E and K: three rows
// with their styles, one accepted of three, the errors of the receipt past 16 reported, and
// each row bound to the message it answers.
TEST_F(Fm443, ReceiptsAreListedWithTheirKindsAndRecords) {
    auto receipt = [&](char kind, int errors) {
        std::string t = "ИдДок:1\r\nДатаОбр:17.01.2024\r\n";
        for (int i = 1; i <= errors; ++i)
            t += "КодОшибки:" + std::to_string(100 + i) + "\r\nНаимОшибки:ошибка " +
                 std::to_string(i) + "\r\n";
        std::string name = kSbc;
        name[2] = kind;
        return std::pair{name, cp1251ToCp866(t)};
    };
    std::vector<std::pair<std::string, std::string>> files = {receipt('F', 0), receipt('E', 1),
                                                              receipt('K', 18)};
    const std::string nested = receipts(files, false, "trns.arj");
    QAR& e = entry("RFM443_044525000.ARJ", arj("RFM443_044525000.ARJ", {{"trns.arj", nested}}));
    e.LSUBTYPE = 1;
    ASSERT_EQ(scan(e, 21), 0);
    EXPECT_EQ(e.SZTIED.view(), "2");
    EXPECT_EQ(e.SZRESULTAT.view(), " счета: принято 1 из 3");
    EXPECT_EQ(e.SZDTMG.view(), "20240117000000");
    std::vector<tqFnsRow> two;
    std::size_t errorRows = 0;
    for (const tqFnsRow& r : rows(e)) {
        if (r.LEVEL == 2)
            two.push_back(r);
        errorRows += r.LEVEL == 3;
    }
    ASSERT_EQ(two.size(), 3u);
    const int32_t style[] = {2, 3, 4};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(two[i].LSTYLE01, style[i]);
        EXPECT_EQ(two[i].SZORIGINMESS.str(), kSbc);
        EXPECT_EQ(two[i].ID_SENT, ids[1]);
        EXPECT_NE(std::string(two[i].SZBUFF.view()).find("ДатаОбр:17.01.2024"), std::string::npos);
    }
    EXPECT_EQ(two[0].SZSTR2.str(), "Сообщение принято");
    EXPECT_EQ(two[1].FOK, -1);
    // One error row for E, sixteen and the overflow line for K.
    EXPECT_EQ(errorRows, 1u + 16u + 1u);
}

// A receipt or a notice whose values are not of their format binds nothing and is no answer:
// an error line naming the field beside a receipt that binds.
TEST_F(Fm443, DamagedValuesBindNothing) {
    std::string good = kSbc, bad = kSbc;
    good[2] = 'F';
    bad[2] = 'F';
    bad.replace(bad.size() - 7, 3, "101");
    const std::string nested = receipts(
        {{good, cp1251ToCp866("ИдДок:1\r\nДатаОбр:17.01.2024\r\n")},
         {bad, cp1251ToCp866("ИдДок:1\r\nДатаОбр:17.01.2024\r\nДатаОбр:18.01.2024\r\n")}},
        false, "trns.arj");
    QAR& e = entry("RFM443_044525000.ARJ", arj("RFM443_044525000.ARJ", {{"trns.arj", nested}}));
    e.LSUBTYPE = 1;
    ASSERT_EQ(scan(e, 21), 0);
    EXPECT_EQ(e.SZRESULTAT.view(), " счета: принято 1 из 2");
    std::vector<tqFnsRow> two;
    for (const tqFnsRow& r : rows(e))
        if (r.LEVEL == 2)
            two.push_back(r);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].ID_SENT, ids[1]);
    EXPECT_EQ(two[1].ID_SENT, 0);
    EXPECT_EQ(two[1].FOK, -1);
    EXPECT_EQ(two[1].SZRESULT.str().rfind("Квитанция не прочитана: ДатаОбр", 0), 0u)
        << cp1251ToUtf8(two[1].SZRESULT.str());

    const std::string uv = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><UV>"
                           "<ARH>FM443_044525000_20240116_001.ARJ</ARH><REZ_ARH>принят</REZ_ARH>"
                           "<DATE_UV>32.01.2024</DATE_UV></UV>";
    const std::string own = "UVFM443_044525000_20240116_001.xml";
    QAR& n = entry("UVFM443.ARJ", receipts({{own, uv}}, false, "UVFM443.ARJ"));
    ASSERT_EQ(scan(n, 20), 0);
    EXPECT_EQ(n.FOK, -1);
    EXPECT_EQ(n.ID_GF, 0);
    const std::vector<tqFnsRow> r = rows(n);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].FOK, -1);
    EXPECT_EQ(r[0].SZRESULT.str().rfind("Уведомление не прочитано: DATE_UV", 0), 0u)
        << cp1251ToUtf8(r[0].SZRESULT.str());
}

} // namespace
} // namespace tq
