// The day-mask check behind "Проверить" of the settings and the transport server's message
// list of the exchange tab, without windows: the masks find what the day load takes in, and
// the saved message list gives its rows and their states, a damaged list none.
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/workplace/mask_check.h"
#include "ufebs/workplace/svk_messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace tq {
namespace {

namespace fsys = std::filesystem;

std::set<std::string> namesOf(const Queue<tqFiles>& q) {
    std::set<std::string> s;
    for (const tqFiles& f : q)
        s.insert(f.NAME.str());
    return s;
}

// Two day folders under one mask; the day of 05.03.2026 holds what the masks take, what they
// do not, and matching entries the day load leaves out.
struct MaskDays {
    test::TempDir dir;
    cUFEBC u;
    std::string base;
    MaskDays() {
        const fsys::path d5 = dir / "vp2603" / "05";
        for (const char* f : {"a.xml", "b.BRAK", "c.txt", ".hidden.xml"})
            test::writeFile(d5 / f, "<a/>");
        test::writeFile(d5 / "sub" / "d.xml", "<d/>");
        fsys::create_directories(d5 / "folder.xml");
        fsys::create_symlink(dir / "outside.xml", d5 / "link.xml");
        test::writeFile(dir / "outside.xml", "<o/>");
        test::writeFile(dir / "vp2603" / "06" / "e.xml", "<e/>");
        test::writeFile(dir / "test" / "0305" / "t.xml", "<t/>");
        base = fs::withBackslash(fs::fromPosix(dir.str()));
        u.mInit();
        u.SZPATHMASK = base + "vpГГММ\\ДД\\";
        u.SZPATHMASK_SVK_TEST = base + "test\\ММДД\\";
        u.SZFILEMASK = "*.xml|*.brak";
    }
};

TEST(MaskCheck, TheMasksFindWhatTheDayLoadTakesIn) {
    MaskDays d;
    const int32_t day = dateFromYmd(2026, 3, 5);
    d.u.LDATE = day;
    MaskCheck c(d.u);
    EXPECT_EQ(c.f.DATE, day);
    EXPECT_EQ(c.f.SZPATHMASK.str(), d.base + "vpГГММ\\ДД\\");
    EXPECT_EQ(c.f.SZFILEMASK.str(), "*.xml|*.brak");
    EXPECT_EQ(c.refresh(), 2u);
    EXPECT_EQ(c.folders, d.base + "vp2603\\05\\");
    EXPECT_EQ(c.masks, "*.xml|*.brak");
    // A mask matches without regard to case; hidden files, folders, links and subfolders'
    // files are not the day's.
    EXPECT_EQ(namesOf(c.files), (std::set<std::string>{"a.xml", "b.BRAK"}));
    for (const tqFiles& f : c.files)
        EXPECT_TRUE(fs::exists(f.SZFULLNAME.view())) << f.SZFULLNAME.str();
    // The same as the load lists, and the check leaves the object as it was.
    const std::string before = d.u.SZCURRPATH.str();
    Queue<tqFiles> load;
    DayBase(d.u).mListDayFiles(load, day);
    EXPECT_EQ(namesOf(load), namesOf(c.files));
    d.u.SZCURRPATH = before;
    c.f.DATE = dateFromYmd(2026, 3, 6);
    c.refresh();
    EXPECT_EQ(namesOf(c.files), (std::set<std::string>{"e.xml"}));
    EXPECT_EQ(d.u.SZCURRPATH.str(), before);
    EXPECT_EQ(d.u.LDATE, day);
    // An edited mask is checked as it stands; the settings keep theirs.
    c.f.SZFILEMASK = "*.txt";
    c.f.DATE = day;
    c.refresh();
    EXPECT_EQ(namesOf(c.files), (std::set<std::string>{"c.txt"}));
    EXPECT_EQ(d.u.SZFILEMASK.str(), "*.xml|*.brak");
    // A day without a folder finds nothing.
    c.f.DATE = dateFromYmd(2026, 3, 7);
    EXPECT_EQ(c.refresh(), 0u);
    // The day load names the folder it did not find and the setting its path comes from.
    d.u.LDATE = dateFromYmd(2026, 3, 7);
    DayBase(d.u).mListDayFiles(load, d.u.LDATE);
    EXPECT_TRUE(load.empty());
    std::string trace;
    for (const tqUfebsLog& l : d.u.logLines(cUFEBC::LogList::Trace))
        trace += l.SZDESC.str() + "\n";
    EXPECT_NE(trace.find("Папка дня не найдена: " + d.base + "vp2603\\07\\ (настройка PathMask = \"" +
                         d.base + "vpГГММ\\ДД\\\")"),
              std::string::npos)
        << cp1251ToUtf8(trace);
    d.u.LDATE = day;
}

TEST(MaskCheck, TheTestContourChecksItsOwnFolderMaskAndTodayWithoutADay) {
    MaskDays d;
    d.u.FSVK_TEST = 1;
    MaskCheck c(d.u);
    EXPECT_EQ(c.f.DATE, today());
    EXPECT_EQ(c.f.SZPATHMASK.str(), d.base + "test\\ММДД\\");
    c.f.DATE = dateFromYmd(2026, 3, 5);
    c.refresh();
    EXPECT_EQ(namesOf(c.files), (std::set<std::string>{"t.xml"}));
}

// ---- The transport server's message list ----------------------------------------------------

std::string item(const std::string& id, const std::string& name, const std::string& when) {
    return "<MessageItem><InstanceID>" + id + "</InstanceID><ReceiveTime>" + when +
           "</ReceiveTime><MessageFormat>UFEBS</MessageFormat><Priority>5</Priority>"
           "<LegacyTransportFileName>" +
           name + "</LegacyTransportFileName></MessageItem>";
}

std::string listOf(const std::string& items) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Reply><MessageList "
           "xmlns=\"urn:cbr-ru:svk\">" +
           items + "</MessageList></Reply>";
}

TEST(SvkMessages, RowsTakeTheirStateFromTheFileBesideTheList) {
    test::TempDir dir;
    test::StartFolder start(dir.str());
    cUFEBC u;
    u.mInit();
    const fsys::path temp = dir / "Temp";
    test::writeFile(temp / "UFEBS_List100.XML",
                    listOf(item("id-1", "in_1.ubf", "2026-03-05T10:15:00") +
                           item("id-2", "in_2.ubf", "2026-03-05T10:16:00") +
                           item("id-3", "../in_3.ubf", "2026-03-05T10:17:00") +
                           item("id-4", "in_4.ubf", "2026-03-05T10:18:00")));
    test::writeFile(temp / "in_2.ubf", "0123456789");
    test::writeFile(temp / "in_4.ubf", "x");
    ASSERT_TRUE(fs::setAttributes((temp / "in_4.ubf").string(), 0));
    test::writeFile(dir / "in_3.ubf", "outside");
    SvkMessages m(u);
    Queue<tqSvkMessage> rows;
    Queue<tqFiles> received;
    std::string error;
    ASSERT_EQ(m.mRead(rows, &received, error), 0) << error;
    ASSERT_EQ(rows.records(), 4u);
    const tqSvkMessage& a = rows[1];
    EXPECT_EQ(a.INSTANCEID.str(), "id-1");
    EXPECT_EQ(a.MESSAGEFORMAT.str(), "UFEBS");
    EXPECT_EQ(a.PRIORITY.str(), "5");
    EXPECT_EQ(a.RECEIVETIME.str(), "2026-03-05T10:15:00");
    EXPECT_EQ(a.DATE, dateFromYmd(2026, 3, 5));
    EXPECT_EQ(a.LSTATUS, 1); // not downloaded
    EXPECT_EQ(a.SZSTATUS.str(), "Не скачано");
    EXPECT_EQ(a.LSTYLE1, 1);
    EXPECT_EQ(rows[2].LSTATUS, 3); // downloaded, archive attribute set
    EXPECT_EQ(rows[2].LSIZE, 10);
    EXPECT_EQ(rows[2].LSTYLE9, 3);
    EXPECT_TRUE(fs::exists(rows[2].SZFULLNAME.view()));
    // A name that leaves the folder names no file.
    EXPECT_EQ(rows[3].SZFULLNAME.str(), "");
    EXPECT_EQ(rows[3].LSTATUS, 1);
    EXPECT_EQ(rows[4].LSTATUS, 2); // attributes cleared
    EXPECT_EQ(received.records(), 4u);
    EXPECT_EQ(received[1].SZFULLNAME.str(), "UFEBS 5 id-1 2026-03-05T10:15:00");

    // Enter: 1 asks to download and changes nothing; 3 clears the attributes, 2 sets the
    // archive attribute.
    test::ScriptedUi ui;
    ui.on("", "Скачать!", BtnOk);
    EXPECT_EQ(m.mChoose(rows[1]), 0);
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(m.mChoose(rows[2]), 1);
    EXPECT_EQ(m.mChoose(rows[4]), 1);
    ASSERT_EQ(m.mRead(rows, nullptr, error), 0);
    EXPECT_EQ(rows[2].LSTATUS, 2);
    EXPECT_EQ(rows[4].LSTATUS, 3);
    EXPECT_EQ(rows[1].LSTATUS, 1);
}

TEST(SvkMessages, NoListIsNothingAndADamagedOneAnErrorWithNoRows) {
    test::TempDir dir;
    test::StartFolder start(dir.str());
    cUFEBC u;
    u.mInit();
    SvkMessages m(u);
    Queue<tqSvkMessage> rows;
    Queue<tqFiles> received;
    std::string error;
    EXPECT_EQ(m.mRead(rows, &received, error), 0);
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(error.empty());
    const fsys::path list = dir / "Temp" / "UFEBS_List100.XML";
    std::string many;
    for (std::size_t i = 0; i <= SvkMessages::kMaxMessages; ++i)
        many += "<MessageItem><InstanceID>" + std::to_string(i) + "</InstanceID></MessageItem>";
    const std::string whole = listOf(item("id-1", "a.ubf", "2026-03-05T10:15:00"));
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"cut", whole.substr(0, whole.size() - 20), "поврежден"},
        {"no MessageList", "<Reply><Other/></Reply>", "поврежден"},
        {"not XML", "\x01\x02 not xml <<<", "поврежден"},
        {"too many messages", listOf(many), "слишком велик"},
    };
    for (const Case& c : cases) {
        test::writeFile(list, c.bytes);
        // A row from an earlier read goes; the received files stay as they were.
        rows.add(tqSvkMessage{});
        received.free();
        received.add(tqFiles{});
        EXPECT_EQ(m.mRead(rows, &received, error), -2) << c.what;
        EXPECT_TRUE(rows.empty()) << c.what;
        EXPECT_EQ(received.records(), 1u) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("UFEBS_List100.XML"), std::string::npos) << c.what;
    }
    // A folder in the list's place cannot be read either.
    fsys::remove(list);
    fsys::create_directories(list);
    EXPECT_EQ(m.mRead(rows, nullptr, error), -2);
    EXPECT_NE(error.find("не прочитан"), std::string::npos) << error;
}

} // namespace
} // namespace tq
