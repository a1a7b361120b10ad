// A day's packets as the transfer takes them in, pinned: the row of a payment of every type with
// every value it reads, the day's registrations with their copies, each refusal of a packet with
// its log line, and the duplicates across packets and single files.
#include "platform/clock.h"
#include "platform/codepage.h"
#include "shell/program.h"
#include "support/test_env.h"
#include "ufebs/codes/ufebs_def.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/packet_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// The types and the code lists the program registers: the texts of codes and types are in.
struct TransferRegistered {
    TransferRegistered() {
        assembleUfebsTypes();
        registerUfebsCodes();
    }
};
const TransferRegistered transferRegistered;

// `text` with every "{no}" made the number.
std::string xferNumbered(std::string text, int no) {
    const std::string n = std::to_string(no);
    for (std::size_t at; (at = text.find("{no}")) != std::string::npos;)
        text.replace(at, 4, n);
    return text;
}

const std::string kXferPayer =
    "<Payer INN=\"7701234567\" KPP=\"770101001\" "
    "PersonalAcc=\"40702810100000001234\"><Name>ООО \"Ромашка &amp; Ко\" "
    "&lt;опт&gt;</Name><Bank BIC=\"044525225\" "
    "CorrespAcc=\"30101810400000000225\"/></Payer>";
const std::string kXferPayee =
    "<Payee INN=\"7801234567\" KPP=\"780101002\" "
    "PersonalAcc=\"40702810500000005678\"><Name>АО Северный завод</Name>"
    "<Bank BIC=\"044030653\" CorrespAcc=\"30101810500000000653\"/></Payee>";
const std::string kXferHead = "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"{no}\" EDDate=\"2026-03-05\" "
                              "EDAuthor=\"4525225000\"";

// A payment of each type the day lists, every value its row reads given and each its own.
std::string xferEd101(int no, int sum) {
    return xferNumbered(
        "<ED101 " + kXferHead +
            " EDReceiver=\"4525999000\" TransKind=\"01\" Priority=\"5\" "
            "ReceiptDate=\"2026-03-04\" ChargeOffDate=\"2026-03-05\" "
            "SystemCode=\"02\" PaytKind=\"4\" Sum=\"" +
            std::to_string(sum) + "\"><AccDoc AccDocNo=\"7{no}\" AccDocDate=\"2026-03-04\"/>" +
            kXferPayer + kXferPayee +
            "<Purpose>Оплата {no} &amp; счёт &lt;7&gt; \"срочно\"</Purpose>"
            "<DepartmentalInfo DrawerStatus=\"01\" CBC=\"18210102010011000110\" "
            "OKATO=\"45381000\" PaytReason=\"ТП\" TaxPeriod=\"МС.03.2026\" "
            "DocNo=\"0\" DocDate=\"0\"/><ProcessingDetails CreditDate=\"2026-03-05\">"
            "<Session SessionType=\"URGN\"><SessionID>3</SessionID></Session>"
            "</ProcessingDetails></ED101>",
        no);
}

std::vector<std::pair<std::string, int>> xferEveryType() {
    return {
        {xferEd101(1, 150), 150},
        {xferNumbered("<ED102 " + kXferHead +
                          " PaytKind=\"2\" Sum=\"2200\" TransKind=\"02\" PaytCondition=\"1\" "
                          "SystemCode=\"01\"><AccDoc AccDocNo=\"72\" AccDocDate=\"2026-03-03\"/>" +
                          kXferPayer + kXferPayee +
                          "<GoodsDescription>Товар {no}</GoodsDescription></ED102>",
                      2),
         2200},
        {xferNumbered("<ED103 " + kXferHead +
                          " TransKind=\"02\" Priority=\"4\" PaytCondition=\"1\" AcptTerm=\"5\" "
                          "SystemCode=\"02\" PaytKind=\"0\" Sum=\"120000\"><AccDoc AccDocNo=\"73\" "
                          "AccDocDate=\"2026-03-02\"/>" +
                          kXferPayer + kXferPayee +
                          "<Purpose>Требование {no}</Purpose><ProcessingDetails "
                          "CreditDate=\"2026-03-05\"><Session><SessionID>4</SessionID></Session>"
                          "</ProcessingDetails></ED103>",
                      3),
         120000},
        {xferNumbered("<ED104 " + kXferHead +
                          " TransKind=\"06\" Priority=\"3\" SystemCode=\"02\" PaytKind=\"5\" "
                          "Sum=\"99999\"><AccDoc AccDocNo=\"74\" AccDocDate=\"2026-03-01\"/>" +
                          kXferPayer + kXferPayee +
                          "<Purpose>Инкассо {no}</Purpose><DepartmentalInfo DrawerStatus=\"02\" "
                          "TaxPeriod=\"0\"/></ED104>",
                      4),
         99999},
        {xferNumbered("<ED105 " + kXferHead +
                          " TransKind=\"16\" Priority=\"2\" TransContent=\"Частичная оплата\" "
                          "SystemCode=\"02\" Sum=\"5000\"><AccDoc AccDocNo=\"75\" "
                          "AccDocDate=\"2026-02-28\"/>" +
                          kXferPayer + kXferPayee +
                          "<Purpose>Частично {no}</Purpose><PartialPayt PaytNo=\"2\" "
                          "TransKind=\"01\" SumResidualPayt=\"12345\"><AccDoc AccDocNo=\"15\" "
                          "AccDocDate=\"2026-03-01\"/></PartialPayt></ED105>",
                      5),
         5000},
        {xferNumbered("<ED107 " + kXferHead +
                          " TransKind=\"01\" Priority=\"5\" SystemCode=\"02\" PaytKind=\"0\" "
                          "Sum=\"250000\"><AccDoc AccDocNo=\"77\" AccDocDate=\"2026-03-05\"/>"
                          "<OrderingBank BIC=\"044525225\" BankAccount=\"30101810400000000225\">"
                          "<Name>ПАО Банк</Name></OrderingBank><InstructingAgent BIC=\"044525226\" "
                          "CorrespAcc=\"30101810400000000226\"/><InstructedAgent BIC=\"044030654\" "
                          "CorrespAcc=\"30101810500000000654\"/><Sndr2RecvrInfo>/ACC/{no} "
                          "&lt;срочно&gt;</Sndr2RecvrInfo></ED107>",
                      7),
         250000},
        {xferNumbered("<ED108 " + kXferHead +
                          " TransKind=\"01\" Priority=\"5\" SystemCode=\"02\" PaytKind=\"0\" "
                          "Sum=\"30000\"><AccDoc AccDocNo=\"78\" AccDocDate=\"2026-03-05\"/>" +
                          kXferPayer + kXferPayee +
                          "<Purpose>Сводное {no}</Purpose><DepartmentalInfo DrawerStatus=\"08\"/>"
                          "<CreditTransferTransactionInfo "
                          "TransactionID=\"1\" TransactionDate=\"2026-03-05\" "
                          "TransactionSum=\"10000\"><TransactionPurpose>Первая</TransactionPurpose>"
                          "</CreditTransferTransactionInfo><CreditTransferTransactionInfo "
                          "TransactionID=\"2\" TransactionDate=\"2026-03-05\" "
                          "TransactionSum=\"20000\"/></ED108>",
                      8),
         30000},
        {xferNumbered("<ED109 " + kXferHead +
                          " SystemCode=\"02\" Sum=\"70000\" TransKind=\"17\" Priority=\"5\">"
                          "<AccDoc AccDocNo=\"79\" AccDocDate=\"2026-03-05\"/><PayerOrd "
                          "BIC=\"044525227\" Acc=\"30101810400000000227\"><Name>Банк "
                          "\"Плательщик\"</Name></PayerOrd><PayeeOrd BIC=\"044030655\" "
                          "Acc=\"30101810500000000655\"><Name>Банк получателя</Name></PayeeOrd>"
                          "<Purpose>Ордер {no}</Purpose></ED109>",
                      9),
         70000},
        {xferNumbered("<ED110 " + kXferHead +
                          " Sum=\"100\" TransKind=\"01\" SystemCode=\"02\" "
                          "Priority=\"3\"><AccDoc AccDocNo=\"80\" AccDocDate=\"2026-03-05\"/>"
                          "<PayerBrf PersonalAcc=\"40702810100000001235\" INN=\"7701234568\">"
                          "<Bank BIC=\"044525228\" CorrespAcc=\"30101810400000000228\"/></PayerBrf>"
                          "<PayeeBrf PersonalAcc=\"40702810500000005679\" INN=\"7801234568\">"
                          "<Bank BIC=\"044030656\"/></PayeeBrf></ED110>",
                      10),
         100},
        {xferNumbered("<ED111 " + kXferHead +
                          " Sum=\"200\" TransKind=\"09\" SystemCode=\"02\">"
                          "<InitialAccDoc AccDocNo=\"81\" AccDocDate=\"2026-03-04\"/>"
                          "<MemoOrderPayer Acc=\"30101810400000000229\" BIC=\"044525229\"/>"
                          "<MemoOrderPayee Acc=\"30101810500000000657\" BIC=\"044030657\"/><RefDocInfo>"
                          "Основание {no}</RefDocInfo></ED111>",
                      11),
         200},
    };
}

// The information packet's payments.
std::string xferEd113(int no) {
    return xferNumbered(
        "<ED113 " + kXferHead +
            " EDReceiver=\"4525999000\" TransKind=\"02\" Priority=\"5\" PaytCondition=\"1\" SystemCode=\"02\" "
            "Sum=\"1300\"><AccDoc AccDocNo=\"83\" "
            "AccDocDate=\"2026-03-02\"/>" +
            kXferPayer + kXferPayee + "<Purpose>Информация {no}</Purpose></ED113>",
        no);
}
std::string xferEd114(int no) {
    return xferNumbered("<ED114 " + kXferHead +
                            " EDReceiver=\"4525999000\" TransKind=\"06\" Priority=\"3\" SystemCode=\"02\" "
                            "Sum=\"1400\"><AccDoc AccDocNo=\"84\" AccDocDate=\"2026-03-01\"/>" +
                            kXferPayer + kXferPayee +
                            "<Purpose>Информация {no}</Purpose><DepartmentalInfo "
                            "DrawerStatus=\"03\"/></ED114>",
                        no);
}

// A packet of the messages given; `head` holds its attributes after the kind.
std::string xferPacket(const std::string& kind, const std::string& head,
                       const std::vector<std::string>& items) {
    std::string x = "<" + kind + " " + head + ">";
    for (const std::string& i : items)
        x += i;
    return x + "</" + kind + ">";
}

// The usual head of a packet to the bank: its number, the count and the sum given.
std::string xferHead(int no, std::size_t count, long long sum, const std::string& more = "") {
    return "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"" + std::to_string(no) +
           "\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" EDReceiver=\"4525999000\" "
           "EDQuantity=\"" +
           std::to_string(count) + "\" Sum=\"" + std::to_string(sum) + "\" SystemCode=\"02\"" +
           more;
}

// The day's files in load order (one minute apart).
std::vector<std::pair<std::string, std::string>> xferDayFiles() {
    std::vector<std::string> every;
    long long sum = 0;
    for (const auto& [text, s] : xferEveryType()) {
        // The payment packet's schema does not carry the ED102.
        if (text.starts_with("<ED102"))
            continue;
        every.push_back(text);
        sum += s;
    }
    const std::string nines = "999999999999999999";
    std::vector<std::string> huge;
    for (int i = 0; i < 10; ++i) {
        std::string p = xferEd101(600 + i, 1);
        p.replace(p.find("Sum=\"1\""), 7, "Sum=\"" + nines + "\"");
        huge.push_back(p);
    }
    std::string noNumber = xferEd101(0, 5);
    noNumber.erase(noNumber.find("EDNo=\"0\" "), 9);
    std::string badSum = xferEd101(702, 5);
    badSum.replace(badSum.find("Sum=\"5\""), 7, "Sum=\"12a\"");
    const std::string cut = xferPacket("PacketEPD", xferHead(1300, 1, 5), {xferEd101(1301, 5)});
    return {
        // Every type, and a payment numbered as its packet.
        {"P01_every.xml", xferPacket("PacketEPD", xferHead(100, every.size() + 1, sum + 7),
                                     [&] {
                                         auto v = every;
                                         std::string own = xferEd101(100, 7);
                                         own.replace(own.find("4525225000"), 10, "4583001999");
                                         v.push_back(own);
                                         return v;
                                     }())},
        // A true copy of a payment of the first packet, another payment under a key it took, a
        // payment twice in one packet and one new.
        {"P02_copies.xml",
         xferPacket("PacketEPD", xferHead(200, 4, 150 + 9 + 21 + 21),
                    {xferEd101(1, 150), xferEd101(3, 9), xferEd101(21, 21), xferEd101(21, 21)})},
        // The first packet's key again.
        {"P03_again.xml", xferPacket("PacketEPD", xferHead(100, 1, 31), {xferEd101(31, 31)})},
        // A packet refused by each check of its own.
        {"P04_quantity.xml",
         xferPacket("PacketEPD", xferHead(400, 3, 10), {xferEd101(401, 5), xferEd101(402, 5)})},
        {"P05_sum.xml",
         xferPacket("PacketEPD", xferHead(500, 2, 11), {xferEd101(501, 5), xferEd101(502, 5)})},
        {"P06_overflow.xml", xferPacket("PacketEPD", xferHead(600, huge.size(), 1), huge)},
        {"P07_nested.xml",
         xferPacket("PacketEPD", xferHead(700, 2, 10),
                    {xferEd101(701, 5),
                     xferPacket("PacketEPD", xferHead(710, 1, 5), {xferEd101(711, 5)})})},
        {"P08_no_number.xml",
         xferPacket("PacketEPD", xferHead(800, 2, 10), {xferEd101(801, 5), noNumber})},
        {"P09_bad_value.xml",
         xferPacket("PacketEPD", xferHead(900, 2, 10), {xferEd101(901, 5), badSum})},
        {"P10_bad_head.xml",
         xferPacket("PacketEPD",
                    "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1000\" EDDate=\"2026-13-05\" "
                    "EDAuthor=\"4583001999\" EDReceiver=\"4525999000\" EDQuantity=\"1\" Sum=\"5\" SystemCode=\"02\"",
                    {xferEd101(1001, 5)})},
        {"P11_address.xml",
         xferPacket("PacketEPD",
                    "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1100\" EDDate=\"2026-03-05\" "
                    "EDAuthor=\"4525000001\" EDReceiver=\"4525000000\" EDQuantity=\"1\" Sum=\"5\" SystemCode=\"02\"",
                    {xferEd101(1101, 5)})},
        {"P12_no_namespace.xml",
         xferPacket("PacketEPD",
                    "EDNo=\"1200\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" "
                    "EDReceiver=\"4525999000\" EDQuantity=\"1\" Sum=\"5\" SystemCode=\"02\"",
                    {xferEd101(1201, 5)})},
        {"P13_cut.xml", cut.substr(0, cut.size() - 20)},
        {"P14_other_day.xml",
         xferPacket("PacketEPD",
                    "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1400\" EDDate=\"2026-03-04\" "
                    "EDAuthor=\"4583001999\" EDReceiver=\"4525999000\" EDQuantity=\"1\" Sum=\"5\" SystemCode=\"02\"",
                    {xferEd101(1401, 5)})},
        // The cash packet checks its payments' dates; the information packet's payments have a
        // list of their own.
        {"P15_cash.xml",
         xferPacket("PacketCash",
                    "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1500\" EDDate=\"2026-03-05\" "
                    "EDAuthor=\"4583001999\" EDReceiver=\"4525999000\"",
                    {xferEd101(1501, 5),
                     [] {
                         std::string p = xferEd101(1502, 5);
                         p.replace(p.find("EDDate=\"2026-03-05\""), 19, "EDDate=\"2026-03-06\"");
                         return p;
                     }()})},
        {"P16_information.xml",
         xferPacket("PacketEID",
                    "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1600\" EDDate=\"2026-03-05\" "
                    "EDAuthor=\"4583001999\" EDReceiver=\"4525999000\" EDQuantity=\"2\" "
                    "EDCreationTime=\"10:00:00\"",
                    {xferEd113(1601), xferEd114(1602)})},
        // Single payments: a copy of a packet's payment, another under a key a packet took, a
        // new one.
        {"S1_copy.xml", xferEd101(1, 150)},
        {"S2_other.xml", xferEd101(21, 22)},
        {"S3_new.xml", xferEd101(31, 31)},
        // A run of payments broken by header entries of the packet's key (an element each,
        // after payments) and by an element no packet carries: the payments after a header
        // entry have the packet as it then stands for their parent.
        {"P17_runs.xml", xferPacket("PacketEPD", xferHead(1700, 5, 25),
                                    {xferEd101(1701, 5), xferEd101(1702, 5), "<EDNo>1777</EDNo>",
                                     xferEd101(1703, 5), "<Foo/>", xferEd101(1704, 5),
                                     "<EDAuthor>4583001998</EDAuthor>", xferEd101(1705, 5)})},
    };
}

// Everything the day shows of what it took in, as lines: each payment row's columns that hold a
// value, each registration, each packet, each file's state and counts, and the log.
std::vector<std::string> xferDayPicture(cUFEBC& u, const std::string& folder) {
    std::vector<std::string> out;
    auto cols = [](std::string& s, std::initializer_list<std::pair<const char*, std::string>> v) {
        for (const auto& [name, value] : v)
            if (!value.empty() && value != "0")
                s += std::string(" ") + name + "=" + value;
    };
    auto n = [](int64_t v) { return std::to_string(v); };
    auto ref = [&](const gEDRef& r) {
        return r.EDNO || r.EDDATE || !r.EDAUTHOR.empty()
                   ? n(r.EDNO) + "/" + n(r.EDDATE) + "/" + r.EDAUTHOR.str()
                   : std::string();
    };
    for (const Queue<tqED1__>* list : {u.PQED1__.get(), u.PQED11_.get()})
        for (const tqED1__& e : *list) {
            std::string r = list == u.PQED1__.get() ? "row" : "information row";
            cols(r, {{"ED_TYPE", n(e.ED_TYPE)},
                     {"EDNO", n(e.EDNO)},
                     {"EDDATE", n(e.EDDATE)},
                     {"EDAUTHOR", e.EDAUTHOR.str()},
                     {"ACCDOCNO", n(e.ACCDOCNO)},
                     {"ACCDOCDATE", n(e.ACCDOCDATE)},
                     {"SUM", n(e.SUM.v)},
                     {"SZTRIP", e.SZTRIP.str()},
                     {"PAYEEPERSONALACC", e.PAYEEPERSONALACC.str()},
                     {"PAYEENAME", e.PAYEENAME.str()},
                     {"PAYERNAME", e.PAYERNAME.str()},
                     {"MCI_SZSTATUS", e.MCI_SZSTATUS.str()},
                     {"MCI_SZSTATUS_STYLE", n(e.MCI_SZSTATUS_STYLE)},
                     {"PURPOSE", e.PURPOSE.str()},
                     {"GFILEPOS", n(e.GFILEPOS.ID) + "/" + n(e.GFILEPOS.POS1) + "/" +
                                      n(e.GFILEPOS.POS2) + "/" + e.GFILEPOS.SZFN.str()},
                     {"PAYERINN", e.PAYERINN.str()},
                     {"PAYERKPP", e.PAYERKPP.str()},
                     {"PAYERBANKBIC", e.PAYERBANKBIC.str()},
                     {"PAYERBANKCORRESPACC", e.PAYERBANKCORRESPACC.str()},
                     {"PAYERBANKNAME", e.PAYERBANKNAME.str()},
                     {"PAYERPERSONALACC", e.PAYERPERSONALACC.str()},
                     {"PAYEEINN", e.PAYEEINN.str()},
                     {"PAYEEKPP", e.PAYEEKPP.str()},
                     {"PAYEEBANKBIC", e.PAYEEBANKBIC.str()},
                     {"PAYEEBANKCORRESPACC", e.PAYEEBANKCORRESPACC.str()},
                     {"PAYEEBANKNAME", e.PAYEEBANKNAME.str()},
                     {"PRIORITY", n(e.PRIORITY)},
                     {"PAYTKIND", n(e.PAYTKIND)},
                     {"FDC", n(e.FDC)},
                     {"LSESSIONID", n(e.LSESSIONID)},
                     {"SYSTEMCODE", e.SYSTEMCODE.str()},
                     {"SZPARENT_EDTYPE", e.SZPARENT_EDTYPE.str()},
                     {"GPARENT_REF", ref(e.GPARENT_REF)},
                     {"ERRORDIAGNOSTIC", e.ERRORDIAGNOSTIC.str()},
                     {"XMLNS", e.XMLNS.str()},
                     {"SESSIONID", n(e.SESSIONID)},
                     {"SZBUFFER", e.SZBUFFER.type ? e.SZBUFFER.type->name : std::string()},
                     {"DS", e.DS.str()},
                     {"SZSESSIONID", e.SZSESSIONID.str()},
                     {"GED_STATUS", ref(e.GED_STATUS)},
                     {"MCI_STATUS", n(e.MCI_STATUS)},
                     {"MCI_ERROR_STR", e.MCI_ERROR_STR.str()},
                     {"GED206", ref(e.GED206)},
                     {"LCREDITDATE", n(e.LCREDITDATE)}});
            out.push_back(r);
            // The message the row keeps, every value.
            if (e.SZBUFFER) {
                out.push_back("  message packed=" + n(e.SZBUFFER.rec.packed()));
                std::string m;
                edView(*e.SZBUFFER.type->table, e.SZBUFFER.rec.get(), m);
                for (std::size_t at = 0, nl; at < m.size(); at = nl + 1) {
                    nl = std::min(m.find('\n', at), m.size());
                    out.push_back("  " + m.substr(at, nl - at));
                }
            }
        }
    for (const tqEDDay* d : u.PQED->ordered())
        out.push_back("registered " + d->EDAUTHOR.str() + " " + n(d->EDDATE) + " " + n(d->EDNO) +
                      " copy=" + n(d->FCOPY) + " " + d->SZTYPE.str() + " file=" + n(d->ID_FILE) +
                      "/" + n(d->GFILEPOS.ID) + " " +
                      fsys::path(d->GFILEPOS.SZFN.str()).filename().string() +
                      (d->BODY ? " body=" + d->BODYTYPE->name : std::string()));
    for (const gPacket& p : *u.PQPEPD)
        out.push_back("packet " + p.ED_TYPE.str() + " " + n(p.EDNO) + " " + n(p.EDDATE) + " " +
                      p.EDAUTHOR.str() + " " + p.EDRECEIVER.str() + " quantity=" + n(p.EDQUANTITY) +
                      " sum=" + n(p.SUM.v) + " " + p.SYSTEMCODE.str() + " " + p.SZSYSTEMCODE.str() +
                      " file=" + n(p.GFILEPOS.ID) + " " +
                      fsys::path(p.GFILEPOS.SZFN.str()).filename().string());
    for (const tqDayFile& f : *u.PQFILES) {
        std::string s = "file " + n(f.ID) + " " + f.SZFN.str() + " style=" + n(f.LSTYLE01) +
                        " error=" + n(f.ISERROR) + " packet=" + n(f.ISPACKET) +
                        " skip=" + n(f.LSKIP) + " author=" + f.EDAUTHOR.str() + " " +
                        f.SZDESC.str();
        for (const tqListED& c : f.PQLISTEDFILE)
            s += " " + c.SZED.str() + ":" + n(c.COUNT) + "/" + n(c.ISSKIPPED);
        out.push_back(s);
    }
    for (const tqListED& c : *u.PQLISTED)
        out.push_back("count " + c.SZED.str() + " " + n(c.COUNT) + "/" + n(c.ISSKIPPED));
    for (const auto* l : {u.PQTRACE.get(), u.PQXMLERROR.get(), u.PQERROR.get()})
        for (const tqUfebsLog& x : *l)
            if (x.ERROR != 0) {
                std::string line = "log " + n(x.ERROR) + " " + x.SZDESC.str();
                for (std::size_t at; (at = line.find(folder)) != std::string::npos;)
                    line.replace(at, folder.size(), "<day>");
                out.push_back(line);
            }
    return out;
}

TEST(PacketTransfer, RowsRegistrationsAndRefusalsOfTheDaysPackets) {
    test::TempDir dir;
    const fsys::path day = dir / "vp2603" / "05";
    fsys::create_directories(day);
    const auto files = xferDayFiles();
    const auto start = fsys::file_time_type::clock::now() - std::chrono::hours(1);
    for (std::size_t i = 0; i < files.size(); ++i) {
        test::writeFile(day / files[i].first,
                        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" + files[i].second +
                            "\n");
        fsys::last_write_time(day / files[i].first, start + std::chrono::minutes(i));
    }
    test::writeFile(dir / "zn_UFEBC.ini", "[UFEBC]\r\nPathMask=" + dir.str() +
                                              "/vpГГММ/ДД/\r\nFileMask=*.xml\r\nBIC=044525999\r\n");
    cUFEBC u;
    u.INIFILE = (dir / "zn_UFEBC.ini").string();
    u.mInit();
    u.mReadINI();
    ASSERT_EQ(DayBase(u).mLoadDay(dateFromYmd(2026, 3, 5)), 0);
    // The picture as the day showed it before its transfer was made faster, in UTF-8.
    std::vector<std::string> want;
    {
        const std::string pinned =
            test::readFile(test::sourceDir() + "/tests/data/ufebs_day/packet_transfer_day.txt");
        for (std::size_t at = 0, nl; at < pinned.size(); at = nl + 1) {
            nl = std::min(pinned.find('\n', at), pinned.size());
            want.push_back(utf8ToCp1251(pinned.substr(at, nl - at)));
        }
    }
    const std::vector<std::string> got = xferDayPicture(u, day.string());
    std::string gotText;
    for (const std::string& l : got)
        gotText += cp1251ToUtf8(l) + "\n";
    // A picture that differs is left for the reader beside the other tests' files.
    if (got != want)
        test::writeFile(testing::TempDir() + "packet_transfer_day.txt", gotText);
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i)
        ASSERT_EQ(cp1251ToUtf8(i < got.size() ? got[i] : "<none>"),
                  cp1251ToUtf8(i < want.size() ? want[i] : "<none>"))
            << "line " << i + 1 << "; the whole picture: " << testing::TempDir()
            << "packet_transfer_day.txt";
}

// The walk over a packet's entries the day makes ahead (its last entry, its messages and
// payments, its first error entry) is what a plain walk of every entry finds, over runs of
// entries of one name record and of one name in other records, names that are no message, a
// type no registry holds, messages and error entries below the packet's children and a packet
// that ends before the queue does or with it.
TEST(PacketTransfer, ThePacketsWalkIsAPlainWalk) {
    struct E {
        XmlKind kind;
        int level;
        const char* prefix;
        const char* name;
    };
    auto at = [&](int level, const char* name, const char* prefix = "",
                  XmlKind kind = XmlKind::Element) {
        return E{kind, level, prefix, name};
    };
    const std::vector<std::vector<E>> cases = {
        // Runs of one record, one name in another record (a prefix), names that are no message.
        {at(2, "ED101"), at(3, "EDNo", "", XmlKind::Attribute), at(3, "Payer"), at(2, "ED101"),
         at(2, "ED101", "ed"), at(2, "ED101"), at(2, "EDNo"), at(2, "ED103"), at(2, "ED999"),
         at(2, "ED206"), at(2, "ED1O1"), at(2, "Session"), at(2, "ED101"), at(1, "Next")},
        // Messages and an error below the children; the error of the packet's own level.
        {at(2, "ED101"), at(3, "ED101"), at(4, "#error", "", XmlKind::Error), at(2, "ED101"),
         at(2, "#error", "", XmlKind::Error), at(2, "ED101")},
        // An attribute of a message's name, an element after it; nothing after the packet.
        {at(2, "ED101", "", XmlKind::Attribute), at(2, "ED101"), at(2, "ED105"), at(2, "ED105"),
         at(3, "ED105"), at(2, "ED101")},
        // An empty packet before another.
        {at(1, "PacketEPD"), at(2, "ED101")},
    };
    // A packet of payments running over chunks of the queue, another message and an error among
    // them and its end the last entry of a chunk, once at the queue's start and once after
    // entries that put it a few entries before a chunk's end.
    constexpr std::size_t kChunk = 32768;
    std::vector<std::vector<E>> big(1);
    for (std::size_t k = 0; big[0].size() + 3 < 3 * kChunk - 1; ++k) {
        big[0].push_back(at(2, k % 997 == 5 ? "ED103" : "ED101"));
        big[0].push_back(at(3, "EDNo", "", XmlKind::Attribute));
        big[0].push_back(k == 40000 ? at(4, "#error", "", XmlKind::Error) : at(3, "Payer"));
    }
    while (big[0].size() < 3 * kChunk - 1)
        big[0].push_back(at(3, "Name"));
    struct Case {
        const std::vector<E>* entries;
        std::size_t lead; // entries of level 1 before the packet
    };
    std::vector<Case> all;
    for (const auto& c : cases)
        all.push_back({&c, 0});
    all.push_back({&big[0], 0});
    all.push_back({&big[0], kChunk - 3});
    for (std::size_t c = 0; c < all.size(); ++c) {
        SCOPED_TRACE(c);
        tqXML q;
        for (std::size_t k = 0; k < all[c].lead; ++k)
            q.add(XmlKind::Element, 1, "", k % 2 ? "ED101" : "Lead", "");
        const std::size_t pos = q.add(XmlKind::Element, 1, "", "PacketEPD", "");
        for (const E& e : *all[c].entries)
            q.add(e.kind, e.level, e.prefix, e.name, "");
        if (all[c].lead)
            q.add(XmlKind::Element, 1, "", "Next", "");
        // The plain walk.
        std::size_t last = pos, messages = 0, payments = 0, damaged = 0;
        for (std::size_t p = pos + 1; q.has(p) && q.level(p) > q.level(pos); ++p) {
            last = p;
            if (q.kind(p) == XmlKind::Error && !damaged)
                damaged = p;
            const std::string_view n = q.name(p);
            if (q.level(p) != q.level(pos) + 1 || q.kind(p) != XmlKind::Element || n.size() != 5 ||
                n.substr(0, 2) != "ED" ||
                !std::all_of(n.begin() + 2, n.end(), [](char d) { return d >= '0' && d <= '9'; }) ||
                n.substr(2) < "100")
                continue;
            ++messages;
            const EdType* t = edRegistry().find(n);
            payments += t && t->payment;
        }
        const PacketReader::Shape s = PacketReader::shapeOf(q, pos);
        EXPECT_EQ(s.pos, pos);
        EXPECT_EQ(s.last, last);
        EXPECT_EQ(s.messages, messages);
        EXPECT_EQ(s.payments, payments);
        EXPECT_EQ(s.damaged, damaged);
        EXPECT_TRUE(s.fits(q));
    }
}

// Each message a packet's read passes keeps its type's text as its entry's value, as a text set
// on the entry alone would: over runs of one type, a type after another and the first again, a
// run broken by a header entry, a message whose entry holds a value already (kept), and the
// information packet's payments (left without one).
TEST(PacketTransfer, EveryMessageOfARunKeepsItsTypesText) {
    const auto every = xferEveryType();
    const std::string ed103 = every[2].first;
    struct Case {
        std::string kind, head;
        std::vector<std::string> items;
        std::vector<std::size_t> preset; // the messages whose entries hold a value beforehand
    };
    const std::vector<Case> cases = {
        {"PacketEPD",
         xferHead(100, 8, 5 * 6 + 120000 * 2),
         {xferEd101(1, 5), xferEd101(2, 5), xferEd101(3, 5), ed103, xferEd101(4, 5),
          "<EDNo>100</EDNo>", xferEd101(5, 5), xferEd101(6, 5), ed103},
         {1, 6}},
        {"PacketEID",
         "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1600\" EDDate=\"2026-03-05\" "
         "EDAuthor=\"4583001999\" EDReceiver=\"4525999000\" EDQuantity=\"3\" "
         "EDCreationTime=\"10:00:00\"",
         {xferEd113(1601), xferEd114(1602), xferEd113(1603)},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        cUFEBC u;
        u.mInit();
        tqXML q;
        u.PCXML->mBuff2XML(q, "R", xferPacket(c.kind, c.head, c.items), "f.xml");
        std::size_t pos = q.find(c.kind);
        ASSERT_NE(pos, 0u);
        const int level = q.level(pos);
        // The packet's messages, in order, and what each entry must hold after the read.
        std::vector<std::pair<std::size_t, std::string>> want;
        for (std::size_t p = pos + 1; q.has(p) && q.level(p) > level; ++p) {
            if (q.level(p) != level + 1 || q.kind(p) != XmlKind::Element ||
                q.name(p).substr(0, 2) != "ED" || q.name(p).size() != 5)
                continue;
            std::string text;
            const std::size_t i = want.size();
            if (std::find(c.preset.begin(), c.preset.end(), i) != c.preset.end()) {
                text = "свой текст " + std::to_string(i);
                q.setData(p, text);
            } else if (c.kind != "PacketEID") {
                u.mGetEDTypeText(q.name(p), text);
                ASSERT_FALSE(text.empty()) << q.name(p);
            }
            want.emplace_back(p, text);
        }
        ASSERT_EQ(want.size(), c.items.size() - (c.kind == "PacketEPD" ? 1 : 0));
        gPacket g;
        std::vector<tqED1__> payments;
        std::vector<tqED2> others;
        ASSERT_EQ(PacketReader(u).read(c.kind, g, 0, payments, others, pos, q), 0);
        EXPECT_EQ(payments.size(), want.size());
        for (const auto& [p, text] : want)
            EXPECT_EQ(cp1251ToUtf8(std::string(q.data(p))), cp1251ToUtf8(text))
                << "entry " << p << " " << q.name(p);
    }
}

} // namespace
} // namespace tq
