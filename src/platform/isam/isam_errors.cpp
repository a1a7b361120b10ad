/*
 * Turns a result code into its message text through one stateless switch; IsamFile::errorText()
 * passes it the last code that fail() stored.
 */
#include "platform/isam/isam_errors.h"

namespace tq::isam {

// The parameter is a plain int, so a new Error enumerator without a case here compiles and
// silently gets the numeric text.
std::string errorText(int code) {
    switch (code) {
    case Ok:
        return "Ошибок нет (No Error)";
    case FileNotFound:
        return "Файл не найден (File Not Found)";
    case PathNotFound:
        return "Путь не найден (Path Not Found)";
    case AccessDenied:
        return "Доступ запрещен (Access Denied)";
    case FileLocked:
        return "Файл занят другой программой (File Is Already Locked)";
    // Besides the end of a walk, put() and remove() give this code when there is no current
    // record.
    case RecordNotAvailable:
        return "Запись недоступна (Record Not Available)";
    case RecordNotFound:
        return "Запись не найдена (Record Not Found)";
    case InvalidDataFile:
        return "Файл данных поврежден или другого формата (Invalid Data File)";
    case FileNotOpen:
        return "Файл не открыт (File Not Open)";
    case DuplicateKey:
        return "Запись с таким ключом уже есть (Creates Duplicate Key)";
    case InvalidRecordDeclaration:
        return "Записи файла другого строения (Invalid Record Declaration)";
    case FileAlreadyOpen:
        return "Файл уже открыт (File Already Open)";
    case FileSystemError:
        return "Ошибка файловой системы (File System Error)";
    }
    // Reached by falling out of the switch: 7 gives "Ошибка 7 (Error 7)".
    return "Ошибка " + std::to_string(code) + " (Error " + std::to_string(code) + ")";
}

} // namespace tq::isam
