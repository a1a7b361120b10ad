/*
 * Renders receipt XML as plain lines of name and value, children and attributes indented under
 * their element. One call writes to a separate string, one replaces the text in place, and one
 * narrows an archive receipt to a single message. All three take a size limit and return the XML
 * reader's error when the text breaks off, after rendering what could be read.
 */
#include "common/xml.h"
#include "exchange/core/exd.h"

#include <gtest/gtest.h>

#include <string>

namespace tq::test {
namespace {

TEST(ReceiptText, RendersElementsAndAttributesAsIndentedLines) {
    cEXD exd;
    std::string out;
    // Neither the XML declaration nor the version attribute gets a line, and the entity is decoded
    // to a plain ampersand.
    exd.mXMLBuff2TextEx("<?xml version=\"1.0\"?><a kod=\"5\" version=\"2\"><b>x &amp; y</b></a>",
                        out, 1000, 0);
    EXPECT_EQ(out, "a: \r\n kod: 5\r\n b: x & y\r\n");
    // The first line with its line end is exactly five characters, so the limit leaves no room for
    // the next.
    exd.mXMLBuff2TextEx("<a><b>x</b></a>", out, 5, 0);
    EXPECT_EQ(out, "a: \r\n");
}

TEST(ReceiptText, ResultNotesOnlyWithKind21) {
    cEXD exd;
    std::string out;
    exd.mXMLBuff2TextEx("<K><REZ_ES>0</REZ_ES><REZ_FV>1</REZ_FV></K>", out, 1000, 21);
    EXPECT_EQ(out, "K: \r\n REZ_ES: 0 (электронное сообщение и все вложения приняты) \r\n"
                   " REZ_FV: 1 (файл вложения НЕ ПРИНЯТ) \r\n");
    exd.mXMLBuff2TextEx("<K><REZ_ES>0</REZ_ES></K>", out, 1000, 0);
    EXPECT_EQ(out, "K: \r\n REZ_ES: 0\r\n");
}

TEST(ReceiptText, InPlaceRenderingBlankTextAndCut) {
    cEXD exd;
    // Blank text has nothing to render and comes back unchanged instead of empty.
    std::string t = "   ";
    exd.mXMLBuff2Text(t, 100);
    EXPECT_EQ(t, "   ");
    t = "<a b=\"1\" c=\"2\" d=\"3\"/>"; // the rendering is cut at the caller's size
    std::string full;
    exd.mXMLBuff2TextEx(t, full, 1000, -1);
    std::string small = t;
    exd.mXMLBuff2Text(small, 6);
    EXPECT_EQ(small, full.substr(0, 6));
    // The result may be longer than the source: four characters become five, so the string has to
    // grow in place.
    std::string tiny = "<a/>";
    exd.mXMLBuff2Text(tiny, 100);
    EXPECT_EQ(tiny, "a: \r\n");
}

TEST(ReceiptText, ArchiveReceiptForOneMessage) {
    cEXD exd;
    std::string t = "<KV><ARH>x.arj</ARH><R><RECID>1</RECID><NAME_ES>f1.xml</NAME_ES></R>"
                    "<R><RECID>2</RECID><NAME_ES>f2.xml</NAME_ES><REZ>0</REZ></R></KV>";
    // Both R headings remain, but only the block with the wanted name shows its fields. Its RECID
    // gets no line of its own and appears in brackets after NAME_ES.
    exd.mXMLArhKvt2Text(t, 120000, "f2.xml");
    EXPECT_EQ(t, "ARH: x.arj\r\nR: \r\nR: \r\n NAME_ES (2): f2.xml\r\n REZ: 0\r\n");
}

// A receipt cut short is rendered as far as it reads, with the reader's error line, and the
// call fails; a whole one still returns 0.
TEST(ReceiptText, CutReceiptsFail) {
    cEXD exd;
    std::string out;
    EXPECT_EQ(exd.mXMLBuff2TextEx("<K><REZ_ES>0</REZ_ES></K>", out, 1000, 21), 0);
    // Only the closing tag of K is missing, yet the call fails; the lines already rendered are
    // kept.
    EXPECT_EQ(exd.mXMLBuff2TextEx("<K><REZ_ES>0</REZ_ES>", out, 1000, 21), cXML::kErrOpenElement);
    EXPECT_EQ(out.rfind("K: \r\n REZ_ES: 0 (электронное", 0), 0u) << out;
    EXPECT_NE(out.find(" #error: "), std::string::npos) << out;
    std::string t = "<a><b>x</b>";
    EXPECT_EQ(exd.mXMLBuff2Text(t, 1000), cXML::kErrOpenElement);
    // The text ends inside the value of REZ, after the name has been matched, so the message can
    // still be identified in the output.
    t = "<KV><R><RECID>2</RECID><NAME_ES>f2.xml</NAME_ES><REZ>0";
    EXPECT_EQ(exd.mXMLArhKvt2Text(t, 120000, "f2.xml"), cXML::kErrOpenElement);
    EXPECT_EQ(t.rfind("R: \r\n NAME_ES (2): f2.xml\r\n", 0), 0u) << t;
}

} // namespace
} // namespace tq::test
