// cNotarius: answer archives from the notary. The zips of the answers folder are listed with
// their members; each registration certificate among them names the files the archive's
// members are given when they are taken out.
#include "notary/notarius.h"

#include "formats/zip/bszip.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

namespace tq {

namespace {

// A notary's answer is a few kilobytes: a member over this is no part of one (the limit the
// reader of notifications keeps).
constexpr int32_t kMaxMember = 16 << 20;

// A member taken out through the zip library into `folder` (a private folder of the caller);
// false when it cannot be or is not what the listing said.
bool takeOut(cBSZIP& zip, const std::string& archive, const std::string& member,
             const std::string& folder) {
    fs::Info info;
    return zip.mUnZipOneFile(archive, member, folder) == 0 &&
           fs::stat(folder + member, info).ok() && !(info.attrib & fs::AttrDirectory) &&
           info.size <= uint64_t(kMaxMember);
}

// A member's bytes, taken out into a private temporary folder that goes with it; false when
// it cannot be.
bool memberBytes(cBSZIP& zip, const std::string& archive, const std::string& member,
                 std::string& bytes) {
    std::string tmp;
    if (!fs::createTempFolder(fs::tempFolder(), "tq_zip", tmp).ok())
        return false;
    const std::string folder = fs::withBackslash(tmp, "\\/");
    bool ok = takeOut(zip, archive, member, folder) && fs::readAll(folder + member, bytes).ok();
    (void)fs::removeFile(folder + member);
    (void)fs::removeFolder(tmp);
    return ok;
}

// A member taken out only under a plain name stored without a folder: "..", absolute names and
// names with a path never reach the answers folder.
bool plainMember(const qZipList& m) {
    return m.PATH.empty() && fs::isPlainName(m.NAME.view());
}

std::string_view afterFirstDot(std::string_view name) {
    std::size_t dot = name.find('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

bool isXmlMember(std::string_view name) {
    return upper1251(afterFirstDot(name)) == "XML";
}

// One archive of the tree with its member rows.
struct ZipGroup {
    const tqNotaryRow* archive = nullptr;
    std::vector<const tqNotaryRow*> members;
};

std::vector<ZipGroup> groupsOf(const Queue<tqNotaryRow>& tree) {
    std::vector<ZipGroup> groups;
    for (const tqNotaryRow& r : tree) {
        if (r.LLEVEL == 1)
            groups.push_back({&r, {}});
        else if (!groups.empty())
            groups.back().members.push_back(&r);
    }
    return groups;
}

// A member to write: its name in the archive and the file it becomes.
struct Planned {
    std::string member;
    std::string to;
};

// The members of one archive that are written and the files they become; the reason when the
// archive must not be taken out at all. `taken` holds the files written earlier in the run
// (names in lower case); the targets of this archive are added to it only once it is written.
std::string planArchive(const ZipGroup& g, const std::string& folder,
                        const std::set<std::string>& taken, std::vector<Planned>& plan) {
    plan.clear();
    const std::string archive = g.archive->SZFFN.str();
    if (!g.archive->SZDESC2.empty())
        return "Архив " + archive + " не прочитан: " + g.archive->SZDESC2.str();
    std::set<std::string> names, targets;
    std::string target;
    for (const tqNotaryRow* r : g.members) {
        const std::string name = r->SZFN.str();
        if (!names.insert(lower1251(name)).second)
            return "В архиве " + archive + " два файла с именем " + name;
        if (r->LSIZE < 0 || r->LSIZE > kMaxMember)
            return "В архиве " + archive + " файл " + name + " размером " +
                   std::to_string(r->LSIZE) + " байт: ответ нотариуса не бывает больше " +
                   std::to_string(kMaxMember >> 20) + " МБ";
        // A document that did not read whole names nothing and is not taken out as an answer.
        if (fs::isPlainName(name) && isXmlMember(name) && !r->GNOTARY)
            return "В архиве " + archive + " документ " + name + " поврежден";
    }
    for (const tqNotaryRow* r : g.members) {
        // The name computed whole: the row's column may be too short to hold it.
        if (target.empty() && r->GNOTARY)
            target = cNotarius::mMakeFileName(*r->GNOTARY);
        if (target.empty()) {
            message("", "Файл " + r->SZFN.str() + " не извлечен: в архиве нет ответа, по которому его назвать"
                        "||Подробности: loc:szExtractFN не установлен");
            continue;
        }
        const std::string name = r->SZFN.str();
        if (!fs::isPlainName(name)) {
            message("", "Файл архива с недопустимым именем не извлечен: " + name);
            continue;
        }
        const std::string ext(afterFirstDot(name));
        // The whole name, built from the values of the answer, names a file of this folder.
        const std::string file = target + (ext.empty() ? "" : "." + ext);
        if (!fs::isPlainName(file))
            return "Архив " + archive + ": недопустимое имя файла ответа: " + file;
        const std::string key = lower1251(file);
        if (taken.count(key) || !targets.insert(key).second)
            return "Архив " + archive + ": второй файл ответа с именем " + file;
        plan.push_back({name, folder + file});
    }
    return {};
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
        a.LSTYLE01 = 3;
        a.LSIZE = static_cast<int32_t>(std::min<uint64_t>(z.info.size, INT32_MAX));
        a.LDATE = z.info.date;
        a.LTIME = z.info.time;
        a.SZFFN = folder + z.name;
        Queue<qZipList> members;
        if (zip.mZipList(a.SZFFN.view(), members) != 0) {
            // A damaged archive is listed with what is wrong with it and is never taken out.
            char err[256] = {};
            zip.mGetLastErrorAsText(err, sizeof err);
            a.SZDESC2 = *err ? std::string(err) : std::string("Ошибка открытия файла");
            tree.add(a);
            continue;
        }
        tree.add(a);
        for (const qZipList& m : members) {
            tqNotaryRow r;
            r.SZFN = m.PATH.str() + m.NAME.str();
            r.LICON = 2;
            r.LLEVEL = 2;
            r.LSTYLE = 2;
            r.LSTYLE01 = 2;
            r.LSIZE = m.SIZE;
            r.LDATE = m.DATE;
            r.LTIME = m.TIME;
            r.SZFFN = folder + m.NAME.str();
            auto bytes = std::make_shared<std::string>();
            if (plainMember(m) && isXmlMember(m.NAME.view()) && m.SIZE >= 0 &&
                m.SIZE <= kMaxMember && memberBytes(zip, a.SZFFN.str(), m.NAME.str(), *bytes)) {
                auto doc = std::make_shared<gNotary>();
                if (mBuff2gNotary(*bytes, *doc) == 0) {
                    if (doc->LTYPE == 2) {
                        const auto& c = doc->GREGISTRATIONCERTIFICATE.GREGISTRATIONCERTIFICATEDATA;
                        r.SZDESC = c.SZNOTIFICATIONREFERENCENUMBER.str() + "   " +
                                   c.SZREGISTRATIONTIME.str();
                        const gNotificationData& d = c.GNOTIFICATIONDATA;
                        if (d.LTYPE == 1 || d.LTYPE == 3)
                            r.SZCONTRACT =
                                (d.LTYPE == 1 ? d.GFORMUZ1 : d.GFORMUI1).GPLEDGECONTRACT.SZNUMBER;
                    }
                    r.SZDESC2 = mMakeFileName(*doc);
                    r.BYTES = bytes;
                    r.GNOTARY = doc;
                }
            }
            tree.add(r);
        }
    }
    return 0;
}

int cNotarius::mZipExtract(std::string_view folderField, const Queue<tqNotaryRow>& tree,
                           int* refused) {
    mInit();
    if (refused)
        *refused = 0;
    const std::string folder = fs::withBackslash(folderField, "\\/");
    const std::string arh = folder + "ZIP_Arh\\";
    (void)fs::createFolders(arh);
    auto moveAside = [&](const std::string& archive) {
        if (Status st = fs::rename(archive, arh + fs::nameOf(archive), false); !st.ok())
            message("Архив не перенесен",
                    "Архив ответов не перенесен в папку обработанных архивов.||Подробности: " +
                        cCrypt32::mGetErrorText(st.code()) + "|" + archive + "|" + arh,
                    Icon::Warning);
    };
    cBSZIP zip;
    zip.mInit();
    std::set<std::string> taken;
    int written = 0;
    for (const ZipGroup& g : groupsOf(tree)) {
        const std::string archive = g.archive->SZFFN.str();
        std::vector<Planned> plan;
        std::string why = planArchive(g, folder, taken, plan);
        // Every member is taken out before any is written: one that fails leaves nothing of
        // the archive behind.
        std::string tmp;
        if (why.empty() && !plan.empty() &&
            !fs::createTempFolder(fs::tempFolder(), "tq_zip", tmp).ok())
            why = "Файлы архива не извлечены||Подробности: Error mUnZipOneFile";
        const std::string out = tmp.empty() ? std::string() : fs::withBackslash(tmp, "\\/");
        for (std::size_t k = 0; why.empty() && k < plan.size(); ++k)
            if (!takeOut(zip, archive, plan[k].member, out))
                why = "Файлы архива не извлечены||Подробности: Error mUnZipOneFile";
        if (why.empty()) {
            for (const Planned& p : plan) {
                std::string bytes;
                if (fs::exists(p.to))
                    (void)fs::removeFile(p.to);
                if (fs::readAll(out + p.member, bytes).ok() && fs::writeAtomic(p.to, bytes).ok()) {
                    ++written;
                    taken.insert(lower1251(fs::nameOf(p.to)));
                } else {
                    message("", "Файл ответа не записан: " + p.to + "||Подробности: Error mUnZipOneFile");
                }
            }
        }
        for (const Planned& p : plan)
            (void)fs::removeFile(out + p.member);
        if (!tmp.empty())
            (void)fs::removeFolder(tmp);
        if (!why.empty()) {
            // The details, when there are any, end the text.
            const std::size_t details = why.find("||");
            message("", why.substr(0, details) + "|Архив не обработан: " + archive +
                            (details == std::string::npos ? std::string() : why.substr(details)));
            if (refused)
                ++*refused;
            continue;
        }
        moveAside(archive);
    }
    return written;
}

} // namespace tq
