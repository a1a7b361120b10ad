// Tab "АБС" with its extra-fields windows, the transfer-document window of the "test" button,
// the mail list window "Отправка списком" against the SMTP sink, the dialog "Выгруз в АБС"
// and the popup entries of the lists.
#include "net/peer_process.h"
#include "notary/ui/abs_property_window.h"
#include "notary/ui/export_abs_window.h"
#include "notary/ui/extra_fields_window.h"
#include "notary/ui/mail_list_window.h"
#include "notary/ui/notary_main_window.h"
#include "notary/ui/transfer_window.h"
#include "platform/fs.h"
#include "platform/ui/list_view.h"
#include "platform/ui/qt_text.h"
#include "support/button_of.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace tq {
namespace {

// Once the action under test has opened its modal window of type W (the first turn of that
// window's event loop), `step` runs on it and the window is closed if still open.
template <class W> void onModal(std::function<void(W&)> step) {
    QTimer::singleShot(0, [step] {
        W* w = dynamic_cast<W*>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        step(*w);
        if (w->isVisible())
            w->reject();
    });
}

void shot(QWidget& w, const char* name) {
    w.grab().save(QString::fromStdString(test::binaryDir() + "/" + name));
}

struct Installation {
    test::ScriptedUi ui;
    test::TempDir dir;
    cNotarius n;
    explicit Installation(const std::string& extra = {}) {
        n.INIFILE = dir.str() + "/ZN_Notarius.ini";
        for (const char* f : {"in", "out", "arh", "from"})
            std::filesystem::create_directories(dir / f);
        test::writeFile(n.INIFILE.str(), "[Notarius]\r\nNotariusSample=1\r\nNotariusPathIn=" + dir.str() +
                                             "/in/\r\nNotariusPathOut=" + dir.str() +
                                             "/out/\r\nNotariusPathArh=" + dir.str() +
                                             "/arh/\r\nNotariusPathFrom=" + dir.str() + "/from/\r\n"
                                             "Pledgee_RO_NameFull=АО Банк\r\nNAA_Skip=1\r\n" + extra);
        n.mInit();
    }
    // The example notification written into a folder; its path.
    std::string notification(const char* folder) {
        n.SZPATHSAVE = dir.str() + "/" + folder + "/";
        gNotary r = n.mNewNotary(1);
        cNotarius::mFillSampleNotary(r);
        std::string file;
        EXPECT_EQ(n.mNotary2XML(r, &file), 1);
        return fs::toPosix(file);
    }
};

// The tab counts the contracts; the extra-fields window keeps a bad VIN, an empty description
// and a contract already notified out of the row, and clears the description of the other
// kind; the property window names the kind it sets.
TEST(NotaryAbsTab, TheExtraFieldsAreCheckedBeforeTheRowTakesThem) {
    Installation f;
    NotaryMainWindow w(f.n);
    w.resize(1100, 600);
    w.refillAbs();
    w.waitWork();
    QApplication::processEvents();
    ASSERT_EQ(w.absRows().records(), 1u) << f.ui.transcript();
    EXPECT_EQ(w.absCounts(), "Всего записей: 1|из них: - заполненные: 1|- отправленные: 0");
    // The list holds the contract's and the client's identifiers out of sight, then the client.
    const QAbstractItemModel* m = w.absList()->model();
    const char* heads[] = {"ID_Contr", "ID_Client", "Клиент"};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(fromQs(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()), heads[c]);
        EXPECT_EQ(w.absList()->isColumnHidden(c), c < 2) << heads[c];
    }
    w.sheet()->setCurrentIndex(5);
    shot(w, "notary_abs_tab.png");

    tqABSPledge& row = w.absRows()[1];
    const std::string vehicle = row.SZZDESC_AUTO.str();
    {
        ExtraFieldsWindow e(f.n, row);
        e.resize(600, 400);
        EXPECT_TRUE(e.vehicleBox()->isChecked());
        shot(e, "notary_extra_fields.png");
        // Leaving the identifier of a vehicle checks it; "Да" checks it again.
        kit::Entry* id = nullptr;
        for (kit::Entry* x : e.findChildren<kit::Entry*>())
            if (x->text() == qs("XTA219070L0000001"))
                id = x;
        ASSERT_TRUE(id);
        id->setText(qs("XTA2190"));
        f.ui.on("", "VIN д.б. длиной 17 или 11 символов", BtnOk, 2);
        emit id->editingFinished();
        EXPECT_EQ(f.ui.boxes().size(), 1u) << f.ui.transcript();
        EXPECT_FALSE(e.confirm());
        e.setVehicle(false);
        f.ui.on("", "Поле должно быть заполнено!", BtnOk, 1);
        EXPECT_FALSE(e.confirm());
        EXPECT_EQ(row.SZZDESC_AUTO.str(), vehicle); // nothing taken yet
        e.fields().SZZDESC_OTHER = "Станок токарный";
        e.loadAll();
        EXPECT_TRUE(e.confirm()) << f.ui.transcript();
    }
    EXPECT_EQ(row.SZZDESC_OTHER.str(), "Станок токарный");
    EXPECT_TRUE(row.SZZDESC_AUTO.empty());

    row.SZUVN = "2026-001-000001-777";
    ExtraFieldsWindow sent(f.n, row);
    EXPECT_FALSE(test::buttonOf(sent, "Да")->isEnabled());
    EXPECT_FALSE(sent.confirm());

    // "Добавить" in the property list: a new item starts as a vehicle.
    ExtraFieldsWindow e(f.n, row);
    onModal<AbsPropertyWindow>([&](AbsPropertyWindow& p) {
        EXPECT_EQ(p.windowTitle(), qs("Добавить"));
        EXPECT_TRUE(p.vehicleBox()->isChecked());
        shot(p, "notary_abs_property.png");
        p.setVehicle(false);
        test::buttonOf(p, "Да")->click(); // nothing to check for other property
    });
    EXPECT_TRUE(e.editProperty(1));
    ASSERT_EQ(e.properties().records(), 1u);
    EXPECT_EQ(e.properties()[1].SZTYPE.str(), "Иное движемое имущество");
    EXPECT_EQ(e.properties()[1].LTYPE, 2);

    tqABSProperty car;
    AbsPropertyWindow p(car, "Изменить");
    f.ui.on("", "VIN д.б. длиной", BtnOk, 1);
    EXPECT_FALSE(p.confirm());
    car.SZID = "XTA21099043512345";
    p.loadAll();
    EXPECT_TRUE(p.confirm());
    EXPECT_EQ(car.SZTYPE.str(), "Тр. средство");
}

// "test" opens the window on the sample document; "qL2XML" writes its list into the same
// document again.
TEST(NotaryAbsTab, TheTestButtonShowsTheSampleTransferDocument) {
    Installation f;
    NotaryMainWindow w(f.n);
    std::size_t rows = 0;
    onModal<TransferWindow>([&](TransferWindow& t) {
        rows = t.rows().records();
        t.resize(700, 300);
        shot(t, "notary_transfer.png");
    });
    test::buttonOf(w, "test")->click();
    EXPECT_EQ(rows, 5u);
    const std::string sample = cNotarius::mSampleUBS_TRANSFER(f.n.mUBSNamespace());
    TransferWindow t(f.n, sample);
    EXPECT_EQ(t.rewrite(), sample);
}

// A notification mailed from its row without a sender in the mail settings: the box says
// what is missing and where, and the window's answer names the file not sent, never a bare
// result number.
TEST(NotaryAbsTab, MailingWithoutASenderSaysWhatIsMissing) {
    Installation f;
    test::StartFolder start(f.dir.str());
    const std::string out = f.notification("out");
    test::writeFile(out + ".p7s", test::randomBytes(100, 3));
    std::filesystem::create_directories(f.dir / "data");
    test::writeFile(f.dir / "data" / "TQ_eMail_Notarius.ini",
                    "[Notarius]\r\nRecipients=notary@example.org\r\n");
    NotaryMainWindow w(f.n);
    ASSERT_EQ(w.filesOut().records(), 2u);
    f.ui.allowAll();
    w.sendOne(1);
    w.waitWork();
    QApplication::processEvents();
    const std::vector<test::Box> boxes = f.ui.boxes();
    ASSERT_EQ(boxes.size(), 2u) << f.ui.transcript();
    EXPECT_EQ(boxes[0].caption, "Отправка по почте");
    EXPECT_EQ(boxes[0].text.rfind("Не задан отправитель (From) в настройках почты", 0), 0u)
        << f.ui.transcript();
    EXPECT_NE(boxes[0].text.find("TQ_eMail_Notarius.ini"), std::string::npos);
    EXPECT_EQ(boxes[1].caption, "Отправка по почте");
    EXPECT_EQ(boxes[1].text, "Письмо не отправлено: " + w.filesOut()[1].SZFN.str() +
                                 "||Подробности: результат -5");
}

// The mail list skips the lines already sent and stops at the first line that cannot be sent:
// only the second notification reaches the SMTP sink, the line after the failed one stays
// unsent, and a second press sends nothing that was sent.
TEST(NotaryAbsTab, TheMailListSendsOnlyTheLinesNotSent) {
    Installation f;
    test::StartFolder start(f.dir.str());
    // The sink speaks STARTTLS with a certificate for 127.0.0.1 that the test trusts.
    const std::string cert = (f.dir / "cert.pem").string(), key = (f.dir / "key.pem").string();
    ASSERT_EQ(test::run({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                         key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                         "subjectAltName=IP:127.0.0.1"})
                  .exitCode,
              0);
    test::EnvVar trust("SSL_CERT_FILE", cert.c_str());
    std::filesystem::create_directories(f.dir / "mail");
    test::PeerProcess smtp({"/usr/bin/python3", test::sourceDir() + "/tests/net/peers/smtp_sink.py",
                            "--dir", (f.dir / "mail").string(), "--cert", cert, "--key", key,
                            "--limit", "60"});
    const int port = smtp.port();
    ASSERT_GT(port, 0);
    std::filesystem::create_directories(f.dir / "data");
    test::writeFile(f.dir / "data" / "TQ_eMail_Notarius.ini",
                    "[Notarius]\r\nFrom=bank@example.org\r\nAuth=0\r\nSMTPServer=127.0.0.1\r\n"
                    "SMTPPort=" + std::to_string(port) + "\r\nRecipients=notary@example.org\r\n");
    Queue<tqNotaryMail> q;
    for (const char* name : {"a", "b", "c", "d"}) {
        const std::string file = f.dir.str() + "/out/" + name + ".xml";
        test::writeFile(file, std::string("<x>") + name + "</x>");
        test::writeFile(file + ".p7s", test::randomBytes(300, 1));
        tqNotaryMail m;
        m.SZSUBJECT = std::string("Залог ") + name;
        m.SZBODY = m.SZSUBJECT;
        m.SZFN = std::string(name) + ".xml";
        m.SZFNFULL = fs::fromPosix(file);
        m.SZFNSIGN = m.SZFN.str() + ".p7s";
        m.SZFNFULLSIGN = fs::fromPosix(file + ".p7s");
        q.add(m);
    }
    q[1].SZRESULT = "Отправлено";
    std::filesystem::remove(f.dir / "out" / "c.xml.p7s");
    MailListWindow w(f.n, q);
    w.resize(800, 300);
    shot(w, "notary_mail_list.png");
    {
        // The notification's and the signature's names and paths stand under "Файл".
        auto* list = w.findChild<kit::ListView*>();
        ASSERT_TRUE(list);
        QAbstractItemModel* m = list->model();
        EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), u"Файл\nУведомления"_qs);
        EXPECT_EQ(m->headerData(6, Qt::Horizontal).toString(), u"Файл\nПуть"_qs);
    }
    EXPECT_TRUE(w.sendButton()->isEnabled());
    f.ui.on("Внимание!", "Отправить все сообщения (4) по почте (email)?||Получатели:notary@example.org",
            BtnYes);
    f.ui.on("", "Файл не существует: ", BtnOk, 1);
    w.sendAll();
    w.waitWork();
    QApplication::processEvents();
    EXPECT_EQ(w.mails()[2].SZRESULT.str(), "Отправлено") << f.ui.transcript();
    EXPECT_EQ(w.mails()[3].SZRESULT.str(), "");
    EXPECT_EQ(w.mails()[4].SZRESULT.str(), "");
    EXPECT_TRUE(std::filesystem::exists(f.dir / "mail" / "1.eml"));
    EXPECT_FALSE(std::filesystem::exists(f.dir / "mail" / "2.eml"));
    const std::string parts = test::python(
        "import sys, email\n"
        "m = email.message_from_bytes(open(sys.argv[1], 'rb').read())\n"
        "print([p.get_payload(decode=True) for p in m.walk() if p.get_content_type() == 'text/xml'])\n",
        {(f.dir / "mail" / "1.eml").string()});
    EXPECT_EQ(parts, "[b'<x>b</x>']\n");

    // Without recipients the button cannot send, and the window shows why.
    test::writeFile(f.dir / "data" / "TQ_eMail_Notarius.ini", "[Notarius]\r\n");
    MailListWindow none(f.n, q);
    EXPECT_FALSE(none.sendButton()->isEnabled());
}

// The popup entries: a document is opened in the shell, a companion shows no tag tree, a
// certificate makes no fee entry, and an empty list answers that no file is chosen.
TEST(NotaryAbsTab, ThePopupEntriesWorkOnTheDocumentRows) {
    Installation f;
    const std::string out = f.notification("out");
    test::writeFile(out + ".p7s", test::randomBytes(100, 2));
    f.notification("in");
    NotaryMainWindow w(f.n);
    ASSERT_EQ(w.filesOut().records(), 2u);
    w.outTree()->select(1);
    w.treeAction(w.filesOut(), w.outTree(), "Просмотр");
    ASSERT_EQ(f.ui.opened.size(), 1u);
    EXPECT_EQ(fs::toPosix(f.ui.opened[0]), out);
    w.outTree()->select(2);
    w.treeAction(w.filesOut(), w.outTree(), "Просмотр"); // a companion is no document to open
    EXPECT_EQ(f.ui.opened.size(), 1u);
    w.treeAction(w.filesOut(), w.outTree(), "XML");
    w.treeAction(w.filesOut(), w.outTree(), "Открыть");
    EXPECT_TRUE(f.ui.boxes().empty()) << f.ui.transcript();

    ASSERT_EQ(w.filesIn().records(), 1u);
    w.inAction("Показать файл");
    ASSERT_EQ(f.ui.opened.size(), 2u);

    // A registration certificate in the folder to sign makes no fee entry.
    test::writeFile(f.dir / "in" / "c.xml",
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?><RegistrationCertificate/>");
    w.refillIn();
    w.inList()->select(1);
    ASSERT_EQ(w.filesIn()[1].SZFN.str(), "c.xml");
    f.ui.on("Выгрузка в АБС", "В распоряжении перчатется только сообщения от Банка", BtnOk);
    w.inAction("Создать докумнт в АБС");
    EXPECT_EQ(f.ui.boxes().size(), 1u) << f.ui.transcript();

    std::filesystem::remove_all(f.dir / "in");
    w.refillIn();
    f.ui.on("", "Файл не выбран", BtnOk);
    for (const char* item : {"Показать файл", "XML", "Печать текущую", "Перенести в архив"})
        w.inAction(item);
    EXPECT_EQ(f.ui.boxes().size(), 5u) << f.ui.transcript();

    ExportAbsWindow d;
    shot(d, "notary_export_abs.png");
    d.fields().SZDATE = "31.02.x";
    d.loadAll();
    f.ui.on("", "Дата должна быть в виде дд.мм.гггг", BtnOk);
    test::buttonOf(d, "Да")->click();
    EXPECT_EQ(f.ui.boxes().size(), 6u) << f.ui.transcript();
}

} // namespace
} // namespace tq
