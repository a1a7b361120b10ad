// cNotarius: answer archives from the notary. The zips of the answers folder are listed with
// their members; each registration certificate among them names the files the archive's
// members are given when they are taken out.
#include "notary/notarius.h"

#include "formats/zip/bszip.h"
#include "platform/fs.h"
#include "platform/codepage.h"
#include "platform/ui_port.h"

#include <algorithm>

namespace tq {

namespace {

// A member's bytes, taken out through the zip library into a private temporary folder that
// goes with it; false when it cannot be.
bool memberBytes(cBSZIP& zip, const std::string& archive, const std::string& member,
                 std::string& bytes) {
    std::string tmp;
    if (!fs::createTempFolder(fs::tempFolder(), "tq_zip", tmp).ok())
        return false;
    const std::string folder = fs::withBackslash(tmp, "\\/");
    bool ok = zip.mUnZipOneFile(archive, member, folder) == 0 &&
              fs::exists(folder + member) && fs::readAll(folder + member, bytes).ok();
    (void)fs::removeFile(folder + member);
    (void)fs::removeFolder(tmp);
    return ok;
}

// A member taken out only under a plain name stored without a folder: "..", absolute names and
// names with a path never reach the answers folder.
bool plainMember(const qZipList& m) {
    return m.PATH.empty() && fs::isPlainName(m.NAME.view()) && m.NAME.view() != "..";
}

std::string_view afterFirstDot(std::string_view name) {
    std::size_t dot = name.find('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

} // namespace

int cNotarius::mZipTree(std::string_view folderField, Queue<tqNotaryRow>& tree) {
    mInit();
    tree.free();
    const std::string folder = fs::withBackslash(folderField, "\\/");
    (void)fs::createFolders(folder + "ZIP_Arh\\");
    std::vector<fs::Entry> zips;
    (void)fs::list(folder, zips, "*.zip");
    std::stable_sort(zips.begin(), zips.end(), [](const fs::Entry& a, const fs::Entry& b) {
        return std::pair(a.info.date, a.info.time) < std::pair(b.info.date, b.info.time);
    });
    cBSZIP zip;
    zip.mInit();
    for (const fs::Entry& z : zips) {
        if (z.info.attrib & fs::AttrDirectory)
            continue;
        tqNotaryRow a;
        a.SZFN = z.name;
        a.LICON = 1;
        a.LLEVEL = 1;
        a.LSTYLE = 1;
        a.LSIZE = static_cast<int32_t>(z.info.size);
        a.LDATE = z.info.date;
        a.LTIME = z.info.time;
        a.SZFFN = folder + z.name;
        tree.add(a);
        Queue<qZipList> members;
        if (zip.mZipList(a.SZFFN.view(), members) != 0)
            continue;
        for (const qZipList& m : members) {
            tqNotaryRow r;
            r.SZFN = m.PATH.str() + m.NAME.str();
            r.LICON = 2;
            r.LLEVEL = 2;
            r.LSTYLE = 2;
            r.LSIZE = m.SIZE;
            r.LDATE = m.DATE;
            r.LTIME = m.TIME;
            r.SZFFN = folder + m.NAME.str();
            auto bytes = std::make_shared<std::string>();
            if (plainMember(m) && upper1251(afterFirstDot(m.NAME.view())) == "XML" &&
                memberBytes(zip, a.SZFFN.str(), m.NAME.str(), *bytes)) {
                auto doc = std::make_shared<gNotary>();
                mBuff2gNotary(*bytes, *doc);
                if (doc->LTYPE == 2) {
                    const auto& c = doc->GREGISTRATIONCERTIFICATE.GREGISTRATIONCERTIFICATEDATA;
                    r.SZDESC = c.SZNOTIFICATIONREFERENCENUMBER.str() + "   " +
                               c.SZREGISTRATIONTIME.str();
                    const gNotificationData& d = c.GNOTIFICATIONDATA;
                    if (d.LTYPE == 1 || d.LTYPE == 3)
                        r.SZCONTRACT = (d.LTYPE == 1 ? d.GFORMUZ1 : d.GFORMUI1).GPLEDGECONTRACT.SZNUMBER;
                }
                r.SZDESC2 = mMakeFileName(*doc);
                r.BYTES = bytes;
                r.GNOTARY = doc;
            }
            tree.add(r);
        }
    }
    return 0;
}

int cNotarius::mZipExtract(std::string_view folderField, const Queue<tqNotaryRow>& tree) {
    mInit();
    const std::string folder = fs::withBackslash(folderField, "\\/");
    const std::string arh = folder + "ZIP_Arh\\";
    (void)fs::createFolders(arh);
    auto moveAside = [&](const std::string& archive) {
        if (archive.empty())
            return;
        if (Status st = fs::rename(archive, arh + fs::nameOf(archive), false); !st.ok())
            message("", cCrypt32::mGetErrorText(st.code()) + "|" + archive + "|" + arh);
    };
    cBSZIP zip;
    zip.mInit();
    std::string current, target;
    int written = 0;
    for (const tqNotaryRow& r : tree) {
        if (r.LLEVEL == 1) {
            moveAside(current);
            current = r.SZFFN.str();
            target.clear();
            continue;
        }
        if (target.empty() && !r.SZDESC2.empty())
            target = r.SZDESC2.str();
        if (target.empty()) {
            message("", "loc:szExtractFN не установлен");
            continue;
        }
        const std::string name = r.SZFN.str();
        if (!fs::isPlainName(name) || name == "..") {
            message("", "Файл архива с недопустимым именем не извлечен: " + name);
            continue;
        }
        std::string bytes;
        if (!memberBytes(zip, current, name, bytes)) {
            message("", "Error mUnZipOneFile");
            continue;
        }
        const std::string ext(afterFirstDot(name));
        const std::string to = folder + target + (ext.empty() ? "" : "." + ext);
        if (fs::exists(to))
            (void)fs::removeFile(to);
        if (fs::writeAtomic(to, bytes).ok())
            ++written;
        else
            message("", "Error mUnZipOneFile");
    }
    moveAside(current);
    return written;
}

} // namespace tq
