// The fixed texts of incoming processing held row by row: the envelope's code texts and the
// statuses of a payment register's exchange.
#include "common/tqxml.h"
#include "platform/codepage.h"
#include "support/test_env.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_day.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/envelope.h"
#include "ufebs/incoming/rnp_exchange.h"

#include <gtest/gtest.h>

#include <string>

namespace tq {
namespace {

// The envelope of one message type, acknowledgement type and document format, as read.
gEnvelope envelopeOf(cUFEBC& u, const std::string& messageType, const std::string& ackType,
                     const std::string& docFormat) {
    // The envelope goes through a file because the loader is given a path. The folder object is
    // local to this call, so the rows of the tables do not share a file.
    test::TempDir dir;
    const auto f = dir / "env.xml";
    // The three codes are joined into the markup as they are, with no escaping, so a caller must
    // pass plain text without characters such as < or &.
    test::writeFile(f, "<Envelope xmlns=\"urn:cbr-ru:csp:env:v1.0\"><Header>"
                       "<MessageInfo><MessageType>" +
                           messageType +
                           "</MessageType></MessageInfo>"
                           "<AcknowledgementInfo><AcknowledgementType>" +
                           ackType +
                           "</AcknowledgementType></AcknowledgementInfo>"
                           "<DocInfo><DocFormat>" +
                           docFormat + "</DocFormat></DocInfo></Header><Body/></Envelope>");
    tqXML q;
    DayBase(u).mXML_LoadFile(q, f.string());
    // The search starts at position 1, and a result of 0 is taken below as tag not found.
    std::size_t pos = u.mXML_FindTag("Envelope", q, 1);
    gEnvelope g;
    // A fatal assertion cannot be used here, because googletest allows those only in functions
    // that return void. The check therefore records the failure and the condition below keeps the
    // reader from starting at position 0.
    EXPECT_NE(pos, 0u);
    if (pos)
        EnvelopeReader::mXML_gEnvelope(u, g, pos, q, 1);
    return g;
}

TEST(IncomingValues, EnvelopeCodeTexts) {
    cUFEBC u;
    u.mInit();
    struct Row {
        const char* code;
        const char* text;
    };
    // Code 4 lies in the gap between the described codes 3 and 5. Code 12 starts with the
    // described digit 1, so a lookup that looked at the first character alone would return the
    // text of code 1 and fail here.
    const Row messageTypes[] = {
        {"1", "сообщения платежной системы"},
        {"2", "для обмена информационными данными (в т. ч., банковской и статистической "
              "отчетностью)"},
        {"3", "для технологических сообщений-квитанций (в рамках транспортных систем)"},
        {"5", "другие служебные сообщения"},
        {"4", ""},
        {"12", ""},
    };
    const Row ackTypes[] = {
        {"1", "отправка"},
        {"2", "поступление в зону ответственности УБР или участника"},
        {"3", "прочтение приложением-получателем"},
        {"4", ""},
    };
    // The rows 1 to 3 are the described codes, and 4 is the first number after them.
    const Row docFormats[] = {
        {"1", "сообщение формата УФЭБС"},
        {"2", "сообщение во внутреннем формате обмена системы обработки ТПК УОС"},
        {"3", "сообщение содержит файл МЭР или ПУ"},
        {"9", "сообщение содержит иные данные"},
        {"4", ""},
    };
    // One object serves all three loops. Each loop varies a single field and holds the other two
    // at 1, which is a described code in every table, so a failure points to the field under test.
    for (const Row& r : messageTypes) {
        const gEnvelope g = envelopeOf(u, r.code, "1", "1");
        // Both sides pass through the same conversion from CP1251, which keeps the comparison fair
        // and makes the Russian text readable in a failure message.
        EXPECT_EQ(cp1251ToUtf8(g.GHEADER.GMESSAGEINFO.SZMESSAGETYPE.str()), cp1251ToUtf8(r.text))
            << "MessageType " << r.code;
    }
    for (const Row& r : ackTypes) {
        const gEnvelope g = envelopeOf(u, "1", r.code, "1");
        EXPECT_EQ(cp1251ToUtf8(g.GHEADER.GACKNOWLEDGEMENTINFO.SZACKNOWLEDGEMENTTYPE.str()),
                  cp1251ToUtf8(r.text))
            << "AcknowledgementType " << r.code;
    }
    for (const Row& r : docFormats) {
        const gEnvelope g = envelopeOf(u, "1", "1", r.code);
        EXPECT_EQ(cp1251ToUtf8(g.GHEADER.GDOCINFO.SZDOCFORMAT.str()), cp1251ToUtf8(r.text))
            << "DocFormat " << r.code;
    }
}

// The register's exchange: the text of each status, in the first format's sending and in the
// second's (whose statuses 2 and 3 wait for the answers the other way round).
TEST(IncomingValues, RegisterExchangeStatusTexts) {
    // The position in the array is the status number, so the order of the lines matters.
    const char* const first[] = {
        "Статус 0 - начало работы",
        "Статус 1 - РНП уже отправили, ожидаем ответа",
        "Статус 2 - получили только *.ED на список EPD(ESID), ожидаем еще *.ED на пакет(ED205)",
        "Статус 3 - получили только *.ED на пакет(ED205), ожидаем еще *.ED на каждый EPD(ESID)",
        "Статус 4 - получили все *.ED. Заканчиваем.",
        "Статус 5 - получили ED201 на весь пакет. Заканчиваем с ошибкой.",
    };
    // Entries 2 and 3 are those of the first array exchanged. The other four are repeated so that
    // the loop can index both arrays by status.
    const char* const second[] = {
        "Статус 0 - начало работы",
        "Статус 1 - РНП уже отправили, ожидаем ответа",
        "Статус 2 - получили только *.ED на пакет(ED205), ожидаем еще *.ED на каждый EPD(ESID)",
        "Статус 3 - получили только *.ED на список EPD(ESID), ожидаем еще *.ED на пакет(ED205)",
        "Статус 4 - получили все *.ED. Заканчиваем.",
        "Статус 5 - получили ED201 на весь пакет. Заканчиваем с ошибкой.",
    };
    // The bound is the last index of both six-entry arrays. A new status needs a line in each
    // array and a higher bound, otherwise it is not checked or the loop reads past an array.
    for (int s = 0; s <= 5; ++s) {
        EXPECT_EQ(cp1251ToUtf8(RnpExchange::statusText(s, false)), cp1251ToUtf8(first[s])) << s;
        EXPECT_EQ(cp1251ToUtf8(RnpExchange::statusText(s, true)), cp1251ToUtf8(second[s])) << s;
    }
    // Status 6 is the first number past the described ones. The std::string makes this a
    // comparison of contents, not of pointers.
    EXPECT_EQ(std::string(RnpExchange::statusText(6)), "");
}

} // namespace
} // namespace tq
