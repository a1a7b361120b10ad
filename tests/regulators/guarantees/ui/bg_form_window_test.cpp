// "Дата отчета": the sending folder's files under their archive, the signing options that
// describe them again, and the run log.
#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ui/qt_text.h"
#include "regulators/guarantees/bg_settings.h"
#include "regulators/guarantees/ui/bg_form_window.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <filesystem>

namespace tq::modules::guarantees {
namespace {

TEST(BgFormWindow, ListsTheFilesAndRedescribesThemOnTheOptions) {
    test::TempDir dir;
    test::ScriptedUi ui;
    cEXD exd;
    exd.SZBANKREGN = "254";
    setBgSavePath(exd, fs::fromPosix(dir.str() + "/arh") + "\\");
    cEXD_BG bg;
    bg.PCEXD = &exd;
    std::filesystem::create_directories(dir.path() / "send");
    std::filesystem::copy_file(TQ_BG_DATA "/guarantee.xml",
                               dir.path() / "send" / "ESBG_0254_20260512_001.xml");
    test::writeFile(dir.path() / "send" / "KEDBG_0254_20260512_001.xml", "x");
    BgForm f;
    f.form.szName = "БГ в ФТС (545П)";
    f.scan.reportDate = dateFromYmd(2026, 5, 12);
    f.scan.pathMask = fs::fromPosix(dir.str() + "/send");
    f.scan.fileMask = "*.xml";
    f.scan.sign = 1;
    tqCertList cert;
    cert.SZNAME = "Иванов";
    cert.LDATE1 = dateFromYmd(2026, 5, 12);
    f.certs.add(cert);
    BgFormWindow w(bg, f);
    // The certificate's validity reads dd.mm.yy; an end of validity not given stays blank.
    EXPECT_EQ(fromQs(w.certs()->model()->index(0, 2).data().toString()), "12.05.26");
    EXPECT_EQ(fromQs(w.certs()->model()->index(0, 3).data().toString()), "");
    w.resize(1000, 600);
    w.grab().save(QString::fromStdString(test::binaryDir() + "/bg_form.png"));
    ASSERT_EQ(f.rows.records(), 3u);
    EXPECT_EQ(f.rows[1].SZDESC.str(), "fts545.001");
    EXPECT_EQ(f.rows[2].SZDESC.str(), "БГ (бум)");
    EXPECT_EQ(w.files()->model()->rowCount(), 1); // the archive, its files below it

    // Paper guarantees not excluded: the guarantee gets its qualified signature.
    QList<QCheckBox*> checks = w.findChildren<QCheckBox*>();
    for (QCheckBox* c : checks)
        if (fromQs(c->text()) == "- бумажные")
            c->setChecked(false);
    EXPECT_EQ(f.rows[2].SZDESC.str(), "БГ + УКЭП");
    EXPECT_GT(w.runLog()->model()->rowCount(), 3);
}

} // namespace
} // namespace tq::modules::guarantees
