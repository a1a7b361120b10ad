// The sent-record windows for a test that asks only some of them: every other answers as a
// window the operator closed at once (0, nothing chosen).
#pragma once

#include "exchange/core/exd_sent_windows.h"

#include <string>
#include <string_view>
#include <vector>

namespace tq::test {

// Answers each window call with a fixed empty result, so a test can derive from it and override
// just the calls it is about. It keeps no state, shows nothing and ignores its arguments, so calls
// may come in any order and any number of times.
struct QuietSentWindows : ExdSentWindows {
    int mSentByForm(cEXD&, int32_t) override { return 0; }
    int mSent(cEXD&, int32_t, std::string_view) override { return 0; }
    int mSent_EI_Window(cEXD&) override { return 0; }
    int mViewSent(cEXD&, int32_t) override { return 0; }
    int mView_GF(cEXD&, int32_t) override { return 0; }
    int32_t mSelectSent(cEXD&, std::string_view, std::string_view, std::string_view) override {
        return 0;
    }
    int mManualAccept(cEXD&, tqSecondReceiptEntry&) override { return 0; }
    // The string and both integers passed by reference stay as the caller set them; code that
    // reads them after the 0 sees its own earlier values.
    int mPrintSetupWindow(std::string_view, std::string&, int32_t&, int32_t&) override {
        return 0;
    }
    int mShowReport(const report::Report&) override { return 0; }
    int mSelectKeyWindow(cEXD&, std::string&, int32_t, int32_t, std::string_view,
                         std::string_view, std::string_view) override {
        return 0;
    }
    int mMailRegRequestWindow(cEXD&, int32_t, std::string_view, std::string_view,
                              std::string_view) override {
        return 0;
    }
    // The empty answer is an empty string here, whatever folders the lists offer.
    std::string mSelectFolderWindow(std::string_view, std::string_view,
                                    const std::vector<std::string>&, const std::vector<int32_t>&,
                                    const std::vector<int32_t>&) override {
        return {};
    }
};

} // namespace tq::test
