// The automatic-send scan (it only lists what each marked form would send) and the zip copy
// of a received file.
#include "exchange/core/exd.h"

#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_zip.h"
#include "platform/fs.h"
#include "platform/text_trim.h"

namespace tq {

int cEXD::mAutoSendScan(const Queue<ZN_EXDList>& forms, std::vector<std::string>* found) {
    for (const ZN_EXDList& f : forms) {
        if (!(f.lFlag & 2))
            continue;
        std::string mask;
        if (journal().mGetAF(1, f.ID, mask, "FNMaskAuto") != 0 || mask.empty())
            continue;
        std::size_t cut = mask.rfind('\\');
        std::string folder = cut == std::string::npos ? std::string() : mask.substr(0, cut + 1);
        std::vector<fs::Entry> entries;
        if (!fs::list(folder.empty() ? std::string(".") : folder, entries,
                      cut == std::string::npos ? mask : mask.substr(cut + 1)))
            continue;
        if (found)
            for (const fs::Entry& e : entries)
                found->push_back(folder + std::string(trimRight(e.name)));
    }
    return 0;
}

int cEXD::mAddFileToZip(std::string_view zipName, std::string_view storedName,
                        std::string_view file) {
    mInit();
    auto cut = [](std::string_view s) {
        s = trimRight(s);
        return std::string(s.substr(0, std::min<std::size_t>(s.size(), 254)));
    };
    const std::string zip = cut(zipName), stored = cut(storedName), path = cut(file);
    if (!PCZIP && makeZip_) {
        PCZIP = makeZip_().release();
        if (PCZIP) {
            PCZIP->PCEXD = this;
            (void)PCZIP->mInit();
        }
    }
    if (!PCZIP)
        return 0;
    int rc = PCZIP->mAddFile(zip, stored, path);
    if (rc == -1)
        return 0;
    if (rc == -2) {
        mLog("ZIP Файл " + zip + " не создан", 1);
        return 0;
    }
    mLog("ZIP Файл " + zip, 1);
    if (rc != 0) {
        // The copy is missing from the archive: said, and not counted as kept.
        mLog("ZIP Файл " + zip + ": файл " + path + " не добавлен", 2);
        return 0;
    }
    return 1;
}

void cEXD::registerZip(std::function<std::unique_ptr<ExdZip>()> make) {
    makeZip_ = std::move(make);
}

std::unique_ptr<ExdIntakeService> cEXD::newIntake() {
    return makeIntake_ ? makeIntake_(*this) : nullptr;
}

void cEXD::registerIntake(std::function<std::unique_ptr<ExdIntakeService>(cEXD&)> make) {
    makeIntake_ = std::move(make);
}

} // namespace tq
