// The run's file list signed and encrypted through the signing services: the files that take
// part, the parameters by position, and the failures.
#include "exchange/core/exd_crypto.h"
#include "journal_fixture.h"

using namespace tq;
using tq::test::JournalFixture;

namespace {

struct TaggingCrypto : ExdCrypto {
    // Only key and encryption setup is recorded here; signing and encrypting leave their marks in
    // the data itself. Signing appends and encrypting wraps, so the order of the two can be read
    // from the result.
    std::vector<std::string> calls;
    bool signFails = false;
    int mInitKey_Sign(std::string_view folder, std::string_view drive, std::string& keyId,
                      std::string_view key) override {
        calls.push_back("key " + std::string(folder) + "|" + std::string(drive) + "|" +
                        std::string(key));
        keyId = "ID1";
        // Success is 1 for both setup calls and for encryption, but 0 for signing. A provider has
        // to keep this difference.
        return 1;
    }
    int mSignMemEx(std::string& data, std::string_view key) override {
        if (signFails)
            return 7;
        data += "+sig" + std::string(key);
        return 0;
    }
    int mInitKey_Crypt(std::string_view folder, std::string&, std::string_view to,
                       std::string_view from) override {
        calls.push_back("crypt " + std::string(folder) + "|" + std::string(from) + ">" +
                        std::string(to));
        return 1;
    }
    int mCryptMem_Short(std::string& data, int mode, std::string&, std::string_view,
                        std::string_view) override {
        data = "enc" + std::to_string(mode) + "(" + data + ")";
        return 1;
    }
};

struct RunList : JournalFixture {
    // Only observed here: the exchange object owns the provider. The pointer is set when the maker
    // runs, which must have happened by the end of SetUp, as a test uses it straight away.
    TaggingCrypto* crypto = nullptr;
    void SetUp() override {
        fs::setStartFolder(dir.str());
        exd->INIFILE = (dir / "TQ_EXD.ini").string();
        exd->registerCrypto([this] {
            auto p = std::make_unique<TaggingCrypto>();
            crypto = p.get();
            return p;
        });
        exd->mInit();
        exd->SZBANKREGN = "1481";
    }
    static std::string pad(std::string s, std::size_t n) {
        // Parameters are found by position, so a value must fill its whole width; a longer one
        // would be cut.
        s.resize(n, ' ');
        return s;
    }
    // Type 0 takes part in signing and encryption; the list test shows that type 1 is passed over.
    static tqRunFile file(const char* name, std::string data, int32_t type = 0) {
        tqRunFile f;
        f.SZNAME = name;
        f.data = std::move(data);
        f.LTYPE = type;
        return f;
    }
};

TEST_F(RunList, SignsThenEncryptsTheFilesThatTakePart) {
    // One file takes part, one is left out by its type and one because it has no data.
    Queue<tqRunFile> list;
    list.add(file("a.xml", "A"));
    list.add(file("head.xml", "H", 1));
    list.add(file("empty.xml", ""));
    // The switch comes first, then key and drive in 33 characters each, then the folder in 128.
    // The ~BankRegn~ mark is replaced by the bank's number, turning the key into K1481 and the
    // folder into keys\1481.
    std::string sign = "1" + pad("K~BankRegn~", 33) + pad("B:", 33) + pad("keys\\~BankRegn~", 128);
    // After the switch come sender and recipient, 33 characters each, then the mode digit, a blank
    // field of 32 and the folder. The mode reappears in the result as enc1.
    std::string crypt =
        "1" + pad("1481", 33) + pad("9999", 33) + "1" + pad("", 32) + pad("cryptkeys", 128);
    EXPECT_EQ(exd->mHandleList_ARJ_v2(sign, 0, 0, list, crypt), 0);
    // The signature lies inside the encrypted wrapper, so signing ran first; encrypting first
    // would leave it outside.
    EXPECT_EQ(list[1].data, "enc1(A+sigK1481)");
    EXPECT_EQ(list[2].data, "H");
    EXPECT_EQ(list[3].data, "");
    // Each setup happens once for the whole list, not once per file.
    EXPECT_EQ(crypto->calls,
              (std::vector<std::string>{"key keys\\1481|B:|K1481", "crypt cryptkeys|1481>9999"}));
    // Neither switched on: only the error count is shown.
    list[1].STYLE1 = 3;
    // STYLE1 of 3 marks the file as an error, which gives the count of one in the box.
    ui.on("Ошибки!", "Найдено 1 ошибок", BtnOk);
    EXPECT_EQ(exd->mHandleList_ARJ_v2("0", 0, 0, list, ""), 0);
    EXPECT_EQ(list[1].data, "enc1(A+sigK1481)");
}

TEST_F(RunList, AFailedSignatureEndsTheStep) {
    crypto->signFails = true;
    Queue<tqRunFile> list;
    list.add(file("a.xml", "A"));
    // The parameter string is only "1K": positions past its end count as blank, so a short string
    // is accepted.
    ui.on("Ошибка подписи файла", "Файл \"a.xml\" не подписан ключом K.||Подробности: ", BtnOk);
    EXPECT_EQ(exd->mHandleList_ARJ_v2("1K", 0, 0, list, "1"), -3);
    // Encryption was switched on as well, but the failed signature ends the step before it,
    // leaving the data unmarked.
    EXPECT_EQ(list[1].data, "A");
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_TRUE(ui.boxes().back().text.ends_with("|K|mHandleList_ARJ.SignMemEx"))
        << ui.transcript();
}

TEST(RunListBare, WithoutAProviderNothingIsSigned) {
    test::ScriptedUi ui;
    ui.allowAll();
    cEXD bare;
    bare.mInit();
    Queue<tqRunFile> list;
    tqRunFile f;
    f.data = "A";
    list.add(f);
    // With no provider the signing key can't be loaded, which gives -2; the same lack on the
    // encryption side gives -4 below. The data is untouched in both cases.
    EXPECT_EQ(bare.mHandleList_ARJ_v2("1K", 0, 0, list, ""), -2);
    // The key that could not be loaded is said in Russian, the folder, key and drive after it.
    bool said = false;
    for (const test::Box& b : ui.boxes())
        said |= b.caption == "Архив не обработан" &&
                b.text.starts_with("Ключ подписи не загружен: файлы не подписаны.||Подробности: "
                                   "self.mSetSign_Path ");
    EXPECT_TRUE(said) << ui.transcript();
    EXPECT_EQ(bare.mHandleList_ARJ_v2("", 0, 0, list, "1"), -4);
    EXPECT_EQ(list[1].data, "A");
}

} // namespace
