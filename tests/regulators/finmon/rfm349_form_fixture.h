// The fixture of the 349-P and 4077-U form tests: a form of either type over its request folder,
// the day folders of the bank's archive, the keys of financial monitoring.
#pragma once

#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_records.h"
#include "platform/picture.h"
#include "regulators/finmon/rfm349_form.h"
#include "regulators/form_tabs_fixture.h"

namespace tq::test {

using modules::finmon::cRfm349FormModel;
using modules::finmon::FsfmFormKind;
using modules::finmon::tqRfm349Row;

// Nine digits, as the file names carry it; tests use another number, 044525999, for a file of a
// different bank.
constexpr const char* kBic = "044525000";

struct Rfm349Form : FormTabsTest {
    void SetUp() override {
        FormTabsTest::SetUp();
        exd->SZKFMPATH = keys("0001ABCDEF");
        exd->SZKFMVDISK = "K:";
        exd->SZKFMCODEBY = "0001ABCDEF";
        // Files are encrypted for this key, which differs from the signing key above; the tests
        // decrypt with this code and two more digits.
        exd->SZKFMCODEFOR = "0002ABCDEF";
        exd->SZKFMCODEASFILE = "0";
        // The root only: the model adds year, month, day and archive name, as in
        // arh\2024\01\16\ARHKRFM_….
        exd->mPutIniValue("szSavePathRFM_349p_to", win(dir / "arh") + "\\");
    }
    int32_t form(const FsfmFormKind& k) {
        ZN_EXDStep files, out;
        files.lStep = k.stepFiles;
        files.szParam1 = "*.xml";
        files.lStatus = 1;
        out.lStep = k.stepOut;
        out.szParam1 = win(dir / "out") + "\\";
        out.lStatus = 1;
        const int32_t id = addForm(k.formType, k.transport, "1", {files, out}, "Отбойки");
        // The stored record is read back first, so that writing it again changes the request
        // folder and leaves its other fields as they were.
        ZN_EXDList f;
        exd->journal().mGet_EXDList_rec(f, id);
        f.szFN = win(dir / "req");
        std::string error;
        exd->journal().mPut_EXDList(f, error);
        // This kind keeps its archives directly under the given folder, without day folders.
        if (k.u4077) {
            EXPECT_EQ(exd->journal().mPutAF(1, id, win(dir / "arh4077"), "ExtSavePathMask"), 0);
        }
        return id;
    }
    // The request folder is read here, so write the files first and build a new model after
    // changing them.
    std::unique_ptr<cRfm349FormModel> model(const FsfmFormKind& k, int32_t id) {
        auto m = std::make_unique<cRfm349FormModel>(*exd, k, id, date);
        EXPECT_TRUE(m->load());
        return m;
    }
    // The pointers lead into the model's rows, and a finished next() empties those: copy any name
    // needed later before calling it.
    static std::vector<const tqRfm349Row*> archives(const cRfm349FormModel& m) {
        std::vector<const tqRfm349Row*> a;
        for (const tqRfm349Row& r : m.rows)
            if (r.LLEVEL == 1)
                a.push_back(&r);
        return a;
    }
    // A receipt on a request, "K" and the request's name (31 characters).
    std::string receipt(int n) {
        // Padding to three digits keeps the length fixed up to 999: n = 1 gives
        // KRFM_044525000_20240115_001.xml.
        char name[64];
        std::snprintf(name, sizeof name, "KRFM_%s_20240115_%03d.xml", kBic, n);
        test::writeFile(dir / "req" / name, "<KVIT><N>" + std::to_string(n) + "</N></KVIT>");
        return name;
    }
    int32_t date = dateFromYmd(2024, 1, 16);
    // The same day as date, in the form archive names use; the two must change together.
    const std::string day = "20240116";
};

} // namespace tq::test
