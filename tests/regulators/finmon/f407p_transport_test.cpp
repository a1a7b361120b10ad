// The 407-P transport run against the arj tool and the Verba-OW test tool: two messages of one
// run, one fitting a volume and one over 5,000 KB, go out as transport files each wrapping a
// volume that is encrypted and signed and that arj restores to the signed message files; each is
// journaled and moved into the day's folder, and a second run reuses the sent records. A
// transport file still waiting stops the run before anything is signed or recorded.
#include "exchange/core/exd_crypto.h"
#include "regulators/finmon/f407p.h"
#include "rfm349_form_fixture.h"
#include "support/scripted_ui.h"

#include <algorithm>
#include <map>
#include <random>

namespace tq {
namespace {

namespace sfs = std::filesystem;
using test::Rfm349Form;

struct F407PTransport : Rfm349Form {
    void SetUp() override {
        Rfm349Form::SetUp();
        exd->SZSAVEPATHFSFM_407P_TO = win(dir / "arh407") + "\\";
        exd->FLOWREGISTERTRNFILE = 1;
        exd->SZTRANSPORTTYPE = "1";
        p.PCEXD = exd.get();
    }
    // A message folder with its message file and an attachment of `size` random bytes.
    void message(const std::string& name, std::size_t size) {
        std::string data(size, '\0');
        std::mt19937 r(7);
        for (char& c : data)
            c = char(r());
        test::writeFile(dir / "req" / name / ("DI_" + name + ".xml"), "<DI>" + name + "</DI>");
        test::writeFile(dir / "req" / name / ("INC_" + name + ".bin"), data);
        QF407P m;
        m.LEVEL = 1;
        m.STR = name;
        m.DESC = win(dir / "out");
        input.push_back(m);
        for (const std::string& f : {"DI_" + name + ".xml", "INC_" + name + ".bin"}) {
            QF407P e;
            e.LEVEL = f[0] == 'D' ? 2 : 3;
            e.STR = f;
            e.FULLFN = win(dir / "req" / name / f);
            e.LFILESIZE = e.LCTRLSUM = int32_t(sfs::file_size(dir / "req" / name / f));
            e.LFILEDATE = date;
            e.LFILETIME = clockFromHms(10, 15, 0);
            e.DTMF = "20240116101500";
            e.DTMO = day;
            e.RNKO = "1234";
            e.OKUD = f.substr(0, f.find('.'));
            e.DI.SZDI = f;
            input.push_back(e);
        }
    }
    // The volume a transport file wraps, its signature checked and removed, then decrypted.
    std::string volume(const sfs::path& transport, const std::string& member) {
        const sfs::path x = dir / "x";
        sfs::remove_all(x);
        sfs::create_directories(x);
        auto r = test::run({"arj", "x", "-y", transport.string(), x.string() + "/"});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(
            test::tqtool({"verba-check", (dir / "base").string(), (x / member).string()}).exitCode,
            0);
        std::string v = test::readFile(x / member);
        EXPECT_EQ(exd->PCCRYPTO->mDelSignMem(v), 0);
        test::writeFile(x / member, v);
        auto d = test::tqtool(
            {"verba-decrypt", (dir / "base").string(), "0002ABCDEF01", (x / member).string()});
        EXPECT_EQ(d.exitCode, 0) << d.out;
        return test::readFile(x / member);
    }
    cEXD_407P p;
    std::vector<QF407P> input;
    Queue<tqRunMsg> trace;
    const int32_t formId = 21;
};

TEST_F(F407PTransport, MessagesGoOutAsVolumesJournaledAndMoved) {
    const std::string small = "DIFM_044525000_20240116_01_001";
    const std::string big = "DIFM_044525000_20240116_02_007";
    message(small, 1000);
    message(big, 6u << 20);
    std::map<std::string, std::string> sources;
    for (const QF407P& e : input)
        if (e.LEVEL > 1)
            sources[e.STR] = test::readFile(fs::toPosix(e.FULLFN));
    ASSERT_EQ(p.mF407P_MakeTransport(trace, input, date, formId), 0);

    const sfs::path F = dir / "arh407" / "2024" / "01" / "16";
    struct Case {
        std::string name;
        std::vector<std::string> transports;
    } cases[] = {{small, {"fsfm407p.01001arj"}}, {big, {"fsfm407p.02007arj", "fsfm407p.02007a01"}}};
    for (const Case& c : cases) {
        // The volumes joined back restore the signed files of the message.
        const sfs::path joined = dir / "joined";
        sfs::remove_all(joined);
        sfs::create_directories(joined);
        // The volumes moved into the day's folder, the first (".ARJ") ahead of ".A01" on.
        std::vector<std::string> volumes;
        for (const auto& e : sfs::directory_iterator(F / c.name))
            if (e.path().filename().string().rfind(c.name + ".", 0) == 0)
                volumes.push_back(e.path().filename().string());
        std::sort(volumes.begin(), volumes.end(), [](const std::string& x, const std::string& y) {
            auto key = [](const std::string& v) {
                std::string e = v.substr(v.rfind('.') + 1);
                return e == "ARJ" || e == "arj" ? std::string() : e;
            };
            return key(x) < key(y);
        });
        ASSERT_EQ(volumes.size(), c.transports.size());
        // Three characters a field: type, number of volumes, each volume's extension.
        std::string group = "01 " + std::to_string(volumes.size()) + "  ";
        for (std::size_t i = 0; i < volumes.size(); ++i) {
            const std::string& t = c.transports[i];
            SCOPED_TRACE(t);
            EXPECT_TRUE(test::readFile(dir / "out" / t) == test::readFile(F / c.name / t));
            group += volumes[i].substr(volumes[i].rfind('.') + 1);
            test::writeFile(joined / volumes[i], volume(dir / "out" / t, volumes[i]));
        }
        const std::string first = volumes[0];
        auto r =
            test::run({"arj", "x", "-y", "-v", (joined / first).string(), joined.string() + "/"});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        for (const std::string& f : {"DI_" + c.name + ".xml", "INC_" + c.name + ".bin"}) {
            EXPECT_EQ(test::tqtool({"verba-check", (dir / "base").string(), (joined / f).string()})
                          .exitCode,
                      0);
            std::string d = test::readFile(joined / f);
            EXPECT_EQ(exd->PCCRYPTO->mDelSignMem(d), 0);
            EXPECT_TRUE(d == sources[f]) << f;
            EXPECT_FALSE(sfs::exists(dir / "req" / c.name / f));
            EXPECT_TRUE(test::readFile(F / c.name / f) == sources[f]) << f;
        }
        const int32_t gf = exd->journal().mGet_ID_GF_szGF_Type_Short(c.name, 10);
        ASSERT_GT(gf, 0);
        Queue<ZN_EXDGF> g;
        exd->journal().mFill_qGF_ByID(gf, g);
        ASSERT_EQ(g.records(), 1u);
        EXPECT_EQ(g[1].szDummy.str(), group);
    }
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_OfForm(formId, sent);
    ASSERT_EQ(sent.records(), 4u);
    std::string text, file;
    EXPECT_GT(exd->journal().mGetKVTFileFromDB_Short(sent[1].ID, 14, text, file), 0);
    EXPECT_EQ(file, "DI_" + small + ".xml");

    // Sent again: the files back in place, the transport files taken; the records are reused.
    for (const auto& [f, d] : sources)
        test::writeFile(dir / "req" / f.substr(f.find('_') + 1, small.size()) / f, d);
    sfs::remove_all(dir / "out");
    ASSERT_EQ(p.mF407P_MakeTransport(trace, input, date, formId), 0);
    exd->journal().mFill_qSent_OfForm(formId, sent);
    EXPECT_EQ(sent.records(), 4u);
    EXPECT_TRUE(sfs::exists(dir / "out" / "fsfm407p.02007a01"));
}

// Transport kind "2": the volume goes out bare under its own name, encrypted and signed.
// The day's archive folder under the root, given its backslash; no root, no folder.
TEST_F(F407PTransport, ArchiveFolderOfADate) {
    const int32_t d = dateFromYmd(2024, 1, 5);
    for (const auto& [root, folder] : std::vector<std::pair<std::string, std::string>>{
             {"work\\FSFM_407p\\Arh\\", "work\\FSFM_407p\\Arh\\2024\\01\\05\\"},
             {"D:\\arh", "D:\\arh\\2024\\01\\05\\"},
             {"", ""}}) {
        exd->SZSAVEPATHFSFM_407P_TO = root;
        EXPECT_EQ(p.mF407P_GetArhPath(d), folder) << root;
    }
}

TEST_F(F407PTransport, BareTransportWritesTheVolumeUnderItsName) {
    exd->SZTRANSPORTTYPE = "2";
    const std::string name = "DIFM_044525000_20240116_03_002";
    message(name, 100);
    ASSERT_EQ(p.mF407P_MakeTransport(trace, input, date, formId), 0);
    EXPECT_FALSE(sfs::exists(dir / "out" / "fsfm407p.03002arj"));
    const sfs::path out = dir / "out" / (name + ".arj");
    ASSERT_TRUE(sfs::exists(out));
    EXPECT_EQ(test::tqtool({"verba-check", (dir / "base").string(), out.string()}).exitCode, 0);
    EXPECT_GT(exd->journal().mGet_ID_GF_szGF_Type_Short(name, 10), 0);
}

TEST_F(F407PTransport, WaitingTransportFileStopsBeforeAnything) {
    const std::string name = "DIFM_044525000_20240116_01_001";
    message(name, 100);
    test::writeFile(dir / "out" / "fsfm407p.01001arj", "waiting");
    test::ScriptedUi ui;
    ui.on("Внимание", "В выходной папке уже есть тр. файл с таким именем", BtnOk);
    EXPECT_EQ(p.mF407P_MakeTransport(trace, input, date, formId), 0);
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(test::readFile(dir / "out" / "fsfm407p.01001arj"), "waiting");
    EXPECT_TRUE(sfs::exists(dir / "req" / name / ("DI_" + name + ".xml")));
    EXPECT_EQ(exd->journal().mGet_ID_GF_szGF_Type_Short(name, 10), 0);
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_OfForm(formId, sent);
    EXPECT_EQ(sent.records(), 0u);
}

// A file of the message that is gone stops the run before anything is signed, and the box says
// under its caption that the archive was not sent.
TEST_F(F407PTransport, MissingFileStopsWithABox) {
    const std::string name = "DIFM_044525000_20240116_01_001";
    message(name, 100);
    sfs::remove(dir / "req" / name / ("INC_" + name + ".bin"));
    test::ScriptedUi ui;
    ui.allowAll();
    EXPECT_EQ(p.mF407P_MakeTransport(trace, input, date, formId), -2);
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_EQ(ui.boxes()[0].caption, "Архив не отправлен");
    EXPECT_EQ(ui.boxes()[0].text, "Файл не загружен " + input.back().FULLFN);
    EXPECT_FALSE(sfs::exists(dir / "out" / "fsfm407p.01001arj"));
    EXPECT_EQ(exd->journal().mGet_ID_GF_szGF_Type_Short(name, 10), 0);
}

} // namespace
} // namespace tq
