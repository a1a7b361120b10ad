#include "ufebs/incoming/rnp_register_list.h"

#include "common/misc.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ui_port.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"

namespace tq {

namespace {
// A folder listing of outside files stays bounded.
constexpr std::size_t kMaxFiles = 10000;

} // namespace

RnpRegisterList::RnpRegisterList(cUFEBC& owner, int32_t date) : u(owner) {
    u.mInit();
    LDATE = date ? date : today();
    const std::string app(u.SZCBR_APP.view());
    if (app == "2" || app == "3") {
        SZMASKFILE = u.FSVK_TEST ? u.SZMASKFILERNP_TEST.str() : u.SZMASKFILERNP.str();
        if (app == "2")
            LVZ = u.mGetProfileVZ();
    }
    usable_ = app == "2" || app == "3" || app == "4";
    FNOREQUESTACK = u.PCISVK && u.PCISVK->getNoAckRequest() == 1 ? 1 : 0;
}

void RnpRegisterList::setNoAckRequest(bool on) {
    FNOREQUESTACK = on ? 1 : 0;
    if (u.PCISVK)
        u.PCISVK->setNoAckRequest(FNOREQUESTACK);
}

void RnpRegisterList::setDate(int32_t date) {
    LDATE = date;
    refresh();
}

void RnpRegisterList::refresh() {
    QFILES.clear();
    if (SZMASKFILE.empty())
        return;
    std::string masks;
    u.mMaskPathAnyRace(SZMASKFILE, LDATE, masks);
    std::size_t at = 0;
    while (at <= masks.size()) {
        std::size_t end = masks.find('|', at);
        if (end == std::string::npos)
            end = masks.size();
        const std::string mask = masks.substr(at, end - at);
        at = end + 1;
        const std::size_t s = mask.find_last_of("\\/");
        if (mask.empty() || s == std::string::npos)
            continue;
        const std::string folder = mask.substr(0, s + 1);
        std::vector<fs::Entry> found;
        (void)fs::list(folder, found, mask.substr(s + 1));
        for (const fs::Entry& e : found) {
            if (e.info.attrib & fs::AttrDirectory)
                continue;
            if (QFILES.size() >= kMaxFiles)
                return;
            tqRnpFile f;
            f.NAME = e.name;
            f.SHORTNAME = e.name;
            f.DATE = e.info.date;
            f.TIME = e.info.time;
            f.SIZE = static_cast<int32_t>(std::min<uint64_t>(e.info.size, INT32_MAX));
            f.ATTRIB = static_cast<uint8_t>(e.info.attrib);
            f.SZFNFULL = folder + e.name;
            QFILES.push_back(f);
        }
    }
}

bool RnpRegisterList::remove(const tqRnpFile& f) {
    if (!askYesNo("Внимание!", "Вы уверены, удаляя файл " + f.SZFNFULL.str() + "?"))
        return false;
    if (Status st = fs::removeFile(f.SZFNFULL.view()); !st) {
        message("Внимание!", "Файл " + f.SZFNFULL.str() + " не удален: " +
                                 cMisc().mGetErrorText(static_cast<int32_t>(st.code())),
                Icon::Error);
        return false;
    }
    return true;
}

std::string RnpRegisterList::bespFolder() const {
    std::string m;
    u.mMaskPathAnyRace(u.FSVK_TEST ? u.SZMASKFILEBESP_TEST.view() : u.SZMASKFILEBESP.view(), LDATE,
                       m);
    m = fs::folderOf(m.substr(0, m.find('|')));
    m = fs::withBackslash(m);
    return m;
}

bool RnpRegisterList::moveToBesp(const tqRnpFile& f) {
    const std::string folder = bespFolder();
    if (!askYesNo("Внимание!",
                  "Переместить файл " + f.SZFNFULL.str() + " в папку для БЭСПа (" + folder + ")?"))
        return false;
    Status st = fs::rename(f.SZFNFULL.view(), folder + f.NAME.str());
    if (!st) {
        message("Внимание!", "Файл " + f.SZFNFULL.str() + " не перемещен в " + folder + ": " +
                                 cMisc().mGetErrorText(static_cast<int32_t>(st.code())),
                Icon::Error);
        return false;
    }
    return true;
}

} // namespace tq
