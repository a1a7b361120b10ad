// cXML.mDir2XML: every file of a list of folders into one tag queue, oldest first.
#include "common/xml.h"

#include "platform/codepage.h"

#include <algorithm>
#include <filesystem>

namespace tq {

namespace xmlfile {
std::string posixPath(std::string_view path);
}

namespace {

namespace stdfs = std::filesystem;

std::vector<std::string> splitBar(std::string_view s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= s.size()) {
        const std::size_t bar = s.find('|', start);
        const std::string_view part =
            s.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        if (!part.empty())
            out.emplace_back(part);
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    return out;
}

// "*" and "?" masks, without regard to case, as the Windows listing matched them.
bool maskMatch(std::string_view mask, std::string_view name) {
    std::size_t m = 0, n = 0, starM = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() &&
            (mask[m] == '?' || cp1251Lower(static_cast<unsigned char>(mask[m])) ==
                                   cp1251Lower(static_cast<unsigned char>(name[n])))) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != std::string_view::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    // "*.*" also takes names without a dot.
    return m == mask.size() || mask.substr(m) == ".*";
}

struct Found {
    std::string fullName; // the folder as given, then the name (CP1251)
    stdfs::file_time_type written;
};

// TEMPORARY private listing until tcIO's folder listing is on main.
void listFolder(const std::string& folder, const std::string& posix,
                const std::vector<std::string>& masks, bool thisFolderOnly,
                std::vector<Found>& out) {
    std::error_code ec;
    std::vector<stdfs::directory_entry> entries;
    for (stdfs::directory_iterator it(posix, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.path().filename() < b.path().filename();
    });
    for (const auto& e : entries) {
        const std::string name = utf8ToCp1251(e.path().filename().string());
        std::error_code ec2;
        if (e.is_directory(ec2)) {
            if (!thisFolderOnly)
                listFolder(folder + name + folder.back(), e.path().string(), masks, false, out);
            continue;
        }
        if (!e.is_regular_file(ec2))
            continue;
        for (const std::string& m : masks) {
            if (maskMatch(m, name)) {
                out.push_back({folder + name, e.last_write_time(ec2)});
                break;
            }
        }
    }
}

} // namespace

int cXML::mDir2XML(tqXML& q, std::string_view folders, int thisFolderOnly, std::string_view masks) {
    std::lock_guard<std::recursive_mutex> g(lock_);
    std::vector<std::string> maskList = splitBar(masks);
    if (maskList.empty())
        maskList.emplace_back("*.*");
    std::vector<Found> files;
    for (std::string folder : splitBar(folders)) {
        // Each folder ends with its separator: "\" as the settings write folders, "/" for a
        // POSIX folder.
        if (folder.back() != '\\' && folder.back() != '/')
            folder += folder.find('\\') == std::string::npos && folder.front() == '/' ? '/' : '\\';
        listFolder(folder, xmlfile::posixPath(folder), maskList, thisFolderOnly != 0, files);
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const Found& a, const Found& b) { return a.written < b.written; });
    if (files.empty())
        return 0;
    mFreeQueue(q);
    q.add(XmlKind::Root, 1, {}, "Задание", {});
    int32_t place = 0;
    for (const Found& f : files) {
        ++place;
        if (f.fullName.empty())
            continue;
        nextFile(q, f.fullName, place, false);
    }
    return 0;
}

} // namespace tq
