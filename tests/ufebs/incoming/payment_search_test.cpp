// A payment found by its key in a parsed file: alone, in a packet, in a signature envelope.
#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "shell/program.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/payment_search.h"
#include "ufebs/payments/ed1xx.h"

#include <gtest/gtest.h>

#include <string>

namespace tq {
namespace {

const char* kPaymentSearchNs = "urn:cbr-ru:ed:v2.0";
// Both the builders below and Search::find default to this author, so a test that names no author
// searches for the key its documents carry; a mismatch has to be asked for by passing another one.
const char* kPaymentSearchAuthor = "4525999000";

// Returns a bare element with no XML declaration, so the same text can stand alone, sit inside a
// packet or be encoded into an envelope. The number goes into EDNo, AccDocNo and the payer's name,
// which lets a test tell from the row which payment it came from. The date is fixed and must stay
// equal to the one Search::find passes.
std::string paymentSearchPayment(const std::string& root, int no,
                                 const std::string& author = kPaymentSearchAuthor,
                                 long sum = 150000) {
    return "<" + root + " xmlns=\"" + kPaymentSearchNs + "\" EDNo=\"" + std::to_string(no) +
           "\" EDDate=\"2026-03-05\" EDAuthor=\"" + author + "\" Sum=\"" + std::to_string(sum) +
           "\" PaytKind=\"1\" Priority=\"5\" TransKind=\"01\" SystemCode=\"02\">"
           "<AccDoc AccDocNo=\"" +
           std::to_string(no) +
           "\" AccDocDate=\"2026-03-05\"/><Payer PersonalAcc=\"40702810000000000001\">"
           "<Name>Плательщик " +
           std::to_string(no) +
           "</Name><Bank BIC=\"044525000\"/></Payer><Payee PersonalAcc=\"40702810000000000002\">"
           "<Name>Получатель</Name><Bank BIC=\"044525999\"/></Payee><Purpose>Оплата</Purpose></" +
           root + ">";
}

// The packet's own number is 9, which no payment in these tests uses, so a hit cannot come from
// the packet's header. Quantity and sum are fixed and do not follow the items.
std::string packet(const std::string& items) {
    return std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?><PacketEPD xmlns=\"") +
           kPaymentSearchNs + "\" EDNo=\"9\" EDDate=\"2026-03-05\" EDAuthor=\"" +
           kPaymentSearchAuthor + "\" EDQuantity=\"2\" Sum=\"1\" SystemCode=\"02\">" + items +
           "</PacketEPD>";
}

// Each byte goes through uint8_t first: the Cyrillic text has bytes above 127, which a signed char
// would extend with ones over the neighbouring bits.
std::string paymentSearchBase64(const std::string& in) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size because size() - 2 would wrap around for an input shorter than two
    // bytes.
    for (; i + 2 < in.size(); i += 3) {
        const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
        for (int s = 18; s >= 0; s -= 6)
            out += k[(v >> s) & 63];
    }
    // One or two bytes are left over. For a single "A" (0x41) v is 0x410000, both six-bit groups
    // are 16, and the result is "QQ=="; with two bytes the third character carries data and only
    // the last is padding.
    if (i < in.size()) {
        uint32_t v = uint8_t(in[i]) << 16;
        if (i + 1 < in.size())
            v |= uint8_t(in[i + 1]) << 8;
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += i + 1 < in.size() ? k[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string envelope(const std::string& inner) {
    return "<SigEnvelope xmlns=\"urn:cbr-ru:dsig:env:v1.1\"><SigContainer><MACValue>QUJD</MACValue>"
           "</SigContainer><Object>" +
           paymentSearchBase64(inner) + "</Object></SigEnvelope>";
}

struct Search {
    cUFEBC u;
    tqXML q;
    Search() {
        assembleUfebsTypes();
        u.mInit();
    }
    // The row found (ED_TYPE 0 when none); a preset sentinel shows whether it was touched.
    tqED1__ find(const std::string& text, int no,
                 const std::string& author = kPaymentSearchAuthor) {
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_GE(u.PCXML->mBuff2XML(q, "Задание", text, "f.xml"), 0);
        tqED1__ out;
        out.PURPOSE = "untouched";
        // The expected result is 0 whether or not a payment is found, so callers must judge by the
        // row's ED_TYPE.
        EXPECT_EQ(PaymentSearch::mXML_FindEPD(u, q, author, out, no, dateFromYmd(2026, 3, 5)), 0);
        return out;
    }
};

TEST(PaymentSearch, FindsByKeyAloneInAPacketAndInAnEnvelope) {
    struct Case {
        const char* what;
        std::string text;
        int no;
        int type; // 0: not found
        const char* payer;
    };
    // The two payments differ in type, number and sum, so a row filled from the wrong one shows.
    const std::string two = packet(paymentSearchPayment("ED101", 5) +
                                   paymentSearchPayment("ED108", 6, kPaymentSearchAuthor, 77700));
    // The damaged case cuts the payment at 120 characters, just after "Priority=": number, date
    // and author are all before the cut, yet the start tag never closes and nothing may be found.
    // In the last case the wanted payment 5 stands in plain sight after an envelope that holds
    // payment 1, and is still not reached.
    const Case cases[] = {
        {"second payment of a packet", two, 6, 108, "Плательщик 6"},
        {"first payment of a packet", two, 5, 101, "Плательщик 5"},
        {"number not in the packet", two, 7, 0, ""},
        {"single ED113 in the ED103 layout", paymentSearchPayment("ED113", 3), 3, 113,
         "Плательщик 3"},
        {"single ED114", paymentSearchPayment("ED114", 4), 4, 114, "Плательщик 4"},
        {"ED103 in a signature envelope", envelope(paymentSearchPayment("ED103", 8)), 8, 103,
         "Плательщик 8"},
        {"packet in a signature envelope", envelope(two), 6, 108, "Плательщик 6"},
        {"another author's payment", packet(paymentSearchPayment("ED101", 5, "1111111000")), 5, 0,
         ""},
        {"nested envelope is not opened", envelope(envelope(paymentSearchPayment("ED101", 5))), 5,
         0, ""},
        {"damaged envelope content", envelope(paymentSearchPayment("ED101", 5).substr(0, 120)), 5,
         0, ""},
        {"walk stops at the first envelope",
         "<Doc>" + envelope(paymentSearchPayment("ED101", 1)) + paymentSearchPayment("ED101", 5) +
             "</Doc>",
         5, 0, ""},
    };
    for (const Case& c : cases) {
        Search s;
        const tqED1__ r = s.find(c.text, c.no);
        EXPECT_EQ(r.ED_TYPE, c.type) << c.what;
        if (c.type) {
            EXPECT_EQ(r.EDNO, c.no) << c.what;
            EXPECT_EQ(r.EDAUTHOR.str(), kPaymentSearchAuthor) << c.what;
            EXPECT_EQ(r.EDDATE, dateFromYmd(2026, 3, 5)) << c.what;
            EXPECT_EQ(r.PAYERNAME.str(), c.payer) << c.what;
            EXPECT_EQ(r.ACCDOCNO, c.no) << c.what;
            EXPECT_TRUE(bool(r.SZBUFFER)) << c.what;
        } else {
            // A miss must leave the caller's row as it was, not partly filled.
            EXPECT_EQ(r.PURPOSE.str(), "untouched") << c.what;
        }
    }
}

TEST(PaymentSearch, FirstOfTwoEqualKeysAndExactAuthor) {
    Search s;
    // Same number, date and author twice; only the sums, 100 and 200, show which one was taken.
    const tqED1__ r = s.find(packet(paymentSearchPayment("ED101", 5, kPaymentSearchAuthor, 100) +
                                    paymentSearchPayment("ED101", 5, kPaymentSearchAuthor, 200)),
                             5);
    EXPECT_EQ(r.ED_TYPE, 101);
    EXPECT_EQ(r.SUM.v, 100);
    // The author is compared as exact text: a shorter key does not match a prefix.
    Search t;
    EXPECT_EQ(t.find(packet(paymentSearchPayment("ED101", 5)), 5, "4525999").ED_TYPE, 0);
}

// A client whose verdict the test sets through answer, and which counts how often it was asked.
struct RefusingIsvk : IsvkFacade {
    int answer = 0;
    int calls = 0;
    // Command 19 as the client gives it.
    bool base64Decode(std::string_view text, std::string& out) override {
        static const std::string k =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        out.clear();
        uint32_t acc = 0;
        int bits = 0;
        for (char c : text) {
            const auto p = k.find(c);
            // Characters outside the alphabet, the padding included, add no bits. "QQ==" gives 16
            // and 16, so acc is 1040 with 12 bits; shifting out 4 leaves 65, "A", and the 4 spare
            // bits are dropped.
            if (p == std::string::npos)
                continue;
            // acc is never cleared: old bits fall off the top of the unsigned value, and the mask
            // below keeps just the current byte.
            acc = (acc << 6) | static_cast<uint32_t>(p);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                out += static_cast<char>((acc >> bits) & 0xff);
            }
        }
        return true;
    }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view, std::string&, int32_t, int32_t) override { return 0; }
    int profileVZ(int32_t) override { return 0; }
    int checkKA(std::string_view, std::string_view, int32_t) override {
        ++calls;
        return answer;
    }
};

TEST(PaymentSearch, EnvelopeRefusedByTheClientIsNotSearched) {
    // The accepting run is the control: the same envelope yields its payment with answer 1, so the
    // empty result with 0 comes from the verdict alone.
    for (int answer : {0, 1}) {
        Search s;
        RefusingIsvk isvk;
        isvk.answer = answer;
        s.u.PCISVK = &isvk;
        ASSERT_GE(s.u.PCXML->mBuff2XML(s.q, "Задание", envelope(paymentSearchPayment("ED101", 5)),
                                       "f.xml"),
                  0);
        tqED1__ out;
        PaymentSearch::mXML_FindEPD(s.u, s.q, kPaymentSearchAuthor, out, 5,
                                    dateFromYmd(2026, 3, 5));
        // isvk is declared after s and so is destroyed first; clearing the pointer keeps s.u from
        // holding a dead object during its own destruction.
        s.u.PCISVK = nullptr;
        EXPECT_EQ(isvk.calls, 1);
        EXPECT_EQ(out.ED_TYPE, answer ? 101 : 0);
    }
}

} // namespace
} // namespace tq
