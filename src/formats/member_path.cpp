/*
 * Turns archive member names into paths under one target folder and writes the members there
 * through one FolderWriter per folder on disk. A caller gets a path from pathOf, passes it to
 * write or writeWith, and calls finish at the end to commit every writer. Both writing methods go
 * through writerFor, which makes the folder, finds or opens its writer and remembers the last one
 * used.
 */
#include "formats/member_path.h"

#include "platform/fs.h"

namespace tq {

bool safeMemberPath(std::string_view name, std::string& relative, char separator) {
    relative.clear();
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return false;
    std::size_t i = 0;
    // The bound includes name.size() so that the part after the last separator, possibly empty, is
    // handled as well.
    while (i <= name.size()) {
        std::size_t j = i;
        while (j < name.size() && name[j] != '/' && name[j] != '\\')
            ++j;
        std::string_view part = name.substr(i, j - i);
        for (char c : part)
            if (static_cast<unsigned char>(c) < 0x20 || c == ':' || c == 0x7f)
                return false;
        if (part == "..")
            return false;
        // With the default separator, "a//./b" becomes "a\b".
        if (!part.empty() && part != ".") {
            if (!relative.empty())
                relative += separator;
            relative.append(part);
        }
        i = j + 1;
    }
    // A name such as "./" has no usable component and is refused too.
    return !relative.empty();
}

MemberTarget::MemberTarget(std::string_view folder, char separator)
    : folder_(folder), separator_(separator) {
    // Trailing separators go, but a lone "/" stays, because it is the root.
    while (!folder_.empty() && (folder_.back() == '/' || folder_.back() == '\\') &&
           folder_.size() > 1)
        folder_.pop_back();
}

bool MemberTarget::pathOf(std::string_view memberName, std::string& path) const {
    std::string rel;
    if (!safeMemberPath(memberName, rel, separator_)) {
        path.clear();
        return false;
    }
    path = folder_;
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += separator_;
    path += rel;
    return true;
}

Status MemberTarget::makeFolder(std::string_view path) {
    std::string folder(path);
    if (made_.count(folder))
        return Status();
    if (Status st = fs::createFolders(folder); !st)
        return st;
    // The folder and every one above it up to the target are there now.
    while (folder.size() >= folder_.size() && made_.insert(folder).second) {
        const std::size_t cut = folder.find_last_of(separator_);
        if (cut == std::string::npos || cut < folder_.size())
            break;
        folder.resize(cut);
    }
    return Status();
}

Status MemberTarget::writerFor(std::string_view path, fs::FolderWriter*& out,
                               std::string_view& name) {
    const std::size_t cut = path.find_last_of(separator_);
    // When the target is the root "/" and the separator is "/", the path "/x" has its cut at 0,
    // inside the target's own length. The folder is then the target itself, not an empty string.
    const bool top = cut == std::string_view::npos || cut < folder_.size();
    const std::string_view spelled = top ? std::string_view(folder_) : path.substr(0, cut);
    name = top ? path.substr(path.find_last_of(separator_) + 1) : path.substr(cut + 1);
    // Members mostly come folder by folder: the folder of the member before is taken again
    // without a lookup.
    if (last_ && spelled == lastFolder_) {
        out = last_;
        return Status();
    }
    const std::string folder(spelled);
    fs::FolderWriter*& writer = writerOf_[folder];
    if (!writer) {
        if (Status st = makeFolder(folder); !st) {
            // The lookup above has inserted a null entry for this spelling; it is taken out again
            // on failure.
            writerOf_.erase(folder);
            return st;
        }
        fs::FolderWriter& w = writers_[fs::toPosix(folder)];
        if (!w.isOpen()) {
            if (Status st = w.open(folder); !st) {
                writerOf_.erase(folder);
                return st;
            }
            w.setBatched(true);
        }
        // Pointers into writers_ stay valid as the map grows, because an unordered_map does not
        // move its elements when it rehashes.
        writer = &w;
    }
    // One folder is held at a time: an archive of thousands of folders holds no thousands
    // of descriptors.
    if (last_ && last_ != writer)
        last_->releaseFolder();
    out = writer;
    last_ = writer;
    lastFolder_ = folder;
    return Status();
}

Status MemberTarget::write(std::string_view path, std::string_view data) {
    fs::FolderWriter* writer = nullptr;
    std::string_view name;
    if (Status st = writerFor(path, writer, name); !st)
        return st;
    return writer->writeAll(name, data);
}

Status MemberTarget::writeWith(std::string_view path, fs::FolderWriter::FileFill fill,
                               void* context) {
    fs::FolderWriter* writer = nullptr;
    std::string_view name;
    if (Status st = writerFor(path, writer, name); !st)
        return st;
    return writer->writeWith(name, fill, context);
}

Status MemberTarget::finish() {
    Status first;
    for (auto& [folder, writer] : writers_) {
        Status st = writer.commit();
        writer.releaseFolder();
        // Later failures do not replace the first one, and the loop goes on to commit the
        // remaining folders.
        if (first && !st)
            first = st;
    }
    return first;
}

} // namespace tq
