// The financial messaging's lists:
//   ufebs-listca add --start DIR [--test] TYPE UIS SWIFTBIC NAME MTLIST
//                                        adds a counterparty to the list file of the circuit
//                                        under DIR; fails when the list refuses or cannot save
//   ufebs-listca dump --start DIR [--test]
//                                        the list as the program reads it, one row a line with
//                                        the five fields TAB-separated; fails without a file
#include "tool.h"

#include "platform/fs.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/financial/ed5xx.h"

#include <cstdio>
#include <string>

namespace {

// --start DIR and --test taken out of the arguments; false when no start folder is given.
bool circuit(tqtool::Args& a, tq::cUFEBC& u) {
    bool start = false;
    for (std::size_t i = 0; i < a.size();) {
        if (a[i] == "--start" && i + 1 < a.size()) {
            tq::fs::setStartFolder(tqtool::hostPath(a[i + 1]));
            start = true;
            a.erase(a.begin() + static_cast<std::ptrdiff_t>(i),
                    a.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        } else if (a[i] == "--test") {
            u.FSVK_TEST = 1;
            a.erase(a.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return start;
}

int listCA(const tqtool::Args& args) {
    if (args.empty())
        return tqtool::usageError("ufebs-listca");
    tqtool::Args a(args.begin() + 1, args.end());
    tq::cUFEBC u;
    if (!circuit(a, u))
        return tqtool::usageError("ufebs-listca");
    tq::cED5xx x(u);
    if (args[0] == "add" && a.size() == 5) {
        const int r = x.mAddListCA(x.PQCA, a[0], a[4], a[3], a[2], a[1]);
        if (r != 0)
            std::fprintf(stderr, "ufebs-listca: not added (%d)\n", r);
        return r == 0 ? 0 : 1;
    }
    if (args[0] == "dump" && a.empty()) {
        const int r = x.mLoadListCA(x.PQCA, 1);
        if (r != 0) {
            std::fprintf(stderr, "ufebs-listca: the list cannot be read (%d)\n", r);
            return 1;
        }
        std::string out;
        for (const tq::tqListCA& c : x.PQCA.items())
            out += c.SZEDTYPE.str() + "\t" + c.SZUIS.str() + "\t" + c.SZSWIFTBIC.str() + "\t" +
                   c.SZNAME.str() + "\t" + c.SZEDLIST.str() + "\n";
        tqtool::writeOut(out);
        return 0;
    }
    return tqtool::usageError("ufebs-listca");
}

tqtool::Register ufebsFinCmd1{
    "ufebs-listca",
    "ufebs-listca add --start DIR [--test] TYPE UIS SWIFTBIC NAME MTLIST | dump "
    "--start DIR [--test]",
    listCA};

} // namespace
