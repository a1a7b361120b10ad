#include "exchange/engine/ui/key_tools_binding.h"

#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "exchange/engine/tools/decrypt_tool.h"
#include "exchange/engine/tools/gen_keys.h"
#include "exchange/engine/tools/key_cards.h"
#include "exchange/engine/tools/key_folder.h"
#include "exchange/engine/tools/sign_key_dirs.h"
#include "exchange/engine/tools/test_sign.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/printers.h"
#include "platform/text_trim.h"
#include "platform/ui/kit.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/report_render.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>

namespace tq {

namespace {

// Text with control bytes shown as dots (signed and encrypted blocks are binary).
QString shownBytes(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32)
            c = '.';
    return qs(out);
}

QPlainTextEdit* textBox(kit::Form& f, std::string_view initial, bool readOnly) {
    auto* t = new QPlainTextEdit;
    t->setPlainText(qs(initial));
    t->setReadOnly(readOnly);
    f.add(t);
    return t;
}

QLineEdit* line(kit::Form& f, std::string_view prompt, std::string_view value, bool readOnly) {
    f.text(prompt);
    auto* e = new QLineEdit(qs(value));
    e->setObjectName(qs(prompt));
    e->setReadOnly(readOnly);
    f.add(e, true);
    return e;
}

// The Verba-OW binding of the exchange object, set up for a test window: false when the
// window must not open.
bool verbaReady(cEXD& exd) {
    exd.mInit();
    exd.mLoadSettings();
    tcWBotho& w = exdWBotho(exd);
    int rc = w.mInit();
    if (rc == -1)
        exd.FWBOTHOERROR = 1;
    return rc == 0;
}

const std::vector<std::pair<std::string, int32_t>>& signKinds() {
    static const std::vector<std::pair<std::string, int32_t>> k = {
        {"Не подписывать", 0}, {"Для ЦБ", 1},   {"Для ФНС", 4},
        {"Для ФТС", 6},        {"Для ФСФМ", 7}, {"Для ЦБ ВБК", 9}};
    return k;
}
const std::vector<std::pair<std::string, int32_t>>& cryptKinds() {
    static const std::vector<std::pair<std::string, int32_t>> k = {
        {"Не Шифровать", 0}, {"Для ЦБ", 1},   {"Для ФНС", 4},
        {"Для ФТС", 6},      {"Для ФСФМ", 7}, {"Для ЦБ ВБК", 9}};
    return k;
}

QComboBox* kindDrop(kit::Form& f, std::string_view prompt,
                    const std::vector<std::pair<std::string, int32_t>>& kinds, int32_t current) {
    std::vector<std::string> names;
    int at = 0;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        names.push_back(kinds[i].first);
        if (kinds[i].second == current)
            at = int(i);
    }
    return f.drop(prompt, names, at);
}

// The page image of each card beside the keys: the key number with ".png" for the encryption
// card, the key number and the personal code with ".png" for the signature card (page images are
// PNG pictures here); an image already there is replaced.
void saveCardImages(const cExdKeyCards& cards, std::string_view folder) {
    const std::string dir = fs::withoutSeparators(std::string(trimRight(folder)));
    for (std::size_t i = 0; i < cards.cards.size() && i < cards.pages.pages.size(); ++i) {
        const cExdKeyCards::Card& c = cards.cards[i];
        const std::string name = c.keyNumber + (c.encryption ? "" : c.personalCode) + ".png";
        if (!dir.empty() && fs::isPlainName(name))
            (void)kit::savePng(cards.pages.pages[i], dir + "\\" + name);
    }
}

} // namespace

int KeyToolsBinding::testSign(cEXD& exd, int32_t signKind, int32_t cryptKind) {
    if (!verbaReady(exd))
        return 0;
    kit::Window w("Тест подписи и шифрования");
    w.setObjectName(qs("cEXD.mTestSign"));
    QComboBox* sign = kindDrop(w, "Подписать:", signKinds(), signKind);
    QComboBox* crypt = kindDrop(w, "Шифровать:", cryptKinds(), cryptKind);
    auto* forSender = new QCheckBox(qs("Шифровать и на отправителя"));
    w.add(forSender);
    QPlainTextEdit* input = textBox(w, "Данные для подписания", false);
    QLineEdit* signedBy = line(w, "Подписан:", "", true);
    QLineEdit* signPath = line(w, "Путь подписи:", "", true);
    QPlainTextEdit* signedText = textBox(w, "", true);
    QLineEdit* status = line(w, "Статус:", "", true);
    QLineEdit* cryptBy = line(w, "Отправитель:", "", true);
    QLineEdit* cryptFor = line(w, "Получатель:", "", true);
    QLineEdit* cryptPath = line(w, "Путь шифрования:", "", true);
    QPlainTextEdit* cryptText = textBox(w, "", true);
    QLabel* cryptLength = w.text("");
    cExdTestSign t(exd);
    w.button("Выполнить", [&] {
        t.Execute(signKinds()[std::size_t(sign->currentIndex())].second,
                  cryptKinds()[std::size_t(crypt->currentIndex())].second,
                  fromQs(input->toPlainText()), forSender->isChecked());
        signedBy->setText(qs(t.signedBy));
        signPath->setText(qs(t.signPath));
        signedText->setPlainText(shownBytes(t.signedText));
        status->setText(qs(t.status));
        cryptBy->setText(qs(t.cryptOwn));
        cryptFor->setText(qs(t.cryptFor));
        cryptPath->setText(qs(t.cryptPath));
        cryptText->setPlainText(shownBytes(t.cryptText));
        cryptLength->setText(qs(std::to_string(t.cryptLength)));
    });
    w.button("Слоты", [&] { exdWBotho(exd).mViewKeys(); });
    w.button("Выход", [&] { w.closeWith(0); });
    w.run();
    exd.FUSEVDFORSIGN = 0;
    return 0;
}

int KeyToolsBinding::testSignFolder(cEXD& exd, std::string_view folder, std::string_view key) {
    if (!verbaReady(exd))
        return 0;
    kit::Window w("Тест подписи");
    line(w, "Путь:", folder, true);
    line(w, "Ключ:", key, true);
    QPlainTextEdit* input = textBox(w, "Данные для подписания", false);
    QLineEdit* signedBy = line(w, "Подписан:", "", true);
    QPlainTextEdit* out = textBox(w, "", true);
    cExdTestSign t(exd);
    auto go = [&] {
        t.SignWithFolder(folder, key, fromQs(input->toPlainText()));
        signedBy->setText(qs(t.signedBy));
        out->setPlainText(shownBytes(t.signedText));
    };
    w.button("Выполнить", go);
    w.button("Слоты", [&] { exdWBotho(exd).mViewKeys(); });
    w.button("Выход", [&] { w.closeWith(0); });
    go();
    w.run();
    exd.FUSEVDFORSIGN = 0;
    return 0;
}

int KeyToolsBinding::testCryptFolder(cEXD& exd, std::string_view folder) {
    if (!verbaReady(exd))
        return 0;
    std::string own, ownName, reg, regName;
    if (cExdKeyFolder::mFindOwnAndFTSKey(folder, own, ownName, reg, regName) != 0)
        return -1;
    kit::Window w("Проба шифрования");
    line(w, "Путь:", folder, true);
    line(w, "Отправитель:", own + " " + ownName, true);
    line(w, "Получатель:", reg + " " + regName, true);
    QPlainTextEdit* input = textBox(w, "Данные для Шифрования", false);
    QPlainTextEdit* out = textBox(w, "", true);
    QLabel* length = w.text("");
    cExdTestSign t(exd);
    w.button("Выполнить", [&] {
        t.CryptWithFolder(folder, own, reg, fromQs(input->toPlainText()));
        out->setPlainText(shownBytes(t.cryptText));
        length->setText(qs(std::to_string(t.cryptLength)));
    });
    w.button("Слоты", [&] { exdWBotho(exd).mViewKeys(); });
    w.button("Выход", [&] { w.closeWith(0); });
    w.run();
    exd.FUSEVDFORSIGN = 0;
    return 0;
}

int KeyToolsBinding::decryptFile(cEXD& exd, int32_t kind) {
    exd.mInit();
    cExdDecryptTool t(exd);
    kit::Window w("Расшифрование файла");
    QLineEdit* file = line(w, "Файл:", t.defaultFile(), false);
    auto* report = new QListWidget;
    w.text("Отчет");
    w.add(report);
    w.button("Файл ...", [&] {
        FilePick p;
        p.title = "Выберите файл";
        p.filter = "Все файлы|*.*";
        std::vector<std::string> got = ui().pickFiles(p);
        if (!got.empty())
            file->setText(qs(got[0]));
    });
    w.button("Пуск", [&] {
        report->clear();
        t.run(fromQs(file->text()), kind);
        for (const std::string& l : t.report)
            report->addItem(qs(l));
    });
    w.button("Выход", [&] { w.closeWith(0); });
    w.run();
    return 0;
}

int KeyToolsBinding::signKeyDirs(cEXD& exd, std::string_view dirs, std::string_view keyFolder) {
    cExdSignKeyDirs t(exd);
    t.open(dirs, keyFolder);
    kit::Window w("Подпись справочников (выработка имитовтавки)");
    line(w, "Путь к ключам:", t.SZDEVPATH, true);
    QLineEdit* spr = line(w, "Путь к справочникам:", t.P_SZPATHSPR, false);
    auto group = [&](const char* title, const std::string& id, const std::string& series,
                     const std::string& error, bool shown, char kind) {
        w.text(title);
        line(w, "Ключ:", id, true);
        line(w, "Серия:", series, true);
        if (!shown) {
            w.text(error);
            return;
        }
        w.button(kind == 'S' ? "Подписать справочник ключей подписи"
                             : "Подписать справочник ключей шифрования",
                 [&t, spr, kind] {
                     t.P_SZPATHSPR = fromQs(spr->text());
                     t.sign(kind);
                 });
    };
    group("Ключ подписи", t.KEY_NUMS, t.SZSERIAS, t.errorS, t.signShown, 'S');
    group("Ключ шифрования", t.KEY_NUME, t.SZSERIAE, t.errorE, t.cryptShown, 'E');
    w.button("Слоты", [&] { exdWBotho(exd).mViewKeys(); });
    w.button("Выход", [&] { w.closeWith(0); });
    w.run();
    t.close();
    return 0;
}

int KeyToolsBinding::genKeys(cEXD& exd) {
    cExdGenKeys g(exd);
    if (!g.open())
        return 0;
    kit::Window w("Создание ключей");
    QLineEdit* regn = line(w, "СКЗИ \"Верба-О\" р/н:", g.g.SZREGN.view(), false);
    QLineEdit* series = line(w, "Серия:", g.g.SZSER.view(), false);
    QSpinBox* keyNum = w.spin("Номер ключа:", g.keyLimited ? g.keyLow : 0,
                              g.keyLimited ? g.keyHigh : 9999, g.keyNum);
    QSpinBox* signNum = w.spin("Личный код:", g.signLimited ? g.signLow : 0,
                               g.signLimited ? g.signHigh : 99, g.signNum);
    auto* genCrypt = new QCheckBox(qs("Создавать ключи шифрации"));
    genCrypt->setChecked(true);
    auto* genSign = new QCheckBox(qs("Создавать ключи подписи"));
    genSign->setChecked(true);
    auto* hd = new QCheckBox(qs("Генерация ключей, предназначенных для хранения на ЖМД"));
    hd->setChecked(true);
    w.add(genCrypt);
    w.add(genSign);
    w.add(hd);
    QLineEdit* bank = line(w, "Банк:", g.g.SZBANK.view(), false);
    QLineEdit* bankRegn = line(w, "Рег.номер:", g.g.SZBANKREGN.view(), false);
    QLineEdit* bankName = line(w, "Название:", g.g.SZBANKNAME.view(), false);
    QComboBox* fio = w.drop("ФИО ответственного:", g.persons, 0);
    fio->setEditable(true);
    fio->setCurrentText(qs(g.g.SZFIO.view()));
    QLineEdit* attrib = line(w, "Атрибуты:", g.g.SZATTRIB.view(), true);
    QLineEdit* out = line(w, "Выходная директория:", g.g.SZVDPATH.view(), true);
    QSpinBox* copies = w.spin("Копий:", 1, 99, g.copies);
    // The printer of the cards: the installed printers, the default one chosen.
    std::vector<std::string> printerNames;
    int defaultAt = 0;
    const std::string defaultName = printers::defaultPrinter();
    for (const printers::Printer& p : printers::list()) {
        if (p.name == defaultName)
            defaultAt = int(printerNames.size());
        printerNames.push_back(p.name.substr(0, std::min<std::size_t>(p.name.size(), 80)));
    }
    QComboBox* printer = w.drop("Принтер:", printerNames, defaultAt);
    printer->setObjectName(u"Printer"_qs);
    auto take = [&] {
        g.g.SZREGN = fromQs(regn->text());
        g.g.SZSER = fromQs(series->text());
        g.keyNum = keyNum->value();
        g.signNum = signNum->value();
        g.g.FGENCRYPT = genCrypt->isChecked() ? 1 : 0;
        g.g.FGENSIGN = genSign->isChecked() ? 1 : 0;
        g.g.LSETHD = hd->isChecked() ? 1 : 0;
        g.g.SZBANK = fromQs(bank->text());
        g.g.SZBANKREGN = fromQs(bankRegn->text());
        g.g.SZBANKNAME = fromQs(bankName->text());
        g.g.SZFIO = fromQs(fio->currentText());
        g.copies = copies->value();
        g.computeAttributes();
        g.computeOutputFolder(ymdFromDate(today()).year);
        attrib->setText(qs(g.g.SZATTRIB.view()));
        out->setText(qs(g.g.SZVDPATH.view()));
    };
    for (QLineEdit* e : {regn, series, bank, bankRegn, bankName})
        QObject::connect(e, &QLineEdit::editingFinished, &w, take);
    for (QSpinBox* s : {keyNum, signNum})
        QObject::connect(s, &QSpinBox::valueChanged, &w, [&](int) { take(); });
    QObject::connect(genSign, &QCheckBox::toggled, &w, [&](bool) { take(); });
    QObject::connect(fio, &QComboBox::currentTextChanged, &w, [&](const QString&) { take(); });
    auto print = [&] {
        take();
        tqKeyCardRequest r;
        r.SZBANK = g.g.SZBANK;
        r.SZREGNUM = g.g.SZREGN.view();
        r.SZKEYNUM = g.g.SZKEYNUM;
        r.SZSER = g.g.SZSER.view();
        r.SZSIGNNUM = g.g.SZSIGNNUM;
        r.LCOPIES = g.copies;
        r.SZPRINTER = fromQs(printer->currentText());
        cExdKeyCards cards(exd);
        if (!cards.mPrintKeyCards(g.g.SZVDPATH.view(), r))
            return;
        saveCardImages(cards, g.g.SZVDPATH.view());
        // The preview's "Печать" prints the cards on the chosen printer (the program's printer
        // when none is), as many copies as asked.
        if (kit::ReportPreview(cards.pages, &w) == 1) {
            QPrinter chosen(QPrinter::HighResolution);
            const std::string name(trimRight(r.SZPRINTER.view()));
            QPrinter& p = name.empty() ? kit::programPrinter() : chosen;
            if (!name.empty())
                p.setPrinterName(qs(name));
            const int before = p.copyCount();
            p.setCopyCount(std::max(1, int(r.LCOPIES)));
            kit::printReport(cards.pages, &p);
            p.setCopyCount(before);
        }
    };
    w.button("Создать", [&] {
        take();
        if (g.create() != 0)
            return;
        // The carrier folder the generation wrote: the printing takes the window's fields
        // again, which would name the output folder instead.
        const std::string carrier = g.g.SZPATHOUT.str();
        print();
        message("Внимание!", "Создание ключей завершено!||Дискета сохранена в " + carrier);
    });
    w.button("Печать", print);
    w.button("Подписать Справочники", [&] {
        take();
        const std::string disk = g.g.SZVDPATH.str() + "DiskA\\";
        signKeyDirs(exd, disk, disk);
    });
    w.button("Настройка путей", [&] {
        exd.mSettingsWindow();
        g.loadSettings();
    });
    w.button("Выход", [&] { w.closeWith(0); });
    w.run();
    return 0;
}

int KeyToolsBinding::viewText(std::string_view error, std::string_view text, std::string_view line1,
                              std::string_view line2) {
    kit::Window w("Просмотр");
    textBox(w, error.substr(0, std::min<std::size_t>(error.size(), 1024)), true);
    textBox(w, text.substr(0, std::min<std::size_t>(text.size(), 6000)), true);
    line(w, "", line1, true);
    line(w, "", line2, true);
    w.button("Закрыть", [&] { w.closeWith(0); });
    w.run();
    return 0;
}

} // namespace tq
