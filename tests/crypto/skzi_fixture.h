// A register of cryptographic means in a temporary folder, and workbooks made by gnumeric's
// ssconvert from CSV sheets.
#pragma once

#include "crypto/skzi/skzi_db.h"
#include "platform/fs.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tq::test {

// Writes one CSV file per sheet and merges them into `xls` (Excel 97) with ssconvert.
inline void makeWorkbook(const TempDir& dir, const std::filesystem::path& xls,
                         const std::vector<std::string>& sheets) {
    ASSERT_TRUE(haveProgram("ssconvert")) << "gnumeric's ssconvert is needed";
    std::vector<std::string> argv{"ssconvert", "--merge-to=" + xls.string()};
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        auto csv = dir / ("sheet" + std::to_string(i + 1) + ".csv");
        writeFile(csv, sheets[i]);
        argv.push_back(csv.string());
    }
    if (sheets.size() == 1) // one sheet: a plain conversion
        argv = {"ssconvert", argv[2], xls.string()};
    RunResult r = run(argv);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(std::filesystem::exists(xls));
}

class SkziFixture : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    // A new register object over the same folder (as a new run of the program sees it).
    void fresh() {
        db = std::make_unique<cSKZI_DB>();
        db->SZPATH = fs::fromPosix((dir / "data").string());
        db->SZSECRETSFILE = fs::fromPosix((dir / "TQ_EXD.secrets").string());
        db->mInit();
    }
    std::string dataFolder() const { return (dir / "data").string(); }

    int32_t addProduct(const std::string& name, int32_t flag) {
        ZN_SKZIProduct p;
        p.szName = name;
        p.szPrintStr = name;
        p.lFlag = flag;
        return db->mSaveProduct(p, cSKZI_DB::kInsert);
    }
    int32_t addClient(const std::string& code, int32_t kind, int32_t flag) {
        ZN_SKZIClient c;
        c.szCode = code;
        c.fInOut = kind;
        c.lFlag = flag;
        return db->mSaveClient(c, cSKZI_DB::kInsert);
    }
    int32_t addAct(const std::string& nn, int32_t kind, int32_t client, int32_t product,
                   int32_t date) {
        ZN_SKZIAct a;
        a.szNN = nn;
        a.fInOut = kind;
        a.ID_Client = client;
        a.ID_Product = product;
        a.lDate = date;
        a.lFlag = 1;
        return db->mSaveAct(a, cSKZI_DB::kInsert);
    }

    TempDir dir;
    ScriptedUi ui;
    std::unique_ptr<cSKZI_DB> db;
};

} // namespace tq::test
