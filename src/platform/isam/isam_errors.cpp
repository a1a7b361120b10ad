#include "platform/isam/isam_errors.h"

namespace tq::isam {

std::string errorText(int code) {
    switch (code) {
    case Ok:
        return "No Error";
    case FileNotFound:
        return "File Not Found";
    case PathNotFound:
        return "Path Not Found";
    case AccessDenied:
        return "Access Denied";
    case FileLocked:
        return "File Is Already Locked";
    case RecordNotAvailable:
        return "Record Not Available";
    case RecordNotFound:
        return "Record Not Found";
    case InvalidDataFile:
        return "Invalid Data File";
    case FileNotOpen:
        return "File Not Open";
    case DuplicateKey:
        return "Creates Duplicate Key";
    case InvalidRecordDeclaration:
        return "Invalid Record Declaration";
    case FileAlreadyOpen:
        return "File Already Open";
    case FileSystemError:
        return "File System Error";
    }
    return "Error " + std::to_string(code);
}

} // namespace tq::isam
