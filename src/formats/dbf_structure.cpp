/*
 * Turns the header and field descriptors of a DBF table into a list of display columns.
 * dbfReadStructure loads the header from disk and hands the bytes to dbfBuildStructure, which also
 * works on bytes already in memory. The builder walks the descriptors in order, keeping a running
 * record offset, and picks a picture, width and alignment by type letter. The output queue is
 * emptied before the bytes are looked at, so a result of -1 leaves it empty.
 */
#include "formats/dbf_structure.h"

#include "formats/dbf_file.h"
#include "formats/dbf_format.h"

#include <algorithm>
#include <vector>

namespace tq {

// A letter added here also needs a branch in dbfBuildStructure, or its column gets an empty
// QFORMAT.
bool dbfKnownType(char t) {
    switch (t) {
    case 'C':
    case 'L':
    case 'M':
    case 'D':
    case 'N':
    case 'F':
    case 'I':
    case 'T':
    case '0':
        return true;
    default:
        return false;
    }
}

namespace {

// Widens the field for a separator per three whole digits, plus spare places. Length 16 with 2
// decimals gives 16 + 14/3 + 2 = 22, so "@n-22.2"; length 11 without decimals gives "@n-15".
std::string numericPicture(int len, int dec) {
    int width = dec ? len + (len - dec) / 3 + 2 : len + len / 3 + 1;
    std::string p = "@n-" + std::to_string(width);
    if (dec)
        p += "." + std::to_string(dec);
    return p;
}

} // namespace

int dbfBuildStructure(const unsigned char* bytes, std::size_t size, Queue<tqDBFStruct>& out,
                      bool (*unknown)(void* ctx, const tqDBFStruct& col), void* ctx) {
    out.free();
    if (size < dbf::kHeaderSize)
        return -1;
    dbf::Header h = dbf::parseHeader(bytes);
    tqDBFStruct del;
    del.NN = 0;
    del.NAME = "Deleted";
    del.TYPE = "*";
    del.LENGTH = 1;
    del.OFFSET = 0;
    del.QFORMAT = "@s1";
    del.WIDTH = 10;
    del.ALIGN = "L(2)";
    out.add(del);
    int slots = dbf::slotCount(h);
    // Byte 0 of a record is the deletion mark, so the first field starts at 1.
    int offset = 1, columns = 0;
    for (int s = 0; s < slots; ++s) {
        std::size_t at = dbf::kHeaderSize + std::size_t(s) * dbf::kDescriptorSize;
        // Only descriptors that lie whole inside the header and the data really there.
        if (at + dbf::kDescriptorSize > size ||
            at + dbf::kDescriptorSize > std::size_t(h.headerLength))
            break;
        const unsigned char* d = bytes + at;
        // A control byte or blank in place of a name ends the list, which covers the 0x0D
        // terminator.
        if (d[0] <= 0x20 || d[11] == 0)
            break;
        tqDBFStruct c;
        c.NN = ++columns;
        c.NAME = dbf::fieldName(d);
        char type = char(d[11]);
        c.TYPE = std::string(1, type);
        c.LENGTH = d[16];
        c.P = d[17];
        c.OFFSET = offset;
        c.WIDTH = std::clamp(4 * c.LENGTH + 10, 0, 100000);
        c.ALIGN = "R(2)";
        if (!dbfKnownType(type)) {
            if (unknown && !unknown(ctx, c)) {
                out.free();
                return -1;
            }
            c.QFORMAT = "@s" + std::to_string(c.LENGTH);
            c.ALIGN = "L(2)";
        } else if (type == 'C' || type == 'L' || type == 'M') {
            c.QFORMAT = "@s" + std::to_string(c.LENGTH);
            c.WIDTH = std::clamp(4 * c.LENGTH + 10, 30, 200);
            // Length 48 wants 4 * 48 + 10 = 202, is held at 200 and gets "S(202)@s48"; length 47
            // wants 198 and keeps the plain picture.
            if (c.WIDTH >= 200 && 4 * c.LENGTH + 10 > 200)
                c.QFORMAT =
                    "S(" + std::to_string(4 * c.LENGTH + 10) + ")@s" + std::to_string(c.LENGTH);
            c.ALIGN = "L(2)";
        } else if (type == 'D') {
            c.QFORMAT = "@p####.##.##p";
        } else if (type == 'N' || type == 'F') {
            c.QFORMAT = numericPicture(c.LENGTH, c.P);
        } else if (type == 'I') {
            c.QFORMAT = "@n-11";
        } else if (type == '0') {
            c.QFORMAT = "@n3";
        }
        if (type == 'T') {
            // Day and milliseconds, shown as two columns.
            tqDBFStruct d1 = c, t1 = c;
            d1.NAME = c.NAME.str() + "_d";
            t1.NAME = c.NAME.str() + "_t";
            d1.LENGTH = t1.LENGTH = 4;
            d1.QFORMAT = "@D06.";
            t1.QFORMAT = "@t04.b";
            d1.WIDTH = t1.WIDTH = 40;
            t1.OFFSET = offset + 4;
            // The second half takes its own number, so a "T" field adds two to the result.
            t1.NN = ++columns;
            out.add(d1);
            out.add(t1);
        } else {
            out.add(c);
        }
        offset += d[16];
    }
    return columns;
}

int dbfReadStructure(std::string_view fileName, Queue<tqDBFStruct>& out) {
    dbfio::In in;
    if (!in.open(fileName))
        return -2;
    unsigned char hb[dbf::kHeaderSize];
    if (!in.read(hb, sizeof hb))
        return -3;
    dbf::Header h = dbf::parseHeader(hb);
    // 33 is the fixed 32 bytes plus the terminator. Checking against the file size first keeps a
    // damaged length from sizing the buffer. On -2 and -3 `out` keeps its old content.
    if (h.headerLength < 33 || uint64_t(h.headerLength) > in.size())
        return -3;
    std::vector<unsigned char> head(std::size_t(h.headerLength));
    std::copy_n(hb, sizeof hb, head.begin());
    if (!in.read(head.data() + sizeof hb, head.size() - sizeof hb))
        return -3;
    return dbfBuildStructure(head.data(), head.size(), out, nullptr, nullptr);
}

} // namespace tq
