#include "platform/fs_writeback.h"

#include <fcntl.h>
#include <unistd.h>

namespace tq::fs {

void startWriteback(const File& f) {
#if defined(__linux__)
    if (!f.isOpen())
        return;
    // The pages belong to the file, not to a descriptor: a second one reaches them.
    const int fd = ::open(f.posixPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(fd);
#else
    (void)f;
#endif
}

} // namespace tq::fs
