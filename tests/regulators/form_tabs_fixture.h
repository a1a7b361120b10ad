// The fixture of the modules' form-run list tests: a form of a type with the steps, its request
// folder, the modules assembled.
#pragma once

#include "exchange/engine/engine_fixture.h"
#include "regulators/modules.h"

namespace tq::test {

namespace sfs = std::filesystem;

struct FormTabsTest : test::EngineFixture {
    std::string win(const sfs::path& p) const { return fs::fromPosix(p.string()); }
    void SetUp() override {
        test::EngineFixture::SetUp();
        // The lists' steps and tabs are the modules' own.
        assembleModules(*exd);
        sfs::create_directories(dir / "req");
    }
    std::unique_ptr<cExdFormRun> open(int32_t lType, const std::vector<ZN_EXDStep>& steps,
                                      int32_t date) {
        int32_t id = addForm(lType, "F", "1", steps);
        ZN_EXDList f;
        exd->journal().mGet_EXDList_rec(f, id);
        f.szFN = win(dir / "req");
        std::string error;
        exd->journal().mPut_EXDList(f, error);
        auto run = std::make_unique<cExdFormRun>(*exd, id, date);
        EXPECT_TRUE(run->mOpen());
        return run;
    }
};

} // namespace tq::test
