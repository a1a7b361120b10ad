// The check of an outgoing message: what the schemas of every ED require, found in the text the
// writer made, named by field and place.
#include "ufebs/core/ed_outgoing_check.h"

#include <gtest/gtest.h>

#include <string>

namespace tq {
namespace {

TEST(EdOutgoingCheck, NamesTheFirstFieldTheSchemaWouldRefuse) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
    struct Case {
        std::string text;
        const char* type;
        std::string said; // "" the message passes
    };
    const std::string key = "EDNo=\"5\" EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"";
    const Case cases[] = {
        {"<ED499 xmlns=\"urn:cbr-ru:ed:v2.0\" " + key + " EDReceiver=\"4583001999\"/>", "ED499",
         ""},
        // Required by the schema of the type and not written at all.
        {"<ED499 " + key + "/>", "ED499", "Не заполнено поле EDReceiver: ED499"},
        {"<ED202 " + key + " EDInquiryCode=\"RSTS\"></ED202>", "ED202",
         "Не заполнено поле EDRefID: ED202"},
        // Written empty, at the root and below it; a reference numbered 0.
        {"<ED243 " + key + " EDReceiver=\"\" EDDefineRequestCode=\"01\"/>", "ED243",
         "Не заполнено поле EDReceiver: ED243"},
        {"<ED204 " + key + " Code=\"1\"><EDRefID EDNo=\"0\" EDDate=\"2026-03-05\" "
                           "EDAuthor=\"4525000000\"/></ED204>",
         "ED204", "Не заполнено поле EDNo: EDRefID ED204"},
        {"<PacketESID " + key + " EDQuantity=\"0\"></PacketESID>", "PacketESID",
         "Не заполнено поле EDQuantity: PacketESID"},
        {"<ED462 " + key + "><Annotation></Annotation></ED462>", "ED462",
         "Не заполнено поле Annotation: ED462"},
        // The patterns of the participant code, the BIC, the account, the date and the time.
        {"<ED499 " + key + " EDReceiver=\"45830019\"/>", "ED499",
         "Неверное значение поля EDReceiver: ED499: \"45830019\""},
        {"<ED801 " + key + " InfoTypeCode=\"FIRR\" PoolInfoFlag=\"0\" BIC=\"04452599\" "
                           "Account=\"30101810400000000999\"/>",
         "ED801", "Неверное значение поля BIC: ED801: \"04452599\""},
        {"<ED801 " + key + " InfoTypeCode=\"FIRR\" PoolInfoFlag=\"0\" BIC=\"044525999\" "
                           "Account=\"3010181040000000099Z\"/>",
         "ED801", "Неверное значение поля Account: ED801: \"3010181040000000099Z\""},
        {"<ED240 EDNo=\"5\" EDDate=\"2026-02-30\" EDAuthor=\"4525999000\" "
         "ExchangeTypeCode=\"1\"/>",
         "ED240", "Неверное значение поля EDDate: ED240: \"2026-02-30\""},
        {"<ED408 " + key + " EDReceiver=\"4583001999\" EDTime=\"24:00:00\" "
                           "ReceiptDate=\"2026-03-05\" ReceiptTime=\"10:00:00\" ResultCode=\"1\"/>",
         "ED408", "Неверное значение поля EDTime: ED408: \"24:00:00\""},
        // A leap day is a date; an account with a letter in its sixth place is an account.
        {"<ED801 EDNo=\"5\" EDDate=\"2024-02-29\" EDAuthor=\"4525999000\" InfoTypeCode=\"FIRR\" "
         "PoolInfoFlag=\"0\" BIC=\"044525999\" Account=\"40702A10400000000999\"/>",
         "ED801", ""},
        // A packet's own requirements only; its messages' attributes are still checked.
        {"<PacketEPD " + key + " EDQuantity=\"1\" Sum=\"1\" SystemCode=\"02\"><ED101 EDNo=\"6\" "
                               "EDDate=\"2026-03-05\" EDAuthor=\"\"/></PacketEPD>",
         "PacketEPD", "Не заполнено поле EDAuthor: ED101 PacketEPD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(edOutgoingFault(head + c.text + "\r\n", c.type), c.said);
    }
}

} // namespace
} // namespace tq
