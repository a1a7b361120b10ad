// The Signatura windows offscreen on stores made with openssl: the manager's certificate list
// with the certificate view and an import, the import and export windows with their errors,
// the profile window writing the profile file, and the test window signing and encrypting.
#include "../../formats/ui/window_steps.h"
#include "crypto/signatura/exd_signatura.h"
#include "crypto/signatura/signatura.h"
#include "crypto/ui/crypto_windows.h"
#include "crypto/ui/exd_profile_window.h"
#include "crypto/ui/exd_signatura_test_window.h"
#include "crypto/ui/signatura_cert_window.h"
#include "crypto/ui/signatura_encrypt_window.h"
#include "crypto/ui/signatura_export_window.h"
#include "crypto/ui/signatura_import_window.h"
#include "crypto/ui/signatura_keys_window.h"
#include "platform/crypto/gost.h"
#include "platform/crypto/signatura_api.h"
#include "platform/fs.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <filesystem>

namespace tq {
namespace {

namespace sfs = std::filesystem;

// Builds a small certificate world for each test and drives the Signatura windows over it. Three
// self-signed GOST certificates are made with the openssl program: "a" is the working key's
// folder, "b" is copied into a's store, and "c" stays outside so that it can be imported. The
// tests set a handler for a window, then make the call that opens it; the call returns once the
// handler has closed the window, and the results are checked after that.
class SignaturaWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.allowAll();
        ASSERT_TRUE(gost::init());
        // Must exist before the first makeCert, which hands this file to openssl through
        // OPENSSL_CONF.
        test::writeFile(dir / "tq.cnf", gost::configText());
        makeCert("a", "Bank A", "1.3.6.1.4.1.10244.7.1.1.99.1");
        makeCert("b", "Bank B", "1.3.6.1.4.1.10244.7.1.1.25.6");
        makeCert("c", "Bank C", "");
        sfs::create_directories(dir / "a" / "store");
        sfs::copy_file(dir / "b" / "cert.pem", dir / "a" / "store" / "b.pem");
        setupCryptoWindows();
        exd.mInit();
        // Keeps the profile file inside the temporary folder, so each test starts without profiles
        // and writes none elsewhere.
        exd.SZSPKI_PROFILES = prog("EXD_Profiles.xml");
    }
    std::string p(const std::string& n) const { return (dir / n).string(); }
    // Paths given to the program's own calls and fields go through this conversion; openssl and
    // std::filesystem get the plain form from p().
    std::string prog(const std::string& n) const { return fs::fromPosix(p(n)); }
    // Creates folder `name` with key.pem and cert.pem, valid for 30 days. The env program sets the
    // configuration for the openssl child only, leaving the test process's environment alone.
    void makeCert(const std::string& name, const std::string& cn, const std::string& eku) {
        sfs::create_directories(dir / name);
        std::vector<std::string> a = {"env",          "OPENSSL_CONF=" + p("tq.cnf"),
                                      "openssl",      "req",
                                      "-x509",        "-engine",
                                      "gost",         "-newkey",
                                      "gost2012_256", "-pkeyopt",
                                      "paramset:A",   "-nodes",
                                      "-keyout",      p(name + "/key.pem"),
                                      "-out",         p(name + "/cert.pem"),
                                      "-days",        "30",
                                      "-subj",        "/C=RU/O=" + cn + "/CN=" + cn,
                                      "-addext",      "subjectAltName=email:pki@bank.ru"};
        // With an empty `eku` the option is left out altogether, as openssl does not accept the
        // extension without a value.
        if (!eku.empty())
            a.insert(a.end(), {"-addext", "extendedKeyUsage=" + eku});
        auto r = test::run(a);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }

    // Declared first so that it is destroyed last: `exd` is gone before its folder is removed.
    test::TempDir dir;
    test::ScriptedUi ui;
    cEXD_Signatura exd;
};

TEST_F(SignaturaWindowsTest, ManagerListsCertificatesShowsOneAndImportsAnother) {
    bool seen = false, viewed = false, imported = false;
    test::whenOpen<SignaturaKeysWindow>([&](SignaturaKeysWindow* win) {
        seen = true;
        EXPECT_EQ(win->windowTitle(), u"SPKI_CertList"_qs);
        // a's own certificate and b's from the store; c is not there yet.
        ASSERT_EQ(win->shown().records(), 2u);
        EXPECT_EQ(win->certs().model()->rowCount(), 2);
        EXPECT_EQ(win->shown()[1].SZDESC.str(), "Рабочий");
        // The owner's parts and the two validity periods under their group headings, the
        // dates with two-digit years.
        QAbstractItemModel* m = win->certs().model();
        QStringList heads;
        for (int c = 0; c < m->columnCount(); ++c)
            heads << m->headerData(c, Qt::Horizontal).toString();
        EXPECT_TRUE(heads.contains(u"Владелец\nОбщее имя"_qs)) << heads.join(u',').toStdString();
        // A heading is the group name, a line break and the column name. indexOf gives -1 when the
        // heading is missing, so the check below has to come before mid().
        const int from = int(heads.indexOf(u"Сертификат\nс"_qs));
        ASSERT_GE(from, 0) << heads.join(u',').toStdString();
        // Two groups of four columns: start date, its time, end date, its time, first for the
        // certificate and then for the private key.
        EXPECT_EQ(heads.mid(from, 8),
                  (QStringList{u"Сертификат\nс"_qs, u"Сертификат\nВремя"_qs, u"Сертификат\nпо"_qs,
                               u"Сертификат\nВремя"_qs, u"Секретный ключ\nс"_qs,
                               u"Секретный ключ\nВремя"_qs, u"Секретный ключ\nпо"_qs,
                               u"Секретный ключ\nВремя"_qs}));
        EXPECT_EQ(m->data(m->index(0, from)).toString().size(), 8) << "dd.mm.yy";
        test::screenshot(win, "signatura_keys");

        // Row 2 is b's certificate; the view opened next must show the usage OID that SetUp gave
        // to b.
        win->certs().select(2);
        test::whenOpen<SignaturaCertWindow>([&](SignaturaCertWindow* cw) {
            viewed = true;
            EXPECT_EQ(cw->windowTitle(), u"Просмотр сертификата"_qs);
            // Seven pages, so the last one, "Der", has index 6.
            ASSERT_EQ(cw->pages()->count(), 7);
            EXPECT_EQ(cw->pages()->tabText(6), u"Der"_qs);
            ASSERT_EQ(cw->usages().records(), 1u);
            EXPECT_EQ(cw->usages()[1].SZOID.str(), "1.3.6.1.4.1.10244.7.1.1.25.6");
            EXPECT_GE(cw->extensions().records(), 2u);
            // Called directly so that the tree can be checked before its page is shown.
            cw->fillDer();
            EXPECT_GT(cw->derTree().records(), 10u);
            cw->pages()->setCurrentIndex(6);
            test::screenshot(cw, "signatura_cert_der");
            test::buttonOf(cw, "Да")->click();
        });
        win->menuAction(1);

        test::whenOpen<SignaturaImportWindow>([&](SignaturaImportWindow* iw) {
            imported = true;
            EXPECT_EQ(iw->windowTitle(), u"Импорт"_qs);
            iw->fileEntry()->setText(qs(prog("c/cert.pem")));
            // No closing click follows: a successful import closes the window itself, whereas a
            // refused one keeps it open.
            test::buttonOf(iw, "Импорт")->click();
        });
        win->menuAction(3);
        // The two from before plus c.
        EXPECT_EQ(win->shown().records(), 3u) << "refreshed after the import";
        test::buttonOf(win, "Выход")->click();
    });
    EXPECT_EQ(exd.mViewKeys(prog("a/local.pse"), 4, prog("a/store/local.gdbm")), 0);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(viewed);
    EXPECT_TRUE(imported);
}

TEST_F(SignaturaWindowsTest, ImportAndExportWindowsStayOpenOnErrors) {
    // Loading comes first because PCSIGNATURA is dereferenced on the next line. This call and
    // mGetContext report success with 1, while mViewKeys, mExport and a completed import return 0.
    ASSERT_EQ(exd.mLoadSignatura(), 1);
    cSignatura& s = *exd.PCSIGNATURA;
    int32_t ctx = 0;
    ASSERT_EQ(exd.mGetContext(ctx, prog("a/local.pse"), prog("a/store/local.gdbm"), 4), 1);
    test::whenOpen<SignaturaImportWindow>([&](SignaturaImportWindow* iw) {
        EXPECT_EQ(iw->windowTitle(), u"Обновление объектов"_qs);
        iw->fileEntry()->setText(qs(prog("c/cert.pem")));
        // Drops earlier boxes, so the count of one below belongs to this click alone.
        ui.clear();
        test::buttonOf(iw, "Импорт")->click();
        EXPECT_TRUE(iw->isVisible()) << "a refused update keeps the window";
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_NE(ui.boxes()[0].text.find("Ошибка mVCERT_ImportFile "), std::string::npos);
        EXPECT_EQ(test::buttonOf(iw, "Импорт")->toolTip(), u"Все файлы на разбор в XML"_qs);
        test::buttonOf(iw, "Отказ")->click();
    });
    // The window answers with its last attempt: the library's code of the refused update.
    const int refused = s.mImport(ctx, spki::kImportUpdate);
    // Neither 0, which would mean success, nor -1, which is kept for a window closed without an
    // attempt.
    EXPECT_NE(refused, 0);
    EXPECT_NE(refused, -1);
    // Closed without an attempt: -1.
    test::whenOpen<SignaturaImportWindow>(
        [&](SignaturaImportWindow* iw) { test::buttonOf(iw, "Отказ")->click(); });
    EXPECT_EQ(s.mImport(ctx, spki::kImportCert), -1);

    // Makes the first export attempt fail, since the window opens with this name already filled
    // in.
    test::writeFile(dir / "exists.pse", "x");
    // Neither NewRequest nor deep exists yet, so the export has to create both levels.
    std::string req = prog("NewRequest/deep/req.pse");
    test::whenOpen<SignaturaExportWindow>([&](SignaturaExportWindow* ew) {
        EXPECT_EQ(ew->windowTitle(), u"Экспорт"_qs);
        EXPECT_EQ(ew->values().FGOST, 1);
        ui.clear();
        test::buttonOf(ew, "Экспорт")->click();
        EXPECT_TRUE(ew->isVisible());
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_NE(ui.boxes()[0].text.find("Указанный файл уже существует "), std::string::npos);
        ew->fileEntry()->setText(qs(req));
        test::screenshot(ew, "signatura_export");
        EXPECT_EQ(test::buttonOf(ew, "Экспорт")->toolTip(), u"Запуск"_qs);
        // The second attempt succeeds and closes the window, so no "Отказ" click is needed.
        test::buttonOf(ew, "Экспорт")->click();
    });
    EXPECT_EQ(s.mExport(ctx, spki::kExportRequest, prog("exists.pse")), 0);
    EXPECT_TRUE(sfs::exists(dir / "NewRequest" / "deep" / "req.pse")) << "folders made first";

    test::whenOpen<SignaturaEncryptWindow>([&](SignaturaEncryptWindow* w) {
        EXPECT_EQ(w->windowTitle(), u"Шифрование файла"_qs);
        w->setInput(prog("report.XML"));
        // The output name is the input name with its extension replaced: report.XML becomes
        // report.ubf. The input file is never created here, so the name is worked out from the
        // text alone.
        EXPECT_EQ(w->values().SZOUT.str(), prog("report.ubf"));
        EXPECT_EQ(w->values().FENVELOPE, 1);
        test::buttonOf(w, "Выход")->click();
    });
    s.mEncryptFile(ctx);
    // Released last, because the import, export and encryption calls above all use this context.
    exd.mFreeContext(ctx);
}

TEST_F(SignaturaWindowsTest, ProfileWindowWritesTheProfileAndTheTestWindowSignsAndEncrypts) {
    test::whenOpen<ExdProfileWindow>([&](ExdProfileWindow* w) {
        EXPECT_EQ(w->windowTitle(), u"Добавить запись"_qs);
        // The profile list is still empty, so the new record gets number 1.
        EXPECT_EQ(w->values().ID, 1);
        EXPECT_FALSE(w->loadBox()->isEnabled()) << "only for an active record";
        w->values().SZNAME = "Профиль A";
        w->values().SZPSE = prog("a/local.pse");
        w->values().SZGDBM = prog("a/store/local.gdbm");
        w->values().FACTIVE = 1;
        // The values were set in the record and not typed in, so the controls must be brought up
        // to date by hand: loadAll first, then enableFlags, which unlocks the load box now that
        // FACTIVE is 1.
        w->loadAll();
        w->enableFlags();
        EXPECT_TRUE(w->loadBox()->isEnabled());
        EXPECT_FALSE(w->defaultBox()->isEnabled());
        // The LDAP address is typed in: its button does nothing and its tip says so.
        auto* ldap = w->findChild<QPushButton*>(u"LdapLookup"_qs);
        ASSERT_NE(ldap, nullptr);
        EXPECT_FALSE(ldap->isEnabled());
        EXPECT_EQ(ldap->toolTip(), u"Ничего не выполняет: адрес LDAP вводится в поле вручную"_qs);
        test::screenshot(w, "exd_profile");
        test::buttonOf(w, "Да")->click();
    });
    exd.mEditProfile(1, 0);
    // The handler's "Да" click is what adds the record; mEditProfile has returned by now.
    ASSERT_EQ(exd.PQSPKI_PROFILES->records(), 1u);
    const QSPKI_PROFILE& r = (*exd.PQSPKI_PROFILES)[1];
    EXPECT_EQ(r.SZNAME.str(), "Профиль A");
    EXPECT_EQ(r.LFLAG, cEXD_Signatura::kActive);
    // The handler touched none of these options, so the three bits are what a new profile starts
    // with.
    EXPECT_EQ(static_cast<uint32_t>(r.GKEYSET.FLAGINIT),
              cEXD_Signatura::kNoCrlUpdate | cEXD_Signatura::kNoLdap | cEXD_Signatura::kKeepKey);
    EXPECT_TRUE(sfs::exists(dir / "EXD_Profiles.xml"));

    bool ran = false;
    test::whenOpen<ExdSignaturaTestWindow>([&](ExdSignaturaTestWindow* w) {
        EXPECT_EQ(w->windowTitle(), u"cEXD_Signatura.mTest"_qs);
        EXPECT_EQ(w->kind()->currentText(), u"ЦБ"_qs);
        test::buttonOf(w, "Выполнить")->click();
        ran = true;
        // Counts characters of the text shown in the window, not bytes of the signature.
        EXPECT_GT(w->signature()->toPlainText().size(), 1024) << "a whole GOST signature";
        EXPECT_GT(w->values().encryptedLength, 0);
        EXPECT_EQ(w->values().ctx, 0) << "the context is released after the run";
        test::screenshot(w, "exd_signatura_test");
        test::buttonOf(w, "Закрыть")->click();
    });
    // Runs on the key, store and flags just saved, so this half of the test depends on the profile
    // half above.
    exd.mTest(r.GKEYSET.SZPSE.view(), static_cast<uint32_t>(r.GKEYSET.FLAGINIT),
              r.GKEYSET.SZGDBM.view());
    EXPECT_TRUE(ran);
    // Covers both windows: neither saving the profile nor signing and encrypting may raise a
    // message.
    EXPECT_EQ(ui.boxes().size(), 0u) << ui.transcript();
}

} // namespace
} // namespace tq
