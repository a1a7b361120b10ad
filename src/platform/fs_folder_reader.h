// fs::FolderReader: many files of one folder read whole by one operation.
#pragma once

#include "platform/fs.h"
#include "platform/status.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tq::fs {

// A listing that reads every file it lists: the folder's path is looked up once when it is
// opened, and each file is then opened by its name inside it, without looking the path up
// again. A name that is not there as written is found as readAll() finds it (without regard
// to case).
class FolderReader {
public:
    FolderReader() = default;
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    Status open(std::string_view folder);
    // The open folder's entries as fs::list gives them (same order, "." and ".." never), each
    // looked at once by its name inside the folder, for a caller that needs no DOS attributes:
    // the extended attribute that keeps them is not read, so hidden is a leading dot and
    // system anything that is neither a file nor a folder.
    Status list(std::vector<Entry>& out) const;
    // Reads the file `name` (a plain name, see isPlainName; error 123 otherwise) whole into
    // `out`. `expected` is the size the caller's listing gave: a file still of that size is
    // read in one call. A file larger than `limit` is not kept (error 112; `out` empty).
    Status readAll(std::string_view name, std::string& out, std::size_t expected,
                   std::size_t limit);
    // Opens the file `name` (a plain name; error 123 otherwise) for reading as
    // File::open(folder + "\\" + name, Mode::Read) would, a folder refused with error 5, and
    // gives its size as it stands now.
    Status openFile(std::string_view name, File& file, uint64_t& size) const;
    // As openFile, for a file a listing gave `listed` bytes (more than none): right after the
    // open, its first `listed` + 1 bytes are read into `buf` (room for that many) from its
    // start. A plain file still of that size reads short at it, its end, and is answered so
    // without asking the system once more what the file is and how large: `got` is then
    // `listed`, and so is `size`. Any other answer of that read (more bytes or fewer, or a
    // refusal, as by what is no plain file) is looked into as openFile looks: error 5 for what
    // is not a plain file, `size` as the file stands, `got` 0 and the file at its start for the
    // caller to read as after openFile. `listed` 0 is openFile.
    Status openListed(std::string_view name, uint64_t listed, char* buf, std::size_t& got,
                      File& file, uint64_t& size) const;

private:
    std::string folder_; // as given
    std::string posix_;  // the folder on disk, as it was looked up when opened
    int fd_ = -1;
};

} // namespace tq::fs
