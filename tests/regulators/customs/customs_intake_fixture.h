// What the customs intake tests share: the engine's journal and Verba-OW keys, the customs key
// folders pointing at the bank's keys, and the files customs (or the office, the department)
// sends: signed by its key, encrypted for the bank when asked, packed by the arj tool.
#pragma once

#include "exchange/engine/engine_fixture.h"
#include "exchange/engine/received_files.h"

namespace tq::test {

struct CustomsIntakeFixture : EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        const std::string bank = keys("0001ABCDEF");
        for (auto [k, v] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"szTransportType", "0"},
                 {"szCryPath", bank},
                 {"szFTSPath", bank},
                 {"szFTSCodeBy", "0001ABCDEF"}})
            exd->mPutIniValue(k, v);
        exd->mInit();
        exd->SZTRANSPORTTYPE = "0";
        exd->SZCRYPATH = bank;
        exd->SZFTSPATH = bank;
        exd->SZFTSCODEBY = "0001ABCDEF";
        exd->SZBANKREGN = "1234";
        exd->SZNUMFIL = "0000";
    }
    std::string signedFile(const std::string& name, const std::string& body, bool encrypt = false) {
        return verbaSigned(dir / "base", dir / "files" / std::to_string(++fileCount) / name, body,
                           "0002ABCDEF01", encrypt ? "0001ABCDEF" : nullptr);
    }
    std::string arj(const std::string& archive,
                    const std::vector<std::pair<std::string, std::string>>& members) {
        return arjArchive(dir / ("arj_" + std::to_string(++fileCount)), archive, members);
    }

    int fileCount = 0;
};

} // namespace tq::test
