// UFEBS transport adapters (output in UTF-8):
//   ufebs-msglist FILE    the transport server's message list: "xmlns", then one line per item
//                         (InstanceID, ReceiveTime, MessageFormat, Priority, file name);
//                         exits non-zero when the file is missing, damaged or holds no list
//   ufebs-conns INI       the SVK connections of a client's settings file (name, channel type,
//                         dial-up connection, address, phones, logins, password masks), then
//                         the default connection
// Received files go through the program's transport-server client (its key-set profiles and
// settings are those of the current folder).
//   ufebs-infile --ini F --date D [--mode 1|3] FILE
//                         one received transport file decoded and dispatched: result, where
//                         the files went, the refusal's text
//   ufebs-batch --ini F --date D [--profile ID]
//                         every received file of the transport client's mailbox processed
//                         in the silent batch with the key-set profile ID: one line per file (its
//                         name, the result, the error text kept for it); exits non-zero when the
//                         mailbox cannot be scanned or a transport file was not filed
#include "shell/program.h"
#include "tool.h"

#include "platform/codepage.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/astra_connections.h"
#include "ufebs/incoming/in_files_batch.h"
#include "ufebs/incoming/message_list.h"
#include "ufebs/incoming/transport_files.h"
#include "ufebs/incoming/transport_in_file.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void out(const std::string& cp1251) {
    tqtool::writeOut(tq::cp1251ToUtf8(cp1251));
}

int msgList(const tqtool::Args& a) {
    if (a.size() != 1)
        return tqtool::usageError("ufebs-msglist");
    tq::cUFEBC u;
    u.mInit();
    tq::cUXML x;
    x.mInit(&u);
    tq::gUMessageList list;
    const int r = x.mReadMessageList(list, a[0]);
    std::string s = "xmlns\t" + list.U_XMLNS.str() + "\n";
    if (list.PQU_MESSAGEITEM)
        for (const tq::tqMessageItem& i : *list.PQU_MESSAGEITEM)
            s += "item\t" + i.U_INSTANCEID.str() + "\t" + i.U_RECEIVETIME.str() + "\t" +
                 i.U_MESSAGEFORMAT.str() + "\t" + i.U_PRIORITY.str() + "\t" +
                 i.U_LEGACYTRANSPORTFILENAME.str() + "\n";
    for (const tq::tqUfebsLog& l : *u.PQXMLTRACE)
        s += "log\t" + std::to_string(l.ERROR) + "\t" + l.SZDESC.str() + "\n";
    x.mFreeMessageList(list);
    out(s);
    if (r != 0) {
        std::fprintf(stderr, "%s\n",
                     r == -1 ? "no message list file to read" : "damaged message list");
        return 2;
    }
    return 0;
}

int conns(const tqtool::Args& a) {
    if (a.size() != 1)
        return tqtool::usageError("ufebs-conns");
    if (!tqtool::haveSettingsFile("ufebs-conns", a[0]))
        return 1;
    std::string s;
    for (const tq::tqAstraConnection& c : tq::AstraConnections::list(a[0]))
        s += "conn\t" + c.SZSTR.str() + "\t" + c.SZCHANNELTYPE.str() + "\t" +
             c.SZSVK_DIALUP_CONNECT.str() + "\t" + c.SZSVK_SERVER_IP.str() + "\t" +
             c.SZSVK_DIALUP_PHONES.str() + "\t" + c.SZSVK_DIALUP_LOGIN.str() + "\t" +
             c.SZSVK_DIALUP_PASSWORD.str() + "\t" + c.SZSVK_SERVER_LOGIN.str() + "\t" +
             c.SZSVK_SERVER_PASSWORD.str() + "\n";
    s += "default\t" + tq::AstraConnections::defaultName(a[0]) + "\n";
    out(s);
    return 0;
}

int inFile(const tqtool::Args& a) {
    std::string ini, date, file;
    int mode = 3;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--ini" && i + 1 < a.size())
            ini = a[++i];
        else if (a[i] == "--date" && i + 1 < a.size())
            date = a[++i];
        else if (a[i] == "--mode" && i + 1 < a.size())
            mode = std::atoi(a[++i].c_str());
        else if (file.empty())
            file = a[i];
        else
            return tqtool::usageError("ufebs-infile");
    }
    const int32_t d = tq::edParseDate(date);
    if (ini.empty() || !d || file.empty() || (mode != 1 && mode != 3))
        return tqtool::usageError("ufebs-infile");
    if (!tqtool::haveSettingsFile("ufebs-infile", ini))
        return 1;
    tq::assembleUfebs(); // route "2" through the transport-server client, as in the program
    tq::cUFEBC u;
    u.INIFILE = ini;
    u.mInit();
    u.mReadINI();
    u.LDATE = d;
    std::string folders;
    u.mMaskPathAnyRace(u.SZPATHMASK.view(), d, folders);
    u.SZCURRPATH = folders.substr(0, folders.find('|'));
    u.FHANDLEINFILES_SILENT = mode == 3 ? 1 : 0;
    tq::TransportInFile t(u);
    const int r = t.mProcessInFile(file, mode);
    out("result\t" + std::to_string(r) + "\nfile\t" + t.SZFN + "\ntransport\t" + t.SZTRANSPORTDST +
        "\nerror\t" + u.SZHANDLEINFILES_ERROR.str() + "\n");
    if (r != 1)
        std::fprintf(stderr, "ufebs-infile: %s was not filed (result %d)%s%s\n",
                     tqtool::shown(file).c_str(), r, u.SZHANDLEINFILES_ERROR.empty() ? "" : ": ",
                     tqtool::shown(u.SZHANDLEINFILES_ERROR.view()).c_str());
    return r == 1 ? 0 : 2;
}

int batch(const tqtool::Args& a) {
    std::string ini, date;
    int32_t profile = 0;
    for (std::size_t i = 0; i + 1 < a.size(); i += 2) {
        if (a[i] == "--ini")
            ini = a[i + 1];
        else if (a[i] == "--date")
            date = a[i + 1];
        else if (a[i] == "--profile")
            profile = std::atoi(a[i + 1].c_str());
        else
            return tqtool::usageError("ufebs-batch");
    }
    const int32_t d = tq::edParseDate(date);
    if (ini.empty() || !d || a.size() % 2 != 0)
        return tqtool::usageError("ufebs-batch");
    if (!tqtool::haveSettingsFile("ufebs-batch", ini))
        return 1;
    tq::assembleUfebs();
    tq::cUFEBC u;
    u.INIFILE = ini;
    u.mInit();
    u.mReadINI();
    u.LDATE = d;
    u.ID_CERT = profile;
    std::string folders;
    u.mMaskPathAnyRace(u.SZPATHMASK.view(), d, folders);
    u.SZCURRPATH = folders.substr(0, folders.find('|'));
    tq::Queue<tq::tqFiles> outgoing, incoming;
    const int scan = tq::TransportFiles(u).mScanMailBox(outgoing, incoming);
    if (scan != 0) {
        out("scan\t" + std::to_string(scan) + "\n");
        std::fprintf(stderr, "ufebs-batch: the mailbox cannot be scanned (%d)\n", scan);
        return 2;
    }
    u.FHANDLEINFILES_SILENT = 1;
    tq::InFilesBatch b(u, incoming, 3);
    b.begin();
    while (b.step()) {
    }
    u.FHANDLEINFILES_SILENT = 0;
    bool failed = false;
    std::string s;
    for (std::size_t i = 1; i <= incoming.records(); ++i) {
        const tq::tqFiles& f = incoming[i];
        if (f.FLAG == 1) {
            s += "info\t" + f.NAME.str() + "\tskipped\n";
            continue;
        }
        const int r = b.results()[i - 1];
        failed = failed || r != 1;
        s += "file\t" + f.NAME.str() + "\t" + std::to_string(r) + "\t" + f.SZDESC.str() + "\n";
    }
    out(s);
    if (failed)
        std::fprintf(stderr, "ufebs-batch: a received file was not filed (see its line)\n");
    return failed ? 2 : 0;
}

tqtool::Register r1{"ufebs-msglist", "ufebs-msglist FILE", msgList};
tqtool::Register r2{"ufebs-conns", "ufebs-conns INI", conns};
tqtool::Register r3{"ufebs-infile", "ufebs-infile --ini F --date yyyy-mm-dd [--mode 1|3] FILE",
                    inFile};
tqtool::Register r4{"ufebs-batch", "ufebs-batch --ini F --date yyyy-mm-dd [--profile ID]", batch};

} // namespace
