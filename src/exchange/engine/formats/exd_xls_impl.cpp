/*
 * Exports rows the caller holds to a workbook without copying them: a read-only queue view turns
 * each position request of the writer into a call of the caller's accessor. The file name goes
 * through a fixed character buffer and is read back afterwards.
 */
#include "exchange/engine/formats/exd_xls_impl.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_xls.h"
#include "formats/xls/xlrun.h"

#include <cstring>
#include <vector>

namespace tq {

namespace {

// The caller's rows as the workbook writer reads them; the writer never changes them.
class RowsView final : public XlsQueueView {
public:
    // The description and the accessor are kept by reference, so both must outlive the view; here
    // it lives only within one export call.
    RowsView(const RecordDesc& d, std::size_t n, const std::function<const void*(std::size_t)>& at)
        : d_(d), n_(n), at_(at) {}
    const RecordDesc& desc() const override { return d_; }
    std::size_t records() const override { return n_; }
    // Positions run from 1 to n_; 0 or n_ + 1 gives null without calling the accessor.
    const void* get(std::size_t pos) const override {
        return pos >= 1 && pos <= n_ ? at_(pos) : nullptr;
    }
    void* get(std::size_t) override { return nullptr; }
    std::size_t addEmpty() override { return 0; }
    bool del(std::size_t) override { return false; }
    void free() override {}

private:
    const RecordDesc& d_;
    std::size_t n_;
    const std::function<const void*(std::size_t)>& at_;
};

class ExdWorkbooks : public ExdXls {
public:
    int mWriteFromQueue(std::string& fileName, const RecordDesc& desc, std::size_t count,
                        const std::function<const void*(std::size_t)>& at, std::string_view title,
                        int32_t mode) override {
        RowsView rows(desc, count, at);
        std::vector<char> name(256, '\0');
        // At most 255 bytes are copied, so the last byte stays zero and ends the name.
        std::memcpy(name.data(), fileName.data(), std::min(fileName.size(), name.size() - 1));
        // Mode 2 writes without opening the workbook afterwards.
        int32_t rc = xlRun::iWriteFromQueue(&xls_, name.data(), name.size(), rows,
                                            mode == 0 ? 0 : 2, nullptr, "", 0, title);
        fileName.assign(name.data(), strnlen(name.data(), name.size()));
        return rc;
    }

private:
    cXLS xls_;
};

} // namespace

void registerExdXls(cEXD& exd) {
    exd.registerService<ExdXls>([] { return std::make_unique<ExdWorkbooks>(); });
}

} // namespace tq
