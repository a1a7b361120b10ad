// The thin wrappers of streams, storages and enumerators.
#include "formats/xls/tistat.h"
#include "formats/xls/tistorage.h"
#include "formats/xls/tistream.h"


#include "platform/codepage.h"
#include "platform/dyn.h"
#include "platform/fixed_text.h"

#include <algorithm>

namespace tq {

namespace {

// Converts an element name for the library and cuts it to 127 UTF-16 units, which with the
// terminator makes 128. A longer name is shortened without an error, so two names that differ only
// after that point become the same one.
std::u16string storageName(std::string_view name) {
    std::u16string w = cp1251ToUtf16(name);
    if (w.size() > 127)
        w.resize(127);
    return w;
}

} // namespace

// ---- tIStream ----------------------------------------------------------------------------

int tIStream::Init(ole::OleStream* stream) {
    // Tested before Kill, so a null pointer leaves the stream that is already bound in place.
    if (!stream)
        return -1;
    Kill();
    PISTREAM = stream;
    PAISTREAMINIT = 1;
    // The counters belong to one binding and restart with the new stream.
    WRITEPOS = READPOS = 0;
    return 0;
}

int32_t tIStream::Write(const void* buffer, uint32_t count, uint32_t* written) {
    if (!PAISTREAMINIT)
        return -1;
    // Starts at zero so that a call which fails without setting it adds nothing to the counter.
    // The count is added whatever rc says, so a partial transfer is still accounted for.
    uint32_t n = 0;
    int32_t rc = PISTREAM->Write(buffer, count, &n);
    WRITEPOS += n;
    if (written)
        *written = n;
    return rc;
}

int32_t tIStream::Read(void* buffer, uint32_t count, uint32_t* read) {
    if (!PAISTREAMINIT)
        return -1;
    uint32_t n = 0;
    int32_t rc = PISTREAM->Read(buffer, count, &n);
    READPOS += n;
    if (read)
        *read = n;
    return rc;
}

// Moves the library's position but leaves WRITEPOS and READPOS alone: they are running totals, so
// after a seek back they no longer tell where the stream stands.
int32_t tIStream::Seek(int64_t offset, uint32_t origin, uint64_t* newPosition) {
    if (!PAISTREAMINIT)
        return -1;
    return PISTREAM->Seek(offset, origin, newPosition);
}

int32_t tIStream::Commit() { return PAISTREAMINIT ? PISTREAM->Commit(0) : -1; }

// Init and the destructor call this without checking the binding; an unbound wrapper just answers
// -1, and clearing the flag keeps Release from running twice.
int tIStream::Kill() {
    if (!PAISTREAMINIT)
        return -1;
    PISTREAM->Release();
    PISTREAM = nullptr;
    PAISTREAMINIT = 0;
    return 0;
}

// ---- tIStorage ---------------------------------------------------------------------------

int tIStorage::Init(ole::OleStorage* storage) {
    if (!storage)
        return -1;
    Kill();
    PISTORAGE = storage;
    PAISTORAGEINIT = 1;
    return 0;
}

int32_t tIStorage::CreateStream(std::string_view name, ole::OleStream** out) {
    if (!PAISTORAGEINIT)
        return -1;
    // Held in a local so that the buffer behind c_str() lives through the library call.
    std::u16string w = storageName(name);
    return PISTORAGE->CreateStream(w.c_str(),
                                   ole::kModeCreate | ole::kModeShareExclusive | ole::kModeReadWrite,
                                   0, 0, out);
}

int32_t tIStorage::OpenStream(std::string_view name, ole::OleStream** out) {
    if (!PAISTORAGEINIT)
        return -1;
    std::u16string w = storageName(name);
    // The access part of the mode is zero, which is read. Structured storage wants exclusive
    // sharing for elements opened inside a storage.
    return PISTORAGE->OpenStream(w.c_str(), nullptr, ole::kModeShareExclusive, 0, out);
}

int32_t tIStorage::OpenStorage(std::string_view name, ole::OleStorage** out) {
    if (!PAISTORAGEINIT)
        return -1;
    std::u16string w = storageName(name);
    return PISTORAGE->OpenStorage(w.c_str(), nullptr, ole::kModeShareExclusive, nullptr, 0, out);
}

int32_t tIStorage::EnumElements(ole::OleEnum** out) {
    if (!PAISTORAGEINIT)
        return -1;
    return PISTORAGE->EnumElements(0, nullptr, 0, out);
}

int32_t tIStorage::Commit() { return PAISTORAGEINIT ? PISTORAGE->Commit(0) : -1; }

int tIStorage::Kill() {
    if (!PAISTORAGEINIT)
        return -1;
    PISTORAGE->Release();
    PISTORAGE = nullptr;
    PAISTORAGEINIT = 0;
    return 0;
}

// ---- tIStat ------------------------------------------------------------------------------

int tIStat::Init(ole::OleEnum* e) {
    if (!e)
        return -1;
    Kill();
    PISTAT = e;
    PAISTATINIT = 1;
    return 0;
}

int32_t tIStat::Reset() { return PAISTATINIT ? PISTAT->Reset() : -1; }

int32_t tIStat::Next(char* name, std::size_t capacity, int32_t& type, uint32_t& sizeLow) {
    if (!PAISTATINIT)
        return -1;
    uint32_t fetched = 0;
    // Clears what the previous call left, so a null pwcsName below really means this element came
    // without a name.
    STATSTG = ole::StatStg{};
    int32_t rc = PISTAT->Next(1, &STATSTG, &fetched);
    // The end of an enumeration is reported as kFalse, which is not negative, so the fetched count
    // has to be tested as well.
    if (rc < 0 || fetched == 0)
        return 1;
    // Set before the name is checked: a caller that gets -2 still receives the type and size,
    // while after 1 both keep their old values.
    type = static_cast<int32_t>(STATSTG.type);
    sizeLow = STATSTG.cbSizeLow;
    if (!STATSTG.pwcsName)
        return -2;
    std::string n = utf16ToCp1251(STATSTG.pwcsName);
    copyCut(name, capacity, n);
    // The name block belongs to the library's task allocator.
    if (auto lib = dyn::loadLibrary("ole32.dll")) {
        // CoTaskMemFree is not among the slots tOLE resolves, so it is looked up here by name for
        // each element.
        if (auto f = reinterpret_cast<ole::FnCoTaskMemFree>(dyn::getProcAddress(lib, "CoTaskMemFree")))
            f(STATSTG.pwcsName);
        dyn::freeLibrary(lib);
    }
    // STATSTG is a public member that outlives this call, so the freed pointer must not stay in
    // it.
    STATSTG.pwcsName = nullptr;
    return 0;
}

int tIStat::Kill() {
    if (!PAISTATINIT)
        return -1;
    PISTAT->Release();
    PISTAT = nullptr;
    PAISTATINIT = 0;
    return 0;
}

} // namespace tq
