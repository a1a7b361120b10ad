// The certificate view found by subject text, its property list, and its test-signing window
// signing attached and detached.
#include "../workplace_fixture.h"
#include "crypto/ui/cert_test_sign_window.h"
#include "crypto/ui/cert_view_window.h"
#include "crypto/ui/crypto_windows.h"
#include "formats/ui/window_steps.h"

#include <QCheckBox>

namespace tq {
namespace {

using test::WorkplaceFixture;

// Drives the certificate view end to end: a search by subject text opens the view, its "Проба"
// button opens the test-signing window, and closing both lets the search call return. Each handler
// is set before the call or click that opens its window, and hands its results back through
// captured locals that are checked afterwards.
TEST_F(WorkplaceFixture, CertificateViewAndTestSigning) {
    // One box for each of the two signings below; with the "not found" box that makes the three
    // counted at the end.
    ui.on("Проба сертификата", "||Подробности: Буффер подписан успешно. Алгоритм 1.2.643.7.1.1.2.2",
          BtnOk, 2);
    setupCryptoWindows();
    bool seen = false;
    std::size_t attached = 0, detached = 0;
    test::whenOpen<CertViewWindow>([&](CertViewWindow* w) {
        seen = true;
        EXPECT_EQ(w->windowTitle(), u"Просмотр Сертификата"_qs);
        const Queue<tqCertProp>& p = w->props();
        ASSERT_GT(p.records(), 3u);
        EXPECT_EQ(p[1].STR, "Свойства");
        bool sha1 = false, simple = false, email = false;
        for (const tqCertProp& r : p) {
            // A SHA-1 digest has 20 bytes, so its hex text has 40 characters.
            sha1 |= r.ID == 3 && r.LEVEL == 2 && r.SZDESC.size() == 40;
            simple |= r.STR.view() == "SIMPLE_DISPLAY" && r.SZDESC.view() == "TQ test bank";
            email |= r.STR.view() == "EMAIL";
        }
        EXPECT_TRUE(sha1 && simple);
        EXPECT_FALSE(email) << "no e-mail address, no EMAIL line";
        EXPECT_EQ(w->info().HXSHA1_HASH.size(), 40u);
        test::screenshot(w, "cert_view");
        test::whenOpen<CertTestSignWindow>([&](CertTestSignWindow* t) {
            t->sign();
            attached = t->signature().size();
            t->detached()->setChecked(true);
            t->sign();
            detached = t->signature().size();
            test::buttonOf(t, "Выход")->click();
        });
        test::buttonOf(w, "Проба")->click();
        test::buttonOf(w, "Выход")->click();
    });
    // The letter case differs from "TQ test bank" on purpose: the search has to ignore it.
    EXPECT_EQ(c.mFindAndViewCert("test BANK", "", true, 0, 1, "MY"), 0);
    EXPECT_TRUE(seen);
    const std::size_t text = std::string("Данные для подписания.").size();
    // Length in bytes: 19 Cyrillic letters of two bytes each, two spaces and a full stop give 41,
    // so the attached signature must be at least 41 bytes longer than the detached one.
    EXPECT_GT(attached, detached + text - 1);
    EXPECT_GT(detached, 0u);
    // Nothing found: the message names the text.
    ui.on("", "Не найден !nobody!|Location = 1", BtnOk, 1);
    EXPECT_EQ(c.mFindAndViewCert("nobody", "", true, 0, 1, "MY"), 0);
    EXPECT_EQ(ui.boxes().size(), 3u) << ui.transcript();
}

} // namespace
} // namespace tq
