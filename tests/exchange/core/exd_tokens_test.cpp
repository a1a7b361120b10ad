// Template tokens: the token table, shifted months and their year, the transport folders, the
// form's own template, and the limits that keep outside names and self-reproducing values
// from running away.
#include "exchange/core/exd_journal.h"
#include "journal_fixture.h"

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fixed_clock.h"
#include "platform/ini.h"

using namespace tq;

namespace {

// Adds to the journal fixture one form type (13), one stored form of that type and a known value
// in the settings that most tests read. A test changes only the fields it is about and calls
// expand; the expected strings elsewhere depend on the values set here.
struct Tokens : test::JournalFixture {
    int32_t formId = 0;

    void SetUp() override {
        // Has to run first: it sets the private start folder and initialises the exchange object
        // before the type list and the journal are used.
        JournalFixture::SetUp();
        // Reached in two ways: through formId, whose form carries lType 13, or directly by passing
        // -13 where a form number is expected.
        tqFormType t;
        t.ID = 13;
        t.SZSENDTO = "CB";
        t.SZSENDTOXML = "CBXML";
        exd->PQTYPE->add(t);
        exd->SZBANKBIC = "044525225";
        exd->SZBANKREGN = "1481";
        exd->SZGNI = "7707";
        exd->SZSP = "SP1";
        exd->SZTRANSFER = "TR";
        exd->SZNSEND = "17";
        exd->SZFNSCODEFOR = "FNS-FOR";
        exd->SZKFMPATH = "K:\\kfm";
        // Two dots in the name make ~Ext~ show that the extension starts at the last one: ".xml",
        // not ".v2.xml".
        exd->SZFULLNAME = "C:\\in\\report.v2.xml";
        exd->SZMASKSAVEDIR = "D:\\arc\\";

        ZN_EXDList f;
        f.szNumForm = "101";
        f.szName = "Оборотная ведомость";
        f.szCode = "K101";
        f.szDescr = "Описание";
        // ~Path~ expands this template. Its year takes part in the month shift even though it
        // stands first: 1 December 2019 gives 202001, while the same tokens written directly in a
        // template give 201901.
        f.szFN = "~y4~~m2+~";
        f.lType = 13;
        f.lBankType = 2;
        // Success is 1 here, not 0. The journal must be open before the form can be added and
        // receive its number.
        ASSERT_EQ(exd->journal().mOpenFiles(), 1);
        formId = exd->journal().addWithNewId(jfList, &f);
        ASSERT_GT(formId, 0);
    }
    // The argument order differs from mExpandTokens: the date comes second here but fourth there.
    // A form of 0 means no form, a negative one names a form type, and flags of 2 ask for the XML
    // send-to name.
    std::string expand(std::string_view t, int32_t date, int32_t form = 0, int32_t flags = 0,
                       std::size_t size = 255) {
        return exd->mExpandTokens(t, form, flags, date, size);
    }
};

// One-character days and months go on into letters after 9: 10 is A, 15 is F, 20 is K. A shifted
// month changes the year only for tokens to its right, so on 1 December 2019 "~m2+~~y4~" gives 01
// and then 2020. Code[n] counts from one, so K101 gives K for 1 and 0 for 3. An unknown or empty
// token vanishes, while a single tilde without a partner stays.
TEST_F(Tokens, TheTable) {
    int32_t mar15 = dateFromYmd(2019, 3, 15), dec1 = dateFromYmd(2019, 12, 1);
    int32_t jan31 = dateFromYmd(2020, 1, 31), oct20 = dateFromYmd(2021, 10, 20);
    struct Case {
        const char* tpl;
        int32_t date;
        bool form;
        const char* expect;
    } cases[] = {
        {"~d1~~m1~~y1~", mar15, false, "F39"},
        {"~D2~.~M2~.~Y4~", mar15, false, "15.03.2019"},
        {"~ISD~", mar15, false, "D"},
        {"~ISD~", dec1, false, ""},
        {"~y4~~m2+~", dec1, false, "201901"},
        {"~m2+~~y4~", dec1, false, "012020"},
        {"~m1+~~Y2~", dec1, false, "120"},
        {"~M2-~~Y2~", jan31, false, "1219"},
        {"~d1~~m1~", oct20, false, "KA"},
        {"~TD1~", mar15, false, "F"},
        {"~NumForm~|~FormName~|~Code~|~FormCode~|~Code2~|~Code[1]~~Code[3]~", mar15, true,
         "101|Оборотная ведомость|K101|101|K1|K0"},
        {"~FormDescr~", mar15, true, "Описание"},
        {"~Path~", dec1, true, "202001"}, // the form's template shifts its year first
        {"~RepType~ ~RepType_2~ ~SenderType~", mar15, true, "F0000 F F"},
        {"~BankBIC~ ~BankBIC3-9~ ~BankBIC5-9~ ~UUU~", 0, false, "044525225 4525225 25225 225"},
        {"~BankRegn~ ~GNI~ ~SP~ ~TransferCode~ ~NSend~", 0, false, "1481 7707 SP1 TR 17"},
        {"~NumFil~ ~NumFil4~ [~NumFil4B~]", 0, false, "000 0000 []"},
        {"~FNSCodeFor~ ~szFNSCodeFor~ ~KFMPath~", 0, false, "FNS-FOR FNS-FOR K:\\kfm"},
        {"~Ext~ ~AstraArc~", 0, false, ".xml D:\\arc\\"},
        {"~SendTo~", 0, true, "CB"},
        {"a~nosuch~b~~c", 0, false, "abc"},
        {"a~b", 0, false, "a~b"},
        {"~Path_S~", 0, false, "\\\\"}, // Astra with empty settings
    };
    // Rows marked true are expanded with the stored form, the others with form 0. The template is
    // printed on failure because it identifies the row.
    for (const auto& c : cases)
        EXPECT_EQ(expand(c.tpl, c.date, c.form ? formId : 0), c.expect) << c.tpl;
}

// Every token that names a field gives that field's text, whatever its case in the template;
// the key-setting tokens answer to their "SZ" names too.
TEST_F(Tokens, EveryFieldToken) {
    // Each field gets its own name as its text, so a token wired to a neighbouring field gives a
    // visibly wrong value.
    exd->SZNSEND2 = "sznsend2";
    exd->SZSELECTEDFILE = "szselectedfile";
    exd->SZFNSAVE = "szfnsave";
    exd->SZSAVEDEXT = "szsavedext";
    exd->SZASTRAPATH = "szastrapath";
    exd->SZASTRAEXE = "szastraexe";
    exd->SZASTRAMAILBOX = "szastramailbox";
    exd->SZASTRAUSER = "szastrauser";
    exd->SZASTRAS = "szastras";
    exd->SZASTRAR = "szastrar";
    exd->SZMASKSAVEDIRFSFM = "szmasksavedirfsfm";
    exd->SZMASKSAVEDIRFSFM_REFUSE = "szmasksavedirfsfm_refuse";
    exd->SZBASEDIR = "szbasedir";
    exd->SZBASEDIRFNS = "szbasedirfns";
    exd->SZBASEDIRFTS = "szbasedirfts";
    exd->SZVERBACODE = "szverbacode";
    exd->SZVERBACODEFOR = "szverbacodefor";
    exd->SZVERBASIGN = "szverbasign";
    exd->SZVERBASIGNFNS = "szverbasignfns";
    exd->SZVERBASIGNFTS = "szverbasignfts";
    exd->SZVERBAVIRTUALDISK = "szverbavirtualdisk";
    exd->SZKFMVDISK = "szkfmvdisk";
    exd->SZKFMCODEBY = "szkfmcodeby";
    exd->SZKFMCODEFOR = "szkfmcodefor";
    exd->SZFNSPATH = "szfnspath";
    exd->SZFNSVDISK = "szfnsvdisk";
    exd->SZFNSCODEBY = "szfnscodeby";
    exd->SZFTSPATH = "szftspath";
    exd->SZFTSVDISK = "szftsvdisk";
    exd->SZFTSCODEBY = "szftscodeby";
    exd->SZFTSCODEFOR = "szftscodefor";
    exd->SZCRYPATH = "szcrypath";
    exd->SZCRYCODERECEIVER = "szcrycodereceiver";
    exd->SZSELECTEDFILE6 = "6";
    std::vector<std::pair<std::string, std::string>> rows;
    // Reads the text back from the field instead of repeating the literal, so the expectation is
    // what the field really holds.
    auto field = [&](const char* token, const auto& f) { rows.emplace_back(token, f.str()); };
// FIELD is pasted in as a member name, so a misspelt field fails to compile; a misspelt token
// shows up only when the test runs.
#define TQ_TOKEN_FIELD(TOKEN, FIELD) field(TOKEN, exd->FIELD);
    TQ_TOKEN_FIELD("NSEND2", SZNSEND2)
    TQ_TOKEN_FIELD("SELECTEDFILE", SZSELECTEDFILE)
    TQ_TOKEN_FIELD("FILENAME", SZFNSAVE)
    TQ_TOKEN_FIELD("SEXT", SZSAVEDEXT)
    TQ_TOKEN_FIELD("ASTRAPATH", SZASTRAPATH)
    TQ_TOKEN_FIELD("ASTRAEXE", SZASTRAEXE)
    TQ_TOKEN_FIELD("ASTRAMAILBOX", SZASTRAMAILBOX)
    TQ_TOKEN_FIELD("ASTRABOX", SZASTRAUSER)
    TQ_TOKEN_FIELD("ASTRAS", SZASTRAS)
    TQ_TOKEN_FIELD("ASTRAR", SZASTRAR)
    TQ_TOKEN_FIELD("ASTRAARC", SZMASKSAVEDIR)
    TQ_TOKEN_FIELD("MASKSAVEDIRFSFM", SZMASKSAVEDIRFSFM)
    TQ_TOKEN_FIELD("MASKSAVEDIRFSFM_REFUSE", SZMASKSAVEDIRFSFM_REFUSE)
    TQ_TOKEN_FIELD("VERBAPATH", SZBASEDIR)
    TQ_TOKEN_FIELD("VERBAPATHFNS", SZBASEDIRFNS)
    TQ_TOKEN_FIELD("VERBAPATHFTS", SZBASEDIRFTS)
    TQ_TOKEN_FIELD("VERBACODE", SZVERBACODE)
    TQ_TOKEN_FIELD("VERBACODEFOR", SZVERBACODEFOR)
    TQ_TOKEN_FIELD("VERBASIGN", SZVERBASIGN)
    TQ_TOKEN_FIELD("VERBASIGNFNS", SZVERBASIGNFNS)
    TQ_TOKEN_FIELD("VERBASIGNFTS", SZVERBASIGNFTS)
    TQ_TOKEN_FIELD("VERBAVIRTUALDISK", SZVERBAVIRTUALDISK)
    TQ_TOKEN_FIELD("GNI", SZGNI)
    TQ_TOKEN_FIELD("BANKBIC", SZBANKBIC)
    TQ_TOKEN_FIELD("BANKREGN", SZBANKREGN)
    TQ_TOKEN_FIELD("TRANSFERCODE", SZTRANSFER)
    TQ_TOKEN_FIELD("SP", SZSP)
    TQ_TOKEN_FIELD("KFMPATH", SZKFMPATH)
    TQ_TOKEN_FIELD("KFMVDISK", SZKFMVDISK)
    TQ_TOKEN_FIELD("KFMCODEBY", SZKFMCODEBY)
    TQ_TOKEN_FIELD("KFMCODEFOR", SZKFMCODEFOR)
    TQ_TOKEN_FIELD("FNSPATH", SZFNSPATH)
    TQ_TOKEN_FIELD("FNSVDISK", SZFNSVDISK)
    TQ_TOKEN_FIELD("FNSCODEBY", SZFNSCODEBY)
    TQ_TOKEN_FIELD("FNSCODEFOR", SZFNSCODEFOR)
    TQ_TOKEN_FIELD("FTSPATH", SZFTSPATH)
    TQ_TOKEN_FIELD("FTSVDISK", SZFTSVDISK)
    TQ_TOKEN_FIELD("FTSCODEBY", SZFTSCODEBY)
    TQ_TOKEN_FIELD("FTSCODEFOR", SZFTSCODEFOR)
    TQ_TOKEN_FIELD("CRYPATH", SZCRYPATH)
    TQ_TOKEN_FIELD("CRYCODERECEIVER", SZCRYCODERECEIVER)
#undef TQ_TOKEN_FIELD
    for (const auto& [token, value] : rows) {
        // An unknown token also expands to nothing, so an empty field would let a missing token
        // pass unnoticed.
        ASSERT_FALSE(value.empty()) << token;
        EXPECT_EQ(expand("~" + token + "~", 0), value) << token;
        std::string lower = token;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(expand("~" + lower + "~", 0), value) << lower;
        // rfind with position 0 tests for a prefix. Only these four groups are checked under the
        // second name, for example KFMPATH as SZKFMPATH.
        if (token.rfind("KFM", 0) == 0 || token.rfind("FNS", 0) == 0 ||
            token.rfind("FTS", 0) == 0 || token.rfind("CRY", 0) == 0) {
            EXPECT_EQ(expand("~SZ" + token + "~", 0), value) << "SZ" << token;
        }
    }
    EXPECT_EQ(expand("~SelectedFile[6]~", 0), "6");
    // A non-zero number is needed to see ~NumFil4B~ at work: 7 gives 0007, while the fixture's 0
    // gives an empty text in the table above.
    exd->SZNUMFIL = "7";
    EXPECT_EQ(expand("~NumFil~ ~NumFil3~ ~NumFil4~ ~NumFil4B~", 0), "007 007 0007 0007");
}

TEST_F(Tokens, FilialNumbersAndBankTypes) {
    exd->SZNUMFIL = "5";
    EXPECT_EQ(expand("~NUMFIL~ ~NUMFIL4~ ~NUMFIL4B~", 0), "005 0005 0005");
    exd->SZNUMFIL = "12";
    // RepType is the letter followed by the filial number padded to four digits, so 12 gives
    // F0012.
    EXPECT_EQ(expand("~RepType~ ~SenderType~", 0, formId), "F0012 F");
    // A form type without a form: no form fields, the type's send-to name.
    EXPECT_EQ(expand("[~NumForm~]~SendTo~", 0, -13), "[]CB");
    EXPECT_EQ(expand("~SendTo~", 0, -13, 2), "CBXML");
    // With this flag set the send-to name comes out in lower case, CB as cb.
    exd->FLOWREGISTERTRNFILE = 1;
    EXPECT_EQ(expand("~SendTo~", 0, -13), "cb");
}

TEST_F(Tokens, TransportFolders) {
    exd->SZTRANSPORTTYPE = "1";
    exd->SZREX400_SEND = "R:\\out";
    exd->SZREX400_RECEIVE = "R:\\in";
    // For this transport the type's send-to name is appended to the folder, and the receiving side
    // also gets ".in".
    EXPECT_EQ(expand("~Path_S~\\x.txt", 0, -13), "R:\\out\\CB\\x.txt");
    EXPECT_EQ(expand("~Path_R~", 0, -13), "R:\\in\\CB.in");
    // Only the first, written exactly so, is a transport folder; the others go.
    EXPECT_EQ(expand("~Path_S~|~Path_S~|~path_s~", 0, -13), "R:\\out\\CB||");
    exd->SZTRANSPORTTYPE = "2";
    exd->SZPSD_SEND = "P:\\s";
    // At the start of the template the folder goes in as set, so the text follows directly: P:\sx.
    // With text before the token, as in the next check, a backslash is added after the folder.
    EXPECT_EQ(expand("~Path_S~x", 0), "P:\\sx");
    EXPECT_EQ(expand("y~Path_S~x", 0), "yP:\\s\\x");
    exd->SZTRANSPORTTYPE = "3";
    exd->SZUTA_SEND = "U:\\send";
    EXPECT_EQ(expand("~Path_S~f", 0, -13), "U:\\send\\CB\\f");
    // Expansion changes the setting itself: the missing closing backslash is stored back into the
    // field. The next check therefore starts from "U:\send\".
    EXPECT_EQ(exd->SZUTA_SEND, "U:\\send\\");
    exd->FUTA_PATHNOTADDSENDTO = 1;
    EXPECT_EQ(expand("~Path_S~f", 0, -13), "U:\\send\\f");
    exd->SZTRANSPORTTYPE = "0";
    exd->SZASTRAPATH = "A:\\";
    exd->SZASTRAMAILBOX = "box";
    exd->SZASTRAUSER = "u";
    exd->SZASTRAS = "s";
    exd->SZASTRAR = "r";
    // The mailbox and user are each followed by a backslash, which is also why empty settings
    // leave just two backslashes in the table above.
    EXPECT_EQ(expand("~Path_S~|~Path_R~", 0), "A:\\box\\u\\s|A:\\box\\u\\r");
}

TEST_F(Tokens, SettingsExpandInTurnOutsideNamesDoNot) {
    int32_t d = dateFromYmd(2024, 2, 9);
    exd->SZMASKSAVEDIR = "D:\\arc\\~y4~\\";
    EXPECT_EQ(expand("~AstraArc~~d2~", d), "D:\\arc\\2024\\09");
    // A received file named with tokens stays as it was named.
    exd->SZSELECTEDFILE = "~BankBIC~~y4~.xml";
    EXPECT_EQ(expand("in\\~SelectedFile~", d), "in\\~BankBIC~~y4~.xml");
    // A short folder name with a tilde loses the text up to the next tilde.
    exd->SZBASEDIR = "C:\\PROGRA~1\\";
    // The tilde in PROGRA~1 pairs with the one between x and y, so "~1\x~" is taken for an unknown
    // token and removed, leaving C:\PROGRA and y.
    EXPECT_EQ(expand("~VerbaPath~x~y", d), "C:\\PROGRAy");
}

TEST_F(Tokens, ASelfReproducingValueEnds) {
    exd->SZGNI = "~GNI~";
    EXPECT_EQ(expand("[~GNI~]", 0), "[~GNI~]");
    // Each replacement swaps the five characters of ~GNI~ for eleven that hold two more such
    // tokens, so the text would grow without end. The check asks only that the call returns with
    // less than the 4000 given as size.
    exd->SZGNI = "a~GNI~~GNI~";
    std::string s = expand("~GNI~", 0, 0, 0, 4000);
    EXPECT_LT(s.size(), 4000u);
}

TEST_F(Tokens, TheResultIsCutToTheVariable) {
    // The array holds exactly 11 characters and the closing zero. The result is also 11 long, nine
    // digits and "ab", so nothing may be cut at this boundary.
    char text[12] = "~BankBIC~ab";
    exd->mExpandTokens(text, sizeof text, 0, 0, 0);
    EXPECT_STREQ(text, "044525225ab");
    char small[8] = "x~UUU~y";
    // The expected 225 is digits 7 to 9 of this value, not its last three.
    exd->SZBANKBIC = "04452522512345";
    exd->mExpandTokens(small, sizeof small, 0, 0, 0);
    EXPECT_EQ(std::string(small), "x225y");
    // Here the expansion outgrows the array: of the digits and "ab" only seven characters and the
    // closing zero fit.
    char grow[8] = "~GNI~ab";
    exd->SZGNI = "1234567890";
    exd->mExpandTokens(grow, sizeof grow, 0, 0, 0);
    EXPECT_STREQ(grow, "1234567");
}

TEST_F(Tokens, EmptyXmlSendToIsShownAndTheOrdinaryOneUsed) {
    tqFormType t;
    t.ID = 14;
    t.SZSENDTO = "FNS";
    exd->PQTYPE->add(t);
    // The answer is scripted before the expansion because the box comes up during it. Type 14 has
    // no XML name, so flags of 2 lead to the message and then to FNS.
    ui.on("Имя выходного файла не составлено", "szSendToXML", BtnOk);
    EXPECT_EQ(expand("~SendTo~", 0, -14, 2), "FNS");
    EXPECT_EQ(ui.boxes().size(), 1u);
}

// Runs the command-line tool without the journal fixture, so the settings reach it only through
// the ini file named in its arguments.
TEST(TokensTool, ExpandsWithSettingsAndDate) {
    test::TempDir dir;
    std::string ini = (dir / "TQ_EXD.ini").string();
    ASSERT_TRUE(ini::putString(ini, "EXD", "szBankRegn", "1481"));
    ASSERT_TRUE(ini::putString(ini, "EXD", "szMaskSaveDir", "D:\\~y4~\\"));
    // The folder setting brings its own ~y4~, which expands in turn to D:\2019\; then come 1481,
    // the underscore, day 15 and month 03.
    auto r = test::tqtool(
        {"expand", "~AstraArc~~BankRegn~_~d2~~m2~", "--date", "2019-03-15", "--ini", ini});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "D:\\2019\\1481_1503\n");
    // The template has no date token, yet an impossible date must still make the tool fail.
    EXPECT_NE(test::tqtool({"expand", "x", "--date", "2019-13-40"}).exitCode, 0);
}

} // namespace
