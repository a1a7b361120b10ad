// The transport-server client's vocabularies held row by row: the keys of section "SVK" with
// the defaults an empty settings file gives and the order the save writes them in, the
// connection status texts with their button texts and tips, and the WinInet status texts of
// the test client's trace.
#include "net/bindings/wininet.h"
#include "net/svk/svk.h"
#include "net/svk/svk_connection_view.h"
#include "platform/codepage.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace tq {
namespace {

// Quotes a CP1251 text and converts it to UTF-8 for the failure messages; the comparisons
// themselves work on the unconverted bytes. The quotes make a leading or trailing space visible.
std::string svkShown(std::string_view cp1251) {
    return "\"" + cp1251ToUtf8(cp1251) + "\"";
}

// The file holds a section header and no keys, so each value checked here must come from
// mLoadSettings() itself. The same object then saves to the same file, and the keys found there
// are the second half of the test.
TEST(SvkValues, DefaultsOfAnEmptySettingsFile) {
    test::TempDir dir;
    cSVK svk;
    svk.INIFILE = (dir / "TQ_EXD.ini").string();
    // The stream is a temporary destroyed at the semicolon, so the file is written and closed
    // before mLoadSettings() opens it.
    std::ofstream(svk.INIFILE.str()) << "[SVK]\r\n";
    ASSERT_EQ(svk.mLoadSettings(), 0);
    // Pairs each key with the member it is loaded into. The rows must stand in the same order as
    // in want, because the two tables are compared by index.
    const std::pair<const char*, std::string> texts[] = {
        {"HTTP_Create_KA", svk.SZOID_CREATE_KA.str()},
        {"HTTP_OID_Check_KA", svk.SZOID_CHECK_KA.str()},
        {"HTTP_Create_ZK", svk.SZOID_CREATE_ZK.str()},
        {"HTTP_OID_Check_ZK", svk.SZOID_CHECK_ZK.str()},
        {"HTTP_OID_Encode_For", svk.SZOID_ENCODE_FOR.str()},
        {"HTTP_OID_Encode_ForSED", svk.SZOID_ENCODE_FORSED.str()},
        {"HTTP_OID_Encode_ForCOS", svk.SZOID_ENCODE_FORCOS.str()},
        {"NA", svk.SZNA.str()},
        {"NATo", svk.SZNATO.str()},
        {"NA_TEST", svk.SZNA_TEST.str()},
        {"NATo_TEST", svk.SZNATO_TEST.str()},
        {"NA_RR", svk.SZNA_RR.str()},
        {"NATo_RR", svk.SZNATO_RR.str()},
        {"NA_RR_TEST", svk.SZNA_RR_TEST.str()},
        {"NATo_RR_TEST", svk.SZNATO_RR_TEST.str()},
        {"SED_NAto", svk.SZSED_NATO.str()},
        {"SED_NAto_TEST", svk.SZSED_NATO_TEST.str()},
        {"COS_NAto", svk.SZCOS_NATO.str()},
        {"COS_NAto_TEST", svk.SZCOS_NATO_TEST.str()},
        {"COS_NAFrom", svk.SZCOS_NAFROM.str()},
        {"COS_NAFrom_TEST", svk.SZCOS_NAFROM_TEST.str()},
        {"PSSPB_NAto", svk.SZPSSPB_NATO.str()},
        {"PSSPB_NAto_TEST", svk.SZPSSPB_NATO_TEST.str()},
        {"SWIFTBIC", svk.SZSWIFTBIC.str()},
    };
    // A _TEST key can have a default of its own: NATo gives 00 but NATo_TEST 11, and NATo_RR gives
    // 20 but NATo_RR_TEST 21, while NA and NA_TEST are both 00. Members mixed up within a pair
    // show only where the two defaults differ.
    const std::pair<const char*, const char*> want[] = {
        {"HTTP_Create_KA", "1.3.6.1.4.1.3670.5.10.15"},
        {"HTTP_OID_Check_KA", "1.3.6.1.4.1.3670.5.10.8"},
        {"HTTP_Create_ZK", "1.3.6.1.4.1.3670.5.10.15"},
        {"HTTP_OID_Check_ZK", "1.3.6.1.4.1.3670.5.10.8"},
        {"HTTP_OID_Encode_For", "1.3.6.1.4.1.3670.5.10.8"},
        {"HTTP_OID_Encode_ForSED", "1.3.6.1.4.1.3670.5.10.322"},
        {"HTTP_OID_Encode_ForCOS", "1.3.6.1.4.1.3670.5.10.28"},
        {"NA", "00"},
        {"NATo", "00"},
        {"NA_TEST", "00"},
        {"NATo_TEST", "11"},
        {"NA_RR", "00"},
        {"NATo_RR", "20"},
        {"NA_RR_TEST", "00"},
        {"NATo_RR_TEST", "21"},
        {"SED_NAto", "10"},
        {"SED_NAto_TEST", "11"},
        {"COS_NAto", "00"},
        {"COS_NAto_TEST", "11"},
        {"COS_NAFrom", "00"},
        {"COS_NAFrom_TEST", "11"},
        {"PSSPB_NAto", "00"},
        {"PSSPB_NAto_TEST", "11"},
        {"SWIFTBIC", ""},
    };
    // Has to be fatal: the loop runs to the size of want and would read past the end of a shorter
    // texts.
    ASSERT_EQ(std::size(texts), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        // Stops at the first row whose keys differ, since a value compared under another key would
        // give a misleading failure. ASSERT_STREQ compares the characters, where == would compare
        // two pointers.
        ASSERT_STREQ(texts[i].first, want[i].first);
        EXPECT_EQ(texts[i].second, want[i].second) << want[i].first;
    }
    // These are integers and so stay outside the text tables. With no key in the file FRR falls to
    // 0 and FPKCS7 to 1, and their test twins do the same.
    EXPECT_EQ(svk.FRR, 0);
    EXPECT_EQ(svk.FRR_TEST, 0);
    EXPECT_EQ(svk.FPKCS7, 1);
    EXPECT_EQ(svk.FPKCS7_TEST, 1);

    // The save writes its keys in its fixed order; the password is not among the values.
    ASSERT_EQ(svk.mSaveSettings(), 0);
    std::ifstream in(svk.INIFILE.str());
    std::vector<std::string> keys;
    // Takes the text before the first '=', so the section header is skipped, and neither an '='
    // within a value nor a '\r' that getline leaves at the line end can change a key.
    for (std::string line; std::getline(in, line);)
        if (auto eq = line.find('='); eq != std::string::npos)
            keys.push_back(line.substr(0, eq));
    // Five keys that the load fills are absent here: HTTP_Create_KA, HTTP_Create_ZK,
    // HTTP_OID_Check_KA, HTTP_OID_Check_ZK and HTTP_OID_Encode_For. As the lists must match
    // exactly, a save that began to write them would fail the test.
    const std::vector<std::string> order = {"HTTP_User",
                                            "HTTP_Pass",
                                            "NA",
                                            "NATo",
                                            "NA_TEST",
                                            "NATo_TEST",
                                            "NA_RR",
                                            "NATo_RR",
                                            "NA_RR_TEST",
                                            "NATo_RR_TEST",
                                            "SED_NAto",
                                            "SED_NAto_TEST",
                                            "PSSPB_NAto",
                                            "PSSPB_NAto_TEST",
                                            "COS_NAto",
                                            "COS_NAto_TEST",
                                            "COS_NAFrom",
                                            "COS_NAFrom_TEST",
                                            "SWIFTBIC",
                                            "PKCS7",
                                            "PKCS7_Test",
                                            "RR",
                                            "RR_TEST",
                                            "HTTP_OID_Encode_ForSED",
                                            "HTTP_OID_Encode_ForCOS"};
    // HTTP_Pass is filtered from both lists, so the result does not depend on whether or where the
    // save writes it; the other 24 keys are compared.
    std::vector<std::string> written;
    for (const std::string& k : keys)
        if (k != "HTTP_Pass")
            written.push_back(k);
    std::vector<std::string> expected;
    for (const std::string& k : order)
        if (k != "HTTP_Pass")
            expected.push_back(k);
    // Comparing whole vectors also catches a missing, extra or repeated key, not just a changed
    // order.
    EXPECT_EQ(written, expected);
}

// Keeps what the last showConnectStatus() call passed. The texts are copied into strings because a
// view may point to a buffer that ends with the call. No row uses status -1, so finding it means
// that no call came.
struct StatusView : SvkConnectionView {
    int32_t status = -1;
    std::string text, button, tip;
    void showConnectStatus(int32_t s, std::string_view t, std::string_view b, std::string_view tp,
                           bool) override {
        status = s;
        text = t;
        button = b;
        tip = tp;
    }
};

TEST(SvkValues, ConnectionStatusTexts) {
    cSVK svk;
    StatusView view;
    cstring<81> shown;
    int32_t status = 0;
    // mShowConnectStatus() gets its status and its two output places through these pointers, so
    // the loop sets a new status simply by assigning the local variable.
    svk.GCB_SVK.PWINDOW = &view;
    svk.GCB_SVK.PLCONNECTSTATUS = &status;
    svk.GCB_SVK.PSZCONNECTSTATUS = &shown;
    svk.SZREMOTEURL = "svk.cbr.ru";
    // Row 5 is built from these two numbers: 250 / 1000 * 100 = 25.00%.
    svk.RECVACCEPTED = 250;
    svk.RECVSIZE = 1000;
    struct Row {
        int32_t status;
        const char* text;
        const char* button;
        const char* tip; // nullptr: the tip stays as it is
    };
    const Row rows[] = {
        {0, "Соединения нет", "Связь", "Запросить соединение с банком - F4"},
        {1, "Запрос на IP адрес от svk.cbr.ru", "Стоп", "Прервать соединение с банком"},
        {2, "Запрос на соединение с банком", "Стоп", "Прервать соединение с банком"},
        {3, "На связи с банком", "Отключ.", "Отключиться от банком"},
        {4, "Отправка данных", "Стоп", "Прервать соединение с банком"},
        {5, "Прием данных: 25.00% (250 из 1000)", "Стоп", "Прервать соединение с банком"},
        {6, "Ожидание ответа", "Стоп", nullptr},
        {7, "Ожидание следующей порции ответа", "Стоп", "Прервать соединение с банком"},
        {31, "Дозвон до Поставщика Интернет услуг (ISP)", "Стоп", "Прервать дозвон"},
    };
    for (const Row& r : rows) {
        status = r.status;
        // Assigning in place keeps PWINDOW valid. Values left from the row before could otherwise
        // pass for a call that never came.
        view = StatusView{};
        ASSERT_EQ(svk.mShowConnectStatus(), 0);
        EXPECT_EQ(view.status, r.status);
        EXPECT_EQ(view.text, r.text)
            << "status " << r.status << ": " << svkShown(view.text) << " for " << svkShown(r.text);
        // The same text must reach the buffer behind PSZCONNECTSTATUS as well as the window.
        EXPECT_EQ(shown.str(), r.text) << "status " << r.status;
        EXPECT_EQ(view.button, r.button) << "status " << r.status << ": " << svkShown(view.button);
        // A row without a tip expects the view to be handed an empty one, as with status 6.
        EXPECT_EQ(view.tip, r.tip ? r.tip : "")
            << "status " << r.status << ": " << svkShown(view.tip);
    }
    // The locals are destroyed before svk, which was declared first, so its pointers to them are
    // dropped here.
    svk.GCB_SVK = {};
}

TEST(SvkValues, WinInetStatusTexts) {
    // With an empty detail the text stands alone, with no separator after it. A code that has no
    // text of its own, 7 here, is reported with its number. The double space in row 30 is part of
    // the expected text.
    const std::pair<uint32_t, const char*> rows[] = {
        {10, "Получение IP адреса (Resolving name)"},
        {11, "Получен IP адрес (Name resolved)"},
        {20, "Подключение к серверу (Connecting to server)"},
        {21, "На связи с сервером (Connected to server)"},
        {30, "Посылка запроса  (Sending request)"},
        {40, "Получение ответа (Receiving response)"},
        {42, "(CTL response received)"},
        {43, "(Prefetch)"},
        {50, "Закрытие соединения (Closing connection)"},
        {51, "Соединение закрыто (Connection closed)"},
        {70, "Закрытие описателя (Handle closing)"},
        {100, "Запрос завершен (Request complete)"},
        {110, "Перенаправлене (Redirect)"},
        {120, "Ответ посредника (Intermediate response)"},
        {200, "Изменение состояния (State change)"},
        {7, "Неизвестный статус 7"},
    };
    for (const auto& [status, text] : rows)
        EXPECT_EQ(cWinInet::mStatusText(status, ""), text)
            << "status " << status << ": " << svkShown(cWinInet::mStatusText(status, "")) << " for "
            << svkShown(text);
    // The detail is joined differently by code: 31 and 41 treat it as a size and add "bytes", 60
    // appends it bare, and 100 puts a full stop before it, which is absent when the detail is
    // empty as in the table above.
    EXPECT_EQ(cWinInet::mStatusText(31, "512"), "Запрос отправлен (Request sent) 512 bytes");
    EXPECT_EQ(cWinInet::mStatusText(41, "2048"), "Получен ответ (Response received) 2048 bytes");
    EXPECT_EQ(cWinInet::mStatusText(60, "1"), "Описатель создан  (Handle created) 1");
    EXPECT_EQ(cWinInet::mStatusText(100, "Result = 1, Error = 0"),
              "Запрос завершен (Request complete). Result = 1, Error = 0");
}

} // namespace
} // namespace tq
