// ExdArjWriter: the stored ARJ archives in memory that the exchange core builds, and their
// listing. The data-files subsystem registers an implementation; without one no archive is
// built.
#pragma once

#include "exchange/core/exd_object.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tq {

struct tqGroupMember;

// One member of an archive as its header gives it.
struct tqArjMember {
    std::string name;
    uint32_t size = 0; // before packing
    int32_t date = 0;
    int32_t time = 0;
    int32_t method = 0;
    uint32_t packed = 0;
    int32_t fileType = 0;
    std::string crc;     // the stored CRC-32, eight hexadecimal digits
    uint32_t offset = 0; // of the packed data in the archive
    std::string comment;
};

class ExdArjWriter : public ExdObject {
public:
    // A stored archive of the members: 0, or a negative failure.
    virtual int mWriteStored(std::string_view /*archiveName*/,
                             const std::vector<tqGroupMember>& /*members*/,
                             std::string& /*archive*/) {
        return EXD_NOT_AVAILABLE;
    }
    // The archive's entries: (1 or -1 the archive itself, 2 a member; name).
    virtual int mList(const std::string& /*archive*/,
                      std::vector<std::pair<int, std::string>>& /*entries*/) {
        return EXD_NOT_AVAILABLE;
    }
    // The members of an archive with their sizes, dates and times: 0, or a negative failure
    // (the archive unreadable; members read before it stay listed).
    virtual int mListMembers(const std::string& /*archive*/,
                             std::vector<tqArjMember>& /*members*/) {
        return EXD_NOT_AVAILABLE;
    }
};

} // namespace tq
