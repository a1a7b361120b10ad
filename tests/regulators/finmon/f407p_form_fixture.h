// The fixture of the 407-P message window tests: a form of type 21 over its message folders, a
// message with a statement, a scan, a beneficiary's file and a file that is missing, and the
// print options answering "Печать" with the report's texts kept.
#pragma once

#include "support/quiet_sent_windows.h"
#include "exchange/core/exd_sent_windows.h"
#include "platform/codepage.h"
#include "regulators/finmon/f407p.h"
#include "regulators/finmon/f407p_form.h"
#include "rfm349_form_fixture.h"

namespace tq::test {

namespace sfs = std::filesystem;
using modules::finmon::cF407PFormModel;
using modules::finmon::tqF407PRow;

// The report the order print shows, its texts one per line.
struct OrderPreview : test::QuietSentWindows {
    // A test may set another value before printing to play a different choice; the window's
    // by-reference arguments are left as the caller passed them.
    int answer = 1;
    std::vector<std::string> titles;
    // Grows with each report shown and is not cleared here, so after two prints a search also
    // finds text of the first.
    std::string texts;
    int mPrintSetupWindow(std::string_view title, std::string&, int32_t&, int32_t&) override {
        titles.emplace_back(title);
        return answer;
    }
    int mShowReport(const report::Report& r) override {
        for (const report::Page& p : r.pages)
            for (const report::Item& i : p.items)
                if (const auto* t = std::get_if<report::Text>(&i))
                    texts += t->text + "\n";
        return 0;
    }
    // The mail-address requests asked for: kind, folder, telephone and name.
    std::vector<std::string> requests;
    int mMailRegRequestWindow(cEXD&, int32_t kind, std::string_view folder, std::string_view phone,
                              std::string_view person) override {
        requests.push_back(std::to_string(kind) + "|" + std::string(folder) + "|" +
                           std::string(phone) + "|" + std::string(person));
        return 1;
    }
    std::string mSelectFolderWindow(std::string_view, std::string_view,
                                    const std::vector<std::string>&, const std::vector<int32_t>&,
                                    const std::vector<int32_t>&) override {
        return {};
    }
};

inline const std::string kId = "ABCDEFGHIJ0123456789ABCDEF"; // 26 characters
// 26 characters of kId, an underscore at index 26, then 17 digits. substr(0, 26) gives the id and
// substr(27) gives 04452500020240116, the two pieces the file names are built from.
inline const std::string kKey = kId + "_044525000" + "20240116";

// The number n starts at index 52: 4 for INC_, 2 for the kind, 1, 26 for kId, 1, 17 digits, 1.
// Tests cut it out with substr(52, 3), so a kind of another length would shift it.
inline std::string inc(const std::string& kind, const std::string& n, const std::string& ext) {
    return "INC_" + kind + "_" + kId + "_" + kKey.substr(27) + "_" + n + "." + ext;
}

// SetUp registers the form and its folders, message() or file() fills them, and only then should a
// test load a model, since the tree is built from what is on disk.
struct F407PForm : Rfm349Form {
    void SetUp() override {
        Rfm349Form::SetUp();
        exd->SZSAVEPATHFSFM_407P_TO = win(dir / "arh407") + "\\";
        exd->FLOWREGISTERTRNFILE = 1;
        exd->SZTRANSPORTTYPE = "1";
        ZN_EXDStep folders, out;
        folders.lStep = 51;
        // The mask that folder names must fit: after the bank's code come eight characters of
        // date, two of number and three of direction, as in 044525000_20240116_01_000.
        folders.szParam1 = "DIFM_~BankBIC~_????????_??_???";
        folders.lStatus = 1;
        out.lStep = 52;
        out.szParam1 = win(dir / "out");
        out.lStatus = 1;
        id = addForm(21, "FSFM407P", "1", {folders, out}, "407-П сообщения");
        // The journal record exists only once addForm has returned its id, so it is read back,
        // pointed at the request folder and stored again.
        ZN_EXDList f;
        exd->journal().mGet_EXDList_rec(f, id);
        f.szFN = win(dir / "req");
        std::string error;
        exd->journal().mPut_EXDList(f, error);
        before = ExdSentWindows::bind(&preview);
    }
    void TearDown() override {
        // Unbound before the base teardown, because preview is a member and the binding must not
        // outlive it.
        ExdSentWindows::bind(before);
        Rfm349Form::TearDown();
    }
    // A file of a message folder, dated 16.01.2024 10:15:00.
    sfs::path file(const std::string& folder, const std::string& name, const std::string& data) {
        const sfs::path p = dir / "req" / folder / name;
        test::writeFile(p, data);
        // The time is set after writing, as a write would reset it. It equals the date and time
        // attachmentXml states, so those cells agree; a file written past this helper gets the
        // current time instead.
        EXPECT_EQ(test::run({"touch", "-d", "2024-01-16 10:15:00", p.string()}).exitCode, 0);
        return p;
    }
    static std::string attachmentXml(const std::string& kind, const std::string& name,
                                     std::size_t size) {
        return "<Вложение><КодВидИнф>" + kind + "</КодВидИнф><ИмФайлВлож>" + name +
               "</ИмФайлВлож><РазмФайлВлож>" + std::to_string(size) +
               "</РазмФайлВлож><ДатФайлВлож>16.01.2024</ДатФайлВлож><ВремФайлВлож>10:15:00"
               "</ВремФайлВлож></Вложение>";
    }
    // The message of folder 01: a statement, a scan whose size is stated wrongly, a
    // beneficiary's file with another client type, and a file that is not there.
    void message(const std::string& folder) {
        // The first line repeats the file's own name, which the check compares; it is recoded to
        // cp866 before its size is taken, so the stated size is that of the bytes on disk.
        const std::string statement =
            cp1251ToCp866("ИдФайл:" + inc("04", "001", "txt")) + "\r\nОстаток 100\r\n";
        file(folder, inc("04", "001", "txt"), statement);
        // The file holds 13 bytes while the message states 999, so only its size cell should
        // differ.
        file(folder, inc("01", "002", "pdf"), "%PDF-1.4 scan");
        const std::string dossier = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Файл>"
                                    "<Бенефициар><ТипКлиент>1</ТипКлиент></Бенефициар></Файл>";
        file(folder, inc("91", "004", "xml"), dossier);
        // Four attachments are described but three are written: 12/003 is left out. Their order
        // matters, as a test expects that one at index 2 of the parsed order. Its stated size is
        // 10, so a test can supply it with ten bytes.
        const std::string di =
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Файл><ДатаСооб>16.01.2024"
            "</ДатаСооб><НомЗапр>77</НомЗапр><НаимКО>Банк &quot;Тест&quot;</НаимКО>"
            "<Клиент><ТипКлиент>1</ТипКлиент><ПризнРез>1</ПризнРез><НаимЮЛ>Общество с "
            "ограниченной ответственностью "
            "&quot;Ромашка&quot;</НаимЮЛ><ИННЮЛ>7701000001</ИННЮЛ></Клиент>"
            "<НалЗапрИнф>1</НалЗапрИнф>" +
            attachmentXml("04", inc("04", "001", "txt"), statement.size()) +
            attachmentXml("01", inc("01", "002", "pdf"), 999) +
            attachmentXml("12", inc("12", "003", "pdf"), 10) +
            attachmentXml("91", inc("91", "004", "xml"), dossier.size()) +
            "<ОтвСотрудн>Контролер</ОтвСотрудн><ФИООтвСотрудн><Фам>Петров</Фам><Имя>Петр</Имя>"
            "<Отч>Петрович</Отч></ФИООтвСотрудн></Файл>";
        file(folder, "DI_" + kKey.substr(0, 26) + "_" + kKey.substr(27) + ".xml", di);
    }
    // Returns the first exact match or nullptr. Attachment names do not contain the folder, so
    // with message() called for two folders the later twin is not reached. The pointer refers into
    // the model's rows; use it before they are reloaded.
    const tqF407PRow* row(const cF407PFormModel& m, const std::string& name) {
        for (const tqF407PRow& r : m.rows)
            if (r.SZSTR.str() == name)
                return &r;
        return nullptr;
    }
    // Matches any part of a trace line, so a test can look for just the tail, such as a count.
    bool traced(const cF407PFormModel& m, const std::string& text) {
        for (const tqRunMsg& t : m.QTRACE)
            if (t.SZSTR.str().find(text) != std::string::npos)
                return true;
        return false;
    }
    OrderPreview preview;
    ExdSentWindows* before = nullptr;
    int32_t id = 0;
    // The last three digits select the direction: 000 prints as the first sending, while 101 and
    // 201 stand for repeats after a refusal.
    const std::string folder1 = "DIFM_044525000_20240116_01_000";
    // Must stay the same expression as the name message() writes, or lookups by it find no row.
    const std::string diName = "DI_" + kKey.substr(0, 26) + "_" + kKey.substr(27) + ".xml";
};

} // namespace tq::test
