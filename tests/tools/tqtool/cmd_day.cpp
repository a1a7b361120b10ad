// The UFEBS business day (output in UTF-8):
//   day-load --ini F --date yyyy-mm-dd [--test] [--dump listed|ed|files|log|index|EDnnn]
//            [--tree U|SV|NOP|ACC|VIP|RNP|SED|GISGMP|PAY] [--refresh-after PROG ARGS...]
//       loads the day: counts of files, tags, PQED rows by FCOPY, packets, payments, items,
//       envelopes and log lines by level, then the dump asked for (tab-separated); with
//       --refresh-after, PROG runs, the soft refresh follows and the report is printed again
//       after a line "== refresh". With --tree or "--dump index" the workplace's load runs
//       after the day load (tree, links, lists, the day index): --tree prints the list named
//       as TSV after a line "== tree NAME"; "--dump index" prints the index file's path and
//       then its lines; "--dump EDnnn" prints the day list of one type, each message as
//       ufebs-parse prints it, then "answer=TYPE EDNO" when an answer is linked to it (after
//       the workplace's load when --tree is given). Exits 1 when the load or the index fails.
//   ufebs-packet FILE       the first packet of the file: header, items, KA state; the parser's
//                           and the reader's error lines go to stderr, and a file whose parse
//                           failed or whose packet was refused exits 2
//   ufebs-dispatch --ini F --date D [--mode 1|3] DECODED TRANSPORT
//       one decoded incoming file dispatched (silent batch): result, where the files went,
//       the refusal's text
#include "shell/program.h"
#include "tool.h"

#include "common/xml.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/proc.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_link.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/in_file_dispatcher.h"
#include "ufebs/incoming/packet_reader.h"
#include "ufebs/payments/ed1xx.h"
#include "ufebs/workplace/day_index.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/workplace_day.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {

void registerDayTypes() {
    tq::assembleUfebs();
}

void out(const std::string& cp1251) {
    tqtool::writeOut(tq::cp1251ToUtf8(cp1251));
}

int32_t isoDate(const std::string& s) {
    return tq::edParseDate(s);
}

void report(tq::cUFEBC& u, const std::string& dump) {
    std::string s;
    auto line = [&](const std::string& k, std::size_t v) {
        s += k + "\t" + std::to_string(v) + "\n";
    };
    line("files", u.PQFILES->records());
    line("tags", u.PQXML->records());
    std::size_t c0 = 0, c1 = 0;
    const auto rows = u.PQED->ordered();
    for (const tq::tqEDDay* r : rows)
        (r->FCOPY ? c1 : c0)++;
    line("pqed0", c0);
    line("pqed1", c1);
    line("packets", u.PQPEPD->records());
    line("payments", u.PQED1__->records());
    line("payments11", u.PQED11_->records());
    line("items", u.PQED2->records());
    line("envelopes", u.PQENVELOPE->records());
    std::map<int, std::size_t> levels;
    for (const tq::tqUfebsLog& l : *u.PQTRACE)
        ++levels[l.ERROR];
    for (const auto& [lv, n] : levels)
        line("log" + std::to_string(lv), n);
    for (const auto& t : tq::edRegistry().types())
        if (const tq::EdDayList* l = u.PQ(t->name); l && l->records())
            s += "list\t" + t->name + "\t" + std::to_string(l->records()) + "\n";
    if (dump == "listed")
        for (const tq::tqListED& r : *u.PQLISTED)
            s += "listed\t" + r.SZED.str() + "\t" + std::to_string(r.COUNT) + "\t" +
                 std::to_string(r.ISSKIPPED) + "\t" + r.SZDESC.str() + "\n";
    if (dump == "ed")
        for (const tq::tqEDDay* r : rows)
            s += "ed\t" + r->EDAUTHOR.str() + "\t" + tq::edDateText(r->EDDATE) + "\t" +
                 std::to_string(r->EDNO) + "\t" + r->SZTYPE.str() + "\t" +
                 std::to_string(r->FCOPY) + "\t" + std::to_string(r->ID_FILE) + "\t" +
                 r->GFILEPOS.SZFN.str() + "\n";
    if (dump == "files")
        for (const tq::tqDayFile& f : *u.PQFILES)
            s += "file\t" + std::to_string(f.ID) + "\t" + f.SZFN.str() + "\t" + f.SZDESC.str() +
                 "\t" + std::to_string(f.ISPACKET) + "\t" + std::to_string(f.ISERROR) + "\t" +
                 std::to_string(f.FUNVERIFIED) + "\n";
    if (dump == "log")
        for (const tq::tqUfebsLog& l : *u.PQTRACE)
            s += "log\t" + std::to_string(l.ERROR) + "\t" + l.SZDESC.str() + "\n";
    if (dump.size() >= 5 && dump.compare(0, 2, "ED") == 0)
        if (const tq::EdType* t = tq::edRegistry().find(dump); t && t->table)
            if (tq::EdDayList* l = u.PQ(dump))
                for (std::size_t i = 1; i <= l->records(); ++i) {
                    const void* rec = l->at(i);
                    s += "== " + t->name + "\n";
                    s += "EDNo=" + std::to_string(tq::edNo(*t, rec)) + "\n";
                    s += "EDDate=" + tq::edDateText(tq::edDate(*t, rec)) + "\n";
                    s += "EDAuthor=" + std::string(tq::edAuthor(*t, rec)) + "\n";
                    tq::edView(*t->table, rec, s);
                    // The answer where the type keeps it (ED204's lies outside its field
                    // table), else by the table's reply group (the probe's EDTYPE).
                    const tq::gReply reply = tq::edReplyOf(*t, rec);
                    std::string type = reply.TYPE ? std::to_string(reply.TYPE) : std::string();
                    std::string no = std::to_string(reply.GEDREF.EDNO);
                    if (type.empty()) {
                        type = tq::edValueText(*t->table, rec, "GREPLY/EDTYPE");
                        no = tq::edValueText(*t->table, rec, "GREPLY/GEDREF/EDNO");
                    }
                    if (!type.empty() && type != "0")
                        s += "answer=ED" + type + " " + no + "\n";
                }
    out(s);
}

// A list of the workplace as TSV: the descriptor's fields by label, one row a line.
template <class T> std::string tsv(const tq::Queue<T>& q) {
    const tq::RecordDesc& d = tqDescribe(static_cast<const T*>(nullptr));
    std::string s;
    for (std::size_t i = 1; i <= d.fields.size(); ++i)
        s += (i > 1 ? "\t" : "") + d.fields[i - 1].label;
    s += "\n";
    for (const T& r : q) {
        for (std::size_t i = 1; i <= d.fields.size(); ++i) {
            std::string v = d.get(&r, static_cast<int>(i));
            while (!v.empty() && v.back() == ' ')
                v.pop_back();
            s += (i > 1 ? "\t" : "") + v;
        }
        s += "\n";
    }
    return s;
}

int workplaceLoad(tq::cUFEBC& u, int32_t date, const std::string& tree, const std::string& dump) {
    tq::WorkplaceDay day(u);
    tq::WorkplaceDay::mSetEDNoRanges(u, date);
    // The day is loaded already: the tree, the links and the lists follow, then the index.
    tq::cED_Tree& t = tq::edTree(u);
    t.PQU.free();
    t.mBuildTree();
    u.SUM[3].v = u.SUM[0].v + u.SUM[1].v - u.SUM[2].v;
    const int ir = tq::DayIndex(u).mSaveDayIndex();
    day.mAfterLoad();
    std::string s;
    if (!tree.empty()) {
        s += "== tree " + tree + "\n";
        if (tree == "U")
            s += tsv(t.PQU);
        else if (tree == "SV")
            s += tsv(t.PQSV.rows(u));
        else if (tree == "NOP")
            s += tsv(t.PQNOP);
        else if (tree == "ACC")
            s += tsv(t.PQACC);
        else if (tree == "VIP")
            s += tsv(t.PQVIP);
        else if (tree == "RNP")
            s += tsv(t.PQRNP);
        else if (tree == "SED")
            s += tsv(t.PQSED);
        else if (tree == "GISGMP")
            s += tsv(t.QGISGMP);
        else if (tree == "PAY")
            s += tsv(t.PQ113_114);
        s += "sum\t" + u.SUM[0].text() + "\t" + u.SUM[1].text() + "\t" + u.SUM[2].text() + "\t" +
             u.SUM[3].text() + "\t" + u.SUM[4].text() + "\n";
        s += "race\t" + u.SZRACE.str() + "\n";
    }
    if (dump == "index") {
        const std::string name = tq::DayIndex(u).mDayIndexFileName(date);
        s += "== index\n" + name + "\n";
        std::string text;
        if (ir != 0 || !tq::fs::readAll(name, text)) {
            out(s);
            std::fprintf(stderr, "day-load: the day index %s was not written\n",
                         tqtool::shown(name).c_str());
            return 1;
        }
        s += text;
    }
    out(s);
    return 0;
}

int dayLoad(const tqtool::Args& a) {
    std::string ini, date, dump, tree;
    bool test = false;
    std::vector<std::string> refresh;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--ini" && i + 1 < a.size())
            ini = a[++i];
        else if (a[i] == "--date" && i + 1 < a.size())
            date = a[++i];
        else if (a[i] == "--dump" && i + 1 < a.size())
            dump = a[++i];
        else if (a[i] == "--test")
            test = true;
        else if (a[i] == "--tree" && i + 1 < a.size())
            tree = a[++i];
        else if (a[i] == "--refresh-after" && i + 1 < a.size()) {
            refresh.assign(a.begin() + static_cast<long>(i) + 1, a.end());
            break;
        } else
            return tqtool::usageError("day-load");
    }
    const int32_t d = isoDate(date);
    static const char* const trees[] = {"",    "U",   "SV",  "NOP",    "ACC",
                                        "VIP", "RNP", "SED", "GISGMP", "PAY"};
    if (ini.empty() || !d || std::find(std::begin(trees), std::end(trees), tree) == std::end(trees))
        return tqtool::usageError("day-load");
    if (!tqtool::haveSettingsFile("day-load", ini))
        return 1;
    registerDayTypes();
    tq::cUFEBC u;
    u.INIFILE = ini;
    u.mInit();
    u.FSVK_TEST = test ? 1 : 0;
    u.mReadINI();
    tq::DayBase day(u);
    const int loaded = day.mLoadDay(d);
    // A type's list is shown after the workplace's load, which links the answers.
    const bool afterTree = !tree.empty() && dump.rfind("ED", 0) == 0;
    if (!afterTree)
        report(u, dump == "index" ? std::string() : dump);
    if (!tree.empty() || dump == "index") {
        if (loaded != 0) {
            std::fprintf(stderr, "day-load: the day was not loaded (%d)\n", loaded);
            return 1;
        }
        if (workplaceLoad(u, d, tree, dump) != 0)
            return 1;
    }
    if (afterTree)
        report(u, dump);
    if (!refresh.empty()) {
        // The program is a program path; its arguments go to it as the shell gave them.
        for (std::size_t i = 1; i < refresh.size(); ++i)
            refresh[i] = tq::cp1251ToUtf8(refresh[i]);
        const tq::proc::Result r = tq::proc::run(refresh);
        if (!r.started || r.exitCode != 0) {
            std::fprintf(stderr, "refresh program failed (%s)\n",
                         r.started ? ("exit " + std::to_string(r.exitCode)).c_str()
                                   : "not started");
            return 1;
        }
        day.mSoftRefresh();
        out("== refresh\n");
        report(u, dump);
    }
    return 0;
}

int ufebsPacket(const tqtool::Args& a) {
    if (a.size() != 1)
        return tqtool::usageError("ufebs-packet");
    registerDayTypes();
    tq::cUFEBC u;
    u.mInit();
    tq::tqXML q;
    // A file the day would refuse (damaged, or not of its schema's shape) is refused here too.
    const int loaded = tq::DayBase(u).mXML_LoadFile(q, a[0]);
    tq::gPacket g;
    std::vector<tq::tqED2> others;
    std::vector<tq::tqED1__> payments;
    const int r = tq::PacketReader(u).mXML_GetPacketEDs(g, others, payments, q);
    std::string s = "result\t" + std::to_string(r) + "\n";
    s += "packet\t" + g.ED_TYPE.str() + "\t" + std::to_string(g.EDNO) + "\t" +
         tq::edDateText(g.EDDATE) + "\t" + g.EDAUTHOR.str() + "\t" + g.EDRECEIVER.str() + "\t" +
         std::to_string(g.EDQUANTITY) + "\t" + std::to_string(g.SUM.v) + "\n";
    s += "ka\t" + std::to_string(g.FKA) + "\t" + std::to_string(g.FKA_RESULT) + "\n";
    for (const tq::tqED1__& e : payments)
        s += "payment\tED" + std::to_string(e.ED_TYPE) + "\t" + std::to_string(e.EDNO) + "\t" +
             tq::edDateText(e.EDDATE) + "\t" + e.EDAUTHOR.str() + "\t" + std::to_string(e.SUM.v) +
             "\n";
    for (const tq::tqED2& e : others)
        s += "item\tED" + std::to_string(e.ED_TYPE) + "\t" + std::to_string(e.EDNO) + "\t" +
             tq::edDateText(e.EDDATE) + "\t" + e.EDAUTHOR.str() + "\n";
    out(s);
    std::string errors;
    const bool parsed = !u.PCXML->PQXMLERROR || u.PCXML->PQXMLERROR->empty();
    if (!parsed)
        for (const auto& e : *u.PCXML->PQXMLERROR)
            errors += e.DESC.str() + "\n";
    for (const auto& e : *u.PQXMLERROR)
        errors += e.SZDESC.str() + "\n";
    for (const auto& e : *u.PQTRACE)
        if (e.ERROR != 0)
            errors += e.SZDESC.str() + "\n";
    std::fputs(tq::cp1251ToUtf8(errors).c_str(), stderr);
    return r == 1 && parsed && loaded == 0 ? 0 : 2;
}

int ufebsDispatch(const tqtool::Args& a) {
    std::string ini, date;
    int mode = 3;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--ini" && i + 1 < a.size())
            ini = a[++i];
        else if (a[i] == "--date" && i + 1 < a.size())
            date = a[++i];
        else if (a[i] == "--mode" && i + 1 < a.size())
            mode = std::atoi(a[++i].c_str());
        else
            files.push_back(a[i]);
    }
    const int32_t d = isoDate(date);
    if (ini.empty() || !d || files.size() != 2)
        return tqtool::usageError("ufebs-dispatch");
    if (!tqtool::haveSettingsFile("ufebs-dispatch", ini))
        return 1;
    registerDayTypes();
    tq::cUFEBC u;
    u.INIFILE = ini;
    u.mInit();
    u.mReadINI();
    u.LDATE = d;
    std::string folders;
    u.mMaskPathAnyRace(u.SZPATHMASK.view(), d, folders);
    u.SZCURRPATH = folders.substr(0, folders.find('|'));
    u.FHANDLEINFILES_SILENT = 1;
    tq::tqXML q;
    tq::DayBase(u).mXML_LoadFile(q, files[0]);
    tq::InFileDispatcher disp(u);
    const int r = disp.mHandleInFile(q, files[1], mode, files[0]);
    out("result\t" + std::to_string(r) + "\nfile\t" + disp.SZFN + "\ntransport\t" +
        disp.SZTRANSPORTDST + "\nerror\t" + u.SZHANDLEINFILES_ERROR.str() + "\n");
    if (r != 1)
        std::fprintf(stderr, "ufebs-dispatch: %s was not filed (result %d)%s%s\n",
                     tqtool::shown(files[0]).c_str(), r,
                     u.SZHANDLEINFILES_ERROR.empty() ? "" : ": ",
                     tqtool::shown(u.SZHANDLEINFILES_ERROR.view()).c_str());
    return r == 1 ? 0 : 2;
}

tqtool::Register dayCmd1{
    "day-load",
    "day-load --ini F --date yyyy-mm-dd [--test] [--dump listed|ed|files|log|index|EDnnn] "
    "[--tree U|SV|NOP|ACC|VIP|RNP|SED|GISGMP|PAY] [--refresh-after PROG ARGS...]",
    dayLoad};
tqtool::Register dayCmd2{"ufebs-packet", "ufebs-packet FILE", ufebsPacket};
tqtool::Register dayCmd3{"ufebs-dispatch",
                         "ufebs-dispatch --ini F --date yyyy-mm-dd [--mode 1|3] DECODED TRANSPORT",
                         ufebsDispatch};

} // namespace
