// The core system's transfer document: our writer's text as xmllint and Python's parser read
// it, a document Python writes read back into rows, and the warnings of odd rows.
#include "notary/notarius.h"
#include "platform/codepage.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

constexpr const char* kNs = "urn:ubs:transfer";

tqUBSTransfer row(const char* kind, const char* type, const char* id, const char* desc, int count) {
    tqUBSTransfer r;
    r.LTYPE = kind;
    r.SZTYPE = type;
    r.SZID = id;
    r.SZDESC = desc;
    r.LCOUNT = count;
    return r;
}

// Python's parser on a document: per array its name, its count and its rows' values, printed
// as UTF-8.
std::string peerRead(const std::string& file) {
    return test::python("import sys, xml.etree.ElementTree as E\n"
                        "ns = '{urn:ubs:transfer}'\n"
                        "root = E.parse(sys.argv[1]).getroot()\n"
                        "desc = root.find(ns + 'P').find(ns + 'P')\n"
                        "print(desc.get('n'), desc.get('r'))\n"
                        "for aa in desc.findall(ns + 'AA'):\n"
                        "    print(aa.get('n'), aa.get('r'),\n"
                        "          [(a.get('r'), [s.get('v') for s in a.findall(ns + 'S')])\n"
                        "           for a in aa.findall(ns + 'A')])\n",
                        {file});
}

TEST(NotaryTransfer, TheWriterGroupsTheRowsByKindAsPeersReadThem) {
    test::ScriptedUi ui;
    test::TempDir dir;
    Queue<tqUBSTransfer> none;
    EXPECT_EQ(cNotarius::mList2UBS_TRANSFER(none, kNs, 4096),
              "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\r\n"
              "<u:UBS_TRANSFER xmlns:u=\"urn:ubs:transfer\">\r\n"
              "<u:P n=\"UbsParam\" r=\"1\">\r\n"
              "<u:P n=\"Описание залога\" r=\"0\">\r\n"
              "</u:P>\r\n</u:P>\r\n</u:UBS_TRANSFER>\r\n");

    Queue<tqUBSTransfer> l;
    l.add(row("2", "Иное имущество", "", "Станок \"16К20\" & оснастка", 1));
    l.add(row("1", "Транспортные средства", "XTA21099043512345", "ВАЗ 21099", 2));
    l.add(row("2", "Иное имущество", "ИНВ-1", "Погрузчик", 2));
    l.add(row("1", "Транспортные средства", "X9F4XXEED47B12345", "Ford <Transit>", 2));
    l.add(row("2", "Иное имущество", "", "", 0));
    const std::string text = cNotarius::mList2UBS_TRANSFER(l, kNs, 4096);
    EXPECT_NE(text.find("<u:A r=\"0\">\r\n</u:A>\r\n"), std::string::npos) << text;
    test::writeFile(dir / "t.xml", text);
    ASSERT_EQ(test::run({"xmllint", "--noout", (dir / "t.xml").string()}).exitCode, 0);
    EXPECT_EQ(peerRead((dir / "t.xml").string()),
              test::utf8(u8"Описание залога 2\n"
                         u8"Транспортные средства 2 [('2', ['XTA21099043512345', 'ВАЗ 21099']), "
                         u8"('2', ['X9F4XXEED47B12345', 'Ford <Transit>'])]\n"
                         u8"Иное имущество 3 [('1', ['Станок \"16К20\" & оснастка']), "
                         u8"('2', ['ИНВ-1', 'Погрузчик']), ('0', [])]\n"));

    // Our reader gives the rows back as they were written.
    cNotarius n;
    n.INIFILE = dir.str() + "/ZN_Notarius.ini";
    Queue<tqUBSTransfer> back;
    ASSERT_EQ(n.mUBS_TRANSFER2List(text, back), 0);
    ASSERT_EQ(back.records(), l.records());
    for (std::size_t i = 1; i <= l.records(); ++i) {
        EXPECT_EQ(back[i].LTYPE.str(), l[i].LTYPE.str()) << i;
        EXPECT_EQ(back[i].SZTYPE.str(), l[i].SZTYPE.str()) << i;
        EXPECT_EQ(back[i].SZID.str(), l[i].SZID.str()) << i;
        EXPECT_EQ(back[i].SZDESC.str(), l[i].SZDESC.str()) << i;
    }
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();

    // The sample of the window's "test" button: two vehicles and three other items.
    Queue<tqUBSTransfer> sample;
    ASSERT_EQ(n.mUBS_TRANSFER2List(cNotarius::mSampleUBS_TRANSFER(kNs), sample), 0);
    ASSERT_EQ(sample.records(), 5u);
    EXPECT_EQ(sample[2].LTYPE.str(), "1");
    EXPECT_EQ(sample[3].SZTYPE.str(), "Иное имущество");
}

// A document the core system's side writes (here Python, with another prefix): a vehicle that
// announces one value warns and keeps it as the VIN; an item announcing three values keeps
// none; the arrays keep their rows apart.
TEST(NotaryTransfer, TheReaderTakesAPeersDocumentAndWarnsOnOddRows) {
    test::ScriptedUi ui;
    test::TempDir dir;
    test::python(test::utf8(u8"import sys\n"
                 "t = '''<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                 "<x:UBS_TRANSFER xmlns:x=\"urn:ubs:transfer\"><x:P n=\"UbsParam\" r=\"1\">"
                 "<x:P n=\"Описание залога\" r=\"2\">"
                 "<x:AA n=\"Транспортные средства\" r=\"1\"><x:A r=\"1\"><x:S v=\"XTA21099043512345\"/></x:A></x:AA>"
                 "<x:AA n=\"Иное имущество\" r=\"3\">"
                 "<x:A r=\"1\"><x:S v=\"Склад &amp; &quot;остатки&quot;\"/></x:A>"
                 "<x:A r=\"3\"><x:S v=\"a\"/><x:S v=\"b\"/><x:S v=\"c\"/></x:A>"
                 "<x:A r=\"2\"><x:S v=\"ID-9\"/><x:S v=\"Пресс\"/></x:A>"
                 "</x:AA></x:P></x:P></x:UBS_TRANSFER>'''\n"
                 "open(sys.argv[1], 'wb').write(t.encode('cp1251'))\n"),
                 {(dir / "p.xml").string()});
    cNotarius n;
    n.INIFILE = dir.str() + "/ZN_Notarius.ini";
    ui.on("", "Внимание, у Тр/средства д.б. 2 дочерних узла|Найдено 1", BtnOk);
    ui.on("", "Число значений строки имущества: 3", BtnOk, 3);
    Queue<tqUBSTransfer> l;
    ASSERT_EQ(n.mUBS_TRANSFER2List(test::readFile(dir / "p.xml"), l), 0) << ui.transcript();
    ASSERT_EQ(l.records(), 4u);
    EXPECT_EQ(l[1].LTYPE.str(), "1");
    EXPECT_EQ(l[1].SZID.str(), "XTA21099043512345");
    EXPECT_EQ(l[1].SZDESC.str(), "");
    EXPECT_EQ(l[2].LTYPE.str(), "2");
    EXPECT_EQ(l[2].SZTYPE.str(), "Иное имущество");
    EXPECT_EQ(l[2].SZDESC.str(), "Склад & \"остатки\"");
    EXPECT_EQ(l[3].LCOUNT, 3);
    EXPECT_EQ(l[3].SZDESC.str(), "");
    EXPECT_EQ(l[4].SZID.str(), "ID-9");
    EXPECT_EQ(l[4].SZDESC.str(), "Пресс");
    EXPECT_EQ(ui.boxes().size(), 4u) << ui.transcript();
}

} // namespace
} // namespace tq
