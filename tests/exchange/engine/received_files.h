// What the intake tests receive: archives made by the arj tool, files signed (and encrypted)
// by the Verba-OW tools with the sender's key, entries of the received-items list as the
// search leaves them before recognition.
#pragma once

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_receipt_queues.h"
#include "platform/queue.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tq::test {

// An archive made by the arj tool in the folder `work` (made when missing): the members are
// added one by one in the given order, packed with `method` ("-m0" stored ... "-m4").
inline std::string arjArchive(const std::filesystem::path& work, const std::string& archive,
                              const std::vector<std::pair<std::string, std::string>>& members,
                              const char* method = "-m1") {
    std::filesystem::create_directories(work);
    for (const auto& [name, bytes] : members) {
        writeFile(work / name, bytes);
        RunResult r = run(
            {"arj", "a", "-e", "-y", method, (work / archive).string(), (work / name).string()});
        EXPECT_EQ(r.exitCode, 0) << r.out;
    }
    return readFile(work / archive);
}

// The file `file` with `body`, signed with the key `signer` of the key base `base` and, when
// `recipient` is given, encrypted for it; its bytes.
inline std::string verbaSigned(const std::filesystem::path& base, const std::filesystem::path& file,
                               const std::string& body, const char* signer,
                               const char* recipient = nullptr) {
    std::filesystem::create_directories(file.parent_path());
    writeFile(file, body);
    EXPECT_EQ(tqtool({"verba-sign", base.string(), signer, file.string()}).exitCode, 0);
    if (recipient) {
        EXPECT_EQ(
            tqtool({"verba-encrypt", base.string(), signer, recipient, file.string()}).exitCode, 0);
    }
    return readFile(file);
}

// A received entry holding `bytes` added to qAr: the entry in the list.
inline QAR& receivedEntry(cEXD& exd, Queue<QAR>& qAr, std::string_view name,
                          const std::string& bytes) {
    QAR e;
    e.NAME = name;
    e.PTR = exd.PCIO->mHeapAlloc(bytes.size() + 1);
    std::memcpy(e.PTR, bytes.data(), bytes.size());
    e.PSTR = e.PTR;
    e.LSIZE = static_cast<int32_t>(bytes.size());
    qAr.add(e);
    return qAr[qAr.records()];
}

// Every regular file below the folder (none when it is missing).
inline std::vector<std::filesystem::path> filesBelow(const std::filesystem::path& p) {
    std::vector<std::filesystem::path> out;
    if (std::filesystem::exists(p))
        for (const auto& e : std::filesystem::recursive_directory_iterator(p))
            if (e.is_regular_file())
                out.push_back(e.path());
    return out;
}

} // namespace tq::test
