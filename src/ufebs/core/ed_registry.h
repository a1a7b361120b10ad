// EdRegistry: the operations of every ED type, found by element name or number.
//
// A type registers its record's table and the slots it has filled: read, write, load into the
// day list, release, default file name, view (modes 0-3), view by reference and print. A slot
// not filled yet answers UFEBS_NOT_AVAILABLE, never success. The view slot of a type without a
// window of its own falls back to the generic view (ed_view.h).
//
// Types are listed in a stable order (by number, then name), which is the order of the day's
// per-type lists, of clearing the day and of the per-type counts.
#pragma once

#include "platform/not_available.h"
#include "ufebs/core/ed_table.h"
#include "ufebs/core/ed_view.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;
class tqXML;

// The result of an operation whose slot nothing has filled.
inline constexpr int UFEBS_NOT_AVAILABLE = kNotAvailable;

// A record of any registered type.
struct EdAny;

// The day's list of one type: records in arrival order.
class EdDayList {
public:
    virtual ~EdDayList() = default;
    virtual std::size_t records() const = 0;
    virtual void* at(std::size_t pos) = 0; // 1-based
    virtual const void* at(std::size_t pos) const = 0;
    virtual std::size_t add(const void* rec) = 0;
    virtual void free() = 0;
    // Removes every record read from the file with this identifier; returns how many.
    virtual std::size_t removeByFile(int32_t fileId) = 0;
};

struct EdType {
    using ReadFn =
        std::function<int(cUFEBC&, void* rec, tqXML& q, std::size_t& pos, int32_t fileId)>;
    using WriteFn = std::function<int(cUFEBC&, const void* rec, std::string& out, int level)>;
    using LoadFn = std::function<int(cUFEBC&, const void* rec, int32_t fileId, int flag)>;
    using ReleaseFn = std::function<int(void* rec)>;
    using NameFn = std::function<std::string(cUFEBC&, const EdType&, const void* rec)>;
    using ViewFn = std::function<int(cUFEBC&, void* rec, int mode)>;
    using ByRefFn = std::function<int(cUFEBC&, std::string_view author, int32_t date, int32_t no)>;
    using PrintFn = std::function<int(cUFEBC&, const void* rec)>;
    // The protection code of a record: the builder stores it in the record's SigValue (1
    // written, 0 failed, -1 the transport-server client did not start); the check verifies it
    // (1 valid).
    using ZkFn = std::function<int(cUFEBC&, void* rec)>;

    std::string name; // "ED101"
    int number = 0;   // 101; 0 for the packets
    const EdTable* table = nullptr;
    std::shared_ptr<void> (*make)() = nullptr; // a cleared record
    std::unique_ptr<EdDayList> (*makeDayList)(const EdType&) = nullptr;
    ReadFn read;
    WriteFn write;
    LoadFn load;
    ReleaseFn release;
    NameFn defaultFileName;
    ViewFn view;
    ByRefFn viewByRef;
    PrintFn print;
    ZkFn createZK;
    ZkFn checkZK;

    // Where the message's key and file position stand in the record (-1 when absent).
    long offEDNo = -1, offEDDate = -1, offEDAuthor = -1, offFileId = -1;

    // The filled slots as text ("read write view"), for listings.
    std::string slotNames() const;
};

struct EdAny {
    const EdType* type = nullptr;
    std::shared_ptr<void> rec;
    explicit operator bool() const { return type && rec; }
};

class EdRegistry {
public:
    // Registers or replaces a type (by name); the key offsets are taken from its table.
    void add(EdType t);
    const EdType* find(std::string_view name) const;
    const EdType* find(int number) const;
    // Every type in the stable order.
    const std::vector<std::unique_ptr<EdType>>& types() const { return types_; }
    // A view window for a type, bound by a UI library (replaces the generic view for it).
    bool bindView(std::string_view name, EdType::ViewFn view);

    // ---- Slot calls: UFEBS_NOT_AVAILABLE when the slot is empty -----------------------------
    EdAny make(std::string_view name) const;
    int read(cUFEBC& u, const EdAny& a, tqXML& q, std::size_t& pos, int32_t fileId) const;
    int write(cUFEBC& u, const EdAny& a, std::string& out, int level) const;
    int load(cUFEBC& u, const EdAny& a, int32_t fileId, int flag) const;
    int release(const EdAny& a) const;
    int view(cUFEBC& u, const EdAny& a, int mode) const;
    int viewByRef(cUFEBC& u, std::string_view type, std::string_view author, int32_t date,
                  int32_t no) const;
    int print(cUFEBC& u, const EdAny& a) const;
    // The default file name, "" when the slot is empty.
    std::string defaultFileName(cUFEBC& u, const EdAny& a) const;

private:
    std::vector<std::unique_ptr<EdType>> types_;
};

// The one registry of the program.
EdRegistry& edRegistry();

// Fills the make and day-list slots and the table for a record type.
template <class T> class EdDayListOf;
template <class T> EdType edTypeOf(std::string name, int number, const EdTable& table);

// ---- Key of a record of a registered type -------------------------------------------------
int32_t edNo(const EdType& t, const void* rec);
int32_t edDate(const EdType& t, const void* rec);
std::string_view edAuthor(const EdType& t, const void* rec);
int32_t edFileId(const EdType& t, const void* rec);

template <class T> class EdDayListOf : public EdDayList {
public:
    explicit EdDayListOf(const EdType& t) : type_(&t) {}
    std::size_t records() const override { return items.size(); }
    void* at(std::size_t pos) override {
        return pos >= 1 && pos <= items.size() ? &items[pos - 1] : nullptr;
    }
    const void* at(std::size_t pos) const override {
        return pos >= 1 && pos <= items.size() ? &items[pos - 1] : nullptr;
    }
    std::size_t add(const void* rec) override {
        items.push_back(*static_cast<const T*>(rec));
        return items.size();
    }
    void free() override { items.clear(); }
    std::size_t removeByFile(int32_t fileId) override {
        const std::size_t before = items.size();
        std::erase_if(items, [&](const T& r) { return edFileId(*type_, &r) == fileId; });
        return before - items.size();
    }
    std::vector<T> items;

private:
    const EdType* type_;
};

template <class T> EdType edTypeOf(std::string name, int number, const EdTable& table) {
    EdType t;
    t.name = std::move(name);
    t.number = number;
    t.table = &table;
    t.make = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    t.makeDayList = [](const EdType& ty) -> std::unique_ptr<EdDayList> {
        return std::make_unique<EdDayListOf<T>>(ty);
    };
    t.defaultFileName = &edDefaultFileName;
    return t;
}

} // namespace tq
