// Archives: ARJ, zip and gzip through the program's own archive objects.
//   arj-list A            one line per header: level, method, sizes, CRC, style, name
//   arj-x A DIR           every member unpacked into DIR (names made safe); directory
//                         entries (file type 3) become folders
//   arj-pack A FILES...   a stored archive of the files under their bare names
#include "tool.h"

#include "formats/arj/arj_file.h"
#include "formats/arj/unarj.h"
#include "formats/member_path.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"

#include <cstdio>

namespace {

bool readInput(const std::string& path, std::string& out) {
    tq::Status st = tq::fs::readAll(path, out);
    if (!st)
        std::fprintf(stderr, "cannot read %s (error %u)\n", tq::cp1251ToUtf8(path).c_str(),
                     st.code());
    return st.ok();
}

// The file type of a directory entry, as "arj a -r -a1" stores folders.
constexpr int kArjDirectory = 3;

std::string bareName(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int arjList(const tqtool::Args& a) {
    if (a.size() != 1)
        return tqtool::usageError("arj-list");
    tq::cUnArj arj;
    arj.mInit();
    tq::Queue<tq::qArjList> list;
    int rc = arj.mARJ_ListFile(a[0], list);
    if (rc != 0)
        std::fprintf(stderr, "arj-list: %s is not a readable ARJ archive (%d)\n",
                     tqtool::shown(a[0]).c_str(), rc);
    std::string out;
    for (const auto& r : list)
        out += std::to_string(r.LEVEL) + "\t" + std::to_string(r.METHOD) + "\t" +
               std::to_string(r.ORIGINAL_SIZE) + "\t" + std::to_string(r.COMPRESSED_SIZE) + "\t" +
               r.SZCRC.str() + "\t" + std::to_string(r.LSTYLE10) + "\t" +
               tq::cp1251ToUtf8(r.SZFN.view()) + "\n";
    tqtool::writeOut(out);
    return rc == 0 ? 0 : 1;
}

// The archive is read from its file as it is unpacked: headers first, then each member's
// data into its file, checked on the way. A member that fails its check leaves no file.
int arjExtract(const tqtool::Args& a) {
    if (a.size() != 2)
        return tqtool::usageError("arj-x");
    tq::ArjFile arj;
    tq::Queue<tq::qArjList> list;
    if (int rc = arj.open(a[0]) ? arj.list(list, false) : -2) {
        std::fprintf(stderr, "arj-x: %s is not a readable ARJ archive (%d)\n",
                     tqtool::shown(a[0]).c_str(), rc);
        return 1;
    }
    tq::MemberTarget out(a[1], '/');
    int rc = 0;
    for (const auto& r : list) {
        if (r.LEVEL != 2)
            continue;
        std::string target;
        if (!out.pathOf(r.SZFN.view(), target)) {
            std::fprintf(stderr, "arj-x: unsafe member name refused: %s\n",
                         tq::cp1251ToUtf8(r.SZFN.view()).c_str());
            rc = 1;
            continue;
        }
        if (r.FILE_TYPE == kArjDirectory) {
            if (!out.makeFolder(target)) {
                std::fprintf(stderr, "arj-x: cannot create %s\n", tq::cp1251ToUtf8(target).c_str());
                rc = 1;
            }
            continue;
        }
        struct Unpack {
            tq::ArjFile& arj;
            const tq::qArjList& entry;
            int rc;
        } u{arj, r, 0};
        tq::Status st = out.writeWith(
            target,
            [](tq::fs::File& f, void* context) {
                auto& u = *static_cast<Unpack*>(context);
                u.rc = u.arj.unpack(u.entry, f);
                return u.rc == 0 ? tq::Status() : tq::Status(13);
            },
            &u);
        if (u.rc != 0 && u.rc != -6) {
            std::fprintf(stderr, "arj-x: member %s is damaged and not written\n",
                         tq::cp1251ToUtf8(r.SZFN.view()).c_str());
            rc = 1; // a member that fails its check is never written
        } else if (!st) {
            std::fprintf(stderr, "arj-x: cannot write %s\n", tq::cp1251ToUtf8(target).c_str());
            rc = 1;
        }
    }
    // The members written appear under their names only now, all together.
    if (tq::Status st = out.finish(); !st) {
        std::fprintf(stderr, "arj-x: the members could not be put in place (error %u)\n",
                     st.code());
        rc = 1;
    }
    return rc;
}

int arjPack(const tqtool::Args& a) {
    if (a.size() < 2)
        return tqtool::usageError("arj-pack");
    std::vector<std::string> data(a.size() - 1);
    std::vector<std::string> names(a.size() - 1);
    std::vector<tq::ArjMemberIn> members;
    for (std::size_t i = 1; i < a.size(); ++i) {
        if (!readInput(a[i], data[i - 1]))
            return 1;
        names[i - 1] = bareName(a[i]);
    }
    tq::DateTime now = tq::localNow();
    for (std::size_t i = 0; i < data.size(); ++i)
        members.push_back(
            {names[i], data[i].data(), static_cast<int32_t>(data[i].size()), now.date, now.time});
    tq::cUnArj arj;
    std::string archive;
    uint32_t length = 0;
    std::string arcPath = a[0];
    if (int rc = arj.mARJ_WriteMembers(bareName(a[0]), members, archive, length)) {
        std::fprintf(stderr, "arj-pack: the archive was not made (%d)\n", rc);
        return 1;
    }
    if (!tq::fs::writeAll(arcPath, std::string_view(archive.data(), length))) {
        std::fprintf(stderr, "arj-pack: cannot write %s\n", tqtool::shown(arcPath).c_str());
        return 1;
    }
    return 0;
}

tqtool::Register archCmd1{
    "arj-list", "arj-list A   (level, method, sizes, CRC, style, name per header)", arjList};
tqtool::Register archCmd2{"arj-x", "arj-x A DIR   (unpack every member into DIR)", arjExtract};
tqtool::Register archCmd3{"arj-pack", "arj-pack A FILES...   (a stored archive of the files)",
                          arjPack};

} // namespace

// ---- zip and gzip ---------------------------------------------------------------------------
//   zip-list Z                 one line per member: name, size, packed size, encrypted, path
//   zip-x Z DIR [PASSWORD]     every member extracted into DIR (names made safe)
//   zip-pack Z FILES...        a new zip of the files under their bare names
//   gz-cat F                   the uncompressed content of a gzip file

#include "formats/zip/bszip.h"
#include "formats/zlib/zlibwapi.h"

namespace {

int zipList(const tqtool::Args& a) {
    if (a.size() != 1)
        return tqtool::usageError("zip-list");
    tq::cBSZIP zip;
    tq::Queue<tq::qZipList> list;
    int rc = zip.mZipList(a[0], list);
    if (rc != 0)
        std::fprintf(stderr, "zip-list: %s is not a readable zip archive (%d)\n",
                     tqtool::shown(a[0]).c_str(), rc);
    std::string out;
    for (const auto& r : list)
        out += tq::cp1251ToUtf8(r.NAME.view()) + "\t" + std::to_string(r.SIZE) + "\t" +
               std::to_string(r.PSIZE) + "\t" + std::string(r.ENCR.view()) + "\t" +
               tq::cp1251ToUtf8(r.PATH.view()) + "\n";
    tqtool::writeOut(out);
    return rc == 0 ? 0 : 1;
}

int zipExtract(const tqtool::Args& a) {
    if (a.size() != 2 && a.size() != 3)
        return tqtool::usageError("zip-x");
    tq::cBSZIP zip;
    if (zip.mInit() != 0 || zip.mOpenZipFile(a[0]) != 0) {
        std::fprintf(stderr, "zip-x: %s cannot be opened as a zip archive\n",
                     tqtool::shown(a[0]).c_str());
        return 1;
    }
    int rc = 0;
    int n = zip.mGetTotalFiles();
    for (int i = 1; i <= n; ++i) {
        if (zip.mExtractOne(i, a[1], a.size() == 3 ? a[2] : std::string()) != 0) {
            char err[256] = {};
            zip.mGetLastErrorAsText(err, sizeof err);
            std::fprintf(stderr, "zip-x: member %d: %s\n", i, tq::cp1251ToUtf8(err).c_str());
            rc = 1;
        }
    }
    zip.mCloseZipFile();
    return rc;
}

int zipPack(const tqtool::Args& a) {
    if (a.size() < 2)
        return tqtool::usageError("zip-pack");
    tq::cBSZIP zip;
    auto failed = [&](const std::string& what) {
        char err[256] = {};
        zip.mGetLastErrorAsText(err, sizeof err);
        std::fprintf(stderr, "zip-pack: %s: %s\n", tqtool::shown(what).c_str(),
                     tq::cp1251ToUtf8(err).c_str());
        return 1;
    };
    if (zip.mInit() != 0 || zip.mCreateNewZip(a[0]) != 0)
        return failed("cannot create " + a[0]);
    for (std::size_t i = 1; i < a.size(); ++i)
        if (zip.mOrderFile(a[i], bareName(a[i])) != 0)
            return failed("cannot add " + a[i]);
    if (zip.mCompressFiles("", 1) != 0)
        return failed("cannot compress into " + a[0]);
    return zip.mCloseZipFile() == 0 ? 0 : failed("cannot close " + a[0]);
}

int gzCat(const tqtool::Args& a) {
    if (a.size() != 1)
        return tqtool::usageError("gz-cat");
    tq::cZLibwAPI z;
    if (z.mInit() != 0)
        return 1;
    void* f = z.mGZOpen(a[0], "rb");
    if (!f) {
        std::fprintf(stderr, "gz-cat: not a gzip file or cannot be opened\n");
        return 1;
    }
    // Streamed: a small file may unpack to gigabytes.
    std::vector<char> buf(1 << 18);
    int n;
    while ((n = z.mGZRead(f, buf.data(), static_cast<unsigned>(buf.size()))) > 0) {
        tqtool::writeOut(std::string_view(buf.data(), static_cast<std::size_t>(n)));
        if (static_cast<std::size_t>(n) < buf.size())
            break;
    }
    z.mGZClose(f);
    if (n < 0) {
        std::fprintf(stderr, "gz-cat: damaged gzip data\n");
        return 1;
    }
    return 0;
}

tqtool::Register archCmd4{
    "zip-list", "zip-list Z   (name, size, packed size, encrypted, path per member)", zipList};
tqtool::Register archCmd5{"zip-x", "zip-x Z DIR [PASSWORD]   (extract every member into DIR)",
                          zipExtract};
tqtool::Register archCmd6{"zip-pack", "zip-pack Z FILES...   (a new zip of the files)", zipPack};
tqtool::Register archCmd7{"gz-cat", "gz-cat F   (uncompressed content of a gzip file to stdout)",
                          gzCat};

} // namespace
