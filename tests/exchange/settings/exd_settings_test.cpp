// The settings of section "EXD": the table walked key by key (default, round trip, save rule),
// the derived values, the branch number and the journal reopen, the extension-export groups.
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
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

// The walk takes a key by name from the exchange object's table (the program's modules
// registered): the core's rows and the modules' rows are two instantiations of one walk.
struct TableWalk : SettingsFixture, ::testing::WithParamInterface<std::string> {
    int index() const { return exdSettingIndexIn(exdSettingsTable(*exd), GetParam()); }
    const ExdSettingKey& key() const {
        const int i = index();
        EXPECT_GE(i, 0) << GetParam();
        return exdSettingsTable(*exd)[std::size_t(std::max(i, 0))];
    }
};

// The keys the program's modules declare, as an exchange object with them registered lists.
std::vector<std::string> moduleKeys() {
    cEXD e;
    assembleModules(e);
    std::vector<std::string> keys;
    for (const ExdSettingKey& k : exdSettingsTable(e))
        if (k.ofModule())
            keys.emplace_back(k.key);
    return keys;
}

std::vector<std::string> coreKeys() {
    std::vector<std::string> keys;
    for (const ExdSettingKey& k : exdSettingsTable())
        keys.emplace_back(k.key);
    return keys;
}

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
        int from = exdSettingIndexIn(exdSettingsTable(*exd), k.def);
        ASSERT_GE(from, 0);
        ASSERT_LT(from, index()) << "a copied default must name an earlier key";
        expected = exdSettingsTable(*exd)[std::size_t(from)].get(*exd);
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

INSTANTIATE_TEST_SUITE_P(Keys, TableWalk, ::testing::ValuesIn(coreKeys()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });
INSTANTIATE_TEST_SUITE_P(ModuleKeys, TableWalk, ::testing::ValuesIn(moduleKeys()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

using SettingsTable = SettingsFixture;

TEST_F(SettingsTable, HoldsTheWorkstationKeysOnceEach) {
    std::set<std::string> seen;
    for (const ExdSettingKey& k : exdSettingsTable(*exd)) {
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

// Every key the save writes, each changed from its default, lands in the file in the section's
// read order, the core's keys and the modules' alike: the file is the one this workstation has
// always written, byte for byte.
TEST_F(Settings, TheWholeSectionIsWrittenInItsReadOrder) {
    def->mReadIni();
    ExdSettingsCopy copy = def->mCopyFromExd();
    for (const ExdSettingKey& k : exdSettingsTable(*exd)) {
        std::string v;
        switch (k.save) {
        case ExdSave::Digits4:
        case ExdSave::Digits9:
            v = "25";
            break;
        case ExdSave::Timer:
            v = "30";
            break;
        default:
            if (k.kind == ExdKeyKind::Number || k.width <= 3)
                v = "5";
            else
                v = (std::string("W\\") + k.key).substr(0, std::size_t(k.width - 1));
            break;
        }
        ASSERT_TRUE(copy.set(k.key, v)) << k.key;
    }
    ui.on("", "перезагрузка", BtnOk);
    ASSERT_EQ(def->mWriteIni(copy), 0);
    const std::string written = readFile(iniFile());
    const std::string kept = readFile(sourceDir() + "/tests/data/exd_settings/section_exd.ini");
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(written, kept);

    // Read back, a key the load leaves as it is holds what the file says.
    def->mReadIni();
    for (const ExdSettingKey& k : exdSettingsTable(*exd)) {
        if (k.hook == ExdLoadHook::None && k.save != ExdSave::No) {
            EXPECT_EQ(k.get(*exd), inFile(k.key)) << k.key;
        }
    }
}

// A module's keys stand in the table after the keys they name (a module's key too, whichever
// module registers first), by rank and then in registration order where two modules name one
// key, and at the end where the key they name is none; the load fills the
// exchange object's keyed store with their defaults and the file's values, and the save writes
// them by their rules, as the core's keys are.
TEST_F(Settings, AModulesKeysAreReadAndWrittenAtTheirPlaces) {
    ExdModule one{.name = "keys-one"};
    one.settingKeys = {{.key = "szTestA",
                        .kind = ExdKeyKind::Text,
                        .width = 31,
                        .def = "a",
                        .save = ExdSave::AddBackslash,
                        .hook = ExdLoadHook::AddBackslash,
                        .after = "szCKKI_SavePath"},
                       {.key = "fTestB", .kind = ExdKeyKind::Number, .def = "3"}};
    ExdModule two{.name = "keys-two"};
    two.settingKeys = {{.key = "szTestC", .width = 255, .def = "c", .after = "szCKKI_SavePath"},
                       {.key = "szTestD", .width = 255, .def = "d", .after = "noSuchKey"}};
    // A key may follow a key of a module registered after its own.
    ExdModule three{.name = "keys-three"};
    three.settingKeys = {{.key = "szTestE", .width = 255, .def = "e", .after = "fTestB"}};
    const std::size_t before = exdSettingsTable(*exd).size();
    // A lower rank goes first among the keys after one key, whenever it registers.
    ExdModule four{.name = "keys-four"};
    four.settingKeys = {{.key = "szTestF", .width = 255, .after = "szCKKI_SavePath", .rank = -10}};
    exd->registerModule(three);
    exd->registerModule(one);
    exd->registerModule(two);
    exd->registerModule(four);
    const std::span<const ExdSettingKey> table = exdSettingsTable(*exd);
    const int ckki = exdSettingIndexIn(table, "szCKKI_SavePath");
    ASSERT_GE(ckki, 0);
    std::vector<std::string> order;
    for (std::size_t i = std::size_t(ckki); i < std::size_t(ckki) + 7; ++i)
        order.emplace_back(table[i].key);
    EXPECT_EQ(order, (std::vector<std::string>{"szCKKI_SavePath", "szTestF", "szTestA", "fTestB",
                                               "szTestE", "szTestC", "szCryPath"}));
    EXPECT_STREQ(table.back().key, "szTestD");
    EXPECT_EQ(table.size(), before + 6);

    ASSERT_TRUE(ini::putString(iniFile(), "EXD", "sztesta", "x"));
    def->mReadIni();
    EXPECT_EQ(exd->moduleSettings.text("szTestA"), "x\\");
    EXPECT_EQ(exd->moduleSettings.number("fTestB"), 3);
    EXPECT_EQ(exd->moduleSettings.text("SZTESTC"), "c");

    ExdSettingsCopy copy = def->mCopyFromExd();
    EXPECT_EQ(copy.get("szTestA"), "x\\");
    // The working copy holds a text within its width.
    ASSERT_TRUE(copy.set("szTestA", std::string(40, 'w')));
    EXPECT_EQ(copy.get("szTestA"), std::string(30, 'w'));
    ASSERT_TRUE(copy.set("szTestA", "w\\q"));
    ASSERT_TRUE(copy.set("fTestB", "12abc"));
    EXPECT_FALSE(copy.set("szNoSuchKey", "1"));
    EXPECT_EQ(def->mWriteIni(copy), 0);
    EXPECT_EQ(inFile("szTestA"), "w\\q\\");
    EXPECT_EQ(inFile("fTestB"), "12");
    EXPECT_EQ(inFile("szTestC"), "");
    EXPECT_EQ(exd->moduleSettings.text("szTestA"), "w\\q\\");
    EXPECT_EQ(exd->moduleSettings.number("fTestB"), 12);
}

// A module's key is its own: one the core has, one another module declares (whatever the case
// of its letters) and a text key wider than the store's entries are refused, and nothing of the
// module is registered.
TEST_F(Settings, AModulesKeyThatIsNotItsOwnIsRefused) {
    ExdModule first{.name = "keys-first"};
    first.settingKeys = {{.key = "szTestA", .width = 31}};
    exd->registerModule(first);
    struct Case {
        ExdSettingKey key;
        const char* what;
    };
    const Case cases[] = {
        {{.key = "szBankBIC", .width = 31}, "ключ настройки \"szBankBIC\""},
        {{.key = "SZTESTA", .width = 31},
         "Модули \"keys-first\" и \"keys-second\" заявляют одно и то же: ключ настройки "
         "\"SZTESTA\""},
        {{.key = "szWide", .width = 256}, "ключ настройки \"szWide\""},
    };
    for (const Case& c : cases) {
        ExdModule second{.name = "keys-second"};
        second.settingKeys = {c.key};
        try {
            exd->registerModule(second);
            ADD_FAILURE() << c.key.key << ": not refused";
        } catch (const ExdClaimConflict& e) {
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
        EXPECT_EQ(exdSettingIndexIn(exdSettingsTable(*exd), "szWide"), -1);
        const std::vector<std::string> names = exd->modules().provided().modules;
        EXPECT_EQ(std::count(names.begin(), names.end(), "keys-second"), 0);
    }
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
