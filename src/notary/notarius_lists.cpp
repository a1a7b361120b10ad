// cNotarius: the file lists of the main window: the documents of a folder with their companions
// (detached signatures) below each, checked.
#include "notary/notarius.h"

#include "platform/codepage.h"
#include "platform/fs.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace tq {

namespace {

// A file as the cache knows it: name, size and its time of last change to the nanosecond (a
// file rewritten within the same second at the same size is still a changed file).
std::string stamp(const std::string& folder, const fs::Entry& e) {
    // With an error code the call doesn't throw; a time that can't be read counts as 0.
    std::error_code ec;
    auto t = std::filesystem::last_write_time(fs::toPosix(folder + e.name), ec);
    return e.name + "|" + std::to_string(e.info.size) + "|" +
           std::to_string(ec ? 0 : t.time_since_epoch().count()) + "\n";
}

// The contract number of a pledge notification's form that has one.
std::string contractOf(const gNotificationData* d) {
    // Forms other than 1 and 3 give an empty string, as does missing data.
    if (!d)
        return {};
    if (d->LTYPE == 1)
        return d->GFORMUZ1.GPLEDGECONTRACT.SZNUMBER.str();
    if (d->LTYPE == 3)
        return d->GFORMUI1.GPLEDGECONTRACT.SZNUMBER.str();
    return {};
}

} // namespace

// Each *.xml file gives a document row followed by one row for each companion. mMove2Arh and
// mRename depend on this order and on LICON 3 marking companions.
int cNotarius::mFillList(std::string_view folderField, ListKind kind, Queue<tqNotaryRow>& list) {
    mInit();
    list.free();
    if (folderField.empty())
        return 0;
    const std::string folder = fs::withBackslash(folderField, "\\/");
    // The folder is read once; each document's companions are the files whose names begin
    // with its name and a dot.
    std::vector<fs::Entry> all;
    if (!fs::list(folder, all).ok())
        return 0;
    // Done before the map is built: the map keeps pointers into this vector, which must not change
    // afterwards.
    std::erase_if(all, [](const fs::Entry& e) { return (e.info.attrib & fs::AttrDirectory) != 0; });
    std::map<std::string, std::vector<const fs::Entry*>> companionsOf; // by upper-case name
    for (const fs::Entry& e : all)
        if (fs::matchMask(e.name, "*.xml"))
            companionsOf[upper1251(e.name)];
    for (const fs::Entry& e : all) {
        const std::string up = upper1251(e.name);
        // Tries the text before each dot as a document name. "A.xml.p7s" gives "A" and then
        // "A.XML", which finds the document "A.xml". One pass thus does for all files, instead of
        // comparing each with each.
        for (std::size_t dot = up.find('.'); dot != std::string::npos; dot = up.find('.', dot + 1)) {
            auto doc = companionsOf.find(up.substr(0, dot));
            if (doc != companionsOf.end())
                doc->second.push_back(&e);
        }
    }
    for (const fs::Entry& f : all) {
        auto found = companionsOf.find(upper1251(f.name));
        if (found == companionsOf.end())
            continue;
        const std::vector<const fs::Entry*>& companions = found->second;
        // The companions' stamps are part of the comparison, so a signature that is added, removed
        // or rewritten makes the document be read and checked again.
        std::string stamps = stamp(folder, f);
        for (const fs::Entry* c : companions)
            stamps += stamp(folder, *c);
        const std::string path = folder + f.name;
        {
            // The lock covers only the lookup and the copying of rows; reading files and checking
            // signatures below run without it.
            std::lock_guard lock(cacheLock_);
            auto hit = cache_.find(path);
            if (hit != cache_.end() && hit->second.stamps == stamps) {
                for (const tqNotaryRow& r : hit->second.rows)
                    list.add(r);
                continue;
            }
        }
        std::vector<tqNotaryRow> rows;
        tqNotaryRow doc;
        doc.SZFN = f.name;
        doc.LDATE = f.info.date;
        doc.LTIME = f.info.time;
        doc.SZFFN = path;
        doc.LICON = 1;
        // In the archive list a document with "_R.xml" in its name is put one level deeper, at 2,
        // and its companions then at 3.
        doc.LLEVEL = kind == ListKind::Arh && f.name.find("_R.xml") != std::string::npos ? 2 : 1;
        doc.LSTYLE = 1;
        // Shared, because the row is copied into the list and into the cache, and the copies
        // should not each hold the file's bytes.
        auto bytes = std::make_shared<std::string>();
        (void)fs::readAll(path, *bytes);
        doc.LSIZE = static_cast<int32_t>(bytes->size());
        auto notary = std::make_shared<gNotary>();
        mBuff2gNotary(*bytes, *notary);
        const gNotificationData* d = notary->data();
        // Kind 1 is a notification and kind 2 a registration certificate. What the description
        // shows depends on the list as well: the notary's name for outgoing ones, the contract
        // number in the archive.
        if (notary->LTYPE == 1) {
            if (kind == ListKind::Out) {
                doc.SZDESC = notary->GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONNOTARYADDRESS.SZNOTARYNAME.view();
                doc.SZCONTRACT = contractOf(d);
            } else if (kind == ListKind::Arh) {
                doc.SZDESC = contractOf(d);
                doc.SZCONTRACT = contractOf(d);
            }
        } else if (notary->LTYPE == 2 && kind != ListKind::Out) {
            const auto& c = notary->GREGISTRATIONCERTIFICATE.GREGISTRATIONCERTIFICATEDATA;
            doc.SZDESC = c.SZNOTIFICATIONREFERENCENUMBER.str() + "   " + c.SZREGISTRATIONTIME.str();
            doc.SZCONTRACT = contractOf(d);
        }
        // This computed name is what mRename and mRenameCertificates later give the file.
        doc.SZDESC2 = mMakeFileName(*notary);
        doc.BYTES = bytes;
        doc.GNOTARY = notary;
        rows.push_back(doc);
        for (const fs::Entry* cp : companions) {
            const fs::Entry& c = *cp;
            tqNotaryRow r;
            r.SZFN = c.name;
            r.LDATE = c.info.date;
            r.LTIME = c.info.time;
            r.SZFFN = folder + c.name;
            r.LICON = 3;
            r.LLEVEL = doc.LLEVEL + 1;
            auto sig = std::make_shared<std::string>();
            (void)fs::readAll(r.SZFFN.view(), *sig);
            r.LSIZE = static_cast<int32_t>(sig->size());
            r.BYTES = sig;
            // Checked against the document bytes already in memory, so the document is read once
            // however many companions it has.
            mCheckSign(*bytes, *sig, r);
            rows.push_back(r);
        }
        // The list is filled before the rows are moved into the cache, as they are empty
        // afterwards.
        for (const tqNotaryRow& r : rows)
            list.add(r);
        std::lock_guard lock(cacheLock_);
        // Replaces an outdated entry of the same path.
        cache_[path] = Cached{std::move(stamps), std::move(rows)};
    }
    return 0;
}

} // namespace tq
