// Protection codes of the messages of a file (a single message, several, or a PacketEPD):
//   ufebs-zk text FILE                 per protected message its normalised text, as the raw
//                                      bytes that are signed, one line each
//   ufebs-zk create FILE --ini F --profile N [--test]
//                                      computes each code through the transport-server client
//                                      of the settings file with key-set profile N and writes
//                                      FILE back; nothing is written when one code fails
//   ufebs-zk check FILE --ini F --profile N [--test]
//                                      "EDnnn<TAB>EDNo<TAB>result" per protected message
//                                      (1 valid, 0 not, below 0 not checked)
// Each fails when the file holds no protected message or one does not read; create and check
// fail when a code is not made or not valid.
#include "shell/program.h"
#include "tool.h"

#include "common/xml.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/zk_spec.h"
#include "ufebs/payments/packet_epd.h"
#include "ufebs/payments/ufebc_zk.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct ZkFile {
    tq::tqXML q;
    std::vector<tq::EdAny> items; // every message read, in file order
    std::vector<bool> isProtected;
    std::size_t packetPos = 0;
};

bool readFile(tq::cUFEBC& u, const std::string& file, ZkFile& f) {
    if (!tq::fs::exists(file) || tq::fs::isDir(file)) {
        std::fprintf(stderr, "ufebs-zk: cannot read %s\n", tqtool::shown(file).c_str());
        return false;
    }
    u.SZCURRFILE = file;
    if (u.PCXML->mXML_NextFile(f.q, file) < 0) {
        std::fprintf(stderr, "ufebs-zk: %s is not well-formed XML\n", tqtool::shown(file).c_str());
        return false;
    }
    for (std::size_t pos = 1; pos <= f.q.records(); ++pos) {
        if (f.q.kind(pos) == tq::XmlKind::Error || f.q.kind(pos) == tq::XmlKind::NotXml) {
            std::fprintf(stderr, "ufebs-zk: %s is damaged\n", tqtool::shown(file).c_str());
            return false;
        }
        if (f.q.kind(pos) != tq::XmlKind::Element)
            continue;
        const std::string_view name = f.q.name(pos);
        if (name == "PacketEPD" && !f.packetPos) {
            f.packetPos = pos;
            continue;
        }
        tq::EdAny a = tq::edRegistry().make(name);
        if (!a || !a.type->read)
            continue;
        if (tq::edRegistry().read(u, a, f.q, pos, 1) != 0) {
            std::fprintf(stderr, "ufebs-zk: %s in %s does not read\n", std::string(name).c_str(),
                         tqtool::shown(file).c_str());
            return false;
        }
        f.isProtected.push_back(tq::zkSpec(a.type->name) != nullptr);
        f.items.push_back(a);
    }
    for (bool p : f.isProtected)
        if (p)
            return true;
    std::fprintf(stderr, "ufebs-zk: %s holds no protected message\n", tqtool::shown(file).c_str());
    return false;
}

bool writeBack(tq::cUFEBC& u, const std::string& file, ZkFile& f) {
    if (f.packetPos) {
        tq::gPacket head;
        tq::edReadAttrs(u, tq::tPacketEPDHeader(), &head, f.q, f.packetPos);
        tq::cEDPacket packet;
        packet.mInit(&u);
        return packet.mPacketEPD_2_XML(file, head, f.items) == 1;
    }
    std::string text;
    for (const tq::EdAny& item : f.items) {
        std::string one;
        // The writers answer 0 or 1 as their types do; nothing written is the failure.
        if (tq::edRegistry().write(u, item, one, 0) < 0 || one.empty())
            return false;
        text += one;
    }
    return static_cast<bool>(tq::fs::writeAtomic(file, text));
}

int ufebsZk(const tqtool::Args& a) {
    std::string verb, file, ini;
    int32_t profile = 0;
    bool test = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--ini" && i + 1 < a.size())
            ini = a[++i];
        else if (a[i] == "--profile" && i + 1 < a.size())
            profile = std::atoi(a[++i].c_str());
        else if (a[i] == "--test")
            test = true;
        else if (verb.empty())
            verb = a[i];
        else if (file.empty())
            file = a[i];
        else
            return tqtool::usageError("ufebs-zk");
    }
    if ((verb != "text" && verb != "create" && verb != "check") || file.empty())
        return tqtool::usageError("ufebs-zk");
    const bool codes = verb != "text";
    if (codes && (ini.empty() || profile <= 0))
        return tqtool::usageError("ufebs-zk");
    if (!ini.empty() && !tqtool::haveSettingsFile("ufebs-zk", ini))
        return 1;
    tq::assembleUfebs();
    tq::cUFEBC u;
    if (!ini.empty())
        u.INIFILE = ini;
    u.mInit();
    if (!ini.empty())
        u.mReadINI();
    u.ID_CERT = profile;
    u.FSVK_TEST = test ? 1 : 0;
    ZkFile f;
    if (!readFile(u, file, f))
        return 1;
    tq::cUFEBC_ZK zk(&u);
    std::string out;
    bool failed = false;
    for (std::size_t i = 0; i < f.items.size(); ++i) {
        if (!f.isProtected[i])
            continue;
        tq::EdAny& item = f.items[i];
        const std::string& type = item.type->name;
        void* rec = item.rec.get();
        if (verb == "text") {
            std::string text;
            if (zk.mNK(type, rec, text) != 0) {
                std::fprintf(stderr, "ufebs-zk: %s has no normalised text\n", type.c_str());
                return 1;
            }
            out += text + "\n";
            continue;
        }
        const int r = verb == "create" ? zk.mCreateZK(type, rec) : zk.mCheckZK(type, rec);
        if (verb == "check")
            out += type + "\t" + std::to_string(tq::edNo(*item.type, rec)) + "\t" +
                   std::to_string(r) + "\n";
        if (r != 1) {
            failed = true;
            std::fprintf(stderr, "ufebs-zk: %s EDNo %d: %s (%d)\n", type.c_str(),
                         tq::edNo(*item.type, rec),
                         verb == "create" ? "no code made"
                         : r < 0          ? "no check could be made"
                                          : "the code is not valid",
                         r);
        }
    }
    if (verb == "create" && !failed && !writeBack(u, file, f)) {
        std::fprintf(stderr, "ufebs-zk: cannot write %s\n", tqtool::shown(file).c_str());
        return 1;
    }
    tqtool::writeOut(out);
    return failed ? 2 : 0;
}

tqtool::Register ufebsZkCmd{
    "ufebs-zk", "ufebs-zk text|create|check FILE [--ini F --profile N [--test]]", ufebsZk};

} // namespace
