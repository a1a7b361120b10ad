// Single outgoing messages: the send of a message file by route "4" (the gateway's input folder)
// and route "2" (the envelope of a scripted facade copied into the client's mailbox), the
// refusals (another day, a type not registered, a key already sent, a code that could not be
// made, a failed KA, a nested envelope), the names and the existence check of a new message,
// the preview's edits, the transport client's start, the envelope history, section "CBR",
// the creation time in UTC, the file scanner and the send window's state.
#include "common/tqxml.h"
#include "platform/clock.h"
#include "shell/program.h"
#include "support/ed_type_patch.h"
#include "support/scripted_ui.h"
#include "support/powercut.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/svk_link_observer.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/select_ed.h"
#include "ufebs/incoming/send_ed.h"
#include "ufebs/incoming/send_windows.h"
#include "ufebs/incoming/transport_out.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// The constructor does the registration, so a static object of this type is enough to have the
// message types assembled before a test body runs.
struct SendRegistered {
    SendRegistered() { assembleUfebsTypes(); }
};
// Initialised before main, thus before the first test looks up a type by its root name. The tests
// share this one registration, and a test that needs another handler for a type patches the
// registered entry.
const SendRegistered sendRegistered;

// Ten digits, the form a participant code must have: the refusal cases show a file with another
// form of author turned down by the schema. The same value comes out as the default UIS for BIC
// 044525999 in the section "CBR" test.
const char* kAuthor = "4525999000";

// The open day of an Outbox. It must stay equal to the text "2026-03-05" passed to ed999, since a
// message of another day is refused. Its day of the month also shows up as the "05" in the
// transport name.
int32_t sendDay() {
    return dateFromYmd(2026, 3, 5);
}

// Builds the smallest ED999 these tests send. The date goes into both EDDate and CreationDateTime,
// so the text "10:00:00Z" occurs once and the preview tests can replace it. The extra text is put
// in unescaped as child content, so it has to be well-formed XML itself.
std::string ed999(int no, const std::string& date, const std::string& extra = {}) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<ED999 "
           "xmlns=\"urn:cbr-ru:ed:v2.0\" "
           "EDNo=\"" +
           std::to_string(no) + "\" EDDate=\"" + date + "\" EDAuthor=\"" + kAuthor +
           "\" CreationDateTime=\"" + date + "T10:00:00Z\">" + extra + "</ED999>";
}

// Encodes three bytes into four characters and pads the rest: "M" gives "TQ==" and "Ma" gives
// "TWE=". An empty input gives an empty string. It is written here apart from the decoder under
// test, so an error in one does not hide in the other.
std::string base64(std::string_view s) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string o;
    std::size_t i = 0;
    // Written as i + 2 < size, not i < size - 2, because the size is unsigned and a text shorter
    // than two bytes would wrap round.
    for (; i + 2 < s.size(); i += 3) {
        // The casts to unsigned char matter for bytes above 127, such as Russian text: a plain
        // char may be negative there and would spread its sign over the other bits.
        const unsigned v = (static_cast<unsigned char>(s[i]) << 16) |
                           (static_cast<unsigned char>(s[i + 1]) << 8) |
                           static_cast<unsigned char>(s[i + 2]);
        // The value holds 24 bits, so the shift by 18 leaves at most 63 and needs no mask, while
        // the other three do.
        o += {t[v >> 18], t[(v >> 12) & 63], t[(v >> 6) & 63], t[v & 63]};
    }
    // After the loop none, one or two bytes are left. One byte fills two characters and takes two
    // pads, two bytes fill three and take one; with none left neither branch runs.
    if (i + 1 == s.size()) {
        const unsigned v = static_cast<unsigned char>(s[i]) << 16;
        o += {t[v >> 18], t[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == s.size()) {
        const unsigned v =
            (static_cast<unsigned char>(s[i]) << 16) | (static_cast<unsigned char>(s[i + 1]) << 8);
        o += {t[v >> 18], t[(v >> 12) & 63], t[(v >> 6) & 63], '='};
    }
    return o;
}

// Wraps a message the way a signed file arrives: the inner text goes base64-encoded into Object,
// while the KA is put in as given and so must be base64 already. Feeding the result in again makes
// the nested envelope of the refusal test.
std::string sigEnvelope(const std::string& inner, const std::string& ka = "S0E=") {
    return "<?xml version=\"1.0\"?><sen:SigEnvelope xmlns:sen=\"urn:cbr-ru:dsig:env:v1.1\">"
           "<sen:SigContainer><dsig:MACValue xmlns:dsig=\"urn:cbr-ru:dsig:v1.1\">" +
           ka + "</dsig:MACValue></sen:SigContainer><sen:Object>" + base64(inner) +
           "</sen:Object></sen:SigEnvelope>";
}

// Looks for a part of the text in the whole trace of this engine, not only in the last record. A
// fresh Outbox for each case therefore matters: a record left by an earlier case would satisfy the
// check.
bool sendLogHas(cUFEBC& u, const std::string& part) {
    for (const tqUfebsLog& l : *u.PQTRACE)
        if (l.SZDESC.str().find(part) != std::string::npos)
            return true;
    return false;
}

// Directory order is unspecified, so the names are sorted and can be compared with a literal list.
// In byte order the copy "4525..." comes before "ED999_1.xml.origin", and ".ed" before ".xml". A
// folder that does not exist gives the same empty list as an empty one, which the refusal tests
// rely on.
std::vector<std::string> sendEntries(const fsys::path& p) {
    std::vector<std::string> v;
    if (fsys::exists(p))
        for (const auto& e : fsys::directory_iterator(p))
            v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

// Checks well-formedness only, not the schema. A failure is recorded with the tool's own message
// and the test goes on.
void xmllint(const fsys::path& f) {
    const auto r = test::run({"xmllint", "--noout", f.string()});
    EXPECT_EQ(r.exitCode, 0) << f << "\n" << r.err;
}

// A facade that builds envelopes, checks codes and answers the VZ from a script.
class SendFakeFacade : public IsvkFacade {
public:
    // Success is judged by the output, so a text that decodes to nothing counts as a failure,
    // whatever the engine's decoder returned.
    bool base64Decode(std::string_view text, std::string& out) override {
        cUFEBC plain; // the object's own decoder
        plain.mBase64Decode(text, out);
        return !out.empty();
    }
    int setBic(std::string_view) override { return 1; }
    // The code is handed back even when zkResult reports a failure. A caller that looked at the
    // code instead of the result would send "Wks=" in the "not made" case, and that test would
    // fail.
    int createZK(std::string_view text, std::string& code, int32_t, int32_t) override {
        zkTexts.emplace_back(text);
        code = zkAnswer;
        return zkResult;
    }
    // The tests set 3 to make the engine ask for a protection code. With the default 0 the ED999
    // goes out without one.
    int profileVZ(int32_t) override { return vz; }
    // Keeps both the text and the KA, so a test can show that the check ran on the decoded inner
    // message and not on the envelope around it.
    int checkKA(std::string_view text, std::string_view ka, int32_t) override {
        kaTexts.emplace_back(text);
        kaSeen = std::string(ka);
        return kaResult;
    }
    // Records the call before it decides on the result. An empty names list therefore proves that
    // no envelope was tried at all, not merely that one failed. The members profile and test are
    // shadowed by the parameters, hence the this-> in front of them.
    int createEnvelope(std::string_view name, int32_t profile, int32_t test, const IsvkDocInfo& doc,
                       std::string_view text, std::string& env, std::string&) override {
        names.emplace_back(name);
        this->profile = profile;
        this->test = test;
        docs.push_back(doc);
        texts.emplace_back(text);
        // On a failure the envelope text is left untouched, so the caller has only the code to go
        // by.
        if (envelopeCode != 0)
            return envelopeCode;
        // Not a real envelope, but well-formed XML, because the files made from it are run through
        // xmllint.
        env = "<?xml version=\"1.0\"?><Envelope><Object>" + base64(text) + "</Object></Envelope>";
        return 0;
    }
    void resetContexts() override { ++resets; }
    // Reports as many files as were handed in, that is, a full success.
    int upload(const std::vector<std::string>& paths) override {
        uploads.push_back(paths);
        return static_cast<int>(paths.size());
    }
    int getNoAckRequest() override { return noAck; }
    // Gives back the earlier value, which is how the select window test sees 1 returned when it
    // sets 0 after 1.
    int setNoAckRequest(int32_t v) override {
        const int old = noAck;
        noAck = v;
        return old;
    }
    // The defaults let each step succeed, so a test sets only the answer it wants to go wrong.
    int vz = 0, zkResult = 1, kaResult = 1, envelopeCode = 0, resets = 0, noAck = 0;
    // The test flag starts at -1, a value the production circuit does not pass: reading 0
    // afterwards shows that the engine really handed a 0 over.
    int32_t profile = 0, test = -1;
    std::string zkAnswer = "Wks=", kaSeen;
    std::vector<std::string> names, texts, zkTexts, kaTexts;
    std::vector<IsvkDocInfo> docs;
    std::vector<std::vector<std::string>> uploads;
};

// A day with its outgoing folder, under a work folder whose name holds a blank.
struct Outbox {
    // The order of the members is part of the set-up. Each path is built from the ones above it,
    // and destruction runs backwards: the engine goes before the facade it points to, the start
    // folder is left before the temporary folder is removed.
    test::TempDir tmp;
    fsys::path dir = tmp / "work folder";
    // A member only so that the folder is made at this point of the initialisation, before the
    // start folder below is set to it. The value itself is not used.
    bool made = fsys::create_directories(dir);
    test::StartFolder start{dir.string()};
    // Only named here, not created. The tests that find it empty after a refusal thus also accept
    // that it was never made.
    fsys::path dayDir = dir / "day";
    fsys::path out = dir / "to MCI";
    fsys::path gate = dir / "gate in";
    fsys::path astra = dir / "astra svk";
    fsys::path mailbox = astra / "MailBox" / "BANK01" / "s";
    SendFakeFacade facade;
    // Declared after the facade, so it is destroyed first and cannot outlive the object PCISVK
    // points to.
    cUFEBC u;
    test::ScriptedUi ui;
    Outbox() {
        // Lets the boxes be answered without a script; the tests read afterwards which ones were
        // shown.
        ui.allowAll();
        fsys::create_directories(out);
        fsys::create_directories(gate);
        fsys::create_directories(mailbox);
        // Comes before the settings below, so that these values stand whatever the initialisation
        // puts into the fields.
        u.mInit();
        u.PCISVK = &facade;
        // The key profile. The route "2" test finds this 3 again in the facade, and 0 stands for
        // no profile chosen.
        u.ID_CERT = 3;
        u.LDATE = sendDay();
        u.SZCURRPATH = dayDir.string() + "/";
        // The starting point is route "4" with no transport. Tests of the envelope route change
        // both fields, "2" here and "3" or "2" below.
        u.SZCBR_APP = "4";
        u.SZTRS_APP = "0";
        u.SZASTRASVKPATH_PROM = astra.string() + "/";
        u.SZASTRASVKCODE_PROM = "BANK01";
        // The gateway's folder is written without a closing slash; the folder lookup adds it, as
        // the section "CBR" test shows. The entry beside it makes the lookup pick by name.
        test::writeFile(dir / "uarm.config",
                        "<?xml version=\"1.0\"?><Config><Directories><GateCli>" + gate.string() +
                            "</GateCli><Other>x</Other></Directories></Config>");
        u.SZUARMCONFIG = (dir / "uarm.config").string();
    }
    // Takes the facade away before the engine's own destructor runs, so the engine meets no client
    // while it is torn down.
    ~Outbox() { u.PCISVK = nullptr; }
    // Writes into the outgoing folder and returns the full path. A name used twice replaces the
    // earlier file, and the scanner test uses that to go through its cases with one name.
    fsys::path file(const std::string& name, const std::string& text) {
        test::writeFile(out / name, text);
        return out / name;
    }
    // Searches all the boxes shown so far for a part of the text. The "|" in the expected texts is
    // an ordinary character here and must match.
    bool shown(const std::string& part) const {
        for (const test::Box& b : ui.boxes())
            if (b.text.find(part) != std::string::npos)
                return true;
        return false;
    }
};

// ---- Route "4": the gateway's input folder --------------------------------------------------

TEST(SendED, RouteFourReachesTheGatewayRegistersTheSentKeyAndMovesTheFile) {
    Outbox b;
    const fsys::path f = b.file("ED999_1.xml", ed999(5, "2026-03-05"));
    SendED s(b.u);
    // The result is the number of messages sent, so 1 is success and 0 a refusal; the transcript
    // in the failure text tells which box stopped it.
    EXPECT_EQ(s.mSendEDFile(f.string(), 0), 1) << b.ui.transcript();
    // The number is padded to nine digits, 5 becoming 000000005. Sender, type and number make the
    // name, so it does not depend on what the source file was called.
    const std::string copy = std::string(kAuthor) + "_ED999_000000005.xml";
    // The source file is not deleted but moved here with ".origin" added, next to the copy that
    // went out.
    EXPECT_EQ(sendEntries(b.dayDir), (std::vector<std::string>{copy, "ED999_1.xml.origin"}));
    EXPECT_EQ(sendEntries(b.gate), std::vector<std::string>{copy});
    EXPECT_FALSE(fsys::exists(f));
    // The original keeps its bytes, while the copy may be laid out anew; the comparison below is
    // therefore between the two copies and not with the source.
    EXPECT_EQ(test::readFile(b.dayDir / "ED999_1.xml.origin"), ed999(5, "2026-03-05"));
    xmllint(b.dayDir / copy);
    xmllint(b.gate / copy);
    EXPECT_EQ(test::readFile(b.gate / copy), test::readFile(b.dayDir / copy));
    EXPECT_TRUE(b.shown("Файл выложен во входящую папку UARM-а|"));
    // The key of the message sent, not one less.
    EXPECT_TRUE(b.u.PQED->find(kAuthor, sendDay(), 5));
    // mCreateNewMessage leaves its number argument one lower after a success, 9 becoming 8 in the
    // preview test. A key taken from that variable after the call would register 4, and the next
    // attempt with 5 would not be recognised.
    EXPECT_FALSE(b.u.PQED->find(kAuthor, sendDay(), 4));
    EXPECT_EQ(s.KEY.EDNO, 5);
    // Two paths are reported although the two folders now hold three files.
    EXPECT_EQ(s.written.size(), 2u);

    // The same message again: its key is in the day list, so nothing goes out.
    const fsys::path again = b.file("ED999_1.xml", ed999(5, "2026-03-05"));
    // A new SendED on the same engine: the refusal comes from the day list kept in the engine, not
    // from state of the object that sent the first time. The ".origin" file already there plays no
    // part, since the source stays where it was put.
    EXPECT_EQ(SendED(b.u).mSendEDFile(again.string(), 0), 0);
    EXPECT_TRUE(fsys::exists(again));
    EXPECT_TRUE(sendLogHas(b.u, "уже есть в списке документов дня"));
}

// A clarification request goes out in its version-2 layout whatever format the day was loaded
// in: its details and the payer's name reach the gateway.
TEST(SendED, AClarificationRequestIsSentInItsVersionTwoLayout) {
    // Both values of the format flag must give the same outgoing layout. The flag is set before
    // the send, and the trace names the value that failed.
    for (int32_t format : {0, 1}) {
        SCOPED_TRACE(format);
        Outbox b;
        b.u.FED243_V2 = format;
        const fsys::path f = b.file(
            "ED243_1.xml",
            std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                        "<ED243 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"243\" EDDate=\"2026-03-05\" "
                        "EDAuthor=\"") +
                kAuthor +
                "\" EDReceiver=\"4525000000\" EDDefineRequestCode=\"08\">"
                "<OriginalEPD EDNo=\"55\" EDDate=\"2026-03-03\" EDAuthor=\"4525000000\"/>"
                "<EDDefineRequestInfo AccDocNo=\"55\" AccDocDate=\"2026-03-03\" Sum=\"150\">"
                "<PayerName>Плательщик</PayerName></EDDefineRequestInfo></ED243>\r\n");
        // An ASSERT, because without a sent message there is no copy in the gateway's folder to
        // read below.
        ASSERT_EQ(SendED(b.u).mSendEDFile(f.string(), 0), 1) << b.ui.transcript();
        const std::string copy = std::string(kAuthor) + "_ED243_000000243.xml";
        const std::string sent = test::readFile(b.gate / copy);
        // A layout that does not know the details would still produce a well-formed message, so
        // their presence is looked for by text and not left to xmllint.
        EXPECT_NE(sent.find("<EDDefineRequestInfo"), std::string::npos) << sent;
        EXPECT_NE(sent.find("Плательщик"), std::string::npos) << sent;
        xmllint(b.gate / copy);
    }
}

// A refusal has to leave the state as it was: the source in place, no copy in the day folder and
// no key in the day list. A key or copy left behind would make the repeated send look like a
// duplicate once the folder is set.
TEST(SendED, RouteFourWithoutAGatewayFolderSendsNothingAndLeavesNoCopy) {
    Outbox b;
    // Replaces the configuration the Outbox wrote. The file can still be read; it just has no
    // GateCli entry.
    test::writeFile(b.dir / "uarm.config", "<Config><Directories/></Config>");
    const fsys::path f = b.file("ED999_1.xml", ed999(5, "2026-03-05"));
    EXPECT_EQ(SendED(b.u).mSendEDFile(f.string(), 0), 0);
    EXPECT_TRUE(fsys::exists(f));
    EXPECT_TRUE(sendEntries(b.dayDir).empty());
    EXPECT_FALSE(b.u.PQED->find(kAuthor, sendDay(), 5));
}

// ---- Route "2": the envelope into the mailbox --------------------------------------------------

TEST(SendED, RouteTwoWritesTheEnvelopeAndCopiesItIntoTheMailbox) {
    Outbox b;
    b.u.SZCBR_APP = "2";
    b.u.SZTRS_APP = "3";
    const fsys::path f = b.file("ED999_1.xml", ed999(17, "2026-03-05"));
    SendED s(b.u);
    EXPECT_EQ(s.mSendEDFile(f.string(), 0), 1) << b.ui.transcript();
    // On disk the XML copy and the envelope share this stem and differ in the extension only.
    const std::string stem = std::string(kAuthor) + "_ED999_000000017";
    EXPECT_EQ(sendEntries(b.dayDir),
              (std::vector<std::string>{stem + ".ed", stem + ".xml", "ED999_1.xml.origin"}));
    EXPECT_EQ(sendEntries(b.mailbox), std::vector<std::string>{stem + ".ed"});
    ASSERT_EQ(b.facade.names.size(), 1u);
    // The name given to the client is not the name on disk. It carries the day of the month before
    // the nine digits: 05 and 000000017 give 05000000017.
    EXPECT_EQ(b.facade.names[0], std::string(kAuthor) + "_ED999_05000000017.ed");
    EXPECT_EQ(b.facade.profile, 3);
    EXPECT_EQ(b.facade.test, 0);
    EXPECT_EQ(b.facade.docs[0].DOCTYPE, "ED999");
    EXPECT_EQ(b.facade.docs[0].EDNO, 17);
    EXPECT_EQ(b.facade.docs[0].EDDATE, sendDay());
    EXPECT_EQ(b.facade.docs[0].EDAUTHOR, kAuthor);
    // A plain message brings no KA of its own, so none is passed on; the signed file further down
    // has the opposite result.
    EXPECT_TRUE(b.facade.docs[0].SZKA.empty());
    // What was enveloped is byte for byte what the day folder keeps, so the saved copy shows what
    // was sent.
    EXPECT_EQ(b.facade.texts[0], test::readFile(b.dayDir / (stem + ".xml")));
    EXPECT_GE(b.facade.resets, 1);
    for (const auto& p :
         {b.dayDir / (stem + ".xml"), b.dayDir / (stem + ".ed"), b.mailbox / (stem + ".ed")})
        xmllint(p);
    EXPECT_TRUE(b.u.PQED->find(kAuthor, sendDay(), 17));
}

// Each case lets the send fail at another point of the envelope route and expects the same end
// state: result 0, source in place, day folder empty, key free. Each of them must also show its
// own box, so the operator can tell the causes apart.
TEST(SendED, AFailedStepAfterTheCopyGivesNothingSentAndTakesTheCopiesBack) {
    struct Case {
        const char* what;
        int envelopeCode;
        bool mailboxTaken; // a file of the envelope's name waits in the mailbox already
        bool noCode;       // no mailbox code set
        const char* box;
        // Defaulted, so the rows about other failures can leave it out.
        bool noProfile = false; // no key profile chosen in "Ключ:"
    } cases[] = {
        {"envelope", -1, false, false, "Выходной адрес пустой (RunSignatura)"},
        {"mailbox", 0, true, false, "Файл уже существует:|"},
        {"code", 0, false, true, "Незадано транспортное имя"},
        // One box that says where profiles are made, and no envelope tried.
        {"no key profile", 0, false, false,
         "вкладка \"Сигнатура\"), сохраните настройки и выберите профиль в поле \"Ключ:\"", true},
    };
    for (const Case& c : cases) {
        // A new Outbox in each round, so neither the boxes nor the files of one failure can
        // satisfy the checks of the next.
        Outbox b;
        b.u.SZCBR_APP = "2";
        b.u.SZTRS_APP = "3";
        b.facade.envelopeCode = c.envelopeCode;
        if (c.noCode)
            b.u.SZASTRASVKCODE_PROM = "";
        if (c.noProfile)
            b.u.ID_CERT = 0;
        const std::string stem = std::string(kAuthor) + "_ED999_000000017";
        // Stands for an envelope the transport client has not fetched yet. The send must neither
        // replace it nor, while taking its own copies back, remove it.
        if (c.mailboxTaken)
            test::writeFile(b.mailbox / (stem + ".ed"), "waiting");
        const fsys::path f = b.file("ED999_1.xml", ed999(17, "2026-03-05"));
        EXPECT_EQ(SendED(b.u).mSendEDFile(f.string(), 0), 0) << c.what;
        EXPECT_TRUE(fsys::exists(f)) << c.what;
        EXPECT_TRUE(sendEntries(b.dayDir).empty()) << c.what;
        EXPECT_FALSE(b.u.PQED->find(kAuthor, sendDay(), 17)) << c.what;
        EXPECT_TRUE(b.shown(c.box)) << c.what << b.ui.transcript();
        if (c.mailboxTaken) {
            EXPECT_EQ(test::readFile(b.mailbox / (stem + ".ed")), "waiting");
        }
        if (c.noProfile) {
            EXPECT_EQ(b.ui.boxes().size(), 1u) << b.ui.transcript();
            // The facade records a call before answering it, so an empty list means the missing
            // profile was noticed before the client was asked.
            EXPECT_TRUE(b.facade.names.empty());
        }
    }
}

// The day is not loaded here, so the key of the earlier copy is not in the day list and the
// duplicate check by key cannot catch it. What stops the send is the file itself, and it does so
// before anything reaches the gateway's folder.
TEST(SendED, AnExistingCopyInTheDayFolderIsNeverOverwritten) {
    Outbox b;
    const std::string copy = std::string(kAuthor) + "_ED999_000000005.xml";
    test::writeFile(b.dayDir / copy, "earlier");
    const fsys::path f = b.file("ED999_1.xml", ed999(5, "2026-03-05"));
    EXPECT_EQ(SendED(b.u).mSendEDFile(f.string(), 0), 0);
    EXPECT_EQ(test::readFile(b.dayDir / copy), "earlier");
    EXPECT_TRUE(sendEntries(b.gate).empty());
    EXPECT_TRUE(b.shown("Файл уже существует:|"));
    EXPECT_TRUE(b.shown("|Создание нового сообщения прервано!"));
}

// ---- Refusals -------------------------------------------------------------------------------

TEST(SendED, FilesThatAreNotSentStayWhereTheyAre) {
    // The refusals differ in whether they leave a trace record: rows with an empty log text check
    // the files only.
    struct Case {
        const char* name;
        std::string text;
        const char* log; // "" none expected
    } cases[] = {
        {"other day", ed999(5, "2026-03-04"), ""},
        {"no author", "<ED573 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1\" EDDate=\"2026-03-05\"/>", ""},
        {"packet", "<PacketEPD EDNo=\"1\" EDDate=\"2026-03-05\"/>", ""},
        {"payment", "<ED101 EDNo=\"1\" EDDate=\"2026-03-05\"/>", ""},
        {"damaged", "<ED999 EDNo=\"1\"", ""},
        // Not a participant code of ten digits: refused with the file, before any name is made.
        {"author not a plain name",
         "<ED999 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1\" EDDate=\"2026-03-05\" "
         "EDAuthor=\"../x\"/>",
         "не соответствует схеме"},
    };
    for (const Case& c : cases) {
        Outbox b;
        const fsys::path f = b.file("a.xml", c.text);
        EXPECT_EQ(SendED(b.u).mSendEDFile(f.string(), 0), 0) << c.name;
        EXPECT_TRUE(fsys::exists(f)) << c.name;
        EXPECT_TRUE(sendEntries(b.dayDir).empty()) << c.name;
        EXPECT_TRUE(sendEntries(b.gate).empty()) << c.name;
        // Skipped for an empty expected text, which would be found in whatever record exists.
        if (*c.log) {
            EXPECT_TRUE(sendLogHas(b.u, c.log)) << c.name;
        }
    }
    // An ED501 is never sent from here, and the box says so in Russian.
    Outbox b;
    const fsys::path f = b.file(
        "ED501_1.xml", std::string("<ED501 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"7\" "
                                   "EDDate=\"2026-03-05\" EDAuthor=\"") +
                           kAuthor +
                           "\" ActualReceiver=\"4525111000\"><ProprietoryDocument>z+jx"
                           "</ProprietoryDocument></ED501>");
    EXPECT_EQ(SendED(b.u).mSendEDFile(f.string(), 0), 0);
    EXPECT_TRUE(fsys::exists(f));
    // Stops the test unless there is exactly one box, since the next lines read box 0.
    ASSERT_EQ(b.ui.boxes().size(), 1u) << b.ui.transcript();
    EXPECT_EQ(b.ui.boxes()[0].caption, "Отправка ED501");
    EXPECT_EQ(b.ui.boxes()[0].text,
              "Сообщение ED501 из папки отправки не отправляется.||Подробности: "
              "pcED5xx.mED501_2_XML - заглушка");
}

// The protection code when the key set asks for it (VZ 3).
TEST(SendED, ProtectionCodeIsMadeOrCheckedAndAFailureStopsTheSend) {
    // Captured by reference in the patched handlers below, so they are declared before the patch
    // and outlive it.
    int checks = 0, checkResult = 1;
    // Replaces the two code handlers of ED999 so that the test controls the making and the
    // checking of the code, while the decision which of them to call stays with the code under
    // test.
    test::EdTypePatch zk("ED999", [&](EdType& t) {
        t.createZK = [](cUFEBC& u, void* rec) {
            // The handler gets an untyped record. The cast holds because the patch is put on ED999
            // alone.
            auto& r = *static_cast<gED999*>(rec);
            std::string code;
            const int rc = u.mCreateZK("normalised " + std::to_string(r.EDNO), code);
            // The code is stored only on a result of 1, because the facade fills in a code on
            // failures too.
            if (rc == 1) {
                r.GSIGVALUE.SZDATA = code;
                // The namespace has to go with the value, since the saved message must carry
                // SigValue as an element of that namespace.
                r.GSIGVALUE.XMLNS = "urn:cbr-ru:dsig:v1.1";
            }
            return rc;
        };
        // The comma counts the call and returns checkResult, so a test sees both that the check
        // ran and what it answered.
        t.checkZK = [&](cUFEBC&, void*) { return ++checks, checkResult; };
    });
    ASSERT_TRUE(zk);
    // The five rows cover the two ways a message can meet the request for a code: it has none and
    // one is made, or it brings one and that is checked. In either way any answer but 1 stops the
    // send.
    struct Case {
        const char* name;
        int zkResult;    // the client's answer to the code
        bool withCode;   // the file carries a SigValue already
        int checkResult; // the check's answer
        int sent;
    } cases[] = {
        {"made", 1, false, 1, 1},         {"not made", 0, false, 1, 0},
        {"client down", -1, false, 1, 0}, {"checked", 1, true, 1, 1},
        {"check failed", 1, true, 0, 0},
    };
    for (const Case& c : cases) {
        Outbox b;
        b.facade.vz = 3;
        b.facade.zkResult = c.zkResult;
        checkResult = c.checkResult;
        // The counter is shared by all rows through the capture, so it starts again for each of
        // them.
        checks = 0;
        const std::string sig =
            c.withCode ? "<dsig:SigValue xmlns:dsig=\"urn:cbr-ru:dsig:v1.1\">T0xE</dsig:SigValue>"
                       : "";
        const fsys::path f = b.file("a.xml", ed999(5, "2026-03-05", sig));
        EXPECT_EQ(SendED(b.u).mSendEDFile(f.string(), 0), c.sent) << c.name;
        // The file must have left the outgoing folder exactly when the message was sent.
        EXPECT_EQ(fsys::exists(f), c.sent == 0) << c.name;
        // A message that brings its code is checked once; one that gets a new code is not checked
        // again.
        EXPECT_EQ(checks, c.withCode ? 1 : 0) << c.name;
        if (c.sent) {
            const std::string text =
                test::readFile(b.dayDir / (std::string(kAuthor) + "_ED999_000000005.xml"));
            // The file's own code must survive: replacing it with the client's "Wks=" would fail
            // here even though the send reports success.
            EXPECT_NE(text.find(c.withCode ? "T0xE" : "Wks="), std::string::npos) << text;
        }
    }
    {
        // A code longer than the message's SigValue would go out cut: not sent.
        Outbox b;
        b.facade.vz = 3;
        b.facade.zkAnswer = std::string(9000, 'A');
        const fsys::path f = b.file("a.xml", ed999(5, "2026-03-05"));
        EXPECT_EQ(SendED(b.u).mSendEDFile(f.string(), 0), 0);
        EXPECT_TRUE(sendLogHas(b.u, "Защитный код ED999 не помещается в сообщение"));
    }
    // Without a builder the code cannot be made: not sent.
    zk.change([](EdType& t) { t.createZK = nullptr; });
    Outbox b;
    // The key set still asks for a code, so a missing builder is a refusal and not a reason to
    // send without one.
    b.facade.vz = 3;
    const fsys::path f = b.file("a.xml", ed999(5, "2026-03-05"));
    EXPECT_EQ(SendED(b.u).mSendEDFile(f.string(), 0), 0);
    EXPECT_TRUE(sendLogHas(b.u, "Защитный код ED999 не создан"));
}

// ---- Signature envelopes ------------------------------------------------------------------

TEST(SendED, SignatureEnvelopeIsSentWhenItsKAVerifiesAndCarriesTheKAOn) {
    Outbox b;
    b.u.SZCBR_APP = "2";
    b.u.SZTRS_APP = "3";
    const std::string inner = ed999(21, "2026-03-05");
    // The KA differs from the default of sigEnvelope, so finding it in the facade shows that it
    // came from this file.
    const fsys::path f = b.file("env.xml", sigEnvelope(inner, "S0FWQUxVRQ=="));
    EXPECT_EQ(SendED(b.u).mSendEDFile(f.string(), 0), 1) << b.ui.transcript();
    ASSERT_EQ(b.facade.kaTexts.size(), 1u);
    // The check must get the inner message exactly as decoded. Text laid out anew would no longer
    // match the KA made over it.
    EXPECT_EQ(b.facade.kaTexts[0], inner);
    EXPECT_EQ(b.facade.kaSeen, "S0FWQUxVRQ==");
    ASSERT_EQ(b.facade.docs.size(), 1u);
    // The KA that was checked goes into the description of the new envelope, so the receiver gets
    // the signature the file came with.
    EXPECT_EQ(b.facade.docs[0].SZKA, "S0FWQUxVRQ==");
    EXPECT_EQ(b.facade.docs[0].FSKIPENCRYPT, 0);
    EXPECT_EQ(b.facade.docs[0].EDNO, 21);
    EXPECT_FALSE(fsys::exists(f));
    // What is kept is the whole signed file under its own name, not only the message found inside.
    EXPECT_TRUE(fsys::exists(b.dayDir / "env.xml.origin"));
    EXPECT_TRUE(b.u.PQED->find(kAuthor, sendDay(), 21));
}

TEST(SendED, FailedKAAndNestedEnvelopesSendNothing) {
    {
        Outbox b;
        b.facade.kaResult = 0;
        const fsys::path f = b.file("env.xml", sigEnvelope(ed999(21, "2026-03-05")));
        EXPECT_EQ(SendED(b.u).mSendEDFile(f.string(), 0), 0);
        EXPECT_TRUE(b.shown("Поверка КА не прошла"));
        EXPECT_TRUE(sendEntries(b.gate).empty());
    }
    {
        Outbox b;
        // The inner envelope is valid by itself and the facade would accept its KA, so what is
        // refused here is the nesting.
        const fsys::path f = b.file("env.xml", sigEnvelope(sigEnvelope(ed999(21, "2026-03-05"))));
        EXPECT_EQ(SendED(b.u).mSendEDFile(f.string(), 0), 0);
        EXPECT_TRUE(sendLogHas(b.u, "Вложенный конверт SigEnvelope не отправляется"));
        EXPECT_TRUE(sendEntries(b.gate).empty());
        EXPECT_TRUE(fsys::exists(f));
    }
}

// ---- Creation of a new message --------------------------------------------------------------

TEST(TransportOut, NamesOfAnOutgoingMessage) {
    // The day and the month differ, 5 and 7, so a name built from the wrong part of the date would
    // show.
    const int32_t fifth = dateFromYmd(2026, 7, 5);
    EXPECT_EQ(TransportOut::transportFileName("a", "ED243", 17, fifth), "a_ED243_05000000017.ed");
    EXPECT_EQ(TransportOut::xmlCopyName("a", "ED243", 17), "a_ED243_000000017.xml");
    EXPECT_EQ(TransportOut::envelopeFileName("a", "ED243", 17, false), "a_ED243_000000017.ed");
    EXPECT_EQ(TransportOut::envelopeFileName("a", "ED243", 17, true), "a_ED243_000000017.sig");
}

// A preview that answers from a script and may change the text.
class ScriptedPreview : public SendWindows {
public:
    // Keeps a copy of what was offered before changing anything, so the tests see the title and
    // the locks as the sender set them. The edit and the skip flag are applied without regard to
    // FREADONLY; it is up to the caller to ignore them.
    int previewNewMessage(cUFEBC&, NewMessagePreview& p) override {
        seen = p;
        if (edit)
            p.TEXT = edit(p.TEXT);
        if (skip)
            p.FSKIPENCRYPT = 1;
        return answer;
    }
    // Present only because the interface demands it; these tests open the preview and not the
    // selection.
    int selectED(cUFEBC&, SelectED&) override { return 0; }
    int answer = 1;
    bool skip = false;
    // Left empty it means the text comes back unchanged.
    std::function<std::string(const std::string&)> edit;
    NewMessagePreview seen;
};

// Binds the script for the life of one scope. The binding is global, so the destructor puts the
// earlier one back; otherwise later tests would call a preview that no longer exists.
struct PreviewBound {
    ScriptedPreview p;
    SendWindows* old = SendWindows::bind(&p);
    ~PreviewBound() { SendWindows::bind(old); }
};

TEST(TransportOut, PreviewChoicesEditsAndTheCallersNumber) {
    // One row is a choice in the preview with the window state and files it must lead to. The
    // first flags follow from the route, the transport and the KA; the file list tells an
    // encrypted envelope (.ed) from one that is only signed (.sig).
    struct Case {
        const char* name;
        std::string cbr, trs, ka;
        int answer;
        std::function<std::string(const std::string&)> edit;
        bool skip;
        int result;
        bool cryptEnabled, transportLocked, readOnly;
        std::vector<std::string> dayFiles;
        std::string savedPart; // part of the saved copy
    };
    const std::string msg = ed999(9, "2026-03-05");
    const std::string stem = std::string(kAuthor) + "_ED999_000000009";
    // Makes an edit that replaces the first occurrence. The text searched for has to occur in the
    // message: string::replace throws out_of_range when find returned npos.
    auto replace = [](std::string from, std::string to) {
        return [from, to](const std::string& t) {
            std::string s = t;
            s.replace(s.find(from), from.size(), to);
            return s;
        };
    };
    // The operator may change the content but not the identity: a new time is saved, while another
    // number, another root or broken XML ends with 0 and no file. In the row "with KA" the edit
    // and the skip are both answered and both ignored, because a change would break the signature;
    // the time stays 10:00:00Z and an .ed is written.
    const Case cases[] = {
        {"closed", "2", "3", "", 0, nullptr, false, 0, true, false, false, {}, ""},
        {"no clients", "0", "0", "", 1, nullptr, false, 1, false, true, false, {stem + ".xml"}, ""},
        {"edited",
         "2",
         "3",
         "",
         1,
         replace("10:00:00Z", "11:00:00Z"),
         false,
         1,
         true,
         false,
         false,
         {stem + ".ed", stem + ".xml"},
         "11:00:00Z"},
        {"number changed",
         "2",
         "3",
         "",
         1,
         replace("EDNo=\"9\"", "EDNo=\"8\""),
         false,
         0,
         true,
         false,
         false,
         {},
         ""},
        {"root changed",
         "2",
         "3",
         "",
         1,
         replace("<ED999 ", "<ED998 "),
         false,
         0,
         true,
         false,
         false,
         {},
         ""},
        {"broken",
         "2",
         "3",
         "",
         1,
         replace("</ED999>", "</ED9"),
         false,
         0,
         true,
         false,
         false,
         {},
         ""},
        {"not encrypted",
         "2",
         "3",
         "",
         1,
         nullptr,
         true,
         1,
         true,
         false,
         false,
         {stem + ".sig", stem + ".xml"},
         ""},
        {"with KA",
         "2",
         "3",
         "S0E=",
         1,
         replace("10:00:00Z", "11:00:00Z"),
         true,
         1,
         false,
         false,
         true,
         {stem + ".ed", stem + ".xml"},
         "10:00:00Z"},
    };
    for (const Case& c : cases) {
        Outbox b;
        PreviewBound pb;
        pb.p.answer = c.answer;
        pb.p.edit = c.edit;
        pb.p.skip = c.skip;
        b.u.SZCBR_APP = c.cbr;
        b.u.SZTRS_APP = c.trs;
        std::string text = msg;
        // Declared in each round, as the call changes it on success.
        int32_t no = 9;
        TransportOut t(b.u);
        EXPECT_EQ(t.mCreateNewMessage(text, c.ka, 0, 0, no, sendDay(), kAuthor, "ED999"), c.result)
            << c.name << b.ui.transcript();
        // On success the number comes back one lower, on failure as it was. A caller that needs
        // the number sent has to keep its own copy.
        EXPECT_EQ(no, c.result ? 8 : 9) << c.name;
        EXPECT_EQ(pb.p.seen.TITLE, "Просмотр ED999") << c.name;
        EXPECT_EQ(pb.p.seen.FCRYPTENABLED, c.cryptEnabled) << c.name;
        EXPECT_EQ(pb.p.seen.FTRANSPORTLOCKED, c.transportLocked) << c.name;
        EXPECT_EQ(pb.p.seen.FREADONLY, c.readOnly) << c.name;
        EXPECT_EQ(sendEntries(b.dayDir), c.dayFiles) << c.name;
        if (!c.savedPart.empty()) {
            EXPECT_NE(test::readFile(b.dayDir / (stem + ".xml")).find(c.savedPart),
                      std::string::npos)
                << c.name;
        }
        // The row without clients is also a success, but it only saves the XML copy, so no mailbox
        // file is expected there.
        if (c.result && c.cbr == "2") {
            EXPECT_EQ(sendEntries(b.mailbox).size(), 1u) << c.name;
        }
    }
}

// A message with a protection code is shown read-only.
TEST(TransportOut, AMessageWithItsCodeIsNotEditable) {
    Outbox b;
    PreviewBound pb;
    // A harmless XML comment: the edited text would still parse with the same key, so only the
    // read-only rule can keep it out.
    pb.p.edit = [](const std::string& t) { return t + "<!-- x -->"; };
    std::string text = ed999(
        9, "2026-03-05", "<dsig:SigValue xmlns:dsig=\"urn:cbr-ru:dsig:v1.1\">Wks=</dsig:SigValue>");
    const std::string before = text;
    int32_t no = 9;
    EXPECT_EQ(TransportOut(b.u).mCreateNewMessage(text, "", 0, 0, no, sendDay(), kAuthor, "ED999"),
              1);
    EXPECT_TRUE(pb.p.seen.FREADONLY);
    // Compared whole and not by a part, because any changed byte could make the code invalid.
    EXPECT_EQ(test::readFile(b.dayDir / (std::string(kAuthor) + "_ED999_000000009.xml")), before);
}

// The transport client: from its folder, with the mailbox code as its one argument.
TEST(TransportOut, TransportClientRunsFromItsFolderAndRefusesHostileCodes) {
    Outbox b;
    const fsys::path log = b.dir / "client.log";
    // The script writes its folder and then each argument on a line of its own, so an argument
    // split at a blank would show as two lines. It writes to a ".tmp" file and renames it, so the
    // log appears only when complete. The quotes are needed for the blank in the work folder's
    // name.
    const fsys::path client = test::writeScript(
        b.tmp, "astra.sh",
        "pwd > '" + log.string() + ".tmp'; printf '%s\\n' \"$@\" >> '" + log.string() +
            ".tmp'; mv '" + log.string() + ".tmp' '" + log.string() + "'\nexit ${CODE:-0}\n");
    b.u.SZTRS3PROGRAM = client.string();
    b.u.SZCBR_APP = "2";
    b.u.SZTRS_APP = "3";
    // No preview is bound in this test, so the message has to go out without one.
    b.u.FENCENV_SKIPPREVIEW = 1;
    std::string text = ed999(9, "2026-03-05");
    int32_t no = 9;
    EXPECT_EQ(TransportOut(b.u).mCreateNewMessage(text, "", 1, 1, no, sendDay(), kAuthor, "ED999"),
              1)
        << b.ui.transcript();
    // The request to skip the preview holds for one message and is cleared by the send; the next
    // one is shown again unless the flag is set anew.
    EXPECT_EQ(b.u.FENCENV_SKIPPREVIEW, 0);
    ASSERT_TRUE(fsys::exists(log));
    EXPECT_EQ(test::readFile(log), b.astra.string() + "\nBANK01\n");

    // Each of these would be read as something other than a name: an option, two arguments, a
    // shell command or a path. The code is used both as the client's argument and as a folder
    // name.
    for (const char* bad : {"-x", "a b", "a;touch z", "$(id)", "../up"}) {
        Outbox h;
        h.u.SZTRS3PROGRAM = client.string();
        h.u.SZCBR_APP = "2";
        h.u.SZTRS_APP = "3";
        h.u.SZASTRASVKCODE_PROM = bad;
        h.u.FENCENV_SKIPPREVIEW = 1;
        // The rounds share the script and the log of the first Outbox, so the log of an earlier
        // run has to go before its absence can prove anything.
        fsys::remove(log);
        std::string t2 = ed999(9, "2026-03-05");
        int32_t n2 = 9;
        EXPECT_EQ(
            TransportOut(h.u).mCreateNewMessage(t2, "", 1, 1, n2, sendDay(), kAuthor, "ED999"), 0)
            << bad;
        EXPECT_FALSE(fsys::exists(log)) << bad;
        EXPECT_TRUE(sendEntries(h.dayDir).empty()) << bad;
        EXPECT_TRUE(sendLogHas(h.u, "Транспортное имя отклонено")) << bad;
        // The button starts the client by a way of its own, without a message, and must turn down
        // the same codes.
        EXPECT_EQ(TransportOut(h.u).mRunTransportClient(), -1) << bad;
    }
    // The workplace's button by the transport choice.
    b.u.SZTRS3PROGRAM = "/bin/true";
    // The result is the client's exit code, 0 for a program that merely succeeds.
    EXPECT_EQ(TransportOut(b.u).mRunTransportClient(), 0);
    // The transport server's mailbox needs the workplace's connection.
    b.u.SZTRS_APP = "2";
    EXPECT_EQ(TransportOut(b.u).mRunTransportClient(), -1);
    b.u.SZTRS_APP = "0";
    EXPECT_EQ(TransportOut(b.u).mTransportNotSupported(0), -1);
    EXPECT_TRUE(b.shown("Данный вид транспорта (0) не поддерживается."));
}

// With the transport server the envelope goes to the program's own mailbox, and is handed to
// the workplace's connection when there is one; without one it waits there and the operator is
// told where.
TEST(TransportOut, TheTransportServersMailboxTakesTheEnvelopeAndTheConnectionSendsIt) {
    // Only the address counts: a non-null window tells the engine that the workplace holds a
    // connection. The callback has nothing to do.
    class Window : public SvkLinkObserver {
        void connectStatus(int32_t, std::string_view, std::string_view, std::string_view,
                           bool) override {}
    } window;
    for (const bool connected : {true, false}) {
        Outbox b;
        b.u.SZCBR_APP = "2";
        b.u.SZTRS_APP = "2";
        b.u.FENCENV_SKIPPREVIEW = 1;
        b.u.PWINDOW = connected ? &window : nullptr;
        std::string text = ed999(9, "2026-03-05");
        int32_t no = 9;
        // Without a connection the result is 0 although the envelope was written, since it has not
        // been sent.
        EXPECT_EQ(
            TransportOut(b.u).mCreateNewMessage(text, "", 0, 1, no, sendDay(), kAuthor, "ED999"),
            connected ? 1 : 0)
            << b.ui.transcript();
        const std::string name = std::string(kAuthor) + "_ED999_000000009.ed";
        // Holds for both rounds. The folder lies under the start folder, which the Outbox has set
        // to its work folder.
        EXPECT_EQ(sendEntries(b.dir / "SVK" / "Send"), std::vector<std::string>{name});
        if (connected) {
            ASSERT_EQ(b.facade.uploads.size(), 1u);
            // The client gets the path relative to the start folder and with backslashes, while
            // the file on disk is found with the platform's own separators.
            EXPECT_EQ(b.facade.uploads[0], std::vector<std::string>{"SVK\\Send\\" + name});
        } else {
            EXPECT_TRUE(b.facade.uploads.empty());
            EXPECT_TRUE(b.shown("Нет связи с транспортным сервером: файлы остаются в папке "
                                "SVK\\Send\\"));
        }
        b.u.PWINDOW = nullptr;
    }
}

// The difference from the earlier failures: by the time the client runs, the envelope is already
// in the mailbox and may be fetched later, so it is not taken back. The caller still gets 0 and
// its number unchanged.
TEST(TransportOut, AClientThatFailsLeavesTheMessageInTheMailboxButReportsNothingSent) {
    Outbox b;
    const fsys::path client = test::writeScript(b.tmp, "astra.sh", "exit 9\n");
    b.u.SZTRS3PROGRAM = client.string();
    b.u.SZCBR_APP = "2";
    b.u.SZTRS_APP = "3";
    b.u.FENCENV_SKIPPREVIEW = 1;
    std::string text = ed999(9, "2026-03-05");
    int32_t no = 9;
    EXPECT_EQ(TransportOut(b.u).mCreateNewMessage(text, "", 1, 1, no, sendDay(), kAuthor, "ED999"),
              0);
    EXPECT_EQ(no, 9);
    EXPECT_EQ(sendEntries(b.mailbox).size(), 1u);
    // The client's exit code, 9 here, is put into the box together with its meaning.
    EXPECT_TRUE(b.shown("Ошибка запуска Astra|Astra 9  - Локальная ошибка"));
}

// ---- History, section "CBR", creation time ----------------------------------------------

TEST(TransportOut, EnvelopeHistoryRowsWithTheirAcknowledgements) {
    Outbox b;
    // Builds one record of the day's envelopes. A message names its document by the reference; a
    // receipt, with number 0, is tied to its envelope by the transport file name alone.
    auto env = [](const char* type, const char* legacy, const char* ack, const char* code,
                  int32_t no, int32_t file) {
        gEnvelope e;
        e.GHEADER.GMESSAGEINFO.MESSAGETYPE = type;
        e.GHEADER.GMESSAGEINFO.LEGACYTRANSPORTFILENAME = legacy;
        e.GHEADER.GACKNOWLEDGEMENTINFO.ACKNOWLEDGEMENTTYPE = ack;
        e.GHEADER.GACKNOWLEDGEMENTINFO.RESULTCODE = code;
        e.GHEADER.GDOCINFO.GEDREFID.EDNO = no;
        e.GHEADER.GDOCINFO.GEDREFID.EDDATE = sendDay();
        e.GHEADER.GDOCINFO.GEDREFID.EDAUTHOR = kAuthor;
        e.GHEADER.LDATE = sendDay();
        e.GHEADER.LTIME = 100 * no + 1;
        e.ID_FILE = file;
        return e;
    };
    // The envelope whose history is asked for. The next two records are its receipts, and the
    // three after them each differ in one thing that must keep them out.
    b.u.PQENVELOPE->add(env("1", "L1.ed", "", "", 7, 11));
    b.u.PQENVELOPE->add(env("3", "L1.ed", "2", "0000", 0, 12));
    b.u.PQENVELOPE->add(env("3", "L1.ed", "2", "0301", 0, 13));
    b.u.PQENVELOPE->add(env("3", "L1.ed", "1", "0000", 0, 14)); // not transport
    b.u.PQENVELOPE->add(env("3", "L2.ed", "2", "0000", 0, 15)); // another envelope
    b.u.PQENVELOPE->add(env("1", "L3.ed", "", "", 8, 16));      // another message
    gEDRef ref;
    ref.EDNO = 7;
    ref.EDDATE = sendDay();
    ref.EDAUTHOR = kAuthor;
    std::vector<tqHistoryRow> h;
    EXPECT_EQ(TransportOut(b.u).mHistoryAdd_Envelope(ref, h), 0);
    // Three of the six records belong to document 7: the envelope and the two transport receipts
    // that name L1.ed.
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].SZTEXT.str(), "Создан конверт");
    EXPECT_EQ(h[0].GREF.EDNO, 7);
    EXPECT_EQ(h[0].ID_FILE, 11);
    EXPECT_EQ(h[0].PTR, 1u);
    EXPECT_EQ(h[1].SZTEXT.str(), "0000 положит.транспортная квитанция");
    EXPECT_EQ(h[1].GREF.EDNO, 0);
    // Any result code would be shown as it is; what the wording adds is the sign, "0000" being the
    // positive one and "0301" a negative one.
    EXPECT_EQ(h[2].SZTEXT.str(), "0301 отрицат.транспортная квитанция");
    for (const tqHistoryRow& r : h)
        EXPECT_EQ(r.SZED_TYPE.str(), "Envelope");
    // A document without an envelope has no rows, even though receipts exist: they are reached
    // through the envelope's file name and not by themselves.
    ref.EDNO = 99;
    h.clear();
    TransportOut(b.u).mHistoryAdd_Envelope(ref, h);
    EXPECT_TRUE(h.empty());
}

TEST(TransportOut, SectionCBRWithItsDefaults) {
    Outbox b;
    b.u.SZBIC = "044525999";
    b.u.INIFILE = (b.dir / "zn_UFEBC.ini").string();
    // Has no section "CBR", so the values checked next are the defaults.
    test::writeFile(b.dir / "zn_UFEBC.ini", "[UFEBC]\r\nBIC=044525999\r\n");
    TransportOut t(b.u);
    EXPECT_EQ(t.mReadUARMConfig(), 0);
    EXPECT_EQ(b.u.GCLIENTINFO.CLIENTTYPE.str(), "0");
    EXPECT_EQ(b.u.GCLIENTINFO.BESP.str(), "0");
    EXPECT_EQ(b.u.GCLIENTINFO.BIKKO.str(), "044525999");
    // Follows from the BIC 044525999: the leading 04 is dropped and 000 is added, giving
    // 4525999000. BIKUBR below keeps the first six digits and ends in 000.
    EXPECT_EQ(b.u.GCLIENTINFO.UIS.str(), "4525999000");
    EXPECT_EQ(b.u.GCLIENTINFO.BIKUBR.str(), "044525000");
    test::writeFile(b.dir / "zn_UFEBC.ini",
                    "[CBR]\r\nClientType=2\r\nUis=4525111000\r\nClientName=Банк\r\n");
    t.mReadUARMConfig();
    EXPECT_EQ(b.u.GCLIENTINFO.CLIENTTYPE.str(), "2");
    EXPECT_EQ(b.u.GCLIENTINFO.UIS.str(), "4525111000");
    EXPECT_EQ(b.u.GCLIENTINFO.CLIENTNAME.str(), "Банк");
    // Not named in the new section, so it still falls back to the BIC held in the engine; each
    // entry has its default on its own.
    EXPECT_EQ(b.u.GCLIENTINFO.BIKKO.str(), "044525999");
    std::string folder;
    EXPECT_EQ(t.mGetUARMFolder("GateCli", folder), 0);
    EXPECT_EQ(folder, b.gate.string() + "/");
    // Three causes, three codes: 253 when the configuration has no such entry, 254 when the file
    // cannot be found and 255 when no file is set.
    EXPECT_EQ(t.mGetUARMFolder("Missing", folder), 253);
    b.u.SZUARMCONFIG = (b.dir / "none.config").string();
    EXPECT_EQ(t.mGetUARMFolder("GateCli", folder), 254);
    b.u.SZUARMCONFIG = "";
    EXPECT_EQ(t.mGetUARMFolder("GateCli", folder), 255);
}

TEST(SendED, CreationTimeInUTC) {
    cUFEBC u;
    struct Case {
        // The local time's lead over UTC, subtracted from the time given. Three hours are 1080000,
        // and the rows show that one hundredth more does not change the seconds.
        int32_t shift; // hundredths
        int h, m, s;
        const char* text;
    } cases[] = {
        {0, 10, 20, 30, "2026-03-05T10:20:30Z"},
        {3 * 360000 + 1, 10, 20, 30, "2026-03-05T07:20:30Z"},
        // Before midnight in UTC the date goes back with the time.
        {3 * 360000 + 1, 1, 0, 5, "2026-03-04T22:00:05Z"},
    };
    for (const Case& c : cases) {
        u.LTIMESHIFT = c.shift;
        std::string out;
        EXPECT_EQ(SendED::mFormatUTCDateTime(u, sendDay(), clockFromHms(c.h, c.m, c.s), 64, out),
                  0);
        EXPECT_EQ(out, c.text);
    }
    std::string out;
    // The fourth argument limits the length: ten characters leave the date alone, and it is the
    // date in UTC, already moved back a day.
    SendED::mFormatUTCDateTime(u, sendDay(), clockFromHms(1, 0, 5), 10, out);
    EXPECT_EQ(out, "2026-03-04");
    // Across a leap day, at the calendar's last second, and with no date: the zeros.
    struct DayCase {
        // With no date the time is still shifted, 01:00:05 less three hours giving 22:00:05, but
        // there is no day to go back to and the date stays zeros. A negative date is treated the
        // same way.
        int32_t date, time, shift;
        const char* text;
    } days[] = {
        {dateFromYmd(2024, 3, 1), clockFromHms(1, 0, 5), 3 * 360000, "2024-02-29T22:00:05Z"},
        {dateFromYmd(9999, 12, 31), clockFromHms(23, 59, 59), 0, "9999-12-31T23:59:59Z"},
        {0, clockFromHms(10, 20, 30), 0, "0000-00-00T10:20:30Z"},
        {0, clockFromHms(1, 0, 5), 3 * 360000, "0000-00-00T22:00:05Z"},
        {-5, 0, 0, "0000-00-00T00:00:00Z"},
    };
    for (const DayCase& c : days) {
        u.LTIMESHIFT = c.shift;
        EXPECT_EQ(SendED::mFormatUTCDateTime(u, c.date, c.time, 64, out), 0);
        EXPECT_EQ(out, c.text) << c.date;
    }
    u.LTIMESHIFT = 0;
}

// ---- Scanner and the send window's state ----------------------------------------------------

TEST(SendED, ScannerTellsTheMessageOfAFileAndLooksIntoAnEnvelope) {
    Outbox b;
    struct Case {
        const char* name;
        std::string text;
        int32_t no;
        int32_t date;
        const char* type;
    } cases[] = {
        {"plain", ed999(5, "2026-03-05"), 5, sendDay(), "ED999"},
        {"envelope",
         sigEnvelope("<ED243 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"44\" EDDate=\"2026-03-04\" "
                     "EDAuthor=\"1\"/>"),
         44, dateFromYmd(2026, 3, 4), "ED243"},
        {"damaged", "<ED999 EDNo=", 0, 0, ""},
        {"not xml", "plain text", 0, 0, ""},
    };
    for (const Case& c : cases) {
        const fsys::path f = b.file("s.xml", c.text);
        // Start values that no case expects, so the test notices if a file without a message
        // leaves the outputs unset instead of clearing them.
        int32_t no = -1, date = -1;
        std::string text = "x", type = "x";
        // The result is 0 for damaged files too. Whether a message was found can be told only from
        // the number, the date and the type.
        EXPECT_EQ(SendED(b.u).mGetFileEDInfo(f.string(), no, text, type, date), 0);
        EXPECT_EQ(no, c.no) << c.name;
        EXPECT_EQ(date, c.date) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }
}

TEST(SelectED, ListsTheDatesFilesAndSendAllSendsOnlyThoseOnce) {
    Outbox b;
    // The mask picks by name alone, so "other.xml" stays out although it holds a message of the
    // day.
    b.u.SZMASKFILEED = (b.out.string() + "/ED_*.xml");
    b.u.SZMASKFILEED_TEST = (b.dir.string() + "/none/ED_*.xml");
    b.file("ED_1.xml", ed999(1, "2026-03-05"));
    b.file("ED_2.xml", ed999(2, "2026-03-04"));
    b.file("ED_3.xml", "<broken");
    b.file("other.xml", ed999(3, "2026-03-05"));
    b.u.SZCBR_APP = "2";
    b.u.SZTRS_APP = "3";
    SelectED s(b.u);
    ASSERT_EQ(s.prepare(sendDay()), 0);
    EXPECT_EQ(s.FPREVIEW, 1);
    s.fill();
    // The broken file is listed as well; it shows number 0 instead of disappearing from the
    // operator's view.
    ASSERT_EQ(s.QFILES.records(), 3u);
    EXPECT_EQ(s.QFILES.get(1)->EDTYPE.str(), "ED999");
    // 0 marks a message of the chosen day, 1 any other row, the unreadable file included. Only the
    // rows with 0 are sent by sendAll.
    EXPECT_EQ(s.QFILES.get(1)->LSTYLEEDDATE, 0);
    EXPECT_EQ(s.QFILES.get(2)->EDNO, 2);
    EXPECT_EQ(s.QFILES.get(2)->LSTYLEEDDATE, 1);
    EXPECT_EQ(s.QFILES.get(3)->EDNO, 0);
    EXPECT_EQ(s.QFILES.get(3)->LSTYLEEDDATE, 1);
    EXPECT_EQ(s.sendAll(), 1);
    // The row sent leaves the list and the file leaves the folder, which is why the second run
    // finds nothing to send.
    EXPECT_EQ(s.QFILES.records(), 2u);
    EXPECT_TRUE(fsys::exists(b.dayDir / "ED_1.xml.origin"));
    EXPECT_EQ(s.sendAll(), 0); // a second run sends nothing
    EXPECT_EQ(sendEntries(b.mailbox).size(), 1u);
    // Rows count from 1, so 0 and 9 are both outside the list and send nothing.
    EXPECT_EQ(s.sendCurrent(0), 0);
    EXPECT_EQ(s.sendCurrent(9), 0);
    // The no-acknowledgement flag goes to the client; without a client there is none.
    s.setNoAck(1);
    EXPECT_EQ(b.facade.noAck, 1);
    // Returns the value that was set before, here the 1 passed through setNoAck.
    EXPECT_EQ(TransportOut(b.u).mSVK_SetNoAckRequest(0), 1);
    EXPECT_EQ(TransportOut(b.u).mSVK_GetNoAckRequest(), 0);
    b.u.PCISVK = nullptr;
    // -1 means no client, distinct from the flag values 0 and 1.
    EXPECT_EQ(TransportOut(b.u).mSVK_GetNoAckRequest(), -1);
    EXPECT_EQ(TransportOut(b.u).mSVK_SetNoAckRequest(1), -1);
    b.u.PCISVK = &b.facade;
    // Test circuit: its own mask.
    b.u.FSVK_TEST = 1;
    SelectED t(b.u);
    ASSERT_EQ(t.prepare(sendDay()), 0);
    t.fill();
    // The test mask points to a folder that does not exist: that gives an empty list and not an
    // error, and the files of the production mask are not shown.
    EXPECT_EQ(t.QFILES.records(), 0u);
    // Route "4" has no mask; other choices do not open.
    b.u.SZCBR_APP = "4";
    EXPECT_EQ(t.prepare(sendDay()), 0);
    EXPECT_TRUE(t.SZMASK.empty());
    b.u.SZCBR_APP = "0";
    EXPECT_EQ(t.prepare(sendDay()), -4);
    // The entry that opens the window returns the same code as prepare, so the caller learns that
    // the route has no window.
    EXPECT_EQ(SelectED::mSelectED(b.u, sendDay()), -4);
}

// The tool loads the day, sends without windows and reports; a message whose copy is in the
// day folder already is found by the next run's day load and not sent again.
TEST(SendED, ToolSendsByRouteFourAndRefusesTheSameMessageOnTheNextRun) {
    Outbox b;
    const std::string ini = (b.dir / "zn.ini").string();
    // The tool runs as a process of its own and knows only this file, so the settings the Outbox
    // made in memory are repeated here.
    test::writeFile(ini, "[UFEBC]\r\nPathMask=" + b.dayDir.string() +
                             "/\r\nFileMask=*.xml\r\nBIC=044525999\r\nCBR_App=4\r\n"
                             "TRS_App=0\r\nUARMConfig=" +
                             (b.dir / "uarm.config").string() + "\r\n");
    fsys::create_directories(b.dayDir);
    const fsys::path f = b.file("ED999_1.xml", ed999(5, "2026-03-05"));
    auto r = test::tqtool({"ufebs-send", "--ini", ini, "--date", "2026-03-05", f.string()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // The report is one tab-separated line for each fact, so the tests look for whole fields, with
    // the line end where the value is last.
    EXPECT_NE(r.out.find("result\t1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("key\t4525999000\t2026-03-05\t5\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("written\t" + (b.gate / "4525999000_ED999_000000005.xml").string()),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("origin\t"), std::string::npos);
    EXPECT_TRUE(fsys::exists(b.gate / "4525999000_ED999_000000005.xml"));
    xmllint(b.gate / "4525999000_ED999_000000005.xml");

    // Another file name with the same key, so the refusal can come only from the message and not
    // from the name of the file.
    const fsys::path again = b.file("ED999_2.xml", ed999(5, "2026-03-05"));
    r = test::tqtool({"ufebs-send", "--ini", ini, "--date", "2026-03-05", again.string()});
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("result\t0\n"), std::string::npos) << r.out;
    EXPECT_TRUE(fsys::exists(again));
    // Without a file to send the tool must fail as well.
    EXPECT_NE(test::tqtool({"ufebs-send", "--ini", ini, "--date", "2026-03-05"}).exitCode, 0);
}

// A message sent to the gateway's folder under the power-cut model, cut before each write,
// sync, rename, link and removal (the folders as last synced, and with their names as they
// stand at the cut): no file is ever a part or empty, the day folder holds its copy only when
// the gateway's folder holds the message whole, and a second run then leaves the message in
// the gateway's folder once, whole.
TEST(SendEDPowerCut, TheDayCopyNeverSaysAMessageWentThatDidNotReachTheGateway) {
    // Without what the model needs the test is skipped and not failed, with the reason given.
    if (std::string why = test::PowerCut::missing(); !why.empty())
        GTEST_SKIP() << why;
    test::TempDir dir;
    const fsys::path day = dir / "day", gate = dir / "gate", out = dir / "out";
    const std::string ini = (dir / "zn.ini").string();
    test::writeFile(dir / "uarm.config", "<?xml version=\"1.0\"?><Config><Directories><GateCli>" +
                                             gate.string() + "/</GateCli></Directories></Config>");
    test::writeFile(ini, "[UFEBC]\r\nPathMask=" + day.string() +
                             "/\r\nFileMask=*.xml\r\nBIC=044525999\r\nCBR_App=4\r\nTRS_App=0\r\n"
                             "UARMConfig=" + (dir / "uarm.config").string() + "\r\n");
    const std::string message = ed999(5, "2026-03-05");
    const std::string copy = std::string(kAuthor) + "_ED999_000000005.xml";
    // Lets the same rounds be run against another build of the tool; unset or empty, the usual one
    // is taken.
    const char* other = std::getenv("TQ_TQTOOL");
    const std::vector<std::string> send{other && *other ? std::string(other) : test::tqtoolPath(),
                                        "ufebs-send", "--ini", ini, "--date", "2026-03-05",
                                        (out / "ED999_1.xml").string()};
    // Puts the three folders back to the same start: only the message, in the outgoing folder. The
    // sync makes that state durable, so a loss found later comes from the send and not from the
    // set-up.
    auto reset = [&] {
        for (const fsys::path& p : {day, gate, out}) {
            fsys::remove_all(p);
            fsys::create_directories(p);
        }
        test::writeFile(out / "ED999_1.xml", message);
        ::sync();
    };
    test::PowerCut cut(dir.path(), {day, gate, out});
    reset();
    cut.snapshot();
    // Counts the places where the send can be cut. This run sends the message, so each round has
    // to begin with a reset.
    const int points = cut.points(send);
    // With no points the loop would not run and the test would pass without having tried a cut.
    ASSERT_GT(points, 0);
    int lost = 0, rounds = 0;
    // Two rounds for each point, one for each way the folders can look after the cut: rounds 0 and
    // 1 cut at point 1, rounds 2 and 3 at point 2. With 5 points there are 10 rounds.
    for (int round = 0; round < 2 * points; ++round) {
        const int n = round / 2 + 1;
        const bool standing = round % 2 == 1;
        SCOPED_TRACE("power cut #" + std::to_string(n) + " of " + std::to_string(points) +
                     (standing ? ", names as they stand" : ""));
        // The number of results recorded so far. Compared at the end of the round, it tells
        // whether this round added a failure.
        const int before =
            ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        // The order is fixed: the snapshot must hold the clean start, the cut runs the send
        // against it, and the rebuild leaves the folders as the power loss would.
        reset();
        cut.snapshot();
        cut.cutAt(send, n);
        cut.rebuild(standing);
        // (a writer's hidden temporary file may stand there empty: the next writer removes it)
        for (const fsys::path& p : {day, gate})
            for (const auto& e : fsys::directory_iterator(p))
                if (e.path().filename().string()[0] != '.') {
                    EXPECT_GT(fsys::file_size(e.path()), 0u) << e.path();
                }
        // The day copy is what the next day load takes as proof that the message went. If it could
        // stand without the gateway's file, the message would be refused from then on and never
        // arrive.
        if (fsys::exists(day / copy)) {
            EXPECT_EQ(test::readFile(day / copy), test::readFile(gate / copy)) << "day copy without the gate's";
        }
        if (fsys::exists(gate / copy)) {
            // The other way round is allowed: the gateway may hold the message before the day copy
            // exists, and then there is no text to compare with. When both are there they must be
            // equal.
            EXPECT_EQ(test::readFile(gate / copy), test::readFile(day / copy).empty()
                                                       ? test::readFile(gate / copy)
                                                       : test::readFile(day / copy));
        }
        // The next run: the message goes out unless it is out already, once and whole.
        if (fsys::exists(out / "ED999_1.xml"))
            (void)test::run({send.begin(), send.end()});
        // Whatever the cut left, after one more run the message has to be there. Where the source
        // had already been moved, it must have arrived before the cut.
        EXPECT_TRUE(fsys::exists(gate / copy));
        if (fsys::exists(gate / copy)) {
            const std::string sent = test::readFile(gate / copy);
            // The number near the start and the closing tag at the end together show that the
            // message was not cut short.
            EXPECT_NE(sent.find("EDNo=\"5\""), std::string::npos) << sent;
            EXPECT_NE(sent.find("</ED999>"), std::string::npos) << sent;
        }
        ++rounds;
        // Counts rounds and not single failures, so a round that fails in several checks adds one.
        lost += ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() >
                before;
    }
    // Printed on success too, so the log shows how many points were really tried.
    std::printf("power cut of ufebs-send: %d points, %d rounds, %d with losses\n", points, rounds,
                lost);
}

} // namespace
} // namespace tq
