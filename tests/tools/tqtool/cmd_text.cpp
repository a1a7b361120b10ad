// Text subcommands: CRC-32 of a file, Base64 and hexadecimal both ways, code-page conversion.
// They run the program's own routines on whole files so that tests can hold them against the
// system's tools (python3 zlib, base64, xxd, iconv).
#include "tool.h"

#include "common/crc32.h"
#include "common/tcio.h"
#include "platform/base64.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

std::string withoutSpace(std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); }),
            s.end());
    return s;
}

// The file is read a megabyte at a time: its size costs no memory.
int crc32(const tqtool::Args& a) {
    bool noFinalXor = !a.empty() && a[0] == "--nofinalxor";
    if (a.size() != (noFinalXor ? 2u : 1u))
        return tqtool::usageError("crc32");
    std::ifstream f(tqtool::hostPath(a.back()), std::ios::binary);
    std::vector<char> buf(1u << 20);
    uint32_t crc = 0;
    while (f) {
        f.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        crc = tq::Crc32Update(crc, buf.data(), static_cast<uint32_t>(f.gcount()));
    }
    if (!f.eof()) {
        std::fprintf(stderr, "crc32: cannot read %s\n", tqtool::shown(a.back()).c_str());
        return 1;
    }
    // The register without its final inversion is the standard CRC inverted.
    std::printf("%08X\n", noFinalXor ? ~crc : crc);
    return 0;
}

// Base64 without line breaks and a final newline; decoding ignores white space.
int b64(const tqtool::Args& a) {
    if (a.size() != 1 || (a[0] != "enc" && a[0] != "dec"))
        return tqtool::usageError("b64");
    tq::tcIO io;
    std::string in = tqtool::readAll(stdin);
    if (a[0] == "enc") {
        std::vector<char> out((in.size() + 2) / 3 * 4 + 1);
        int n = io.mEncodeBase64(in.data(), in.size(), out.data(), out.size());
        tqtool::writeOut(std::string(out.data(), n) + "\n");
        return 0;
    }
    in = withoutSpace(std::move(in));
    // The program's decoder is lenient as its callers need; this command decodes only text
    // that is Base64: alphabet characters, then at most two "=" that complete the last
    // group, and never a lone character in a group (it carries no whole byte).
    std::size_t data = in.find('=') == std::string::npos ? in.size() : in.find('=');
    std::size_t pads = in.size() - data;
    std::string check;
    if (!tq::decodeBase64(in.substr(0, data), check) ||
        in.find_first_not_of('=', data) != std::string::npos || data % 4 == 1 || pads > 2 ||
        (pads && in.size() % 4 != 0)) {
        std::fprintf(stderr, "b64: the input is not Base64\n");
        return 1;
    }
    std::vector<char> out(in.size() / 4 * 3 + 3);
    int n = io.mBase64DecodeBin(in, out.data(), out.size());
    tqtool::writeOut(std::string(out.data(), n));
    return 0;
}

// Upper-case hexadecimal in one line and a final newline; decoding ignores white space.
int hex(const tqtool::Args& a) {
    if (a.size() != 1 || (a[0] != "enc" && a[0] != "dec"))
        return tqtool::usageError("hex");
    tq::tcIO io;
    std::string in = tqtool::readAll(stdin);
    if (a[0] == "enc") {
        // The encoder's text is bounded by its work area: feed it slices that fit.
        constexpr std::size_t kSlice = 2000;
        std::string text;
        char buf[2 * kSlice + 1];
        for (std::size_t at = 0; at < in.size(); at += kSlice) {
            std::size_t n = std::min(kSlice, in.size() - at);
            io.mBin2Hex(in.data() + at, n, buf, sizeof buf, 0, 1);
            text += buf;
        }
        tqtool::writeOut(text + "\n");
        return 0;
    }
    in = withoutSpace(std::move(in));
    // Text that is not hexadecimal is refused before it reaches the program's routine, which
    // warns once per bad character: the first few are named, the rest counted.
    constexpr std::size_t kNamed = 10;
    std::size_t bad = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (std::isxdigit(static_cast<unsigned char>(in[i])))
            continue;
        if (bad++ < kNamed)
            std::fprintf(stderr, "hex: character %zu (0x%02X) is not a hexadecimal digit\n", i + 1,
                         static_cast<unsigned char>(in[i]));
    }
    if (bad) {
        if (bad > kNamed)
            std::fprintf(stderr, "hex: %zu more such characters\n", bad - kNamed);
        return 1;
    }
    std::string out((in.size() + 1) / 2, '\0');
    int n = io.mHexToBin(in, out.data(), out.size(), 1);
    tqtool::writeOut(out.substr(0, n));
    return 0;
}

bool pageByName(const std::string& name, tq::CodePage& page) {
    if (name == "1251")
        page = tq::CodePage::Cp1251;
    else if (name == "866")
        page = tq::CodePage::Cp866;
    else if (name == "utf8" || name == "65001")
        page = tq::CodePage::Utf8;
    else
        return false;
    return true;
}

int cp(const tqtool::Args& a) {
    tq::CodePage from, to;
    if (a.size() != 2 || !pageByName(a[0], from) || !pageByName(a[1], to))
        return tqtool::usageError("cp");
    tqtool::writeOut(tq::convertCodePage(tqtool::readAll(stdin), from, to));
    return 0;
}

tqtool::Register textCmd1{"crc32", "crc32 [--nofinalxor] FILE   (8 upper-case hex digits)", crc32};
tqtool::Register textCmd2{"b64", "b64 enc|dec   (stdin to stdout)", b64};
tqtool::Register textCmd3{"hex", "hex enc|dec   (stdin to stdout)", hex};
tqtool::Register textCmd4{"cp",
                          "cp FROM TO   (1251, 866, utf8; stdin to stdout; unmappable as '?')", cp};

} // namespace
