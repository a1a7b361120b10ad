/*
 * Adds one file to a zip under a given stored name, with the archive opened, filled and closed
 * within one call; the negative result tells which stage failed.
 */
#include "exchange/engine/formats/exd_zip_impl.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_zip.h"
#include "formats/zip/bszip.h"

namespace tq {

namespace {

class ZipCopies : public ExdZip {
public:
    int mAddFile(std::string_view zipName, std::string_view storedName,
                 std::string_view file) override {
        if (zip_.mInit() != 0)
            return -1;
        // Creation is tried only when opening failed.
        if (zip_.mOpenZipFile(zipName) != 0 && zip_.mCreateNewZip(zipName) != 0)
            return -2;
        int rc = zip_.mOrderFile(file, storedName) == 0 &&
                         zip_.mCompressFiles(zip_.SZTEMPDIR.view(), 2) == 0
                     ? 0
                     : -3;
        // The archive is closed even after a failed add, and a failed close turns success into -3.
        if (zip_.mCloseZipFile() != 0)
            rc = -3;
        return rc;
    }

private:
    cBSZIP zip_;
};

} // namespace

void registerExdZip(cEXD& exd) {
    exd.registerZip([] { return std::make_unique<ZipCopies>(); });
}

} // namespace tq
