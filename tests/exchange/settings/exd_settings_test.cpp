// The settings of section "EXD": the table walked key by key (default, round trip, save rule),
// the derived values, the branch number and the journal reopen, the extension-export groups.
#include "exchange/core/exd_journal.h"
#include "exchange/settings/exd_settings_table.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "settings_fixture.h"

#include <algorithm>
#include <set>

namespace tq::test {
namespace {

// What the load leaves in the field for a value read from the file (or the default).
std::string afterLoad(const ExdSettingKey& k, const std::string& read, const cEXD& e) {
    switch (k.hook) {
    case ExdLoadHook::AddBackslash:
        return fs::withBackslash(read, fs::kBackslash);
    case ExdLoadHook::ForceOne:
        return "1";
    case ExdLoadHook::TimerRange: {
        int32_t v = exdNumber(read);
        return std::to_string(v < 0 || v > 65 ? 20 : v);
    }
    case ExdLoadHook::FromVerbaPath:
        return fs::withoutBackslash(e.SZBASEDIR.str());
    default:
        return k.kind == ExdKeyKind::Number ? std::to_string(exdNumber(read)) : read;
    }
}

struct TableWalk : SettingsFixture, ::testing::WithParamInterface<int> {
    const ExdSettingKey& key() const { return exdSettingsTable()[std::size_t(GetParam())]; }
};

TEST_P(TableWalk, DefaultOfAnEmptyFile) {
    const ExdSettingKey& k = key();
    def->mReadIni();
    std::string expected;
    switch (k.defKind) {
    case ExdDefault::Literal:
        expected = k.def;
        break;
    case ExdDefault::Copy: {
        // The earlier key was read before this one; its field holds what this one defaults to.
        int from = exdSettingIndex(k.def);
        ASSERT_GE(from, 0);
        ASSERT_LT(from, GetParam()) << "a copied default must name an earlier key";
        expected = exdSettingsTable()[std::size_t(from)].get(*exd);
        break;
    }
    case ExdDefault::Installation:
        expected = exdInstallationValue(k.key);
        EXPECT_EQ(expected.size(), std::string_view(k.key) == "szVerbaSign" ? 12u : 10u);
        break;
    }
    EXPECT_EQ(k.get(*exd), afterLoad(k, expected, *exd));
    EXPECT_TRUE(keysInFile().empty()) << "the load writes nothing";
}

TEST_P(TableWalk, ValueFromTheFileRoundTrips) {
    const ExdSettingKey& k = key();
    std::string value = k.kind == ExdKeyKind::Number ? "7"
                        : k.width <= 3               ? "7"
                                                     : std::string("Ключ\\") + k.key;
    if (k.kind == ExdKeyKind::Text && value.size() > std::size_t(k.width - 1))
        value.resize(std::size_t(k.width - 1));
    ASSERT_TRUE(ini::putString(iniFile(), "EXD", k.key, value));
    def->mReadIni();
    EXPECT_EQ(k.get(*exd), afterLoad(k, value, *exd));
}

TEST_P(TableWalk, SaveRule) {
    const ExdSettingKey& k = key();
    def->mReadIni();
    ExdSettingsCopy copy = def->mCopyFromExd();
    std::string typed, written;
    switch (k.save) {
    case ExdSave::Yes:
        typed = written = k.kind == ExdKeyKind::Number ? "5" : (k.width <= 3 ? "5" : "Q1");
        break;
    case ExdSave::AddBackslash:
        typed = "work\\Q1";
        written = "work\\Q1\\";
        break;
    case ExdSave::DelBackslash:
        typed = "work\\Q1\\";
        written = "work\\Q1";
        break;
    case ExdSave::Digits4:
        typed = "25";
        written = "0025";
        break;
    case ExdSave::Digits9:
        typed = "25";
        written = "000000025";
        break;
    case ExdSave::Timer:
        typed = "66";
        written = "20";
        break;
    case ExdSave::No:
        typed = "5";
        break;
    }
    ASSERT_TRUE(copy.set(k.key, typed));
    if (std::string_view(k.key) == "szBankRegn" || std::string_view(k.key) == "szNumFil")
        ui.on("", "перезагрузка", BtnOk); // only when the journal is open
    EXPECT_EQ(def->mWriteIni(copy), 0);

    std::set<std::string> keys;
    for (const std::string& s : keysInFile())
        keys.insert(s);
    if (std::string_view(k.key) == "szVerbaVirtualDisk") {
        // The diskette folder always follows the key folder: typing it changes nothing.
        EXPECT_TRUE(keys.empty());
        return;
    }
    if (k.save == ExdSave::No) {
        EXPECT_TRUE(keys.empty());
        return;
    }
    std::set<std::string> expected{k.key};
    if (std::string_view(k.key) == "szVerbaPath")
        expected.insert("szVerbaVirtualDisk");
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(inFile(k.key), written);
    EXPECT_EQ(k.get(*exd), written);
}

INSTANTIATE_TEST_SUITE_P(Keys, TableWalk,
                         ::testing::Range(0, static_cast<int>(exdSettingsTable().size())),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return std::string(exdSettingsTable()[std::size_t(p.param)].key);
                         });

TEST(SettingsTable, HoldsTheWorkstationKeysOnceEach) {
    std::set<std::string> seen;
    for (const ExdSettingKey& k : exdSettingsTable()) {
        EXPECT_TRUE(seen.insert(upper1251(k.key)).second) << k.key;
        if (k.kind == ExdKeyKind::Text) {
            EXPECT_GT(k.width, 1) << k.key;
        }
    }
    EXPECT_EQ(seen.size(), 134u);
    int ext = 0;
    for (int g = 1; g <= kExtGroups; ++g)
        ext += int(exdExtKeys(g).size());
    EXPECT_EQ(ext, 54);
}

using Settings = SettingsFixture;

TEST_F(Settings, EmptyFileGivesTheDerivedValues) {
    def->mReadIni();
    EXPECT_EQ(exd->FFSFM_NEW, 1);
    EXPECT_EQ(exd->LTIMER, 20);
    EXPECT_EQ(exd->SZVERBAVIRTUALDISK, "data\\verba_ow\\DiskA_17");
    EXPECT_EQ(exd->SZPSD_SEND, "work\\PSD_Send\\");
    EXPECT_EQ(exd->SZUTA_RECEIVE, "work\\UTA_Receive\\");
    EXPECT_EQ(exd->SZFNSPATH, exd->SZKFMPATH);
    EXPECT_EQ(exd->SZFTSCODEBY, exd->SZKFMCODEBY);
    EXPECT_EQ(exd->SZNUMFORMFORMAT, "@n03");
    EXPECT_EQ(exd->SZCODEFORMAT, "@s12");
}

TEST_F(Settings, LoadRulesOfSingleKeys) {
    struct Case {
        const char* key;
        const char* value;
        std::string (*field)(const cEXD&);
        const char* expected;
    };
    const Case cases[] = {
        {"lTimer", "66", [](const cEXD& e) { return std::to_string(e.LTIMER); }, "20"},
        {"lTimer", "-1", [](const cEXD& e) { return std::to_string(e.LTIMER); }, "20"},
        {"lTimer", "0", [](const cEXD& e) { return std::to_string(e.LTIMER); }, "0"},
        {"lTimer", "65", [](const cEXD& e) { return std::to_string(e.LTIMER); }, "65"},
        {"lTimer", "abc", [](const cEXD& e) { return std::to_string(e.LTIMER); }, "0"},
        {"szAstraPath", "", [](const cEXD& e) { return e.SZASTRAPATH.str(); }, ""},
        {"szVerbaVirtualDisk", "x:\\other",
         [](const cEXD& e) { return e.SZVERBAVIRTUALDISK.str(); }, "data\\verba_ow\\DiskA_17"},
        {"szTransportType", "3", [](const cEXD& e) { return e.SZTRANSPORTTYPE.str(); }, "3"},
        {"fFSFM_New", "0", [](const cEXD& e) { return std::to_string(e.FFSFM_NEW); }, "1"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ini::putString(iniFile(), "EXD", c.key, c.value));
        def->mReadIni();
        EXPECT_EQ(c.field(*exd), c.expected) << c.key << "=" << c.value;
    }
}

TEST_F(Settings, LowerCaseSendToFolders) {
    ASSERT_TRUE(ini::putString(iniFile(), "EXD", "fLowRegisterTRNFile", "0"));
    def->mReadIni();
    auto sendTo = [&](int32_t id) {
        for (const tqFormType& t : *exd->PQTYPE)
            if (t.ID == id)
                return t.SZSENDTO.str();
        return std::string("?");
    };
    EXPECT_EQ(sendTo(11), "TRANSFER");
    ASSERT_TRUE(ini::putString(iniFile(), "EXD", "fLowRegisterTRNFile", "1"));
    def->mReadIni();
    EXPECT_EQ(sendTo(11), "transfer");
    EXPECT_EQ(sendTo(7), "forko");
}

TEST_F(Settings, SaveWithoutChangeWritesNothing) {
    def->mReadIni();
    ExdSettingsCopy copy = def->mCopyFromExd();
    EXPECT_EQ(def->mWriteIni(copy), 0);
    EXPECT_FALSE(fs::exists(iniFile()));
    EXPECT_TRUE(ui.boxes().empty());
}

// The branch number has one canonical width and is compared as a number: the first save of an
// installation whose file says nothing (field "000") neither writes it nor moves the journal to
// a new, empty folder.
TEST_F(Settings, BranchNumberKeepsTheJournalWhereItIs) {
    ASSERT_TRUE(ini::putString(iniFile(), "EXD", "szBankRegn", "1234"));
    def->mReadIni();
    ASSERT_EQ(exd->SZNUMFIL, "000");
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    std::string folder = exd->journal().mJournalFolder();
    ZN_EXDList form;
    form.szName = "Форма";
    ASSERT_NE(exd->journal().addWithNewId(jfList, &form), 0);

    ExdSettingsCopy copy = def->mCopyFromExd();
    copy.set("szNumFil", "0000");
    EXPECT_EQ(def->mWriteIni(copy), 0);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
    EXPECT_EQ(inFile("szNumFil"), "");
    EXPECT_EQ(exd->journal().mJournalFolder(), folder);
    Queue<ZN_EXDList> forms;
    exd->journal().mFill_qList(forms);
    EXPECT_EQ(forms.records(), 1u);

    // A real change of branch is a new identity: written as four digits, and the journal
    // reopens in the folder named after it.
    ui.on("", "Будет выполнена перезагрузка базы данных", BtnOk, 1);
    copy.set("szNumFil", "2");
    EXPECT_EQ(def->mWriteIni(copy), 0);
    EXPECT_EQ(inFile("szNumFil"), "0002");
    EXPECT_EQ(exd->SZNUMFIL, "0002");
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(exd->journal().mJournalFolder(), folder);
    EXPECT_TRUE(fs::isDir(exd->journal().mJournalFolder()));
    exd->journal().mFill_qList(forms);
    EXPECT_EQ(forms.records(), 0u);

    // Only the tax-office number: written, nothing reopened.
    ui.clear();
    copy.set("szGNI", "12");
    EXPECT_EQ(def->mWriteIni(copy), 0);
    EXPECT_EQ(inFile("szGNI"), "0012");
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(Settings, WriteFailureIsReported) {
    def->mReadIni();
    ExdSettingsCopy copy = def->mCopyFromExd();
    copy.set("szBankName", "Банк");
    // The settings file's folder is a file: nothing can be written there.
    writeFile(dir / "ro", "a file");
    exd->INIFILE = (dir / "ro" / "TQ_EXD.ini").string();
    ui.on("Ошибка", "szBankName", BtnOk, 1);
    EXPECT_EQ(def->mWriteIni(copy), -1);
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(exd->SZBANKNAME, "Банк");
}

TEST_F(Settings, ExtensionGroupIsWrittenWhole) {
    ASSERT_TRUE(ini::putString(iniFile(), "EXD", "FNSAccExt_Flag", "1010"));
    ASSERT_TRUE(ini::putString(iniFile(), "EXD", "FNSAccExt_Path3", "c:\\x\\"));
    def->mReadIni();
    const tqFtsExt& g = exd->GFTSEXT[3];
    EXPECT_EQ(g.FUSE1, 1);
    EXPECT_EQ(g.FUSE2, 0);
    EXPECT_EQ(g.FUSE3, 1);
    EXPECT_EQ(g.FUSE5, 0);
    EXPECT_EQ(g.SZPATH3, "c:\\x\\");

    ExdSettingsCopy copy = def->mCopyFromExd();
    copy.ext[1].SZPATH2 = "d:\\copies"; // group 2, FNSPSExt
    copy.ext[1].FUSE2 = 1;
    EXPECT_EQ(def->mWriteIni(copy), 0);
    std::set<std::string> keys;
    for (const std::string& k : keysInFile())
        keys.insert(k);
    std::set<std::string> expected{"FNSAccExt_Flag", "FNSAccExt_Path3"};
    for (const ExdExtKey& k : exdExtKeys(2))
        expected.insert(k.key);
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(inFile("FNSPSExt_Path2"), "d:\\copies\\");
    EXPECT_EQ(inFile("FNSPSExt_Flag"), "010000");
    EXPECT_EQ(inFile("FNSPSExt_OrigineRemove"), "0");
    EXPECT_EQ(exd->GFTSEXT[1].SZPATH2, "d:\\copies\\");
}

TEST_F(Settings, BranchListOfTheHeadOffice) {
    ASSERT_TRUE(ini::putString(iniFile(), "EXD", "szBankRegn", "9999"));
    def->mReadIni();
    EXPECT_EQ(exd->PQBRANCH->records(), 3u);
    ASSERT_TRUE(ini::putString(iniFile(), "EXD", "szNumFil", "0001"));
    def->mReadIni();
    EXPECT_EQ(exd->PQBRANCH->records(), 0u);
    ASSERT_TRUE(ini::putString(iniFile(), "EXD", "szNumFil", "0"));
    ASSERT_TRUE(ini::putString(iniFile(), "EXD", "szBankRegn", "1234"));
    def->mReadIni();
    EXPECT_EQ(def->mFillBranches(), 0);
    EXPECT_EQ(exd->PQBRANCH->records(), 0u);
}

} // namespace
} // namespace tq::test
