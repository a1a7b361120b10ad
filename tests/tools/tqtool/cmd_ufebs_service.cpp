// Service messages (output in UTF-8):
//   ufebs-print FILE                     the print of the first message of the file that has
//                                        one (ED211: "Выписка по корсчету"), one line per text
//                                        of its pages; fails when the file holds none
//   ufebs-create ED214 --ini F --date D --receiver UIS --acpt CODE --sumpt KOPECKS
//                [--acptsum KOPECKS] [--violation TEXT] --initial NO/yyyy-mm-dd/AUTHOR
//                [--no N] OUT
//                                        "Создание ED214": the message the creation hands over
//                                        is written to OUT; fails when the creation refuses
#include "shell/program.h"
#include "tool.h"

#include "common/xml.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/fs_file.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_link.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/service/service_create.h"
#include "ufebs/service/service_views.h"

#include <cstdio>
#include <string>

namespace {

std::string gOut;

int writeHandedOver(tq::cUFEBC&, std::string& text, int32_t&, int32_t, std::string_view,
                    std::string_view) {
    FILE* f = std::fopen(gOut.c_str(), "wb");
    if (!f)
        return 0;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok ? 1 : 0;
}

} // namespace

// "ufebs-print FILE": the statement ED211 of a file as the text of its print.
int tqtool::ufebsPrintText(const tqtool::Args& a) {
    if (a.size() != 1)
        return tqtool::usageError("ufebs-print");
    tq::assembleUfebs();
    tq::cUFEBC u;
    u.mInit();
    tq::tqXML q;
    tq::DayBase(u).mXML_LoadFile(q, a[0]);
    for (std::size_t pos = 1; pos <= q.records(); ++pos) {
        if (q.kind(pos) != tq::XmlKind::Element || q.name(pos) != "ED211")
            continue;
        tq::EdAny m = tq::edRegistry().make("ED211");
        if (tq::edRegistry().read(u, m, q, pos, 0) != 0)
            break;
        const auto& r = *static_cast<const tq::gED211*>(m.rec.get());
        const tq::report::Report rep = tq::ed211Report(u, r, r.PQTRANSINFO);
        std::string out = "report\t" + rep.title + "\n";
        for (const tq::report::Page& p : rep.pages)
            for (const tq::report::Item& it : p.items)
                if (const auto* t = std::get_if<tq::report::Text>(&it); t && !t->text.empty())
                    out += t->text + "\n";
        tqtool::writeOut(tq::cp1251ToUtf8(out));
        return 0;
    }
    std::fprintf(stderr, "ufebs-print: no printable message in %s\n", tqtool::shown(a[0]).c_str());
    return 2;
}

// "ufebs-create ED214 ..." (cmd_ufebs_create.cpp hands the acceptance notice over to this).
int tqtool::ufebsCreateED214(const tqtool::Args& a) {
    if (a.empty() || a[0] != "ED214")
        return tqtool::usageError("ufebs-create");
    std::string ini, date, receiver, acpt, sumpt, acptsum, violation, initial, no, out;
    for (std::size_t i = 1; i < a.size(); ++i) {
        auto next = [&](std::string& v) {
            if (i + 1 >= a.size())
                return false;
            v = a[++i];
            return true;
        };
        bool ok = true;
        if (a[i] == "--ini")
            ok = next(ini);
        else if (a[i] == "--date")
            ok = next(date);
        else if (a[i] == "--receiver")
            ok = next(receiver);
        else if (a[i] == "--acpt")
            ok = next(acpt);
        else if (a[i] == "--sumpt")
            ok = next(sumpt);
        else if (a[i] == "--acptsum")
            ok = next(acptsum);
        else if (a[i] == "--violation")
            ok = next(violation);
        else if (a[i] == "--initial")
            ok = next(initial);
        else if (a[i] == "--no")
            ok = next(no);
        else
            out = a[i];
        if (!ok)
            return tqtool::usageError("ufebs-create");
    }
    const int32_t d = tq::edParseDate(date);
    if (ini.empty() || !d || out.empty())
        return tqtool::usageError("ufebs-create");
    if (!tqtool::haveSettingsFile("ufebs-create", ini))
        return 1;
    tq::assembleUfebs();
    tq::cUFEBC u;
    u.INIFILE = ini;
    u.mInit();
    u.mReadINI();
    tqtool::loadDayToCreate(u, d);
    tq::ED214Form f = tq::ed214Form(u, {}, 0, tq::edsum{}, 0);
    if (!f.rec) {
        std::fprintf(stderr, "ufebs-create: ED214 is not registered\n");
        return 2;
    }
    const tq::EdType& t = *f.rec.type;
    void* r = f.rec.rec.get();
    // A value the message may not hold is refused as the window refuses it.
    std::vector<std::pair<const char*, std::string>> sets;
    if (!no.empty())
        sets.emplace_back("EDNO", no);
    sets.emplace_back("EDRECEIVER", receiver);
    sets.emplace_back("ACPTCODE", acpt);
    sets.emplace_back("SUMPT", sumpt.empty() ? "0" : sumpt);
    sets.emplace_back("ACPTSUM", acptsum.empty() ? "0" : acptsum);
    sets.emplace_back("VIOLATION", violation);
    if (!initial.empty()) {
        const std::size_t s1 = initial.find('/'), s2 = initial.find('/', s1 + 1);
        if (s1 == std::string::npos || s2 == std::string::npos)
            return tqtool::usageError("ufebs-create");
        const int32_t date = tq::edParseDate(initial.substr(s1 + 1, s2 - s1 - 1));
        sets.emplace_back("GINITIALED/EDNO", initial.substr(0, s1));
        sets.emplace_back("GINITIALED/EDDATE", std::to_string(date));
        sets.emplace_back("GINITIALED/EDAUTHOR", initial.substr(s2 + 1));
    }
    for (const auto& [member, value] : sets)
        if (!tq::edSetValue(*t.table, r, member, value)) {
            std::fprintf(stderr, "ufebs-create: %s \"%s\" is refused\n", member,
                         tqtool::shown(value).c_str());
            return 2;
        }
    gOut = tq::fs::toPosix(out);
    tq::setEdHandOver(&writeHandedOver);
    const int res = tq::ed214Create(u, f);
    std::string said;
    for (const auto& e : *u.PQTRACE)
        if (e.ERROR != 0)
            said += e.SZDESC.str() + "\n";
    tqtool::writeOut(tq::cp1251ToUtf8("result\t" + std::to_string(res) + "\n" + said));
    return res == 1 ? 0 : 2;
}
