// Names of archive members made safe for writing under a target folder.
#pragma once

#include "platform/fs.h"
#include "platform/status.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tq {

// Reduces a member name as an archive stores it ("dir/sub/name", "dir\\name") to a relative
// path of components joined by `separator`. Refuses (false) every name that could leave the
// target folder or name something else than a file in it: empty, absolute ("/x", "\\x"),
// with a drive letter or any ":" ("C:x"), with a ".." component or control characters.
// "." components and repeated separators are dropped.
bool safeMemberPath(std::string_view name, std::string& relative, char separator = '\\');

// The members of one archive written under a target folder (a program path). Each folder on
// the way is made once for the whole archive: an archive of thousands of members in a few
// folders asks the disk about each folder once, not once per member.
class MemberTarget {
public:
    explicit MemberTarget(std::string_view folder, char separator = '\\');

    // The path of a member under the target folder; false when its name is refused
    // (safeMemberPath).
    bool pathOf(std::string_view memberName, std::string& path) const;
    // Makes the folder at `path` (a path under the target) and every missing one above it.
    Status makeFolder(std::string_view path);
    // Writes the file at `path` (a path under the target), making its folder first. Each
    // folder's names are read once for the whole archive (fs::FolderWriter): files others
    // add to them meanwhile are not seen.
    Status write(std::string_view path, std::string_view data);
    // The same for data written in pieces (fs::FolderWriter::writeWith): the file appears
    // under its name only when `fill` succeeds.
    Status writeWith(std::string_view path, fs::FolderWriter::FileFill fill, void* context);
    // The files written appear under their names only here, all together, with one sync of
    // their bytes and one of each folder (fs::FolderWriter::setBatched): an archive of
    // thousands of members costs no sync each. The first failure is returned; the members of
    // the other folders are put in place all the same. Files never finished are removed.
    Status finish();

private:
    Status writerFor(std::string_view path, fs::FolderWriter*& writer, std::string_view& name);

    std::string folder_;
    char separator_;
    std::unordered_set<std::string> made_; // folders made or found there
    // The writers of the folders written so far, by their folder on disk (two spellings of a
    // folder share one), and the folder on disk of each spelling.
    std::unordered_map<std::string, fs::FolderWriter> writers_;
    std::unordered_map<std::string, fs::FolderWriter*> writerOf_;
    // The folder of the member written last, as spelled, and its writer.
    std::string lastFolder_;
    fs::FolderWriter* last_ = nullptr;
};

} // namespace tq
