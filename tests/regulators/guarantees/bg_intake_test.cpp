// The customs' answer archives: an inner archive made by the arj tool with receipts on a
// message and on an archive, answers and their qualified signatures (one made by openssl, one
// forged, one missing) read into the file list, classified, parsed and checked.
#include "../../exchange/engine/engine_fixture.h"
#include "common/tcio.h"
#include "crypto/cryptoapi/crypt32.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_quarantine.h"
#include "exchange/core/journal_records.h"
#include "formats/arj/unarj.h"
#include "platform/crypto/cryptoapi_api.h"
#include "platform/codepage.h"
#include "platform/crypto/gost.h"
#include "regulators/guarantees/bg_settings.h"
#include "regulators/guarantees/cexd_bg.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tq::modules::guarantees {
namespace {

using test::EngineFixture;
using test::readFile;
using test::writeFile;
namespace sfs = std::filesystem;

class BgIntake : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        capi::setCryptoRoot(fs::fromPosix((dir / "crypto").string()) + "\\");
        ASSERT_EQ(test::tqtool({"gost-keygen", (dir / "fts").string()}).exitCode, 0);
        writeFile(dir / "crypto" / "ROOT" / "fts.pem", readFile(dir / "fts" / "cert.pem"));
        crypt.mInit();
        ownCrypt = exd->PCCRYPT32;
        exd->PCCRYPT32 = &crypt;
        exd->SZBANKREGN = "0254";
        bg.PCEXD = exd.get();
        writeFile(dir / "tq.cnf", gost::configText());
        sfs::create_directories(dir / "in");
    }
    void TearDown() override {
        exd->PCCRYPT32 = ownCrypt; // the exchange object releases its own
        capi::setCryptoRoot("");
        EngineFixture::TearDown();
    }
    // The customs service's detached signature of a file, made by openssl.
    void sign(const std::string& file, const std::string& sig) {
        auto r = test::run(
            {"env", "OPENSSL_CONF=" + (dir / "tq.cnf").string(), "openssl", "cms", "-sign",
             "-engine", "gost", "-binary", "-outform", "DER", "-in", (dir / "in" / file).string(),
             "-signer", (dir / "fts" / "cert.pem").string(), "-inkey",
             (dir / "fts" / "key.pem").string(), "-out", (dir / "in" / sig).string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    // The customs service's inner archive, its own entry naming it as the customs do.
    std::string packed() {
        const sfs::path arj = dir / "FTCBG_0254_20260512_001.arj";
        sfs::remove(arj);
        auto r = test::run({"sh", "-c",
                            "cd '" + (dir / "in").string() + "' && arj a -m0 -y '" +
                                arj.string() + "' * >/dev/null"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return readFile(arj);
    }

    cCrypt32 crypt;
    cCrypt32* ownCrypt = nullptr;
    cEXD_BG bg;
};

std::string answer(const char* number, const char* decision) {
    return std::string(
               "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Ответ><ИдДокум>1</ИдДокум>"
               "<НомерГарант>") +
           number + "</НомерГарант><Решение>" + decision +
           "</Решение><Причина>нет</Причина></Ответ>\r\n";
}

TEST_F(BgIntake, InnerArchiveFilesAreClassifiedParsedAndTheirSignaturesChecked) {
    writeFile(
        dir / "in" / "KVESBG_0254_20260512_001.xml",
        "<?xml version=\"1.0\" "
        "encoding=\"windows-1251\"?><KVIT><REGN>0254</REGN><ES>ESBG_0254_20260512_001.xml</ES>"
        "<REZ_ES>1</REZ_ES><ERRORS_ES><nRec>1</nRec><E><RECID>1</RECID><KOD_ERR>017</KOD_ERR>"
        "<NAM_ERR>Неверный ИНН</NAM_ERR></E></ERRORS_ES></KVIT>");
    writeFile(
        dir / "in" / "RRARHBG_0254_20260512_001.xml",
        "<?xml version=\"1.0\" "
        "encoding=\"windows-1251\"?><KVIT><REGN>0254</REGN><ARH>ARHBG_0254_20260512_001.ARJ</ARH>"
        "<REZ_ARH>1</REZ_ARH></KVIT>");
    // A long answer: the signature is checked over every byte.
    std::string longAnswer = answer("77", "1");
    longAnswer.insert(longAnswer.size() - 11, std::string(9000, ' '));
    writeFile(dir / "in" / "EDBG_0254_20260512_001.xml", longAnswer);
    sign("EDBG_0254_20260512_001.xml", "EDBG_0254_20260512_001.sign");
    // A signature made over another text.
    writeFile(dir / "in" / "EDBG_0254_20260512_002.xml", answer("78", "2"));
    writeFile(dir / "in" / "other.xml", answer("79", "1"));
    sign("other.xml", "EDBG_0254_20260512_002.sign");
    sfs::remove(dir / "in" / "other.xml");
    // No signature at all.
    writeFile(dir / "in" / "EDBG_0254_20260512_003.xml", answer("80", "1"));
    // An answer in UTF-8 whose reason holds an entity: its values are read as XML.
    writeFile(dir / "in" / "EDBG_0254_20260512_004.xml",
              cp1251ToUtf8("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Ответ>"
                           "<НомерГарант>81</НомерГарант><Решение>2</Решение>"
                           "<Причина>нет &quot;ИНН&quot;</Причина></Ответ>"));

    Queue<tqBgInRow> rows;
    // The forged signature is shown as well as noted.
    ui.on("Прием архива гарантий",
          "УКЭП ответа EDBG_0254_20260512_002.xml не верна.||Подробности: Подпись не верна: ",
          BtnOk, 1);
    ASSERT_EQ(bg.mReadFtsInner(packed(), rows), 0);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    ASSERT_EQ(rows.records(), 9u);
    std::vector<int32_t> kinds;
    for (const tqBgInRow& r : rows)
        kinds.push_back(r.LTYPEREC);
    EXPECT_EQ(kinds, (std::vector<int32_t>{0, 1, 2, 2, 2, 2, 3, 3, 4}));
    // The archive's own entry first: its name is the folder its files are kept in.
    EXPECT_EQ(rows[1].LEVEL, 1);
    EXPECT_EQ(rows[1].STR.str(), "FTCBG_0254_20260512_001.arj");

    const tqBgInRow& kvt = rows[2];
    EXPECT_EQ(kvt.FOK, -1);
    EXPECT_EQ(kvt.SZOKUD.str(), "ESBG001");
    EXPECT_EQ(kvt.SZDATE.str(), "20260512");
    EXPECT_EQ(kvt.SZRNKO.str(), "0254");
    EXPECT_EQ(kvt.SZSTR2.str(), "017 Неверный ИНН");

    std::map<std::string, const tqBgInRow*> by;
    for (const tqBgInRow& r : rows)
        by[r.STR.str()] = &r;
    const tqBgInRow& a1 = *by.at("EDBG_0254_20260512_001.xml");
    EXPECT_EQ(a1.SZSTR2.str(), "1 нет БГ № 77");
    EXPECT_EQ(by.at("EDBG_0254_20260512_004.xml")->SZSTR2.str(), "2 нет \"ИНН\" БГ № 81");
    EXPECT_EQ(a1.SZBUFFFILE.view().size(), longAnswer.size());
    EXPECT_EQ(by.at("EDBG_0254_20260512_001.sign")->STR1.str(), "Подпись верна!");
    EXPECT_NE(by.at("EDBG_0254_20260512_001.sign")->SZSTR2.str(), "");
    EXPECT_EQ(by.at("EDBG_0254_20260512_002.sign")->STR1.str(), "Подпись НЕ верна!");
    // An answer without its signature file is not checked, and nothing is added to its text.
    EXPECT_EQ(by.at("EDBG_0254_20260512_003.xml")->SZSTR2.str().find("нет подписи"),
              std::string::npos);
    EXPECT_EQ(by.at("EDBG_0254_20260512_001.sign")->LENBIN,
              static_cast<int32_t>(sfs::file_size(dir / "in" / "EDBG_0254_20260512_001.sign")));

    const tqBgInRow& arh = *by.at("RRARHBG_0254_20260512_001.xml");
    EXPECT_EQ(arh.FOK, -1);
    EXPECT_EQ(arh.SZRESULT.str(), "Архив НЕ принят");
    EXPECT_EQ(arh.STR1.str(), "ARHBG_0254_20260512_001.ARJ");

    // Damage: no archive at all.
    Queue<tqBgInRow> none;
    EXPECT_EQ(bg.mReadFtsInner("not an archive", none), -1);
    EXPECT_EQ(none.records(), 0u);
}

// A receipt on a message or on an archive that does not read whole is a refused line of its own:
// no keys are taken from it and nothing is bound.
TEST_F(BgIntake, ReceiptsNotReadWholeBindNothing) {
    writeFile(dir / "in" / "KVESBG_0254_20260512_002.xml",
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?><KVIT><REGN>0254</REGN>"
              "<ES>ESBG_0254_20260512_002.xml</ES><DATE_ES>1x2x2026</DATE_ES><REZ_ES>0</REZ_ES>"
              "</KVIT>");
    writeFile(dir / "in" / "RRARHBG_0254_20260512_002.xml",
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?><KVIT><REGN>0254</REGN>"
              "<ARH>ARHBG_0254_20260512_002.ARJ</ARH><ARH>ARHBG_0254_20260512_003.ARJ</ARH>"
              "<REZ_ARH>0</REZ_ARH></KVIT>");
    Queue<tqBgInRow> rows;
    ASSERT_EQ(bg.mReadFtsInner(packed(), rows), 0);
    std::map<std::string, const tqBgInRow*> by;
    for (const tqBgInRow& r : rows)
        by[r.STR.str()] = &r;
    for (const char* name : {"KVESBG_0254_20260512_002.xml", "RRARHBG_0254_20260512_002.xml"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(by.count(name), 1u);
        const tqBgInRow& r = *by.at(name);
        EXPECT_EQ(r.FOK, -1);
        EXPECT_EQ(r.ID_SENT, 0);
        EXPECT_EQ(r.SZRESULT.str(), "Квитанция не прочитана");
        EXPECT_EQ(r.SZOKUD.str(), "");
    }
    const std::string message = by.at("KVESBG_0254_20260512_002.xml")->SZSTR2.str();
    const std::string archive = by.at("RRARHBG_0254_20260512_002.xml")->SZSTR2.str();
    EXPECT_EQ(message.rfind("DATE_ES: дата", 0), 0u) << message;
    EXPECT_EQ(archive.rfind("ARH: поле дано дважды", 0), 0u) << archive;
}

// A run of receipts end to end: the territorial office's notice accepts one message and rejects
// another; the customs archive (made by the arj tool) rejects the first message, accepts the
// bank's archive, and brings two answers of one day with their openssl signatures. The rows,
// their statuses, the sent records, the stored receipts and the files in the save folders.
TEST_F(BgIntake, ReceiptsBecomeRowsAndAreFiledIntoTheJournalAndFolders) {
    ExdJournal& j = exd->journal();
    const int32_t form = addForm(27, "BG", "545", {});
    const std::string archive = "ARHBG_0254_20260512_001.ARJ";
    const int32_t gf = j.mAdd_EXDGF_Short(archive, dateFromYmd(2026, 5, 12), 14);
    ASSERT_GT(gf, 0);
    auto sent = [&](const char* okud) {
        return j.mAdd_EXDSent(form, 100, "", "", gf, "Подписант", "20260512101010", "20260512",
                              "0254", okud);
    };
    const int32_t s1 = sent("ESBG001"), s2 = sent("ESBG002"), s3 = sent("ESBG003");
    ASSERT_TRUE(s1 > 0 && s2 > s1 && s3 > s2);
    const std::string save = fs::fromPosix((dir / "arh").string()) + "\\";
    setBgSavePath(*exd, save);
    setBgCopyTo(*exd, fs::fromPosix((dir / "abs").string()) + "\\");
    exd->SZMASKSAVEDIR = fs::fromPosix((dir / "kvt").string()) + "\\";

    Queue<QAR> qAr;
    // The notice: the first message accepted, the second rejected, the third not named.
    QAR notice;
    notice.LTYPE = 27;
    notice.SZTIED = "1";
    notice.NAME = "UVARHBG_0254_20260512_001.xml";
    notice.SZOKUD = "БГ в ФТС (545П)";
    notice.ID_LIST = form;
    notice.SZDTMO = "20260512";
    Queue<tqBgInRow>& nr = makeRows<tqBgInRow>(notice.PQFNS);
    tqBgInRow head;
    head.LEVEL = 1;
    head.STR = "UVARHBG_0254_20260512_001.xml";
    nr.add(head);
    for (auto [id, ok, okud] : {std::tuple{s1, 1, "ESBG001"}, std::tuple{s2, -1, "ESBG002"}}) {
        tqBgInRow r;
        r.LEVEL = 2;
        r.ID_SENT = id;
        r.FOK = ok;
        r.SZOKUD = okud;
        r.SZRNKO = "0254";
        r.SZRESULT = ok == 1 ? "Принят" : "Не принят";
        nr.add(r);
    }
    qAr.add(notice);

    // The customs archive.
    writeFile(
        dir / "in" / "KVESBG_0254_20260512_001.xml",
        "<?xml version=\"1.0\" "
        "encoding=\"windows-1251\"?><KVIT><REGN>0254</REGN><ES>ESBG_0254_20260512_001.xml</ES>"
        "<REZ_ES>1</REZ_ES><ERRORS_ES><nRec>1</nRec><E><RECID>1</RECID><KOD_ERR>017</KOD_ERR>"
        "<NAM_ERR>Неверный ИНН</NAM_ERR></E></ERRORS_ES></KVIT>");
    writeFile(dir / "in" / "RRARHBG_0254_20260512_001.xml",
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?><KVIT><REGN>0254</REGN><ARH>" +
                  archive + "</ARH><REZ_ARH>0</REZ_ARH></KVIT>");
    writeFile(dir / "in" / "EDBG_0254_20260512_007.xml", answer("77", "1"));
    writeFile(dir / "in" / "EDBG_0254_20260512_008.xml", answer("78", "2"));
    sign("EDBG_0254_20260512_007.xml", "EDBG_0254_20260512_007.sign");
    sign("EDBG_0254_20260512_008.xml", "EDBG_0254_20260512_008.sign");
    const std::string inner = packed();
    QAR customs;
    customs.LTYPE = 27;
    customs.SZTIED = "2";
    customs.NAME = "FTCBG_0254_20260512_001.arj";
    customs.SZOKUD = "БГ в ФТС (545П)";
    customs.ARJPTR = exd->PCIO->mHeapAlloc(inner.size() + 1);
    std::memcpy(customs.ARJPTR, inner.data(), inner.size());
    customs.ARJSIZE = static_cast<int32_t>(inner.size());
    Queue<tqBgInRow>& cr = makeRows<tqBgInRow>(customs.PQFNS);
    Queue<tqBgInRow> read;
    ASSERT_EQ(bg.mReadFtsInner(inner, read), 0);
    for (const tqBgInRow& r : read)
        cr.add(r);
    qAr.add(customs);

    Queue<QKVT> qKVT;
    ASSERT_EQ(bg.mMove_qAr_qKVT(qAr, qKVT), 0);
    std::map<int32_t, const QKVT*> byId;
    std::vector<const QKVT*> answers;
    for (const QKVT& k : qKVT)
        if (k.ID_SENT)
            byId[k.ID_SENT] = &k;
        else
            answers.push_back(&k);
    ASSERT_EQ(byId.size(), 3u);
    // Notice accepted, receipt on the message rejected; the archive receipt leaves it alone.
    EXPECT_EQ(byId[s1]->FOK1, 1);
    EXPECT_EQ(byId[s1]->FOK2, -1);
    EXPECT_EQ(byId[s1]->SZSTATUS.str(), "отвергнут ФТС");
    EXPECT_EQ(byId[s1]->LSTYLE01, 3);
    EXPECT_EQ(byId[s1]->LSTYLE05, 1);
    EXPECT_EQ(byId[s1]->LSTYLE07, 3);
    EXPECT_EQ(byId[s1]->SZFILE2.str(), "KVESBG_0254_20260512_001.xml");
    // The notice's own rejection.
    EXPECT_EQ(byId[s2]->FOK1, -1);
    // Only the archive receipt names the third message: accepted by customs, no notice yet.
    EXPECT_EQ(byId[s3]->FOK1, 0);
    EXPECT_EQ(byId[s3]->FOK2, 1);
    EXPECT_EQ(byId[s3]->SZSTATUS.str(), "Архив принят");
    // Two answers of one day: two rows, each with the signature made over it.
    ASSERT_EQ(answers.size(), 2u);
    for (const QKVT* a : answers) {
        const std::string f = a->SZFILE1.str();
        EXPECT_EQ(a->SZFILESIGN.str(), f.substr(0, f.find('.')) + ".sign");
        EXPECT_EQ(a->SZCHECKSIGN.str(), "Подпись верна!");
        EXPECT_EQ(std::string(a->LBINPTR, a->LBINSIZE), readFile(dir / "in" / a->SZFILESIGN.str()));
    }

    // A file already in the save folder is kept.
    const std::string folder =
        cEXD_BG::mArhFolder(save, dateFromYmd(2026, 5, 12), "FTCBG_0254_20260512_001.arj");
    const std::string kept = folder + "KVESBG_0254_20260512_001.xml";
    ASSERT_TRUE(fs::createFolders(folder));
    ASSERT_TRUE(fs::writeAtomic(kept, "old"));
    auto saved = [](const std::string& path) {
        std::string out;
        return fs::readAll(path, out) ? out : std::string("(нет файла)");
    };

    Queue<tqKvtTransfer> moves;
    ASSERT_EQ(bg.mParse(qKVT, moves, 1, qAr), 0);
    auto status = [&](int32_t id) {
        Queue<ZN_EXDSent> q;
        j.mFill_qSent_ByID(id, q);
        return q.records() ? q[1] : ZN_EXDSent{};
    };
    EXPECT_EQ(status(s1).lStatus, -2);
    EXPECT_EQ(status(s1).szKVT2_FN.str(), "KVESBG_0254_20260512_001.xml");
    EXPECT_EQ(status(s2).lStatus, -1);
    EXPECT_EQ(status(s2).szKVT2_FN.str(), "");
    EXPECT_EQ(status(s3).lStatus, 0); // waits for the notice
    // Both receipts of the first message stored, the customs one as received.
    std::string text, name;
    j.mGetKVTFileFromDB_Short(s1, 23, text, name);
    EXPECT_EQ(name, "KVESBG_0254_20260512_001.xml");
    EXPECT_EQ(text, readFile(dir / "in" / "KVESBG_0254_20260512_001.xml"));
    EXPECT_EQ(saved(kept), "old");
    EXPECT_EQ(saved(bgCopyTo(*exd) + "KVESBG_0254_20260512_001.xml"), text);
    // The decrypted inner archive kept beside its receipts, byte for byte.
    EXPECT_EQ(saved(folder + "FTCBG_0254_20260512_001.arj"), inner);
    // The answers filed with sent records of their own, their texts written.
    for (const QKVT* a : answers) {
        EXPECT_GT(a->ID_SENT, s3);
        EXPECT_EQ(status(a->ID_SENT).OKUD.str(), a->SZOKUD.str());
        EXPECT_EQ(saved(folder + a->SZFILE1.str()), readFile(dir / "in" / a->SZFILE1.str()));
    }
    EXPECT_NE(answers[0]->ID_SENT, answers[1]->ID_SENT);
    exd->mFree_qKVT(qKVT);
}

} // namespace
} // namespace tq::modules::guarantees

namespace tq::modules::guarantees {
namespace {

// The transport layer of the received archives: a member signed by customs ("FTS") verifies
// with the key kind 5, one signed by the territorial office ("CBR") with kind 1; "ENC[...]" is
// what the customs key kind 6 decrypts.
struct CustomsVerba : ExdCrypto {
    static std::string signature(std::string_view who) {
        std::string s = "|SIG " + std::string(who) + " ";
        s.resize(98, '.');
        return s;
    }
    int mDelSignMem(std::string& data) override {
        const std::size_t at = data.rfind("|SIG ");
        if (at != std::string::npos)
            data.resize(at);
        return 0;
    }
    int mVerifyMem(std::string_view data, std::string& signer, int kind) override {
        const std::string_view s = data.substr(data.rfind("|SIG ") + 5);
        signer = std::string(s.substr(0, s.find(' ')));
        return (kind == 5 && signer == "FTS") || (kind == 1 && signer == "CBR") ? 0 : 1;
    }
    int mInitKey_Crypt(std::string_view, std::string&, std::string_view,
                       std::string_view) override {
        return 1;
    }
    int mDecryptMem(std::string& data, std::string& error) override {
        if (data.rfind("ENC[", 0) != 0) {
            error = "не для этого ключа";
            return -5;
        }
        data.erase(0, 4);
        return 0;
    }
};

// An archive as the intake hands it over to a scanner: the entry holding it and its listing.
struct Received {
    QAR e;
    Queue<qArjList> list;
    Received(cEXD& exd, const std::string& name, const std::string& bytes) {
        e.NAME = name;
        e.PTR = exd.PCIO->mHeapAlloc(bytes.size() + 1);
        std::memcpy(e.PTR, bytes.data(), bytes.size());
        e.LSIZE = static_cast<int32_t>(bytes.size());
        cUnArj un;
        EXPECT_EQ(un.mARJ_ListBuff(bytes.data(), uint32_t(bytes.size()), list), 0);
    }
};

// The customs archive as the intake hands it over: members for this bank and another, one
// forged; only the bank's genuine member is decrypted, read, and kept in data\.
TEST_F(BgIntake, TheCustomsArchiveFilesOnlyTheBanksGenuineMembers) {
    auto* verba = new CustomsVerba;
    delete exd->PCCRYPTO;
    exd->PCCRYPTO = verba;
    writeFile(
        dir / "in" / "KVESBG_0254_20260512_001.xml",
        "<?xml version=\"1.0\" "
        "encoding=\"windows-1251\"?><KVIT><REGN>0254</REGN><ES>ESBG_0254_20260512_001.xml</ES>"
        "<REZ_ES>1</REZ_ES></KVIT>");
    const std::string inner = packed();
    sfs::create_directories(dir / "outer");
    const std::string sealed = "ENC[" + inner + CustomsVerba::signature("FTS");
    writeFile(dir / "outer" / "FTCBG_0254_20260512_001.arj", sealed);
    writeFile(dir / "outer" / "FTCBG_9999_20260512_002.arj", sealed);
    writeFile(dir / "outer" / "FTCBG_0254_20260512_003.arj",
              "ENC[" + inner + CustomsVerba::signature("ЧУЖОЙ"));
    auto r = test::run({"sh", "-c",
                        "cd '" + (dir / "outer").string() +
                            "' && arj a -m0 -y ../FTCBG_0254_20260512.arj * >/dev/null"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string outer = readFile(dir / "FTCBG_0254_20260512.arj");

    Queue<QAR> qAr;
    Received a(*exd, "FTCBG_0254_20260512.arj", outer);
    QAR& e = a.e;
    setBgSavePath(*exd, fs::fromPosix((dir / "bg").string()));
    // The member for another bank and the forged one are shown, refused and kept aside.
    ui.on("Отладка 16590",
          "Архивный файл \"FTCBG_9999_20260512_002.arj\" не для вас|Рег № банка в имени файла "
          "9999 не совпадает в устанвкой 0254",
          BtnOk, 1);
    ui.on("Прием архива гарантий",
                "Подпись архивного файла FTCBG_0254_20260512_003.arj не верна: файл не принят и "
                "отложен в карантин||Подробности: ",
                BtnOk, 1);
    ASSERT_EQ(bg.mScanKVT_ARJ_onType_FTS545(qAr, e, a.list), 0);
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    const sfs::path kept = dir / "bg" / "2026" / "05" / "12" / "FTCBG_0254_20260512" / "Quarantine";
    EXPECT_EQ(readFile(kept / "FTCBG_9999_20260512_002.arj"), sealed);
    EXPECT_EQ(readFile(kept / "FTCBG_0254_20260512_003.arj"),
              "ENC[" + inner + CustomsVerba::signature("ЧУЖОЙ"));
    Queue<tqQuarantined> noted;
    ASSERT_TRUE(ExdQuarantine(*exd).read(noted));
    std::vector<std::string> reasons;
    for (const tqQuarantined& q : noted)
        reasons.push_back(std::string(q.SZREASON.view()) + " " +
                          fs::nameOf(std::string(q.SZPATH.view())));
    std::sort(reasons.begin(), reasons.end());
    EXPECT_EQ(reasons, (std::vector<std::string>{
                           "Не для этого банка FTCBG_9999_20260512_002.arj",
                           "Подпись не верна FTCBG_0254_20260512_003.arj"}));

    EXPECT_EQ(e.FOK, -1); // a member was refused
    EXPECT_EQ(e.LTYPE, 27);
    EXPECT_NE(e.SZRESULTAT.str().find("Записей 1"), std::string::npos) << e.SZRESULTAT.str();
    ASSERT_EQ(e.ARJSIZE, static_cast<int32_t>(inner.size()));
    EXPECT_EQ(std::string(e.ARJPTR, e.ARJSIZE), inner);
    const Queue<tqBgInRow>* rows = rowsOf<tqBgInRow>(e.PQFNS);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->records(), 2u);
    EXPECT_EQ((*rows)[1].LEVEL, 1);
    EXPECT_EQ((*rows)[2].STR.str(), "KVESBG_0254_20260512_001.xml");
    EXPECT_EQ((*rows)[2].FOK, -1);
    // The genuine member's decrypted data, and nothing of the others.
    EXPECT_EQ(readFile(dir / "data" / "FTCBG_0254_20260512_001.arj"), inner);
    EXPECT_FALSE(sfs::exists(dir / "data" / "FTCBG_9999_20260512_002.arj"));
    EXPECT_FALSE(sfs::exists(dir / "data" / "FTCBG_0254_20260512_003.arj"));
    exd->PCIO->mHeapFree(e.PTR);
    exd->PCIO->mHeapFree(e.ARJPTR);
    delete e.PQFNS;
    e.PQFNS = nullptr;
}

// The territorial office's notice on the bank's archive: a genuine one binds its result to the
// waiting sent records of the archive's group file; a forged one sets nothing.
TEST_F(BgIntake, TheNoticeArchiveBindsOnlyAGenuineNoticeToTheWaitingRecords) {
    delete exd->PCCRYPTO;
    exd->PCCRYPTO = new CustomsVerba;
    ExdJournal& j = exd->journal();
    const int32_t form = addForm(27, "BG", "545", {});
    const int32_t gf =
        j.mAdd_EXDGF_Short("ARHBG_0254_20260512_001.ARJ", dateFromYmd(2026, 5, 12), 14);
    std::vector<int32_t> ids;
    for (const char* okud : {"ESBG001", "ESBG002"})
        ids.push_back(
            j.mAdd_EXDSent(form, 100, "", "", gf, "", "20260512101010", "20260512", "0254", okud));
    const std::string notice = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><UV>"
                               "<ARH>ARHBG_0254_20260512_001.ARJ</ARH><REZ_ARH>принят</REZ_ARH>"
                               "<DATE_UV>13.05.2026</DATE_UV><TIME_UV>10:11:12</TIME_UV></UV>";
    struct Case {
        const char* signer;
        int32_t fok;
        std::size_t rows;
    } cases[] = {{"CBR", 1, 3}, {"ЧУЖОЙ", -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signer);
        sfs::remove_all(dir / "uv");
        sfs::create_directories(dir / "uv");
        writeFile(dir / "uv" / "UVARHBG_0254_20260512_001.xml",
                  notice + CustomsVerba::signature(c.signer));
        sfs::remove(dir / "uv.arj");
        auto r = test::run(
            {"sh", "-c",
             "cd '" + (dir / "uv").string() + "' && arj a -m0 -y ../uv.arj * >/dev/null"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        Received a(*exd, "UVARHBG_0254_20260512.arj", readFile(dir / "uv.arj"));
        Queue<QAR> qAr;
        ASSERT_EQ(bg.mScanKVT_ARJ_onType_FTS545_Uv(qAr, a.e, a.list), 0);
        EXPECT_EQ(a.e.FOK, c.fok);
        const Queue<tqBgInRow>* rows = rowsOf<tqBgInRow>(a.e.PQFNS);
        EXPECT_EQ(rows ? rows->records() : 0u, c.rows);
        if (c.rows) {
            EXPECT_EQ(a.e.ID_GF, gf);
            EXPECT_EQ(a.e.ID_LIST, form);
            EXPECT_EQ((*rows)[2].ID_SENT, ids[0]);
            EXPECT_EQ((*rows)[3].FOK, 1);
            EXPECT_EQ(std::string(a.e.PTR, a.e.LSIZE), notice);
            // The record says what it is, the day of the archive and when the notice was made.
            EXPECT_EQ(a.e.SZOKUD.str(), "БГ в ФТС (545П)");
            EXPECT_EQ(a.e.SZDTMO.str(), "20260512");
            EXPECT_EQ(a.e.SZDTMR.str(), "20260513101112");
        }
        exd->PCIO->mHeapFree(a.e.PTR);
        delete a.e.PQFNS;
        a.e.PQFNS = nullptr;
    }
    // A notice whose name is not 29 characters long stops the archive with a box.
    sfs::remove_all(dir / "uv");
    sfs::create_directories(dir / "uv");
    writeFile(dir / "uv" / "UVARHBG_0254_20260512_0001.xml", notice + CustomsVerba::signature("CBR"));
    sfs::remove(dir / "uv.arj");
    auto r = test::run(
        {"sh", "-c", "cd '" + (dir / "uv").string() + "' && arj a -m0 -y ../uv.arj * >/dev/null"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Received a(*exd, "UVARHBG_0254_20260512.arj", readFile(dir / "uv.arj"));
    Queue<QAR> qAr;
    ui.on("Прием уведомления о гарантиях",
          "Имя файла уведомления не из 29 символов: архив не обработан||Подробности: "
          "mScanKVT_ARJ_onType_FTS545_Uv||Неверная длина имени файла 30|"
          "UVARHBG_0254_20260512_0001.xml",
          BtnOk, 1);
    ASSERT_EQ(bg.mScanKVT_ARJ_onType_FTS545_Uv(qAr, a.e, a.list), 0);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_EQ(a.e.PQFNS, nullptr);
    exd->PCIO->mHeapFree(a.e.PTR);
}

} // namespace
} // namespace tq::modules::guarantees
