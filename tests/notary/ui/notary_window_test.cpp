#include "notary/notary_windows.h"
#include "notary/ui/import_txt_window.h"
#include "notary/ui/notary_main_window.h"
#include "notary/ui/zip_answers_window.h"
#include "platform/crypto/cryptoapi_api.h"
#include "platform/fs.h"
#include "support/button_of.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/when_modal.h"

#include <QBrush>
#include <QFont>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace tq::modules::notary {
void setupWindows();
}

namespace tq {
namespace {

// The window opens on the configured certificate and the folders of the settings; "2.
// Подписать" signs every waiting notification on the window's worker, and the output list then
// shows each with its valid signature.
TEST(NotaryMainWindow, SignAllSignsEveryWaitingFileWithTheConfiguredCertificate) {
    test::ScriptedUi ui;
    test::TempDir dir;
    capi::setCryptoRoot(fs::fromPosix((dir / "crypto").string()) + "\\");
    ASSERT_EQ(test::tqtool({"gost-keygen", (dir / "keys").string()}).exitCode, 0);
    for (const char* store : {"MY", "ROOT"})
        test::writeFile(dir / "crypto" / store / "bank.pem", test::readFile(dir / "keys/cert.pem"));
    test::writeFile(dir / "crypto/MY/bank.key", test::readFile(dir / "keys/key.pem"));
    const std::string in = dir.str() + "/in", out = dir.str() + "/out/";
    cNotarius n;
    n.INIFILE = dir.str() + "/ZN_Notarius.ini";
    n.mInit();
    Queue<tqCertList> my;
    n.PCCRYPT32->mListCertMY(my);
    ASSERT_EQ(my.records(), 1u);
    test::writeFile(n.INIFILE.str(), "[Notarius]\r\nCertNotarius=" + my[1].SZSERIALNUMBER.str() +
                                         "\r\nNotariusPathIn=" + in + "\r\nNotariusPathOut=" + out +
                                         "\r\nNotariusPathFrom=" + dir.str() + "/from/\r\n");
    std::filesystem::create_directories(in);
    n.SZPATHSAVE = in + "/";
    for (const char* org : {"ООО \"Ромашка\"", "ООО \"Лютик\""}) {
        gNotary r = n.mNewNotary(1);
        cNotarius::mFillSampleNotary(r);
        (*r.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1.PQPLEDGOR)[1]
            .GORGANIZATION.GRUSSIANORGANIZATION.SZNAMEFULL = org;
        ASSERT_EQ(n.mNotary2XML(r), 1);
    }
    {
        NotaryMainWindow w(n);
        w.resize(1000, 600);
        EXPECT_EQ(w.settings().PATHIN.str(), in + "\\"); // completed with a backslash
        EXPECT_EQ(w.certList()->current(), 1u);
        // The certificate shows where its key is kept, whose key it is and its validity.
        QStringList heads;
        for (int c = 0; c < w.certList()->model()->columnCount(); ++c)
            heads << w.certList()->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_EQ(fromQs(heads.join(u'|')), "Название|Издатель|Время действия\nc|Время действия\nпо|Хранилище|Контейнер|"
                                            "Провайдер|Идентификатор ключа субъекта|Серийный номер|Сервер");
        EXPECT_EQ(fromQs(w.certList()->model()->data(w.certList()->model()->index(0, 2), Qt::DisplayRole).toString()).size(), 8u);
        ASSERT_EQ(w.filesIn().records(), 2u);
        w.grab().save(QString::fromStdString(test::binaryDir() + "/notary_in.png"));
        ui.on("Внимание!", "Подписать все файлы?", BtnYes);
        test::buttonOf(w, "2. Подписать")->click();
        w.waitWork();
        QApplication::processEvents();
        EXPECT_EQ(w.filesIn().records(), 0u) << ui.transcript();
        ASSERT_EQ(w.filesOut().records(), 4u);
        EXPECT_EQ(w.filesOut()[2].SZDESC.str(), "Подпись верна");
        EXPECT_EQ(w.filesOut()[4].SZDESC.str(), "Подпись верна");
        w.sheet()->setCurrentIndex(1);
        w.grab().save(QString::fromStdString(test::binaryDir() + "/notary_out.png"));
        w.sheet()->setCurrentIndex(4);
        w.grab().save(QString::fromStdString(test::binaryDir() + "/notary_settings.png"));

        // Each "..." of the settings tab, known by its tip, picks its own folder or file; a
        // folder is shown with its backslash.
        auto byTip = [&w](std::string_view tip) -> QAbstractButton* {
            for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
                if (fromQs(b->toolTip()) == tip)
                    return b;
            return nullptr;
        };
        const std::pair<const char*, const cstring<255>*> lookups[] = {
            {"Выбор папки для поиска подписанныйх файлов для нотариуса", &w.settings().PATHOUT},
            {"Выбор архивной папки", &w.settings().PATHARH},
            {"Выбор папки для поиска файлов от нотариуса", &w.settings().PATHFROM},
        };
        for (const auto& [tip, field] : lookups) {
            QAbstractButton* b = byTip(tip);
            ASSERT_TRUE(b) << "no lookup";
            const std::string before = w.settings().PATHIN.str();
            ui.folderAnswers = {dir.str() + "/picked"};
            b->click();
            EXPECT_EQ(field->str(), dir.str() + "/picked\\");
            EXPECT_EQ(w.settings().PATHIN.str(), before);
        }
        // The two buttons beside the certificates tell by their tips what they do.
        QAbstractButton* refreshCerts = byTip("Обновить список сертификатов");
        ASSERT_TRUE(refreshCerts);
        ASSERT_TRUE(byTip("Посмотреть сертификат"));
        refreshCerts->click();
        EXPECT_EQ(w.certList()->model()->rowCount(), 1);
        ui.fileAnswers = {{dir.str() + "/abs.txt"}};
        ASSERT_TRUE(byTip("Выбор папки для поиска файлов для подписи"));
        QAbstractButton* importFile = nullptr;
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
            if (fromQs(b->text()) == "..." && b->toolTip().isEmpty())
                importFile = b;
        ASSERT_TRUE(importFile);
        importFile->click();
        EXPECT_EQ(w.settings().FNIMPORT.str(), dir.str() + "/abs.txt");

        // Without a certificate among the answers there is nothing to store in the core system.
        ui.on("", "Нет свидетельств", BtnOk);
        test::buttonOf(w, "6. Сохранить в  АБС")->click();
        EXPECT_EQ(ui.boxes().back().text, "Нет свидетельств о регистрации уведомлений в списке.");
    }
    capi::setCryptoRoot("");
}

// A folder typed or picked in "Настройки" is not in the settings file until "Сохранить": the
// tab says so and names the folder saved, and the line goes once it is saved.
TEST(NotaryMainWindow, SettingsSayWhichFoldersAreNotSavedYet) {
    test::ScriptedUi ui;
    ui.allowAll();
    test::TempDir dir;
    cNotarius n;
    n.INIFILE = dir.str() + "/ZN_Notarius.ini";
    const std::string arh = dir.str() + "/arh\\";
    test::writeFile(n.INIFILE.str(), "[Notarius]\r\nNotariusPathArh=" + arh + "\r\n");
    NotaryMainWindow w(n);
    w.resize(1000, 600);
    w.show();
    w.sheet()->setCurrentIndex(4);
    QLabel* pending = nullptr;
    for (QLabel* l : w.sheet()->currentWidget()->findChildren<QLabel*>())
        if (l->styleSheet().contains(QStringLiteral("#a00000")))
            pending = l;
    ASSERT_TRUE(pending);
    EXPECT_FALSE(pending->isVisible());

    ui.folderAnswers = {dir.str() + "/picked"};
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (fromQs(b->toolTip()) == "Выбор архивной папки")
            b->click();
    EXPECT_EQ(w.settings().PATHARH.str(), dir.str() + "/picked\\");
    EXPECT_TRUE(pending->isVisible());
    EXPECT_EQ(fromQs(pending->text()),
              "Изменения вступят в силу после \"Сохранить\". В настройках сейчас:\n"
              "Архивная папка: " + arh);
    w.grab().save(QString::fromStdString(test::binaryDir() + "/notary_settings_pending.png"));

    test::buttonOf(w, "Сохранить")->click();
    EXPECT_FALSE(pending->isVisible());
    EXPECT_EQ(n.mPathArh(), dir.str() + "/picked\\");
}

// The answer archives window lists each zip with its members and the answer name, and takes
// them out.
TEST(NotaryMainWindow, TheAnswerArchivesWindowTakesTheMembersOut) {
    test::ScriptedUi ui;
    test::TempDir dir;
    cNotarius n;
    n.INIFILE = dir.str() + "/ZN_Notarius.ini";
    test::python("import sys, zipfile\n"
                 "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                 "z.writestr('RegistrationCertificate.xml', '<?xml version=\"1.0\"?><RegistrationCertificate>"
                 "<RegistrationCertificateData><NotificationReferenceNumber>N7</NotificationReferenceNumber>"
                 "<NotificationData><FormUP1><CreationReferenceNumber>77</CreationReferenceNumber>"
                 "</FormUP1></NotificationData></RegistrationCertificateData></RegistrationCertificate>')\n"
                 "z.writestr('RegistrationCertificate.xml.p7s', 'sig')\n"
                 "z.close()\n",
                 {(dir / "a.zip").string()});
    ZipAnswersWindow w(n, dir.str() + "/");
    w.resize(900, 300);
    ASSERT_EQ(w.rows().records(), 3u);
    EXPECT_EQ(w.rows()[2].SZDESC2.str(), "aUP1_77_R");
    // The archive's name in bold blue, its size blue and not bold; a member's name green.
    const QModelIndex archive = w.view()->model()->index(0, 0);
    EXPECT_TRUE(archive.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(archive.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));
    EXPECT_FALSE(w.view()->model()->index(0, 1).data(Qt::FontRole).value<QFont>().bold());
    const QModelIndex member = w.view()->model()->index(0, 0, archive);
    EXPECT_EQ(member.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 128, 0));
    w.grab().save(QString::fromStdString(test::binaryDir() + "/notary_zip.png"));
    w.extract();
    EXPECT_TRUE(std::filesystem::exists(dir / "aUP1_77_R.xml"));
    EXPECT_TRUE(std::filesystem::exists(dir / "aUP1_77_R.xml.p7s"));
    EXPECT_TRUE(std::filesystem::exists(dir / "ZIP_Arh" / "a.zip"));
}

// An archive that cannot be moved aside is said so in Russian, with the system's words after it;
// its members are still taken out.
TEST(NotaryMainWindow, AnArchiveThatCannotBeMovedAsideIsSaidSo) {
    test::ScriptedUi ui;
    test::TempDir dir;
    cNotarius n;
    n.INIFILE = dir.str() + "/ZN_Notarius.ini";
    test::python("import sys, zipfile\n"
                 "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                 "z.writestr('RegistrationCertificate.xml', '<?xml version=\"1.0\"?><RegistrationCertificate>"
                 "<RegistrationCertificateData><NotificationData><FormUP1><CreationReferenceNumber>77"
                 "</CreationReferenceNumber></FormUP1></NotificationData></RegistrationCertificateData>"
                 "</RegistrationCertificate>')\n"
                 "z.close()\n",
                 {(dir / "a.zip").string()});
    // Something of the archive's name already stands in the folder of processed archives.
    std::filesystem::create_directories(dir / "ZIP_Arh" / "a.zip");
    ui.on("Архив не перенесен",
          "Архив ответов не перенесен в папку обработанных архивов.||Подробности: ", BtnOk, 1);
    ZipAnswersWindow w(n, dir.str() + "/");
    w.extract();
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_TRUE(std::filesystem::exists(dir / "aUP1_77_R.xml"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "a.zip"));
}

// The text import window marks every notification it read and writes them into the folder of
// files to sign.
TEST(NotaryMainWindow, TheTextImportWritesTheMarkedNotifications) {
    test::ScriptedUi ui;
    test::TempDir dir;
    cNotarius n;
    n.INIFILE = dir.str() + "/ZN_Notarius.ini";
    test::writeFile(n.INIFILE.str(), "[Notarius]\r\nNotariusPathIn=" + dir.str() + "/in/\r\n"
                                     "NARO_NameFull=Bank\r\nNAA_Skip=1\r\n");
    n.mInit();
    n.SZFNIMPORT = dir.str() + "/import.txt";
    test::writeFile(n.SZFNIMPORT.str(), "FormUZ1\r\nPledgeContract\r\nNumber=1\r\n"
                                        "Pledgor.PrivatePerson\r\nName.Last=Petrov\r\nPersonAddress.AddressRF.City=Tula\r\n"
                                        "FormUZ1\r\nPledgeContract\r\nNumber=2\r\n");
    std::filesystem::create_directories(dir / "in");
    ImportTxtWindow w(n);
    w.resize(600, 300);
    ASSERT_EQ(w.rows().records(), 2u);
    EXPECT_EQ(w.rows()[1].M.str(), "*");
    w.grab().save(QString::fromStdString(test::binaryDir() + "/notary_import_txt.png"));
    // A row opens its notification in the view window; without a row the window says so.
    std::string shown;
    test::whenModal<QDialog>([&shown](QDialog* v) { shown = fromQs(v->windowTitle()); });
    w.openRow(1);
    EXPECT_EQ(shown, "Уведомление, подаваемое нотариусу ");
    ui.on("", "запись не выбрана", BtnOk);
    w.openRow(0);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "запись не выбрана");
    w.save();
    EXPECT_TRUE(std::filesystem::exists(dir / "in" / "Petrov_1_aUZ1.xml")) << ui.transcript();
    EXPECT_TRUE(std::filesystem::exists(dir / "in" / "_2_aUZ1.xml"));
}

// The module's window setup binds the main window its menu entry opens.
TEST(NotaryMainWindow, TheModuleSetupBindsTheWindow) {
    test::ScriptedUi ui;
    test::TempDir dir;
    test::StartFolder start(dir.str());
    modules::notary::setupWindows();
    ASSERT_NE(NotaryWindows::bound(), nullptr);
    NotaryWindows::bound()->open();
    QWidget* opened = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == qs("Подписание в Нотариат"))
            opened = w;
    ASSERT_TRUE(opened);
    opened->close();
    QApplication::processEvents();
}

} // namespace
} // namespace tq
