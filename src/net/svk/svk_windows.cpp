#include "net/svk/svk_windows.h"

#include "net/bindings/mib.h"
#include "net/bindings/ras.h"
#include "net/svk/svk.h"
#include "platform/ini.h"


namespace tq {

int cSVK::mEditConnection(Queue<gConnection>& q, gConnection& current, int32_t mode) {
    if (mInit() != 0)
        return -99;
    std::vector<std::string> interfaces;
    if (PCMIB)
        PCMIB->mGetInterfaces(interfaces);
    else
        interfaces.emplace_back("Any");
    interfaces.emplace_back("localhost");
    if (PCRAS) {
        if (PCRAS->SZDIALTOOL.empty())
            PCRAS->SZDIALTOOL = ini::getString(INIFILE.view(), "SVK", "DialUpTool", "");
        std::vector<std::string> entries;
        if (PCRAS->mEnumEntries(entries) == 0)
            for (const std::string& e : entries)
                interfaces.push_back("RAS:" + e);
    }
    gConnection rec = current;
    if (mode == 1)
        rec.ID_CONNECTION = mNewConnectionID(q);
    SvkWindows* w = SvkWindows::bound();
    int r = w ? w->connectionWindow(rec, mode, interfaces) : 0;
    if (r != 1)
        return 0;
    std::size_t pos =
        q.findIf([&](const gConnection& c) { return c.ID_CONNECTION == current.ID_CONNECTION; });
    switch (mode) {
    case 1:
        q.add(rec);
        current = rec;
        break;
    case 2:
        if (pos) {
            q.put(pos, rec);
            current = rec;
        }
        break;
    case 3:
        if (pos)
            q.del(pos);
        break;
    default:
        break;
    }
    return 1;
}

} // namespace tq
