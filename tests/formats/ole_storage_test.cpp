// Compound files: our writer against python's reader, our reader against hostile files, and
// the binding's contract (entry points, version, COM initialisation, byte counts).
#include "formats/xls/compound_file.h"
#include "formats/xls/ole_api.h"
#include "formats/xls/tistat.h"
#include "formats/xls/tistorage.h"
#include "formats/xls/tistream.h"
#include "formats/xls/tole.h"
#include "platform/bytes.h"
#include "platform/dyn.h"

#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace tq;

// The bytes depend on n and seed alone, so a test keeps no copy of what it wrote: it calls this
// again with the same pair and compares. A different seed per stream makes a mix-up between two
// streams show.
std::vector<uint8_t> pattern(std::size_t n, unsigned seed) {
    std::vector<uint8_t> v(n);
    std::mt19937 rng(seed);
    for (auto& b : v)
        b = static_cast<uint8_t>(rng());
    return v;
}

// Writes streams of the given sizes through the binding, as the workbook writer does.
void writeDoc(const std::string& path, const std::vector<std::pair<std::string, std::size_t>>& streams) {
    // An ASSERT in this helper returns from the helper alone; the calling test then goes on and
    // stumbles over the missing or incomplete file.
    tOLE ole;
    ASSERT_EQ(ole.Init(), 0);
    ole.SetFileName(path);
    ole::OleStorage* root = nullptr;
    ASSERT_EQ(ole.CreateDocfile(&root), 0);
    tIStorage st;
    ASSERT_EQ(st.Init(root), 0);
    unsigned seed = 1;
    for (const auto& [name, size] : streams) {
        ole::OleStream* s = nullptr;
        ASSERT_EQ(st.CreateStream(name, &s), 0);
        tIStream ws;
        ASSERT_EQ(ws.Init(s), 0);
        // The seed moves on for an empty stream too, so a stream's seed is its place in the list
        // counted from 1. The reading test relies on that to rebuild the data.
        auto data = pattern(size, seed++);
        // In uneven pieces: WRITEPOS must add them up.
        std::size_t done = 0, piece = 1;
        // Pieces grow as 1, 4, 13, 40, 121 and so on, the last one cut to what is left. For 4095
        // bytes seven pieces make 1636 and an eighth of 2459 ends it. Size 0 skips the loop, so
        // that stream is created and committed without a Write.
        while (done < data.size()) {
            uint32_t n = static_cast<uint32_t>(std::min(piece, data.size() - done));
            ASSERT_EQ(ws.Write(data.data() + done, n), 0);
            done += n;
            piece = piece * 3 + 1;
        }
        EXPECT_EQ(ws.WRITEPOS, static_cast<int64_t>(size));
        EXPECT_EQ(ws.Commit(), 0);
    }
    EXPECT_EQ(st.Commit(), 0);
    st.Kill();
    ole.Kill();
}

TEST(OleStorage, StreamsOfEverySizeReadBackByPythonAndByUs) {
    test::TempDir dir;
    std::string path = (dir / "doc.cfb").string();
    // Empty, mini-stream sizes, the cut-off on both sides, and one big enough to need
    // allocation-table sectors beyond the header's 109 (so the DIFAT chain is used).
    std::vector<std::pair<std::string, std::size_t>> streams{
        {"Empty", 0}, {"Tiny", 1}, {"Small", 4095}, {"Cutoff", 4096}, {"Workbook", 100000},
        {"Huge", 8u << 20}};
    // With 512-byte sectors the 8 MiB stream takes 16384 of them. At 128 table entries to a sector
    // that needs 128 allocation-table sectors, more than the 109 the header can list.
    writeDoc(path, streams);

    // Prints name, length and byte sum modulo 65521 for each requested stream; a stream reported
    // as None counts as length 0. The reader's log goes to /dev/null because standard output is
    // compared as a whole.
    std::string script =
        "import sys, random\n"
        "from xlrd import compdoc\n"
        "d = compdoc.CompDoc(open(sys.argv[1],'rb').read(), logfile=open('/dev/null','w'))\n"
        "for name in sys.argv[2:]:\n"
        "    s = d.get_named_stream(name)\n"
        "    print(name, 0 if s is None else len(s), (sum(s) % 65521) if s else 0)\n";
    std::vector<std::string> argv{"/usr/bin/python3", "-c", script, path};
    for (auto& s : streams)
        argv.push_back(s.first);
    auto r = test::run(argv);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string expect;
    unsigned seed = 1;
    // Rebuilds the script's lines from the same seeds, in the order the names were passed. The sum
    // cannot overflow even in 32 bits: 8388608 bytes of 255 give 2139095040.
    for (auto& [name, size] : streams) {
        auto d = pattern(size, seed++);
        unsigned long sum = 0;
        for (uint8_t b : d)
            sum += b;
        expect += name + " " + std::to_string(size) + " " + std::to_string(size ? sum % 65521 : 0) + "\n";
    }
    EXPECT_EQ(r.out, expect);

    // Our reader: enumerate and read every stream back byte-exact.
    tOLE ole;
    ASSERT_EQ(ole.Init(), 0);
    ole.SetFileName(path);
    ole::OleStorage* root = nullptr;
    ASSERT_EQ(ole.OpenStorage(&root), 0);
    tIStorage st;
    ASSERT_EQ(st.Init(root), 0);
    ole::OleEnum* en = nullptr;
    ASSERT_EQ(st.EnumElements(&en), 0);
    tIStat stat;
    ASSERT_EQ(stat.Init(en), 0);
    stat.Reset();
    char name[255];
    int32_t type = 0;
    uint32_t size = 0;
    int found = 0;
    // Next answers 0 while it delivers an element. The read buffer is 10 bytes longer than the
    // stream, so Read has to succeed with a short count, and READPOS has to move by the bytes
    // delivered, not by those requested.
    while (stat.Next(name, sizeof name, type, size) == 0) {
        ++found;
        EXPECT_EQ(type, 2);
        ole::OleStream* s = nullptr;
        ASSERT_EQ(st.OpenStream(name, &s), 0) << name;
        tIStream rs;
        rs.Init(s);
        std::vector<uint8_t> buf(size + 10);
        uint32_t got = 0;
        EXPECT_EQ(rs.Read(buf.data(), static_cast<uint32_t>(buf.size()), &got), 0);
        EXPECT_EQ(got, size);
        EXPECT_EQ(rs.READPOS, static_cast<int64_t>(size));
        buf.resize(got);
        // The seed is looked up by name because the enumeration need not follow the order of
        // creation. Seed 0 is one writeDoc does not use.
        unsigned sd = 0;
        for (std::size_t i = 0; i < streams.size(); ++i)
            if (streams[i].first == name)
                sd = static_cast<unsigned>(i + 1);
        EXPECT_EQ(buf, pattern(size, sd)) << name;
    }
    // Without the count, an enumeration that stopped early would pass, since the loop checks just
    // what it is given.
    EXPECT_EQ(found, 6);
    // At the end of the enumeration Next keeps answering 1.
    EXPECT_EQ(stat.Next(name, sizeof name, type, size), 1);
}

TEST(OleStorage, NestedStoragesAndNamesSurviveARoundTrip) {
    // Entry 0 is the root; type 1 makes a storage and type 2 a stream. Odd i go into the outer
    // storage and even i into the inner one, ten streams in each.
    ole::CompoundFile cf;
    uint32_t sub = cf.addChild(0, u"Подпапка", 1);
    uint32_t deeper = cf.addChild(sub, u"Inner", 1);
    for (int i = 0; i < 20; ++i) {
        uint32_t s = cf.addChild(i % 2 ? sub : deeper, u"s" + std::u16string(i + 1, u'x'), 2);
        // Sizes run from 0 to 13300 in steps of 700, so the 4096 cut-off falls between i = 5
        // (3500) and i = 6 (4200) and both kinds of stream storage are used at both levels.
        cf.entries[s].data = pattern(static_cast<std::size_t>(i) * 700, static_cast<unsigned>(i));
    }
    ole::CompoundFile back;
    ASSERT_EQ(back.parse(cf.serialize()), 0);
    uint32_t bsub = back.findChild(0, u"ПОДПАПКА"); // names match without regard to case
    ASSERT_NE(bsub, ole::kNoEntry);
    uint32_t bdeep = back.findChild(bsub, u"inner");
    ASSERT_NE(bdeep, ole::kNoEntry);
    for (int i = 0; i < 20; ++i) {
        uint32_t s = back.findChild(i % 2 ? bsub : bdeep, u"s" + std::u16string(i + 1, u'x'));
        ASSERT_NE(s, ole::kNoEntry) << i;
        std::vector<uint8_t> d;
        ASSERT_EQ(back.streamData(s, d), 0);
        EXPECT_EQ(d, pattern(static_cast<std::size_t>(i) * 700, static_cast<unsigned>(i)));
    }
}

// A valid file to damage: one mini stream and one regular stream.
std::vector<uint8_t> sampleFile() {
    // 9000 bytes lie above the 4096 cut-off and go into regular sectors; 300 lie below it and go
    // into the mini stream. The damage cases need both chains, and one of them finds the big
    // stream by its size of 9000.
    ole::CompoundFile cf;
    cf.entries[cf.addChild(0, u"Workbook", 2)].data = pattern(9000, 7);
    cf.entries[cf.addChild(0, u"Small", 2)].data = pattern(300, 8);
    return cf.serialize();
}

// Little-endian, as the format stores its numbers. Neither this nor get32 checks the range: off +
// 4 must not pass the end of the vector.
void put32(std::vector<uint8_t>& f, std::size_t off, uint32_t v) {
    tq::storeLe32(&f[off], v);
}
uint32_t get32(const std::vector<uint8_t>& f, std::size_t off) {
    return tq::loadLe32(&f[off]);
}

// Reads every stream; a damaged file must fail cleanly somewhere, never crash or hang.
int32_t oleStorageReadAll(std::vector<uint8_t> bytes) {
    ole::CompoundFile cf;
    if (int32_t rc = cf.parse(std::move(bytes)); rc != 0)
        return rc;
    // Takes streams that parse has hung in the tree; an entry without a parent is passed over. The
    // first non-zero answer, from parse or from a stream, is the result.
    for (uint32_t i = 0; i < cf.entries.size(); ++i)
        if (cf.entries[i].type == 2 && cf.entries[i].parent != ole::kNoEntry) {
            std::vector<uint8_t> d;
            if (int32_t rc = cf.streamData(i, d); rc != 0)
                return rc;
        }
    return 0;
}

TEST(OleStorage, DamagedFilesAreRefusedCleanly) {
    const auto good = sampleFile();
    ASSERT_EQ(oleStorageReadAll(good), 0);
    // Sector n starts at (n + 1) * 512 because the header fills the first 512 bytes: sector 0 is
    // at 512, sector 1 at 1024. The offsets come from the intact file and hold for its copies,
    // which have the same layout.
    const std::size_t fatSector = get32(good, 76);
    const std::size_t fatOff = (fatSector + 1) * 512;
    const std::size_t dirOff = (get32(good, 48) + 1) * 512;

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // The entry for sector n lies at fatOff + 4 * n. Pointing the directory's first sector at
    // itself makes a loop of one; writing 0 into entry 1 sends a chain that runs 0, 1 back to its
    // start. A reader has to notice this instead of following it forever.
    std::vector<Case> cases{
        {"not a compound file", [](auto& f) { f[0] = 'X'; }},
        {"cut inside the header", [](auto& f) { f.resize(300); }},
        {"cut before the data", [](auto& f) { f.resize(1024); }},
        {"bad sector size", [](auto& f) { f[30] = 20; }},
        {"allocation table sector beyond the file", [](auto& f) { put32(f, 76, 99999); }},
        {"more table sectors than the file holds", [](auto& f) { put32(f, 44, 0x7FFFFFFF); }},
        {"directory chain loops", [&](auto& f) { put32(f, fatOff + 4 * get32(f, 48), get32(f, 48)); }},
        {"stream chain loops", [&](auto& f) { put32(f, fatOff + 4 * 1, 0); }},
        {"stream chain leaves the table", [&](auto& f) { put32(f, fatOff + 4 * 1, 0x00FFFFFF); }},
        {"stream larger than its chain", [&](auto& f) {
             // Four 128-byte entries fill one directory sector. The big stream is found by type
             // and size, so its place in the directory does not matter.
             for (int k = 0; k < 4; ++k)
                 if (f[dirOff + 128 * k + 66] == 2 && get32(f, dirOff + 128 * k + 120) == 9000)
                     put32(f, dirOff + 128 * k + 120, 0x7FFFFFF0);
         }},
        {"directory tree points at itself", [&](auto& f) { put32(f, dirOff + 128 + 68, 1); }},
        {"sibling beyond the directory", [&](auto& f) { put32(f, dirOff + 128 + 72, 5000); }},
        {"child that is the root", [&](auto& f) { put32(f, dirOff + 76, 0); }},
        {"oversized name length", [&](auto& f) { f[dirOff + 128 + 64] = 200; }},
        {"mini stream chain loops", [&](auto& f) {
             std::size_t mf = (get32(f, 60) + 1) * 512;
             put32(f, mf + 4 * 1, 0);
         }},
    };
    for (const auto& c : cases) {
        // A fresh copy per case keeps the damages from adding up, so a refusal belongs to the one
        // change named in the message.
        auto f = good;
        c.damage(f);
        EXPECT_NE(oleStorageReadAll(f), 0) << c.what;
    }
    // Random damage: no crash, no hang, whatever the answer.
    std::mt19937 rng(42);
    // The fixed seed gives the same 3000 files on each run, so a failing round can be repeated. A
    // changed byte may get its old value or hit unused space, which is why the answer is not
    // checked.
    for (int round = 0; round < 3000; ++round) {
        auto f = good;
        int flips = 1 + static_cast<int>(rng() % 8);
        for (int k = 0; k < flips; ++k)
            f[rng() % f.size()] = static_cast<uint8_t>(rng());
        // About one round in five is also cut, to any length from 0 to one byte short of the
        // whole, so an empty input can occur too.
        if (rng() % 5 == 0)
            f.resize(rng() % f.size());
        oleStorageReadAll(f);
    }
}

TEST(OleStorage, BindingLoadsChecksAndInitialisesOnce) {
    test::ScriptedUi ui;
    ole::registerOle32();
    // Two bindings on one thread: the second CoInitialize answers 1, which is success.
    tOLE a, b;
    EXPECT_EQ(a.Init(), 0);
    EXPECT_EQ(b.Init(), 0);
    auto* handle = a.DLLHANDLE;
    EXPECT_EQ(a.Init(), 0); // already loaded: nothing happens
    EXPECT_EQ(a.DLLHANDLE, handle);
    EXPECT_EQ(a.DLLNAME.view(), "ole32.dll");

    // A library without CLSIDFromProgID is refused although that entry is never called.
    auto lib = dyn::loadLibrary("ole32.dll");
    // Names and addresses are kept as a list because it serves twice: without CLSIDFromProgID
    // here, and completed with another CoBuildVersion below.
    std::vector<std::pair<std::string, void*>> entries;
    for (const char* n : tOLE::kEntryNames)
        if (std::string_view(n) != "CLSIDFromProgID")
            entries.push_back({n, dyn::getProcAddress(lib, n)});
    dyn::registerStandIn("ole32_partial.dll", entries);
    ui.on("Ошибка библиотеки OLE",
          "В библиотеке ole32_partial.dll нет функции CLSIDFromProgID: действие не "
          "выполнено.||Подробности: Function \"CLSIDFromProgID\"|not found in ole32_partial.dll",
          BtnOk, 1);
    // DLLNAME has to be set before Init, which loads by that name. A missing entry answers -2 and
    // leaves no handle; a wrong version or a library that does not load answers -1.
    tOLE partial;
    partial.DLLNAME = "ole32_partial.dll";
    EXPECT_EQ(partial.Init(), -2);
    EXPECT_EQ(partial.DLLHANDLE, nullptr);

    // A library of another version.
    static auto oldVersion = +[]() -> uint32_t { return 22u << 16; };
    // The version sits in the high 16 bits, so 22u << 16 is read as 22. With the missing name
    // added back, the version is the one thing left to refuse.
    for (auto& e : entries)
        if (e.first == "CoBuildVersion")
            e.second = reinterpret_cast<void*>(oldVersion);
    entries.push_back({"CLSIDFromProgID", dyn::getProcAddress(lib, "CLSIDFromProgID")});
    dyn::registerStandIn("ole32_old.dll", entries);
    dyn::freeLibrary(lib);
    ui.on("Ошибка библиотеки OLE",
          "Библиотека ole32_old.dll версии 22 не подходит, нужна версия 23: действие не "
          "выполнено.||Подробности: Unexpected OLE32 Version 22|Expected 23",
          BtnOk, 1);
    tOLE old;
    old.DLLNAME = "ole32_old.dll";
    EXPECT_EQ(old.Init(), -1);

    ui.on("Ошибка библиотеки OLE",
          "Библиотека nosuch.dll не загружена: действие не выполнено.||Подробности: OLE dll not "
          "loaded|nosuch.dll",
          BtnOk, 1);
    tOLE missing;
    missing.DLLNAME = "nosuch.dll";
    EXPECT_EQ(missing.Init(), -1);
    EXPECT_EQ(ui.boxes().size(), 3u) << ui.transcript();

    // Unbound wrappers refuse.
    tIStream s;
    EXPECT_EQ(s.Write("x", 1), -1);
    EXPECT_EQ(s.Init(nullptr), -1);
    tIStorage st;
    EXPECT_EQ(st.Commit(), -1);
}

// The two paths tell the failures apart: in the first the folder is missing, in the second the
// folder exists and the file does not. The same object serves both, so a failed call must not
// spoil the next.
TEST(OleStorage, CreatingInAMissingFolderFailsAtOnce) {
    test::TempDir dir;
    tOLE ole;
    ASSERT_EQ(ole.Init(), 0);
    ole.SetFileName((dir / "no" / "such" / "book.xls").string());
    ole::OleStorage* root = nullptr;
    EXPECT_EQ(ole.CreateDocfile(&root), ole::kPathNotFound);
    EXPECT_EQ(root, nullptr);
    ole.SetFileName((dir / "absent.xls").string());
    EXPECT_EQ(ole.OpenStorage(&root), ole::kFileNotFound);
}

} // namespace
