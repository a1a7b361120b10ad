// File and buffer I/O of tcIO.
#include "common/tcio.h"

#include "common/crc32.h"
#include "platform/fs.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tq {

namespace {

// The caption says what failed, the icon is the error icon.
void fault(std::string_view caption, const std::string& text) {
    error(caption, text);
}

// A file that could not be opened for reading, written or opened for writing: what the
// operator reads first, the call and the system's text after "Подробности:".
void readFault(std::string_view method, std::string_view name, Status st, const std::string& detail) {
    fault("Ошибка чтения файла", fs::openFailureWords(name, st) + "||Подробности: " +
                                     std::string(method) + "|" + detail);
}

void writeFault(std::string_view method, std::string_view name, const std::string& detail) {
    fault("Ошибка записи файла", "Файл " + std::string(name) +
                                     " не записан.|Проверьте путь, права на папку и место на "
                                     "диске.||Подробности: " +
                                     std::string(method) + "|" + detail);
}

} // namespace

char* tcIO::mHeapAlloc(std::size_t size) {
    if (size == 0)
        return nullptr;
    return static_cast<char*>(std::calloc(size, 1));
}

int tcIO::mHeapFree(char*& block) {
    if (block)
        std::free(block);
    block = nullptr;
    return 0;
}

namespace {

// Shared body of ReadFile and mFile2MemSize.
char* readWhole(tcIO& io, std::string_view caption, std::string_view name, std::size_t& size,
                std::size_t reserve, bool quiet,
                const std::function<std::string(Status)>& errText) {
    size = 0;
    fs::File f;
    if (Status st = f.open(name, fs::Mode::Read); !st) {
        if (!quiet)
            fault("Ошибка чтения файла", fs::openFailureWords(name, st) + "||Подробности: " +
                                             std::string(caption) + "|Error CreateFile " +
                                             std::string(name) + "|" + errText(st));
        return nullptr;
    }
    uint64_t full = 0;
    (void)f.size(full); // a size that cannot be had reads as an empty file
    // Files of 4 GB and more are outside the design: the low 32 bits count.
    std::size_t n = static_cast<std::size_t>(static_cast<uint32_t>(full));
    size = n;
    char* block = nullptr;
    if (reserve < std::numeric_limits<std::size_t>::max() - n - 1)
        block = io.mHeapAlloc(n + reserve + 1);
    if (!block) {
        fault("Ошибка чтения файла",
              "Для файла " + std::string(name) + " не хватило памяти.||Подробности: " +
                  std::string(caption) + "|Error HeapAlloc " + std::to_string(n + reserve + 1) +
                  "|" + errText(Status(8)));
        size = 0;
        return nullptr;
    }
    std::size_t got = 0;
    if (!f.read(block, n, got) || got != n) {
        io.mHeapFree(block);
        fault("Ошибка чтения файла",
              "Файл " + std::string(name) + " прочитан не полностью.|Проверьте файл и повторите." +
                  "||Подробности: " + std::string(caption) + "|Error read all file " +
                  std::string(name) + "|Size = " + std::to_string(n));
        size = 0;
        return nullptr;
    }
    return block;
}

} // namespace

char* tcIO::ReadFile(std::string_view name, std::size_t& size, bool quiet) {
    return readWhole(*this, "tcIO.ReadFile", name, size, 0, quiet,
                     [this](Status st) { return errorText(st); });
}

char* tcIO::mFile2MemSize(std::string_view name, std::size_t& size, std::size_t reserve,
                          bool quiet) {
    return readWhole(*this, "tcIO.mFile2MemSize", name, size, reserve, quiet,
                     [this](Status st) { return errorText(st); });
}

int tcIO::File2Buff(std::string_view name, char* buf, std::size_t capacity, bool quiet) {
    mInit();
    if (!buf || capacity == 0)
        return 0;
    fs::File f;
    if (Status st = f.open(name, fs::Mode::Read); !st) {
        if (!quiet)
            readFault("tcIO.File2Buff", name, st,
                      "Error CreateFile " + std::string(name) + "|" + errorText(st));
        return 0;
    }
    uint64_t size = 0;
    (void)f.size(size);
    std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(size, capacity - 1));
    std::size_t got = 0;
    if (!f.read(buf, want, got))
        return 0;
    buf[got] = 0;
    return static_cast<int>(got);
}

int tcIO::File2BuffVerbose(std::string_view name, char* buf, std::size_t capacity) {
    if (!buf || capacity == 0)
        return 0;
    fs::File f;
    if (Status st = f.open(name, fs::Mode::Read); !st) {
        readFault("tcIO.File2Buff", name, st,
                  "Error CreateFile " + std::string(name) + "|" + errorText(st));
        return 0;
    }
    std::size_t got = 0;
    if (!f.read(buf, capacity - 1, got) || got == 0)
        return 0;
    buf[got] = 0;
    return static_cast<int>(got);
}

int tcIO::Buff2File(std::string_view name, const void* buf, std::size_t length) {
    fs::File f;
    if (Status st = f.open(name, fs::Mode::Create); !st) {
        writeFault("tcIO.Buff2File", name, "Error CreateFile " + std::string(name) + "|" + errorText(st));
        return -1;
    }
    std::size_t n = 0;
    Status st = length ? f.write(buf, length, n) : Status();
    if (st && n != length)
        st = Status(112); // a short write: the disk took no more
    if (!st) {
        (void)f.close();
        writeFault("tcIO.Buff2File", name, "Error WriteFile " + std::string(name) + "|" + errorText(st));
        return 254;
    }
    if (Status closed = f.close(); !closed) {
        writeFault("tcIO.Buff2File", name,
                   "Error WriteFile " + std::string(name) + "|" + errorText(closed));
        return 254;
    }
    return 0;
}

namespace {
int writeQuiet(std::string_view name, const void* buf, std::size_t length, bool dated, int32_t date,
               int32_t time) {
    fs::File f;
    if (!f.open(name, fs::Mode::Create))
        return -1;
    std::size_t n = 0;
    bool ok = !length || (f.write(buf, length, n) && n == length);
    if (dated)
        (void)f.setTimes(date, time); // the content counts; the times are a courtesy
    if (!f.close())
        ok = false;
    return ok ? 1 : 0;
}
} // namespace

int tcIO::mBuff2FileQuiet(std::string_view name, const void* buf, std::size_t length) {
    return writeQuiet(name, buf, length, false, 0, 0);
}

int tcIO::mBuff2FileDated(std::string_view name, const void* buf, std::size_t length, int32_t date,
                          int32_t time) {
    return writeQuiet(name, buf, length, true, date, time);
}

int tcIO::mBuff2FileByBlock(std::string_view name, const void* buf, std::size_t length) {
    fs::File f;
    if (Status st = f.open(name, fs::Mode::Create); !st) {
        writeFault("tcIO.mBuff2FileByBlock", name,
                   "Error CreateFile " + std::string(name) + "|" + errorText(st));
        return -1;
    }
    const char* p = static_cast<const char*>(buf);
    std::size_t left = length;
    while (left > 0) {
        std::size_t n = 0;
        if (Status st = f.write(p, left, n); !st) {
            (void)f.close();
            writeFault("tcIO.mBuff2FileByBlock", name,
                       "Error WriteFile " + std::string(name) + "|" + errorText(st));
            return 254;
        }
        if (n == 0) {
            (void)f.close();
            writeFault("tcIO.mBuff2FileByBlock", name, "written = 0|" + std::string(name));
            return 253;
        }
        p += n;
        left -= n;
    }
    if (Status closed = f.close(); !closed) {
        writeFault("tcIO.mBuff2FileByBlock", name,
                   "Error WriteFile " + std::string(name) + "|" + errorText(closed));
        return 254;
    }
    return 0;
}

fs::File* tcIO::Create_File(std::string_view name) {
    auto* f = new fs::File();
    if (Status st = f->open(name, fs::Mode::Create); !st) {
        delete f;
        writeFault("tcIO.Create_File", name,
                   "Ошибка создания|\"" + std::string(name) + "\"|" + errorText(st));
        return nullptr;
    }
    return f;
}

fs::File* tcIO::Open_File(std::string_view name, bool quiet) {
    auto* f = new fs::File();
    if (Status st = f->open(name, fs::Mode::ReadWrite); !st) {
        delete f;
        if (!quiet)
            fault("Ошибка открытия файла",
                  fs::openFailureWords(name, st) + "||Подробности: tcIO.Open_File|Ошибка открытия:|\"" +
                      std::string(name) + "\"|" + errorText(st));
        return nullptr;
    }
    return f;
}

int tcIO::Write_File(fs::File* handle, const void* buf, std::size_t length) {
    if (!handle)
        return 0;
    std::size_t n = 0;
    return handle->write(buf, length, n) ? static_cast<int>(n) : 0;
}

int tcIO::Close_File(fs::File*& handle) {
    if (handle) {
        (void)handle->close();
        delete handle;
    }
    handle = nullptr;
    return 0;
}

int tcIO::mGetFileSize(std::string_view pattern, int32_t& size, int32_t& time, int32_t& date) {
    size = time = date = 0;
    std::size_t cut = pattern.find_last_of("\\/");
    std::string_view folder =
        cut == std::string_view::npos ? std::string_view() : pattern.substr(0, cut + 1);
    std::string_view mask = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
    if (mask.empty())
        return 0;
    std::vector<fs::Entry> entries;
    if (!fs::list(folder, entries, mask))
        return 0;
    const fs::Entry* one = nullptr;
    int count = 0;
    for (const fs::Entry& e : entries) {
        if (e.info.attrib & (fs::AttrDirectory | fs::AttrSystem))
            continue;
        one = &e;
        ++count;
    }
    if (count == 1) {
        size = static_cast<int32_t>(static_cast<uint32_t>(one->info.size));
        time = one->info.time;
        date = one->info.date;
    } else if (count > 1) {
        message("Размер файла не определен",
                "Размер файла не определен: по имени найден не один файл, а " +
                    std::to_string(count) + ".||Подробности: mGetFileSize() не определен!",
                Icon::None);
    }
    return 0;
}

int tcIO::mSetFileTime(std::string_view name, int32_t date, int32_t time) {
    fs::File* h = Open_File(name, false);
    if (!h)
        return -1;
    mSetFileTimeByHandle(h, date, time);
    Close_File(h);
    return 0;
}

int tcIO::mSetFileTimeByHandle(fs::File* handle, int32_t date, int32_t time) {
    if (handle)
        (void)handle->setTimes(date, time); // returns 0 whatever the system says
    return 0;
}

uint32_t tcIO::mFileCRC32(std::string_view name) {
    std::size_t size = 0;
    char* block = ReadFile(name, size, false);
    if (!block)
        return 0;
    uint32_t crc = Crc32NoFinalXor(block, static_cast<uint32_t>(size));
    mHeapFree(block);
    return crc;
}

} // namespace tq
