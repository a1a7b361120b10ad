// The engine's hooks reach a module's handler through the registry alone: the close of a Bank
// of Russia report's run wraps its XML version into a transport container made by the module,
// and the Transfer step's "ПС и ВБК" header names the module's KFB file and volumes. Without the
// module both answer as before: a trace line, no container, no header.
#include "exchange/engine/engine_fixture.h"
#include "exchange/module/test_module_hooks.h"

#include "common/files_queue.h"
#include "exchange/core/exd_finmon.h"
#include "exchange/core/exd_list.h"
#include "exchange/core/exd_mpso.h"
#include "exchange/engine/form/form_run.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace tq::test {
namespace {

namespace sfs = std::filesystem;

// A report of form 101 whose SOD_ form names the XML version's unique identifier (13th value).
const std::string kReport =
    std::string("BEGIN_REPORT 1\r\n") + EngineFixture::kReport101Keys +
    "BEGIN_FORM SOD_101 1\r\n"
    "\"0409101\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"oes-77\"\r\n"
    "END_FORM SOD_101\r\n"
    "END_REPORT 12345\r\n";

struct ModuleHooks : EngineFixture {
    std::shared_ptr<TestModuleLog> log = std::make_shared<TestModuleLog>();
    const int32_t date = dateFromYmd(2024, 3, 5);

    void plugIn() {
        ExdModule m = testModule(log);
        addTestHooks(m, log);
        exd->registerModule(std::move(m));
    }
    std::string p(const TempDir& d) const { return fs::fromPosix(d.str()); }

    // A form of type 1: load the report, write it, show the control sum (which finds the XML
    // version beside the report), close.
    int32_t reportForm() {
        sfs::create_directories(dir / "rep");
        writeFile(dir / "rep" / "f101.txt", kReport);
        writeFile(dir / "rep" / "f101.xml",
                  "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Отчет "
                  "УникИдОЭС=\"oes-77\"><КодФормы>0409101</КодФормы></Отчет>\r\n");
        writeFile(dir / "rep" / "other.xml", "<Отчет УникИдОЭС=\"oes-78\"/>");
        return addForm(1, "K1X", "101",
                       {step(1, "~path~\\rep\\f101.txt", "mf"),
                        step(4, "~path~\\out\\f101.out", "mf", "1"), step(22, "", "mf"),
                        step(35, "")},
                       "Форма 101");
    }
};

// The close of the run: no module traces what it did before; with the module the container
// goes into the file the write step names (mode 1) or into the territorial folder (mode 0, the
// test-processing mailbox for the call only), and its identifier is bound to the sent record.
TEST_F(ModuleHooks, TheCloseOfAReportRunWrapsItsXmlVersionThroughTheModule) {
    const std::string source = p(dir) + "\\rep\\f101.xml";
    const std::string target = p(dir) + "\\out\\f101.out_xml";
    const std::string tu = p(dir) + "\\tu";
    struct Case {
        bool module;
        int32_t status;
        int32_t tpsod;
        std::string traced;
        std::string made; // the module's record of the call; empty: none
        sfs::path written;
    } cases[] = {
        {false, 1, 0, "XML отчет " + source + " НЕ записан: модуль транспортных контейнеров не подключен",
         "", {}},
        {true, 1, 0, "XML отчет " + source + " записан в " + target,
         "container 1 " + source + " -> " + target + " []", dir / "out" / "f101.out_xml"},
        {true, 0, 1, "XML отчет " + source + " в " + tu,
         "container 0 " + source + " -> " + tu + " [tpsod@]", dir / "tu" / "tpsod@TK.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.module) + " " + std::to_string(c.status));
        if (c.module)
            plugIn();
        sfs::create_directories(dir / "tu");
        exd->FEXD_XML_STATUS = c.status;
        exd->FEXD_XML_ADD_TPSOD = c.tpsod;
        exd->SZEXD_XML_SZPATHTOTU = tu;
        ExdMpso* mpso = exd->modules().handler<ExdMpso>();
        if (mpso)
            mpso->SZMAILBOX = "";
        log->events.clear();
        sfs::remove(dir / "out" / "f101.out");
        const int32_t id = reportForm();
        Queue<tqRunMsg> trace;
        ASSERT_EQ(FormRunner::mRunFormAuto(*exd, id, date, &trace), 0)
            << shown(trace) << ui.transcript();
        const std::string t = traceText(trace);
        EXPECT_NE(t.find(c.traced + "\n"), std::string::npos) << shown(trace);
        const int32_t sent = exd->journal().mFind_EXDSent("0409101", 12345, "20240305101010",
                                                          "20240301", "1234");
        ASSERT_GT(sent, 0) << shown(trace);
        if (c.made.empty()) {
            EXPECT_TRUE(log->events.empty());
            EXPECT_FALSE(sfs::exists(dir / "out" / "f101.out_xml"));
        } else {
            EXPECT_EQ(log->events, std::vector<std::string>{c.made});
            EXPECT_TRUE(sfs::exists(c.written)) << shown(trace);
            // The mailbox is the module's as it was before the call.
            EXPECT_EQ(mpso->SZMAILBOX, "");
            // The sent record of the run carries the container's identifier.
            EXPECT_EQ(exd->journal().mSent_EI_Get_ID_Sent(
                          3, kTestContainerId + std::to_string(c.status)),
                      sent);
            sfs::remove(c.written);
        }
        exd->journal().mDeleteSentWithKVT(sent);
    }
}

// Several XML versions of the report: one container each, named after the write step's file,
// the report's form code and "_xml"; a form code that would change the path is left out.
TEST_F(ModuleHooks, SeveralXmlVersionsGetAContainerEach) {
    plugIn();
    exd->FEXD_XML_STATUS = 1;
    const int32_t id = reportForm();
    writeFile(dir / "rep" / "f101b.xml",
              "<Отчет УникИдОЭС=\"oes-77\"><КодФормы>0409102</КодФормы></Отчет>");
    writeFile(dir / "rep" / "f101c.xml",
              "<Отчет УникИдОЭС=\"oes-77\"><КодФормы>\\..\\~path~</КодФормы></Отчет>");
    // The reporting format's own form: the code an attribute of the root, the file longer
    // than the head that is read.
    writeFile(dir / "rep" / "f101d.xml",
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Ф0409103 "
              "xmlns=\"urn:cbr-ru:rep0409103:v1\" КодФормы=\"0409103\" УникИдОЭС=\"oes-77\">" +
                  std::string(600, ' ') + "<Раздел1/></Ф0409103>");
    Queue<tqRunMsg> trace;
    ASSERT_EQ(FormRunner::mRunFormAuto(*exd, id, date, &trace), 0) << shown(trace);
    EXPECT_NE(traceText(trace).find("специальная обработка records(qListXMLReport) = 4"),
              std::string::npos)
        << shown(trace);
    for (const char* made :
         {"f101.out0409101_xml", "f101.out0409102_xml", "f101.out0409103_xml", "f101.out_xml"})
        EXPECT_TRUE(sfs::exists(dir / "out" / made)) << made << "\n" << shown(trace);
    EXPECT_EQ(log->events.size(), 4u);
}

// A report whose text version carries no keys takes them from its XML version's header, and
// its sent record is bound by them.
TEST_F(ModuleHooks, ReportKeysComeFromTheXmlVersionWhenTheTextHasNone) {
    plugIn();
    exd->FEXD_XML_STATUS = 1;
    sfs::create_directories(dir / "rep");
    writeFile(dir / "rep" / "f101.txt",
              "BEGIN_REPORT 1\r\nBEGIN_FORM SOD_101 1\r\n"
              "\"0409101\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"oes-77\"\r\n"
              "END_FORM SOD_101\r\nEND_REPORT 12345\r\n");
    writeFile(dir / "rep" / "f101.xml",
              "<Отчет УникИдОЭС=\"oes-77\"><Составитель КодОрг=\"1234\"/></Отчет>");
    const int32_t id = addForm(1, "K1X", "101",
                               {step(1, "~path~\\rep\\f101.txt", "mf"), step(22, "", "mf"),
                                step(4, "~path~\\out\\f101.out", "mf", "1"), step(35, "")},
                               "Форма 101");
    Queue<tqRunMsg> trace;
    ASSERT_EQ(FormRunner::mRunFormAuto(*exd, id, date, &trace), 0) << shown(trace);
    EXPECT_EQ(log->events.front(), "keys f101.xml");
    EXPECT_GT(exd->journal().mFind_EXDSent("0409101", 12345, "20240305101010", "20240301", "1234"),
              0)
        << shown(trace);
}

// In the XML-only period a report with its electronic copy (form type 11) shows the
// attachments of its XML version in place of the archive list; before that period, and for
// other form types, it does not.
TEST_F(ModuleHooks, OnlyTheXmlVersionGoingItsAttachmentsAreListed) {
    plugIn();
    reportForm();
    struct Case {
        int32_t type;
        int32_t from; // the form's first XML-only day
        bool listed;
    } cases[] = {{11, date, true}, {11, date + 1, false}, {11, 0, false}, {1, date, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.from));
        log->events.clear();
        const int32_t id = addForm(c.type, "K1X", "101",
                                   {step(1, "~path~\\rep\\f101.txt", "mf"), step(22, "", "mf"),
                                    step(35, "")},
                                   "Форма 101");
        cExdFormRun run(*exd, id, date);
        ASSERT_TRUE(run.mOpen());
        run.form.lDate1 = c.from;
        run.mRunSteps();
        ASSERT_EQ(run.state(), cExdFormRun::State::Paused) << shown(run.trace);
        EXPECT_EQ(run.attachmentsShown, c.listed);
        if (c.listed) {
            ASSERT_EQ(run.QFORMATTACH.records(), 2u);
            EXPECT_EQ(run.QFORMATTACH[1].NAME.view().substr(0, 5), "a.pdf");
            EXPECT_EQ(log->events, std::vector<std::string>{"attachments f101.xml"});
        } else {
            EXPECT_TRUE(run.QFORMATTACH.empty());
        }
        run.mClose();
    }
}

// A KOH form's XML file named "634..." is its XML version without the identifier; another
// form's is not.
TEST_F(ModuleHooks, AKohFormTakesItsXmlFilesNamed634) {
    plugIn();
    exd->FEXD_XML_STATUS = 1;
    sfs::create_directories(dir / "rep");
    writeFile(dir / "rep" / "f101.txt", kReport);
    writeFile(dir / "rep" / "f101.xml", "<Отчет УникИдОЭС=\"oes-77\"/>");
    writeFile(dir / "rep" / "634001.xml", "<Отчет УникИдОЭС=\"oes-99\"/>");
    for (const char* code : {"KOH1", "K1X"}) {
        SCOPED_TRACE(code);
        sfs::remove(dir / "out" / "f101.out");
        const int32_t id = addForm(1, code, "101",
                                   {step(1, "~path~\\rep\\f101.txt", "mf"),
                                    step(4, "~path~\\out\\f101.out", "mf", "1"),
                                    step(22, "", "mf"), step(35, "")},
                                   "Форма 101");
        Queue<tqRunMsg> trace;
        ASSERT_EQ(FormRunner::mRunFormAuto(*exd, id, date, &trace), 0) << shown(trace);
        const bool both = traceText(trace).find("специальная обработка records(qListXMLReport) = 2") !=
                          std::string::npos;
        EXPECT_EQ(both, std::string(code) == "KOH1") << shown(trace);
        exd->journal().mDeleteSentWithKVT(exd->journal().mFind_EXDSent(
            "0409101", 12345, "20240305101010", "20240301", "1234"));
    }
}

// The Transfer step of kind "ПС и ВБК": with the module the header names its KFB file as the
// report and its volumes as the files, the archive carries them, and the sent record is bound
// by "PSVBK" and the KFB file's DTMF; without it, the trace line and no header.
TEST_F(ModuleHooks, TheCurrencyControlHeaderNamesTheModulesReportFile) {
    const std::string kind = "ПС и ВБК";
    const sfs::path folder = dir / cp1251ToUtf8(kind) / "20240305";
    const sfs::path header = folder / cp1251ToUtf8("Заголовок.xml");
    sfs::create_directories(folder);
    writeFile(folder / kTestVolume, "том 1");

    int32_t bare = addForm(0, "T", "11", {step(29, "", kind), step(35, "")});
    Queue<tqRunMsg> trace;
    ASSERT_EQ(FormRunner::mRunFormAuto(*exd, bare, date, &trace), 0) << shown(trace);
    EXPECT_NE(traceText(trace).find(
                  "Transfer: заголовок \"ПС и ВБК\" недоступен (модуль отчетов ЦБ не подключен)"),
              std::string::npos)
        << shown(trace);
    EXPECT_FALSE(sfs::exists(header));

    plugIn();
    int32_t id = addForm(0, "T", "12",
                         {step(29, "", kind), step(28, "trn"),
                          step(4, "~path~\\out\\transfer.arj", "trn", "1"), step(35, "")});
    trace.free();
    ASSERT_EQ(FormRunner::mRunFormAuto(*exd, id, date, &trace), 0)
        << shown(trace) << ui.transcript();
    EXPECT_EQ(log->events, std::vector<std::string>{"kfb " + std::to_string(date)});
    const std::string text = readFile(header);
    EXPECT_NE(text.find("      <Отчет Имя=\"" + std::string(kTestKfbName) + "\" />\r\n"
                        "      <Файл Имя=\"" + std::string(kTestVolume) + "\" />\r\n"),
              std::string::npos)
        << cp1251ToUtf8(text);
    auto x = run({"/usr/bin/xmllint", "--noout", header.string()});
    EXPECT_EQ(x.exitCode, 0) << x.err;
    auto l = run({"/usr/bin/arj", "l", (dir / "out" / "transfer.arj").string()});
    EXPECT_NE(l.out.find(kTestKfbName), std::string::npos) << l.out;
    EXPECT_NE(l.out.find(kTestVolume), std::string::npos) << l.out;
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_onOKUD_RNKO_inDateRange("PSVBK", 0, sent, date, date, "1234");
    ASSERT_EQ(sent.records(), 1u) << shown(trace);
    EXPECT_EQ(sent[1].ID_List, id);
    EXPECT_EQ(sent[1].DTMF, kTestKfbDtmf);
}

// The exchange object's forwarders to the financial-monitoring services and the Bank of Russia
// reports' KFB file ask the registry: without a module they log that the handler is missing and
// answer "not available"; a module's handler is reached.
TEST_F(ModuleHooks, ForwardersReachTheModulesHandlerOrLogItsAbsence) {
    ExdList list;
    Queue<tqFiles> files;
    std::string dtmf, report;
    EXPECT_EQ(exd->mFree_qArBuff_Fwd(list), EXD_NOT_AVAILABLE);
    EXPECT_FALSE(exd->mPS_VBK_KFB(p(dir) + "\\", date, dtmf, files, report));
    std::string logged;
    for (const tqLog& l : exd->logLines())
        logged += l.SZSTR.str() + "\n";
    EXPECT_NE(logged.find("mFree_qArBuff: обработчик ФСФМ не подключен\n"), std::string::npos)
        << cp1251ToUtf8(logged);
    EXPECT_NE(logged.find("mPS_VBK_KFB: обработчик ЦБ не подключен\n"), std::string::npos)
        << cp1251ToUtf8(logged);

    struct Finmon : ExdFinmon {
        int freed = 0;
        int mFree_qArBuff(ExdList&) override { return ++freed, 0; }
    };
    exd->registerModule(exdHandlerModule<Finmon>("test_finmon"));
    plugIn();
    EXPECT_EQ(exd->mFree_qArBuff_Fwd(list), 0);
    EXPECT_EQ(dynamic_cast<Finmon*>(exd->modules().handler<ExdFinmon>())->freed, 1);
    EXPECT_TRUE(exd->mPS_VBK_KFB(p(dir) + "\\", date, dtmf, files, report));
    EXPECT_EQ(report, kTestKfbName);
    EXPECT_EQ(dtmf, kTestKfbDtmf);
    ASSERT_EQ(files.records(), 1u);
    EXPECT_EQ(files[1].NAME.view(), kTestVolume);
}

} // namespace
} // namespace tq::test
