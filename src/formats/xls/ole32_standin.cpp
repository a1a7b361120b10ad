// Our structured-storage library, registered as "ole32.dll": compound files read whole into
// memory (CompoundFile checks every structure) and written whole when committed.
#include "formats/xls/compound_file.h"
#include "formats/xls/ole_api.h"

#include "platform/codepage.h"
#include "platform/dyn.h"
#include "platform/fs.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace tq::ole {

namespace {

// Streams larger than this are refused (a workbook stream is far smaller).
constexpr uint64_t kMaxStreamSize = 0x7FFFFFFF;

// Turns the file layer's Win32 error codes into the status codes of the storage interface. Codes
// outside the list become a write or a read fault, depending on which direction the caller was
// working in.
int32_t statusFromWin32(uint32_t e, bool writing) {
    switch (e) {
    case 0: return kOk;
    case 2: return kFileNotFound;
    case 3: return kPathNotFound;
    case 5: return kAccessDenied;
    case 8: return kInsufficientMemory;
    case 112: return kMediumFull;
    default: return writing ? kWriteFault : kReadFault;
    }
}

// A whole compound file of at most `cap` bytes; 0, or the file layer's error code (8 when the
// file is larger).
uint32_t readWhole(const std::string& path, uint64_t cap, std::vector<uint8_t>& out) {
    out.clear();
    fs::File f;
    if (Status st = f.open(path, fs::Mode::Read); !st)
        return st.code();
    uint64_t size = 0;
    if (Status st = f.size(size); !st)
        return st.code();
    // Checked before the buffer is sized, so an oversized file costs no memory. StgOpenStorage
    // passes the 8 through statusFromWin32, so its caller sees kInsufficientMemory.
    if (size > cap)
        return 8;
    out.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    if (Status st = f.read(out.data(), out.size(), got); !st) {
        out.clear();
        return st.code();
    }
    // A read can deliver fewer bytes than the size asked for earlier; the buffer is cut to what
    // arrived, so the parser never sees the zero filler as file content.
    out.resize(got);
    return 0;
}

// The open file that its Storage, Stream and Enumerator handles share through DocPtr. Handles
// refer to entries by index, not by pointer, because adding an entry can move the whole vector.
// Their methods hold `m` while touching `cf` or `dirty`.
struct Document {
    CompoundFile cf;
    std::string path; // CP1251
    bool writable = false;
    bool dirty = false;
    std::mutex m;

    // Takes no lock itself: Storage::Commit already holds `m`, which is not recursive, and the
    // other callers run while no other handle can reach the document. A document that is read-only
    // or unchanged succeeds without touching the disk.
    int32_t flush() {
        if (!writable || !dirty)
            return kOk;
        std::vector<uint8_t> bytes = cf.serialize();
        // The new file replaces the old one whole, or not at all.
        Status written = fs::writeAtomic(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // After a failed write `dirty` stays set, so a later Commit or the destructor tries again.
        int32_t rc = statusFromWin32(written.code(), true);
        if (rc == kOk)
            dirty = false;
        return rc;
    }
    // Runs when the last handle is released, so changes reach the disk even without a Commit. The
    // status is dropped here; a caller that must know whether the write worked has to call
    // Storage::Commit.
    ~Document() { flush(); }
};
using DocPtr = std::shared_ptr<Document>;

std::string pathFromWide(const char16_t* name) {
    return utf16ToCp1251(name ? std::u16string_view(name) : std::u16string_view());
}

// Applied only when a stream is created; opening just looks the name up. The limit of 31 counts
// UTF-16 units, since a directory entry has room for 32 including the terminating zero.
bool validName(const char16_t* name) {
    if (!name)
        return false;
    std::u16string_view n(name);
    if (n.empty() || n.size() > 31)
        return false;
    for (char16_t c : n)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'!')
            return false;
    return true;
}

// A read and write position over the in-memory data of one entry. Each Stream has its own
// position, but two of them on the same entry see each other's changes at once.
class Stream final : public OleStream {
public:
    Stream(DocPtr doc, uint32_t entry) : doc_(std::move(doc)), entry_(entry) {}

    int32_t Read(void* buffer, uint32_t count, uint32_t* read) override {
        std::lock_guard lock(doc_->m);
        const auto& d = doc_->cf.entries[entry_].data;
        // A read at or past the end gives 0 bytes and still returns kOk, so callers detect the end
        // by the count. With 10 bytes of data, position 8 and count 5, n is 2 and the position
        // moves to 10.
        uint64_t n = pos_ < d.size() ? std::min<uint64_t>(count, d.size() - pos_) : 0;
        if (n && !buffer)
            return kInvalidPointer;
        if (n)
            std::memcpy(buffer, d.data() + pos_, n);
        pos_ += n;
        if (read)
            *read = static_cast<uint32_t>(n);
        return kOk;
    }
    int32_t Write(const void* buffer, uint32_t count, uint32_t* written) override {
        if (written)
            *written = 0;
        std::lock_guard lock(doc_->m);
        if (!doc_->writable)
            return kAccessDenied;
        if (count && !buffer)
            return kInvalidPointer;
        // Both sides are 64-bit, so the sum cannot wrap: the position is at most 0x7FFFFFFF and
        // the count fits in 32 bits.
        if (pos_ + count > kMaxStreamSize)
            return kMediumFull;
        auto& d = doc_->cf.entries[entry_].data;
        auto* p = static_cast<const uint8_t*>(buffer);
        try {
            if (pos_ == d.size()) {
                // Appending, as a writer mostly does: no zero fill of the new bytes first.
                d.insert(d.end(), p, p + count);
            } else {
                // Covers overwriting and writing after a seek past the end, where resize fills the
                // gap with zeros. With 10 bytes of data, position 20 and count 5, the data grows
                // to 25 bytes and bytes 10 to 19 are zero.
                if (pos_ + count > d.size())
                    d.resize(pos_ + count);
                if (count)
                    std::memcpy(d.data() + pos_, p, count);
            }
        } catch (...) {
            // Growing the vector failed before anything was copied, so data, position and `dirty`
            // are as they were before the call.
            return kInsufficientMemory;
        }
        pos_ += count;
        doc_->dirty = true;
        if (written)
            *written = count;
        return kOk;
    }
    int32_t Seek(int64_t offset, uint32_t origin, uint64_t* newPosition) override {
        std::lock_guard lock(doc_->m);
        // Origin 0 counts from the start, 1 from the current position and 2 from the end; any
        // other value gives -1 and is refused below.
        int64_t base = origin == 0 ? 0
                       : origin == 1 ? static_cast<int64_t>(pos_)
                       : origin == 2 ? static_cast<int64_t>(doc_->cf.entries[entry_].data.size())
                                     : -1;
        if (base < 0)
            return kInvalidFunction;
        int64_t p = base + offset;
        // A position beyond the end is allowed, and the data does not grow until a Write. On
        // refusal the old position is kept.
        if (p < 0 || static_cast<uint64_t>(p) > kMaxStreamSize)
            return kInvalidFunction;
        pos_ = static_cast<uint64_t>(p);
        if (newPosition)
            *newPosition = pos_;
        return kOk;
    }
    // Nothing is written here: stream data goes to disk with Storage::Commit or when the
    // document's last handle is released.
    int32_t Commit(uint32_t) override { return kOk; }
    uint32_t Release() override {
        // There is no reference count: a handle has one owner, and its first Release ends it.
        // Dropping `doc_` here may also be what closes and writes the document.
        delete this;
        return 0;
    }

private:
    DocPtr doc_;
    uint32_t entry_;
    uint64_t pos_ = 0;
};

class Enumerator final : public OleEnum {
public:
    Enumerator(DocPtr doc, uint32_t storage) : doc_(std::move(doc)), storage_(storage) {}
    int32_t Next(uint32_t count, StatStg* out, uint32_t* fetched) override {
        if (fetched)
            *fetched = 0;
        if (!out)
            return kInvalidPointer;
        std::lock_guard lock(doc_->m);
        const auto& ch = doc_->cf.entries[storage_].children;
        uint32_t got = 0;
        // The position carries over between calls, so a storage with 5 children read 3 at a time
        // gives 3 with kOk, then 2 with kFalse.
        while (got < count && next_ < ch.size()) {
            const CfbEntry& e = doc_->cf.entries[ch[next_++]];
            StatStg& s = out[got++];
            s = StatStg{};
            // The name is a separate copy that the caller must release with CoTaskMemFree, which
            // calls free and so matches this malloc. If the allocation fails, the element is still
            // returned and counted, with a null name.
            auto* name = static_cast<char16_t*>(std::malloc((e.name.size() + 1) * sizeof(char16_t)));
            if (name) {
                std::memcpy(name, e.name.data(), e.name.size() * sizeof(char16_t));
                name[e.name.size()] = 0;
            }
            s.pwcsName = name;
            s.type = e.type == 2 ? kTypeStream : kTypeStorage;
            // Once a stream is in memory its data vector holds the current length; `size` is the
            // length read from the file.
            uint64_t size = e.inMemory ? e.data.size() : e.size;
            s.cbSizeLow = static_cast<uint32_t>(size);
            s.cbSizeHigh = static_cast<uint32_t>(size >> 32);
        }
        if (fetched)
            *fetched = got;
        return got == count ? kOk : kFalse;
    }
    int32_t Reset() override {
        next_ = 0;
        return kOk;
    }
    uint32_t Release() override {
        delete this;
        return 0;
    }

private:
    DocPtr doc_;
    uint32_t storage_;
    std::size_t next_ = 0;
};

class Storage final : public OleStorage {
public:
    Storage(DocPtr doc, uint32_t entry) : doc_(std::move(doc)), entry_(entry) {}

    int32_t CreateStream(const char16_t* name, uint32_t mode, uint32_t, uint32_t,
                         OleStream** out) override {
        if (!out)
            return kInvalidPointer;
        *out = nullptr;
        if (!validName(name))
            return kInvalidName;
        std::lock_guard lock(doc_->m);
        if (!doc_->writable)
            return kAccessDenied;
        uint32_t e = doc_->cf.findChild(entry_, name);
        if (e != kNoEntry) {
            // Without the create flag an existing element of any type blocks the call. With it a
            // stream is emptied in place and keeps its index, while a storage of that name is
            // never replaced.
            if (!(mode & kModeCreate))
                return kFileAlreadyExists;
            if (doc_->cf.entries[e].type != 2)
                return kAccessDenied;
            doc_->cf.entries[e].data.clear();
            doc_->cf.entries[e].inMemory = true;
        } else {
            e = doc_->cf.addChild(entry_, name, 2);
        }
        // Set even if nothing is written afterwards, because a new or emptied stream already
        // changes the file.
        doc_->dirty = true;
        *out = new Stream(doc_, e);
        return kOk;
    }
    int32_t OpenStream(const char16_t* name, void*, uint32_t, uint32_t, OleStream** out) override {
        if (!out)
            return kInvalidPointer;
        *out = nullptr;
        if (!name)
            return kInvalidName;
        std::lock_guard lock(doc_->m);
        uint32_t e = doc_->cf.findChild(entry_, name);
        if (e == kNoEntry || doc_->cf.entries[e].type != 2)
            return kFileNotFound;
        // Stream works only on the entry's in-memory data, so that must be filled before the
        // handle exists.
        if (int32_t rc = doc_->cf.loadStream(e); rc != kOk)
            return rc;
        *out = new Stream(doc_, e);
        return kOk;
    }
    int32_t OpenStorage(const char16_t* name, OleStorage*, uint32_t, char16_t**, uint32_t,
                        OleStorage** out) override {
        if (!out)
            return kInvalidPointer;
        *out = nullptr;
        if (!name)
            return kInvalidName;
        std::lock_guard lock(doc_->m);
        uint32_t e = doc_->cf.findChild(entry_, name);
        if (e == kNoEntry || doc_->cf.entries[e].type != 1)
            return kFileNotFound;
        *out = new Storage(doc_, e);
        return kOk;
    }
    int32_t EnumElements(uint32_t, void*, uint32_t, OleEnum** out) override {
        if (!out)
            return kInvalidPointer;
        *out = new Enumerator(doc_, entry_);
        return kOk;
    }
    int32_t Commit(uint32_t) override {
        std::lock_guard lock(doc_->m);
        // Writes the whole compound file, even when called on an inner storage.
        return doc_->flush();
    }
    uint32_t Release() override {
        delete this;
        return 0;
    }

private:
    DocPtr doc_;
    uint32_t entry_;
};

thread_local int tComInit = 0;

// Counted per thread: the first call returns kOk, and nested ones return kFalse until matching
// CoUninitialize calls bring the count back to 0.
int32_t CoInitialize(void*) { return tComInit++ == 0 ? kOk : kFalse; }
void CoUninitialize() {
    if (tComInit > 0)
        --tComInit;
}
uint32_t CoBuildVersion() { return 23u << 16; }
int32_t CLSIDFromProgID(const char16_t*, void*) { return kNotImplemented; }
int32_t CLSIDFromString(const char16_t*, void*) { return kNotImplemented; }
void CoTaskMemFree(void* p) { std::free(p); }

int32_t StgCreateDocfile(const char16_t* name, uint32_t mode, uint32_t, OleStorage** out) {
    if (!out)
        return kInvalidPointer;
    *out = nullptr;
    if (!name || !*name)
        return kInvalidName;
    try {
        auto doc = std::make_shared<Document>();
        doc->path = pathFromWide(name);
        doc->writable = true;
        // With the create flag an existing file is replaced by the flush below; without it, the
        // call fails and leaves that file alone.
        if (!(mode & kModeCreate)) {
            if (fs::exists(doc->path))
                return kFileAlreadyExists;
        }
        // The file exists from now on (an empty compound file), so a folder that is missing
        // or not writable shows at once.
        doc->dirty = true;
        if (int32_t rc = doc->flush(); rc != kOk) {
            // The failed flush left `dirty` set, so without this the destructor would try the same
            // write again on return.
            doc->writable = false;
            return rc;
        }
        *out = new Storage(doc, 0);
        return kOk;
    } catch (...) {
        return kInsufficientMemory;
    }
}

int32_t StgOpenStorage(const char16_t* name, OleStorage*, uint32_t mode, char16_t**, uint32_t,
                       OleStorage** out) {
    if (!out)
        return kInvalidPointer;
    *out = nullptr;
    if (!name || !*name)
        return kInvalidName;
    try {
        auto doc = std::make_shared<Document>();
        doc->path = pathFromWide(name);
        // The low two bits of the mode hold the access: 0 is read-only, and anything else allows
        // writing.
        doc->writable = (mode & 3) != 0;
        std::vector<uint8_t> bytes;
        if (uint32_t e = readWhole(doc->path, kMaxCompoundFileSize, bytes); e != 0)
            return statusFromWin32(e, false);
        // `dirty` is still false here, so a file that is refused, or opened and never changed, is
        // not rewritten when the document goes away.
        if (int32_t rc = doc->cf.parse(std::move(bytes)); rc != kOk)
            return rc;
        *out = new Storage(doc, 0);
        return kOk;
    } catch (...) {
        return kInsufficientMemory;
    }
}

} // namespace

void registerOle32() {
    static std::once_flag once;
    // Repeated calls, from whichever thread, register the table once.
    std::call_once(once, [] {
        dyn::registerStandIn("ole32.dll", {dyn::standInEntry("CoInitialize", CoInitialize),
                                           dyn::standInEntry("CoUninitialize", CoUninitialize),
                                           dyn::standInEntry("StgOpenStorage", StgOpenStorage),
                                           dyn::standInEntry("StgCreateDocfile", StgCreateDocfile),
                                           dyn::standInEntry("CLSIDFromProgID", CLSIDFromProgID),
                                           dyn::standInEntry("CLSIDFromString", CLSIDFromString),
                                           dyn::standInEntry("CoBuildVersion", CoBuildVersion),
                                           dyn::standInEntry("CoTaskMemFree", CoTaskMemFree)});
    });
}

} // namespace tq::ole
