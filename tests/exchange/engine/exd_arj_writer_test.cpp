// The run's file list archived in memory through the exchange object, read by the arj tool.
#include "exchange/core/exd.h"
#include "exchange/core/exd_arj_writer.h"
#include "exchange/engine/formats/exd_arj_writer_impl.h"
#include "platform/fs.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

// Archives three run files in memory and checks the result three ways: the return code, the
// listing of the arj tool, and the exchange object's log. It then archives an empty list, which
// must fail and leave no archive behind.
TEST(ExdArjWriter, EveryFileWithContentsGoesInAndArjReadsIt) {
    tq::test::TempDir dir;
    tq::test::ScriptedUi ui;
    tq::cEXD exd;
    exd.INIFILE = (dir.path() / "TQ_EXD.ini").string();
    tq::registerExdArjWriter(exd);
    tq::Queue<tq::tqRunFile> list;
    for (auto [name, data, type] : {std::tuple{"a.xml", "<a/>", 1}, std::tuple{"b.xml", "", 0},
                                    std::tuple{"c.xml", "<c/>", 3}}) {
        tq::tqRunFile f;
        f.SZNAME = name;
        f.data = data;
        f.LTYPE = type; // kinds 1 and 3 are archived all the same
        list.add(f);
    }
    std::string archive;
    // The empty b.xml is left out without turning the call into a failure.
    ASSERT_EQ(exd.mArchiveListInMem(list, "RUN.ARJ", archive), 0);
    std::string path = (dir.path() / "run.arj").string();
    ASSERT_TRUE(tq::fs::writeAll(path, archive));
    // Without the tool the listing checks are skipped, while the log check below still runs.
    if (std::filesystem::exists("/usr/bin/arj")) {
        auto r = tq::test::run({"/usr/bin/arj", "l", path});
        EXPECT_NE(r.out.find("a.xml"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("c.xml"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("b.xml"), std::string::npos) << r.out;
    }
    bool logged = false;
    for (const tq::tqLog& l : exd.logLines())
        logged |= l.SZSTR.view().find(" ---> c.xml") == 0;
    EXPECT_TRUE(logged);

    tq::Queue<tq::tqRunFile> empty;
    ui.on("Архив не создан", "", tq::BtnOk);
    // The string still holds the first archive here, so the next check shows that a failed call
    // clears it.
    EXPECT_EQ(exd.mArchiveListInMem(empty, "RUN.ARJ", archive), -2);
    EXPECT_TRUE(archive.empty());
}

} // namespace
