// Settings files, folder listings and error texts from the command line:
//   ini get FILE SECTION KEY [DEFAULT]   the value (CP1251) and a new line
//   ini put FILE SECTION KEY VALUE       writes it back when it changed
//   dir FOLDER MASKS [this]              the listing, one file a line: full name, size,
//                                        dd.mm.yyyy, hh:mm:ss (tab-separated); "this" lists
//                                        the folder alone, without its sub-folders
//   errtext CODE                         the error text of a code (decimal or 0x hex)
#include "tool.h"

#include "common/misc.h"
#include "common/tcio.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ini.h"

#include <cstdio>
#include <cstdlib>

namespace {

int iniCmd(const tqtool::Args& a) {
    if (a.size() >= 4 && a.size() <= 5 && a[0] == "get") {
        // A file that is not there has no values: the default would hide a wrong path.
        if (!tqtool::haveSettingsFile("ini", a[1]))
            return 1;
        tqtool::writeOut(tq::ini::getString(a[1], a[2], a[3], a.size() == 5 ? a[4] : "") + "\n");
        return 0;
    }
    if (a.size() == 5 && a[0] == "put") {
        if (tq::ini::putString(a[1], a[2], a[3], a[4]))
            return 0;
        std::fprintf(stderr, "ini: cannot write %s\n", tqtool::shown(a[1]).c_str());
        return 1;
    }
    return tqtool::usageError("ini");
}

std::string two(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

int dirCmd(const tqtool::Args& a) {
    if (a.size() < 2 || a.size() > 3 || (a.size() == 3 && a[2] != "this"))
        return tqtool::usageError("dir");
    // The listing of a folder that is not there is empty; the tool does not pass it for one.
    if (!tq::fs::isDir(a[0])) {
        std::fprintf(stderr, "dir: no folder %s\n", tqtool::shown(a[0]).c_str());
        return 1;
    }
    tq::tcIO io;
    io.mInit();
    tq::Queue<tq::tqFiles> q;
    io.mDir2Queue(q, a[0], a.size() == 3, a[1]);
    std::string out;
    for (const tq::tqFiles& f : q) {
        tq::Ymd d = tq::ymdFromDate(f.DATE);
        tq::Hms t = tq::hmsFromClock(f.TIME);
        out += f.SZFULLNAME.str() + "\t" + std::to_string(static_cast<uint32_t>(f.SIZE)) + "\t" +
               two(d.day) + "." + two(d.month) + "." + std::to_string(d.year) + "\t" + two(t.hour) +
               ":" + two(t.minute) + ":" + two(t.second) + "\n";
    }
    tqtool::writeOut(out);
    return 0;
}

int errtextCmd(const tqtool::Args& a) {
    if (a.size() != 1)
        return tqtool::usageError("errtext");
    char* end = nullptr;
    long long v = std::strtoll(a[0].c_str(), &end, 0);
    if (!end || *end)
        return tqtool::usageError("errtext");
    tq::cMisc m;
    tqtool::writeOut(m.mGetErrorText(static_cast<int32_t>(static_cast<uint32_t>(v))) + "\n");
    return 0;
}

tqtool::Register filesCmd1{
    "ini", "ini get FILE SECTION KEY [DEFAULT] | ini put FILE SECTION KEY VALUE", iniCmd};
tqtool::Register filesCmd2{
    "dir", "dir FOLDER MASKS [this]   (full name, size, date, time per file)", dirCmd};
tqtool::Register filesCmd3{"errtext", "errtext CODE   (the error text of a system code)",
                           errtextCmd};

} // namespace
