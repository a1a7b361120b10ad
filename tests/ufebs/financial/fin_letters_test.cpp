// The letters ED501 and the reports ED510 and ED511: the letter's text against xmllint, python3
// and base64, the editor's limits and receiver, the reader's decoding, the answer linking, the
// document kinds on pictures made by python3-pil, the ZIP members against unzip, the private
// folder of the view, the RTF and UTF-16 texts, the import hook and the prints.
#include "common/tcio.h"
#include "common/tqxml.h"
#include "common/xml.h"
#include "formats/zip/bszip.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_hooks.h"
#include "ufebs/financial/ed501_editor.h"
#include "ufebs/financial/ed501_view.h"
#include "ufebs/financial/fin_letter.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_base.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// The day all these tests work on. The XML texts and tool calls below spell it out as 2026-03-05,
// so a change here has to be made there too.
int32_t kDay() {
    return dateFromYmd(2026, 3, 5);
}

struct Assembled {
    Assembled() { assembleUfebs(); }
};

// Gives each test its own cUFEBC, a scripted user interface and a temporary folder. The members
// are destroyed in reverse order, so u goes before the folder its paths point to.
class Letters : public ::testing::Test {
protected:
    // The static runs the assembly once for the process. The unnamed namespace keeps this
    // Assembled apart from a type of the same name in another test source.
    static void SetUpTestSuite() { static Assembled once; }
    void SetUp() override {
        u.mInit();
        u.LDATE = kDay();
        u.SZBIC = "044525000";
        u.SZCODE = "4525000000";
        // The closing slash matters because file names are appended to this path; files of the day
        // thus land in the temporary folder.
        u.SZCURRPATH = dir.str() + "/";
    }
    // Reads the first message of a text through the registry.
    EdAny read(const std::string& xml, const char* type = "ED501") {
        // The text goes through a real file, since mXML_NextFile takes a path and not a buffer.
        const fsys::path f = dir / "in.xml";
        test::writeFile(f, xml);
        tqXML q;
        EXPECT_GE(u.PCXML->mXML_NextFile(q, f.string()), 0);
        EdAny a = edRegistry().make(type);
        std::size_t pos = q.find(type);
        // The reading must succeed, so this helper suits valid messages only. The 7 is the file
        // number expected later in GFILEPOS.ID; a failure prints the first 200 bytes of the text.
        EXPECT_EQ(edRegistry().read(u, a, q, pos, 7), 0) << xml.substr(0, 200);
        return a;
    }
    test::ScriptedUi ui;
    test::TempDir dir;
    cUFEBC u;
};

// Holds just the latest text handed over. Tests clear it themselves, and an empty string then
// proves that nothing left.
std::string handed;
int capture(cUFEBC&, std::string& text, int32_t&, int32_t, std::string_view, std::string_view) {
    handed = text;
    return 1;
}

// A letter with every value that needs escaping reads back equal in python3's ElementTree,
// passes xmllint, and its document through base64 -d is the source byte for byte.
TEST_F(Letters, TextPassesXmllintPythonAndBase64) {
    Ed501Letter l;
    l.EDNO = 7001;
    l.EDDATE = kDay();
    l.EDAUTHOR = "4525000000";
    l.ACTUALRECEIVER = "A&<>\"B";
    // A document of the largest size allowed, of random bytes from a fixed seed, so that a failure
    // can be repeated.
    l.document = test::randomBytes(kEd501DocumentLimit, 5);
    l.attachment = "FORMAT:FileAttachment\r\nFileName=a & b.bin";
    l.initial.EDNO = 12;
    l.initial.EDDATE = kDay();
    l.initial.EDAUTHOR = "4525111000";
    const std::string text = ed501Text(u, l);
    const fsys::path f = dir / "ed501.xml";
    test::writeFile(f, text);
    if (test::haveProgram("xmllint")) {
        const auto lint = test::run({"xmllint", "--noout", f.string()});
        EXPECT_EQ(lint.exitCode, 0) << lint.err;
    }
    // Python prints the two attribute values and writes the document's base64 text to a file. An
    // independent decoder then works on that file, so an error shared by our writer and our reader
    // would still show.
    const auto py = test::run(
        {"/usr/bin/python3", "-c",
         "import sys,xml.etree.ElementTree as E\n"
         "r=E.parse(sys.argv[1]).getroot()\n"
         "n='{urn:cbr-ru:ed:v2.0}'\n"
         "sys.stdout.write(r.get('ActualReceiver')+'|'+r.find(n+'InitialED').get('EDNo')+'\\n')\n"
         "open(sys.argv[2],'w').write(r.find(n+'ProprietoryDocument').text)\n",
         f.string(), (dir / "doc.b64").string()});
    ASSERT_EQ(py.exitCode, 0) << py.err;
    EXPECT_EQ(py.out, "A&<>\"B|12\n");
    const auto b64 = test::run({"base64", "-d", (dir / "doc.b64").string()});
    ASSERT_EQ(b64.exitCode, 0);
    EXPECT_EQ(b64.out, l.document);

    // Our reader gives the same bytes (binary: no line ends changed) and the same values.
    EdAny a = read(text);
    const auto& g = *static_cast<const gED501*>(a.rec.get());
    EXPECT_EQ(g.PROPRIETORYDOCUMENT, l.document);
    EXPECT_EQ(g.PROPRIETORYATTACHMENT, l.attachment);
    EXPECT_EQ(g.ACTUALRECEIVER.view(), "A&<>\"B");
    EXPECT_EQ(g.GINITIALED.EDNO, 12);
    EXPECT_EQ(g.GFILEPOS.ID, 7);
}

// The reader: LF text gains CR LF, other control bytes keep the text as it is, a missing
// attachment stays empty, the signature namespace is no error.
TEST_F(Letters, ReaderDecodesWholeAndMakesTextLineEnds) {
    // Builds a message with the real writer, then adds a signature namespace to the start tag,
    // which the writer is not asked for.
    auto letter = [&](const std::string& doc, const std::string& att) {
        Ed501Letter l;
        l.EDNO = 1;
        l.EDDATE = kDay();
        l.EDAUTHOR = "4525111000";
        l.ACTUALRECEIVER = "4525000000";
        l.document = doc;
        l.attachment = att;
        std::string t = ed501Text(u, l);
        // The first "EDNo=" is the letter's own attribute, so the insertion falls inside the
        // root's start tag. The closing blank keeps the two attributes apart.
        t.insert(t.find("EDNo="), "xmlns:dsig=\"urn:cbr-ru:dsig:v1.1\" ");
        return t;
    };
    // Empties the error list first, so the count of 0 below speaks for this reading alone.
    u.PQXMLERROR->free();
    EdAny a = read(letter("line 1\nline 2\n", ""));
    const auto& g = *static_cast<const gED501*>(a.rec.get());
    // Each of the two LF becomes CR LF, so 14 bytes grow to 16. The string field and the
    // fixed-size copy must show the same text.
    EXPECT_EQ(g.PROPRIETORYDOCUMENT, "line 1\r\nline 2\r\n");
    EXPECT_EQ(g.SZPROPRIETORYDOCUMENT.view(), "line 1\r\nline 2\r\n");
    EXPECT_TRUE(g.PROPRIETORYATTACHMENT.empty());
    EXPECT_EQ(u.PQXMLERROR->records(), 0u)
        << (u.PQXMLERROR->records() ? u.PQXMLERROR->begin()->SZDESC.str() : "");
    // The length is given because the byte 0x01 makes this document binary, and all four bytes
    // have to arrive. The attachment keeps its bare LF as well.
    EdAny b = read(letter(std::string("a\nb\x01", 4), "x\ny"));
    const auto& h = *static_cast<const gED501*>(b.rec.get());
    EXPECT_EQ(h.PROPRIETORYDOCUMENT, std::string("a\nb\x01", 4));
    EXPECT_EQ(h.PROPRIETORYATTACHMENT, "x\ny");
}

// The editor: 31,999 bytes are taken, 32,000 refused with the limit; a BIC typed as receiver
// becomes its UIS; the key already in the day registry is refused; a created letter is
// registered so the next gets another number.
TEST_F(Letters, EditorLimitsReceiverAndRegistry) {
    // One box is expected for the two loads below: the file at the limit must pass silently, the
    // file one byte larger must be refused.
    ui.on("", "Файл слишком велик 32000|Ограничено 31999", BtnOk, 1);
    const fsys::path ok = dir / "ok.bin", big = dir / "big.bin";
    test::writeFile(ok, test::randomBytes(31999, 1));
    test::writeFile(big, test::randomBytes(32000, 2));
    Ed501Editor e(u);
    ASSERT_TRUE(e.open(nullptr));
    EXPECT_TRUE(e.loadFile(ok.string()));
    EXPECT_EQ(e.loadedSize, 31999u);
    EXPECT_EQ(e.attachment, "FORMAT:FileAttachment\r\nFileName=ok.bin");
    // A refused file also drops the document loaded before it, so the old content cannot be sent
    // under the impression that the new one was taken.
    EXPECT_FALSE(e.loadFile(big.string()));
    EXPECT_TRUE(e.document.empty());
    EXPECT_EQ(e.loadedSize, 0u);
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();

    // The UIS is the BIC without its leading 04 and with 000 at the end: 044525999 gives 4525999,
    // then 4525999000.
    e.ACTUALRECEIVER = "044525999";
    e.receiverEntry();
    EXPECT_EQ(e.ACTUALRECEIVER, "4525999000");
    EXPECT_TRUE(e.receiverName.empty());

    // The refused file emptied the document, so it is loaded again; otherwise the creation would
    // stop for want of a document.
    ASSERT_TRUE(e.loadFile(ok.string()));
    // The hand-over is shared by the process and this fixture has no TearDown, so the test
    // restores it at its end. An ASSERT added in between would return early and leave capture
    // installed.
    EdHandOverFn before = setEdHandOver(&capture);
    handed.clear();
    // Number 0 stands for no free number. The creation must refuse it before anything is handed
    // over.
    e.EDNO = 0;
    ui.on("Создание ED501", "Нет свободного номера EDNo", BtnOk, 1);
    EXPECT_EQ(e.create(), 0);
    EXPECT_TRUE(handed.empty());
    e.EDNO = 501;
    EXPECT_EQ(e.create(), 1);
    EXPECT_NE(handed.find("EDNo=\"501\""), std::string::npos);
    EXPECT_NE(handed.find("ActualReceiver=\"4525999000\""), std::string::npos);
    // No initial message was given, so the element must be missing altogether and not written
    // empty.
    EXPECT_EQ(handed.find("InitialED"), std::string::npos);
    // The successful creation above entered 501 in the day registry, so the same editor with the
    // same number is now refused.
    ui.on("", "ED с номерм 501 уже существует", BtnOk, 1);
    EXPECT_EQ(e.create(), 0);
    setEdHandOver(before);
}

// No envelope is made without its receiver's UIS or without a document: the box says which
// field is wrong and by what rule, and nothing is handed over.
TEST_F(Letters, EditorRefusesAnEnvelopeWithoutReceiverOrDocument) {
    Ed501Editor e(u);
    ASSERT_TRUE(e.open(nullptr));
    EdHandOverFn before = setEdHandOver(&capture);
    handed.clear();
    // A valid number, so that the refusals below can come only from the receiver or the document.
    e.EDNO = 502;
    struct Step {
        const char *receiver, *document, *said;
    };
    // Each row has a single wrong value: no receiver, a receiver of 8 digits instead of 10, no
    // document. The rows therefore do not fix the order in which the editor checks.
    const Step steps[] = {
        {"", "<Doc/>", "Получатель: поле должно быть заполнено|Сообщение не создано."},
        {"45259990", "<Doc/>", "Получатель: УИС - 10 цифр. Введено \"45259990\""},
        {"4525999000", "", "Не заполнено поле ProprietoryDocument: ED501|Сообщение не создано."},
    };
    for (const Step& st : steps) {
        ui.on("Создание ED501", st.said, BtnOk, 1);
        e.ACTUALRECEIVER = st.receiver;
        e.document = st.document;
        EXPECT_EQ(e.create(), 0) << st.said;
    }
    EXPECT_TRUE(handed.empty());
    // One box for each refused step; the successful creation that follows must not be preceded by
    // others.
    EXPECT_EQ(ui.boxes().size(), 3u) << ui.transcript();
    // The receiver is still 4525999000 from the last row, so filling the document removes the only
    // obstacle left.
    e.document = "<Doc/>";
    EXPECT_EQ(e.create(), 1);
    EXPECT_NE(handed.find("ActualReceiver=\"4525999000\""), std::string::npos);
    setEdHandOver(before);
}

// The tool: a 31,999-byte document leaves and decodes equal; 32,000 bytes leave nothing.
TEST_F(Letters, ToolCreatesWithADocumentAndRefusesTooLarge) {
    const fsys::path ini = dir / "t.ini";
    // The bank's BIC gives the letter its author, which the schema requires.
    test::writeFile(ini, "[UFEBC]\r\nBIC=044525999\r\n");
    const fsys::path ok = dir / "ok.bin", big = dir / "big.bin";
    test::writeFile(ok, test::randomBytes(31999, 3));
    test::writeFile(big, test::randomBytes(32000, 4));
    const auto r = test::tqtool({"ufebs-create", "ED501", "--ini", ini.string(), "--date",
                                 "2026-03-05", "--doc", ok.string(), "--receiver", "4525999000"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // 21 is the length of the opening tag, 19 letters and two angle brackets, so the cut starts at
    // the first base64 character.
    const std::size_t b = r.out.find("<ProprietoryDocument>") + 21;
    const std::size_t e = r.out.find("</ProprietoryDocument>");
    test::writeFile(dir / "d.b64", r.out.substr(b, e - b));
    EXPECT_EQ(test::run({"base64", "-d", (dir / "d.b64").string()}).out, test::readFile(ok));
    // This run names no receiver either, but the error text must give the size 32000, which shows
    // the reason for the refusal.
    const auto no = test::tqtool({"ufebs-create", "ED501", "--ini", ini.string(), "--date",
                                  "2026-03-05", "--doc", big.string()});
    EXPECT_NE(no.exitCode, 0);
    EXPECT_NE(no.err.find("32000"), std::string::npos) << no.err;
}

// A fake transport client whose encoder breaks lines: its text is used, on one line.
class Encoder : public IsvkFacade {
public:
    bool base64Decode(std::string_view, std::string&) override { return false; }
    // Ignores its input and returns a fixed text: QUJD is ABC and REVG is DEF. A caller must
    // therefore pass ABCDEF if the result is to fit.
    bool base64Encode(std::string_view bytes, std::string& out) override {
        ++calls;
        out = "QUJD\r\nREVG";
        (void)bytes;
        return true;
    }
    int setBic(std::string_view) override { return 0; }
    int createZK(std::string_view, std::string&, int32_t, int32_t) override { return 0; }
    int profileVZ(int32_t) override { return 0; }
    // Counts the encodings, to prove that the client was asked; both ways give the same text.
    int calls = 0;
};

TEST_F(Letters, Base64GoesThroughTheClientWhenThereIsOne) {
    // Without a client the built-in encoder does the work; it must give the same text as the
    // client's with the line break removed.
    EXPECT_EQ(finBase64(u, "ABCDEF"), "QUJDREVG");
    Encoder enc;
    IsvkFacade* was = u.PCISVK;
    u.PCISVK = &enc;
    EXPECT_EQ(finBase64(u, "ABCDEF"), "QUJDREVG");
    EXPECT_EQ(enc.calls, 1);
    // enc lives only until the end of this test, while u is a fixture member and lives longer, so
    // the pointer must not be left on it.
    u.PCISVK = was;
}

// The answers: two ED508 on a letter give the later, an ED508 beats an ED201, an ED201 alone
// gives its code and annotation, a letter without an answer keeps its reply.
struct gTest508 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    // Names the message this answer belongs to, by number, date and author; the linking compares
    // it with the letter.
    gEDRef GEDREFID;
    gFilePos GFILEPOS;
    cstring<31> XMLNS;
};
// Describes gTest508 field by field through offsets, as the registry expects. The static keeps the
// returned reference valid, and the capacity 31 for xmlns must match the size of XMLNS.
const EdTable& tTest508() {
    static const EdTable t = [] {
        EdTable x = edTable<gTest508>(
            "ED508", {
                         edRow("xmlns", "XMLNS", EdKind::Xmlns, offsetof(gTest508, XMLNS), 31),
                         ED_ROW(gTest508, EDNO, "EDNo", Whole),
                         ED_ROW(gTest508, EDDATE, "EDDate", Date),
                         ED_ROW(gTest508, EDAUTHOR, "EDAuthor", Text),
                         ED_BLOCK(gTest508, GEDREFID, "EDRefID", tEDRef("EDRefID")),
                     });
        // Tells the reader where the record keeps the number of its source file.
        x.fileIdOffset = offsetof(gTest508, GFILEPOS);
        return x;
    }();
    return t;
}

TEST_F(Letters, LinkingPrefersTheLastEd508) {
    // Adds the small test type only where ED508 is unknown or still pending. A full type stays in
    // force, so the code below may not assume that a record is a gTest508.
    if (!edRegistry().find("ED508") || edRegistry().find("ED508")->pending)
        edRegistry().add(edTypeOf<gTest508>("ED508", 508, tTest508()));
    // A new object is used because the fixture's u was initialised before ED508 could be
    // registered here.
    cUFEBC day;
    day.mInit();
    auto* letters = day.PQof<gED501>("ED501");
    ASSERT_NE(letters, nullptr);
    // Letters 1 to 4 share date and author, so the number alone decides which answer fits. Letter
    // 4 gets the mark 999, which the linking must leave alone.
    for (int n : {1, 2, 3, 4}) {
        gED501 g;
        g.EDNO = n;
        g.EDDATE = kDay();
        g.EDAUTHOR = "4525000000";
        if (n == 4)
            g.GREPLY.TYPE = 999;
        letters->push_back(g);
    }
    const EdType* t508 = edRegistry().find("ED508");
    EdDayList* l508 = day.PQ("ED508");
    ASSERT_NE(l508, nullptr);
    // Fills an ED508 through its table instead of a struct, so it works with whichever type is
    // registered: the reference block is found by its label, the number by its offset.
    auto add508 = [&](int no, int ref) {
        EdAny a = edRegistry().make("ED508");
        char* r = static_cast<char*>(a.rec.get());
        const EdTable& t = *t508->table;
        for (const EdField& f : t.fields)
            if (f.kind == EdKind::Block && std::string_view(f.label) == "GEDREFID") {
                auto& ref508 = *reinterpret_cast<gEDRef*>(r + f.offset);
                ref508.EDNO = ref;
                ref508.EDDATE = kDay();
                ref508.EDAUTHOR = "4525000000";
            }
        std::memcpy(r + t508->offEDNo, &no, sizeof no);
        l508->add(r);
    };
    add508(80, 1);
    add508(81, 1);
    add508(82, 2);
    auto* l201 = day.PQof<gED201>("ED201");
    ASSERT_NE(l201, nullptr);
    // The two ED201 are numbered 202 and 203. The one for letter 2 competes with ED508 number 82,
    // the one for letter 3 stands alone.
    for (int ref : {2, 3}) {
        gED201 a;
        a.EDNO = 200 + ref;
        a.EDDATE = kDay();
        a.EDAUTHOR = "4583001999";
        a.CTRLCODE = "0";
        a.ANNOTATION = "Принято";
        a.LCTRLTIME = 4000;
        a.GEDREFID.EDNO = ref;
        a.GEDREFID.EDDATE = kDay();
        a.GEDREFID.EDAUTHOR = "4525000000";
        l201->push_back(a);
    }
    EXPECT_EQ(edRegistry().link(day, "ED501"), 0);
    EXPECT_EQ((*letters)[0].GREPLY.TYPE, 508);
    // Letter 1 has the answers 80 and 81, and the later one wins.
    EXPECT_EQ((*letters)[0].GREPLY.GEDREF.EDNO, 81);
    // No annotation was set in the ED508 records, so this text comes from the linking itself.
    EXPECT_EQ((*letters)[0].GREPLY.ANNOTATION.view(), "Принят");
    EXPECT_EQ((*letters)[1].GREPLY.TYPE, 508);
    EXPECT_EQ((*letters)[2].GREPLY.TYPE, 201);
    // For an ED201 the control code and the annotation are joined with a blank: "0" and "Принято"
    // give "0 Принято".
    EXPECT_EQ((*letters)[2].GREPLY.ANNOTATION.view(), "0 Принято");
    EXPECT_EQ((*letters)[2].GREPLY.CTRLTIME, 4000);
    // A letter with no answer keeps the reply it had; the linking does not reset it.
    EXPECT_EQ((*letters)[3].GREPLY.TYPE, 999);
}

// The kinds by the first bytes, on pictures python3-pil makes.
TEST_F(Letters, DocumentKindsOfRealPictures) {
    const auto py =
        test::run({"/usr/bin/python3", "-c",
                   "import sys\nfrom PIL import Image\n"
                   "d=sys.argv[1]\nim=Image.new('RGB',(320,240),(200,30,30))\n"
                   "im.save(d+'/a.jpg','JPEG')\n"
                   // GIF89a needs an extension block (transparency); the plain save is GIF87a.
                   "im.convert('P').save(d+'/a.gif','GIF',transparency=0)\n"
                   "im.save(d+'/a87.gif','GIF')\n"
                   // A 1x11 picture is a BMP of 98 (0x62) bytes: 'BMb'; 320x240 gives 'BM6'.
                   "Image.new('RGB',(1,11)).save(d+'/b.bmp','BMP')\nim.save(d+'/a.bmp','BMP')\n"
                   // An Exif JPEG as cameras write it: APP1 Exif first, no JFIF segment.
                   "ex=Image.Exif()\nex[0x010f]='cam'\nim.save(d+'/e.jpg','JPEG',exif=ex)\n"
                   "b=open(d+'/e.jpg','rb').read()\n"
                   "b=b[:2]+b[4+int.from_bytes(b[4:6],'big'):] if b[2:4]==b'\\xff\\xe0' else b\n"
                   "open(d+'/exif.jpg','wb').write(b)\n",
                   dir.str()});
    // The whole test is skipped if the script fails, for instance where the imaging library is not
    // installed, because the first six cases need its files.
    if (py.exitCode != 0)
        GTEST_SKIP() << "python3-pil: " << py.err;
    struct Case {
        std::string bytes;
        int kind;
    };
    // Entries 2 and 10 are used by index below, so a new case belongs at the end. The size of a
    // BMP follows its first two letters: 1x11 pixels take 54 + 11 * 4 = 98 bytes, so the third
    // byte is 0x62, the letter b.
    const std::vector<Case> cases = {
        {test::readFile(dir / "a.jpg"), 1},
        {test::readFile(dir / "a.gif"), 2},
        {test::readFile(dir / "b.bmp"), 7},
        {test::readFile(dir / "a.bmp"), 0},
        {test::readFile(dir / "exif.jpg"), 0},
        {test::readFile(dir / "a87.gif"), 0},
        {"%PDF-1.4" + std::string(40, 'x'), 3},
        {std::string("PK\x03\x04\x14", 5) + std::string(40, 'x'), 4},
        {"Rar!" + std::string(40, 'x'), 5},
        {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(40, 'x'), 6},
        {"{\\rtf1" + std::string(40, 'x'), 7},
        {"GIF89a" + std::string(23, 'x'), 0}, // 29 bytes: never recognised
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ed501Document::kindOf(c.bytes).number, c.kind) << c.bytes.substr(0, 6);
    // This BMP and the RTF text share kind number 7; only the picture and rtf flags tell them
    // apart.
    EXPECT_TRUE(Ed501Document::kindOf(cases[2].bytes).picture);
    EXPECT_TRUE(Ed501Document::kindOf(cases[10].bytes).rtf);
    // Confirms that the script really produced a file beginning with an APP1 segment. Otherwise
    // the kind 0 above might be due to some other damage.
    EXPECT_EQ(test::readFile(dir / "exif.jpg").substr(0, 4), "\xFF\xD8\xFF\xE1");
}

// A ZIP document: the members are unzip's; a "../evil" member writes nothing outside the
// window's folder, a script is never opened, a document is opened from the private folder,
// which goes when the window closes.
TEST_F(Letters, ZipMembersAreOpenedOnlyAsDocumentsInAPrivateFolder) {
    const fsys::path zip = dir / "doc.zip";
    const auto py = test::run(
        {"/usr/bin/python3", "-c",
         "import sys,zipfile\nz=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n"
         "z.writestr('report.txt','hello')\nz.writestr('run.sh','#!/bin/sh\\nrm -rf /\\n')\n"
         "z.writestr('../evil.txt','evil')\nz.writestr('sub/table.csv','1;2')\nz.close()\n",
         zip.string()});
    ASSERT_EQ(py.exitCode, 0) << py.err;
    gED501 g;
    g.EDNO = 9;
    g.EDDATE = kDay();
    // The author contains a path step on purpose. The name of the private folder must not take
    // over its two dots, which is checked below.
    g.EDAUTHOR = "45250/../0";
    g.ACTUALRECEIVER = "4525000000";
    g.PROPRIETORYDOCUMENT = test::readFile(zip);
    // Declared outside the block, so the folder can still be looked up after the view has been
    // destroyed.
    std::string folder;
    {
        Ed501View v(u, g, 0);
        ASSERT_TRUE(v.kind.zip);
        Queue<qZipList> list;
        // Listing the members is done first; the folder is asked for and examined after it.
        ASSERT_EQ(v.zipMembers(list), 0);
        folder = v.folder();
        ASSERT_FALSE(folder.empty());
        struct stat st {};
        ASSERT_EQ(::stat(fs::toPosix(folder).c_str(), &st), 0);
        // Only the owner may read, write or enter the folder, since it will hold unpacked letter
        // contents.
        EXPECT_EQ(st.st_mode & 0777, 0700);
        EXPECT_EQ(fs::nameOf(folder).find(".."), std::string::npos) << folder;
        if (test::haveProgram("unzip")) {
            const auto z = test::run({"unzip", "-Z1", zip.string()});
            std::string names;
            // The list shows bare file names: "../evil.txt" appears as evil.txt and
            // "sub/table.csv" as table.csv.
            for (const qZipList& r : list)
                names += r.NAME.str() + "\n";
            EXPECT_EQ(names, "report.txt\nrun.sh\nevil.txt\ntable.csv\n");
            std::string bases;
            std::size_t at = 0;
            while (at < z.out.size()) {
                std::size_t e = z.out.find('\n', at);
                const std::string line = z.out.substr(at, e - at);
                // Cuts unzip's path to the part after the last slash. Without a slash find_last_of
                // gives npos, and npos + 1 is 0, so the whole line is kept.
                bases += line.substr(line.find_last_of('/') + 1) + "\n";
                at = e + 1;
            }
            EXPECT_EQ(bases, names);
        }
        ui.on("Ошибка архива ZIP", "не документ", BtnOk);
        ui.on("", "Недопустимое имя", BtnOk);
        ui.allowAll();
        // The script is refused for its kind, the evil member for its stored path. It is refused
        // under its listed name as well as under its full one.
        EXPECT_NE(v.openMember("run.sh"), 0);
        EXPECT_NE(v.openMember("evil.txt"), 0);
        EXPECT_NE(v.openMember("../evil.txt"), 0);
        // This is where the member would land if its path were followed from the private folder.
        EXPECT_FALSE(fsys::exists(fsys::path(fs::toPosix(folder)).parent_path() / "evil.txt"));
        EXPECT_TRUE(ui.opened.empty());
        EXPECT_EQ(v.openMember("report.txt"), 0);
        ASSERT_EQ(ui.opened.size(), 1u);
        // The opened file must lie in the private folder or below it; rfind with position 0 tests
        // for that prefix.
        EXPECT_EQ(fs::folderOf(ui.opened[0]).rfind(folder, 0), 0u) << ui.opened[0];
        EXPECT_EQ(test::readFile(fs::toPosix(ui.opened[0])), "hello");
    }
    // The block has ended, so the view's destructor has run and must have taken the folder and the
    // unpacked file with it.
    EXPECT_FALSE(fsys::exists(fs::toPosix(folder)));
}

TEST_F(Letters, RtfDosAndUnicodeTexts) {
    EXPECT_EQ(Ed501Document::rtfText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\generator x;}"
                                     "\\f0 Hello\\par \\'cf\\'f0\\u1080?\\tab{\\b x}\\}}"),
              "Hello\r\nПри\tx}");
    // A group nested deeper than allowed ends the reading; the text is never longer.
    const std::string deep = "{\\rtf1 a" + std::string(5000, '{') + "b";
    EXPECT_EQ(Ed501Document::rtfText(deep), "a");
    // In code page 866 the bytes 8F, E0 and A8 are П, р and и.
    EXPECT_EQ(Ed501Document::fromDos("\x8f\xe0\xa8"), "При");
    // An odd size ignores the last byte.
    EXPECT_EQ(Ed501Document::fromUtf16(std::string("\x1f\x04\x40\x04\x38\x04\x41", 7)), "При");
}

// The import procedure: none installed says so; one that fills its buffer to the end is
// refused with nothing taken; one that behaves fills receiver, attachment and document.
class Importer : public UfebsHooks {
public:
    // Chooses the behaviour of the next import: true fills the document buffer beyond its
    // capacity, false leaves proper texts.
    bool overrun = false;
    int abs(int, void*) override { return 0; }
    int getReestrDocs(int32_t, std::string_view, void*) override { return 0; }
    int mbkED243(const std::vector<void*>&) override { return 0; }
    // The arguments come as untyped pointers, so the positions are the contract: 2 is the
    // receiver, 3 the attachment, 5 the document and 6 the document's capacity. The editor must
    // pass ten of them.
    int mbkED501(const std::vector<void*>& a) override {
        EXPECT_EQ(a.size(), 10u);
        char* att = static_cast<char*>(a[3]);
        const int32_t capB = *static_cast<int32_t*>(a[6]);
        char* doc = static_cast<char*>(a[5]);
        std::strcpy(static_cast<char*>(a[2]), "4525777000");
        std::strcpy(att, "ATT");
        // The overrun writes capacity + 1 bytes and no terminating zero, so the caller's buffer
        // must have that one byte to spare.
        if (overrun)
            std::memset(doc, 'x', static_cast<std::size_t>(capB) + 1);
        else
            std::strcpy(doc, "DOC\r\n");
        return 1;
    }
};

TEST_F(Letters, ImportHook) {
    // Removes the installed hooks and keeps them, so that the end of the test can put them back;
    // they are shared by the process.
    auto old = registerUfebsHooks(nullptr);
    ui.on("Внимание!", "Указатель на функцию импорта не задан.|Обратитесь к разработчику.", BtnOk,
          1);
    Ed501Editor e(u);
    ASSERT_TRUE(e.open(nullptr));
    EXPECT_EQ(e.runImport(), -1);
    auto imp = std::make_shared<Importer>();
    registerUfebsHooks(imp);
    // A recognisable value, to show that a refused import leaves the editor's document as it was.
    e.document = "mine";
    imp->overrun = true;
    ui.on("Внимание!", "не помещается", BtnOk, 1);
    EXPECT_EQ(e.runImport(), -2);
    EXPECT_EQ(e.document, "mine");
    imp->overrun = false;
    EXPECT_EQ(e.runImport(), 1);
    EXPECT_EQ(e.ACTUALRECEIVER, "4525777000");
    EXPECT_EQ(e.attachment, "ATT");
    EXPECT_EQ(e.document, "DOC\r\n");
    // A successful import also records the loaded day as its date.
    EXPECT_EQ(e.importDate, kDay());
    registerUfebsHooks(old);
}

TEST_F(Letters, ReportsReadAndPrint) {
    EdAny a = read("<ED510 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"5\" EDDate=\"2026-03-05\" "
                   "EDAuthor=\"4583001999\" EDReceiver=\"4525000000\" RegisterNo=\"R1\" "
                   "TotalServicesQuantity=\"3\" TotalSum=\"100\">"
                   "<PayServicesCodeList ServicesCode=\"01\" ReceiverSWIFTBIC=\"BANKRUMM\" "
                   "ServicesDate=\"2026-03-01\" ServicesQuantity=\"2\" ServicesRate=\"50\" "
                   "Sum=\"100\"/><PayServicesCodeList ServicesCode=\"\" Sum=\"1\"/>"
                   "<PayServicesCodeList ServicesCode=\"02\"/></ED510>",
                   "ED510");
    const auto& r510 = *static_cast<const gED510*>(a.rec.get());
    // Sums arrive as whole kopecks and are shown with two decimals, so 100 reads 1.00. The rate of
    // 50 below likewise reads 0.50.
    EXPECT_EQ(r510.TOTALSUM.text(), "1.00");
    // The text has three list elements, but the one with an empty ServicesCode is dropped; the one
    // with only a code is kept.
    ASSERT_EQ(r510.PQPAYSERVICESCODELIST.size(), 2u);
    EXPECT_EQ(r510.PQPAYSERVICESCODELIST[0].SERVICESRATE.text(), "0.50");

    const std::string ed511 =
        "<ED511 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"6\" EDDate=\"2026-03-05\" "
        "EDAuthor=\"4583001999\" EDReceiver=\"4525000000\" ServicesBeginDate=\"2026-02-01\" "
        "ServicesEndDate=\"2026-02-28\" BIC=\"044525999\" INN=\"7702235133\" KPP=\"770201001\" "
        "PayeePersonalAcc=\"40101810000000000001\" ChargedSum=\"1234567\" PrepaymentSum=\"0\" "
        "OverpaymentSum=\"0\" ExtraChargeSum=\"0\" Sum=\"1234567\"/>";
    EdAny b = read(ed511, "ED511");
    EXPECT_EQ(static_cast<const gED511*>(b.rec.get())->SUM.text(), "12345.67");

    // The print through the tool and pdftotext.
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext";
    // From here on the tool runs as a separate process, so the message goes to it as a file, with
    // an ini that holds just an empty section.
    const fsys::path ini = dir / "t.ini", in = dir / "ed511.xml", pdf = dir / "ed511.pdf";
    test::writeFile(ini, "[UFEBC]\r\n");
    test::writeFile(in, ed511);
    const auto p = test::tqtool({"ufebs-print", "--ini", ini.string(), "--date", "2026-03-05",
                                 in.string(), "--pdf", pdf.string()});
    ASSERT_EQ(p.exitCode, 0) << p.err;
    // The last argument sends the text to standard output, where both the label and the formatted
    // sum are looked for.
    const auto t = test::run({"pdftotext", "-layout", pdf.string(), "-"});
    EXPECT_NE(t.out.find(test::utf8(u8"Сумма к оплате:")), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("12345.67"), std::string::npos) << t.out;
}

// The groups of 8, 4, 4, 4 and 12 characters with four hyphens make 36, which puts the hyphens at
// 8, 13, 18 and 23. Two calls in a row must differ.
TEST(TcIO, NewGuidStrIs8444_12Hex) {
    tcIO io;
    char a[64], b[64];
    ASSERT_EQ(io.mNewGUIDStr(a, sizeof a), 1);
    ASSERT_EQ(io.mNewGUIDStr(b, sizeof b), 1);
    const std::string s = a;
    ASSERT_EQ(s.size(), 36u);
    for (std::size_t i : {8u, 13u, 18u, 23u})
        EXPECT_EQ(s[i], '-');
    EXPECT_NE(s, std::string(b));
}

} // namespace
} // namespace tq

namespace tq {
namespace {

// The day load takes a letter and a report found alone in their files (before, it passed them
// over), the letter's text document with CR LF line ends.
TEST(LettersDay, DayLoadTakesLettersAndReports) {
    // The fixture is not needed here: the loading happens in the tool's own process, and the test
    // works on files and printed output only.
    test::TempDir dir;
    // The script builds a whole day in the temporary folder, including the ini file that the tool
    // is given below.
    const auto g = test::run(
        {"/usr/bin/python3", test::sourceDir() + "/tests/data/ufebs_service_day.py", dir.str()});
    ASSERT_EQ(g.exitCode, 0) << g.err;
    // The path is made from the date: vp with year 26 and month 03, then day 05. Files put
    // elsewhere would not belong to the day being loaded.
    const fsys::path folder = dir / "vp2603" / "05";
    // The document is the base64 of two lines, Hello and World, each ended by a bare LF.
    test::writeFile(folder / "ED501_1.xml",
                    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<ED501 "
                    "xmlns=\"urn:cbr-ru:ed:v2.0\" xmlns:dsig=\"urn:cbr-ru:dsig:v1.1\" EDNo=\"77\" "
                    "EDDate=\"2026-03-05\" EDAuthor=\"4525111000\" ActualReceiver=\"4525999000\">"
                    "<ProprietoryDocument>SGVsbG8KV29ybGQK</ProprietoryDocument></ED501>");
    test::writeFile(folder / "ED511_1.xml",
                    "<ED511 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"511\" EDDate=\"2026-03-05\" "
                    "EDAuthor=\"4583001999\" EDReceiver=\"4525999000\" "
                    "ServicesBeginDate=\"2026-02-01\" ServicesEndDate=\"2026-02-28\" "
                    "BIC=\"044525999\" INN=\"7702235133\" KPP=\"770201001\" "
                    "PayeePersonalAcc=\"40101810000000000001\" ChargedSum=\"1234567\" "
                    "PrepaymentSum=\"0\" OverpaymentSum=\"0\" ExtraChargeSum=\"0\" "
                    "Sum=\"1234567\"/>");
    // The dump is asked for ED501 only, yet the list counts are printed for ED511 too, so one run
    // covers both types.
    const auto r = test::tqtool({"day-load", "--ini", (dir / "zn_UFEBC.ini").string(), "--date",
                                 "2026-03-05", "--dump", "ED501"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The fields are separated by tabs. A count of 1 also means that the day made by the script
    // brings no letter of its own.
    EXPECT_NE(r.out.find("list\tED501\t1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("list\tED511\t1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ActualReceiver=4525999000"), std::string::npos) << r.out;
}

} // namespace
} // namespace tq
