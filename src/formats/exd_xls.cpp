/*
 * Exports the caller's records to an XLS workbook and registers that exporter with the exchange
 * object. mWriteFromQueue wraps the record description, count and accessor in a RecordsView,
 * passes it to xlRun with a copy of the file name, and returns the writer's result code.
 * Registration hands over a factory, so the exporter and its cXLS are built when the factory runs.
 */
#include "formats/exd_xls.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_xls.h"
#include "formats/xls/cxls.h"
#include "formats/xls/xlrun.h"
#include "formats/xls/xls_queue_view.h"

#include <cstring>
#include <vector>

namespace tq {

namespace {

// Records handed over by the caller, read only: the export never changes the list.
class RecordsView final : public XlsQueueView {
public:
    RecordsView(const RecordDesc& desc, std::size_t count, const ExdXls::RecordAt& at)
        : desc_(desc), count_(count), at_(at) {}
    const RecordDesc& desc() const override { return desc_; }
    std::size_t records() const override { return count_; }
    const void* get(std::size_t pos) const override {
        // Positions count from 1: with count_ at 3, positions 1 to 3 reach the accessor, while 0
        // and 4 give nullptr.
        return pos >= 1 && pos <= count_ ? at_(pos) : nullptr;
    }
    void* get(std::size_t) override { return nullptr; }
    std::size_t addEmpty() override { return 0; }
    bool del(std::size_t) override { return false; }
    void free() override {}

private:
    // The description and the accessor are held by reference, so the view must not outlive them.
    const RecordDesc& desc_;
    std::size_t count_;
    const ExdXls::RecordAt& at_;
};

class XlsExports : public ExdXls {
public:
    int mWriteFromQueue(std::string& fileName, const RecordDesc& desc, std::size_t count,
                        const RecordAt& at, std::string_view title) override {
        RecordsView view(desc, count, at);
        std::vector<char> name(256, '\0');
        std::memcpy(name.data(), fileName.data(), std::min(fileName.size(), name.size() - 1));
        const int32_t rc =
            xlRun::iWriteFromQueue(&xls_, name.data(), name.size(), view, 0, nullptr, "", 0, title);
        // The writer gets a writable buffer, so the name it leaves there is handed back to the
        // caller.
        fileName.assign(name.data(), strnlen(name.data(), name.size()));
        return rc;
    }

private:
    cXLS xls_;
};

} // namespace

void registerExdXls(cEXD& exd) {
    exd.registerObject(ExdSlot::XLS, [] { return std::make_unique<XlsExports>(); });
}

} // namespace tq
