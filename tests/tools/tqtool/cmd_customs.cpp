// The customs module: the 390-P file names and messages, and the currency-violation message
// (vfos-read F: the service part, then each client part with its violations).
#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "program_exchange.h"
#include "regulators/customs/cexd_vf.h"
#include "regulators/customs/fts390/fts390_message.h"
#include "regulators/customs/fts390/fts390_names.h"
#include "regulators/customs/fts390/fts390_reply.h"
#include "regulators/customs/routing/fts_carrier.h"
#include "regulators/customs/routing/fts_routing.h"
#include "tool.h"

namespace tqtool {
namespace {

using namespace tq::modules::customs;

// fts390-name NAME...: per name the key, the class, the kinds and the parts, tab-separated;
// exit 1 when a name gives no key.
int fts390Name(const Args& a) {
    if (a.empty())
        return usageError("fts390-name");
    std::string out;
    int rc = 0;
    for (const std::string& n : a) {
        GFTS390P_FT g;
        const int r = mParseFileName(n, 1, g);
        out += g.SZOKUD.str() + "\t" + std::to_string(g.LTYPE) + "\t" + g.SZTYPE[0].str() + "," +
               g.SZTYPE[1].str() + "," + g.SZTYPE[2].str() + "\t" + g.SZA.str() + "\t" +
               g.SZCODEBANK.str() + "\t" + g.SZCODENALOG.str() + "\t" + g.SZDATE.str() + "\t" +
               g.SZNNN.str() + "\t" + g.SZSENDER.str() + "\t" + g.SZRECEIVER.str() + "\t" +
               g.SZDIRECTION.str() + "\t" + g.SZEXT.str() + "\t" + g.SZREPLYON.str() + "\t" +
               g.SZDESCR.str() + "\n";
        if (r == kFts390NameUnknown || r == kFts390NameEmpty)
            rc = 1;
    }
    writeOut(out);
    return rc;
}

// fts390-read F: the kind of the message, its main fields as "name=value" lines, then each
// error of the read as "error: text"; exit 1 when the file cannot be read or holds no message.
int fts390Read(const Args& a) {
    if (a.size() != 1)
        return usageError("fts390-read");
    std::string text;
    if (!readFileBytes(a[0], text))
        return 1;
    cEXD_FTS390p h;
    gFTS390p_File g;
    mParseXML(h, text, g);
    std::string out = "SZTIPINF=" + g.SZTIPINF.str() + "\n";
    const auto line = [&](const char* name, std::string_view v) {
        if (!v.empty())
            out += std::string(name) + "=" + std::string(v) + "\n";
    };
    const auto decision = [&](const tqReshHeader& h, const tqDecisionParties& p) {
        line("SZIDRESH", h.SZIDRESH.view());
        line("SZBIK", p.GBANK.SZBIK.view());
        line("FPL", std::to_string(p.GSVEDPL.FPL));
        line("SZINNUL", p.GSVEDPL.GPLATUL.SZINNUL.view());
        line("SZNAIMUL", p.GSVEDPL.GPLATUL.SZNAIMUL.view());
        line("SZINNFL", p.GSVEDPL.GPLATFL.SZINNFL.view());
        for (const tqFts390Schet& s : p.PQSCHET)
            line("SZNOMSCH", s.SZNOMSCH.view());
    };
    const std::string_view k = g.SZTIPINF.view();
    if (k == "РешПриост") {
        decision(g.GTPO.GHEADER, g.GTPO.GRESHENIE_TPO);
        line("SZNOMRESHPR", g.GTPO.GRESHENIE_TPO.SZNOMRESHPR.view());
        line("SZOBSTOJAT", g.GTPO.GRESHENIE_TPO.SZOBSTOJAT.view());
        line("FSZSUMVZYSK", g.GTPO.GRESHENIE_TPO.FSZSUMVZYSK.view());
    } else if (k == "РешОтмена") {
        decision(g.GTOO.GHEADER, g.GTOO.GRESHENIE_TOO);
        line("SZNOMRESHOT", g.GTOO.GRESHENIE_TOO.SZNOMRESHOT.view());
        line("SZVIDRESH", g.GTOO.GRESHENIE_TOO.SZVIDRESH.view());
    } else if (k == "Извещение") {
        line("SZIMAFAILA", g.GIZV.SZIMAFAILA.view());
        line("SZKODREZPROVERKI", g.GIZV.SZKODREZPROVERKI.view());
        line("FOK", std::to_string(g.GIZV.FOK));
    } else if (k == "Квитанция") {
        line("SZIMAFAILA", g.GKVT.SZIMAFAILA.view());
        line("SZREZULTAT", g.GKVT.SZREZULTAT.view());
        line("FOK", std::to_string(g.GKVT.FOK));
    }
    for (const std::string& e : g.errors)
        out += "error: " + e + "\n";
    writeOut(out);
    return k.empty() ? 1 : 0;
}

Register fts390ReadReg{"fts390-read", "fts390-read F", fts390Read};
// fts390-doc pb1|pb2|uv --ini F [--for FILE] [--code NN] DIR: the bank's confirmation of FILE
// (pb2 with result NN, "31" unless given) or the bank's notification, written into DIR; prints
// the path written. Exit 1 when nothing was written.
int fts390Doc(const Args& a) {
    if (a.size() < 4 || a[1] != "--ini")
        return usageError("fts390-doc");
    const std::string kind = a[0];
    std::string forFile, code = "31", dir;
    for (std::size_t i = 3; i < a.size(); ++i) {
        if (a[i] == "--for" && i + 1 < a.size())
            forFile = a[++i];
        else if (a[i] == "--code" && i + 1 < a.size())
            code = a[++i];
        else
            dir = programPath(a[i]);
    }
    std::unique_ptr<tq::cEXD> exd = programExchange("fts390-doc", a[2]);
    if (!exd || dir.empty())
        return exd ? usageError("fts390-doc") : 1;
    exd->mLoadSettings();
    gFTS390p_File g;
    if (kind == "pb1" || kind == "pb2") {
        g = positiveConfirmation(forFile, tq::today(), tq::clockNow());
        if (kind == "pb2") {
            g.GPB.LPB = 2;
            g.GPB.PQREZPROVERKI = {
                {code.c_str(), fts390CheckText(code) ? fts390CheckText(code) : ""}};
        }
    } else if (kind == "uv") {
        g.SZTIPINF = "Уведомление";
        mSetNewID(g);
        g.GBUV.SZBIK = exd->SZBANKBIC.view();
        g.GBUV.SZNAIMB = exd->SZBANKNAME.view();
    } else {
        return usageError("fts390-doc");
    }
    cEXD_FTS390p h(exd.get());
    h.mInit();
    std::string path;
    const int rc = mWriteReply(h, g, dir, path);
    if (rc != 0) {
        std::fprintf(stderr, "fts390-doc: nothing written (%d)\n", rc);
        return 1;
    }
    writeOut(path + "\n");
    return 0;
}

Register fts390DocReg{"fts390-doc", "fts390-doc pb1|pb2|uv --ini F [--for FILE] [--code NN] DIR",
                      fts390Doc};
Register fts390NameReg{"fts390-name", "fts390-name NAME...", fts390Name};

} // namespace
} // namespace tqtool

namespace {

int vfosRead(const tqtool::Args& a) {
    if (a.size() != 1)
        return tqtool::usageError("vfos-read");
    std::string text;
    if (!tqtool::readFileBytes(a[0], text))
        return 2;
    tq::gVFOS g;
    std::string why;
    const int rc = tq::cEXD_VF::mBuff2VFOS(text.data(), text.size(), g, &why);
    if (rc != 0) {
        std::fprintf(stderr, "vfos-read: no message in %s%s%s\n", a[0].c_str(),
                     why.empty() ? "" : ": ", tqtool::shown(why).c_str());
        tq::cEXD_VF::mFreeVFOS(g);
        return 1;
    }
    const tq::gVFOS_SLUZHCHASTJ& s = g.GVFOS_SLUZHCHASTJ;
    std::string out = "version: " + s.SZVFOS_VERSIJAFORMATA.str() + "\nbank: " +
                      s.GVFOS_INFBANK.SZVFOS_REGNOMUB.str() + " " +
                      s.GVFOS_INFBANK.SZVFOS_NAIMENOVANIEUB.str() + "\ndate: " +
                      s.SZVFOS_DATASOOBTSHENIJA.str() + "\n";
    if (g.PQVFOS_INFCHASTJ)
        for (const tq::gVFOS_INFCHASTJ& p : *g.PQVFOS_INFCHASTJ) {
            out += "client " + p.SZVFOS_TIPKLIENTA.str() + ": " +
                   p.GVFOS_SVEDJUL.get().SZVFOS_NAIMJUL.str() +
                   p.GVFOS_SVEDINBOUL.get().SZVFOS_NAMEINBOUL.str() +
                   p.GVFOS_SVEDFLIP.get().GVFOS_FIOFLIP.SZVFOS_FAM.str() + "\n";
            if (p.PQVFOS_SVEDVYJAVNARUSH)
                for (const tq::gVFOS_SVEDVYJAVNARUSH& v : *p.PQVFOS_SVEDVYJAVNARUSH) {
                    out += "  violation " + v.SZVFOS_NOMERZAPISI.str() + " " +
                           v.SZVFOS_DATANARUSHENIJA.str() + " " + v.SZVFOS_SUMOPERATSII.str() +
                           " " + v.SZVFOS_KODVAL.str() + " points " +
                           v.GVFOS_NORMATIVNYJAKT.SZVFOS_PUNKT.str() + "\n";
                    // Written as it goes: a message of many violations is measured for memory.
                    if (out.size() > 65536) {
                        tqtool::writeOut(out);
                        out.clear();
                    }
                }
        }
    tq::cEXD_VF::mFreeVFOS(g);
    tqtool::writeOut(out);
    return 0;
}

const tqtool::Register kVfosRead{"vfos-read", "vfos-read F", vfosRead};

// fts-routing --ini F [--run]: the routing between the Bank of Russia office and the branches
// as its window opens it: each listed file (list, kind, registration and branch number, name),
// with --run every file of "На обработку" carried first; then the log. Exit 1 when the routing
// does not open here or a carried file stayed in its intake folder.
int ftsRouting(const tqtool::Args& a) {
    std::string ini;
    bool run = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--ini" && i + 1 < a.size())
            ini = a[++i];
        else if (a[i] == "--run")
            run = true;
        else
            return tqtool::usageError("fts-routing");
    }
    if (ini.empty())
        return tqtool::usageError("fts-routing");
    auto exd = tqtool::programExchange("fts-routing", ini);
    if (!exd)
        return 1;
    tq::modules::customs::cExdFtsCarrier carrier(*exd);
    tq::modules::customs::cExdFtsRouting r(*exd, carrier);
    if (!r.open())
        return 1;
    r.load();
    int rc = 0;
    if (run) {
        const int waiting = r.todoBranch + r.todoTu;
        r.process();
        if (r.todoBranch + r.todoTu > 0 && waiting > 0)
            rc = 1;
    }
    std::string out;
    for (const auto& [title, q] : {std::pair{"todo", &r.todo}, std::pair{"done", &r.done}})
        for (const tq::modules::customs::tqFtsRouteFile& f : *q)
            if (f.LLEVEL == 2)
                out += std::string(title) + "\t" + std::to_string(f.LTYPE) + "\t" + f.SZREGN.str() +
                       "\t" + f.SZBRANCH.str() + "\t" + f.SZSTR.str() + "\n";
    for (const tq::modules::customs::tqFtsRouteLog& l : r.log)
        out += "log\t" + std::to_string(l.LSTYLE01) + "\t" + l.SZFN.str() + "\t" + l.SZDESC.str() +
               "\n";
    tqtool::writeOut(out);
    return rc;
}

const tqtool::Register kFtsRouting{"fts-routing", "fts-routing --ini F [--run]", ftsRouting};

} // namespace

// The customs declarations: a declaration message or the bank's receipt read (esdt-read F),
// and the bank's receipt archives compared with the currency-control database
// (tbsvk-sync --ini F [--apply]).
#include "exchange/core/exd_journal.h"
#include "platform/picture.h"
#include "regulators/customs/declarations/esdt_message.h"
#include "regulators/customs/declarations/tbsvk_sync.h"

namespace {

// esdt-read F: a message's fields as "name=value" lines followed by the bank's receipt (its
// name, then its text), or a receipt's fields; exit 1 when the file holds neither, or holds a
// message that was not read whole (its refusal is still written).
int esdtRead(const tqtool::Args& a) {
    if (a.size() != 1)
        return tqtool::usageError("esdt-read");
    std::string text;
    if (!tqtool::readFileBytes(a[0], text))
        return 2;
    tq::cEXD exd;
    exd.SZBANKREGN = "0";
    exd.SZNUMFIL = "0";
    std::string out;
    bool whole = true;
    if (text.find("<ESDT_BNK") != std::string::npos) {
        tq::GFTS_GTD_DT g;
        whole = tq::mFTS_ReadESDT_BNK(exd, text, g) == 0;
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"N_ESDT", g.N_ESDT.str()},
                 {"D_ESDT", g.D_ESDT.str()},
                 {"TIME_ESDT", g.TIME_ESDT.str()},
                 {"RCP_ESDT_REGN_B", g.RCP_ESDT_REGN_B.str()},
                 {"RCP_ESDT_FIL_B", g.RCP_ESDT_FIL_B.str()},
                 {"NFILE_ESDT", g.NFILE_ESDT.str()},
                 {"ND", g.ND.str()},
                 {"N_PC", g.N_PC.str()},
                 {"G092", g.G092.str()},
                 {"GD0", g.GD0.str()},
                 {"OPER", g.OPER.str()},
                 {"LDATE", tq::dateText(g.LDATE, "@d10-")}})
            out += std::string(name) + "=" + value + "\n";
        out += "SZFN_KVT=" + g.SZFN_KVT.str() + "\n" + g.SZBUFF_KVT.str();
    } else if (text.find("<KVIT_ESDT_BNK") != std::string::npos) {
        tq::GKVIT_ESDT_BNK k;
        if (tq::mFTS_ReadKVIT_ESDT_BNK(text, k) < 0) {
            std::fprintf(stderr, "esdt-read: damaged receipt in %s\n", a[0].c_str());
            return 1;
        }
        out = "N_ESDT=" + k.N_ESDT.str() + "\nNFILE_ESDT=" + k.NFILE_ESDT.str() +
              "\nSIZE_ESDT=" + k.SIZE_ESDT.str() + "\nREZ_ESDT=" + k.REZ_ESDT.str() +
              "\nSND=" + k.SND_ESDT_REGN_B.str() + "/" + k.SND_ESDT_FIL_B.str() + "\n";
    } else {
        std::fprintf(stderr, "esdt-read: no declaration message or receipt in %s\n", a[0].c_str());
        return 1;
    }
    tqtool::writeOut(out);
    // A message not read whole: its refusal is shown, and the reading failed.
    if (!whole) {
        std::fprintf(stderr, "esdt-read: the message in %s was not read whole\n", a[0].c_str());
        return 1;
    }
    return 0;
}

// tbsvk-sync --ini F [--apply]: each outgoing archive with its action after the comparison
// ("ID<TAB>name<TAB>status"); with --apply the additions and updates are made and the lines
// show the archives compared again. Exit 1 without a form of type 17, 2 when the link fails.
int tbsvkSync(const tqtool::Args& a) {
    if (a.size() < 2 || a[0] != "--ini" || (a.size() == 3 && a[2] != "--apply") || a.size() > 3)
        return tqtool::usageError("tbsvk-sync");
    auto exd = tqtool::programExchange("tbsvk-sync", a[1]);
    if (!exd)
        return 2;
    if (exd->journal().mOpenFiles() != 1) {
        std::fprintf(stderr, "tbsvk-sync: the journal does not open\n");
        return 2;
    }
    tq::cExdTbsvkSync s(*exd);
    if (!s.load()) {
        std::fprintf(stderr, "tbsvk-sync: no form of type 17\n");
        return 1;
    }
    if (s.compare() != 0)
        return 2;
    int rc = 0;
    if (a.size() == 3)
        for (std::size_t i = 1; i <= s.QGF.records(); ++i)
            if ((s.QGF[i].LSTATUS == 1 || s.QGF[i].LSTATUS == 2) && s.act(i) != 1)
                rc = 2;
    std::string out;
    for (const tq::tqTbsvkArchive& l : s.QGF)
        out += std::to_string(l.ID_GF) + "\t" + l.SZARJ.str() + "\t" + l.SZSTATUS.str() + "\n";
    tqtool::writeOut(out);
    return rc;
}

const tqtool::Register kEsdtRead{"esdt-read", "esdt-read F", esdtRead};
const tqtool::Register kTbsvkSync{"tbsvk-sync", "tbsvk-sync --ini F [--apply]", tbsvkSync};

} // namespace
