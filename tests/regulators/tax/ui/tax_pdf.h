// A report of the page model saved as PDF and read back by pdftotext (UTF-8, layout kept).
#pragma once

#include "platform/fs.h"
#include "platform/ui/report_render.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tq::test {

inline std::string pdfText(const report::Report& r, const std::filesystem::path& folder) {
    const std::string pdf = (folder / "print.pdf").string();
    EXPECT_TRUE(kit::savePdf(r, fs::fromPosix(pdf)));
    RunResult t = run({"pdftotext", "-layout", pdf, "-"});
    EXPECT_EQ(t.exitCode, 0) << t.err;
    return t.out;
}

} // namespace tq::test
