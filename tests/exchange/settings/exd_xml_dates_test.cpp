// "Установить дату XML" of the exchange main window over the settings module's code table.
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_main_locals.h"
#include "settings_fixture.h"

namespace tq {
namespace {

using test::SettingsFixture;

struct XmlDates : SettingsFixture {
    void SetUp() override {
        SettingsFixture::SetUp();
        exd->SZBANKREGN = "1234";
        exd->SZNUMFIL = "0";
        ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    }
    int32_t addForm(const char* code, int32_t date1) {
        ZN_EXDList f;
        f.szNumForm = code;
        f.szName = code;
        f.szCode = code;
        f.lType = 1;
        f.lStatus = 1;
        f.lDate1 = date1;
        std::string err;
        return exd->journal().mAdd_EXDList(f, err);
    }
    int32_t date1Of(int32_t id) {
        ZN_EXDList f;
        exd->journal().mGet_EXDList_rec(f, id);
        return f.lDate1;
    }
};

TEST_F(XmlDates, TheCodeTableHoldsTheFormatDatesOfTheDefaultForms) {
    Queue<tqKlikoCode> codes;
    ASSERT_EQ(def->mFillKlikoCodes(codes), 0);
    ASSERT_EQ(codes.records(), 1u);
    EXPECT_EQ(codes[1].SZCODE, "KNC");
    EXPECT_EQ(codes[1].SZNAME, "Форма 652");
    EXPECT_NE(codes[1].LDATE, 0);
}

TEST_F(XmlDates, OnlyFormsOfAListedCodeWithoutADateGetOne) {
    Queue<tqKlikoCode> codes;
    def->mFillKlikoCodes(codes);
    const int32_t xmlFrom = codes[1].LDATE;
    int32_t plain = addForm("KNC", 0);
    int32_t lower = addForm("knc", 0);     // codes compare without regard to case
    int32_t dated = addForm("KNC", 12345); // a date set by hand stays
    int32_t other = addForm("KUB", 0);
    ExdMainLocals l(*exd);
    l.ONLYACTIVE = 0;
    l.loadForms();
    EXPECT_EQ(l.setXmlDates(), 2);
    EXPECT_EQ(date1Of(plain), xmlFrom);
    EXPECT_EQ(date1Of(lower), xmlFrom);
    EXPECT_EQ(date1Of(dated), 12345);
    EXPECT_EQ(date1Of(other), 0);
    // The list shows the new dates at once, and a second run changes nothing.
    std::size_t at = l.formPos(plain);
    ASSERT_NE(at, 0u);
    EXPECT_EQ(l.qZN_EXDList[at].lDate1, xmlFrom);
    EXPECT_EQ(l.setXmlDates(), 0);
}

} // namespace
} // namespace tq
