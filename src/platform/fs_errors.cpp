/*
 * Turns errno values into the Win32 codes a Status carries, and the code of a failed open into a
 * message for the user. failOpen looks at the disk again to tell a missing file from a missing
 * folder; any other errno goes through failErrno to the table in win32FromErrno.
 */
#include "platform/fs.h"
#include "platform/fs_posix.h"

#include <cerrno>
#include <sys/stat.h>

namespace tq::fs {

namespace detail {

Status failErrno(int err) {
    uint32_t code = win32FromErrno(err);
    return Status(code ? code : 31); // a failure whatever errno says
}

// The Win32 code of a path that was not found: 3 when a folder on the way is missing.
namespace {
Status failNotFound(const std::string& posix) {
    struct ::stat st;
    std::string parent = posixParent(posix);
    // A parent that cannot be examined for whatever reason counts as missing: for a/b/c, 3 when
    // a/b is gone, 2 when it is there.
    if (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fail(3);
    return fail(2);
}
} // namespace

Status failOpen(int err, const std::string& posix) {
    // Only ENOENT leaves open which part is missing; ENOTDIR is already 3 in the table.
    if (err == ENOENT)
        return failNotFound(posix);
    return failErrno(err);
}

} // namespace detail

// ---- Errors ------------------------------------------------------------------------------------

uint32_t win32FromErrno(int err) {
    switch (err) {
    case 0:
        return 0;
    case ENOENT:
        return 2;
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
        return 5;
    case EBADF:
        return 6;
    case ENOMEM:
        return 8;
    case EXDEV:
        return 17;
    case EROFS:
        return 19;
    case EBUSY:
    case ETXTBSY:
        return 32;
    // File::open and LockFile::lock answer a refused lock with 32 themselves, before this table is
    // asked.
    case EAGAIN:
        return 33;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return 112;
    case EEXIST:
        return 80;
    case EINVAL:
        return 87;
    case EPIPE:
        return 109;
    case ENAMETOOLONG:
        return 206;
    case ENOTEMPTY:
        return 145;
    case ENOSYS:
    case EOPNOTSUPP:
        return 50;
    case ELOOP:
        return 1921;
    case EIO:
        return 1117;
    case EINTR:
        return 995;
    // Not 0, so an unlisted errno cannot pass for success.
    default:
        return 31;
    }
}

std::string openFailureWords(std::string_view path, Status failure) {
    const std::string p(path);
    switch (failure.code()) {
    case 2:
        return "Файл " + p + " не найден.|Проверьте имя файла и путь к нему.";
    case 3:
        return "Папка файла " + p + " не найдена.|Проверьте путь к файлу в настройках.";
    case 5:
        return "Нет прав на чтение файла " + p + ".|Проверьте права на файл и папку.";
    // Takes 0 too, so call this only after a failure.
    default:
        return "Файл " + p + " не открывается.|Проверьте файл и путь к нему.";
    }
}

} // namespace tq::fs
