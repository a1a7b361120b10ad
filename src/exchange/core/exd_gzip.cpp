// Gzip unpacking. The data is inflated in memory (zlib), never through fixed temporary files,
// and never beyond kGzipMaxSize: a small hostile file cannot cost gigabytes. A file is
// replaced only when its unpacked data is complete: the packed file is first copied to
// path + ".gz", then the unpacked data replaces the file in one atomic write, so a failure at
// any step leaves the original where and as it was.
#include "exchange/core/exd.h"

#include "common/misc.h"
#include "platform/bytes.h"
#include "platform/fs.h"
#include "platform/ui_port.h"

#include <zlib.h>

namespace tq {

namespace {

enum class Inflated { Ok, NotGzip, Damaged, TooLarge };

// Every member of a gzip stream, one after the other, as gzread gives them.
Inflated gunzip(std::string_view in, std::string& out, std::size_t cap) {
    out.clear();
    if (in.size() < 2 || uint8_t(in[0]) != 0x1F || uint8_t(in[1]) != 0x8B)
        return Inflated::NotGzip;
    // The last member's trailer states its unpacked size (modulo 4 GB): what it states is a
    // lower bound of the whole, so a stream that says it is over the cap is refused before a
    // byte is inflated. One that says less is still held to the cap as it is inflated.
    if (in.size() >= 18 && loadLe32(in.data() + in.size() - 4) > cap)
        return Inflated::TooLarge;
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK)
        return Inflated::Damaged;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = uInt(in.size());
    char buf[65536];
    Inflated result = Inflated::Ok;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        int rc = inflate(&z, Z_NO_FLUSH);
        std::size_t got = sizeof buf - z.avail_out;
        if (out.size() + got > cap) {
            result = Inflated::TooLarge;
            break;
        }
        out.append(buf, got);
        if (rc == Z_STREAM_END) {
            // Another member may follow; anything else after the end is damage.
            if (z.avail_in == 0)
                break;
            if (z.avail_in >= 2 && z.next_in[0] == 0x1F && z.next_in[1] == 0x8B) {
                inflateReset(&z);
                continue;
            }
            result = Inflated::Damaged;
            break;
        }
        if (rc != Z_OK || (got == 0 && z.avail_in == 0)) {
            result = Inflated::Damaged; // a bad block, or data that ends inside the stream
            break;
        }
    }
    inflateEnd(&z);
    if (result != Inflated::Ok)
        out.clear();
    return result;
}

} // namespace

int cEXD::mUnGZipBuff(std::string& block, std::size_t cap) {
    mInit();
    std::string out;
    switch (gunzip(block, out, cap)) {
    case Inflated::Ok:
        block.swap(out);
        return 1;
    case Inflated::NotGzip:
        message("Данные GZip не распакованы",
                "Данные не в формате GZip: файл поврежден или не сжат.||Подробности: mUnGZipBuff ошибка открытия: данные не в формате GZip", Icon::Error);
        return -4;
    case Inflated::Damaged:
        message("Данные GZip не распакованы", "Данные GZip повреждены.||Подробности: mUnGZipBuff ошибка чтения: данные GZip повреждены",
                Icon::Error);
        return 0;
    case Inflated::TooLarge:
        message("Данные GZip не распакованы",
                "Распакованные данные больше допустимого.||Подробности: mUnGZipBuff ошибка чтения: "
                "размер распакованных данных больше " +
                    std::to_string(cap) + " байт",
                Icon::Error);
        return 0;
    }
    return 0;
}

int cEXD::mUnGZipFile(std::string_view path, Queue<tqRunMsg>& messages) {
    mInit();
    const std::string file(path), packed = file + ".gz";
    fs::Info info;
    if (!fs::exists(file) || !fs::stat(file, info)) {
        mQLogC(messages, "mUnGZipFile: Файл не найден " + file);
        return -3;
    }
    std::string data, out;
    if (info.size > kGzipMaxSize || !fs::readAll(file, data)) {
        mQLogC(messages, "mUnGZipFile: pcZLibwAPI.mGZRead ошибка чтения " + file);
        return -5;
    }
    switch (gunzip(data, out, kGzipMaxSize)) {
    case Inflated::Ok:
        break;
    case Inflated::NotGzip:
        mQLogC(messages, "mUnGZipFile: pcZLibwAPI.mGZOpen ошибка открытия " + file);
        return -4;
    case Inflated::Damaged:
    case Inflated::TooLarge:
        mQLogC(messages, "mUnGZipFile: pcZLibwAPI.mGZRead ошибка чтения " + file);
        return -5;
    }
    if (Status st = fs::copyFile(file, packed, false); !st) {
        mQLogC(messages, "Модуль pcZLibwApi - ошибка переименования " + file + " в " + packed +
                             " " + cMisc().mGetErrorText(int32_t(st.code())));
        return -7;
    }
    if (Status st = fs::writeAtomic(file, out); !st) {
        (void)fs::removeFile(packed); // the original is still the packed file
        mQLogC(messages, "mUnGZipFile: Ошибка создания выходного файла \"" + file + "\".");
        return -8;
    }
    mQLogC(messages, "GZip-файл успешно разжат " + file);
    return 0;
}

} // namespace tq
