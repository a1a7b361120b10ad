// fs::AtomicFile: a file that replaces its target in one rename, or leaves it as it was.
#pragma once

#include "platform/fs_file.h"

#include <string>
#include <string_view>

namespace tq::fs {

// A file written under a hidden temporary name beside its target and put in place by commit():
// writeAtomic for data that comes in pieces. Until commit() the target stays as it was; abort()
// (or the destructor) removes the temporary file.
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Fails when the temporary file cannot be made or the target is a folder. The temporary
    // file is the owner's alone until commit() gives it its mode: `mode` when one is given
    // (0600 for a file of secrets), else the mode of the file it replaces, else the mode a
    // new file gets (0666 less the process's umask).
    Status open(std::string_view path, int mode = -1);
    bool isOpen() const { return file_.isOpen(); }
    // The temporary file: write, seek and read through it.
    File& file() { return file_; }
    // Syncs, gives the file the permissions of the one it replaces and renames it over the
    // target. A failure leaves the target untouched and nothing behind. Without `replace` a
    // target that is there already stays as it is and the commit fails (error 80).
    Status commit(bool replace = true);
    void abort();

private:
    File file_;
    std::string target_, temp_;
    int mode_ = -1;
};

} // namespace tq::fs
