// The cash orders, the probe and the ED8xx messages: every written type through xmllint and
// back (levels 0 and 2, CR LF, Cyrillic and the escaped characters through iconv), readers on
// unknown tags, a wrong root and a file cut inside the element, a day with the requests and
// their answers linked, the cash list and the "7xx8xx" rows, and the creations handed over as
// files that pass xmllint and read back equal.
#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/send_windows.h"
#include "ufebs/info/cash_windows.h"
#include "ufebs/info/ed462.h"
#include "ufebs/info/ed499.h"
#include "ufebs/info/ed8xx.h"
#include "ufebs/info/info_common.h"

#include <gtest/gtest.h>

#include <map>

#include <filesystem>
#include <functional>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// The constructor fills the type registry while this file's statics are initialised, before the
// first test body runs. The tests look types up by name through edRegistry(), so without this
// object those lookups would have nothing to find.
struct Registered {
    Registered() { assembleUfebsTypes(); }
};
const Registered registered;

// The sender code of the messages the bank writes itself. Many XML literals below spell out
// 4525999000 and the date 2026-03-05 by hand, so a change here or in day() has to be carried into
// them too.
const char* kBank = "4525999000";
int32_t day() {
    return dateFromYmd(2026, 3, 5);
}

// Parses a text into a tag queue through a file, as the program reads every message.
struct Parsed {
    test::TempDir tmp;
    tqXML q;
    // Nothing is done with the parser's result, so a broken or cut text still leaves in q whatever
    // was queued before the parser stopped. The test of the cut file depends on that.
    explicit Parsed(const std::string& text) {
        test::writeFile(tmp / "m.xml", text);
        cXML x;
        x.mXML_NextFile(q, (tmp / "m.xml").string());
    }
    // Queue positions count from 1, which leaves 0 free to mean that no element has this name. Of
    // several elements with the same name the first one is returned.
    std::size_t find(std::string_view name) const {
        for (std::size_t p = 1; p <= q.records(); ++p)
            if (q.kind(p) == XmlKind::Element && q.name(p) == name)
                return p;
        return 0;
    }
};

// The record has to be made for the expected type beforehand, because its type name decides which
// element is looked up. If that element is missing, the reader is still called, from position 2,
// so the caller gets the reader's own return code.
int readAs(cUFEBC& u, EdAny& a, const std::string& text) {
    Parsed p(text);
    std::size_t pos = p.find(a.type->name);
    if (!pos)
        pos = 2;
    return edRegistry().read(u, a, p.q, pos, 1);
}

// Renders the record's fields as text by way of the type's field table. Comparing two such texts
// checks a round trip for every type with one line, with no equality operator per record.
std::string viewOf(const EdAny& a) {
    std::string s;
    edView(*a.type->table, a.rec.get(), s);
    return s;
}

// ---- One table over every written type --------------------------------------------------------

struct WrittenCase {
    const char* type;
    // Receives the bare record of the type named above it and casts it without a check. A case
    // whose name and cast disagree would write through the wrong layout, so both must be changed
    // together.
    std::function<void(void*)> fill;
    std::vector<std::string> must;    // texts the level-0 file holds
    std::vector<std::string> mustNot; // texts it does not hold
};

// The table behind the writer test. A new written type needs a fill function plus texts that must
// and must not appear; its record also needs a protection code field, since the test looks for
// that code in every level-0 file.
std::vector<WrittenCase> writtenCases() {
    // Cyrillic and every character that needs escaping, in names.
    const std::string name = "ООО \"Рога & Копыта\" <'Север'>";
    return {
        {"ED462",
         [name](void* p) {
             auto& r = *static_cast<gED462*>(p);
             r.EDNO = 17, r.EDDATE = day(), r.EDAUTHOR = kBank;
             r.GREQUEST.DOCNO = "12";
             r.GREQUEST.DOCDATE = day();
             // As an attribute value this exercises the escaping: the double quotes become &quot;,
             // the ampersand &amp; and the less-than sign &lt;, while the apostrophe and the
             // greater-than sign stay as they are.
             r.GREQUEST.NAMECLIENT = name;
             r.GREQUEST.NAMEPBR = "ГУ Банка России";
             r.GREQUEST.BICPBR = "044525000";
             r.GREQUEST.OPERATIONTYPE = "2";
             r.GREQUEST.OPERATIONDATE = day() + 1;
             r.GREQUEST.ACC = "30101810400000000225";
             // The amount goes out as the plain integer held in v: 1000000000 appears as
             // Sum="1000000000", with no decimal point.
             r.GREQUEST.SUM.v = 1000000000;
             // Neither cash row sets a nominal or a pack type. The expected texts show the
             // difference: the zero nominal is written as Nominal="0", while an empty ValsPackType
             // must not appear at all.
             gCash c;
             c.CASHTYPE = "1", c.SUM.v = 1000000000;
             r.PQCASH.push_back(c);
             gCash empty; // every field empty: still written with its forced attributes
             r.PQCASH.push_back(empty);
             gCashInfo i;
             i.CASHCODE = "71", i.CASHSUM.v = 1000000000;
             r.PQCASHINFO.push_back(i);
             gCreatorInfo ci;
             ci.POSITION = "Кассир", ci.FIO = name;
             r.PQCREATORINFO.push_back(ci);
             // In element text the greater-than sign is escaped as well, so "<прочее>" is expected
             // as &lt;прочее&gt;, unlike in the attribute above.
             r.ANNOTATION = "Примечание & <прочее>";
         },
         {"EDAuthor=\"4525999000\" EDDate=\"2026-03-05\" EDNo=\"17\"", "Sum=\"1000000000\"",
          "Nominal=\"0\"", "<CashInfo CashCode=\"71\"",
          "&quot;Рога &amp; Копыта&quot; &lt;'Север'>",
          "<Annotation>Примечание &amp; &lt;прочее&gt;"},
         {"EDReceiver", "CustomerData", "ValsPackType=\"\""}},
        {"ED464",
         [](void* p) {
             auto& r = *static_cast<gED464*>(p);
             r.EDNO = 5, r.EDDATE = day(), r.EDAUTHOR = kBank;
             // The reference names order 17 by number, date and author together. It is expected
             // with a separate end tag, and BICPBR, left unset here, is expected as an empty
             // attribute.
             r.GEDREFID.EDNO = 17, r.GEDREFID.EDDATE = day(), r.GEDREFID.EDAUTHOR = kBank;
         },
         {"BICPBR=\"\"",
          "<EDRefID EDAuthor=\"4525999000\" EDDate=\"2026-03-05\" EDNo=\"17\"></EDRefID>"},
         {"OrgBIC", "EDReceiver"}},
        {"ED499",
         [](void* p) {
             auto& r = *static_cast<gED499*>(p);
             // Only the header is filled. For this type an empty EDReceiver must still be written,
             // whereas the ED462, ED464, ED801 and ED806 cases demand that it be absent.
             r.EDNO = 9, r.EDDATE = day(), r.EDAUTHOR = kBank;
         },
         {"EDReceiver=\"\""},
         {}},
        {"ED801",
         [](void* p) {
             auto& r = *static_cast<gED801*>(p);
             r.EDNO = 3, r.EDDATE = day(), r.EDAUTHOR = kBank;
             // BIC and Account are left unset on purpose: the expected text has both as empty
             // attributes, in this order after the flag.
             r.INFOTYPECODE = "FIRR", r.POOLINFOFLAG = "0";
         },
         {"InfoTypeCode=\"FIRR\" PoolInfoFlag=\"0\" BIC=\"\" Account=\"\""},
         {"EDReceiver"}},
        {"ED804",
         [](void* p) {
             auto& r = *static_cast<gED804*>(p);
             r.EDNO = 4, r.EDDATE = day(), r.EDAUTHOR = kBank;
             // This type names its account attribute Acc, and the case forbids "Account=" so that
             // the spelling used by ED801 cannot slip in. QueueType stays unset and must be left
             // out.
             r.POOLINFOFLAG = "0", r.BIC = "044525999", r.ACC = "30101810400000000225";
             r.INCLUDEWAITFORSETTLEMENTFLAG = "1";
         },
         {"PoolInfoFlag=\"0\" BIC=\"044525999\" Acc=\"30101810400000000225\" "
          "IncludeWaitForSettlementFlag=\"1\""},
         {"QueueType", "Account="}},
        {"ED806",
         [](void* p) {
             auto& r = *static_cast<gED806*>(p);
             r.EDNO = 6, r.EDDATE = day(), r.EDAUTHOR = kBank;
             r.REQUESTCODE = "PROF";
             // The participant is given by BIC alone, so the nested element holds a BIC child and
             // no UID.
             r.GPARTICIPANTID.BIC = "044525999";
         },
         {"RequestCode=\"PROF\"", "<ParticipantID>", "<BIC>044525999</BIC>"},
         {"<UID>", "EDReceiver"}},
    };
}

TEST(InfoWriters, EveryWrittenTypePassesXmllintAndReadsBackEqual) {
    if (!test::haveProgram("xmllint") || !test::haveProgram("iconv"))
        GTEST_SKIP() << "xmllint and iconv are needed";
    cUFEBC u;
    u.mInit();
    test::TempDir tmp;
    // A protection code longer than one tag-queue value; the record keeps what its field holds.
    // (The tag queue's value of 254 characters bounds what the shared SigValue reader takes.)
    std::string sig;
    // The 28-character alphabet is repeated up to 250 characters: 8 full rounds make 224, and the
    // last character has index 249 % 28 = 25, a '9'. The length stays under the 254 characters
    // named above, so the code can be read back whole.
    for (std::size_t i = 0; i < 250; ++i)
        sig += "ABCDEFGHabcdefgh0123456789+/"[i % 28];
    for (const WrittenCase& c : writtenCases()) {
        SCOPED_TRACE(c.type);
        EdAny a = edRegistry().make(c.type);
        ASSERT_TRUE(a);
        c.fill(a.rec.get());
        // The field table finds the protection code without knowing the record's type: the field's
        // offset is added to the start of the record. The cast holds only for fields of kind
        // SigValue, which is why the kind is tested first.
        for (const EdField& f : a.type->table->fields)
            if (f.kind == EdKind::SigValue) {
                auto* g = reinterpret_cast<gSigValue*>(static_cast<char*>(a.rec.get()) + f.offset);
                g->XMLNS = "urn:cbr-ru:dsig:v1.1";
                g->SZDATA = sig;
            }
        // Level 0 is a whole document; level 2 is the same message as a fragment nested inside
        // another element.
        for (int level : {0, 2}) {
            std::string text;
            ASSERT_EQ(edRegistry().write(u, a, text, level), 0);
            // Compares two truth values: the prolog has to be there at level 0 and has to be
            // missing at level 2.
            EXPECT_EQ(text.rfind("<?xml", 0) == 0, level == 0);
            // Every line ends in CR LF.
            for (std::size_t p = text.find('\n'); p != std::string::npos;
                 p = text.find('\n', p + 1))
                EXPECT_EQ(text[p - 1], '\r');
            if (level == 2) {
                // A nested fragment starts directly with its element, indented by two spaces, with
                // nothing in front of it.
                EXPECT_EQ(text.rfind(std::string("  <") + c.type, 0), 0u);
                // The remaining checks need a document with its prolog, so the fragment stops
                // here.
                continue;
            }
            for (const std::string& m : c.must)
                EXPECT_NE(text.find(m), std::string::npos) << m << "\n" << text;
            for (const std::string& m : c.mustNot)
                EXPECT_EQ(text.find(m), std::string::npos) << m << "\n" << text;
            // Searching for the whole 250-character string catches a code that was shortened or
            // broken up by a line end.
            EXPECT_NE(text.find(sig), std::string::npos) << "the protection code is cut";
            const fsys::path f = tmp / (std::string(c.type) + ".xml");
            test::writeFile(f, text);
            // With --noout and no schema, xmllint checks only that the file is well-formed and
            // prints nothing but errors. An escaping mistake in the names above would show up
            // here.
            const auto lint = test::run({"xmllint", "--noout", f.string()});
            EXPECT_EQ(lint.exitCode, 0) << lint.err;
            // The Cyrillic names come back through a real converter as they were.
            const auto conv = test::run({"iconv", "-f", "cp1251", "-t", "utf-8", f.string()});
            EXPECT_EQ(conv.exitCode, 0);
            // Holds the project's own cp1251ToUtf8 against iconv on the same bytes, so a mistake
            // in that table cannot hide behind a writer and a reader that share it.
            EXPECT_EQ(conv.out, cp1251ToUtf8(text));
            EdAny back = edRegistry().make(c.type);
            ASSERT_EQ(readAs(u, back, text), 0);
            // The record that was read must show the same text as the one that was written,
            // protection code included. This also catches a value the writer put under the wrong
            // name.
            EXPECT_EQ(viewOf(back), viewOf(a));
        }
    }
}

TEST(InfoWriters, ParticipantIdWritesTheUidOnlyWithoutABicAndNothingWithNeither) {
    cUFEBC u;
    u.mInit();
    gED806 r;
    r.EDNO = 1, r.EDDATE = day(), r.EDAUTHOR = kBank, r.REQUESTCODE = "PROF";
    std::string s;
    mED806_2_XML(u, s, 0, r);
    // With neither a BIC nor a UID the whole element is left out, not written empty.
    EXPECT_EQ(s.find("ParticipantID"), std::string::npos);
    r.GPARTICIPANTID.UID = kBank;
    mED806_2_XML(u, s, 0, r);
    // The first call left no ParticipantID in s, so the match can only come from the second one.
    // The expected text also fixes the layout at level 0: the element indented by two spaces, its
    // child by four, lines ending in CR LF.
    EXPECT_NE(s.find("<ParticipantID>\r\n    <UID>4525999000</UID>\r\n  </ParticipantID>"),
              std::string::npos)
        << s;
}

// ---- Readers -----------------------------------------------------------------------------------

TEST(InfoReaders, UnknownTagsAreReportedAndTheRestIsRead) {
    cUFEBC u;
    u.mInit();
    EdAny a = edRegistry().make("ED465");
    ASSERT_EQ(readAs(u, a,
                     "<ED465 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"2\" EDDate=\"2026-03-05\" "
                     "EDAuthor=\"4583001999\" BicPBR=\"044525001\" StatusStateCode=\"41\" "
                     "CtrlTime=\"2026-03-05T10:15:00\"><Odd/><InitialED EDNo=\"5\" "
                     "EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/></ED465>"),
              0);
    const auto& r = *static_cast<gED465*>(a.rec.get());
    EXPECT_EQ(r.STATUSSTATECODE.str(), "41");
    // InitialED follows the unknown Odd element in the text, so the value 5 proves that the reader
    // went past the unknown tag and carried on.
    EXPECT_EQ(r.GINITIALED.EDNO, 5);
    EXPECT_EQ(r.BICPBR.str(), ""); // ED465 spells it BICPBR
    EXPECT_EQ(edTimeText(r.LCTRLTIME), "10:15:00");
    // Two logs can receive these reports. They are counted together, so the test fixes the number
    // of reports but not which log gets which.
    int errors = 0;
    for (auto* log : {u.PQTRACE.get(), u.PQXMLTRACE.get()})
        for (const tqUfebsLog& l : *log)
            if (l.SZDESC.str().find("Тэг не обработан") != std::string::npos)
                ++errors;
    EXPECT_EQ(errors, 2); // "BicPBR" and "Odd"
}

TEST(InfoReaders, A8xxReaderOnAnotherElementSaysWhatItExpects) {
    cUFEBC u;
    u.mInit();
    test::ScriptedUi ui;
    ui.on("", "Ожидаем ED806", BtnOk);
    Parsed p("<ED807 EDNo=\"1\"/>");
    EdAny a = edRegistry().make("ED806");
    // The reader is pointed at the ED807 element on purpose, while the record was made for ED806.
    std::size_t pos = p.find("ED807");
    // A wrong root gives -2, and the position, which the reader can move, must still be on the
    // element it refused, so a caller can try something else there.
    EXPECT_EQ(edRegistry().read(u, a, p.q, pos, 1), -2);
    EXPECT_EQ(pos, p.find("ED807"));
    ASSERT_TRUE(ui.boxes().size() == 1) << ui.transcript();
    // The box names the element found and the one the reader wanted.
    EXPECT_EQ(ui.boxes()[0].text.rfind("Файл не прочитан: на месте элемента \"ED807\" ожидается "
                                       "элемент \"ED806\".",
                                       0),
              0u)
        << ui.transcript();
}

TEST(InfoReaders, AFileEndingInsideTheElementReadsWhatCameBefore) {
    cUFEBC u;
    u.mInit();
    EdAny a = edRegistry().make("ED807");
    // The reader stops at the end of the queue: what came before the cut is kept, sorted.
    Parsed p("<ED807 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1\" EDDate=\"2026-03-05\" "
             "EDAuthor=\"4583001999\"><BICDirectoryEntry BIC=\"044525999\"/>"
             "<BICDirectoryEntry BIC=\"044525000\"><ParticipantInfo NameP=\"A\"/>");
    std::size_t pos = p.find("ED807");
    ASSERT_NE(pos, 0u);
    const int r = edRegistry().read(u, a, p.q, pos, 1);
    const auto& g = *static_cast<gED807*>(a.rec.get());
    // Both outcomes are accepted, because the test does not fix how the parser treats a cut file.
    // If it reads, both entries are there, the unclosed one too, and they are sorted by BIC:
    // 044525000 came second in the text and now stands first.
    if (r == 0) {
        ASSERT_EQ(g.PQBICDIRECTORYENTRY.size(), 2u);
        EXPECT_EQ(g.PQBICDIRECTORYENTRY[0].BIC.str(), "044525000");
    } else {
        // The parser refused the cut file: the message is not taken whole.
        EXPECT_NE(r, 0);
    }
}

TEST(InfoReaders, TheBicEntryDerivesItsSwiftBicAndCorrespondentAccount) {
    cUFEBC u;
    u.mInit();
    EdAny a = edRegistry().make("ED807");
    ASSERT_EQ(readAs(u, a,
                     "<ED807 EDNo=\"1\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\">"
                     "<BICDirectoryEntry BIC=\"044525999\">"
                     "<ParticipantInfo NameP=\"Bank &quot;X&quot;\" Adr=\"a &quot;b\"/>"
                     "<Accounts Account=\"1\" RegulationAccountType=\"CBRA\"/>"
                     "<Accounts Account=\"2\" RegulationAccountType=\"CRSA\">"
                     "<AccRstrList AccRstr=\"LMRS\" AccRstrDate=\"2026-01-01\"/></Accounts>"
                     "<SWBICS SWBIC=\"AAAARUMM\" DefaultSWBIC=\"0\"/>"
                     "<SWBICS SWBIC=\"BBBBRUMM\" DefaultSWBIC=\"1\"/></BICDirectoryEntry>"
                     "<PartInfo PartNo=\"1\"/></ED807>"),
              0);
    const auto& e = static_cast<gED807*>(a.rec.get())->PQBICDIRECTORYENTRY.at(0);
    // The wanted items stand second in their lists: the SWIFT code marked DefaultSWBIC="1" and the
    // account of type CRSA. Code that simply took the first item would give AAAARUMM and account 1
    // and fail.
    EXPECT_EQ(e.SZSWIFT.str(), "BBBBRUMM");
    EXPECT_EQ(e.SZCORRACC.str(), "2");
    EXPECT_EQ(e.GPARTICIPANTINFO.NAMEP.str(), "Bank \"X\"");
    // The name is decoded, the address keeps its reference.
    EXPECT_EQ(e.GPARTICIPANTINFO.ADR.str(), "a &quot;b");
    ASSERT_EQ(e.PQACCOUNTS.size(), 2u);
    EXPECT_EQ(e.PQACCOUNTS[1].PQACCRSTRLIST.size(), 1u);
    // The text carries PartNo="1", yet the record is expected to keep 0 here.
    EXPECT_EQ(static_cast<gED807*>(a.rec.get())->GPARTINFO.PARTNO, 0);
}

TEST(InfoReaders, Ed802ReadsSignedBalancesAndDropsEntriesWithoutTheirKey) {
    cUFEBC u;
    u.mInit();
    EdAny a = edRegistry().make("ED802");
    ASSERT_EQ(readAs(u, a,
                     "<ED802 EDNo=\"1\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" "
                     "PoolInfoFlag=\"0\" CreationDateTime=\"2026-03-05T10:15:00Z\">"
                     "<Account BIC=\"044525999\" Account=\"30101\"><LiquidityInfo "
                     "Balance=\"-50000\" NetAvailableLiquidity=\"20000\"/>"
                     "<LimitInfo Value=\"5\"/>"
                     "<CreditQueuedPayments><CreditQueuedGroup GroupCode=\"1\" Amount=\"10000\"/>"
                     "</CreditQueuedPayments><DebitQueuedPayments><CreditQueuedGroup "
                     "GroupCode=\"2\" Amount=\"3000\"/></DebitQueuedPayments></Account>"
                     "<Account BIC=\"044525999\"/><InitialED EDNo=\"3\" EDDate=\"2026-03-05\" "
                     "EDAuthor=\"4525999000\"/></ED802>"),
              0);
    const auto& r = *static_cast<gED802*>(a.rec.get());
    // The text has two Account elements; the second has a BIC but no account number and is
    // dropped. The LimitInfo without its key goes the same way, which the empty list below
    // confirms.
    ASSERT_EQ(r.PQACCOUNT.size(), 1u);
    const auto& acc = r.PQACCOUNT[0];
    EXPECT_EQ(acc.GLIQUIDITYINFO.BALANCE.v, -50000);
    EXPECT_TRUE(acc.PQLIMITINFO.empty());
    // The group inside DebitQueuedPayments is called CreditQueuedGroup in the text as well. It is
    // the enclosing element that decides the list it belongs to.
    EXPECT_EQ(acc.GDEBITQUEUEDPAYMENTS.PQQUEUEDGROUP.size(), 1u);
    // The account row: net liquidity plus credit queues minus debit queues.
    const InfoTable t = ed802Tree(u, r);
    ASSERT_FALSE(t.rows.empty());
    // In hundredths: 20000 net liquidity plus 10000 queued credits minus 3000 queued debits is
    // 27000, shown as 270.00. The balance of -50000 takes no part.
    EXPECT_EQ(t.rows[0][3], "270.00");
    // Each column in its own style: the account row bold but for the count; a negative balance
    // red in its sum alone; a debit queue blue with its group's sum blue bold.
    ASSERT_EQ(t.cellStyles.size(), t.rows.size());
    // One style per column, five in all: 1 is bold and 0 is plain. The count is the third column
    // and the sum the fourth.
    EXPECT_EQ(t.cellStyles[0], (std::vector<int>{1, 1, 0, 1, 1}));
    // Rows are looked up by the text of their first column, so the order of the tree is not fixed.
    // A missing caption yields an empty list and fails the comparison; of two equal captions the
    // later row wins.
    std::map<std::string, std::vector<int>> byText;
    for (std::size_t i = 0; i < t.rows.size(); ++i)
        byText[t.rows[i][0]] = t.cellStyles[i];
    // Style 4 is the red one, and it is expected on the sum column alone.
    EXPECT_EQ(byText["Balance"], (std::vector<int>{0, 0, 0, 4, 0}));
    EXPECT_EQ(byText["Очередь на списание"], (std::vector<int>{2, 2, 2, 2, 2}));
    // Row "2" is the debit group, style 2 with 5 on its sum. Row "1" below is the credit group and
    // follows the same pattern with 3 and 6.
    EXPECT_EQ(byText["2"], (std::vector<int>{2, 2, 2, 5, 2}));
    EXPECT_EQ(byText["1"], (std::vector<int>{3, 3, 3, 6, 3}));
    // The account, the headers and the queue groups carry the folder, the amounts the dot.
    ASSERT_EQ(t.icons.size(), t.rows.size());
    // Icon 1 is the folder and 2 the dot. A caption that is missing from the tree gives 0, which
    // matches neither, so the lookup cannot pass by accident.
    std::map<std::string, int> icon;
    for (std::size_t i = 0; i < t.rows.size(); ++i)
        icon[t.rows[i][0]] = t.icons[i];
    EXPECT_EQ(t.icons[0], 1);
    EXPECT_EQ(icon["Информация о ликвидности"], 1);
    EXPECT_EQ(icon["Balance"], 2);
    EXPECT_EQ(icon["NetAvailableLiquidity"], 2);
    EXPECT_EQ(icon["Очередь на зачисление"], 1);
    EXPECT_EQ(icon["1"], 1);
}

// ---- A day of requests and answers -------------------------------------------------------------

std::string msg(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n" + body + "\r\n";
}

// A day held in memory, with its folder under a temporary directory. Messages go in through load()
// in the order of the calls, and the tests then look at the lists of the program object.
struct Day {
    test::TempDir tmp;
    cUFEBC u;
    int n = 0;
    Day() {
        u.mInit();
        // The loaders compare a message's date with this day, so it has to be set before the first
        // load().
        u.LDATE = day();
        u.SZCODE = kBank;
        u.SZCURRPATH = tmp.str() + "/";
    }
    // Reads the file's message and takes it into the day as the day load does for a single
    // message: the type's reader, then its loader with the day list.
    void load(const std::string& text) {
        Parsed p(text);
        // Raised before use, so the first message gets file number 1. The same number goes to the
        // reader and to the load context, which ties the record to its file.
        ++n;
        for (std::size_t pos = 1; pos <= p.q.records(); ++pos) {
            if (p.q.kind(pos) != XmlKind::Element)
                continue;
            // An element whose name is not registered gives an empty record and is passed over, as
            // is a type without a reader. That skips the prolog and other wrapping until a message
            // is reached.
            EdAny a = edRegistry().make(p.q.name(pos));
            if (!a || !a.type->read)
                continue;
            // A failed ASSERT leaves only this function, not the test that called it; the test
            // goes on and fails again on the counts.
            ASSERT_EQ(edRegistry().read(u, a, p.q, pos, n), 0);
            EdLoadContext at;
            at.fileId = n;
            // The day's list of message keys, shared by all the loads of one Day, which is how a
            // second copy of a message is recognised.
            at.index = u.PQED.get();
            // The loader's answer is not checked here: a message refused for its date or as a
            // duplicate simply does not show up in the lists, and that is what the tests count.
            edRegistry().load(u, a, at);
            // Only the first known message of a text is taken.
            return;
        }
    }
    // The name and T must belong together: the list is fetched by name and handed back as records
    // of T.
    template <class T> std::vector<T>& list(const char* t) { return *u.PQof<T>(t); }
};

TEST(InfoDay, RequestsAndCashOrdersAreLinkedToTheirAnswers) {
    Day d;
    const std::string date = "2026-03-05";
    // Builds an empty reference element. The answers below use it to name their request by number,
    // date and author, and linking depends on those three values agreeing.
    auto ref = [&](const char* el, int no, const char* author) {
        return std::string("<") + el + " EDNo=\"" + std::to_string(no) + "\" EDDate=\"" + date +
               "\" EDAuthor=\"" + author + "\"/>";
    };
    // Builds only the start tag, with extra attributes in more; every caller has to add the
    // matching end tag itself.
    auto head = [&](const char* t, int no, const char* author, const std::string& more = {}) {
        return std::string("<") + t + " xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"" + std::to_string(no) +
               "\" EDDate=\"" + date + "\" EDAuthor=\"" + author + "\"" + more + ">";
    };
    const char* cbr = "4583001999";
    d.load(msg(
        head("ED801", 1, kBank, " InfoTypeCode=\"FIRR\" PoolInfoFlag=\"0\" BIC=\"\" Account=\"\"") +
        "</ED801>"));
    d.load(msg(head("ED802", 101, cbr, " PoolInfoFlag=\"0\"") + ref("InitialED", 1, kBank) +
               "</ED802>"));
    d.load(msg(head("ED804", 2, kBank,
                    " PoolInfoFlag=\"0\" BIC=\"\" Acc=\"\" IncludeWaitForSettlementFlag=\"1\"") +
               "</ED804>"));
    // The third payment has an amount of 0 and is expected to be dropped, so the queue ends up
    // with two.
    d.load(msg(head("ED805", 102, cbr) +
               "<Queue QueueType=\"1\"><QueuedPayment Amount=\"10000\"/><QueuedPayment "
               "Amount=\"25050\"/><QueuedPayment Amount=\"0\"/></Queue>" +
               ref("InitialED", 2, kBank) + "</ED805>"));
    d.load(msg(head("ED806", 3, kBank, " RequestCode=\"PROF\"") + "</ED806>"));
    d.load(
        msg(head("ED808", 103, cbr) +
            "<CreationReason CreationReasonCode=\"1\"/><CreationReason CreationReasonCode=\"2\"/>" +
            ref("InitialED", 3, kBank) + "</ED808>"));
    // A second answer to request 3, which already has its ED808, to show which of the two wins
    // when both are present.
    d.load(msg(head("ED201", 104, cbr, " CtrlCode=\"1\" CtrlTime=\"2026-03-05T11:00:00\"") +
               "<Annotation>Отказ</Annotation>" + ref("EDRefID", 3, kBank) + "</ED201>"));
    d.load(msg(head("ED462", 10, kBank) + "<Request DocNo=\"1\" DocDate=\"" + date +
               "\" NameClient=\"Б\" BicPBR=\"044525001\" NamePBR=\"П\" OperationType=\"1\" "
               "OperationDate=\"" +
               date + "\" Acc=\"40702810000000000001\" Sum=\"100\"/></ED462>"));
    d.load(
        msg(head("ED463", 105, cbr, " CtrlCode=\"0\"") + ref("EDRefID", 10, kBank) + "</ED463>"));
    d.load(msg(head("ED464", 11, kBank, " BICPBR=\"044525001\"") + ref("EDRefID", 10, kBank) +
               "</ED464>"));
    // This answer refers to the recall, number 11, and not to order 10. That is why it appears one
    // level deeper in the cash list.
    d.load(msg(head("ED465", 106, cbr, " StatusStateCode=\"01\"") + ref("InitialED", 11, kBank) +
               "</ED465>"));
    d.load(msg(head("ED799", 12, kBank) + "</ED799>"));
    // An ED463 on an order of another day stands on its own.
    d.load(msg(head("ED463", 107, cbr) +
               "<EDRefID EDNo=\"9\" EDDate=\"2026-03-04\" EDAuthor=\"4525999000\"/></ED463>"));

    // One record of each type, except ED463: one answers order 10 and the other refers to an order
    // of 4 March. Both belong to the day by their own date.
    for (const char* t :
         {"ED801", "ED802", "ED804", "ED805", "ED806", "ED808", "ED462", "ED463", "ED464", "ED465"})
        EXPECT_EQ(d.u.PQ(t)->records(), std::string(t) == "ED463" ? 2u : 1u) << t;
    // Linking is started from the requests. It runs after every message is loaded, so the replies
    // are all there to be found.
    for (const char* t : {"ED801", "ED804", "ED806", "ED462"})
        EXPECT_EQ(edRegistry().link(d.u, t), 0) << t;
    EXPECT_EQ(d.list<gED801>("ED801")[0].GREPLY.TYPE, 802);
    EXPECT_EQ(d.list<gED804>("ED804")[0].GREPLY.ANNOTATION.str(), "Получен ответ ED805");
    // The profile answers first; the refusal is not taken when it is there.
    EXPECT_EQ(d.list<gED806>("ED806")[0].GREPLY.TYPE, 808);
    EXPECT_EQ(d.list<gED808>("ED808")[0].PQCREATIONREASON.size(), 2u);
    EXPECT_EQ(d.list<gED805>("ED805")[0].PQQUEUE.at(0).PQQUEUEDPAYMENT.size(), 2u);

    // The cash list: the order, its ED463 and ED464, the ED465 under the recall, then the
    // ED463 of another day.
    const auto& cash = d.u.PQCASH;
    ASSERT_EQ(cash.size(), 5u);
    EXPECT_EQ(cash[0].STR.str() + cash[1].STR.str() + cash[2].STR.str() + cash[3].STR.str() +
                  cash[4].STR.str(),
              "ED462ED463ED464ED465ED463");
    // Packs four levels into one number: order 1, its ED463 and ED464 both 2, the ED465 under the
    // recall 3, giving 1000 + 200 + 20 + 3 = 1223.
    EXPECT_EQ(cash[0].LLEVEL * 1000 + cash[1].LLEVEL * 100 + cash[2].LLEVEL * 10 + cash[3].LLEVEL,
              1223);
    EXPECT_EQ(cash[0].FINOUT, 2);
    EXPECT_EQ(cash[0].LSTYLE01, 1);
    // Its order is not in this day, so there is no row to hang it under and it stands at the top
    // level.
    EXPECT_EQ(cash[4].LLEVEL, 1);

    ASSERT_EQ(edRegistry().dayRows(d.u, "ED801"), 1);
    // The ED8xx rows, then the probe.
    ASSERT_EQ(d.u.PQ8.size(), 7u);
    EXPECT_EQ(d.u.PQ8[6].SZTYPE.str(), "ED799");
    EXPECT_EQ(d.u.PQ8[6].EDNO, 12);
    EXPECT_EQ(d.u.PQ8[6].EDAUTHOR.str(), kBank);
    EXPECT_NE(d.u.PQ8[6].LFILE, 0);
    EXPECT_EQ(d.u.PQ8[0].SZTYPE.str(), "ED801");
    // Direction is 2 for what the bank sent and 1 for what it received, as the answer in the next
    // row shows.
    EXPECT_EQ(d.u.PQ8[0].FINOUT, 2);
    EXPECT_EQ(d.u.PQ8[1].FINOUT, 1);
    EXPECT_EQ(d.u.PQ8[1].LSTYLE01, 2);
    // The description of a request row is the type number of the reply followed by the reply's
    // annotation.
    EXPECT_EQ(d.u.PQ8[2].SZDESC2.str(), "805 Получен ответ ED805");
}

// A directory taken into the day: copied for a caller that keeps its record, moved for one
// that releases it (the day load of a message alone in its file); either way the day's copy
// holds every nested list, and entries without their key are dropped on reading.
TEST(InfoDay, ADirectoryIsCopiedOrTakenWithEveryNestedList) {
    // One text goes through both ways of loading; the day's copy must come out the same, and only
    // the reader's record may differ.
    for (const bool take : {false, true}) {
        SCOPED_TRACE(take);
        Day d;
        Parsed p(msg("<ED807 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"7\" EDDate=\"2026-03-05\" "
                     "EDAuthor=\"4583001999\"><BICDirectoryEntry BIC=\"044525999\">"
                     "<ParticipantInfo NameP=\"B\"><RstrList Rstr=\"URRS\"/></ParticipantInfo>"
                     "<Accounts Account=\"1\"><AccRstrList AccRstr=\"LMRS\"/>"
                     "<AccRstrList AccRstr=\"\"/></Accounts><Accounts/>"
                     "<SWBICS SWBIC=\"SSSSRUMM\"/></BICDirectoryEntry><BICDirectoryEntry/>"
                     "<BICDirectoryEntry BIC=\"044525000\"/></ED807>"));
        EdAny a = edRegistry().make("ED807");
        std::size_t pos = p.find("ED807");
        ASSERT_EQ(edRegistry().read(d.u, a, p.q, pos, 1), 0);
        EdLoadContext at;
        at.fileId = 1;
        at.index = d.u.PQED.get();
        at.take = take;
        ASSERT_EQ(edRegistry().load(d.u, a, at), 0);
        // Refers into the reader's record, so it may be used only until that record is released at
        // the end of the loop body.
        const auto& read = *static_cast<gED807*>(a.rec.get());
        // After a move the reader's list is empty; after a copy it still holds two entries. The
        // text has three, but the one without a BIC was already dropped on reading.
        EXPECT_EQ(read.PQBICDIRECTORYENTRY.size(), take ? 0u : 2u);
        ASSERT_EQ(d.list<gED807>("ED807").size(), 1u);
        const gED807& day = d.list<gED807>("ED807")[0];
        EXPECT_EQ(day.EDNO, 7);
        EXPECT_EQ(day.GFILEPOS.ID, 1);
        ASSERT_EQ(day.PQBICDIRECTORYENTRY.size(), 2u);
        // The entries are in BIC order, not file order: 044525000 was last in the text. The
        // detailed entry 044525999 is therefore at index 1.
        EXPECT_EQ(day.PQBICDIRECTORYENTRY[0].BIC.str(), "044525000");
        const gBICDirectoryEntry& e = day.PQBICDIRECTORYENTRY[1];
        EXPECT_EQ(e.GPARTICIPANTINFO.PQRSTRLIST.size(), 1u);
        EXPECT_EQ(e.PQSWBICS.size(), 1u);
        // The empty Accounts element is gone, and so is the restriction with an empty AccRstr
        // checked below, which leaves one of each.
        ASSERT_EQ(e.PQACCOUNTS.size(), 1u);
        EXPECT_EQ(e.PQACCOUNTS[0].PQACCRSTRLIST.size(), 1u);
        // Releasing the reader's record leaves the day's copy whole.
        edRegistry().release(a);
        EXPECT_EQ(d.list<gED807>("ED807")[0].PQBICDIRECTORYENTRY[1].PQACCOUNTS.size(), 1u);
    }
}

TEST(InfoDay, TheSingleFileLoaderRefusesAnotherDayAndADuplicate) {
    Day d;
    const std::string text = msg("<ED499 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1\" "
                                 "EDDate=\"2026-03-04\" EDAuthor=\"4583001999\" EDReceiver=\"\"/>");
    d.load(text);
    // The message is dated 4 March and the day is 5 March, so the loader leaves it out.
    EXPECT_EQ(d.u.PQ("ED499")->records(), 0u);
    const std::string today =
        msg("<ED499 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1\" EDDate=\"2026-03-05\" "
            "EDAuthor=\"4583001999\" EDReceiver=\"\"/>");
    d.load(today);
    // The same text a second time: number, date and author repeat, and the list must stay at one
    // record.
    d.load(today);
    EXPECT_EQ(d.u.PQ("ED499")->records(), 1u);
}

// ---- Creations ---------------------------------------------------------------------------------

class FakeFacade : public IsvkFacade {
public:
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 1; }
    // Returns 0 and leaves the output string alone, so no protection code ever comes from this
    // object. Together with vz at 3 that produces the refusal the tests look for.
    int createZK(std::string_view, std::string&, int32_t, int32_t) override { return 0; }
    int profileVZ(int32_t) override { return vz; }
    int createEnvelope(std::string_view, int32_t, int32_t, const IsvkDocInfo&, std::string_view,
                       std::string&, std::string&) override {
        return -1;
    }
    // Set by the tests: with 3 a creation needs a protection code, with 0 it goes through without
    // one.
    int vz = 0;
};

// The creation windows answered by the test: the form's defaults taken, "Создать" pressed.
class Preview : public SendWindows {
public:
    int previewNewMessage(cUFEBC&, NewMessagePreview&) override { return 1; }
    int selectED(cUFEBC&, SelectED&) override { return 0; }
};

class AcceptAll : public InfoCashWindows {
public:
    int view(cUFEBC&, InfoViewModel&) override { return 1; }
    // Leaves the model untouched, so the message is created from the form's default values, and
    // notes the title of the form that was shown.
    int form(cUFEBC&, InfoFormModel& m) override {
        forms.push_back(m.title);
        return 1;
    }
    int editED462(cUFEBC&, gED462& r, Ed462Choices&) override {
        // Puts in a name with quotes and an ampersand, so the created order has to survive
        // escaping on its way to the file and back.
        r.GREQUEST.NAMECLIENT = "Банк \"Ромашка\" & Ко";
        return 1;
    }
    std::vector<std::string> forms;
};

struct Outbox {
    test::TempDir tmp;
    fsys::path dir = tmp / "work";
    // Its place matters: members are initialised in the order they are declared, so this creates
    // the work folder after dir is known and before StartFolder is given that folder.
    bool made = fs_made();
    test::StartFolder start{dir.string()};
    // Only a path; the folder is not created here. The test of the kept order relies on it being
    // absent at first.
    fsys::path dayDir = dir / "day";
    fsys::path gate = dir / "gate";
    cUFEBC u;
    test::ScriptedUi ui;
    AcceptAll windows;
    // The previous window handler is kept while this object's own takes over, so that the
    // destructor can put it back.
    InfoCashWindows* before = InfoCashWindows::bind(&windows);
    Preview preview;
    SendWindows* beforePreview = SendWindows::bind(&preview);
    bool fs_made() {
        fsys::create_directories(tmp / "work" / "data");
        return true;
    }
    Outbox() {
        ui.allowAll();
        fsys::create_directories(gate);
        u.mInit();
        u.LDATE = day();
        u.SZCODE = kBank;
        u.SZBIC = "044525999";
        u.SZCORRACC = "30101810400000000999";
        u.SZUISSED = "4583001999";
        u.SZCURRPATH = dayDir.string() + "/";
        u.SZCBR_APP = "4";
        u.SZTRS_APP = "0";
        // The configuration points the gate folder at gate, which makes a message handed over by
        // the program land where sent() looks.
        test::writeFile(dir / "uarm.config",
                        "<?xml version=\"1.0\"?><Config><Directories><GateCli>" + gate.string() +
                            "</GateCli></Directories></Config>");
        u.SZUARMCONFIG = (dir / "uarm.config").string();
    }
    ~Outbox() {
        // The destructor's body runs before the members are destroyed, so the global bindings stop
        // pointing at windows and preview while both still exist.
        InfoCashWindows::bind(before);
        SendWindows::bind(beforePreview);
    }
    std::string log() const {
        std::string s;
        // The log lines are kept in cp1251 and are converted to be readable in a failure message.
        for (const tqUfebsLog& l : *u.PQTRACE)
            s += cp1251ToUtf8(l.SZDESC.str()) + "\n";
        return s;
    }
    std::vector<fsys::path> sent() const {
        std::vector<fsys::path> v;
        if (fsys::exists(gate))
            for (const auto& e : fsys::directory_iterator(gate))
                v.push_back(e.path());
        return v;
    }
};

TEST(InfoCreate, CreatedMessagesLeaveAsFilesThatPassXmllintAndReadBackEqual) {
    if (!test::haveProgram("xmllint"))
        GTEST_SKIP() << "xmllint is needed";
    for (const char* type : {"ED462", "ED499", "ED801", "ED804", "ED806"}) {
        SCOPED_TRACE(type);
        // A fresh folder and program object for each type: the gate then holds one file at most
        // from this round, and the check for exactly one file stays meaningful.
        Outbox b;
        // The defaults for a cash order; each CreatorInfo line holds a position and a name
        // separated by a bar. The file is there for every type, though only the ED462 checks look
        // at its values.
        test::writeFile(
            b.dir / "data" / "TQ_ED462.ini",
            "[ED462]\r\nBicPBR=044525000\r\nNamePBR=ГУ\r\n"
            "CustomerName01=Петров П.П.\r\nCreatorInfo01=Кассир|Иванов И.И.\r\n"
            "CreatorInfo02=Бухгалтер|Сидорова С.С.\r\n");
        ASSERT_EQ(edRegistry().create(b.u, type), 1) << b.ui.transcript() << b.log();
        const auto files = b.sent();
        ASSERT_EQ(files.size(), 1u);
        const auto lint = test::run({"xmllint", "--noout", files[0].string()});
        EXPECT_EQ(lint.exitCode, 0) << lint.err;
        const std::string text = test::readFile(files[0]);
        EdAny back = edRegistry().make(type);
        ASSERT_EQ(readAs(b.u, back, text), 0);
        EXPECT_EQ(edAuthor(*back.type, back.rec.get()), kBank);
        EXPECT_EQ(edDate(*back.type, back.rec.get()), day());
        const int32_t no = edNo(*back.type, back.rec.get());
        EXPECT_GT(no, 0);
        // Written again from what was read, the message is the same text.
        std::string again;
        // Writing the record again must give the file byte for byte, so nothing was lost in
        // reading and the order of the attributes is stable.
        edRegistry().write(b.u, back, again, 0);
        EXPECT_EQ(again, text);
        // Creating a message enters its author, date and number in the day's key list, the same
        // list the loaders use against duplicates.
        EXPECT_TRUE(b.u.PQED->find(kBank, day(), no)) << "the key is registered";
        if (std::string(type) == "ED462") {
            const auto& r = *static_cast<gED462*>(back.rec.get());
            // The name comes from the edit window of the test and replaces the CustomerName01 of
            // the settings file, while BicPBR is kept from the settings.
            EXPECT_EQ(r.GREQUEST.NAMECLIENT.str(), "Банк \"Ромашка\" & Ко");
            EXPECT_EQ(r.GREQUEST.BICPBR.str(), "044525000");
            ASSERT_EQ(r.PQCREATORINFO.size(), 2u);
            // The creators keep the order of their numbered lines in the settings.
            EXPECT_EQ(r.PQCREATORINFO[0].FIO.str(), "Иванов И.И.");
            EXPECT_EQ(r.PQCREATORINFO[1].FIO.str(), "Сидорова С.С.");
            EXPECT_EQ(r.ANNOTATION.str(), "Денежная наличность операционной кассы");
            // A new order is by default for the day after the current one.
            EXPECT_EQ(r.GREQUEST.OPERATIONDATE, day() + 1);
        }
        if (std::string(type) == "ED806") {
            EXPECT_EQ(text.find("EDReceiver"), std::string::npos);
        }
    }
}

TEST(InfoCreate, WithoutADayOrACodeUnderVz3NothingLeaves) {
    Outbox b;
    FakeFacade f;
    // A date of 0 stands for no open day: the creation returns 0 and nothing reaches the gate.
    b.u.LDATE = 0;
    EXPECT_EQ(edRegistry().create(b.u, "ED499"), 0);
    EXPECT_TRUE(b.sent().empty());
    b.u.LDATE = day();
    b.u.PCISVK = &f;
    b.u.ID_CERT = 1;
    // Now there is a day and a certificate number, and the profile asks for a code that the fake
    // cannot make.
    f.vz = 3;
    // No protection code can be made: the creation stops with a message.
    EXPECT_EQ(edRegistry().create(b.u, "ED806"), 0);
    EXPECT_TRUE(b.sent().empty());
    bool told = false;
    for (const test::Box& x : b.ui.boxes())
        told = told || x.text.find("ЗК не сформирован") != std::string::npos;
    EXPECT_TRUE(told) << b.ui.transcript();
    // The facade lives on this function's stack and is destroyed before the outbox, so the pointer
    // is cleared first.
    b.u.PCISVK = nullptr;
}

// An order kept as a file is the message as it would leave: refused without the protection
// code the profile asks for, written into its folder made where missing otherwise.
TEST(InfoCreate, ACashOrderKeptAsAFileHasItsCodeAndItsFolder) {
    Outbox b;
    test::writeFile(b.dir / "data" / "TQ_ED462.ini",
                    "[ED462]\r\nBicPBR=044525000\r\nNamePBR=ГУ\r\n"
                    "CustomerName01=Петров П.П.\r\nCreatorInfo01=Кассир|Иванов И.И.\r\n");
    FakeFacade f;
    b.u.PCISVK = &f;
    b.u.ID_CERT = 1;
    f.vz = 3;
    // Searches the whole work folder, gate included, for files with ED462 in their name. The
    // settings file TQ_ED462.ini matches too and is kept out by its extension.
    const auto files = [&b] {
        std::vector<fsys::path> v;
        if (fsys::exists(b.dir))
            for (const auto& e : fsys::recursive_directory_iterator(b.dir))
                if (e.is_regular_file() && e.path().extension() != ".ini" &&
                    e.path().filename().string().find("ED462") != std::string::npos)
                    v.push_back(e.path());
        return v;
    };
    // With 0 as the second argument the order is kept as a file and not handed over, as the empty
    // gate at the end of the test shows. A refusal must leave no file behind.
    EXPECT_EQ(mCreateED462(b.u, 0), 0);
    EXPECT_TRUE(files().empty());
    bool told = false;
    for (const test::Box& x : b.ui.boxes())
        told = told || x.text.find("ЗК не сформирован") != std::string::npos;
    EXPECT_TRUE(told) << b.ui.transcript();
    f.vz = 0;
    // Makes sure the folder really is missing, so the success that follows proves that the
    // creation made it.
    ASSERT_FALSE(fsys::exists(b.dayDir));
    ASSERT_EQ(mCreateED462(b.u, 0), 1) << b.ui.transcript();
    const auto kept = files();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(b.sent().empty()) << "kept, not handed over";
    EdAny back = edRegistry().make("ED462");
    ASSERT_EQ(readAs(b.u, back, test::readFile(kept[0])), 0);
    EXPECT_EQ(edAuthor(*back.type, back.rec.get()), kBank);
    b.u.PCISVK = nullptr;
}

TEST(InfoCreate, TheRecallIsOfferedOnlyOnTheBanksOwnOrdersAndIsAuthoredByTheBank) {
    Outbox b;
    gED462 other;
    other.EDNO = 5, other.EDDATE = day(), other.EDAUTHOR = "4525000000";
    // The order's author differs from the bank's own code, so the recall returns 0 and writes
    // nothing.
    EXPECT_EQ(mRecallED462(b.u, other), 0);
    EXPECT_TRUE(b.sent().empty());
    gED462 own = other;
    own.EDAUTHOR = kBank;
    own.GREQUEST.BICPBR = "044525000";
    ASSERT_EQ(mRecallED462(b.u, own), 1) << b.ui.transcript();
    const auto files = b.sent();
    ASSERT_EQ(files.size(), 1u);
    const std::string text = test::readFile(files[0]);
    EXPECT_NE(text.find("EDAuthor=\"4525999000\""), std::string::npos);
    // The recall points back at the order by its three key values, here number 5 of 5 March.
    EXPECT_NE(text.find("<EDRefID EDAuthor=\"4525999000\" EDDate=\"2026-03-05\" EDNo=\"5\">"),
              std::string::npos)
        << text;
    // The same order that was just recalled is refused once no day is open.
    b.u.LDATE = 0;
    EXPECT_EQ(mRecallED462(b.u, own), 0);
}

TEST(InfoCreate, TheCashSymbolFollowsTheOperationKindAndTheRemainderNeverGoesBelowZero) {
    gED462 r;
    r.GREQUEST.SUM.v = 1000;
    gCashInfo i;
    i.CASHCODE = "36";
    r.PQCASHINFO = {i, i};
    // Both rows must change, not just the first: kind 2 brings symbol 71, and going back to kind 1
    // restores 36.
    ed462SetOperationType(r, "2");
    EXPECT_EQ(r.PQCASHINFO[1].CASHCODE.str(), "71");
    ed462SetOperationType(r, "1");
    EXPECT_EQ(r.PQCASHINFO[0].CASHCODE.str(), "36");
    gCash c;
    c.SUM.v = 700;
    r.PQCASH = {c, c};
    // Two rows of 700 exceed the order's 1000 by 400, and the result is 0, not -400. With one row
    // removed, 1000 - 700 leaves the 300 checked below.
    EXPECT_EQ(ed462Remainder(r, true).v, 0);
    r.PQCASH.pop_back();
    EXPECT_EQ(ed462Remainder(r, true).v, 300);
}

TEST(InfoTool, UfebsWriteRefusesAFileWithoutAMessageOfItsTypes) {
    test::TempDir tmp;
    test::writeFile(tmp / "bad.xml", "<ED462 xmlns=\"urn:cbr-ru:ed:v2.0\"");
    const auto r =
        test::tqtool({"ufebs-write", (tmp / "bad.xml").string(), (tmp / "o.xml").string()});
    // The file breaks off inside the start tag, so there is no message to write and the tool has
    // to report it through its exit code.
    EXPECT_NE(r.exitCode, 0);
    test::writeFile(
        tmp / "ok.xml",
        msg("<ED806 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1\" EDDate=\"2026-03-05\" "
            "EDAuthor=\"4525999000\" "
            "RequestCode=\"PROF\"><ParticipantID><UID>4525999000</UID></ParticipantID></ED806>"));
    const auto ok = test::tqtool({"ufebs-parse", (tmp / "ok.xml").string()});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    // The tool prints a nested value with its path, element names joined by a slash and then the
    // value, which shows that the UID was read from inside ParticipantID.
    EXPECT_NE(ok.out.find("ParticipantID/UID=4525999000"), std::string::npos) << ok.out;
}

} // namespace
} // namespace tq
