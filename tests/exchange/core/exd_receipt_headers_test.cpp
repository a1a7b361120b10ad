/*
 * Feeds receipt and report header texts built in the tests to the mParse_ readers and checks the
 * filled groups, the return codes and the logged problems. The first five tests cover what is read
 * from well-formed texts and how odd input is treated; the last three cover refusal. A refused
 * text gives a nonzero code, and a bad value is also named in the optional string passed by
 * pointer. What a failure leaves behind depends on the reader: the report header and archive
 * notice groups keep their earlier content, while the message and tax receipt groups end up empty.
 */
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_receipt_readers.h"
#include "journal_fixture.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tq::test {
namespace {

const std::string kExdReceiptHeadersDecl = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";

// A report header as it arrives in a received archive.
std::string header(const std::string& root, const std::string& svedenie) {
    // Only the root and the first element take their names from the caller; the sender, receiver
    // and registration elements are fixed, so the expected values can be too.
    return kExdReceiptHeadersDecl + "<" + root + "><" + svedenie + " КОД=\"0409101\"/>" +
           "<ОТПРАВИТЕЛЬ НАИМЕНОВАНИЕ=\"ГУ Банка России\"/>"
           "<ПОЛУЧАТЕЛЬ РЕГНОМЕР=\"1234\" НАИМЕНОВАНИЕ=\"АО Банк\"/>"
           "<ОЭС ИДЕНТИФИКАТОР=\"77-1\" ДАТАРЕГИСТРАЦИИ=\"26.03.2019 14:05:30\"/></" +
           root + ">";
}

// Logged lines of level 2 (the problems).
int problems(cEXD& exd) {
    // The log keeps growing over a test, so callers compare this count before and after a call and
    // do not expect a fixed number.
    int n = 0;
    for (const tqLog& l : exd.logLines())
        n += l.LSTYLE3 == 2;
    return n;
}

struct ReceiptHeaders : JournalFixture {};

TEST_F(ReceiptHeaders, ReportHeaderFieldsAndDateTime) {
    // The case of the root's name must not matter; a mixed case spelling is read further down.
    for (const char* root : {"ЗАГОЛОВОК", "заголовок"}) {
        tqZagolovok g;
        // A leftover value shows that the reader overwrites a field the text gives.
        g.KOD = "stale";
        EXPECT_EQ(mParse_Zagolovok(*exd, header(root, root[0] == 'з' ? "сведение" : "СВЕДЕНИЕ"), g),
                  0);
        EXPECT_EQ(g.VERSION.str(), "1.0");
        EXPECT_EQ(g.ENCODING.str(), "windows-1251");
        EXPECT_EQ(g.KOD.str(), "0409101") << root;
        EXPECT_EQ(g.SZSENDER.str(), "ГУ Банка России");
        EXPECT_EQ(g.SZRECIEVERRN.str(), "1234");
        EXPECT_EQ(g.SZRECIEVERNAME.str(), "АО Банк");
        EXPECT_EQ(g.OES_ID.str(), "77-1");
        EXPECT_EQ(g.OES_DATETIME.str(), "26.03.2019 14:05:30");
        // One attribute fills three fields: the text as written, the date and the clock.
        // "26.03.2019 14:05:30" gives 26 March 2019 and 14:05:30.
        EXPECT_EQ(g.DDATE, dateFromYmd(2019, 3, 26));
        EXPECT_EQ(g.TTIME, clockFromHms(14, 5, 30));
    }
    // Fields not given keep their values; a declaration that is not XML's refuses the text.
    tqZagolovok g;
    g.SZSENDER = "kept";
    EXPECT_EQ(mParse_Zagolovok(*exd, "<Заголовок><Сведение Код=\"1\"/></Заголовок>", g), 0);
    // A text without a declaration is accepted, and its version is then empty.
    EXPECT_EQ(g.VERSION.str(), "");
    EXPECT_EQ(g.KOD.str(), "1");
    EXPECT_EQ(g.SZSENDER.str(), "kept");
    g.KOD = "old";
    // The element with the code is well formed, so KOD staying "old" shows that a refused
    // declaration keeps the rest from being stored.
    EXPECT_LT(mParse_Zagolovok(*exd, "<?xml VERSION=\"2\"?><Заголовок><Сведение Код=\"1\"/></Заголовок>", g),
              0);
    EXPECT_EQ(g.KOD.str(), "old");
}

TEST_F(ReceiptHeaders, MessageReceiptFieldsAndErrorRows) {
    std::string rows = "<E><KOD_ERR>before</KOD_ERR></E>"; // before any RECID: ignored
    // A row with RECID n lands in slot n - 1, so 1, 2 and 16 fill slots 0, 1 and 15. The numbers 0
    // and 17 lie just outside that range and must not make the parse fail.
    for (int i : {0, 1, 2, 16, 17})
        rows += "<E><RECID>" + std::to_string(i) + "</RECID><KOD_ERR>k" + std::to_string(i) +
                "</KOD_ERR><NAM_ERR>n" + std::to_string(i) + "</NAM_ERR></E>";
    // The second, lower case regn must not replace 1234, and the times are written with dots where
    // other receipts use colons.
    std::string xml = kExdReceiptHeadersDecl +
                      "<KVIT><REGN>1234</REGN><regn>9</regn><FILB>0</FILB><ES>es.xml</ES>"
                      "<SIZE_ES>1500</SIZE_ES><DATE_ES>26.03.2019</DATE_ES>"
                      "<TIME_ES>14.05.30</TIME_ES><REZ_ES>0</REZ_ES><DATE_KVIT>27.03.2019"
                      "</DATE_KVIT><TIME_KVIT>09.00.00</TIME_KVIT><OPER>Оп</OPER>"
                      "<TEL_OPER>495</TEL_OPER><ERRORS_ES><nRec>5</nRec>" +
                      rows + "</ERRORS_ES></KVIT>";
    tqFts g;
    g.OPER = "stale";
    ASSERT_EQ(mParse_KVT_ES(*exd, g, xml), 0);
    EXPECT_EQ(g.REGN.str(), "1234");
    EXPECT_EQ(g.FILB.str(), "0");
    EXPECT_EQ(g.ES.str(), "es.xml");
    EXPECT_EQ(g.SIZE_ES, 1500);
    EXPECT_EQ(g.DATE_ES, dateFromYmd(2019, 3, 26));
    EXPECT_EQ(g.TIME_ES, clockFromHms(14, 5, 30));
    EXPECT_EQ(g.TIME_KVIT, clockFromHms(9, 0, 0));
    EXPECT_EQ(g.OPER.str(), "Оп");
    EXPECT_EQ(g.ERRORRECS, 5);
    EXPECT_EQ(g.GERRORREC[0].RECID, 1);
    EXPECT_EQ(g.GERRORREC[0].KOD_ERR.str(), "k1");
    EXPECT_EQ(g.GERRORREC[1].NAM_ERR.str(), "n2");
    EXPECT_EQ(g.GERRORREC[15].KOD_ERR.str(), "k16");
    // These slots belong to RECID 3 to 15, which the text does not have, so the rows numbered 0
    // and 17 left nothing in them.
    for (int i = 2; i < 15; ++i)
        EXPECT_EQ(g.GERRORREC[i].RECID, 0);
    // A child named in lower case is not REGN.
    mParse_KVT_ES(*exd, g, "<K><regn>1</regn></K>");
    // Empty and not "1234": the reader clears the group first, so a value from the previous
    // receipt does not survive into the next one.
    EXPECT_EQ(g.REGN.str(), "");
}

TEST_F(ReceiptHeaders, TaxReceiptXmlKeepsTheLastErrorText) {
    std::string errors;
    // Row 2 gets code 0 in the middle of the list, to show that a zero code still takes its place
    // there.
    for (int i = 1; i <= 17; ++i)
        errors += "<Ошибка КодОшибки=\"" + std::to_string(i == 2 ? 0 : i) + "\" НаимОшибки=\"н" +
                  std::to_string(i) + "\"/>";
    std::string xml =
        "<Файл ИдФайл=\"KWT_1\" ТипИнф=\"КВТНОПРИНТ\" ВерсПрог=\"1\" ВерсФорм=\"5.01\">"
        "<Документ ИдДок=\"d1\" КодОбр=\"01\" РезОбр=\"принят\"><Квит ИдФайлИсх=\"src\" "
        "НомСооб=\"77\" ДатаСооб=\"01.02.2024\"/>" +
        errors +
        "<Ошибка КодОшибки=\"18\" НаимОшибки=\"a &amp;lt; b\" КодРекв=\"r\" ЗначРекв=\"z\"/>"
        "</Документ></Файл>";
    tqKvtAcc g;
    ASSERT_EQ(mParse_KVT_FNS_XML(*exd, g, xml), 0);
    EXPECT_EQ(g.GKVTACCHEADER.IDFILE.str(), "KWT_1");
    EXPECT_EQ(g.GKVTACCHEADER.VERSFORM.str(), "5.01");
    EXPECT_EQ(g.GKVTACCBODY.IDDOC.str(), "d1");
    EXPECT_EQ(g.GKVTACCBODY.KODOBR.str(), "01");
    // The message number and date sit on an element nested in the document, yet they are stored
    // beside the document's own attributes.
    EXPECT_EQ(g.GKVTACCBODY.NOMSOOB.str(), "77");
    EXPECT_EQ(g.GKVTACCBODY.DATASOOB.str(), "01.02.2024");
    // The 17 rows from the loop and the one written out make 18. The zero code row is counted as
    // well.
    EXPECT_EQ(g.GKVTACCBODY.LCOUNT, 18);
    EXPECT_EQ(g.GKVTACCBODY.FERROR, 1);
    EXPECT_EQ(g.GKVTACCBODY.GAERROR[0].KOD.str(), "1");
    // Slots follow document order with no gap for the zero code: the text of row 16 is in slot 15.
    EXPECT_EQ(g.GKVTACCBODY.GAERROR[15].SZKOD.str(), "н16");
    // Each piece is decoded once: a written "&amp;lt;" reads "&lt;", not "<".
    EXPECT_EQ(g.GKVTACCBODY.SZERROR.str(),
              "КодОшибки:18..НаимОшибки:a &lt; b..КодРекв:r..ЗначРекв:z..");
    // Only zero codes: no error flag.
    mParse_KVT_FNS_XML(*exd, g, "<Ф><Е КодОшибки=\"0\"/><Е КодОшибки=\"00\"/></Ф>");
    EXPECT_EQ(g.GKVTACCBODY.FERROR, 0);
    EXPECT_EQ(g.GKVTACCBODY.LCOUNT, 2);
}

TEST_F(ReceiptHeaders, TaxReceiptTextFormLines) {
    // Both line endings must give the same result; a carriage return left on a value would break
    // the comparisons below.
    for (const std::string eol : {"\r\n", "\n"}) {
        // The line without a colon is passed over, and the "===" line ends the part that is read,
        // so the ИдДок after it must not reach the group.
        std::string text = "ИдФайл:KWT_2" + eol + "без двоеточия" + eol + "ФамОтпр:  Петров" + eol +
                           "КодОбр:01" + eol + "КодОшибки:5" + eol + "НаимОшибки:bad &amp;" + eol +
                           "===" + eol + "ИдДок:after" + eol;
        // A std::string holds the zero character like any other, so the reader receives a length
        // that runs past it.
        text.push_back('\0');
        text += "ИдДок:beyond the buffer's text";
        tqKvtAcc g;
        ASSERT_EQ(mParse_KVT_FNS(*exd, g, text), 0);
        EXPECT_EQ(g.GKVTACCHEADER.IDFILE.str(), "KWT_2");
        // Leading spaces belong to the value: everything after the colon is kept.
        EXPECT_EQ(g.GKVTACCHEADER.FAMOTPR.str(), "  Петров");
        EXPECT_EQ(g.GKVTACCBODY.KODOBR.str(), ""); // not read in this form
        EXPECT_EQ(g.GKVTACCBODY.IDDOC.str(), "");
        EXPECT_EQ(g.GKVTACCBODY.FERROR, 1);
        // The text form has no entities to decode, so "&amp;" stays as written, unlike in the XML
        // form above.
        EXPECT_EQ(g.GKVTACCBODY.SZERROR.str(), "КодОшибки:5..НаимОшибки:bad &amp;..");
    }
}

TEST_F(ReceiptHeaders, ArchiveReceiptMessageList) {
    tqKvtTuArh g;
    // The verdict comes under a lower case name here and the dates use slashes; both must be
    // understood. NREC says 3 while only two names follow.
    std::string xml = "<UV><TU_OKATO>45</TU_OKATO><ARH>a.arj</ARH><rez_arh>принят</rez_arh>"
                      "<DATE_UV>01/02/2024</DATE_UV><TIME_UV>10:11:12</TIME_UV><NREC>3</NREC>"
                      "<ES><RECID>1</RECID><NAME_ES>f1.xml</NAME_ES></ES>"
                      "<ES><NAME_ES>f2.xml</NAME_ES></ES></UV>";
    ASSERT_EQ(mParse_KVT_TU_ARH_ES(*exd, xml, g), 0);
    EXPECT_EQ(g.TU_OKATO.str(), "45");
    EXPECT_EQ(g.REZ_ARCH.str(), "принят");
    // The exact word "принят" gives 1. The capitalised word below gives -1, and a refused notice
    // leaves 0.
    EXPECT_EQ(g.FOK, 1);
    EXPECT_EQ(g.LDATE, dateFromYmd(2024, 2, 1));
    EXPECT_EQ(g.LTIME, clockFromHms(10, 11, 12));
    // The declared number is kept as given, even though the list ends up with two records.
    EXPECT_EQ(g.GNAME.NREC, 3);
    ASSERT_TRUE(g.GNAME.PQ311P_UV_XML_ES);
    auto& list = *g.GNAME.PQ311P_UV_XML_ES;
    ASSERT_EQ(list.records(), 2u);
    // The list is indexed from 1, so with two records the valid indexes are 1 and 2.
    EXPECT_EQ(list[1].RECID.str(), "1");
    EXPECT_EQ(list[2].RECID.str(), ""); // a NAME_ES without its RECID
    EXPECT_EQ(list[2].NAME_ES.str(), "f2.xml");
    EXPECT_EQ(mFreeGroupQueue(g), 0);
    EXPECT_FALSE(g.GNAME.PQ311P_UV_XML_ES);
    // Freeing a group whose list is already gone is allowed and still returns 0, so callers need
    // not check first.
    EXPECT_EQ(mFreeGroupQueue(g), 0);

    // NREC 0: no list, the names are not kept; "Принят" is not accepted.
    tqKvtTuArh h;
    mParse_KVT_TU_ARH_ES(*exd,
                         "<UV><NREC>0</NREC><REZ_ARCH>Принят</REZ_ARCH><NAME_ES>x</NAME_ES>"
                         "<NAME_ES>y</NAME_ES></UV>",
                         h);
    EXPECT_FALSE(h.GNAME.PQ311P_UV_XML_ES);
    // A verdict was read and was not the accepted word. That it was found at all shows that
    // REZ_ARCH is read as well as rez_arh.
    EXPECT_EQ(h.FOK, -1);
}

// Damage and excess are failures the caller sees; the group is as it was before the call.
TEST_F(ReceiptHeaders, HostileTextsFailVisibly) {
    // None of the 300 elements is closed either, but the depth limit has to be reported, not the
    // open element.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    // Good values come before the damage, so a reader that stored them as it went would be caught
    // by the checks on the old content.
    const std::string open = "<UV><ARH>new.arj</ARH><NREC>1</NREC><NAME_ES>z</NAME_ES><!-- open";
    std::string many = "<UV><ARH>new.arj</ARH><NREC>1</NREC>";
    // The loop runs once more than the cap. NREC is 1, so it is the names actually present that
    // are counted, not the declared number.
    for (std::size_t i = 0; i <= kReceiptMaxMessages; ++i)
        many += "<NAME_ES>n</NAME_ES>";
    many += "</UV>";
    struct Case {
        const char* what;
        std::string text;
        int rc;
    };
    const Case cases[] = {
        {"nesting too deep", deep, cXML::kErrTooDeep},
        {"text ends inside a comment", open, cXML::kErrOpenConstruct},
        // A receipt cut short reads as far as it goes and still fails.
        {"root never closed", "<UV><ARH>new.arj</ARH><NREC>1</NREC><NAME_ES>z</NAME_ES>",
         cXML::kErrOpenElement},
        {"cut inside a value", "<UV><ARH>new.arj</ARH><NREC>1</NREC><NAME_ES>z",
         cXML::kErrOpenElement},
        {"cut inside an attribute", "<UV><ARH>new.arj</ARH><NREC>1</NREC><NAME_ES a=\"z",
         cXML::kErrOpenElement},
        {"more messages than the cap", many, kReceiptTooMany},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tqKvtTuArh g;
        g.ARH = "old.arj";
        // This text gives no ARH, so "old.arj" survives it, and the group now has both a field and
        // a list that a failed parse could damage.
        mParse_KVT_TU_ARH_ES(*exd, "<UV><NREC>1</NREC><NAME_ES>kept</NAME_ES></UV>", g);
        auto held = g.GNAME.PQ311P_UV_XML_ES;
        const int before = problems(*exd);
        EXPECT_EQ(mParse_KVT_TU_ARH_ES(*exd, c.text, g), c.rc);
        EXPECT_EQ(g.ARH.str(), "old.arj");
        // The pointer itself must be the same, so a failed parse may not rebuild the list, not
        // even with equal content.
        EXPECT_EQ(g.GNAME.PQ311P_UV_XML_ES, held);
        EXPECT_EQ(held->records(), 1u);
        EXPECT_GT(problems(*exd), before);
        // The remaining readers are checked only for damaged XML; the cap on messages does not
        // concern them.
        if (c.rc == kReceiptTooMany)
            continue;
        tqZagolovok z;
        z.KOD = "old";
        EXPECT_EQ(mParse_Zagolovok(*exd, c.text, z), c.rc);
        EXPECT_EQ(z.KOD.str(), "old");
        tqFts f;
        // The prefix supplies a good value before the damage. It also leaves one more element
        // open, which does not change the code reported. REGN must be empty afterwards, not "1".
        EXPECT_EQ(mParse_KVT_ES(*exd, f, "<K><REGN>1</REGN>" + c.text), c.rc);
        EXPECT_EQ(f.REGN.str(), "");
        tqKvtAcc a;
        EXPECT_EQ(mParse_KVT_FNS_XML(*exd, a, "<Ф ИдФайл=\"x\">" + c.text), c.rc);
        EXPECT_EQ(a.GKVTACCHEADER.IDFILE.str(), "");
    }
}

// The report header and the receipts on a message or an archive hold every value to its field
// and format: each hostile value is refused beside a control that reads, the refusal names the
// field, and the group is as on any failure (the header as before, the receipts cleared).
TEST_F(ReceiptHeaders, HeaderAndReceiptValuesHeldToTheirFormats) {
    const std::string l300(300, 'x'), l70(70, 'y');
    auto zag = [](const std::string& body) {
        return kExdReceiptHeadersDecl + "<ЗАГОЛОВОК>" + body + "</ЗАГОЛОВОК>";
    };
    // Valid on its own, so in the case that gives КОД twice the repeated attribute is the only
    // thing to refuse.
    const std::string oes = "<ОЭС ИДЕНТИФИКАТОР=\"77-1\" ДАТАРЕГИСТРАЦИИ=\"26.03.2019 14:05:30\"/>";
    // The base values are good and include REGN and DATE_ES, the two fields that later show
    // whether anything was stored. A second ES in the body makes a duplicate of the one here.
    auto es = [](const std::string& body) {
        return "<KVIT><REGN>1234</REGN><ES>es.xml</ES><DATE_ES>26.03.2019</DATE_ES>" + body +
               "</KVIT>";
    };
    auto arh = [](const std::string& body) {
        return "<A><REGN>12</REGN><ARH>x.arj</ARH>" + body + "</A>";
    };
    enum Reader { Header, Message, Contact, Archive };
    struct Case {
        Reader reader;
        std::string text;
        const char* field; // empty: the control, read whole
    };
    // Besides overlong text, the cases cover days that do not exist, a date without its time,
    // hours 24 and 25, numbers with stray characters, a negative count and values given twice. A
    // time must have two digits in each part: "09:00:00" reads and "1:2:3" does not.
    const Case cases[] = {
        {Header, header("ЗАГОЛОВОК", "СВЕДЕНИЕ"), ""},
        {Header, zag("<ОТПРАВИТЕЛЬ НАИМЕНОВАНИЕ=\"" + l70 + "\"/>"), "Отправитель Наименование"},
        {Header, zag("<ОЭС ДАТАРЕГИСТРАЦИИ=\"31.02.2019 14:05:30\"/>"), "ДатаРегистрации"},
        {Header, zag("<ОЭС ДАТАРЕГИСТРАЦИИ=\"26.03.2019\"/>"), "ДатаРегистрации"},
        {Header, zag("<ОЭС ДАТАРЕГИСТРАЦИИ=\"26.03.2019 24:00:00\"/>"), "ДатаРегистрации"},
        {Header, zag("<СВЕДЕНИЕ КОД=\"1\"/><СВЕДЕНИЕ КОД=\"2\"/>" + oes), "Код"},
        {Message, es("<TIME_ES>14.05.30</TIME_ES><SIZE_ES>15</SIZE_ES>"), ""},
        {Message, es("<OPER>" + l300 + "</OPER>"), "OPER"},
        {Message, es("<DATE_KVIT>1x2x2019</DATE_KVIT>"), "DATE_KVIT"},
        {Message, es("<TIME_KVIT>25:00:00</TIME_KVIT>"), "TIME_KVIT"},
        {Message, es("<SIZE_ES>12a</SIZE_ES>"), "SIZE_ES"},
        {Message, es("<REZ_ES>0</REZ_ES><REZ_ES>1</REZ_ES>"), "REZ_ES"},
        {Message, es("<ERRORS_ES><E><RECID>x</RECID></E></ERRORS_ES>"), "RECID"},
        {Message, es("<ERRORS_ES><E><RECID>1</RECID><KOD_ERR>12345678</KOD_ERR></E></ERRORS_ES>"),
         "KOD_ERR"},
        {Contact, es("<TIME_KVIT>09:00:00</TIME_KVIT><CONTACT_INFO>т. 1</CONTACT_INFO>"), ""},
        {Contact, es("<DATE_KVIT>32.01.2024</DATE_KVIT>"), "DATE_KVIT"},
        {Contact, es("<ERRORS_ES nRec=\"-1\"/>"), "NREC"},
        {Contact, es("<ES>b.xml</ES>"), "ES"},
        {Contact, es("<CONTACT_INFO>" + l70 + "</CONTACT_INFO>"), "CONTACT_INFO"},
        {Archive, arh("<DATE_ARH>01.02.2024</DATE_ARH><nRec>1</nRec><RecId>1</RecId>"
                      "<KOD_ERR>5</KOD_ERR>"),
         ""},
        {Archive, arh("<DATE_ARH>2024-02-01</DATE_ARH>"), "DATE_ARH"},
        {Archive, arh("<nRec>abc</nRec>"), "nRec"},
        {Archive, arh("<RecId>1</RecId><KOD_ERR>" + std::string(13, 'k') + "</KOD_ERR>"),
         "KOD_ERR"},
        {Archive, arh("<TIME_KVIT>1:2:3</TIME_KVIT>"), "TIME_KVIT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        int rc = 0;
        bool untouched = false;
        if (c.reader == Header) {
            tqZagolovok g;
            // The header group keeps its content on failure, so it needs a marker; the groups in
            // the other branches start empty and are checked for still being empty.
            g.OES_ID = "old";
            rc = mParse_Zagolovok(*exd, c.text, g, &why);
            untouched = g.OES_ID.str() == "old";
        } else if (c.reader == Message) {
            tqFts g;
            rc = mParse_KVT_ES(*exd, g, c.text, &why);
            untouched = g.REGN.str().empty() && g.DATE_ES == 0;
        } else if (c.reader == Contact) {
            tqKvtXml g;
            rc = mParse_KVT_ES_Contact(*exd, g, c.text, &why);
            untouched = g.REGN.str().empty() && g.LDATE_ES == 0;
        } else {
            tqKvtArh g;
            rc = mParse_KVT_ARH(*exd, c.text, g, &why);
            untouched = g.ARH.str().empty();
        }
        if (!*c.field) {
            EXPECT_EQ(rc, 0) << why;
            // The control has to change the same field, otherwise the check for an untouched group
            // could pass without proving anything.
            EXPECT_FALSE(untouched);
            continue;
        }
        EXPECT_EQ(rc, kReceiptBadValue);
        // rfind with position 0 tests for a prefix. The colon closes the name, so a message about
        // a longer name that starts with "ES" cannot pass for the field ES.
        EXPECT_EQ(why.rfind(std::string(c.field) + ":", 0), 0u) << why;
        EXPECT_TRUE(untouched);
    }
}

// The processing receipt (both forms) and the office's notice hold every value to its field
// and format: each hostile value is refused beside a control that reads, naming the field, and
// the group is as on any failure.
TEST_F(ReceiptHeaders, ReceiptValuesHeldToTheirFormats) {
    const std::string l300(300, 'x');
    // A notice with one element replaced (or, with an empty name, as it is).
    auto notice = [](const std::string& tag, const std::string& value) {
        std::vector<std::pair<std::string, std::string>> f = {
            {"TU_OKATO", "45"},          {"TU_DATE", "01.02.2024"}, {"TU_TIME", "10:11:12"},
            {"BIK", "044525000"},        {"ARH", "a.arj"},          {"SIZE_ARH", "1024"},
            {"DATE_ARH", "31/01/2024"},  {"TIME_ARH", "09:00:00"},  {"REZ_ARH", "принят"},
            {"DATE_UV", "01.02.2024"},   {"TIME_UV", "10:11:12"}};
        std::string x = "<UV>";
        bool replaced = false;
        for (auto& [t, v] : f) {
            x += "<" + t + ">" + (t == tag ? value : v) + "</" + t + ">";
            replaced |= t == tag;
        }
        // These three stand outside the replaceable fields. A case for NREC or NAME_ES therefore
        // adds a second element after the good one and does not replace it.
        x += "<NREC>1</NREC><RECID>1</RECID><NAME_ES>f1.xml</NAME_ES>";
        // A tag not among the fields, or a field given again ("+"), comes last.
        const std::string added = tag.starts_with('+') ? tag.substr(1) : tag;
        // A leading "+" matches no field name, so nothing is replaced: "+ARH" keeps a.arj and adds
        // a second ARH with the new value.
        if (!tag.empty() && !replaced)
            x += "<" + added + ">" + value + "</" + added + ">";
        return x + "</UV>";
    };
    {
        // The untouched notice is the control. It mixes dates with dots and with slashes, so
        // neither separator is a reason for refusal.
        tqKvtTuArh g;
        ASSERT_EQ(mParse_KVT_TU_ARH_ES(*exd, notice("", ""), g), 0);
        EXPECT_EQ(g.BIK.str(), "044525000");
        EXPECT_EQ(g.LDATE, dateFromYmd(2024, 2, 1));
        ASSERT_TRUE(g.GNAME.PQ311P_UV_XML_ES);
        EXPECT_EQ(g.GNAME.PQ311P_UV_XML_ES->records(), 1u);
        mFreeGroupQueue(g);
    }
    struct NoticeCase {
        const char* tag;
        std::string value;
        const char* named; // the field the refusal names
    };
    // The control BIK has nine digits; one digit fewer is refused, and so are letters.
    const NoticeCase notices[] = {
        {"DATE_UV", "31.02.2024", "DATE_UV"},
        {"DATE_UV", "1x.02.2024", "DATE_UV"},
        {"TU_DATE", "2024-02-01", "TU_DATE"},
        {"DATE_ARH", "32/01/2024", "DATE_ARH"},
        {"TIME_UV", "25:00:00", "TIME_UV"},
        {"TIME_ARH", "9 часов", "TIME_ARH"},
        {"BIK", "04452500", "BIK"},
        {"BIK", "SABRRUMMXXX", "BIK"},
        {"SIZE_ARH", "-5", "SIZE_ARH"},
        {"NREC", "1; drop", "NREC"},
        {"TU_OKATO", std::string(40, '4'), "TU_OKATO"},
        {"ARH", std::string(70, 'a'), "ARH"},
        {"REZ_ARH", l300, "REZ_ARCH"}, // longer than the XML reader keeps
        {"+ARH", "b.arj", "ARH"},       // given twice
        {"+DATE_UV", "01.02.2024", "DATE_UV"},
        {"NAME_ES", std::string(70, 'n'), "NAME_ES"},
    };
    for (const NoticeCase& c : notices) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.value.substr(0, 20));
        tqKvtTuArh g;
        g.ARH = "old.arj";
        const int before = problems(*exd);
        std::string why;
        EXPECT_EQ(mParse_KVT_TU_ARH_ES(*exd, notice(c.tag, c.value), g, &why), kReceiptBadValue);
        EXPECT_EQ(why.rfind(c.named, 0), 0u) << why;
        EXPECT_EQ(g.ARH.str(), "old.arj");
        // The notice still says "принят" in all but one of these cases, yet a refused text must
        // not leave a verdict behind.
        EXPECT_EQ(g.FOK, 0);
        EXPECT_FALSE(g.GNAME.PQ311P_UV_XML_ES);
        EXPECT_GT(problems(*exd), before);
        // The notice group of the other readers holds the same values to the same rules.
        if (std::string(c.tag).find("NREC") != std::string::npos ||
            std::string(c.tag).find("NAME_ES") != std::string::npos)
            continue;
        tqUvXml u;
        u.ARH = "old.arj";
        why.clear();
        EXPECT_EQ(mParse_KVT_TU_ARH(*exd, notice(c.tag, c.value), u, &why), kReceiptBadValue);
        // The two readers name this one field differently. Comparing with a std::string compares
        // the characters, not the addresses of the two literals.
        EXPECT_EQ(why.rfind(c.named == std::string("REZ_ARCH") ? "REZ_ARH" : c.named, 0), 0u)
            << why;
        EXPECT_EQ(u.ARH.str(), "old.arj");
        EXPECT_EQ(u.FOK_, 0);
    }
    {
        tqUvXml u;
        ASSERT_EQ(mParse_KVT_TU_ARH(*exd, notice("", ""), u), 0);
        EXPECT_EQ(u.FOK_, 1);
        // The stamp joins the archive's own date and time, not those of the notice: 31/01/2024 and
        // 09:00:00 become 20240131090000.
        EXPECT_EQ(u.SZDTMF_.str(), "20240131090000");
    }

    // The processing receipt, text form and XML form, with one line replaced or added.
    auto text = [](const std::string& line) {
        return "ИдФайл:KWT_1\r\nКолДок:1\r\nИдДок:d1\r\nДатаОбр:19.12.2024\r\n"
               "ДатаСооб:18.12.2024\r\nКодОшибки:5\r\nНаимОшибки:неверно\r\n" +
               line + "===\r\n";
    };
    // The extra attribute goes on the last nested element. ИдДок there repeats the one on the
    // document, and that counts as given twice although the elements differ.
    auto xml = [](const std::string& attr) {
        return "<Файл ИдФайл=\"KWT_1\" КолДок=\"1\"><Документ ИдДок=\"d1\" "
               "ДатаОбр=\"19.12.2024\" КодОбр=\"01\"><Ошибка КодОшибки=\"5\"/><Квит" +
               attr + "/></Документ></Файл>";
    };
    {
        tqKvtAcc g;
        ASSERT_EQ(mParse_KVT_FNS(*exd, g, text("")), 0);
        EXPECT_EQ(g.GKVTACCBODY.DATAOBR.str(), "19.12.2024");
        EXPECT_EQ(g.GKVTACCBODY.LCOUNT, 1);
        // The group from the text form is used again, so the XML reader also has to cope with one
        // that is already filled.
        ASSERT_EQ(mParse_KVT_FNS_XML(*exd, g, xml("")), 0);
        EXPECT_EQ(g.GKVTACCBODY.KODOBR.str(), "01");
    }
    struct AccCase {
        const char* key;
        std::string value;
    };
    // Several keys are already in the base text, so they are also repeats; the others are refused
    // for the value alone. Each case must fail in both forms.
    const AccCase accs[] = {
        {"ДатаОбр", "30.02.2024"},  // given twice, and no such day
        {"ДатаСооб", "1x.12.2024"}, {"ДатаЗапр", "2024-12-18"}, {"КолДок", "один"},
        {"ИдДок", "d2"},             // given twice
        {"ИдФайлИсх", std::string(70, 'f')},
        {"НомСооб", std::string(65, '7')},
        {"КодОшибки", "5a"},
        {"ЗначРекв", l300},
        {"ДолжнОтпр", l300},
    };
    for (const AccCase& c : accs) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value.substr(0, 20));
        // ДатаЗапр is reported under the name ДатаСооб in both forms, so the expected name differs
        // from the key for this case only.
        const std::string named = c.key == std::string("ДатаЗапр") ? "ДатаСооб" : c.key;
        tqKvtAcc g;
        std::string why;
        EXPECT_EQ(mParse_KVT_FNS(*exd, g, text(std::string(c.key) + ":" + c.value + "\r\n"), &why),
                  kReceiptBadValue);
        EXPECT_EQ(why.rfind(named, 0), 0u) << why;
        // The file name comes before the bad line and was readable, so an empty field shows that
        // the group was cleared.
        EXPECT_EQ(g.GKVTACCHEADER.IDFILE.str(), "");
        EXPECT_EQ(g.GKVTACCBODY.LCOUNT, 0);
        // Without this, the XML check could pass on the message left by the text form.
        why.clear();
        EXPECT_EQ(mParse_KVT_FNS_XML(*exd, g, xml(" " + std::string(c.key) + "=\"" + c.value + "\""),
                                     &why),
                  kReceiptBadValue);
        EXPECT_EQ(why.rfind(named, 0), 0u) << why;
        EXPECT_EQ(g.GKVTACCHEADER.IDFILE.str(), "");
    }
}

} // namespace
} // namespace tq::test
