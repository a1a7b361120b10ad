/*
 * Adapts the ARJ code to the exchange object's archive interface, working on archives held in
 * memory. registerExdArjWriter() hands over a factory, and each ArjWriter made by it owns its own
 * cUnArj.
 */
#include "exchange/engine/formats/exd_arj_writer_impl.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_arj_writer.h"
#include "formats/arj/unarj.h"

namespace tq {

namespace {

class ArjWriter : public ExdArjWriter {
public:
    int mInit() override {
        FINIT = 1;
        return arj_.mInit();
    }
    int mWriteStored(std::string_view archiveName, const std::vector<tqGroupMember>& members,
                     std::string& archive) override {
        std::vector<ArjMemberIn> in;
        // Only pointers to the members' bytes are stored, so `members` must stay unchanged until
        // the archive is written.
        for (const tqGroupMember& m : members)
            in.push_back({m.name, m.data.data(), int32_t(m.data.size()), m.date, m.time});
        uint32_t length = 0;
        if (arj_.mARJ_WriteMembers(archiveName, in, archive, length) != 0)
            return -1;
        // The writer reports the archive's length separately; the buffer is cut to it so that its
        // size can be relied on.
        archive.resize(length);
        return 0;
    }
    int mList(const std::string& archive,
              std::vector<std::pair<int, std::string>>& entries) override {
        Queue<qArjList> list;
        int rc = arj_.mARJ_ListBuff(archive.data(), uint32_t(archive.size()), list);
        // Entries are appended, also when rc reports an error, so the caller clears the vector and
        // checks the result.
        for (const qArjList& e : list)
            entries.emplace_back(e.LEVEL, e.SZFN.str());
        return rc;
    }
    int mListMembers(const std::string& archive, std::vector<tqArjMember>& members) override {
        Queue<qArjList> list;
        int rc = arj_.mARJ_ListBuff(archive.data(), uint32_t(archive.size()), list);
        // Only level 2 entries are passed on here, while mList() gives every entry with its level.
        for (const qArjList& e : list)
            if (e.LEVEL == 2)
                members.push_back({e.SZFN.str(), e.ORIGINAL_SIZE, e.DDATE, e.TTIME, e.METHOD,
                                   e.COMPRESSED_SIZE, e.FILE_TYPE, e.SZCRC.str(), e.LDATAOFFSET,
                                   e.SZDESC.str()});
        // Negative codes pass through; any other result becomes 0, unlike in mList().
        return rc < 0 ? rc : 0;
    }

private:
    cUnArj arj_;
};

} // namespace

void registerExdArjWriter(cEXD& exd) {
    exd.registerArjWriter([] { return std::make_unique<ArjWriter>(); });
}

} // namespace tq
