#include "formats/zip/bszip.h"

#include "common/binding_library.h"
#include "common/tcio.h"
#include "formats/zip/bszip_api.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ui_port.h"

#include <cstdlib>
#include <cstring>

namespace tq {

namespace {

enum Slot {
    kCompressFiles = 6,
    kOrderFile = 8,
    kCreateNewZip = 9,
    kFileIsEncrypted = 15,
    kGetCompressedFileSize = 16,
    kGetFileSize = 17,
    kGetFileTime = 18,
    kGetFileDate = 19,
    kGetFilePath = 20,
    kGetFileName = 22,
    kExtractOne = 25,
    kGetLastErrorAsText = 29,
    kGetTotalFiles = 33,
    kCloseZipFile = 34,
    kOpenZipFile = 35,
};

template <class Fn> Fn as(void* p) {
    return reinterpret_cast<Fn>(p);
}

int copyText(const char* text, char* out, std::size_t capacity) {
    if (text && out && capacity)
        copyCut(out, capacity, text);
    return 0;
}

} // namespace

cBSZIP::cBSZIP() = default;

cBSZIP::~cBSZIP() {
    mKill();
}

void cBSZIP::missing(int n) const {
    const std::string name = bszip::kEntryNames[n - 1];
    error("Ошибка библиотеки ZIP", "В библиотеке " + DLLNAME.str() + " нет функции " + name +
                                       ": действие не выполнено.||Подробности: Function \"" + name +
                                       "\"wasn't found in " + DLLNAME.str());
}

int cBSZIP::mInit() {
    if (!DLLHANDLE) {
        if (SZTEMPDIR.empty())
            SZTEMPDIR = "temp";
        bszip::registerStandIn();
        DLLHANDLE = openBindingLibrary(DLLNAME, "bszip.dll");
        if (!DLLHANDLE)
            return -1;
        std::memset(FA, 0, sizeof FA);
        for (int i = 0; i < 35; ++i) {
            std::string_view name = std::string_view(bszip::kEntryNames[i]).substr(0, 80);
            FA[i] = dyn::getProcAddress(DLLHANDLE, name);
            if (!FA[i]) {
                mKill();
                missing(i + 1);
                return -2;
            }
        }
    }
    if (!CIO) {
        CIO = new tcIO;
        CIO->mInit();
    }
    return 0;
}

int cBSZIP::mKill() {
    if (DLLHANDLE)
        dyn::freeLibrary(DLLHANDLE);
    DLLHANDLE = nullptr;
    std::memset(FA, 0, sizeof FA);
    if (CIO) {
        CIO->mKill();
        delete CIO;
        CIO = nullptr;
    }
    return 0;
}

// ---- Wrappers ------------------------------------------------------------------------------

int cBSZIP::mOpenZipFile(std::string_view zipName) {
    if (!slot(kOpenZipFile)) {
        missing(kOpenZipFile);
        return -99;
    }
    return as<bszip::OpenZipFileFn>(slot(kOpenZipFile))(std::string(zipName).c_str());
}

int cBSZIP::mCloseZipFile() {
    if (!slot(kCloseZipFile)) {
        missing(kCloseZipFile);
        return -99;
    }
    return as<bszip::CloseZipFileFn>(slot(kCloseZipFile))();
}

int cBSZIP::mGetTotalFiles() {
    if (!slot(kGetTotalFiles)) {
        missing(kGetTotalFiles);
        return -99;
    }
    return as<bszip::GetTotalFilesFn>(slot(kGetTotalFiles))();
}

int cBSZIP::mGetFileName(int index, char* out, std::size_t capacity) {
    if (!slot(kGetFileName)) {
        missing(kGetFileName);
        return -99;
    }
    return copyText(as<bszip::GetTextByIndexFn>(slot(kGetFileName))(index - 1), out, capacity);
}

int cBSZIP::mGetFilePath(int index, char* out, std::size_t capacity) {
    if (!slot(kGetFilePath)) {
        missing(kGetFilePath);
        return -99;
    }
    return copyText(as<bszip::GetTextByIndexFn>(slot(kGetFilePath))(index - 1), out, capacity);
}

int32_t cBSZIP::mGetFileDate(int index) {
    if (!slot(kGetFileDate)) {
        missing(kGetFileDate);
        return 0;
    }
    auto d = static_cast<uint32_t>(as<bszip::GetNumberByIndexFn>(slot(kGetFileDate))(index - 1));
    return dateFromYmd(static_cast<int>((d >> 9) & 0x7f) + 1980, static_cast<int>((d >> 5) & 0x0f),
                       static_cast<int>(d & 0x1f));
}

int32_t cBSZIP::mGetFileTime(int index) {
    if (!slot(kGetFileTime)) {
        missing(kGetFileTime);
        return 0;
    }
    auto t = static_cast<uint32_t>(as<bszip::GetNumberByIndexFn>(slot(kGetFileTime))(index - 1));
    return clockFromHms(static_cast<int>((t >> 11) & 0x1f), static_cast<int>((t >> 5) & 0x3f),
                        static_cast<int>(t & 0x1f) * 2);
}

int cBSZIP::mGetFileSize(int index) {
    if (!slot(kGetFileSize)) {
        missing(kGetFileSize);
        return -99;
    }
    return as<bszip::GetNumberByIndexFn>(slot(kGetFileSize))(index - 1);
}

int cBSZIP::mGetCompressedFileSize(int index) {
    if (!slot(kGetCompressedFileSize)) {
        missing(kGetCompressedFileSize);
        return -99;
    }
    return as<bszip::GetNumberByIndexFn>(slot(kGetCompressedFileSize))(index - 1);
}

int cBSZIP::mFileIsEncrypted(int index) {
    if (!slot(kFileIsEncrypted)) {
        missing(kFileIsEncrypted);
        return -99;
    }
    return as<bszip::GetNumberByIndexFn>(slot(kFileIsEncrypted))(index - 1);
}

int cBSZIP::mGetLastErrorAsText(char* out, std::size_t capacity) {
    if (!slot(kGetLastErrorAsText)) {
        missing(kGetLastErrorAsText);
        return -99;
    }
    return copyText(as<bszip::GetLastErrorAsTextFn>(slot(kGetLastErrorAsText))(), out, capacity);
}

int cBSZIP::mExtractOne(int index, std::string_view folder, std::string_view password) {
    if (!slot(kExtractOne)) {
        missing(kExtractOne);
        return -99;
    }
    cstring<64> pw = password; // at most 63 characters
    return as<bszip::ExtractOneFn>(slot(kExtractOne))(index - 1, std::string(folder).c_str(),
                                                      pw.c_str(), 1, 0, nullptr, 0, 0);
}

int cBSZIP::mCreateNewZip(std::string_view zipName) {
    if (!slot(kCreateNewZip)) {
        missing(kCreateNewZip);
        return -99;
    }
    return as<bszip::CreateNewZipFn>(slot(kCreateNewZip))(std::string(zipName).c_str());
}

int cBSZIP::mOrderFile(std::string_view file, std::string_view storeAs) {
    if (!slot(kOrderFile)) {
        missing(kOrderFile);
        return -99;
    }
    return as<bszip::OrderFileFn>(slot(kOrderFile))(std::string(file).c_str(),
                                                    std::string(storeAs).c_str(), 0);
}

int cBSZIP::mCompressFiles(std::string_view folder, int option) {
    if (!slot(kCompressFiles)) {
        missing(kCompressFiles);
        return -99;
    }
    return as<bszip::CompressFilesFn>(slot(kCompressFiles))(std::string(folder).c_str(), "", option,
                                                            0, 0, "", 0);
}

// ---- Composite operations ----------------------------------------------------------------------

int cBSZIP::mZipList(std::string_view zipName, Queue<qZipList>& list) {
    list.free();
    if (mInit() != 0)
        return -1;
    if (mOpenZipFile(zipName) != 0)
        return -2;
    int n = mGetTotalFiles();
    for (int i = 1; i <= n; ++i) {
        qZipList r;
        r.MARK = "*";
        mGetFileName(i, r.NAME.data(), r.NAME.capacity);
        r.DATE = mGetFileDate(i);
        r.TIME = mGetFileTime(i);
        r.SIZE = mGetFileSize(i);
        r.PSIZE = mGetCompressedFileSize(i);
        // An empty member has no ratio to speak of: 0.
        r.RATIO = r.SIZE > 0 ? double(r.PSIZE) / double(r.SIZE) * 100.0 : 0.0;
        if (mFileIsEncrypted(i) != 0)
            r.ENCR = "!";
        mGetFilePath(i, r.PATH.data(), r.PATH.capacity);
        list.add(r);
    }
    mCloseZipFile();
    return 0;
}

int cBSZIP::mZipListFormat(std::string& format) {
    format = "m@s1|Имя@s255|Дата@d6.|Время@t4|Размер@n13|ZIP размер@n13|в %@n7.2|Зашифр@s1|"
             "Путь@s255";
    return 0;
}

int cBSZIP::mUnZipOneFile(std::string_view zipName, std::string_view memberName,
                          std::string_view folder, std::string_view password) {
    if (mInit() != 0)
        return -1;
    if (mOpenZipFile(zipName) != 0) {
        char err[256] = {};
        mGetLastErrorAsText(err, sizeof err);
        error("Ошибка открытия архива ZIP",
              "Ошибка открытия файла: " + std::string(zipName) + "|Ошибка: " + err);
        return -1;
    }
    std::string wanted = lower1251(memberName);
    int n = mGetTotalFiles();
    for (int i = 1; i <= n; ++i) {
        char name[256] = {};
        mGetFileName(i, name, sizeof name);
        if (lower1251(name) != wanted)
            continue;
        if (mExtractOne(i, folder, password) == 0) {
            mCloseZipFile();
            return 0;
        }
        char err[256] = {};
        mGetLastErrorAsText(err, sizeof err);
        error("Ошибка распаковки архива ZIP",
              "ZIP файл: " + std::string(zipName) + "|Путь: " + std::string(folder) +
                  "|Файл на распаковку: " + std::string(memberName) + "|Ошибка: " + err);
        mCloseZipFile();
        return -2;
    }
    mCloseZipFile();
    return 0;
}

bool cBSZIP::isDocumentType(std::string_view fileName) {
    static const char* const kTypes[] = {".pdf",  ".txt", ".xml", ".doc", ".docx", ".xls",
                                         ".xlsx", ".rtf", ".odt", ".ods", ".csv",  ".jpg",
                                         ".jpeg", ".png", ".gif", ".bmp", ".tif",  ".tiff"};
    std::string name = lower1251(fileName);
    std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return false;
    std::string ext = name.substr(dot);
    for (const char* t : kTypes)
        if (ext == t)
            return true;
    return false;
}

int cBSZIP::mUnZipAndOpen(std::string_view zipName, std::string_view memberName) {
    // An attachment from outside: only documents are handed to the desktop, and the file
    // goes into a folder of our own rather than the shared temporary folder, where another
    // user's file could stand under the same name.
    if (!isDocumentType(memberName)) {
        error("Ошибка архива ZIP", "Файл " + std::string(memberName) +
                                   " не открыт: это не документ (pdf, txt, xml, doc, xls ...)");
        return -1;
    }
    std::string programFolder;
    if (!fs::createTempFolder(fs::tempFolder(), "tq_zip_", programFolder))
        return -1;
    if (mUnZipOneFile(zipName, memberName, programFolder) != 0)
        return -1;
    std::string path = programFolder + "\\" + std::string(memberName);
    if (!fs::exists(path) || fs::isDir(path))
        return -1;
    ui().shellOpen(path);
    return 0;
}

int cBSZIP::mUnzipOpen(std::string_view zipName, std::string_view memberName,
                       std::string_view folder) {
    const std::string member(memberName);
    auto refuse = [&](const std::string& why) {
        error("Ошибка архива ZIP", "ZIP файл: " + std::string(zipName) + "|Файл на распаковку: " + member +
                                "|Ошибка: " + why);
        return -2;
    };
    // Only a plain name: the member is written under it and nowhere else.
    if (member.empty() || member == "." || member == ".." ||
        member.find_first_of("/\\:") != std::string::npos)
        return refuse("недопустимое имя файла");
    if (!isDocumentType(member)) {
        error("Ошибка архива ZIP",
              "Файл " + member + " не открыт: это не документ (pdf, txt, xml, doc, xls ...)");
        return -2;
    }
    std::string target(folder);
    if (target.empty() && !fs::createTempFolder(fs::tempFolder(), "tq_zip_", target))
        return refuse("не удалось создать временную папку");
    const std::string path = fs::withoutSeparators(target, fs::kSeparators) + "\\" + member;
    // A file of that name from an earlier opening is replaced by the member, never reused.
    if (fs::exists(path) && !fs::isDir(path))
        (void)fs::removeFile(path);
    const int r = mUnZipOneFile(zipName, member, target);
    if (r == -1)
        return -1;
    if (r != 0)
        return -2;
    fs::Info info;
    if (!fs::exists(path) || fs::isDir(path) || !fs::stat(path, info) ||
        (info.attrib & fs::AttrLink))
        return refuse("файл не найден в архиве");
    ui().shellOpen(path);
    return 0;
}

int cBSZIP::packFiles(std::string_view zipName, std::string_view file1, std::string_view file2,
                      bool two) {
    if (mInit() != 0)
        return -1;
    auto bare = [](std::string_view path) {
        std::size_t slash = path.find_last_of("\\/");
        std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        return std::string(name.substr(0, 127));
    };
    if (mCreateNewZip(zipName) != 0)
        return -2;
    if (mOrderFile(file1, bare(file1)) != 0)
        return -3;
    if (two && mOrderFile(file2, bare(file2)) != 0)
        return -4;
    (void)fs::createFolders(SZTEMPDIR.view()); // a folder that cannot be made fails the compress
    if (mCompressFiles(SZTEMPDIR.view(), 2) != 0)
        return two ? -5 : -4;
    if (mCloseZipFile() != 0)
        return two ? -6 : -4;
    return 0;
}

int cBSZIP::mEnZipFile(std::string_view zipName, std::string_view file) {
    return packFiles(zipName, file, {}, false);
}

int cBSZIP::mEnZip2Files(std::string_view file1, std::string_view file2, std::string_view zipName) {
    return packFiles(zipName, file1, file2, true);
}

int cBSZIP::mEnZip2FilesProc(cBSZIP* object, const char* file1, const char* file2,
                             const char* zipName, int) {
    if (!object || !file1 || !file2 || !zipName)
        return -1;
    return object->mEnZip2Files(file1, file2, zipName);
}

} // namespace tq
