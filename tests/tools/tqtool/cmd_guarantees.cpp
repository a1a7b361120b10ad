// The guarantee file of the bank-guarantee module: read and written back.
#include "regulators/guarantees/cexd_bg.h"
#include "tool.h"

namespace tqtool {
namespace {

using namespace tq::modules::guarantees;

// Reads F into a record; the names passed over go to standard error. False when F was not read.
bool load(cEXD_BG& bg, gGarant& g, const std::string& file) {
    const int rc = bg.mLoad_gGarant(g, programPath(file));
    for (const std::string& u : bg.UNKNOWN)
        std::fprintf(stderr, "%s\n", shown(u).c_str());
    if (!bg.REFUSED.empty())
        std::fprintf(stderr, "%s\n", shown(bg.REFUSED).c_str());
    if (rc != 0)
        std::fprintf(stderr, "not a readable guarantee: %s\n", shown(file).c_str());
    return rc == 0;
}

// bg-read F: the record as the writer would write it, on standard output.
int bgRead(const Args& a) {
    if (a.size() != 1)
        return usageError("bg-read");
    cEXD_BG bg;
    gGarant g;
    if (!load(bg, g, a[0]))
        return 1;
    writeOut(cEXD_BG::documentText(g));
    return 0;
}

// bg-write F OUT: F read and written to OUT.
int bgWrite(const Args& a) {
    if (a.size() != 2)
        return usageError("bg-write");
    cEXD_BG bg;
    gGarant g;
    if (!load(bg, g, a[0]))
        return 1;
    return bg.mSave_gGarant(g, programPath(a[1])) == 1 ? 0 : 1;
}

Register bgReadReg{"bg-read", "bg-read F", bgRead};
Register bgWriteReg{"bg-write", "bg-write F OUT", bgWrite};

} // namespace
} // namespace tqtool
