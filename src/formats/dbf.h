// cDBF: dBASE-family tables (DBF) read into queues and written from them, with memo files.
//
// The core banking system and the Bank of Russia deliver their reference tables as DBF files
// (the directory of banks, tax offices, country lists); the UFEBS half keeps its ED501
// contact list in one. A table binds to a queue through the queue's record descriptor: by
// position, or by a comma list of DBF field names that bind to the queue's fields 1, 2, 3...
//
// A DBF file comes from outside: every length in it is checked against the bytes that are
// really there before it sizes anything, and a header that announces more records than the
// file holds is refused as a whole (result -3, nothing appended) instead of leaving a
// directory that looks complete and is not.
#pragma once

#include "formats/dbf_windows.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tq {

class cDBF;
class cGRP;
class tcIO;

// The caller's queue as the reader fills it: an entry buffer described by `desc`.
struct DbfQueueSink {
    const RecordDesc* desc = nullptr;
    void* entry = nullptr;
    std::function<void()> clear; // clears the entry buffer
    std::function<void()> add;   // appends the entry buffer to the queue
};

// The caller's queue as the writer walks it.
struct DbfQueueSource {
    const RecordDesc* desc = nullptr;
    std::size_t count = 0;
    std::function<const void*(std::size_t)> at; // entry 1..count
    std::function<bool(const void*)> mark;      // empty: every entry is written
};

class cDBF {
public:
    // Flags of mDBF2Queue.
    static constexpr int kOem2Ansi = 1;     // text fields arrive in CP866
    static constexpr int kUpperNames = 2;   // names compared in upper case
    static constexpr int kCheckType = 0x10; // refuse unknown version bytes
    // Flag of mBrowseDBF: read-only, and loaded at once when a name is given.
    static constexpr int kBrowseReadOnly = 1;
    // Flags of mQueue2DBF.
    static constexpr int kAnsi2Oem = 1;   // text written in CP866
    static constexpr int kLabelNames = 4; // column names from the labels

    cDBF();
    ~cDBF();
    cDBF(const cDBF&) = delete;
    cDBF& operator=(const cDBF&) = delete;

    int mInit();
    int mKill();

    // The record count of a table: 0 and the count; -1 no such file; -2 cannot be opened;
    // -3 the header cannot be read or announces more records than the file holds.
    int mGetRecCount(std::string_view fileName, int32_t& count);

    // Appends one entry per live record. 0; -1/-4 no memory; -2 cannot be opened; -3 the
    // file is damaged or truncated (header, descriptors, records or memo blocks); -5 a listed
    // name is not a field of the file; -9 the queue has no fields; -99 unknown version byte.
    int mDBF2Queue(std::string_view fileName, DbfQueueSink& queue, int flags, int firstField,
                   std::string_view fieldList);

    template <class T>
    int mDBF2Queue(std::string_view fileName, Queue<T>& q, int flags = 0, int firstField = 0,
                   std::string_view fieldList = {}) {
        T rec{};
        DbfQueueSink s{&descriptor<T>(), &rec, [&] { rec = T{}; }, [&] { q.add(rec); }};
        return mDBF2Queue(fileName, s, flags, firstField, fieldList);
    }

    // Writes the queue as a table (and a memo file beside it when a column is "M"), with
    // today's date or `headerDate` (a day number; 0 today) in the header. 0; -1 a file
    // cannot be created; -2 the columns do not fit a DBF record; -3 a write failed; -4 a
    // value does not fit its numeric column (a number is never cut or starred). On every
    // failure the old file, if any, stays as it was.
    int mQueue2DBFEx(std::string_view fileName, const DbfQueueSource& queue, int flags,
                     int32_t headerDate);
    int mQueue2DBF(std::string_view fileName, const DbfQueueSource& queue, int flags) {
        return mQueue2DBFEx(fileName, queue, flags, 0);
    }

    template <class T> static DbfQueueSource source(const Queue<T>& q) {
        return {&descriptor<T>(),
                q.records(),
                [&q](std::size_t i) -> const void* { return q.get(i); },
                {}};
    }
    // Only the entries whose mark member is non-zero.
    template <class T, class M> static DbfQueueSource source(const Queue<T>& q, M T::*mark) {
        DbfQueueSource s = source(q);
        s.mark = [mark](const void* e) { return static_cast<const T*>(e)->*mark != M{}; };
        return s;
    }
    template <class T> int mQueue2DBF(std::string_view fileName, const Queue<T>& q, int flags = 0) {
        return mQueue2DBFEx(fileName, source(q), flags, 0);
    }
    template <class T, class M>
    int mQueue2DBF(std::string_view fileName, const Queue<T>& q, M T::*mark, int flags) {
        return mQueue2DBFEx(fileName, source(q, mark), flags, 0);
    }

    // Opens the browser window on a table and returns when it closes; the name that was
    // loaded is copied back into the caller's variable (cut to its capacity). 0.
    int mBrowseDBF(char* fileName, std::size_t capacity, int flags);
    template <std::size_t N> int mBrowseDBF(cstring<N>& fileName, int flags = 0) {
        return mBrowseDBF(fileName.data(), N, flags);
    }

    cGRP* CGRP = nullptr;
    tcIO* CIO = nullptr;
};

} // namespace tq
