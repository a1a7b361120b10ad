#include "common/xml.h"
#include "common/xml_gen.h"
#include "platform/fs.h"
#include "support/bound_windows.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace {

using tq::cXML;
using tq::tqXML;
using tq::tqXMLEntry;
using tq::XmlKind;

// Entries from position `from` on as "level E|- prefix:name=data", joined by " | ".
std::string dump(const tqXML& q, std::size_t from = 3) {
    std::string out;
    for (std::size_t p = from; p <= q.records(); ++p) {
        const auto e = q[p];
        if (!out.empty())
            out += " | ";
        out += std::to_string(e.LEVEL()) + (e.LTYPE() ? " E " : " - ");
        if (!e.SZPREFIX().empty())
            out += std::string(e.SZPREFIX()) + ":";
        out += std::string(e.STR()) + "=" + std::string(e.DATA());
    }
    return out;
}

std::string parse(const std::string& text, cXML* with = nullptr) {
    cXML own;
    cXML& x = with ? *with : own;
    x.mInit();
    tqXML q;
    x.mBuff2XML(q, "R", text, "f.xml");
    return dump(q);
}

TEST(XmlParse, RootFileAndOrderOfEntries) {
    cXML x;
    x.mInit();
    tqXML q;
    EXPECT_EQ(x.mBuff2XML(q, "R", "<a x='1'><b>t</b></a>", "c:\\d\\f.xml"), 0);
    ASSERT_EQ(q.records(), 5u);
    EXPECT_EQ(q[1].STR(), "R");
    EXPECT_EQ(q[1].LEVEL(), 1);
    EXPECT_EQ(q[2].STR(), "f.xml");
    EXPECT_EQ(q[2].DATA(), "c:\\d\\f.xml");
    EXPECT_EQ(q[2].LEVEL(), 2);
    EXPECT_EQ(q[2].LFLAG(), 0);
    EXPECT_EQ(dump(q), "3 E a= | 4 - x=1 | 4 E b=t");
    EXPECT_EQ(q[3].LSTYLE1(), 1);
    EXPECT_EQ(q[3].LSTYLE2(), 1);
    EXPECT_EQ(q[4].LSTYLE1(), 0);

    // A file name without a folder leaves the file entry's name empty.
    x.mBuff2XML(q, "R", "<a/>", "plain.xml");
    EXPECT_EQ(q[2].STR(), "");
    EXPECT_EQ(q[2].DATA(), "plain.xml");
}

// The scan's results on well-formed and malformed input alike.
TEST(XmlParse, Cases) {
    const std::string longName(200, 'N');
    struct Case {
        std::string text, want;
    } cases[] = {
        {"<a n=\"1\"><n>2</n></a>", "3 E a= | 4 - n=1 | 4 E n=2"},
        {"<ed:ED101 xmlns:ed='urn:x'></ed:ED101>", "3 E ed:ED101= | 4 - ed:xmlns=urn:x"},
        {"<a xmlns=\"urn:d\" p:b=\"v\"/>", "3 E a= | 4 - xmlns=urn:d | 4 - p:b=v"},
        {"<a/>", "3 E a="},
        {"<a></a>", "3 E a="},
        {"<a>x<b/>y</a>", "3 E a= | 4 E b="},
        {"<a>t</b>", "3 E a=t"},
        {"<a>\n</a>", "3 E a=\n"},
        {"<a>  t  </a>", "3 E a=  t  "},
        {"<a>&lt;&#1040;</a>", "3 E a=&lt;&#1040;"},
        {"<?xml version='1.0' encoding='windows-1251'?><a/>",
         "3 - xml= | 4 - version=1.0 | 4 - encoding=windows-1251 | 3 E a="},
        {"<!-- a-b --><a/>", "3 - Comment=ab | 3 E a="},
        {"<!--x-->", "3 - Comment=x"},
        {"<!--\r\n\tline\r\n-->", "3 - Comment=line"},
        {"<!DOCTYPE d --><a/>", "3 - Comment=DOCTYPE d | 3 E a="},
        {"<![CDATA[<x>]]>", "3 - CDATA=<x>"},
        {"<a><![CDATA[1]]><!--c--><b/></a>", "3 E a= | 4 - CDATA=1 | 4 - Comment=c | 4 E b="},
        {"<e a='x' b=\"x\" c= \"x\" d='y\"z'/>",
         "3 E e= | 4 - a=x | 4 - b=x | 4 - c= x | 4 - d=y\"z"},
        {"<e a b=\"1\"/>", "3 E e= | 4 - ab=1"},
        {"<" + longName + " k=\"v\"/>", "3 E " + longName.substr(0, 127) + "= | 4 - k=v"},
        {"<a:b:c/>", "3 E a:b:c="},
        {"<r><a/><b/></r>", "3 E r= | 4 E a= | 4 E b="},
        {"<<a/>", ""},
        {"<?pi?><a/>", "3 E a="},
        {"<?pi k=\"v\"?>", "3 - pi= | 4 - k=v"},
        {"<r><?p a=\"1\"?></r>", "3 E r= | 4 - p= | 5 - a=1"},
        {"\xEF\xBB\xBF<a/>", "3 E a="},
        {"text before <a/> after", "3 E a="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.text), c.want) << c.text;
        cXML x;
        tqXML q;
        EXPECT_EQ(x.mBuff2XML(q, "R", c.text, "f"), 0) << c.text;
    }

    // The traced scan walks byte by byte; it must read the same entries.
    tq::test::TempDir dir;
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    for (const Case& c : cases) {
        cXML x;
        x.mInit();
        x.FLOG = 1;
        EXPECT_EQ(parse(c.text, &x), c.want) << "traced: " << c.text;
    }
    std::filesystem::current_path(cwd);
}

TEST(XmlParse, CdataWithoutEndOrWithBadHeadIsReported) {
    tq::test::ScriptedUi ui;
    ui.on("Ошибка разбора XML", "Конечный тэг CDATA не найден: ]]>", tq::BtnOk, 1);
    ui.on("Ошибка разбора XML", "CDATA - BAD [CDATX[", tq::BtnOk, 1);
    cXML x;
    x.mInit();
    EXPECT_EQ(parse("<a><![CDATA[xx<b/>", &x),
              "3 E a= | 4 - #error=Конечный тэг CDATA не найден: ]]>");
    EXPECT_EQ(x.PQXMLERROR->records(), 1u);
    EXPECT_EQ(parse("<![CDATX[abc]]><a/>"), "3 - CDATA=abc | 3 E a=");
    EXPECT_EQ(ui.boxes().size(), 2u);
}

// A "<!" or "<?" construct that the text ends inside swallows the rest of the document: the
// entries read so far stay, and an error entry and an error line say that the queue is cut.
TEST(XmlParse, TextEndingInsideAConstructIsReported) {
    struct Case {
        std::string text, before;
        int errorLevel;
    };
    const Case cases[] = {
        {"<!DOCTYPE d><a/>", "", 3},
        {"<a><!-- open <b/>", "3 E a=", 4},
        {"<?xml version='1.0'", "3 - xml= | 4 - version=1.0", 3},
        {"<?xml", "", 3},
        {"<r><b/><!DOCTYPE", "3 E r= | 4 E b=", 4},
        {"<?php echo 1; <a/>", "3 - php=", 3},
    };
    for (const Case& c : cases) {
        cXML x;
        x.mInit();
        tqXML q;
        EXPECT_EQ(x.mBuff2XML(q, "R", c.text, "f"), cXML::kErrOpenConstruct) << c.text;
        ASSERT_GE(q.records(), 3u) << c.text;
        const auto last = q[q.records()];
        EXPECT_EQ(last.STR(), "#error") << c.text;
        EXPECT_EQ(last.kind(), XmlKind::Error) << c.text;
        EXPECT_EQ(last.LEVEL(), c.errorLevel) << c.text;
        std::string before = dump(q);
        before = before.substr(0, before.rfind("#error"));
        EXPECT_EQ(before, c.before.empty()
                              ? std::string(std::to_string(c.errorLevel) + " - ")
                              : c.before + " | " + std::to_string(c.errorLevel) + " - ")
            << c.text;
        ASSERT_TRUE(x.PQXMLERROR) << c.text;
        EXPECT_EQ(x.PQXMLERROR->records(), 1u) << c.text;
    }
}

// A document cut short is never read as a whole one: the entries read so far stay, and an
// error entry, an error line and the result say that the queue is cut.
TEST(XmlParse, TruncatedDocumentsAreReported) {
    struct Case {
        const char* what;
        std::string text, before;
        int errorLevel, rc;
    };
    const int open = cXML::kErrOpenElement;
    const Case cases[] = {
        {"inside a start tag", "<r><a x=\"1\"", "3 E r= | 4 E a= | 5 - x=1", 5, open},
        {"inside a name", "<r><ab", "3 E r= | 4 E ab=", 5, open},
        {"before the start tag's end", "<r/", "3 E r=", 4, open},
        {"inside an attribute value", "<r><a x=\"op", "3 E r= | 4 E a= | 5 - x=op", 5, open},
        {"after an attribute name", "<r a", "3 E r=", 4, open},
        {"inside a text", "<r><a>tex", "3 E r= | 4 E a=", 5, open},
        {"inside an end tag", "<r><a>t</a", "3 E r= | 4 E a=t", 5, open},
        {"after an inner end tag", "<r><a>t</a>", "3 E r= | 4 E a=t", 4, open},
        {"root end missing", "<r><a/><b>u</b>\r\n", "3 E r= | 4 E a= | 4 E b=u", 4, open},
        {"root end cut", "<r><a/></r", "3 E r= | 4 E a=", 4, open},
        {"a start tag's first byte", "<r><a/><", "3 E r= | 4 E a=", 4, open},
        {"after the declaration", "<?xml version='1.0'?><r>",
         "3 - xml= | 4 - version=1.0 | 3 E r=", 4, open},
        {"instruction inside, container open", "<r><a><?p?></a>", "3 E r= | 4 E a=", 4, open},
        {"stray end tag before the root", "</x a=\"1\"><b/>", "3 - xa=1 | 3 E b=", 3, open},
        {"a lone \"<\" after the root", "<r/><", "3 E r=", 3, cXML::kErrOpenConstruct},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int traced = 0; traced < 2; ++traced) {
            // The traced scan walks byte by byte; it must end the same way.
            tq::test::TempDir dir;
            const std::string start = tq::fs::startFolder();
            tq::fs::setStartFolder(dir.str());
            cXML x;
            x.mInit();
            x.FLOG = traced;
            tqXML q;
            EXPECT_EQ(x.mBuff2XML(q, "R", c.text, "f"), c.rc) << c.text;
            tq::fs::setStartFolder(start);
            ASSERT_TRUE(x.PQXMLERROR);
            ASSERT_EQ(x.PQXMLERROR->records(), 1u) << c.text;
            if (traced) {
                EXPECT_NE(tq::test::readFile(dir / "XML.log").find((*x.PQXMLERROR)[1].DESC.str()),
                          std::string::npos);
            }
            ASSERT_GE(q.records(), 3u) << c.text;
            const auto last = q[q.records()];
            EXPECT_EQ(last.kind(), XmlKind::Error) << c.text;
            EXPECT_EQ(last.STR(), "#error") << c.text;
            EXPECT_EQ(last.LEVEL(), c.errorLevel) << c.text;
            std::string before = dump(q);
            before = before.substr(0, before.rfind(" | "));
            EXPECT_EQ(before, c.before) << c.text;
        }
    }

    // Every cut of a whole document from its first element on fails; the whole one, with
    // blanks, a comment or stray text after its outermost element, does not.
    const std::string doc =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<r a=\"1\"><!-- c --><b x='2'>t</b>"
        "<c/><![CDATA[z]]><?p k=\"v\"?><d>u</d>\r\n</r>";
    const std::size_t root = doc.find("<r");
    tq::test::ScriptedUi ui;
    ui.on("Ошибка разбора XML", "mXML_ProcessingCDATA", tq::BtnOk); // a CDATA section cut short is also shown
    for (std::size_t n = root + 1; n < doc.size(); ++n) {
        cXML x;
        tqXML q;
        const int rc = x.mBuff2XML(q, "R", std::string_view(doc).substr(0, n), "f");
        EXPECT_LT(rc, 0) << doc.substr(0, n);
        EXPECT_EQ(q[q.records()].kind(), XmlKind::Error) << doc.substr(0, n);
    }
    for (const std::string tail : {"", "\r\n", "<!-- end -->", " stray text"}) {
        cXML x;
        tqXML q;
        EXPECT_EQ(x.mBuff2XML(q, "R", doc + tail, "f"), 0) << tail;
        EXPECT_TRUE(!x.PQXMLERROR || x.PQXMLERROR->records() == 0) << tail;
    }
}

// An attribute value longer than the 254 characters DATA keeps has its place in the source,
// as a long element text does; one that fits has none.
TEST(XmlParse, LongAttributeValuesKeepTheirPlace) {
    const std::string v300(300, 'v'), v254(254, 'w');
    const std::string text = "<a l=\"" + v300 + "\" s='" + v254 + "'/>";
    cXML x;
    tqXML q;
    ASSERT_EQ(x.mBuff2XML(q, "R", text, "f"), 0);
    ASSERT_EQ(q.records(), 5u);
    EXPECT_EQ(q[4].DATA(), v300.substr(0, 254));
    EXPECT_EQ(q[4].POS1(), text.find('v') + 1);
    EXPECT_EQ(q[4].POS2(), text.find('v') + 300);
    EXPECT_EQ(q[4].LEN(), 0u);
    EXPECT_EQ(q[4].PTR(), nullptr);
    EXPECT_EQ(q[5].DATA(), v254);
    EXPECT_EQ(q[5].POS1(), 0u);
    EXPECT_EQ(q[5].POS2(), 0u);
}

// Where the reader asks for long texts, a long attribute value is kept whole (converted from
// UTF-8 like a long element text); a value past the cap ends the parse instead of being cut.
TEST(XmlParse, LongAttributeValuesStayWholeUpToTheirCap) {
    const std::string v1600 = std::string(1599, 'v') + "Z";
    cXML x;
    x.FXML = 1;
    {
        tqXML q;
        ASSERT_EQ(x.mBuff2XML(q, "R", "<a l=\"" + v1600 + "\" s='short'/>", "f"), 0);
        ASSERT_EQ(q.records(), 5u);
        EXPECT_EQ(q[4].value(), v1600);
        EXPECT_EQ(q[4].DATA(), v1600.substr(0, 254));
        EXPECT_EQ(q[4].LEN(), 1600u);
        EXPECT_EQ(q[5].value(), "short");
    }
    {
        // "Я" is two bytes in UTF-8 and one in the program's code page.
        std::string ya;
        for (int i = 0; i < 300; ++i)
            ya += "\xD0\xAF";
        tqXML q;
        ASSERT_EQ(x.mBuff2XML(q, "R",
                              "<?xml version=\"1.0\" encoding=\"utf-8\"?><a l=\"" + ya + "\"/>",
                              "f"),
                  0);
        const std::size_t a = q.find("l");
        ASSERT_NE(a, 0u);
        EXPECT_EQ(q[a].value(), std::string(300, '\xDF'));
    }
    {
        tqXML q;
        const std::string huge((std::size_t(1) << 20) + 1, 'h');
        EXPECT_NE(x.mBuff2XML(q, "R", "<a l=\"" + huge + "\"><b/></a>", "f"), 0);
        EXPECT_EQ(q.find("b"), 0u); // nothing after the value was read
    }
}

// The test-support tool fails a document whose queue is cut, and a file it cannot read.
TEST(XmlParse, TheToolFailsACutDocument) {
    tq::test::TempDir dir;
    tq::test::writeFile(dir / "cut.xml", "<a><!DOCTYPE x><b/></a>");
    tq::test::writeFile(dir / "ok.xml", "<?xml version=\"1.0\"?><a><!-- c --><b/></a>");
    auto cut = tq::test::tqtool({"xmldump", (dir / "cut.xml").string()});
    EXPECT_NE(cut.exitCode, 0);
    EXPECT_NE(cut.err.find("DOCTYPE"), std::string::npos) << cut.err;
    // Read on past damage, the declaration swallows the rest of the text.
    auto lax = tq::test::tqtool({"xmldump", "--lax", (dir / "cut.xml").string()});
    EXPECT_NE(lax.exitCode, 0);
    EXPECT_NE(lax.err.find("Текст кончился"), std::string::npos) << lax.err;
    tq::test::writeFile(dir / "short.xml", "<?xml version=\"1.0\"?><a><b>x</b>");
    auto cutShort = tq::test::tqtool({"xmldump", (dir / "short.xml").string()});
    EXPECT_NE(cutShort.exitCode, 0);
    EXPECT_NE(cutShort.err.find("Документ оборван"), std::string::npos) << cutShort.err;
    EXPECT_EQ(tq::test::tqtool({"xmldump", (dir / "ok.xml").string()}).exitCode, 0);
    // A section never closed and nesting past the limit end the parse in an error: shown, and
    // the tool fails.
    tq::test::writeFile(dir / "cdata.xml", "<?xml version=\"1.0\"?><a><![CDATA[x</a>");
    auto cdata = tq::test::tqtool({"xmldump", (dir / "cdata.xml").string()});
    EXPECT_NE(cdata.exitCode, 0);
    EXPECT_NE(cdata.err.find("CDATA"), std::string::npos) << cdata.err;
    std::string deep;
    for (int k = 0; k < 2000; ++k)
        deep += "<a>";
    tq::test::writeFile(dir / "deep.xml", deep);
    auto tooDeep = tq::test::tqtool({"xmldump", (dir / "deep.xml").string()});
    EXPECT_NE(tooDeep.exitCode, 0);
    EXPECT_NE(tooDeep.err.find("xmldump: "), std::string::npos) << tooDeep.err;
    EXPECT_NE(tq::test::tqtool({"xmldump", (dir / "none.xml").string()}).exitCode, 0);
}

// An instruction whose content is not pseudo-attributes keeps it as its DATA and the scan
// goes on behind the "?>".
TEST(XmlParse, InstructionWithFreeContentKeepsItAsData) {
    struct Case {
        std::string text, want;
    };
    const Case cases[] = {
        {"<?php echo 1; ?><a/>", "3 - php=echo 1; | 3 E a="},
        {"<?pi x?><a>t</a>", "3 - pi=x | 3 E a=t"},
        {"<?pi a=\"1?><b/>", "3 - pi=a=\"1 | 3 E b="},
        {"<?xml-stylesheet type=\"text/xsl\" href='a.xsl'?><a/>",
         "3 - xml-stylesheet= | 4 - type=text/xsl | 4 - href=a.xsl | 3 E a="},
        {"<?pi  ?><a/>", "3 - pi= | 3 E a="},
    };
    for (const Case& c : cases) {
        cXML x;
        x.mInit();
        tqXML q;
        EXPECT_EQ(x.mBuff2XML(q, "R", c.text, "f"), 0) << c.text;
        EXPECT_EQ(dump(q), c.want) << c.text;
        EXPECT_TRUE(!x.PQXMLERROR || x.PQXMLERROR->records() == 0) << c.text;
    }
}

// An instruction in an element's content ends at its "?>" as one at the top does: the
// elements after it stay its container's children, whatever the instruction holds.
TEST(XmlParse, InstructionInContentEndsAtItsClose) {
    struct Case {
        std::string text, want;
    };
    const Case cases[] = {
        {"<P><ED101 EDNo=\"1\"/><?pi x?><ED101 EDNo=\"2\"/></P>",
         "3 E P= | 4 E ED101= | 5 - EDNo=1 | 4 - pi=x | 4 E ED101= | 5 - EDNo=2"},
        {"<r><?pi?><b/></r>", "3 E r= | 4 E b="},
        {"<r><?pi k=\"v\"?><b>t</b></r>", "3 E r= | 4 - pi= | 5 - k=v | 4 E b=t"},
        {"<r><b>t</b><?pi a=\"1?><c/></r>", "3 E r= | 4 E b=t | 4 - pi=a=\"1 | 4 E c="},
        {"<r><a><?x-y z?></a><b/></r>", "3 E r= | 4 E a= | 5 - x-y=z | 4 E b="},
    };
    for (const Case& c : cases) {
        for (int traced = 0; traced < 2; ++traced) {
            tq::test::TempDir dir;
            tq::test::StartFolder start(dir.str());
            cXML x;
            x.mInit();
            x.FLOG = traced;
            tqXML q;
            EXPECT_EQ(x.mBuff2XML(q, "R", c.text, "f"), 0) << c.text;
            EXPECT_EQ(dump(q), c.want) << c.text;
            EXPECT_TRUE(!x.PQXMLERROR || x.PQXMLERROR->records() == 0) << c.text;
        }
    }
}

// The strict reader (FSTRICT) ends the parse at an end tag that names another element and at
// bytes that are not UTF-8 in a UTF-8 document; the lax one reads both as before. The UTF-8
// mark before a declaration of another encoding ends any parse.
TEST(XmlParse, StrictEndTagsAndEncodings) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* what;
        std::string text;
        int strictRc, laxRc;
        const char* error; // a part of the error line
    };
    const int tag = cXML::kErrEndTag, enc = cXML::kErrEncoding;
    const Case cases[] = {
        {"matching end tags", "<a><b>t</b><c></c ></a>", 0, 0, ""},
        {"prefixed names", "<ed:a><ed:b>t</ed:b></ed:a>", 0, 0, ""},
        {"text element closed by another", "<a><b>t</c></a>", tag, 0, "</c>"},
        {"element closed by another", "<ED101><b/></ED102>", tag, 0, "<ED101>"},
        {"case differs", "<a>t</A>", tag, 0, "</A>"},
        {"stray bytes in the end tag", "<a>t</a x>", tag, 0, "</a x>"},
        {"valid UTF-8", "<?xml version='1.0' encoding='utf-8'?><a>\xD0\xAF</a>", 0, 0, ""},
        {"byte FF in UTF-8", "<?xml version='1.0' encoding='utf-8'?><a>\xFF\xFE</a>", enc, 0,
         "utf-8"},
        {"overlong form", "<?xml version='1.0' encoding='UTF-8'?><a>\xC0\xAF</a>", enc, 0, "utf-8"},
        {"sequence cut by the end", "<?xml version='1.0' encoding='utf-8'?><a/>\xD0", enc, 0, "utf-8"},
        {"surrogate", "<?xml version='1.0' encoding='utf-8'?><a>\xED\xA0\x80</a>", enc, 0, "utf-8"},
        {"windows-1251 bytes as declared", "<?xml version='1.0' encoding='windows-1251'?><a>\xFF</a>", 0, 0, ""},
        {"mark and UTF-8", bom + "<?xml version='1.0' encoding='utf-8'?><a>\xD0\xAF</a>", 0, 0, ""},
        {"mark and windows-1251", bom + "<?xml version='1.0' encoding='windows-1251'?><a/>", enc,
         enc, "windows-1251"},
        {"mark and an attribute named encoding", bom + "<a encoding='base64'>QQ==</a>", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int strict = 0; strict < 2; ++strict) {
            cXML x;
            x.mInit();
            x.FSTRICT = strict;
            tqXML q;
            const int rc = x.mBuff2XML(q, "R", c.text, "f");
            const int want = strict ? c.strictRc : c.laxRc;
            EXPECT_EQ(rc, want) << strict;
            if (want == 0)
                continue;
            EXPECT_EQ(q[q.records()].kind(), XmlKind::Error);
            ASSERT_TRUE(x.PQXMLERROR);
            ASSERT_EQ(x.PQXMLERROR->records(), 1u);
            EXPECT_NE((*x.PQXMLERROR)[1].DESC.str().find(c.error), std::string::npos)
                << (*x.PQXMLERROR)[1].DESC.str();
        }
    }
    // The mark alone makes the text UTF-8; an encoding preset by the owner is checked as well.
    EXPECT_EQ(parse(bom + "<a>\xD0\xAF</a>"), "3 E a=Я");
    cXML x;
    x.mInit();
    x.FSTRICT = 1;
    x.SZENCODING = "utf-8";
    tqXML q;
    EXPECT_EQ(x.mBuff2XML(q, "R", "<a>\xE0</a>", "f"), cXML::kErrEncoding);
}

// To the strict reader a whole document holds one element: a second root, text outside
// it, an end tag that closes nothing, a "<" that begins no name, a document type declaration
// and a text with no element end the parse with the position; the lax reader reads on. A
// loader's run of elements (mXML_FindNextTag) may hold several; xmllint judges alike.
TEST(XmlParse, StrictDocumentsHoldOneRootAndNoDeclarations) {
    const std::string decl = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
    const int bad = cXML::kErrForbidden;
    struct Case {
        const char* what;
        std::string text;
        int strictRc;
        const char* error;
    };
    const Case cases[] = {
        {"one root, comments and instructions beside it",
         decl + "\r\n<!-- c -->\n<a><b/></a>\r\n<?pi x?><!-- d -->\n", 0, ""},
        {"a second root", decl + "<a/><b/>", bad, "Второй корневой элемент, позиция 50"},
        {"text before the root", decl + "x<a/>", bad, "Текст перед корневым элементом"},
        {"a document cut at its head", "ment>t</element></a>", bad, "Текст перед корневым"},
        {"text after the root", decl + "<a/>x", bad, "Текст после корневого элемента"},
        {"an end tag that closes nothing", decl + "<a/></a>", bad, "Конечный тэг без начального"},
        {"a \"<\" beginning no name", decl + "<a/>< b/>", bad, "вне разметки"},
        {"DOCTYPE", decl + "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", bad,
         "Объявление DOCTYPE не допускается, позиция 46"},
        {"DOCTYPE inside the root", decl + "<a><!DOCTYPE a><b/></a>", bad, "DOCTYPE"},
        {"an entity declaration", decl + "<a><!ENTITY e \"x\"></a>", bad, "не допускается"},
        {"no element", decl + "\r\n", cXML::kErrOpenElement, "нет ни одного элемента"},
        {"empty", "", cXML::kErrOpenElement, "нет ни одного элемента"},
        {"an undefined entity", decl + "<a>&nope;</a>", bad, "&nope;"},
    };
    const bool lint = tq::test::haveProgram("xmllint");
    tq::test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cXML x;
        x.mInit();
        x.FSTRICT = 1;
        tqXML q;
        EXPECT_EQ(x.mBuff2XML(q, "R", c.text, "f"), c.strictRc);
        if (c.strictRc != 0) {
            EXPECT_EQ(q[q.records()].kind(), XmlKind::Error);
            ASSERT_TRUE(x.PQXMLERROR && x.PQXMLERROR->records() == 1u);
            EXPECT_NE((*x.PQXMLERROR)[1].DESC.str().find(c.error), std::string::npos)
                << (*x.PQXMLERROR)[1].DESC.str();
        }
        // A file reads the same.
        tq::test::writeFile(dir / "d.xml", c.text);
        cXML y;
        y.FSTRICT = 1;
        tqXML fq;
        EXPECT_EQ(y.mXML_NextFile(fq, (dir / "d.xml").string()), c.strictRc);
        if (lint) {
            EXPECT_EQ(tq::test::run({"xmllint", "--noout", "--nonet", (dir / "d.xml").string()})
                              .exitCode == 0,
                      c.strictRc == 0 || std::string_view(c.what) == "DOCTYPE");
        }
        // The lax reader reads on past a second root, text outside it and an unknown entity.
        cXML lax;
        lax.FSTRICT = 0;
        tqXML lq;
        if (std::string_view(c.what).find("DOCTYPE") == std::string_view::npos &&
            std::string_view(c.what).find("declaration") == std::string_view::npos &&
            std::string_view(c.what).find("end tag") == std::string_view::npos &&
            std::string_view(c.what).find("no name") == std::string_view::npos &&
            std::string_view(c.what).find("cut") == std::string_view::npos) {
            EXPECT_EQ(lax.mBuff2XML(lq, "R", c.text, "f"), 0);
        }
    }
    // The tag walk holds a text to one root unless its caller says it is a run of elements.
    cXML x;
    x.FSTRICT = 1;
    tqXML q;
    std::size_t i = 0;
    EXPECT_EQ(x.mXML_FindNextTag(q, "<a/><b/>", 2, i, false), 0);
    EXPECT_NE(q.find("b"), 0u);
    tqXML one;
    i = 0;
    EXPECT_EQ(x.mXML_FindNextTag(one, "<a/><b/>", 2, i), cXML::kErrForbidden);
}

// xmldump fails a document whose end tag does not close its element, and shows the error entry.
TEST(XmlParse, TheToolFailsAMismatchedEndTag) {
    tq::test::TempDir dir;
    tq::test::writeFile(dir / "m.xml", "<?xml version=\"1.0\"?><a><b>x</c></a>");
    const auto r = tq::test::tqtool({"xmldump", (dir / "m.xml").string()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.out.find("#error"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("xmldump: "), std::string::npos) << r.err;
}

// What XML 1.0 forbids ends a strict parse, raw or as a character reference, and xmllint
// judges each document the same way: well-formed ones read, the others are refused.
TEST(XmlParse, StrictReaderRefusesWhatXmllintRefuses) {
    const bool lint = tq::test::haveProgram("xmllint");
    const std::string decl = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
    struct Case {
        const char* what;
        std::string text;
        bool wellFormed;
        const char* error; // a part of the error line of a refused one
    };
    const Case cases[] = {
        {"plain", decl + "<a b=\"044525225\">t</a>", true, ""},
        {"tab, CR and LF, raw and as references",
         decl + "<a b=\"x\ty&#9;&#10;&#13;\">1\t2\r\n3&#9;&#xA;</a>", true, ""},
        {"the five entities", decl + "<a b=\"&lt;&gt;&amp;&quot;&apos;\">&lt;&amp;</a>", true, ""},
        {"raw NUL in an attribute",
         decl + std::string("<a b=\"0445\0"
                            "25225\"/>",
                            19),
         false, "символ 0"},
        {"raw vertical tab in an attribute", decl + "<a b=\"x\x0By\"/>", false, "символ 11"},
        {"raw 0x1E in text", decl + "<a>x\x1Ey</a>", false, "символ 30"},
        {"raw control in a comment", decl + "<a><!-- \x01 --></a>", false, "символ 1"},
        {"reference to NUL", decl + "<a b=\"x&#0;\"/>", false, "&#0;"},
        {"reference to vertical tab", decl + "<a b=\"x&#11;\"/>", false, "&#11;"},
        {"hex reference to 0x1E in text", decl + "<a>x&#x1E;</a>", false, "&#x1E;"},
        {"reference past Unicode", decl + "<a>&#x110000;</a>", false, "&#x110000;"},
        {"reference to a surrogate", decl + "<a>&#xD800;</a>", false, "&#xD800;"},
        {"reference without its end", decl + "<a b=\"&#65\"/>", false, "&#65"},
        {"bare ampersand", decl + "<a>A & B</a>", false, "&"},
        {"undeclared entity", decl + "<a>&nbsp;</a>", false, "&nbsp;"},
        {"duplicate attribute", decl + "<a BIC=\"1\" BIC=\"2\"/>", false, "BIC"},
        {"attribute without quotes", decl + "<a b=1/>", false, "кавычках"},
        {"less-than in an attribute", decl + "<a b=\"x<y\"/>", false, "<"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-nonsense\"?><a/>", false,
         "x-nonsense"},
        {"utf-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>\xD0\xAF</a>", true, ""},
        {"U+FFFE in utf-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>\xEF\xBF\xBE</a>", false,
         "символ"},
        {"\"]]>\" in a text", decl + "<a>x]]>y</a>", false, "]]>"},
        {"\"]]>\" in text between children", decl + "<a><b/>x]]><b/></a>", false, "]]>"},
        {"\"]]\" and \">\" apart in a text", decl + "<a>x]] >y]]</a>", true, ""},
        {"\"]]>\" in an attribute", decl + "<a b=\"x]]>y\"/>", true, ""},
        {"\"]]>\" in a CDATA section's end only", decl + "<a><![CDATA[x]]]]></a>", true, ""},
        {"byte 0x98 in windows-1251", decl + "<a>x\x98y</a>", false, "152"},
        {"byte 0x98 in a windows-1251 attribute", decl + "<a b=\"\x98\"/>", false, "152"},
        {"byte 0x98 in utf-8 (the letter И)",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>\xD0\x98</a>", true, ""},
        {"a stray reference between children", decl + "<a><b/>A & B<b/></a>", false, "ссылка"},
        {"a CDATA section after the root", decl + "<a/><![CDATA[x]]>", false, "CDATA"},
        {"a CDATA section before the root", decl + "<![CDATA[x]]><a/>", false, "CDATA"},
    };
    tq::test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (lint) {
            const auto file = dir / "doc.xml";
            tq::test::writeFile(file, c.text);
            auto l = tq::test::run({"xmllint", "--noout", file.string()});
            EXPECT_EQ(l.exitCode == 0, c.wellFormed) << "xmllint: " << l.err;
        }
        cXML x;
        x.mInit();
        x.FSTRICT = 1;
        tqXML q;
        const int rc = x.mBuff2XML(q, "R", c.text, "f");
        EXPECT_EQ(rc == 0, c.wellFormed) << rc;
        if (!c.wellFormed) {
            EXPECT_EQ(q[q.records()].kind(), XmlKind::Error);
            ASSERT_TRUE(x.PQXMLERROR);
            ASSERT_GE(x.PQXMLERROR->records(), 1u);
            EXPECT_NE((*x.PQXMLERROR)[1].DESC.str().find(c.error), std::string::npos)
                << (*x.PQXMLERROR)[1].DESC.str();
        }
    }
}

// A name that is no XML name once converted ("«" is no letter) is refused on every road the scan
// takes a name by: an element's met anew or following the name before it, an attribute's read in
// bulk or by the general rule, a namespace's prefix, an instruction's target, in either encoding;
// and so it is when a lenient parse of the thread met the name first, and on a second strict
// parse, whose names are all remembered. Names that are XML names read, the same each time.
TEST(XmlParse, StrictReaderJudgesNamesOnEveryRoad) {
    const bool lint = tq::test::haveProgram("xmllint");
    const std::string decl = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    struct Case {
        const char* what;
        std::string text;
        bool read;
        bool lint; // xmllint judges it the same way
    };
    const Case cases[] = {
        {"Russian names", decl + "<\xC0\xC1 \xC2=\"1\"><\xB8/></\xC0\xC1>", true, true},
        {"Russian names in utf-8", utf8 + "<\xD0\x90 \xD0\x91=\"1\"/>", true, true},
        {"an element's", decl + "<r><a\xAB/></r>", false, true},
        {"an element's after another name", decl + "<r><b/><a\xAB/><b/><a\xAB/></r>", false, true},
        {"an element's prefix", decl + "<r><\xAB:a xmlns:\xAB=\"u\"/></r>", false, true},
        {"an attribute's", decl + "<r c=\"1\" b\xAB=\"1\"/>", false, true},
        {"an attribute's in single quotes", decl + "<r b\xAB='1'/>", false, true},
        {"an attribute's with a long value",
         decl + "<r b\xAB=\"" + std::string(300, 'v') + "\"/>", false, true},
        {"an attribute's in utf-8", utf8 + "<r b\xC2\xAB=\"1\"/>", false, true},
        {"a namespace's prefix", decl + "<r xmlns:\xAB=\"u\"/>", false, true},
        // (Refused as the tag it is, before its name is looked at.)
        {"an instruction's target", decl + "<?a\xAB x?><r/>", false, true},
        // A prefix that starts with a digit is judged with what stands before it: after "xmlns:"
        // in a declaration, ahead of the name in an element.
        {"a declared prefix of a digit first", decl + "<r xmlns:1a=\"u\"/>", true, false},
        {"an element named as a declaration", decl + "<xmlns:1a/>", false, false},
    };
    tq::test::TempDir dir;
    const auto parse = [](const std::string& text, bool strict, std::string& why) {
        cXML x;
        x.mInit();
        x.FSTRICT = strict ? 1 : 0;
        tqXML q;
        const int rc = x.mBuff2XML(q, "R", text, "f");
        why = x.PQXMLERROR && x.PQXMLERROR->records() ? (*x.PQXMLERROR)[1].DESC.str() : "";
        return rc;
    };
    for (const Case& c0 : cases) {
        SCOPED_TRACE(c0.what);
        // Blanks after the root: the names stand far enough from the end to be remembered.
        Case c = c0;
        c.text += std::string(40, ' ');
        if (lint && c.lint) {
            const auto file = dir / "doc.xml";
            tq::test::writeFile(file, c.text);
            auto l = tq::test::run({"xmllint", "--noout", file.string()});
            EXPECT_EQ(l.exitCode == 0, c.read) << "xmllint: " << l.err;
        }
        std::string why;
        for (const bool strict : {false, true, true}) {
            const int rc = parse(c.text, strict, why);
            if (!strict)
                continue;
            if (c.read) {
                EXPECT_EQ(rc, 0) << why;
            } else {
                EXPECT_EQ(rc, cXML::kErrForbidden);
                if (c.text.find("<?a") == std::string::npos)
                    EXPECT_NE(why.find("Недопустимое имя"), std::string::npos) << why;
            }
        }
    }
}

// The strict reader finds the first forbidden byte wherever it stands against the sixteen-byte
// blocks the text is looked at in, and the runs of four of them looked at together first: at
// each offset of a run, across a block border, among allowed bytes that look alike (tab, CR, LF,
// other UTF-8 sequences led by 0xEF) and as the last bytes of the text.
TEST(XmlParse, StrictReaderFindsForbiddenBytesAtEveryBlockOffset) {
    struct Case {
        const char* what;
        std::string before; // allowed bytes put ahead of the one looked for
        std::string bytes;
        bool utf8;
        bool forbidden;
    };
    const std::string nul(1, '\0');
    const Case cases[] = {
        {"control 0x01", "", "\x01", false, true},
        {"control 0x1F", "", "\x1F", true, true},
        {"NUL", "", nul, false, true},
        {"tab, CR and LF", "", "\t\r\n", true, false},
        {"DEL and space", "", "\x7F ", false, false},
        {"U+FFFE", "", "\xEF\xBF\xBE", true, true},
        {"U+FFFF", "", "\xEF\xBF\xBF", true, true},
        {"U+FFFE bytes in windows-1251", "", "\xEF\xBF\xBE", false, false},
        {"U+FEFF", "", "\xEF\xBB\xBF", true, false},
        {"U+FFFD", "", "\xEF\xBF\xBD", true, false},
        {"U+FFFF after U+FFFD", "\xEF\xBF\xBD", "\xEF\xBF\xBF", true, true},
        {"control after CR and LF", "\r\n", "\x02", true, true},
        {"control after U+FEFF", "\xEF\xBB\xBF", "\x1E", true, true},
    };
    const auto refusedAt = [](const std::string& text) -> long long {
        cXML x;
        x.mInit();
        x.FSTRICT = 1;
        tqXML q;
        const int rc = x.mBuff2XML(q, "R", text, "f");
        if (rc == 0)
            return 0;
        EXPECT_EQ(rc, cXML::kErrForbidden);
        if (!x.PQXMLERROR || x.PQXMLERROR->records() < 1)
            return -1;
        const std::string line = (*x.PQXMLERROR)[1].DESC.str();
        const std::string word = "позиция ";
        const std::size_t at = line.rfind(word);
        return at == std::string::npos ? -1 : std::stoll(line.substr(at + word.size()));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string head = std::string("<?xml version=\"1.0\" encoding=\"") +
                                 (c.utf8 ? "utf-8" : "windows-1251") + "\"?><a>";
        for (std::size_t pad = 0; pad < 80; ++pad) {
            // Inside the text of the element, then as the last bytes of the whole text.
            const std::string in = head + std::string(pad, 'x') + c.before;
            // And with a control byte after it, in the same block or a later one: the first is
            // the one named. The text is looked at for those before its encoding is known, and
            // again for what UTF-8 forbids once it is: a control byte anywhere is named first.
            const std::string later = in + c.bytes + std::string(pad % 70, 'y') + "\x01</a>";
            const bool control = static_cast<unsigned char>(c.bytes[0]) < 0x20;
            const std::string texts[] = {
                in + c.bytes + "</a>", head + "</a>" + std::string(pad, ' ') + c.before + c.bytes,
                later};
            const std::size_t ats[] = {in.size(), texts[1].size() - c.bytes.size(),
                                       c.forbidden && control ? in.size() : later.size() - 5};
            for (int k = 0; k < 3; ++k) {
                const long long got = refusedAt(texts[k]);
                if (c.forbidden || k == 2) {
                    EXPECT_EQ(got, static_cast<long long>(ats[k]) + 1) << pad << ' ' << k;
                } else if (k == 0) {
                    EXPECT_EQ(got, 0) << pad;
                }
            }
        }
    }
}

// Every byte below a blank, at every offset against the four blocks looked at together, after
// tab, CR and LF or not, in a comment, a value and a text of a single-byte document: each but those
// three is named where it stands, and a line end in the same blocks hides none.
TEST(XmlParse, StrictReaderNamesEveryControlByteAtEveryOffset) {
    const std::string decl = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
    const std::string doc = decl + "<r>\n<!--" + std::string(200, 'c') + "-->\n<a b=\"" +
                            std::string(100, 'v') + "\">\n" + std::string(100, 't') + "</a></r>\n";
    const std::size_t places[] = {doc.find("<!--") + 64, doc.find("b=\"") + 3 + 16,
                                  doc.find("\">\n") + 3 + 8};
    for (int byte = 0; byte < 0x20; ++byte)
        for (std::size_t place : places)
            for (std::size_t k = 0; k < 64; ++k) {
                const std::string before = k % 2 ? "\t\r\n" : "";
                std::string text = doc;
                text.insert(place + k, before + std::string(1, static_cast<char>(byte)));
                cXML x;
                x.mInit();
                x.FSTRICT = 1;
                tqXML q;
                const int rc = x.mBuff2XML(q, "R", text, "f");
                if (byte == '\t' || byte == '\n' || byte == '\r') {
                    ASSERT_EQ(rc, 0) << byte << ' ' << place + k;
                    continue;
                }
                ASSERT_EQ(rc, cXML::kErrForbidden) << byte << ' ' << place + k;
                const std::string line((*x.PQXMLERROR)[1].DESC.str());
                ASSERT_EQ(line.substr(line.rfind(' ') + 1),
                          std::to_string(place + k + before.size() + 1))
                    << line;
            }
}

TEST(XmlParse, LongTextsKeepTheirPlaceAndAHeapCopy) {
    cXML x;
    x.mInit();
    tqXML q;
    // 253 characters: neither positions nor a copy.
    x.FXML = 1;
    x.mBuff2XML(q, "R", "<a>" + std::string(253, 'x') + "</a>", "f");
    EXPECT_EQ(q[3].POS1(), 0u);
    EXPECT_EQ(q[3].PTR(), nullptr);
    // 254: whole in DATA, and still positions and a copy.
    x.mBuff2XML(q, "R", "<a>" + std::string(254, 'x') + "</a>", "f");
    EXPECT_EQ(q[3].DATA().size(), 254u);
    EXPECT_EQ(q[3].POS1(), 4u);
    EXPECT_EQ(q[3].POS2(), 257u);
    EXPECT_EQ(q[3].LEN(), 254u);
    ASSERT_NE(q[3].PTR(), nullptr);
    EXPECT_EQ(std::string(q[3].PTR()), std::string(254, 'x'));
    // Without FXML: positions only.
    x.FXML = 0;
    x.mBuff2XML(q, "R", "<a>" + std::string(600, 'y') + "</a>", "f");
    EXPECT_EQ(q[3].DATA(), std::string(254, 'y'));
    EXPECT_EQ(q[3].POS1(), 4u);
    EXPECT_EQ(q[3].POS2(), 603u);
    EXPECT_EQ(q[3].PTR(), nullptr);
    EXPECT_EQ(q[3].LEN(), 0u);

    // A UTF-8 document: the copy is converted, LEN counts the source bytes.
    x.FXML = 1;
    std::string ya;
    for (int k = 0; k < 300; ++k)
        ya += "\xD1\x8F"; // я in UTF-8
    x.SZENCODING = "utf-8";
    x.mBuff2XML(q, "R", "<a>" + ya + "</a>", "f");
    EXPECT_EQ(q[3].LEN(), 600u);
    EXPECT_EQ(q[3].value(), std::string(300, 'я'));
    EXPECT_EQ(q[3].DATA(), std::string(254, 'я'));
    EXPECT_EQ(q[3].PTR()[300], 0);

    // CDATA: a copy over 255 bytes whatever FXML says, never converted.
    x.FXML = 0;
    x.mBuff2XML(q, "R", "<![CDATA[" + std::string(255, 'c') + "]]>", "f");
    EXPECT_EQ(q[3].PTR(), nullptr);
    x.mBuff2XML(q, "R", "<![CDATA[" + ya + "]]>", "f");
    EXPECT_EQ(q[3].LEN(), 600u);
    EXPECT_EQ(q[3].POS1(), 10u);
    EXPECT_EQ(q[3].POS2(), 609u);
    EXPECT_EQ(q[3].value(), ya);

    EXPECT_EQ(x.mFreeQueue(q), 0);
    EXPECT_EQ(q.records(), 0u);
    EXPECT_EQ(x.mFreeQueue(q), 0);
}

TEST(XmlParse, EncodingComesFromTheOwnerForEveryParse) {
    cXML x;
    x.mInit();
    // The declaration converts the document that makes it, itself included.
    EXPECT_EQ(parse("<?xml encoding=\"UTF-8\"?><a b=\"\xD0\x90\">\xD0\xAF</a>", &x),
              "3 - xml= | 4 - encoding=UTF-8 | 3 E a=Я | 4 - b=А");
    // ... and not the next one: its CP1251 bytes stay as they are.
    EXPECT_EQ(parse("<a>\xDF\xC0</a>", &x), "3 E a=ЯА");
    EXPECT_EQ(x.SZENCODING.view(), "");
    // A name met again after an "encoding" attribute switched to UTF-8 is read anew.
    EXPECT_EQ(parse("<\xD0\xB0 encoding=\"utf-8\"><\xD0\xB0/><b/><b/></\xD0\xB0>", &x),
              "3 E Р°= | 4 - encoding=utf-8 | 4 E а= | 4 E b= | 4 E b=");
    // The owner's preset holds for every parse until the owner changes it.
    x.SZENCODING = "UTF-8";
    EXPECT_EQ(parse("<\xD0\x98\xD0\x9C\xD0\xAF>\xD0\xB0</\xD0\x98\xD0\x9C\xD0\xAF>", &x),
              "3 E ИМЯ=а");
    EXPECT_EQ(parse("<a>\xD0\xB0</a>", &x), "3 E a=а");
    // A document may still say otherwise for itself.
    EXPECT_EQ(parse("<?xml encoding=\"windows-1251\"?><a>\xE0</a>", &x),
              "3 - xml= | 4 - encoding=windows-1251 | 3 E a=а");
    // FSKIPENCODING ignores the declaration.
    x.SZENCODING = "";
    x.FSKIPENCODING = 1;
    EXPECT_EQ(parse("<?xml encoding=\"utf-8\"?><a>\xE0</a>", &x),
              "3 - xml= | 4 - encoding=utf-8 | 3 E a=а");
    // Comments and CDATA are never converted.
    x.FSKIPENCODING = 0;
    x.SZENCODING = "utf-8";
    EXPECT_EQ(parse("<!--\xD0\xB0--><![CDATA[\xD0\xB0]]>", &x),
              "3 - Comment=\xD0\xB0 | 3 - CDATA=\xD0\xB0");
}

TEST(XmlParse, NestingIsBoundedWithAnErrorEntry) {
    std::string deep;
    for (int k = 0; k < 100000; ++k)
        deep += "<a>";
    cXML x;
    x.mInit();
    tqXML q;
    // The bound holds on a small thread stack too (256 KB).
    struct Job {
        cXML* x;
        tqXML* q;
        const std::string* text;
    } job{&x, &q, &deep};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t t;
    ASSERT_EQ(pthread_create(
                  &t, &attr,
                  [](void* p) -> void* {
                      auto* j = static_cast<Job*>(p);
                      j->x->mBuff2XML(*j->q, "R", *j->text, "f");
                      return nullptr;
                  },
                  &job),
              0);
    pthread_join(t, nullptr);
    pthread_attr_destroy(&attr);
    ASSERT_EQ(q.records(), 2u + cXML::kMaxNesting + 1);
    const auto last = q[q.records()];
    EXPECT_EQ(last.STR(), "#error");
    EXPECT_EQ(last.kind(), XmlKind::Error);
    EXPECT_EQ(last.LEVEL(), 3 + cXML::kMaxNesting);
    EXPECT_EQ(x.PQXMLERROR->records(), 1u);
    // Nesting up to the bound is read whole.
    std::string ok;
    for (int k = 0; k < cXML::kMaxNesting; ++k)
        ok += "<a>";
    for (int k = 0; k < cXML::kMaxNesting; ++k)
        ok += "</a>";
    EXPECT_EQ(x.mBuff2XML(q, "R", ok, "f"), 0);
    EXPECT_EQ(q.records(), 2u + cXML::kMaxNesting);
    EXPECT_EQ(q[q.records()].STR(), "a");
}

TEST(XmlQueue, WalkingHelpers) {
    cXML x;
    x.mInit();
    tqXML q;
    x.mBuff2XML(q, "R", "<a x='1'><b><c>2</c></b><d/></a><z/>", "f");
    // 3 a, 4 x, 5 b, 6 c, 7 d, 8 z
    EXPECT_EQ(q.subtreeEnd(3), 7u);
    EXPECT_EQ(q.subtreeEnd(5), 6u);
    EXPECT_EQ(q.subtreeEnd(8), 8u);
    EXPECT_EQ(q.child(3, "d"), 7u);
    EXPECT_EQ(q.child(3, "c"), 0u);
    EXPECT_EQ(q.nextAtLevel(4, 4, q.subtreeEnd(3)), 5u);
    EXPECT_EQ(q.find("z"), 8u);
    EXPECT_FALSE(q.has(9));
    // A view may negate depths; readers compare absolute values.
    q.setLevel(3, -3);
    EXPECT_EQ(q.level(3), 3);
    EXPECT_EQ(q.subtreeEnd(3), 7u);
}

// An element's last position is found across the queue's chunks of entries (32,768 each), its
// descendants marked consumed or not, whether an entry follows the element or the queue ends.
TEST(XmlQueue, SubtreeEndAcrossChunksOfEntries) {
    cXML x;
    x.mInit();
    for (const bool followed : {true, false}) {
        std::string text = "<a>";
        for (int k = 0; k < 40000; ++k)
            text += "<b><c/></b>";
        text += followed ? "</a><z/>" : "</a>";
        tqXML q;
        x.mBuff2XML(q, "R", text, "f");
        // 3 a, then b at 4 + 2k with its c after it.
        const std::size_t last = 3 + 80000;
        ASSERT_EQ(q.records(), last + (followed ? 1 : 0));
        EXPECT_EQ(q.subtreeEnd(3), last);
        for (const std::size_t b :
             {std::size_t(4), std::size_t(32766), std::size_t(32768), std::size_t(65538), last - 1})
            EXPECT_EQ(q.subtreeEnd(b), b + 1) << b;
        EXPECT_EQ(q.subtreeEnd(last), last);
        for (std::size_t p = 4; p <= last; p += 997)
            q.setLevel(p, -q.level(p));
        EXPECT_EQ(q.subtreeEnd(3), last);
        EXPECT_EQ(q.subtreeEnd(0), 0u);
        EXPECT_EQ(q.subtreeEnd(q.records() + 1), 0u);
    }
}

// A run of entries asked of one at a time across the queue's chunks of entries: each entry's
// head as head() gives it, in order, and nothing asked past the first entry that is refused.
TEST(XmlQueue, EveryHeadAcrossChunksOfEntries) {
    cXML x;
    x.mInit();
    std::string text = "<a>";
    for (int k = 0; k < 40000; ++k)
        text += "<b><c/></b>";
    text += "</a>";
    tqXML q;
    x.mBuff2XML(q, "R", text, "f");
    const std::size_t last = q.records();
    for (std::size_t p = 4; p <= last; p += 997)
        q.setLevel(p, -q.level(p));
    struct Run {
        std::size_t from, n;
    } const runs[] = {{1, last}, {32760, 20}, {32769, 1}, {65530, 30}, {last, 1}, {7, 0}};
    for (const Run& r : runs) {
        std::vector<std::size_t> asked;
        EXPECT_TRUE(q.everyHead(r.from, r.n, [&](std::size_t k, const tqXML::Head& h) {
            const tqXML::Head want = q.head(r.from + k);
            EXPECT_EQ(h.level, want.level) << r.from + k;
            EXPECT_EQ(h.name, want.name) << r.from + k;
            EXPECT_EQ(h.kind, want.kind) << r.from + k;
            asked.push_back(k);
            return true;
        }));
        ASSERT_EQ(asked.size(), r.n) << r.from;
        for (std::size_t k = 0; k < r.n; ++k)
            EXPECT_EQ(asked[k], k);
    }
    // Refused at the first entry of the second chunk: the walk stops there.
    std::size_t count = 0;
    EXPECT_FALSE(q.everyHead(32760, 40, [&](std::size_t k, const tqXML::Head&) {
        ++count;
        return 32760 + k != 32769;
    }));
    EXPECT_EQ(count, 10u);
}

TEST(XmlQueue, StaysCompactOnALargePacket) {
    std::string text = "<PacketEPD>";
    for (int k = 0; k < 20000; ++k)
        text += "<ED101 EDNo=\"" + std::to_string(k) +
                "\" Sum=\"100\"><Payer><Name>Some payer</Name></Payer><Purpose>p</Purpose></ED101>";
    text += "</PacketEPD>";
    cXML x;
    x.mInit();
    tqXML q;
    x.mBuff2XML(q, "R", text, "f");
    EXPECT_EQ(q.records(), 3u + 20000 * 6);
    EXPECT_LT(q.memoryBytes(), 4 * text.size());
}

// A big queue stores the names and short values it meets again once and lets entries share
// them: every entry still reads back byte for byte as it was added, and changing one entry
// (its value, its name, a long value) leaves the entries that shared its text as they were.
TEST(XmlQueue, SharedNamesAndValuesReadBackAsAdded) {
    struct Row {
        XmlKind kind;
        int32_t level;
        std::string prefix, name, data;
    };
    const std::string v24(24, '7'), v25(25, '8'), v254(254, 'x');
    const std::vector<Row> table = {
        {XmlKind::Element, 2, "", "ED101", ""},
        {XmlKind::Attribute, 3, "", "EDNo", "1"},
        {XmlKind::Attribute, 3, "", "EDDate", "2026-03-05"},
        {XmlKind::Attribute, 3, "ed", "EDNo", "1"}, // same name, another prefix
        {XmlKind::Attribute, 3, "", "EDNo ", "1"},  // a trailing blank is a byte of its own
        {XmlKind::Element, 3, "", "Name", "ООО \"Ромашка\""},
        {XmlKind::Element, 3, "", "Name", "ООО \"Ромашк\""}, // a value one byte shorter
        {XmlKind::Attribute, 4, "", "Acc", v24},
        {XmlKind::Attribute, 4, "", "Acc", v25},
        {XmlKind::Element, 3, "", "Purpose", v254},
        {XmlKind::Comment, 3, "", "#comment", ""},
        {XmlKind::CData, 3, "", "", std::string("a\0b", 3)},
        {XmlKind::Element, -5, "", "Collapsed", "1"},
    };
    tqXML q;
    std::vector<Row> want;
    // Enough rounds for several text chunks: the sharing starts with the second.
    int rounds = 0;
    for (; q.memoryBytes() < (std::size_t(12) << 20); ++rounds)
        for (const Row& r : table) {
            Row w = r;
            if (rounds % 7 == 3 && r.name == "EDNo")
                w.data = std::to_string(rounds); // values met once among the shared ones
            q.add(w.kind, w.level, w.prefix, w.name, w.data);
            want.push_back(w);
        }
    // Changes to single entries of the last rounds (well past the first text chunk), after
    // the others are in.
    const std::size_t round = table.size() * static_cast<std::size_t>(rounds - 10);
    const std::size_t named = round + 2 + table.size();      // an "EDNo" entry
    const std::size_t valued = round + 6 + 2 * table.size(); // a "Name" entry
    const std::size_t longOne = round + 10;                  // a "Purpose" entry
    ASSERT_EQ(want[named - 1].name, "EDNo");
    ASSERT_EQ(want[valued - 1].name, "Name");
    ASSERT_EQ(want[longOne - 1].name, "Purpose");
    q.dropNameStart(named, 2);
    want[named - 1].name = "No";
    q.setData(valued, "ООО");
    want[valued - 1].data = "ООО";
    q.setLong(longOne, 10, 400, 0);
    q.setLflag(longOne, 1);
    ASSERT_TRUE(q.setHeap(longOne, std::string(300, 'y')));
    q.setData(longOne, "Оплата");
    want[longOne - 1].data = "Оплата";
    q.setLevel(1, 70000); // kept within the levels an entry holds
    want[0].level = 32767;

    ASSERT_EQ(q.records(), want.size());
    std::size_t wrong = 0;
    for (std::size_t p = 1; p <= want.size(); ++p) {
        const Row& w = want[p - 1];
        const bool same = q.kind(p) == w.kind && q[p].LEVEL() == w.level &&
                          q.prefix(p) == w.prefix && q.name(p) == w.name && q.data(p) == w.data;
        if (!same && ++wrong <= 3)
            ADD_FAILURE() << "entry " << p << ": " << q.prefix(p) << ":" << q.name(p) << "="
                          << q.data(p) << " level " << q[p].LEVEL();
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(q[longOne].LFLAG(), 1);
    EXPECT_EQ(q[longOne].POS2(), 400u);
    EXPECT_EQ(q[longOne].value(), std::string(300, 'y'));
    EXPECT_EQ(q[longOne + table.size()].LFLAG(), 0);
    // The names and short values met again cost the queue nothing beside its 12-byte entries:
    // a round of the table holds 409 bytes of text, 279 of them in values too long to share.
    EXPECT_LT(q.memoryBytes(), want.size() * 36 + (std::size_t(2) << 20));
    EXPECT_EQ(q.find("No"), named);
}

// Freed queues leave their chunks to later parses on any thread: a queue made of reused
// chunks reads exactly as one made of fresh memory, however the chunks changed hands.
TEST(XmlQueue, ReusedChunksCarryNothingOver) {
    // Documents of several entry chunks and several text chunks each, all different.
    auto document = [](int seed) {
        std::string t = "<PacketEPD>";
        for (int k = 0; k < 45000; ++k)
            t += "<ED101 EDNo=\"" + std::to_string(seed * 100000 + k) + "\" Sum=\"" +
                 std::to_string(k % 977) + "\"><Name>Плательщик " + std::to_string(seed) +
                 "</Name></ED101>";
        return t + "</PacketEPD>";
    };
    auto render = [](const std::string& text) {
        cXML x;
        x.mInit();
        tqXML q;
        x.mBuff2XML(q, "R", text, "f");
        std::string out = dump(q);
        x.mFreeQueue(q);
        return out;
    };
    constexpr int kThreads = 4;
    std::vector<std::string> docs, expected;
    for (int s = 0; s < kThreads; ++s) {
        docs.push_back(document(s));
        expected.push_back(render(docs.back()));
        ASSERT_NE(expected.back().find("Плательщик " + std::to_string(s)), std::string::npos);
    }
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int s = 0; s < kThreads; ++s)
        threads.emplace_back([&, s] {
            for (int round = 0; round < 4; ++round)
                wrong[s] += render(docs[s]) != expected[s];
        });
    for (auto& t : threads)
        t.join();
    for (int s = 0; s < kThreads; ++s)
        EXPECT_EQ(wrong[s], 0) << "document " << s;

    // A queue grown past the pool's limit and freed leaves no more than the limit behind.
    {
        tqXML big;
        const std::string value(tqXMLEntry::kData, 'v');
        while (big.memoryBytes() < tqXML::kPoolLimit + (std::size_t(16) << 20))
            big.add(XmlKind::Element, 1, {}, "e", value);
        EXPECT_EQ(big.data(big.records()), value);
    }
    EXPECT_LE(tqXML::pooledBytes(), tqXML::kPoolLimit);
    EXPECT_GT(tqXML::pooledBytes(), 0u);
}

TEST(XmlEntities, Decode) {
    struct Case {
        std::string in, want;
    } cases[] = {
        {"a &lt; b &amp;&amp; c", "a < b && c"},
        {"&amp;lt;", "&lt;"},
        {"&quot;&apos;&gt;", "\"'>"},
        {"&#65;&#x41;", "A&#x41;"},
        {"&#0000000065;", "A"},
        {"&#99999999999999999999;", "&#99999999999999999999;"},
        {"&#65", "&#65"},
        {"&#65 x;", "&#65 x;"},
        {"&QUOT;", "&QUOT;"},
        {"&#34;", "\""},
        {"&#192;", "\xC0"},
        // Cyrillic letters by their character numbers give their CP1251 bytes.
        {"&#1040;&#1103;&#1025;&#8470;", "АяЁ№"},
        // A character CP1251 lacks stays a reference instead of becoming another byte.
        {"&#20013;&#128512;", "&#20013;&#128512;"},
        {"x&#0;y", "xy"},
        {"&#;&", "&#;&"},
        {"no ampersand", "no ampersand"},
    };
    cXML x;
    for (const Case& c : cases) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s", c.in.c_str());
        EXPECT_EQ(x.mDecodeEntities(buf, sizeof buf), 0);
        EXPECT_EQ(std::string(buf), c.want) << c.in;
        EXPECT_EQ(cXML::decodeEntities(c.in), c.want) << c.in;
    }
}

TEST(XmlEntities, Encode) {
    cXML x;
    auto run = [&](int (cXML::*fn)(char*, std::size_t), const std::string& in,
                   std::size_t cap = 64) {
        char buf[64] = {};
        std::snprintf(buf, sizeof buf, "%s", in.c_str());
        (x.*fn)(buf, cap);
        return std::string(buf);
    };
    EXPECT_EQ(run(&cXML::mEncodeEntities, "it's"), "it&apos;s");
    EXPECT_EQ(run(&cXML::mEncodeEntities, "x &lt; y"), "x &lt; y");
    EXPECT_EQ(run(&cXML::mEncodeEntities, "a &amp; b"), "a &amp;amp; b");
    EXPECT_EQ(run(&cXML::mEncodeEntities, "\"<&>\""), "&quot;&lt;&amp;&gt;&quot;");
    EXPECT_EQ(run(&cXML::mEncodeText, "<a&b>"), "&lt;a&amp;b&gt;");
    EXPECT_EQ(run(&cXML::mEncodeAttr, "<a&b>"), "&lt;a&amp;b>");
    EXPECT_EQ(run(&cXML::mEncodeAttr, "say \"x\""), "say &quot;x&quot;");
    // Whatever does not fit the capacity is cut at the end.
    EXPECT_EQ(run(&cXML::mEncodeText, "<<<<", 8), "&lt;&lt");
    EXPECT_EQ(cXML::encodeText("a<b"), "a&lt;b");
    // A ";" further on than an entity reaches does not make one.
    EXPECT_EQ(run(&cXML::mEncodeText, "&lt x;"), "&amp;lt x;");
    EXPECT_EQ(run(&cXML::mEncodeEntities, "&GT;&Quot;"), "&GT;&Quot;");
}

// The ways a reference is read: as the exchange formats' code page bytes (above), as the
// payment messages' Unicode characters, as the first 128 characters alone, or not at all; the
// named entities are read in each.
TEST(XmlEntities, DecodeReferencesByKind) {
    using R = cXML::Refs;
    struct Case {
        R refs;
        std::string in, want;
    } cases[] = {
        {R::kRefUnicode, "&#65;&#x41;&#X4a;", "AAJ"},
        {R::kRefUnicode, "&#1040;&#x410;", "АА"},
        // Below 256 a number is a Unicode character too: U+00C0 is not in CP1251.
        {R::kRefUnicode, "&#192;&#20013;", "??"},
        {R::kRefUnicode, "&#0;&#x;&#;", "&#0;&#x;&#;"},
        {R::kRefUnicode, "&#000000065;&#00000065;", "&#000000065;A"},
        {R::kRefUnicode, "&#x110000;&#65 ;", "&#x110000;&#65 ;"},
        {R::kRefUnicode, "&amp;#65;&lt;", "&#65;<"},
        {R::kRefNone, "&#65;&amp;&quot;&apos;&lt;&gt;&#x41;", "&#65;&\"'<>&#x41;"},
        {R::kRefNone, "&amp;amp;&nbsp;", "&amp;&nbsp;"},
        {R::kRefBytes, "&#x41;&#192;", "&#x41;\xC0"},
        // The first 128 alone, hexadecimal after a small "x" only, "#" and digits under eight.
        {R::kRefAscii, "&#65;&#x4a;&#x4A;&#000065;&#127;&#0000065;", "AJJA\x7F&#0000065;"},
        {R::kRefAscii, "&#X41;&#128;&#1040;&#0;&#00000065;&#x00041;", "&#X41;&#128;&#1040;&#0;&#00000065;A"},
        {R::kRefAscii, "&#;&#x;&#6a;&#65 ;&#65", "&#;&#x;&#6a;&#65 ;&#65"},
        {R::kRefAscii, "&amp;#65;&lt;&nbsp;", "&#65;<&nbsp;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cXML::decodeEntities(c.in, c.refs), c.want) << c.in;
}

// Each form escapes "&" and "<" and what its flags add, nothing else; only a form that keeps
// entities leaves one that is already there.
TEST(XmlEntities, EscapeForms) {
    const std::string all = "a&b<c>d\"e'f\rg\nh\ti\xC0&lt;&QUOT;&amp;";
    struct Case {
        unsigned form;
        std::string want;
    } cases[] = {
        {cXML::kEscText, "a&amp;b&lt;c&gt;d\"e'f\rg\nh\ti\xC0&amp;lt;&amp;QUOT;&amp;amp;"},
        {cXML::kEscAttr, "a&amp;b&lt;c>d&quot;e'f\rg\nh\ti\xC0&amp;lt;&amp;QUOT;&amp;amp;"},
        {cXML::kEscAll, "a&amp;b&lt;c&gt;d&quot;e'f\rg\nh\ti\xC0&amp;lt;&amp;QUOT;&amp;amp;"},
        {cXML::kEscAll | cXML::kEscAposRef,
         "a&amp;b&lt;c&gt;d&quot;e&#39;f\rg\nh\ti\xC0&amp;lt;&amp;QUOT;&amp;amp;"},
        {cXML::kEscText | cXML::kEscCr,
         "a&amp;b&lt;c&gt;d\"e'f&#13;g\nh\ti\xC0&amp;lt;&amp;QUOT;&amp;amp;"},
        {cXML::kEscAttr | cXML::kEscCr | cXML::kEscLfTab,
         "a&amp;b&lt;c>d&quot;e'f&#13;g&#10;h&#9;i\xC0&amp;lt;&amp;QUOT;&amp;amp;"},
        {cXML::kEscText | cXML::kEscKeepEntities,
         "a&amp;b&lt;c&gt;d\"e'f\rg\nh\ti\xC0&lt;&QUOT;&amp;amp;"},
        {cXML::kEscAll | cXML::kEscApos | cXML::kEscKeepEntities,
         "a&amp;b&lt;c&gt;d&quot;e&apos;f\rg\nh\ti\xC0&lt;&QUOT;&amp;amp;"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cXML::escape(all, c.form), c.want) << c.form;
        std::string out = "head:";
        cXML::escapeInto(out, all, c.form);
        EXPECT_EQ(out, "head:" + c.want) << c.form;
        // The byte table a fast writer builds from a form gives the same text.
        if (c.form & cXML::kEscKeepEntities)
            continue;
        std::string byTable;
        for (char ch : all) {
            const std::string_view e = cXML::escapedForm(ch, c.form);
            byTable += e.empty() ? std::string(1, ch) : std::string(e);
        }
        EXPECT_EQ(byTable, c.want) << c.form;
    }
    EXPECT_EQ(cXML::escape("", cXML::kEscAll), "");
    EXPECT_EQ(cXML::escape("plain", cXML::kEscAll), "plain");
}

// An attribute as the writers put it: the value escaped for double quotes, an entity already in
// it kept; xmllint reads back the value each was made from.
TEST(XmlEntities, AttributeReadsBackAsItsValue) {
    ASSERT_TRUE(tq::test::haveProgram("xmllint"));
    const struct {
        const char* value;
        const char* written;
        const char* read; // as xmllint gives it back
    } cases[] = {
        {"1", " n=\"1\"", "1"},
        {"", " n=\"\"", ""},
        {"a\"b<c>d&e", " n=\"a&quot;b&lt;c>d&amp;e\"", "a\"b<c>d&e"},
        {"R&lt;D", " n=\"R&lt;D\"", "R<D"}, // an entity the value already holds stands
        {"R&amp;D", " n=\"R&amp;amp;D\"", "R&amp;D"}, // but not "&amp;"
        {"it's", " n=\"it's\"", "it's"},
    };
    tq::test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string a = cXML::attribute("n", c.value);
        EXPECT_EQ(a, c.written);
        const auto file = dir / "a.xml";
        tq::test::writeFile(file, "<a" + a + "/>");
        const auto r = tq::test::run({"xmllint", "--xpath", "string(/a/@n)", file.string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, std::string(c.read) + "\n");
    }
}

// Values from outside can be megabytes of the very characters the methods replace; each
// method reads such a value in one pass.
TEST(XmlEntities, LongValuesInOnePass) {
    const std::size_t n = 2000000;
    const std::string amps(n, '&');
    std::string want;
    for (std::size_t k = 0; k < n; ++k)
        want += "&amp;";
    EXPECT_EQ(cXML::encodeText(amps), want);
    EXPECT_EQ(cXML::encodeAttr(amps), want);
    std::vector<char> buf(n + 1);
    std::memcpy(buf.data(), amps.data(), n);
    cXML x;
    x.mEncodeEntities(buf.data(), buf.size());
    EXPECT_EQ(std::string(buf.data()), want.substr(0, n));

    std::string refs;
    for (std::size_t k = 0; k < n / 2; ++k)
        refs += "&#";
    EXPECT_EQ(cXML::decodeEntities(refs), refs);
    EXPECT_EQ(cXML::decodeEntities(refs + "65;"), refs.substr(0, n - 2) + "A");
}

TEST(XmlObject, InitKillAndTrace) {
    cXML x;
    EXPECT_EQ(x.mInit(), 0);
    auto* trace = x.PQXMLTRACE.get();
    EXPECT_EQ(x.mInit(), 0);
    EXPECT_EQ(x.PQXMLTRACE.get(), trace);
    EXPECT_EQ(x.INITED, 1);
    x.PQXML = std::make_unique<tqXML>();
    EXPECT_EQ(x.mKill(), 0);
    EXPECT_EQ(x.INITED, 0);
    EXPECT_EQ(x.PQXML, nullptr);
    EXPECT_EQ(x.PCIO, nullptr);
    EXPECT_EQ(x.mInit(), 0);
    EXPECT_EQ(parse("<a/>", &x), "3 E a=");

    // The trace file of a text parse, in the start folder, closed at its end.
    tq::test::TempDir dir;
    const std::string start = tq::fs::startFolder();
    tq::fs::setStartFolder(dir.str());
    tq::test::writeFile(dir / "XML.log", "an old trace that must go");
    x.FLOG = 1;
    tqXML q;
    x.mBuff2XML(q, "Root", "<a b=\"1\">t</a>", "f");
    tq::fs::setStartFolder(start);
    EXPECT_EQ(x.FLOG, 0);
    EXPECT_EQ(x.HFLOG, nullptr);
    const std::string log = tq::test::readFile(dir / "XML.log");
    EXPECT_NE(log.find("mBuff2XML -- add(pqXML) , Str: Root\r\n"), std::string::npos);
    EXPECT_NE(log.find("cXML.mXML_ReadAttibute add (qXML) tag = \"b\" prefix = \"\" data = \"1\""),
              std::string::npos);
    EXPECT_NE(log.find("mXML_NextTag Возврат Тэг простой Index = 14"), std::string::npos);
    EXPECT_NE(log.find("mXML_FindNextTag Выход ret = 0"), std::string::npos);
    EXPECT_EQ(log.find("old trace"), std::string::npos);
}

// A file parse leaves its trace file open for the owner, with every line already on disk,
// even a trace far longer than the lines kept back between writes.
TEST(XmlObject, FileTraceIsCompleteWhileItStaysOpen) {
    tq::test::TempDir dir;
    const std::string start = tq::fs::startFolder();
    tq::fs::setStartFolder(dir.str());
    std::string doc = "<list>";
    for (int k = 0; k < 2000; ++k)
        doc += "<item n=\"" + std::to_string(k) + "\">v</item>";
    doc += "</list>";
    tq::test::writeFile(dir / "big.xml", doc);
    {
        cXML x;
        x.mInit();
        x.FLOG = 1;
        tqXML q;
        EXPECT_EQ(x.mXML_NextFile(q, "big.xml"), 0); // relative: the start folder
        EXPECT_EQ(q.records(), 2u + 1u + 2000u * 2u);
        EXPECT_NE(x.HFLOG, nullptr);
        const std::string log = tq::test::readFile(dir / "XML.log");
        EXPECT_GT(log.size(), 200000u);
        const std::string end = "mXML_NextFile End big.xml Level = 1\r\n";
        ASSERT_GE(log.size(), end.size());
        EXPECT_EQ(log.substr(log.size() - end.size()), end);
        x.mKill();
        EXPECT_EQ(x.HFLOG, nullptr);
    }
    tq::fs::setStartFolder(start);
}

// The trace of a text parse, line by line: every step's call and return, entries added,
// the end tags of a text-only element and of an element's content told apart.
TEST(XmlObject, TraceLinesOfEveryStep) {
    tq::test::TempDir dir;
    const std::string start = tq::fs::startFolder();
    tq::fs::setStartFolder(dir.str());
    cXML x;
    x.mInit();
    x.FLOG = 1;
    tqXML q;
    x.mBuff2XML(q, "R", "<a b=\"1\">t</a><c><d/></c>", "f");
    const std::string log = tq::test::readFile(dir / "XML.log");
    tq::fs::setStartFolder(start);
    std::vector<std::string> lines;
    for (std::size_t at = 0, nl; (nl = log.find("\r\n", at)) != std::string::npos; at = nl + 2)
        if (log.compare(at, 5, "--   ") != 0) // the per-byte lines of the top-level scan
            lines.push_back(log.substr(at, nl - at));
    ASSERT_GT(lines.size(), 1u);
    const std::string addr = lines[1].substr(28, lines[1].find(',', 28) - 28);
    const std::vector<std::string> want = {
        "mBuff2XML -- add(pqXML) , Str: R",
        "mBuff2XML, R,  f, Pointer = " + addr + ", Size =  25",
        "mBuff2XML, Вызов mXML_FindNextTag",
        "mXML_FindNextTag Вход Файл считан 0, len = 25",
        "mXML_FindNextTag Вызов mXML_NextTag 1",
        "mXML_NextTag Вызов mXML_FindBeginTag Index = 1",
        "mXML_NextTag Возврат mXML_FindBeginTag ret = 0, szTag = \"a\" Index = 2",
        "mXML_NextTag -- add(pqXML) Pref=\"\", tag=\"a\" data=\"\"",
        "mXML_NextTag Вызов mXML_ReadAttibutes 2",
        "mXML_ReadAttibutes Вызов mXML_ReadAttibute 3",
        "mXML_ReadAttibute Вызов mXML_ReadData 5",
        "mXML_ReadAttibute Возврат mXML_ReadData  loc:ret = 0",
        "cXML.mXML_ReadAttibute add (qXML) tag = \"b\" prefix = \"\" data = \"1\"",
        "mXML_ReadAttibutes Возврат mXML_ReadAttibute loc:ret = 0",
        "mXML_NextTag Возврат mXML_ReadAttibutes ret = 0",
        "mXML_NextTag Вызов mXML_LookUp 8",
        "mXML_NextTag Возврат mXML_LookUp ret = 0 Shift = 2",
        "mXML_NextTag Вызов mXML_ReadTagData 9",
        "mXML_NextTag Возврат mXML_ReadTagData ret = 0 szData = \"t\"",
        "mXML_NextTag --put(pqXML) tag = \"a\" pref = \"\" data = \"t\" Len = 0",
        "mXML_NextTag Вызов mXML_FindEndTag 10",
        "mXML_NextTag Возврат mXML_FindEndTag ret = 0 szEndTag = a Index = 14",
        "mXML_NextTag Возврат Тэг простой Index = 14",
        "mXML_FindNextTag Возврат mXML_NextTag  loc:ret = 0",
        "mXML_FindNextTag Вызов mXML_NextTag 15",
        "mXML_NextTag Вызов mXML_FindBeginTag Index = 15",
        "mXML_NextTag Возврат mXML_FindBeginTag ret = 0, szTag = \"c\" Index = 16",
        "mXML_NextTag -- add(pqXML) Pref=\"\", tag=\"c\" data=\"\"",
        "mXML_NextTag Вызов mXML_ReadAttibutes 16",
        "mXML_NextTag Возврат mXML_ReadAttibutes ret = 0",
        "mXML_NextTag Вызов mXML_LookUp 16",
        "mXML_NextTag Возврат mXML_LookUp ret = 0 Shift = 1",
        "mXML_NextTag -- непонятый символ = > Index = 17",
        "mXML_NextTag Рекурсия Вызов mXML_NextTag 18",
        "mXML_NextTag Вызов mXML_FindBeginTag Index = 18",
        "mXML_NextTag Возврат mXML_FindBeginTag ret = 0, szTag = \"d\" Index = 19",
        "mXML_NextTag -- add(pqXML) Pref=\"\", tag=\"d\" data=\"\"",
        "mXML_NextTag Вызов mXML_ReadAttibutes 19",
        "mXML_NextTag Возврат mXML_ReadAttibutes ret = 0",
        "mXML_NextTag Закрытие Тэга  (/>) - выходим . Index = 20",
        "mXML_NextTag Рекурсия Возврат mXML_NextTag ret = 0",
        "mXML_NextTag -- непонятый символ = > Index = 21",
        "mXML_NextTag Вызов mXML_FindEndTag 2 22",
        "mXML_NextTag Возврат mXML_FindEndTag 2 ret = 0 Index = 25 szEndTag = c",
        "mXML_NextTag Точка выхода Index = 25",
        "mXML_FindNextTag Возврат mXML_NextTag  loc:ret = 0",
        "mXML_FindNextTag Выход ret = 0",
    };
    EXPECT_EQ(lines, want);

    // A file parse leaves the trace open; with the switch then off, a later parse still
    // writes the exit lines of its elements there, and nothing else.
    tq::fs::setStartFolder(dir.str());
    tq::test::writeFile(dir / "one.xml", "<a/>");
    tq::test::writeFile(dir / "two.xml", "<r><s/></r>");
    x.FLOG = 1;
    x.mXML_NextFile(q, "one.xml");
    const std::size_t before = tq::test::readFile(dir / "XML.log").size();
    x.FLOG = 0;
    x.mXML_NextFile(q, "two.xml");
    x.mKill();
    tq::fs::setStartFolder(start);
    EXPECT_EQ(tq::test::readFile(dir / "XML.log").substr(before),
              "mXML_NextTag Точка выхода Index = 11\r\n");
}

// A refusal deep in a document goes out through every element open around it, and the trace
// tells each of them returning it, as for an element that ended well.
TEST(XmlObject, TraceOfAResultLeavingTheOpenElements) {
    tq::test::TempDir dir;
    const std::string start = tq::fs::startFolder();
    tq::fs::setStartFolder(dir.str());
    const std::string deep = [] {
        std::string t;
        for (int k = 0; k <= cXML::kMaxNesting; ++k)
            t += "<a>";
        return t;
    }();
    const std::string cut = std::to_string(cXML::kErrOpenElement);
    const std::string tooDeep = std::to_string(cXML::kErrTooDeep);
    const std::string wrong = std::to_string(cXML::kErrEndTag);
    struct Case {
        std::string text;
        bool strict;
        int result;
        // The lines of returns in the order written, each as its result.
        std::vector<std::string> returns;
    };
    const std::vector<Case> cases = {
        {"<r><s><t>x</t><u><v/>", false, cXML::kErrOpenElement, {"0", "0", cut, cut}},
        {"<r><s></t></r>", true, cXML::kErrEndTag, {wrong}},
        {"<r><s><t></t></s><w></x></r>", true, cXML::kErrEndTag, {"0", "0", wrong}},
        {"<r><s/><t></t></r>", false, 0, {"0", "0"}},
    };
    for (const Case& c : cases) {
        cXML x;
        x.mInit();
        x.FLOG = 1;
        x.FSTRICT = c.strict ? 1 : 0;
        tqXML q;
        EXPECT_EQ(x.mBuff2XML(q, "R", c.text, "f"), c.result) << c.text;
        x.mKill();
        const std::string log = tq::test::readFile(dir / "XML.log");
        std::filesystem::remove(dir / "XML.log");
        const std::string mark = "mXML_NextTag Рекурсия Возврат mXML_NextTag ret = ";
        std::vector<std::string> returns;
        for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
            returns.push_back(log.substr(at + mark.size(), log.find("\r\n", at) - at - mark.size()));
        EXPECT_EQ(returns, c.returns) << c.text;
    }
    // A child refused for its depth: the element around it and each one open around that.
    cXML x;
    x.mInit();
    x.FLOG = 1;
    tqXML q;
    EXPECT_EQ(x.mBuff2XML(q, "R", deep, "f"), cXML::kErrTooDeep);
    x.mKill();
    const std::string log = tq::test::readFile(dir / "XML.log");
    tq::fs::setStartFolder(start);
    const std::string line = "mXML_NextTag Рекурсия Возврат mXML_NextTag ret = " + tooDeep + "\r\n";
    std::size_t lines = 0;
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        ++lines;
    EXPECT_EQ(lines, std::size_t(cXML::kMaxNesting));
}

// A named pipe in a receive folder is no file: the file parse refuses it at once, and the folder
// parse passes over it to the files beside it. (A call that waits is let go by opening the pipe's other end.)
TEST(XmlFiles, APipeInAReceiveFolderIsRefusedAtOnce) {
    tq::test::TempDir dir;
    const std::string pipe = (dir / "in.xml").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    tq::test::writeFile(dir / "plain.xml", "<a/>");
    std::atomic<int> file{1}, folder{1};
    std::atomic<bool> done{false}, plain{false};
    std::thread t([&] {
        cXML x;
        x.mInit();
        x.FSTRICT = 1;
        tqXML q;
        file = x.mXML_NextFile(q, pipe);
        tqXML all;
        folder = x.mDir2XML(all, dir.str() + "/", 1, "*.xml");
        plain = all.find("a") != 0;
        done = true;
    });
    for (int k = 0; k < 2000 && !done; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool waited = !done;
    if (waited) {
        const int other = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
        t.join();
        ::close(other);
    } else {
        t.join();
    }
    EXPECT_FALSE(waited);
    EXPECT_EQ(file, cXML::kErrNotRead);
    EXPECT_EQ(folder, 0);
    EXPECT_TRUE(plain);
}

TEST(XmlFiles, NextFileChecksAndConverts) {
    tq::test::TempDir dir;
    const std::string bom = (dir / "bom.xml").string();
    tq::test::writeFile(bom, "\xEF\xBB\xBF<ed:a><b:ed:c/></ed:a>");
    cXML x;
    x.mInit();
    tqXML q;
    EXPECT_EQ(x.mXML_NextFile(q, bom), 0);
    EXPECT_EQ(q[1].STR(), "Задание");
    EXPECT_EQ(q[2].STR(), "bom.xml");
    EXPECT_EQ(q[2].LFLAG(), 1);
    // "ed:" written into a local name is dropped on this path.
    EXPECT_EQ(dump(q), "3 E ed:a= | 4 E b:c=");

    // With the first-byte check, the mark makes the file "not XML".
    tq::test::ScriptedUi ui;
    ui.on("Внимание!", "при проверке не распознан как XML", tq::BtnOk, 1);
    x.FCHECKXML = 1;
    x.mXML_NextFile(q, bom);
    ASSERT_EQ(q.records(), 2u);
    EXPECT_EQ(q[2].STR(), "pcXML.mXML_NextFile файл при проверке не распознан как XML");
    EXPECT_EQ(q[2].DATA(), bom);
    EXPECT_EQ(q[2].LFLAG(), 1);
    x.FCHECKXML = 0;

    // An OEM file with FDOS: Я is 0x9F in CP866.
    const std::string dos = (dir / "dos.xml").string();
    tq::test::writeFile(dos, "<a>\x9F</a>");
    x.FDOS = 1;
    x.mXML_NextFile(q, dos);
    EXPECT_EQ(dump(q), "3 E a=Я");
    x.FDOS = 0;

    // An unreadable file: its message, the root entry only, and a failure with its reason.
    ui.on("Ошибка чтения файла", "", tq::BtnOk, 1);
    const std::string missing = (dir / "missing.xml").string();
    EXPECT_EQ(x.mXML_NextFile(q, missing), cXML::kErrNotRead);
    EXPECT_EQ(q.records(), 1u);
    EXPECT_EQ(ui.boxes().size(), 2u);
    ASSERT_TRUE(x.PQXMLERROR && x.PQXMLERROR->records() > 0);
    EXPECT_EQ(x.PQXMLERROR->get(x.PQXMLERROR->records())->DESC.str(), "Файл не прочитан: " + missing);
}

// A streaming queue (the dump of a big file) hands on, run by run, what a whole parse holds:
// names with "ed:" dropped, long texts with their heap copies, the error entry of a cut end;
// and it never holds the whole document.
TEST(XmlFiles, StreamedParseHandsOnWhatAWholeParseHolds) {
    tq::test::TempDir dir;
    const std::string path = (dir / "big.xml").string();
    std::string text = "<?xml version='1.0' encoding='utf-8'?><ed:PacketEPD xmlns:ed='urn:x'>";
    const std::string longText(400, 'L');
    for (int k = 0; k < 30000; ++k)
        text += "<ed:ED101 EDNo=\"" + std::to_string(k) + "\" Sum =  \"" + std::to_string(k * 7) +
                "\"><Purpose>" + (k % 1000 == 0 ? longText : "Оплата " + std::to_string(k)) +
                "</Purpose><!-- c --><b:ed:c/></ed:ED101>";
    text += "<ed:ED101 EDNo='cut'>"; // the end is cut: an error entry, a failed parse
    tq::test::writeFile(path, text);

    const auto line = [](const tqXML& q, std::size_t p) {
        const auto e = q[p];
        return std::to_string(e.LEVEL()) + " " + std::string(e.SZPREFIX()) + ":" +
               std::string(e.STR()) + "=" + std::string(e.value()) + "\n";
    };
    cXML x;
    x.mInit();
    x.FXML = 1;
    tqXML whole;
    const int wholeRc = x.mXML_NextFile(whole, path);
    std::string want;
    for (std::size_t p = 1; p <= whole.records(); ++p)
        want += line(whole, p);

    tqXML q;
    std::string got;
    std::size_t next = 1, runs = 0, most = 0;
    q.streamTo([&](tqXML& qq, std::size_t from, std::size_t to) {
        EXPECT_EQ(from, next);
        for (std::size_t p = from; p <= to; ++p)
            got += line(qq, p);
        next = to + 1;
        ++runs;
        most = std::max(most, qq.memoryBytes());
    });
    EXPECT_EQ(x.mXML_NextFile(q, path), wholeRc);
    EXPECT_LT(wholeRc, 0);
    EXPECT_FALSE(q.has(1)); // handed on and dropped
    q.drain();
    EXPECT_EQ(next, whole.records() + 1);
    EXPECT_EQ(got, want);
    EXPECT_GT(runs, 3u);
    EXPECT_LT(most * 2, whole.memoryBytes());
    EXPECT_NE(want.find("4 ed:ED101=\n"), std::string::npos);
    EXPECT_NE(want.find("5 b:c=\n"), std::string::npos);
    EXPECT_NE(want.find("5 :Purpose=" + longText), std::string::npos);
    EXPECT_NE(want.find("5 :Sum=  7\n"), std::string::npos); // bytes before the quote are kept

    // Cleared, the queue streams again; an empty sink ends streaming.
    q.streamTo({});
    x.mXML_NextFile(q, path);
    EXPECT_EQ(q.records(), whole.records());
    EXPECT_TRUE(q.has(1));
}

TEST(XmlFiles, FolderParseOldestFirst) {
    tq::test::TempDir dir;
    std::filesystem::create_directories(dir / "in");
    const auto now = std::filesystem::file_time_type::clock::now();
    const char* names[] = {"c.xml", "a.xml", "b.XML"};
    for (int k = 0; k < 3; ++k) {
        const auto p = dir / "in" / names[k];
        tq::test::writeFile(p, "<f" + std::to_string(k) + "/>");
        std::filesystem::last_write_time(p, now - std::chrono::hours(10 - k));
    }
    tq::test::writeFile(dir / "in" / "skip.txt", "<no/>");
    cXML x;
    x.mInit();
    tqXML q;
    x.mBuff2XML(q, "keep", "<k/>", "k");
    // No match: the queue stays as it was.
    EXPECT_EQ(x.mDir2XML(q, dir.str() + "/in", 1, "*.none"), 0);
    EXPECT_EQ(q[1].STR(), "keep");

    EXPECT_EQ(x.mDir2XML(q, dir.str() + "/nothing|" + dir.str() + "/in", 1, "*.xml"), 0);
    ASSERT_EQ(q.records(), 7u);
    EXPECT_EQ(q[1].STR(), "Задание");
    EXPECT_EQ(q[2].STR(), "c.xml");
    EXPECT_EQ(q[2].LFLAG(), 1);
    EXPECT_EQ(q[3].STR(), "f0");
    EXPECT_EQ(q[4].STR(), "a.xml");
    EXPECT_EQ(q[4].LFLAG(), 2);
    EXPECT_EQ(q[6].STR(), "b.XML");
    EXPECT_EQ(q[6].LFLAG(), 3);
    EXPECT_EQ(q[6].DATA(), dir.str() + "/in/b.XML");

    // A file cut short fails the folder parse; the files after it are still read.
    tq::test::writeFile(dir / "in" / "a.xml", "<f1><g>");
    std::filesystem::last_write_time(dir / "in" / "a.xml", now - std::chrono::hours(9));
    EXPECT_EQ(x.mDir2XML(q, dir.str() + "/in", 1, "*.xml"), cXML::kErrOpenElement);
    ASSERT_EQ(q.records(), 9u);
    EXPECT_EQ(q[7].kind(), XmlKind::Error);
    EXPECT_EQ(q[9].STR(), "f2");
}

// Trace switch 2 shows the parsed queue of a file parse in the view window, once and after
// the parse; a folder parse and switch 1 show nothing.
TEST(XmlFiles, TraceSwitchTwoViewsTheFileParseOnly) {
    struct Recording : tq::XmlWindows {
        std::vector<std::string> shown;
        int viewQueue(cXML&, tqXML& q) override {
            shown.push_back(q.records() >= 3 ? std::string(q[3].STR()) : std::string());
            return 0;
        }
        int viewChargeData(cXML&, std::string_view) override { return 0; }
        int genSource(cXML&, tqXML&) override { return 0; }
    } viewer;
    tq::test::BoundWindows bound(&tq::XmlWindows::bind, &viewer);
    tq::test::TempDir dir;
    const std::string start = tq::fs::startFolder();
    tq::fs::setStartFolder(dir.str());
    std::filesystem::create_directories(dir / "in");
    tq::test::writeFile(dir / "in" / "one.xml", "<one/>");
    {
        cXML x;
        x.mInit();
        tqXML q;
        x.FLOG = 1;
        EXPECT_EQ(x.mXML_NextFile(q, "in/one.xml"), 0);
        EXPECT_TRUE(viewer.shown.empty());
        x.FLOG = 2;
        EXPECT_EQ(x.mXML_NextFile(q, "in/one.xml"), 0);
        EXPECT_EQ(viewer.shown, std::vector<std::string>{"one"});
        x.FLOG = 2;
        EXPECT_EQ(x.mDir2XML(q, dir.str() + "/in", 1, "*.xml"), 0);
        EXPECT_EQ(viewer.shown.size(), 1u);
        x.mKill();
    }
    tq::fs::setStartFolder(start);
}

// Well-formed documents in UTF-8 (with and without the mark, with and without a
// declaration) and windows-1251, against Python's ElementTree on the same bytes.
TEST(XmlPeer, AgreesWithElementTree) {
    if (!tq::test::haveProgram("/usr/bin/python3"))
        GTEST_SKIP() << "no python3";
    tq::test::TempDir dir;
    const std::string script = tq::test::sourceDir() + "/tests/data/xml_et_docs.py";
    auto gen = tq::test::run({"/usr/bin/python3", script, dir.str()});
    ASSERT_EQ(gen.exitCode, 0) << gen.err;
    const bool lint = tq::test::haveProgram("xmllint");
    int compared = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir.path())) {
        if (f.path().extension() != ".xml")
            continue;
        const std::string base = f.path().string().substr(0, f.path().string().size() - 4);
        if (lint) {
            auto l = tq::test::run({"xmllint", "--noout", f.path().string()});
            EXPECT_EQ(l.exitCode, 0) << f.path() << l.err;
        }
        std::vector<std::string> args{tq::test::tqtoolPath(), "xmldump"};
        std::ifstream a(base + ".args");
        for (std::string line; std::getline(a, line);)
            if (!line.empty())
                args.push_back(line);
        args.push_back(f.path().string());
        auto got = tq::test::run(args);
        ASSERT_EQ(got.exitCode, 0) << got.err;
        // Past the root and file entries.
        std::size_t cut = 0;
        for (int k = 0; k < 2; ++k)
            cut = got.out.find('\n', cut) + 1;
        EXPECT_EQ(got.out.substr(cut), tq::test::readFile(base + ".expected")) << f.path();
        ++compared;
    }
    EXPECT_GE(compared, 20);
}

} // namespace

namespace {

std::string generate(const std::string& text, tq::cXMLGen& gen, std::string_view cls = "cED8xx") {
    cXML x;
    x.mInit();
    tqXML q;
    x.mBuff2XML(q, "R", text, "f");
    return gen.mGenerate(q, "", cls);
}

TEST(XmlGen, GroupsFieldsAndOrder) {
    tq::cXMLGen gen;
    const std::string t = generate("<a x='1'><b><c>2</c></b></a>", gen);
    ASSERT_EQ(gen.QNAMES.records(), 4u);
    EXPECT_EQ(gen.QNAMES[1].LATIN.view(), "a");
    EXPECT_EQ(gen.QNAMES[4].LATIN.view(), "x");
    ASSERT_EQ(gen.QGROUPS.records(), 2u);
    EXPECT_EQ(gen.QGROUPS[1].NAME.view(), "a");
    EXPECT_EQ(gen.QGROUPS[1].LEVEL, 1);
    EXPECT_EQ(gen.QGROUPS[2].LEVEL, 2);
    const std::string a = gen.QGROUPS[1].TYPE.str(), b = gen.QGROUPS[2].TYPE.str();
    EXPECT_NE(a.find("tq::cstring<31> x;"), std::string::npos) << a;
    EXPECT_NE(a.find("tgb gb;"), std::string::npos) << a;
    EXPECT_NE(a.find("TQ_RECORD(tga, TQ_FIELD(x), TQ_FIELD(gb))"), std::string::npos) << a;
    EXPECT_NE(b.find("tq::cstring<31> c;"), std::string::npos) << b;
    // b is declared before a, and the readers start with the class name.
    EXPECT_LT(t.find("struct tgb {"), t.find("struct tga {"));
    EXPECT_NE(t.find("int cED8xx::mXML_ga(tga& pga, const tq::tqXML& pqXML, std::size_t& p_ptr) {"),
              std::string::npos);
    EXPECT_NE(t.find("mXML_gb(pga.gb, pqXML, p_ptr);"), std::string::npos);
    EXPECT_NE(t.find("pgb.c = pqXML.data(p_ptr);"), std::string::npos);
}

TEST(XmlGen, RepeatsAndRussianNames) {
    tq::cXMLGen gen;
    generate("<a><b><c>1</c></b><b><d>2</d></b></a>", gen);
    ASSERT_EQ(gen.QGROUPS.records(), 2u);
    const std::string a = gen.QGROUPS[1].TYPE.str(), b = gen.QGROUPS[2].TYPE.str();
    EXPECT_EQ(a.find("tgb gb;"), a.rfind("tgb gb;")); // one field b
    EXPECT_EQ(b.find(" d;"), std::string::npos);      // only the first b describes the group

    const std::string t = generate("<Файл Имя='x'/>", gen);
    ASSERT_EQ(gen.QNAMES.records(), 2u);
    bool found = false;
    for (const auto& n : gen.QNAMES)
        if (n.TAG == "Файл") {
            found = true;
            EXPECT_EQ(n.LATIN.view().find_first_not_of(
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_"),
                      std::string_view::npos);
            EXPECT_NE(t.find("= \"Файл\";"), std::string::npos);
        }
    EXPECT_TRUE(found);
}

} // namespace

namespace {

// What every queue must hold, whatever the input: widths kept, depths in their range, heap
// copies NUL-terminated, and the positions of long values inside the text.
void expectSound(const tqXML& q, std::size_t textSize, const std::string& what) {
    for (std::size_t p = 1; p <= q.records(); ++p) {
        const auto e = q[p];
        ASSERT_LE(e.STR().size(), tq::tqXMLEntry::kStr) << what;
        ASSERT_LE(e.SZPREFIX().size(), tq::tqXMLEntry::kPrefix) << what;
        ASSERT_LE(e.DATA().size(), tq::tqXMLEntry::kData) << what;
        if (p > 2) {
            ASSERT_GE(e.LEVEL(), 3) << what;
            ASSERT_LE(e.LEVEL(), 4 + cXML::kMaxNesting) << what;
        }
        if (e.POS1()) {
            ASSERT_LE(e.POS1(), e.POS2() + 1) << what;
            ASSERT_LE(e.POS2(), textSize) << what;
        }
        if (e.PTR()) {
            ASSERT_EQ(e.PTR()[e.LEN()], 0) << what;
            ASSERT_LE(e.value().size(), e.LEN()) << what;
        }
    }
}

// Malformed and hostile documents: the parse ends, nothing is read past the text (run this
// under the address sanitizer), and the queue stays sound.
TEST(XmlHostile, MalformedInputNeverBreaksTheQueue) {
    tq::test::ScriptedUi ui;
    ui.on("Ошибка разбора XML", "mXML_ProcessingCDATA", tq::BtnOk);
    const std::string big(2000000, 'v');
    std::string manyAttrs = "<a";
    for (int k = 0; k < 100000; ++k)
        manyAttrs += " a" + std::to_string(k) + "=\"" + std::to_string(k) + "\"";
    manyAttrs += "/>";
    std::string deepMixed;
    for (int k = 0; k < 5000; ++k)
        deepMixed += k % 3 ? "<x a='<'>" : "<!--c--><y>";
    const std::string samples[] = {
        "<a><b>",
        "<a b=\"<c>\" d='<' e=\"x>y\">t</a>",
        "<a b=\"unterminated",
        "<a b='1' c=\"2\" / >",
        "<a>\xD0</a>",
        "<?xml version='1.0' encoding='utf-8'?><a b=\"\xD0\">\xF0\x9F\x98</a>",
        "<?xml version='1.0' encoding='utf-8'?><\xE2\x82/>",
        std::string("<a>x\0y</a><b \0=\"\0\"/>", 20),
        std::string("\0<\0a\0>", 6),
        "<a>" + big + "</a>",
        "<a b=\"" + big + "\"/>",
        "<![CDATA[" + big + "]]>",
        "<!--" + big + "-->",
        "<?" + big + "?>",
        "<" + big + "/>",
        "<a>" + big,
        manyAttrs,
        deepMixed,
        "<",
        "<!",
        "<![",
        "<![CDATA",
        "<?",
        "<? ",
        "</",
        "<a/",
        "<a b=",
        "<a></",
        "\xEF\xBB",
        "\xEF\xBB\xBF",
    };
    for (const std::string& text : samples) {
        for (int utf8 = 0; utf8 < 2; ++utf8) {
            cXML x;
            x.mInit();
            x.FXML = 1;
            x.SZENCODING = utf8 ? "utf-8" : "";
            tqXML q;
            x.mBuff2XML(q, "R", text, "f");
            expectSound(q, text.size(), text.substr(0, 40));
        }
    }

    // Mutations of a real message: bytes dropped, changed and repeated at random places.
    const std::string seed =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ed:PacketEPD xmlns:ed=\"urn:cbr-ru:ed:v2.0\">"
        "<ed:ED101 EDNo=\"1\" Sum=\"100\"><ed:Payer INN=\"7700000000\"><ed:Name>\xD0\x9E\xD0\x9E"
        "\xD0\x9E &amp; \xD0\x9A</ed:Name></ed:Payer><!-- note --><![CDATA[<raw>]]>"
        "<ed:Purpose>" +
        std::string(300, 'p') + "</ed:Purpose></ed:ED101></ed:PacketEPD>";
    uint32_t rnd = 12345;
    auto next = [&rnd] { return rnd = rnd * 1103515245u + 12345u, rnd >> 8; };
    for (int round = 0; round < 1000; ++round) {
        std::string text = seed;
        for (int k = next() % 8; k >= 0; --k) {
            const std::size_t at = next() % (text.size() + 1);
            switch (next() % 3) {
            case 0:
                text.erase(at, next() % 16);
                break;
            case 1:
                if (at < text.size())
                    text[at] = "<>/?!-=\"'[] \0\xD0\xEF"[next() % 16];
                break;
            default:
                text.insert(at, text.substr(at, next() % 64));
            }
        }
        cXML x;
        x.mInit();
        x.FXML = round % 2;
        tqXML q;
        x.mBuff2XML(q, "R", text, "f");
        expectSound(q, text.size(), "round " + std::to_string(round));
    }
}

// Every field of every entry, the result and the error list of one parse.
// `kept`: the queue reads the values that need no change from the text (never with `traced`).
std::string fullParse(const std::string& text, const std::string& enc, int strict, bool traced,
                      const std::filesystem::path& logDir, bool kept = false) {
    cXML x;
    x.mInit();
    x.FXML = 1;
    x.FSTRICT = strict;
    x.SZENCODING = enc;
    tqXML q;
    const std::string start = tq::fs::startFolder();
    if (traced) {
        tq::fs::setStartFolder(logDir.string());
        x.FLOG = 1;
    }
    const int r = kept ? x.mBuff2XMLKept(q, "R", text, "f") : x.mBuff2XML(q, "R", text, "f");
    if (traced)
        tq::fs::setStartFolder(start);
    std::string out = "result " + std::to_string(r) + "\n";
    for (std::size_t p = 1; p <= q.records(); ++p) {
        const auto e = q[p];
        out += std::to_string(static_cast<int>(e.kind())) + " " + std::to_string(e.LEVEL()) + " " +
               std::string(e.SZPREFIX()) + ":" + std::string(e.STR()) + "=" +
               std::string(e.DATA()) + " " + std::to_string(e.LFLAG()) + " " +
               std::to_string(e.LEN()) + " " + std::to_string(e.POS1()) + "-" +
               std::to_string(e.POS2()) + " " + (e.PTR() ? std::string(e.value()) : "-") + "\n";
    }
    for (std::size_t k = 1; k <= x.PQXMLERROR->records(); ++k)
        out += "error " + std::to_string(x.PQXMLERROR->get(k)->ERR) + " " +
               std::string(x.PQXMLERROR->get(k)->DESC.view()) + "\n";
    return out;
}

// The usual attributes of a begin tag are read in bulk, and whatever that road does not take
// (an odd name, a value cut, long or unquoted, "encoding", a strict check that fails) is left
// to the general rule, which alone reads a traced parse. Both must give the same queue, the
// same result and the same errors, and so must a bulk parse that reads its values from the
// text it was given instead of copying them.
// Names longer than sixteen bytes that share their first and last eight and their length stay
// apart, whether met anew or where the name before them had another one follow it last time.
TEST(XmlParse, LongNamesWithTheSameEndsStayApart) {
    const std::string a = "abcdefgh1ijklmnop", b = "abcdefgh2ijklmnop";
    const std::string c = "abcdefgh" + std::string(40, 'c') + "ijklmnop";
    const std::string d = "abcdefgh" + std::string(40, 'd') + "ijklmnop";
    const std::string text = "<r><" + a + " " + a + "=\"1\" " + b + "=\"2\"/><" + b + " " + b +
                             "=\"3\" " + a + "=\"4\"/><" + a + "/><" + a + "/><" + c + " " + d +
                             "=\"5\" " + c + "=\"6\"/><" + d + " " + c + "=\"7\" " + d +
                             "=\"8\"/><" + c + "/></r>";
    EXPECT_EQ(parse(text), "3 E r= | 4 E " + a + "= | 5 - " + a + "=1 | 5 - " + b + "=2 | 4 E " +
                               b + "= | 5 - " + b + "=3 | 5 - " + a + "=4 | 4 E " + a + "= | 4 E " +
                               a + "= | 4 E " + c + "= | 5 - " + d + "=5 | 5 - " + c + "=6 | 4 E " +
                               d + "= | 5 - " + c + "=7 | 5 - " + d + "=8 | 4 E " + c + "=");
}

// A thread's next parse finds the names of its last one already stored (records the whole
// process shares), while values stay each queue's own: a value remembered for a name in one
// queue is never read in another, a name stays readable when the queue that met it first is
// gone or was read in another thread, and a parse started from a streaming queue's sink
// leaves the outer parse whole.
TEST(XmlQueue, NamesSharedAcrossQueuesValuesNot) {
    const std::string doc = "<r><a b=\"xyz\" c=\"1\"><d>t</d></a></r>";
    cXML x;
    x.mInit();
    auto first = std::make_unique<tqXML>();
    x.mBuff2XML(*first, "R", doc, "f");
    EXPECT_EQ(dump(*first), "3 E r= | 4 E a= | 5 - b=xyz | 5 - c=1 | 5 E d=t");
    // Other texts first, so that the values stand elsewhere in this queue's store.
    const std::string other =
        "<q p=\"" + std::string(100, 'p') + "\" s=\"ss\"/><r><a b=\"xyz\" c=\"1\"><d>t</d></a></r>";
    tqXML second;
    x.mBuff2XML(second, "R", "<o>" + other + "</o>", "f");
    EXPECT_EQ(dump(second), "3 E o= | 4 E q= | 5 - p=" + std::string(100, 'p') +
                                " | 5 - s=ss | 4 E r= | 5 E a= | 6 - b=xyz | 6 - c=1 | 6 E d=t");
    first.reset();
    EXPECT_EQ(dump(second, 9), "6 - b=xyz | 6 - c=1 | 6 E d=t");
    std::string fromThread;
    std::thread([&] { fromThread = parse(doc); }).join();
    EXPECT_EQ(fromThread, "3 E r= | 4 E a= | 5 - b=xyz | 5 - c=1 | 5 E d=t");
    EXPECT_EQ(parse(doc), fromThread);

    // A streaming queue whose sink parses another document on the same thread.
    std::string big = "<p>";
    for (int k = 0; k < 40000; ++k)
        big +=
            "<m n=\"" + std::to_string(k) + "\" v=\"w\"><t>" + std::to_string(k % 7) + "</t></m>";
    big += "</p>";
    tqXML whole;
    x.mBuff2XML(whole, "R", big, "f");
    const std::string want = dump(whole, 1);
    tqXML streamed;
    std::string got, inner;
    streamed.streamTo([&](tqXML& qq, std::size_t from, std::size_t to) {
        for (std::size_t p = from; p <= to; ++p) {
            const auto e = qq[p];
            got += (got.empty() ? "" : " | ") + std::to_string(e.LEVEL()) +
                   (e.LTYPE() ? " E " : " - ") + std::string(e.STR()) + "=" + std::string(e.DATA());
        }
        inner = parse("<m v=\"other\" n=\"2\"><t>x</t></m>");
    });
    cXML y;
    y.mInit();
    y.mBuff2XML(streamed, "R", big, "f");
    streamed.drain();
    EXPECT_TRUE(got == want); // 160,000 entries: not printed
    EXPECT_EQ(inner, "3 E m= | 4 - v=other | 4 - n=2 | 4 E t=x");
}

// Names past what the shared store takes go to each queue's own store: a document of many
// distinct names reads the same as the general rule reads it, as does the next one.
TEST(XmlHostile, NamesPastTheSharedStoreStayExact) {
    tq::test::TempDir dir;
    auto document = [](int seed) {
        std::string t = "<r>";
        for (int k = 0; k < 12000; ++k) {
            const std::string name = "n" + std::to_string(seed) + "_" + std::to_string(k) +
                                     std::string(40 + k % 20, 'x');
            t += "<" + name + " " + name + "=\"" + std::to_string(k) + "\"/>";
        }
        return t + "</r>";
    };
    for (int seed = 0; seed < 2; ++seed) {
        const std::string text = document(seed);
        const std::string bulk = fullParse(text, "", 0, false, dir.path(), true);
        EXPECT_EQ(bulk, fullParse(text, "", 0, true, dir.path())) << seed;
        EXPECT_NE(bulk.find(":n" + std::to_string(seed) + "_11999x"), std::string::npos);
    }
}

TEST(XmlHostile, BulkAttributesAgreeWithTheGeneralRule) {
    tq::test::ScriptedUi ui;
    ui.on("Ошибка разбора XML", "mXML_ProcessingCDATA", tq::BtnOk);
    tq::test::TempDir dir;
    const std::string v254(254, 'v'), v255(255, 'w');
    const std::string cyr = "\xD0\x9E\xD0\x9E\xD0\x9E \xC2\xAB\xD0\xA0\xD0\xBE\xD0\xBC\xC2\xBB";
    const std::string samples[] = {
        "<a b=\"1\" c='2' d=\"\"/>",
        "<a b=\"1\"c=\"2\">t</a>",
        "<a  b = \"1\" c =\"2\" d= '3'>t</a>",
        "<a b=1 c=\"2\"/>",
        "<a b=\"1\" b=\"2\"/>",
        "<a b=\"1\" c=\"2\" b=\"3\" d=\"4\"/>",
        "<a b=\"x<y\" c=\"2\"/>",
        "<a b=\"&amp;&#65;\" c=\"&bad;\" d=\"&#1;\"/>",
        "<a b=\"" + v254 + "\" c=\"" + v255 + "\" d=\"1\"/>",
        "<a b=\"1\" encoding=\"utf-8\" c=\"" + cyr + "\"/>",
        "<a b=\"1\" ENCODING=\"windows-1251\" c=\"" + cyr + "\"/>",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><a b=\"" + cyr + "\" c=\"\xC0\xAF\"/>",
        "<a b=\"1\" / c=\"2\"/>",
        "<a b=\"1\" ? c=\"2\"?>",
        "<a b=\"1\" <c d=\"2\"/></a>",
        "<a b\"1\" c=\"2\"/>",
        "<a b'=\"1\" c=\"2\"/>",
        "<a p:b=\"1\" xmlns:p=\"urn:x\" xmlns=\"urn:y\"/>",
        "<a " + std::string(130, 'n') + "=\"1\" " + std::string(17, 'm') + "=\"2\"/>",
        "<a b=\"1\" c=\"2",
        "<a b=\"1\" c=",
        "<a b=\"1\" c",
        "<a b=\"1\"",
        "<a b=\"1\"/",
        "<a b=\"1\">" + cyr + "</a>",
        std::string("<a b=\"") + '\0' + "\" \x01=\"2\"/>",
    };
    const std::string seed = "<?xml version=\"1.0\"?><P e=\"1\"><E N=\"1\" D='2024-03-15' S=\"" +
                             cyr + "\"><A K=\"770101001\" B=\"" + v254 + "\"/><N>" + cyr +
                             "</N></E></P>";
    std::vector<std::string> texts(std::begin(samples), std::end(samples));
    uint32_t rnd = 4242;
    auto next = [&rnd] { return rnd = rnd * 1103515245u + 12345u, rnd >> 8; };
    for (int round = 0; round < 300; ++round) {
        std::string text = seed;
        for (int k = next() % 4; k >= 0; --k) {
            const std::size_t at = next() % (text.size() + 1);
            if (next() % 2)
                text.erase(at, next() % 4);
            else
                text.insert(at, 1, "<>/?=\"' &;\xD0"[next() % 11]);
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts)
        for (const char* enc : {"", "utf-8"})
            for (int strict = 0; strict < 2; ++strict) {
                const std::string traced = fullParse(text, enc, strict, true, dir.path());
                ASSERT_EQ(fullParse(text, enc, strict, false, dir.path()), traced)
                    << text.substr(0, 80) << " [" << enc << "] strict " << strict;
                ASSERT_EQ(fullParse(text, enc, strict, false, dir.path(), true), traced)
                    << text.substr(0, 80) << " [" << enc << "] strict " << strict << " kept";
            }
}

// An emptied queue keeps its room for its next fill: it gives nothing to the pool the queues share
// and takes nothing from it when it is filled again, whatever it held before (a reused chunk is
// written before it is read: the second fill reads as a fresh queue's, a smaller and a larger
// one too), and its room goes to the pool when the queue goes.
TEST(XmlQueue, AnEmptiedQueueKeepsItsRoomForItsNextFill) {
    const auto doc = [](int n, const char* tag) {
        std::string d = "<r>";
        for (int k = 0; k < n; ++k)
            d += std::string("<") + tag + " n=\"" + std::to_string(k) + "\" t=\"" +
                 std::to_string(k * 7919) + " " + tag + " ________________________________\">" +
                 std::to_string(k % 13) + "</" + tag + ">";
        return d + "</r>";
    };
    const std::string big = doc(60000, "e"), small = doc(100, "s"), bigger = doc(80000, "g");
    cXML x;
    x.mInit();
    const auto fresh = [&](const std::string& text) {
        tqXML f;
        x.mBuff2XML(f, "R", text, "f");
        return dump(f, 1);
    };
    auto q = std::make_unique<tqXML>();
    x.mBuff2XML(*q, "R", big, "f");
    const std::size_t held = q->memoryBytes();
    ASSERT_GT(held, std::size_t(4) << 20); // several chunks of entries and of texts
    const std::size_t pooled = tqXML::pooledBytes();
    x.mFreeQueue(*q);
    EXPECT_TRUE(q->empty());
    EXPECT_EQ(tqXML::pooledBytes(), pooled);
    EXPECT_GT(q->memoryBytes(), held - (std::size_t(1) << 20));
    x.mBuff2XML(*q, "R", big, "f");
    EXPECT_EQ(tqXML::pooledBytes(), pooled);
    EXPECT_EQ(q->memoryBytes(), held);
    EXPECT_EQ(dump(*q, 1), fresh(big));
    for (const std::string* text : {&small, &bigger, &big}) {
        x.mFreeQueue(*q);
        x.mBuff2XML(*q, "R", *text, "f");
        EXPECT_EQ(dump(*q, 1), fresh(*text));
    }
    const std::size_t before = tqXML::pooledBytes();
    q.reset();
    EXPECT_GT(tqXML::pooledBytes(), before);
    EXPECT_LE(tqXML::pooledBytes(), tqXML::kPoolLimit);
}

// A queue moved takes its entries and the place of its next one with it: an entry added to
// either later goes to that queue alone, after a full chunk of entries as before one.
TEST(XmlQueue, AMovedQueueAddsToItsOwnEntries) {
    for (const std::size_t filled : {std::size_t(3), std::size_t(32768), std::size_t(40000)}) {
        tqXML a;
        for (std::size_t k = 0; k < filled; ++k)
            a.add(XmlKind::Element, 1, {}, "e", std::to_string(k));
        tqXML b(std::move(a));
        b.add(XmlKind::Element, 1, {}, "after", "b");
        a.add(XmlKind::Element, 2, {}, "fresh", "a");
        ASSERT_EQ(b.records(), filled + 1) << filled;
        EXPECT_EQ(b.name(filled), "e");
        EXPECT_EQ(b.data(filled), std::to_string(filled - 1));
        EXPECT_EQ(b.name(filled + 1), "after");
        ASSERT_EQ(a.records(), 1u);
        EXPECT_EQ(a.name(1), "fresh");
        EXPECT_EQ(a.level(1), 2);
        tqXML c;
        c.add(XmlKind::Element, 1, {}, "c", {});
        c = std::move(b);
        c.add(XmlKind::Element, 3, {}, "last", "c");
        ASSERT_EQ(c.records(), filled + 2);
        EXPECT_EQ(c.name(filled + 1), "after");
        EXPECT_EQ(c.name(filled + 2), "last");
        EXPECT_EQ(c.data(1), "0");
    }
}

// A name cut at its start in bulk is cut as one entry after another would cut it: in the range
// only, every entry whose name begins so (prefixes of names, shared records of parsed names and
// names of the queue's own, more names than the names remembered and met again in any order,
// across the border of two chunks of entries), and a name that begins so twice loses the start
// once.
TEST(XmlQueue, NamesCutInBulkAsOneByOne) {
    // Names of the queue's own records lose the start, in a queue emptied and filled again (first
    // here: the names parsed below are shared ones that hold ":").
    tqXML own;
    for (int fill = 0; fill < 2; ++fill) {
        own.clear();
        own.add(XmlKind::Element, 1, "", "plain", "v");
        own.add(XmlKind::Element, 1, "p", "ed:x" + std::to_string(fill), "v");
        own.dropNameStarts(1, own.records(), "ed:");
        EXPECT_EQ(own.name(1), "plain");
        EXPECT_EQ(own.name(2), "x" + std::to_string(fill));
        EXPECT_EQ(own.prefix(2), "p");
    }
    const auto fill = [](tqXML& q) {
        cXML x;
        x.mInit();
        std::string doc = "<r>";
        for (int k = 0; k < 6000; ++k)
            doc += "<p:ed:n" + std::to_string(k % 97) + " ed:a" + std::to_string(k % 5) +
                   "=\"1\" b=\"2\"><x:ed:ed:t>v</x:ed:ed:t><ed/><edx:y/></p:ed:n" +
                   std::to_string(k % 97) + ">";
        doc += "</r>";
        x.mBuff2XML(q, "R", doc, "f");
        for (int k = 0; k < 200; ++k)
            q.add(XmlKind::Element, 3, "", k % 3 ? "ed:own" + std::to_string(k % 70) : "e", "v");
    };
    tqXML one, bulk;
    fill(one);
    fill(bulk);
    ASSERT_EQ(dump(one, 1), dump(bulk, 1));
    const std::size_t from = 40, to = one.records() - 30;
    for (std::size_t p = from; p <= to; ++p)
        if (one.name(p).substr(0, 3) == "ed:")
            one.dropNameStart(p, 3);
    bulk.dropNameStarts(from, to, "ed:");
    const std::string got = dump(bulk, 1);
    EXPECT_EQ(got, dump(one, 1));
    EXPECT_NE(got, dump(tqXML(), 1));
    // What the cut leaves: the start dropped once, prefixes and names that only look alike
    // kept, the names outside the range as they were.
    for (const char* seen : {"E x:ed:t=v", "E p:n6=", "E own5=v", "- ed:a1=1", "E ed=", "E edx:y="})
        EXPECT_NE(got.find(seen), std::string::npos) << seen;
    EXPECT_EQ(got.find("E x:ed:ed:t=v", got.find("E p:n6=")), std::string::npos);
    EXPECT_NE(dump(bulk, 1).substr(0, 200).find("E p:ed:n0="), std::string::npos);
    EXPECT_NE(dump(bulk, to + 1).find("E ed:own"), std::string::npos);
}

// The strict checks of a value ("<", references) and of a text look at sixteen bytes at a time,
// the last block read overlapping the bytes around the value, and the names of a tag's attributes
// are compared by length and bytes: wherever the byte stands in the value, whatever the value's
// length and however near either end of the text, and wherever two names differ, the bulk road
// refuses exactly what the general rule refuses, with the same line. So does an end tag the bulk
// road takes whole, its name begun with "<".
TEST(XmlHostile, StrictChecksAgreeWithTheGeneralRuleAtEveryOffset) {
    tq::test::TempDir dir;
    const std::string decl = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    struct Case {
        const char* what;
        std::string bytes;
        bool refused;
    };
    const Case cases[] = {
        {"less-than", "<", true},
        {"bare ampersand", "&", true},
        {"undeclared entity", "&bad;", true},
        {"entity", "&amp;", false},
        {"character reference", "&#65;", false},
    };
    std::vector<std::pair<std::string, bool>> texts; // the text, refused
    for (const Case& c : cases)
        for (std::size_t len = 0; len <= 33; ++len)
            for (std::size_t at = 0; at <= len; ++at) {
                // Every offset in a value of 33 bytes, the ends and the middle in the others.
                if (len != 33 && at != 0 && at != len / 2 && at != len)
                    continue;
                const std::string v = std::string(at, 'x') + c.bytes + std::string(len - at, 'y');
                // Short documents (no block fits around the value), the value as the last bytes
                // before the end of the text, and after another attribute.
                texts.push_back({"<a b=\"" + v + "\"/>", c.refused});
                texts.push_back({decl + "<a b=\"" + v + "\"/>", c.refused});
                texts.push_back({decl + "<r><a c=\"1\" b=\"" + v + "\" d=\"2\"/></r>", c.refused});
                if (c.bytes != "<") {
                    texts.push_back({"<a>" + v + "</a>", c.refused});
                    texts.push_back({decl + "<r><a>" + v + "</a></r>", c.refused});
                }
                // In UTF-8, where the value's end is found with whether it needs converting: a
                // letter of two bytes before the byte, after it, or both.
                if (at == 0 || at == len / 2 || at == len) {
                    const std::string ya = "\xD0\xAF";
                    for (const std::string& u : {ya + v, v + ya, ya + v + ya})
                        texts.push_back({utf8 + "<r><a c=\"1\" b=\"" + u + "\" d=\"2\"/></r>",
                                         c.refused});
                }
            }
    // Names of one length named twice, or differing in one byte (short and past sixteen bytes).
    for (std::size_t len : {1u, 3u, 8u, 9u, 16u, 20u}) {
        const std::string name = std::string("abcdefghijklmnopqrst").substr(0, len);
        texts.push_back({decl + "<a " + name + "=\"1\" z=\"2\" " + name + "=\"3\"/>", true});
        for (std::size_t k = 0; k < len; ++k) {
            std::string other = name;
            other[k] = 'Z';
            texts.push_back({decl + "<a " + name + "=\"1\" z=\"2\" " + other + "=\"3\"/>", false});
        }
    }
    // A name holding "<" is none.
    for (const char* t : {"<a><<x>t</<x></a>", "<a><<x><b/></<x></a>", "<a><x<y>t</x<y></a>"})
        texts.push_back({t, true});
    // A tag of up to ten attributes with one of them named again last or in the middle, beside
    // names that share their length and first and last bytes ("ab" and "ba" too).
    const std::string names[] = {"EDNo", "EDDate", "ab",  "EDAuthor", "ba",
                                 "aXb",  "Sum",    "aYb", "Priority", "SystemCode"};
    for (std::size_t n = 1; n <= std::size(names); ++n) {
        std::string head = decl + "<r><a";
        for (std::size_t k = 0; k < n; ++k)
            head += " " + names[k] + "=\"" + std::to_string(k) + "\"";
        texts.push_back({head + "/></r>", false});
        for (std::size_t k = 0; k < n; ++k) {
            texts.push_back({head + " " + names[k] + "=\"x\"/></r>", true});
            texts.push_back({head + " " + names[k] + "=\"x\" z=\"1\"/></r>", true});
        }
    }
    // Tags of many names, one of them named again: the first, one in the middle or one of the
    // last; past a few hundred names some of them stand where another was remembered before.
    for (std::size_t n : {31u, 32u, 33u, 40u, 300u, 700u}) {
        std::string head = decl + "<r><a";
        for (std::size_t k = 0; k < n; ++k)
            head += " n" + std::to_string(k) + "=\"" + std::to_string(k) + "\"";
        texts.push_back({head + "/></r>", false});
        for (std::size_t k : {std::size_t(0), n / 2, n - 2, n - 1})
            texts.push_back({head + " n" + std::to_string(k) + "=\"x\" z=\"1\"/></r>", true});
    }
    // Names the general rule reads again from the tag's start: values in either quote holding
    // the other, blanks of every kind between the attributes.
    const std::pair<const char*, bool> tails[] = {
        {"", false}, {" a=\"1\"", true}, {" d=\"x&amp;y\"", false}, {" d=\"x&bad;\"", true}};
    for (const auto& [tail, refused] : tails) {
        const std::string head = decl + "<r><e a='1\"' \tb=\"2'\"\r\n c='x'" + tail;
        texts.push_back({head + "/></r>", refused});
        texts.push_back({head + " c=\"3\"/></r>", true});
    }
    for (const auto& [text, refused] : texts) {
        const std::string traced = fullParse(text, "", 1, true, dir.path());
        ASSERT_EQ(traced.rfind("result 0\n", 0) != 0, refused) << text << "\n" << traced;
        ASSERT_EQ(fullParse(text, "", 1, false, dir.path()), traced) << text;
        ASSERT_EQ(fullParse(text, "", 1, false, dir.path(), true), traced) << text << " kept";
    }
    // The line names the byte where the damage stands, in a value and in a text, wherever it
    // stands against the blocks and however far the value or text runs on past it.
    for (std::size_t at = 0; at < 40; ++at)
        for (std::size_t after : {0u, 1u, 15u, 16u, 17u}) {
            const std::string v = std::string(at, 'x') + "&bad;" + std::string(after, 'y');
            const std::string value = decl + "<r><a c=\"1\" b=\"" + v + "\"/></r>";
            const std::string text = decl + "<r><a>" + v + "</a></r>";
            for (const std::string& t : {value, text}) {
                const std::string got = fullParse(t, "", 1, false, dir.path());
                const std::string want = "Недопустимая ссылка &bad;, позиция " +
                                         std::to_string(t.find('&') + 1) + "\n";
                ASSERT_TRUE(got.size() > want.size() &&
                            got.compare(got.size() - want.size(), want.size(), want) == 0)
                    << t << "\n" << got;
            }
        }
    // A document damaged in its attributes, values and texts, cut at every length.
    const std::string whole = decl + "<r><a b=\"x&amp;y\" c=\"p&bad;q\">t&amp;u &#1;</a>"
                                     "<d e=\"1\" f=\"a<b\" e=\"2\"/><g>v</g></r>";
    for (std::size_t len = decl.size(); len <= whole.size(); ++len) {
        const std::string text = whole.substr(0, len);
        const std::string traced = fullParse(text, "", 1, true, dir.path());
        ASSERT_EQ(fullParse(text, "", 1, false, dir.path()), traced) << text;
        ASSERT_EQ(fullParse(text, "", 1, false, dir.path(), true), traced) << text << " kept";
    }
}

// A tag not written as XML writes tags, met where the scan reads its tags on its usual road
// (after the same tag read there twice, its names remembered): refused as the traced parse,
// which reads every tag by the general rule, refuses it, and as xmllint judges it.
TEST(XmlHostile, TagsOnTheUsualRoadAreHeldToXmlAsByTheGeneralRule) {
    tq::test::TempDir dir;
    const bool lint = tq::test::haveProgram("xmllint");
    const std::string decl = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
    const std::string usual = "<a b=\"1\" c=\"2\">t</a><e f=\"3\"/><g><h>u</h></g>";
    struct Case {
        const char* what;
        std::string tags;
        bool refused;
    };
    const Case cases[] = {
        {"the usual tags", usual, false},
        {"no blank before an attribute", "<a b=\"1\"c=\"2\">t</a>", true},
        {"no blank before an attribute of an empty element", "<e f=\"3\"b=\"1\"/>", true},
        {"no blank after a single-quoted value", "<a b='1'c=\"2\">t</a>", true},
        {"blanks around the \"=\"", "<a b =\"1\" c= \"2\">t</a>", false},
        {"tab and line ends between attributes", "<a\tb=\"1\"\r\n c='2'>t</a>", false},
        {"an element name beginning with a digit", "<1a/>", true},
        {"an element name beginning with \"-\"", "<-a b=\"1\"/>", true},
        {"an element name holding \"=\"", "<a=b/>", true},
        {"an element name holding a quote", "<a\"b>t</a\"b>", true},
        {"an attribute name beginning with a digit", "<a 1b=\"1\">t</a>", true},
        {"an attribute name holding \"&\"", "<a b&c=\"1\">t</a>", true},
        {"a \"/\" before the end of a begin tag", "<a b=\"1\"/ >t</a>", true},
        {"blanks in an end tag", "<a b=\"1\" c=\"2\">t</a >", false},
        {"\"]]>\" in a text", "<a b=\"1\" c=\"2\">t]]>u</a>", true},
        {"\">\" in a text", "<a b=\"1\" c=\"2\">t>u</a>", false},
        {"\">\" first in a text", "<a b=\"1\" c=\"2\">>u</a>", false},
        {"\"]]>\" between children", "<g><h>u</h>]]><h>v</h></g>", true},
        {"\"]]>\" after an empty child", "<g><e f=\"3\"/>]]></g>", true},
        {"\">\" after an empty child", "<g><e f=\"3\"/>></g>", false},
        {"a reference between children", "<g><h>u</h>x&amp;y<h>v</h></g>", false},
        {"a stray \"&\" between children", "<g><h>u</h>x&y<h>v</h></g>", true},
        {"an instruction in content", "<g><?p x?><h>u</h></g>", false},
        {"an instruction that ends at once", "<g><?>x?><h>u</h></g>", true},
        {"a comment in content", "<g><!-- c --><h>u</h></g>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = decl + "<r>" + usual + usual + c.tags + "</r>";
        const std::string traced = fullParse(text, "", 1, true, dir.path());
        EXPECT_EQ(traced.rfind("result 0\n", 0) != 0, c.refused) << traced;
        EXPECT_EQ(fullParse(text, "", 1, false, dir.path()), traced);
        EXPECT_EQ(fullParse(text, "", 1, false, dir.path(), true), traced) << "kept";
        if (lint) {
            tq::test::writeFile(dir / "t.xml", text);
            EXPECT_EQ(tq::test::run({"xmllint", "--noout", "--nonet", (dir / "t.xml").string()})
                              .exitCode != 0,
                      c.refused);
        }
    }
    // A packet of payments damaged at random places (bytes dropped, changed to those of markup,
    // repeated): the strict parse reads each as the traced one does.
    std::string seed = decl + "<PacketEPD EDNo=\"1\">";
    for (int k = 0; k < 3; ++k)
        seed += "<ED101 EDNo=\"" + std::to_string(k + 1) +
                "\" EDDate=\"2026-03-05\" Sum=\"100\"><AccDoc AccDocNo=\"1\"/>"
                "<Payer INN=\"7700000000\"><Name>ООО &amp; К</Name></Payer>"
                "<Purpose>Оплата</Purpose></ED101>\r\n";
    seed += "</PacketEPD>";
    uint32_t rnd = 2027;
    const auto next = [&rnd] { return rnd = rnd * 1103515245u + 12345u, rnd >> 8; };
    for (int round = 0; round < 600; ++round) {
        std::string text = seed;
        for (int k = next() % 3; k >= 0; --k) {
            const std::size_t at = decl.size() + next() % (text.size() - decl.size());
            switch (next() % 3) {
            case 0:
                text.erase(at, 1 + next() % 4);
                break;
            case 1:
                text[at] = "<>/?!-=\"' \t]&1a"[next() % 15];
                break;
            default:
                text.insert(at, text.substr(at, 1 + next() % 24));
            }
        }
        const std::string traced = fullParse(text, "", 1, true, dir.path());
        ASSERT_EQ(fullParse(text, "", 1, false, dir.path()), traced) << text;
    }
}

// A day's packet parsed with its values read from the text reads back as one whose values were
// copied, in both encodings, past the point where the queue starts sharing repeated texts; an
// entry changed afterwards (its value, its name) reads its new text, the entries beside it theirs.
TEST(XmlQueue, ValuesReadFromTheTextReadBackAsCopied) {
    tq::test::TempDir dir;
    const std::string names[] = {"ООО \"Ромашка\"", "ИП Иванов &amp; К", "АО Завод"};
    std::string body;
    for (int k = 0; k < 12000; ++k)
        body += "<ED101 EDNo=\"" + std::to_string(k) + "\" Sum=\"" + std::to_string(k * 37 % 1000) +
                "\" Ref=\"" + std::to_string(k) + std::string(100, 'r') + "\"><Payer INN=\"77" +
                std::to_string(k % 97) + "\"><Name>" + names[k % 3] +
                "</Name></Payer><Purpose>Оплата № " + std::to_string(k % 5) +
                std::string(k % 300, '.') + "</Purpose><Note>" + std::string(k % 400, 'n') +
                "</Note></ED101>\n";
    for (const bool utf8 : {false, true}) {
        const std::string text = std::string("<?xml version=\"1.0\" encoding=\"") +
                                 (utf8 ? "utf-8" : "windows-1251") + "\"?><PacketEPD>" +
                                 (utf8 ? body : tq::utf8ToCp1251(body)) + "</PacketEPD>";
        for (int strict = 0; strict < 2; ++strict)
            ASSERT_EQ(fullParse(text, "", strict, false, dir.path(), true),
                      fullParse(text, "", strict, false, dir.path()))
                << (utf8 ? "utf-8" : "windows-1251") << " strict " << strict;
        cXML x;
        x.mInit();
        tqXML copied, kept;
        std::string buf = text;
        ASSERT_EQ(x.mBuff2XML(copied, "R", text, "f"), 0);
        ASSERT_EQ(x.mBuff2XMLKept(kept, "R", buf, "f"), 0);
        ASSERT_GT(copied.memoryBytes(), std::size_t(2) << 20); // past the first text chunk
        // The references (1.2 MB, each met once) are read from the text, not copied.
        EXPECT_LT(kept.memoryBytes() + (std::size_t(1) << 20), copied.memoryBytes());
        const std::size_t inn = kept.find("INN", kept.records() / 2);
        ASSERT_GT(inn, 0u);
        kept.setData(inn, "новое");
        kept.dropNameStart(inn, 1);
        EXPECT_EQ(kept.data(inn), "новое");
        EXPECT_EQ(kept.name(inn), "NN");
        EXPECT_EQ(kept.data(inn - 1), copied.data(inn - 1));
        EXPECT_EQ(kept.data(inn + 1), copied.data(inn + 1));
        // A cleared queue forgets the text: a parse of the same buffer without the promise
        // copies its values, and the buffer may change afterwards.
        x.mFreeQueue(kept);
        ASSERT_EQ(x.mBuff2XML(kept, "R", buf, "f"), 0);
        buf.assign(buf.size(), ' ');
        EXPECT_EQ(dump(kept, 1), dump(copied, 1));
    }
}

} // namespace

namespace {

// Element texts and attribute values of UTF-8 that straddle the 8- and 16-byte steps of the
// conversion and of the comparison that finds a text converted a moment ago: Cyrillic after
// 0 to 17 ASCII bytes, a lead byte as the value's last byte, Ё/ё and letters outside D0/D1
// («», €, a four-byte character), invalid bytes; and texts that differ from one met just
// before in a single byte, at each position.
TEST(XmlParse, Utf8TextsAtBlockBordersAgreeWithTheGeneralRule) {
    tq::test::ScriptedUi ui;
    ui.on("Ошибка разбора XML", "mXML_ProcessingCDATA", tq::BtnOk);
    tq::test::TempDir dir;
    // The test source is compiled to windows-1251: its Russian texts are made UTF-8 here.
    const auto u = [](const char* s) { return tq::cp1251ToUtf8(s); };
    const std::string word = u("Плательщик"); // 20 bytes of D0/D1 letters
    std::vector<std::string> values;
    for (std::size_t k = 0; k <= 17; ++k) {
        values.push_back(std::string(k, 'a') + word);
        values.push_back(std::string(k, 'a') + u("Ёлка ёж"));
        values.push_back(std::string(k, 'a') + "\xD0");         // a lead byte at the end
        values.push_back(std::string(k, 'a') + "\xD0\xD0\xB0"); // a lead byte without its pair
        values.push_back(std::string(k, 'a') + u("«Ромашка» € ") + "\xF0\x9F\x98\x80" + u(" я"));
        values.push_back(std::string(k, 'a') + "\xC0\xAF\x80\xBF\xED\xA0\x80 \xF8\x88" + word);
        values.push_back(word.substr(0, 2 * (k % 10) + 1) + std::string(k, 'z'));
    }
    // Each byte of a text changed after the text itself was met: the changed copy is never
    // taken for the one before, whatever its length (7 to 60 bytes).
    for (const std::size_t len : {7u, 8u, 9u, 15u, 16u, 17u, 24u, 31u, 33u, 60u}) {
        std::string base;
        while (base.size() < len)
            base += base.size() % 5 == 4 ? std::string(" ") : u("ж");
        base.resize(len);
        for (std::size_t at = 0; at < len; ++at) {
            values.push_back(base);
            std::string changed = base;
            changed[at] = static_cast<char>(changed[at] ^ 0x01);
            values.push_back(changed);
        }
    }
    std::string body;
    for (const std::string& v : values) {
        std::string attr;
        for (const char c : v)
            if (c != '<' && c != '&' && c != '"')
                attr += c;
        body += "<T v=\"" + attr + "\">" + v + "</T>";
    }
    const std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?><R>" + body + body + "</R>";
    for (int strict = 0; strict < 2; ++strict) {
        const std::string traced = fullParse(text, "", strict, true, dir.path());
        ASSERT_EQ(fullParse(text, "", strict, false, dir.path()), traced) << "strict " << strict;
        ASSERT_EQ(fullParse(text, "", strict, false, dir.path(), true), traced)
            << "strict " << strict << " kept";
    }
    // The well-formed ones read as the code-page converter gives them.
    cXML x;
    x.mInit();
    x.FXML = 1;
    tqXML q;
    ASSERT_EQ(x.mBuff2XMLKept(q, "R", text, "f"), 0);
    std::size_t checked = 0;
    for (std::size_t p = 1, k = 0; p <= q.records(); ++p) {
        if (q.name(p) != "T")
            continue;
        const std::string& v = values[k++ % values.size()];
        if (tq::utf16ToUtf8(tq::utf8ToUtf16(v)) == v) { // well-formed UTF-8
            EXPECT_EQ(q.data(p), tq::utf8ToCp1251(v)) << v;
            ++checked;
        }
    }
    EXPECT_GT(checked, values.size());
}

} // namespace
