// UFEBS messages (output in UTF-8):
//   ufebs-parse FILE                     every message of the file: type, EDNo, EDDate,
//                                        EDAuthor, then path=value lines in table order; then
//                                        the parser's and the readers' error lines. Fails on a
//                                        damaged parse, a message that did not read and a packet
//                                        the packet reader refuses
//                                        A signature envelope shows "MACValue=" (whole),
//                                        "Object=" and its decoded length, then the messages of
//                                        its Object
//   ufebs-write FILE OUT [--level N]     read, then written again (a packet of any of the four
//                                        kinds as a packet; an envelope as it was read)
//   ufebs-types                          the registered types and their filled slots
#include "shell/program.h"
#include "tool.h"

#include "common/xml.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "ufebs/core/ed_schema_shape.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/dsig.h"
#include "ufebs/incoming/packet_reader.h"
#include "ufebs/payments/packet_epd.h"

#include <cstdio>
#include <cstdlib>

namespace {

void registerAll() {
    tq::assembleUfebs();
}

// The messages of a parsed file: every element whose name is a registered type that can be
// read, outermost first (a packet's items, a single message), and those of a signature
// envelope's Object, read after the envelope.
struct Parsed {
    tq::tqXML q;
    std::vector<tq::EdAny> items;
    // What ufebs-parse shows, in file order: an envelope's lines or a message.
    std::vector<std::pair<std::string, tq::EdAny>> shown;
    std::size_t packetPos = 0; // the first packet's root, when the file holds one
    std::string packetKind;    // its kind ("PacketEPD" ...)
    int failures = 0;
    int unread = 0; // items of the packet that no reader takes: the packet cannot be written
    bool envelope = false;
    tq::gSigEnvelope env; // the file's envelope, as read
    // Read to be written again: a clarification's request or answer is read as the format
    // whose writer the program has (the second), as the day of today's format reads it.
    bool toWrite = false;
};

bool packetChild(std::string_view name) {
    return name == "InitialPacketED" || name == "InitialED" || name == "Session";
}

// The messages of one parsed text. `depth` 1 is the content of an envelope: an envelope there
// is not opened.
void parseQueue(tq::cUFEBC& u, tq::tqXML& q, Parsed& p, int depth) {
    // The first packet of the text is read by the packet reader first: what it refuses (a cut,
    // its header against its messages, a packet inside it, a packet too large to hold) fails
    // the file before any message of it is read. Its refusal lines join the readers' lines.
    for (std::size_t pos = 1; pos <= q.records(); ++pos) {
        const std::string_view name = q.name(pos);
        if (q.kind(pos) != tq::XmlKind::Element || !tq::PacketReader::isPacketKind(name))
            continue;
        tq::cUFEBC v;
        v.mInit();
        tq::gPacket g;
        std::vector<tq::tqED1__> payments;
        std::vector<tq::tqED2> others;
        std::size_t at = pos;
        if (tq::PacketReader(v).read(name, g, 0, payments, others, at, q) < 0) {
            for (const auto& e : *v.PQTRACE)
                if (e.ERROR != 0)
                    u.mXML_Log(1, e.SZDESC.view());
            ++p.failures;
            return;
        }
        break;
    }
    std::size_t packetPos = 0;
    for (std::size_t pos = 1; pos <= q.records(); ++pos) {
        if (q.kind(pos) != tq::XmlKind::Element)
            continue;
        const std::string_view name = q.name(pos);
        if (tq::PacketReader::isPacketKind(name) && !packetPos) {
            packetPos = pos;
            if (depth == 0 && !p.packetPos) {
                p.packetPos = pos;
                p.packetKind = name;
            }
            continue;
        }
        if (name == "SigEnvelope") {
            if (depth > 0) {
                u.mXML_Log(1, "Вложенный конверт SigEnvelope не обрабатывается");
                ++p.failures;
                return;
            }
            tq::gSigEnvelope env;
            if (tq::cDSIG::mXML_gSigEnvelope(u, env, 1, q, pos) != 0) {
                ++p.failures;
                continue;
            }
            std::string text;
            u.mBase64Decode(env.OBJECT, text);
            p.shown.push_back({"== SigEnvelope\nMACValue=" +
                                   std::string(env.GSIGCONTAINER.GMACVALUE.SZDATA64.view()) +
                                   "\nObject=" + std::to_string(text.size()) + "\n",
                               {}});
            p.envelope = true;
            p.env = env;
            tq::tqXML inner;
            if (text.empty() || u.PCXML->mBuff2XML(inner, "SigEnvelope", text, "Object") < 0) {
                u.mXML_Log(1, "Конверт SigEnvelope: содержимое Object не разобрано");
                ++p.failures;
                continue;
            }
            parseQueue(u, inner, p, depth + 1);
            u.PCXML->mFreeQueue(inner);
            continue;
        }
        tq::EdAny a = tq::edRegistry().make(name);
        // A clarification of the second format is its own type.
        if (!a || !a.type->read)
            a = tq::edRegistry().make(std::string(name) + "_V2");
        else if (p.toWrite && !a.type->write)
            if (tq::EdAny v2 = tq::edRegistry().make(std::string(name) + "_V2");
                v2 && v2.type->read && v2.type->write)
                a = std::move(v2);
        if (!a || !a.type->read) {
            // An item of the packet that nothing reads (its reference child aside).
            if (packetPos && std::abs(q.level(pos)) == std::abs(q.level(packetPos)) + 1 &&
                !packetChild(name))
                ++p.unread;
            continue;
        }
        if (tq::edRegistry().read(u, a, q, pos, 1) != 0) {
            ++p.failures;
            continue;
        }
        p.items.push_back(a);
        p.shown.push_back({{}, a});
    }
}

bool parseFile(tq::cUFEBC& u, const std::string& file, Parsed& p) {
    if (!tq::fs::exists(file)) {
        std::fprintf(stderr, "cannot read %s\n", tqtool::shown(file).c_str());
        return false;
    }
    u.mInit();
    u.SZCURRFILE = file;
    if (u.PCXML->mXML_NextFile(p.q, file) < 0)
        ++p.failures;
    // The program holds a received message to the shape its schema gives it, as the day does.
    for (std::size_t pos = 1; p.q.has(pos); ++pos)
        if (p.q.kind(pos) == tq::XmlKind::Element) {
            if (const std::string fault = tq::edSchemaShapeFault(p.q, pos); !fault.empty()) {
                u.mXML_Log(1, "Файл не соответствует схеме: " + fault);
                ++p.failures;
            }
            break;
        }
    parseQueue(u, p.q, p, 0);
    return true;
}

int ufebsParse(const tqtool::Args& a) {
    if (a.size() != 1)
        return tqtool::usageError("ufebs-parse");
    registerAll();
    tq::cUFEBC u;
    Parsed p;
    if (!parseFile(u, a[0], p))
        return 1;
    std::string out;
    for (const auto& [envelope, item] : p.shown) {
        if (!item) {
            out += envelope;
            continue;
        }
        const tq::EdType& t = *item.type;
        out += "== " + t.name + "\n";
        out += "EDNo=" + std::to_string(tq::edNo(t, item.rec.get())) + "\n";
        out += "EDDate=" + tq::edDateText(tq::edDate(t, item.rec.get())) + "\n";
        out += "EDAuthor=" + std::string(tq::edAuthor(t, item.rec.get())) + "\n";
        tq::edView(*t.table, item.rec.get(), out);
    }
    out += "-- errors\n";
    for (const auto& e : *u.PCXML->PQXMLERROR)
        out += std::string(e.DESC.view()) + "\n";
    for (const auto& e : *u.PQXMLERROR)
        out += std::string(e.SZDESC.view()) + "\n";
    tqtool::writeOut(tq::cp1251ToUtf8(out));
    return p.items.empty() || p.failures ? 1 : 0;
}

// The header of the file's packet: its attributes and, for PacketESID and PacketCash, its
// reference child.
void readPacketHead(tq::cUFEBC& u, Parsed& p, tq::gPacket& head) {
    const std::string& k = p.packetKind;
    const tq::EdTable& t = k == "PacketEPD"    ? tq::tPacketEPDHeader()
                           : k == "PacketESID" ? tq::tPacketESIDHeader()
                           : k == "PacketEID"  ? tq::tPacketEIDHeader()
                                               : tq::tPacketCashHeader();
    tq::edReadAttrs(u, t, &head, p.q, p.packetPos);
    head.ED_TYPE = k;
    if (k == "PacketEPD" || k == "PacketESID")
        if (const std::size_t c = p.q.child(p.packetPos, "Session")) {
            std::size_t at = c;
            u.mXML_gSession(head.GSESSION, p.q, at);
        }
    const char* ref = k == "PacketESID" ? "InitialPacketED" : k == "PacketCash" ? "InitialED" : "";
    if (!*ref)
        return;
    if (const std::size_t c = p.q.child(p.packetPos, ref))
        tq::edReadAttrs(u, tq::tEDRef(ref),
                        k == "PacketESID" ? &head.GINITIALPACKETED : &head.GINITIALED, p.q, c);
}

int writePacket(tq::cUFEBC& u, Parsed& p, const std::string& outFile) {
    if (p.unread) {
        std::fprintf(stderr, "ufebs-write: %d item(s) of the %s cannot be read\n", p.unread,
                     p.packetKind.c_str());
        return 1;
    }
    tq::gPacket head;
    readPacketHead(u, p, head);
    tq::cEDPacket packet;
    packet.mInit(&u);
    int rc = 0;
    if (p.packetKind == "PacketEPD") {
        rc = packet.mPacketEPD_2_XML(outFile, head, p.items);
    } else if (p.packetKind == "PacketESID") {
        rc = packet.mPacketESID_2_XML(outFile, head, p.items);
    } else if (p.packetKind == "PacketEID") {
        rc = packet.mPacketEID_2_XML(outFile, head, p.items);
    } else {
        std::vector<tq::EdAny> info, payments;
        for (const tq::EdAny& item : p.items)
            (item.type->payment ? payments : info).push_back(item);
        rc = packet.mPacketCash_2_XML(outFile, head, info, payments);
    }
    if (rc == 1)
        return 0;
    std::fprintf(stderr, "ufebs-write: the packet was not written to %s\n",
                 tqtool::shown(outFile).c_str());
    return 1;
}

// An envelope is written back as it was read: its code covers the Object's bytes, so the
// Object is kept as it stands.
std::string envelopeText(const tq::gSigEnvelope& e) {
    const tq::gMACValue& m = e.GSIGCONTAINER.GMACVALUE;
    const std::string ns = e.XMLNS.empty() ? "urn:cbr-ru:dsig:env:v1.1" : e.XMLNS.str();
    const std::string mns = m.XMLNS.empty() ? "urn:cbr-ru:dsig:v1.1" : m.XMLNS.str();
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
           "<sen:SigEnvelope xmlns:sen=\"" +
           tq::cXML::encodeAttr(ns) +
           "\">\r\n"
           "  <sen:SigContainer>\r\n"
           "    <dsig:MACValue xmlns:dsig=\"" +
           tq::cXML::encodeAttr(mns) + "\">" + tq::cXML::encodeText(m.SZDATA64.view()) +
           "</dsig:MACValue>\r\n"
           "  </sen:SigContainer>\r\n"
           "  <sen:Object>" +
           e.OBJECT + "</sen:Object>\r\n</sen:SigEnvelope>\r\n";
}

int ufebsWrite(const tqtool::Args& a) {
    std::string in, outFile;
    int level = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k] == "--level" && k + 1 < a.size())
            level = std::atoi(a[++k].c_str());
        else if (in.empty())
            in = a[k];
        else if (outFile.empty())
            outFile = a[k];
        else
            return tqtool::usageError("ufebs-write");
    }
    if (in.empty() || outFile.empty())
        return tqtool::usageError("ufebs-write");
    registerAll();
    tq::cUFEBC u;
    Parsed p;
    p.toWrite = true;
    if (!parseFile(u, in, p) || p.items.empty() || p.failures) {
        std::fprintf(stderr, "ufebs-write: no message read from %s\n", tqtool::shown(in).c_str());
        return 1;
    }
    if (p.envelope) {
        if (tq::fs::writeAtomic(outFile, envelopeText(p.env)))
            return 0;
        std::fprintf(stderr, "ufebs-write: cannot write %s\n", tqtool::shown(outFile).c_str());
        return 1;
    }
    if (p.packetPos)
        return writePacket(u, p, outFile);
    std::string text;
    for (const tq::EdAny& item : p.items) {
        std::string one;
        if (tq::edRegistry().write(u, item, one, level) < 0 || one.empty()) {
            std::fprintf(stderr, "ufebs-write: %s cannot be written\n", item.type->name.c_str());
            return 1;
        }
        text += one;
    }
    if (tq::fs::writeAtomic(outFile, text))
        return 0;
    std::fprintf(stderr, "ufebs-write: cannot write %s\n", tqtool::shown(outFile).c_str());
    return 1;
}

int ufebsTypes(const tqtool::Args& a) {
    if (!a.empty())
        return tqtool::usageError("ufebs-types");
    registerAll();
    std::string out;
    for (const auto& t : tq::edRegistry().types())
        out += t->name + "\t" + std::to_string(t->number) + "\t" + t->slotNames() + "\n";
    tqtool::writeOut(tq::cp1251ToUtf8(out));
    return 0;
}

tqtool::Register r1{"ufebs-parse", "ufebs-parse FILE", ufebsParse};
tqtool::Register r2{"ufebs-write", "ufebs-write FILE OUT [--level N]", ufebsWrite};
tqtool::Register r3{"ufebs-types", "ufebs-types", ufebsTypes};

} // namespace

namespace {

// ufebs-mask MASK yyyy-mm-dd RR|--any: the mask with its date and session placeholders filled.
int ufebsMask(const tqtool::Args& a) {
    if (a.size() != 3)
        return tqtool::usageError("ufebs-mask");
    const int32_t date = tq::edParseDate(a[1]);
    if (!date) {
        std::fprintf(stderr, "ufebs-mask: not a date: %s\n", tqtool::shown(a[1]).c_str());
        return 1;
    }
    tq::cUFEBC u;
    std::string out;
    const std::string& mask = a[0];
    if (a[2] == "--any")
        u.mMaskPathAnyRace(mask, date, out);
    else
        u.mMaskPath(mask, a[2], date, out);
    tqtool::writeOut(tq::cp1251ToUtf8(out) + "\n");
    return 0;
}

// ufebs-acckey BIC ACC: the account with its control key put right, then 0 (the key was
// right) or 1 (it was not).
int ufebsAcckey(const tqtool::Args& a) {
    if (a.size() != 2)
        return tqtool::usageError("ufebs-acckey");
    tq::cUFEBC u;
    std::string out;
    const int rc = u.mCalcAccKey(a[1], a[0], out);
    tqtool::writeOut(out + "\t" + std::to_string(rc) + "\n");
    return 0;
}

// ufebs-bankdir DBF [BIC]: the bank directory loaded from the file, one "BIC TAB name" line a
// bank in BIC order; with a BIC, only that bank's name as the readers show it.
int ufebsBankdir(const tqtool::Args& a) {
    if (a.empty() || a.size() > 2)
        return tqtool::usageError("ufebs-bankdir");
    if (!tq::fs::exists(a[0])) {
        std::fprintf(stderr, "ufebs-bankdir: cannot read %s\n", tqtool::shown(a[0]).c_str());
        return 1;
    }
    tq::cUFEBC u;
    u.mInit();
    u.SZBANKRF = a[0];
    if (u.mLoadBankRF(1) != 0 || u.PQBANKRF->empty()) {
        std::fprintf(stderr, "ufebs-bankdir: no bank read from %s\n", tqtool::shown(a[0]).c_str());
        return 1;
    }
    std::string out;
    if (a.size() == 2) {
        u.mGetBankNameByBIC(a[1], out);
        out += "\n";
    } else {
        for (const tq::tqBankRF& b : *u.PQBANKRF)
            out += b.SZBIC.str() + "\t" + std::string(tq::trimRight(b.SZNAME.view())) + "\n";
    }
    tqtool::writeOut(tq::cp1251ToUtf8(out));
    return 0;
}

tqtool::Register r4{"ufebs-mask", "ufebs-mask MASK yyyy-mm-dd RR|--any", ufebsMask};
tqtool::Register r5{"ufebs-acckey", "ufebs-acckey BIC ACC", ufebsAcckey};
tqtool::Register r6{"ufebs-bankdir", "ufebs-bankdir DBF [BIC]", ufebsBankdir};

} // namespace

namespace {

// ufebs-ini INI [--test] [--write]: the UFEBS settings read from the file (test circuit with
// --test), one "key=value" line each, then written back with --write.
int ufebsIni(const tqtool::Args& a) {
    std::string file;
    bool test = false, write = false;
    for (const std::string& s : a) {
        if (s == "--test")
            test = true;
        else if (s == "--write")
            write = true;
        else if (file.empty())
            file = s;
        else
            return tqtool::usageError("ufebs-ini");
    }
    if (file.empty())
        return tqtool::usageError("ufebs-ini");
    tq::cUFEBC u;
    u.INIFILE = file;
    u.FSVK_TEST = test ? 1 : 0;
    u.mReadWriteINI(0);
    const std::pair<const char*, std::string> rows[] = {
        {"fCopyXML2ABS", std::to_string(u.FCOPY2ABS)},
        {"fCopyXML2ABS_Test", std::to_string(u.FCOPY2ABS_TEST)},
        {"MaskMathXML2ABS", u.SZPATHCOPY2ABS.str()},
        {"MaskMathXML2DBO", u.SZPATHCOPY2DBO.str()},
        {"MaskMathXML2ABS_Test", u.SZPATHCOPY2ABS_TEST.str()},
        {"MaskFileRNP", u.SZMASKFILERNP.str()},
        {"MaskFileBESP", u.SZMASKFILEBESP.str()},
        {"MaskFileED", u.SZMASKFILEED.str()},
        {"AstraSVKCode", u.SZASTRASVKCODE.str()},
        {"szAstraSVKCode_Test", u.SZASTRASVKCODE_TEST.str()},
        {"szAstraSVKCode_SPFS_Test", u.SZASTRASVKCODE_SPFS_TEST.str()},
        {"szAstraSVKCode_Prom", u.SZASTRASVKCODE_PROM.str()},
        {"szAstraSVKCode_SPFS_Prom", u.SZASTRASVKCODE_SPFS_PROM.str()},
        {"MaskFileRNP_Test", u.SZMASKFILERNP_TEST.str()},
        {"MaskFileBESP_Test", u.SZMASKFILEBESP_TEST.str()},
        {"MaskFileED_Test", u.SZMASKFILEED_TEST.str()},
        {"PathMask", u.SZPATHMASK.str()},
        {"PathMask_Test", u.SZPATHMASK_SVK_TEST.str()},
        {"BIC", u.SZBIC.str()},
        {"CorrAcc", u.SZCORRACC.str()},
        {"SWIFTBIC", u.SZSWIFTBIC.str()},
        {"FileMask", u.SZFILEMASK.str()},
        {"BnkSeek", u.SZBANKRF.str()},
        {"PNU_Path", u.SZPNUPATH.str()},
        {"fDOS", std::to_string(u.FDOS)},
        {"CBR_App", u.SZCBR_APP.str()},
        {"TRS_App", u.SZTRS_APP.str()},
        {"szRunLoadInABSXML", u.SZRUNLOADINABSXML.str()},
        {"szRunLoadInABSXML_Test", u.SZRUNLOADINABSXML_TEST.str()},
        {"UARMConfig", u.SZUARMCONFIG.str()},
        {"AstraKBRPath", u.SZASTRAKBRPATH.str()},
        {"AstraSVKPath", u.SZASTRASVKPATH.str()},
        {"AstraSVKPath_Test", u.SZASTRASVKPATH_TEST.str()},
        {"AstraSVKPath_Prom", u.SZASTRASVKPATH_PROM.str()},
        {"AstraKBR_CMD_R", u.SZASTRAKBR_CMD_R.str()},
        {"SED_Dep_Num", u.SZSED_DEP_NUM.str()},
        {"SED_Dep_Date", tq::edDateText(u.LSED_DEP_DATE)},
        {"SED_Cr_Num", u.SZSED_CR_NUM.str()},
        {"SED_Cr_Date", tq::edDateText(u.LSED_CR_DATE)},
        {"AntiDropPath", u.SZANTIDROPPATH.str()},
    };
    std::string out;
    for (const auto& [k, v] : rows)
        out += std::string(k) + "=" + v + "\n";
    tqtool::writeOut(tq::cp1251ToUtf8(out));
    if (write && u.mReadWriteINI(1) != 0) {
        std::fprintf(stderr, "ufebs-ini: cannot write %s\n", tqtool::shown(file).c_str());
        return 1;
    }
    return 0;
}

tqtool::Register r7{"ufebs-ini", "ufebs-ini INI [--test] [--write]", ufebsIni};

} // namespace
