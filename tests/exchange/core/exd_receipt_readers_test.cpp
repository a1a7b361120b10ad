/*
 * Feeds XML receipt texts to three readers and checks what lands in the target structure, what is
 * refused and what the caller is told. A reader takes the exchange object, the text and a target;
 * it returns 0 when the text was read and a negative code when it is damaged, in which case the
 * target keeps what it had. The later tests cover the text helpers behind stored receipts:
 * splitting marked pieces, and turning bar pairs back into line ends. The last one joins the two
 * sides by saving receipts through the journal and reading a range of them back with the bars
 * undone.
 */
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_readers.h"
#include "journal_fixture.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <string>

namespace tq::test {
namespace {

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";

TEST(ReceiptReaders, MessageReceiptWithAttributeCountAndTwoErrors) {
    cEXD exd;
    tqKvtXml g;
    // A value left by an earlier read has to give way to the one in the text.
    g.ES = "stale";
    std::string xml = kDecl +
                      "<KVIT><REGN>1234</REGN><ES>a.xml</ES><SIZE_ES>1500</SIZE_ES>"
                      "<DATE_ES>26.03.2019</DATE_ES><TIME_ES>14:05:30</TIME_ES>"
                      "<OPER>Op</OPER><ERRORS_ES nRec=\"2\">"
                      "<ERR><KOD_ERR>c0</KOD_ERR><RecId>1</RecId><KOD_ERR>c1</KOD_ERR>"
                      "<NAM_ERR>t1</NAM_ERR></ERR>"
                      "<ERR><RECID>2</RECID><KOD_ERR>c2</KOD_ERR><NAM_ERR>t2</NAM_ERR></ERR>"
                      "</ERRORS_ES></KVIT>";
    // In the first ERR the code c0 stands before RecId, when no row is chosen yet, so it is lost;
    // c1 comes after it and goes to row 0. The tag is accepted both as RecId and as RECID.
    EXPECT_EQ(mParse_KVT_ES_Contact(exd, g, xml), 0);
    EXPECT_EQ(g.REGN.str(), "1234");
    EXPECT_EQ(g.ES.str(), "a.xml");
    EXPECT_EQ(g.LSIZE_ES, 1500);
    EXPECT_EQ(g.LDATE_ES, dateFromYmd(2019, 3, 26));
    EXPECT_EQ(g.LTIME_ES, clockFromHms(14, 5, 30));
    EXPECT_EQ(g.OPER_KVT.str(), "Op");
    // The count is taken from the nRec attribute here; the next test gives it as an element.
    EXPECT_EQ(g.ERRORRECS, 2);
    EXPECT_EQ(g.GERRORREC[0].RECID, 1);
    EXPECT_EQ(g.GERRORREC[0].KOD_ERR.str(), "c1");
    EXPECT_EQ(g.GERRORREC[1].NAM_ERR.str(), "t2");
    // Code and text of the rows are joined, each followed by a space, so the result ends with one.
    EXPECT_EQ(g.SZALLERR.str(), "c1 t1 c2 t2 ");
}

TEST(ReceiptReaders, MessageReceiptRowsOutsideOneToSixteenChangeNothing) {
    cEXD exd;
    std::string rows;
    // RECID n fills index n - 1 of sixteen rows, so 1 and 16 are the edges that fit, while 0 and
    // 17 fall just outside.
    for (int i : {0, 1, 16, 17})
        rows += "<E><RECID>" + std::to_string(i) + "</RECID><KOD_ERR>k" + std::to_string(i) +
                "</KOD_ERR></E>";
    tqKvtXml g;
    mParse_KVT_ES_Contact(exd, g, "<K><ERRORS_ES><nRec>3</nRec>" + rows + "</ERRORS_ES></K>");
    // The stated nRec wins over the four rows really present.
    EXPECT_EQ(g.ERRORRECS, 3);
    EXPECT_EQ(g.GERRORREC[0].KOD_ERR.str(), "k1");
    EXPECT_EQ(g.GERRORREC[15].KOD_ERR.str(), "k16");
    // A row that is out of range also leaves no trace in the joined text.
    EXPECT_EQ(g.SZALLERR.str(), "k1 k16 ");
}

TEST(ReceiptReaders, ArchiveReceiptFillsRowsByRecId) {
    cEXD exd;
    std::string rows;
    for (int i = 0; i <= 17; ++i)
        rows += "<R><RecId>" + std::to_string(i) + "</RecId><KOD_ERR>k" + std::to_string(i) +
                "</KOD_ERR><NAM_ERR>n</NAM_ERR></R>";
    tqKvtArh g;
    // The text has no OPER, so the empty value checked below shows that this reader clears the
    // target first.
    g.OPER = "stale";
    EXPECT_EQ(mParse_KVT_ARH(exd,
                   "<A><REGN>12</REGN><ARH>x.arj</ARH><nRec>17</nRec><DATE_KVIT>01.02.2024"
                   "</DATE_KVIT><TIME_KVIT>10:20:30</TIME_KVIT>" +
                       rows + "</A>",
                   g), 0);
    EXPECT_EQ(g.ARH.str(), "x.arj");
    EXPECT_EQ(g.NREC.str(), "17");
    EXPECT_EQ(g.OPER.str(), "");
    EXPECT_EQ(g.LDATE_KVIT, dateFromYmd(2024, 2, 1));
    EXPECT_EQ(g.LTIME_KVIT, clockFromHms(10, 20, 30));
    // RECID is kept as text in an archive receipt, unlike the number in a message receipt, hence
    // the comparison with a string.
    for (int i = 1; i <= 16; ++i) {
        EXPECT_EQ(g.GERR_REC[i - 1].RECID.str(), std::to_string(i));
        EXPECT_EQ(g.GERR_REC[i - 1].KOD_ERR.str(), "k" + std::to_string(i));
    }
}

TEST(ReceiptReaders, TerritorialNoticeResultAndTimes) {
    cEXD exd;
    struct Case {
        std::string rez;
        // Only the exact lower-case word gives 1; a capital letter or a leading negation gives -1.
        int32_t fok;
    } cases[] = {{"принят", 1}, {"Принят", -1}, {"не принят", -1}};
    for (const auto& c : cases) {
        tqUvXml g;
        // Unlike the archive reader, this one keeps fields the text doesn't mention, so both
        // presets must survive.
        g.SZOKUD_ = "kept";
        g.OPER = "kept";
        mParse_KVT_TU_ARH(exd,
                          kDecl + "<uv><rez_arh>" + c.rez +
                              "</rez_arh><DATE_ARH>05.06.2024</DATE_ARH>"
                              "<TIME_ARH>07:08:09</TIME_ARH><TIME_UV>10:11:12</TIME_UV>"
                              "<DATE_UV>13.06.2024</DATE_UV></uv>",
                          g);
        EXPECT_EQ(g.FOK_, c.fok) << c.rez;
        // Date and time are joined into one run of digits: 05.06.2024 and 07:08:09 give
        // 20240605070809.
        EXPECT_EQ(g.SZDTMF_.str(), "20240605070809");
        EXPECT_EQ(g.SZDTMR_.str(), "20240613"); // the date after the time overwrites
        EXPECT_EQ(g.SZOKUD_.str(), "kept");
        EXPECT_EQ(g.OPER.str(), "kept");
        // The time still has its own field, even though the joined text lost it to the date that
        // followed.
        EXPECT_EQ(g.LTIME_UV, clockFromHms(10, 11, 12));
    }
}

TEST(ReceiptReaders, HostileTextsReadNothingAndDoNotCrash) {
    cEXD exd;
    tqKvtXml g;
    // A run of opening brackets never forms an element; the reader must return an error for it
    // rather than exhaust the stack.
    std::string deep(100000, '<');
    EXPECT_LT(mParse_KVT_ES_Contact(exd, g, deep), 0);
    // None of the three values can be stored: the size exceeds 32 bits, February has no 31st, and
    // the name is far too long. The text itself is well formed, so the code is the one for bad
    // values.
    EXPECT_EQ(mParse_KVT_ES_Contact(exd, g,
                                    "<K><SIZE_ES>99999999999999999999</SIZE_ES><DATE_ES>31.02.2024"
                                    "</DATE_ES><ES>" +
                                        std::string(5000, 'x') + "</ES></K>"),
              kReceiptBadValue);
    EXPECT_EQ(g.LSIZE_ES, 0);
    EXPECT_EQ(g.ES.str(), "");
}

struct ReceiptReadersLog : JournalFixture {};

TEST_F(ReceiptReadersLog, DamagedTextsAndLongValuesFailAndAreReported) {
    std::string deep;
    // Three hundred elements are opened and none is closed. REGN stands complete before them and
    // is still not stored, so a caller never sees a half-read receipt.
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    tqKvtXml m;
    EXPECT_LT(mParse_KVT_ES_Contact(*exd, m, "<K><REGN>1</REGN>" + deep), 0);
    EXPECT_EQ(m.REGN.str(), "");
    tqKvtArh a;
    EXPECT_LT(mParse_KVT_ARH(*exd, "<A><ARH>x</ARH><!-- open", a), 0);
    EXPECT_EQ(a.ARH.str(), "");
    tqUvXml u;
    // For the notice, keeping the target means the old archive name stays, although a new one was
    // read before the damage.
    u.ARH = "old.arj";
    EXPECT_LT(mParse_KVT_TU_ARH(*exd, "<U><ARH>new.arj</ARH>" + deep, u), 0);
    EXPECT_EQ(u.ARH.str(), "old.arj");

    std::string why;
    // The optional last argument receives the reason, which names the field, its limit of 63 and
    // the 70 characters received.
    EXPECT_EQ(mParse_KVT_ES_Contact(*exd, m, "<K><ES>" + std::string(70, 'e') + "</ES></K>", &why),
              kReceiptBadValue);
    EXPECT_EQ(m.ES.str(), "");
    EXPECT_EQ(why.rfind("ES: не более 63 знаков, получено 70.", 0), 0u) << why;
    // A refusal does not spoil the target: the same structure takes a good text next.
    EXPECT_EQ(mParse_KVT_TU_ARH(*exd, "<U><ARH>a.arj</ARH></U>", u), 0);
    bool logged = false;
    // Earlier refusals may have logged lines too, so every line is looked at for the one carrying
    // this reason.
    for (const tqLog& l : exd->logLines())
        logged |= l.SZSTR.str() == "mParse_KVT_ES_Contact: квитанция отвергнута: " + why;
    EXPECT_TRUE(logged);
}

TEST(MarkedValues, SplitsIntoNamedPieces) {
    Queue<tqMarkedValue> q;
    // Text before the first marker is dropped. A name runs from the marker to the line end, and
    // its body to the next marker; the last body loses its trailing blanks, while the first keeps
    // its line end.
    mParseMarkedValues("x!?:first.txt\r\nbody one\r\n!?:second.txt\r\nbody two   ", q);
    ASSERT_EQ(q.records(), 2u);
    EXPECT_EQ(q.get(1)->SZFN.str(), "first.txt");
    EXPECT_EQ(q.get(1)->SZBUFF, "body one\r\n");
    EXPECT_EQ(q.get(2)->SZFN.str(), "second.txt");
    EXPECT_EQ(q.get(2)->SZBUFF, "body two");

    // A marker without a line end has no complete name and yields no piece. One record, not three,
    // shows that the queue is emptied before it is filled.
    mParseMarkedValues("!?:a\r\nA\r\n!?:no line end", q);
    ASSERT_EQ(q.records(), 1u);
    EXPECT_EQ(q.get(1)->SZBUFF, "A\r\n");

    mParseMarkedValues("no marker", q);
    EXPECT_TRUE(q.empty());
}

TEST(MarkedValues, UnescapeTurnsPairsIntoLineEnds) {
    // Pairs are taken from the left, so three bars become a line end and one remaining bar, and a
    // single bar stays as it is.
    std::string t = "a||b|||c|";
    mUnescapeKVTText(t);
    EXPECT_EQ(t, "a\r\nb\r\n|c|");
}

// Undone while copied, a stored text reads as undone in place, whatever its bars.
TEST(MarkedValues, UnescapeWhileCopyingMatchesUnescapeInPlace) {
    // The text with zero bytes is given an explicit length, since otherwise it would end at its
    // first byte.
    for (const std::string& stored :
         {std::string(), std::string("|"), std::string("||"), std::string("|||"),
          std::string("||||"), std::string("a||b|||c|"), std::string("|x||y|"),
          std::string("no bars at all"), std::string("end||"), std::string("\0||\0", 4),
          std::string(300, '|') + "tail" + std::string(5, '|')}) {
        std::string inPlace = stored;
        mUnescapeKVTText(inPlace);
        // A pair of bars becomes two characters, so the copy is exactly as long as the stored
        // text. The filler would show up at a position left unwritten.
        std::string copied(stored.size(), '#');
        mUnescapeKVTTextTo(stored, copied.data());
        EXPECT_EQ(copied, inPlace) << stored;
    }
}

using ReceiptRange = JournalFixture;

TEST_F(ReceiptRange, FillsTheReceiptsOfSentRecordsInRange) {
    int32_t s[4];
    for (int i = 0; i < 4; ++i)
        s[i] = exd->journal().mAdd_EXDSent_Short(1, 0, 0, "", "", "", "", "");
    exd->journal().mSaveKVTFileInDB_Short(s[0], 1, "zero", "k0.xml");
    exd->journal().mSaveKVTFileInDB_Short(s[1], 1, "one||two", "k1.xml");
    exd->journal().mSaveKVTFileInDB_Short(s[2], 2, "three", "k2.xml");
    exd->journal().mSaveKVTFileInDB_Short(s[3], 1, "four", "k3.xml");
    Queue<tqKvtText> q;
    // This leftover entry must be gone after the fill, as the count of two shows.
    q.add(tqKvtText{});
    ASSERT_EQ(exd->journal().mFill_qKVT_BySentRange(s[1], s[2], 5, q), 0);
    ASSERT_EQ(q.records(), 2u);
    EXPECT_EQ(q.get(1)->ID_Sent, s[1]);
    // The 5 passed above bounds the text: "one||two" is left with "one" and its line end, five
    // characters, and "three" fits exactly.
    EXPECT_EQ(q.get(1)->szText.str(), "one\r\n");
    EXPECT_EQ(q.get(2)->ID_Sent, s[2]);
    EXPECT_EQ(q.get(2)->lTypeKVT, 2);
    EXPECT_EQ(q.get(2)->szText.str(), "three");
}

} // namespace
} // namespace tq::test
