/*
 * Puts a window of five tabs over a CryptoWorkplace: two tabs for decrypting and its results, two
 * for encrypting and its results, and one for the folder paths. The window holds only widgets;
 * options, selected certificates, folders and file lists live in the workplace object, and the
 * buttons that start an action copy the widget state there first. A list number from 0 to 3
 * selects the same tab, file list and folder throughout. After an action, reread fills the
 * affected list again and renews the tab captions.
 */
#include "crypto/ui/workplace_window.h"

#include "crypto/ui/cert_list_columns.h"

#include "crypto/cryptoapi/crypt32.h"
#include "platform/codepage.h"
#include "platform/fs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace tq {

namespace {

// The index is the list number, so the order must match the lists and folders of the workplace;
// captions passes these names on as the base of each tab title.
const char* const kTabs[4] = {"Расшифровка", "Расшифрованные", "Шифрование", "Зашифрованные"};

// The order is part of the logic: the workplace gets the index plus 1, so the third entry runs as
// action 3. An entry inserted in the middle would shift the numbers after it.
const std::vector<std::string> kActions = {"Только подпись",
                                           "Только подпись (отдельная)",
                                           "Подпись + шифрование",
                                           "Только шифрование",
                                           "Шифрование + подпись",
                                           "Шифрование + подпись (отдельная)",
                                           "Подпись отдельная + архивирование (ZIP) + шифрование",
                                           "Подпись отдельная  + шифрование + архивирование (ZIP)"};

} // namespace

WorkplaceWindow::WorkplaceWindow(CryptoWorkplace& w, QWidget* parent)
    : kit::Window(w.mode == 0 ? "Портал ЦБ - ЦИК" : "Портал ЦБ - Надзор", parent), w_(w) {
    setObjectName(qs("cCrypt32.mSelectAndDecryptFile"));
    auto folderButtons = [this](kit::Form& p, int list) {
        p.button("Обновить", [this, list] { reread(list); });
        p.button("Открыть папку", [this, list] { openFolder("Открыть папку", w_.folders[list]); });
    };
    // Расшифровка
    kit::Form& dec = tab(kTabs[0]);
    lists_[0] = &fileColumns(dec.list(w.lists[0]));
    // Choosing a row does the same as the button below. The check boxes are created only after
    // this line, which works because the handler reaches them through this when it runs, not when
    // it is connected.
    lists_[0]->onChoose([this](std::size_t pos) {
        w_.fUnsign = unsign_->isChecked();
        w_.fShowCert = showCert_->isChecked();
        w_.decrypt(pos);
        reread(1);
    });
    unsign_ = new QCheckBox(qs("и снять подписи"));
    unsign_->setChecked(w.fUnsign);
    dec.add(unsign_);
    showCert_ = new QCheckBox(qs("и показать сертификат"));
    showCert_->setChecked(w.fShowCert);
    dec.add(showCert_, true);
    dec.text("Для расшифровки сертификат ищется в хранилище \"Личные\" (My). Контейнер д.б. в "
             "реестре");
    dec.text("Для проверки подписи -  в хранилище \"Другие пользователи\" (AddressBook)");
    dec.button("Выполнить", [this] {
        w_.fUnsign = unsign_->isChecked();
        w_.fShowCert = showCert_->isChecked();
        w_.decrypt(lists_[0]->current());
        reread(1);
    });
    folderButtons(dec, 0);
    dec.button("Полное имя папки в clipboard", [this] {
        std::string f = w_.folders[0];
        // A path that starts with a slash, a backslash or a drive letter is copied as it is; any
        // other is put after the start folder, so "in" becomes the start folder plus "\in". An
        // empty one stays empty.
        if (!f.empty() && f[0] != '/' && f[0] != '\\' && (f.size() < 2 || f[1] != ':'))
            f = fs::fromPosix(fs::startFolder()) + "\\" + f;
        ui().setClipboard(f);
    });

    // Расшифрованные
    kit::Form& done = tab(kTabs[1]);
    lists_[1] = &fileColumns(done.list(w.lists[1]));
    folderButtons(done, 1);

    // Шифрование
    kit::Form& enc = tab(kTabs[2]);
    enc.text("Подписывать:");
    sign_ = &certColumns(enc.list(w.qSign));
    // Kept in the workplace so that a window opened later on the same object can select the row
    // again.
    sign_->onSelect([this](std::size_t pos) { w_.signPos = pos; });
    enc.button("Сертификаты подписи", [this] {
        w_.c.mListCertMY(w_.qSign);
        sign_->refresh();
    });
    enc.button("Просмотр сертификата подписи", [this] {
        if (std::size_t p = sign_->current())
            w_.viewCert(w_.qSign[p]);
    });
    enc.text("Шифровать для:");
    crypt_ = &certColumns(enc.list(w.qCryptFor));
    crypt_->onSelect([this](std::size_t pos) { w_.cryptPos = pos; });
    enc.button("Сертификаты шифрования", [this] {
        w_.c.mListCertAddressBook(w_.qCryptFor);
        crypt_->refresh();
    });
    enc.button("Просмотр сертификата шифрования", [this] {
        if (std::size_t p = crypt_->current())
            w_.viewCert(w_.qCryptFor[p]);
    });
    lists_[2] = &fileColumns(enc.list(w.lists[2]));
    lists_[2]->onChoose(
        [this](std::size_t pos) { ui().setClipboard(w_.lists[2][pos].SZFULLNAME.view()); });
    // lAction counts from 1 and the box from 0: action 3 is shown as index 2.
    action_ = enc.drop("Действие:", kActions, w.lAction - 1);
    enc.button("Выполнить", [this] {
        w_.lAction = action_->currentIndex() + 1;
        w_.signPos = sign_->current();
        w_.cryptPos = crypt_->current();
        w_.runAction(lists_[2]->current());
        reread(3);
    });
    folderButtons(enc, 2);

    // Зашифрованные
    kit::Form& out = tab(kTabs[3]);
    lists_[3] = &fileColumns(out.list(w.lists[3]));
    folderButtons(out, 3);

    // Пути
    kit::Form& paths = tab("Пути");
    // The index is a CryptoWorkplace::Folder: 0 to 3 are the folders of the lists, 4 and 5 the
    // archives of the two input folders, which is why two names repeat.
    const char* names[] = {"Расшифровка",   "Расшифрованные", "Шифрование",
                           "Зашифрованные", "Расшифровка",    "Шифрование"};
    for (int f = 0; f < CryptoWorkplace::FolderCount; ++f) {
        paths_[f] = new QLineEdit(qs(w.folders[f]));
        paths_[f]->setReadOnly(true);
        paths.text(std::string(f < 4 ? "" : "Архив: ") + names[f]);
        paths.add(paths_[f], true);
        std::string title =
            std::string(f < 4 ? "Выберите путь \"" : "Выберите путь к архиву \"") + names[f] + "\"";
        paths.lookup([this, f, title] {
            std::string chosen = ui().pickFolder(title, w_.folders[f]);
            if (chosen.empty())
                return;
            w_.setFolder(static_cast<CryptoWorkplace::Folder>(f), chosen);
            // Shows what the workplace holds after setFolder rather than the text picked.
            paths_[f]->setText(qs(w_.folders[f]));
            // The archive folders have no list to reread.
            if (f < 4)
                reread(f);
        });
    }
    paths.button("Сохранить", [this] { (void)w_.saveFolders(); });

    // Below the tabs.
    button("Проверить подпись", [this] {
        std::vector<std::string> data = ui().pickFiles({"Данные", {}, {}, {}, false, false});
        if (data.empty())
            return;
        std::vector<std::string> sig = ui().pickFiles({"Подпись", {}, {}, {}, false, false});
        if (sig.empty())
            return;
        w_.checkDetached(data[0], sig[0]);
    });
    button("Выход", [this] { closeWith(0); });

    for (int l = 0; l < 4; ++l) {
        lists_[l]->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(lists_[l], &QWidget::customContextMenuRequested, this,
                [this, l](QPoint at) { contextMenu(l, lists_[l]->viewport()->mapToGlobal(at)); });
    }
    if (w.signPos)
        sign_->select(w.signPos);
    if (w.cryptPos)
        crypt_->select(w.cryptPos);
    // captions uses this pointer, and reread calls captions, so neither may run earlier in the
    // constructor.
    tabWidget_ = findChild<QTabWidget*>();
    captions();
    setListStyle(this, 10);
    enter2Tab(this);
    lists_[0]->setFocus();
}

void WorkplaceWindow::captions() {
    for (int l = 0; l < 4; ++l)
        tabWidget_->setTabText(l, qs(w_.tabCaption(l, kTabs[l])));
}

void WorkplaceWindow::reread(int list) {
    w_.readList(list);
    lists_[list]->refresh();
    captions();
}

void WorkplaceWindow::contextMenu(int list, QPoint at) {
    // The leading ~ marks the item in the modes where contextItem ignores it.
    const char* ack = w_.mode == 0 ? "ЦИК квитанцию Нет данных" : "~ЦИК квитанцию Нет данных";
    std::string text;
    if (list == 0 || list == 2)
        text = "Перенести в архив|Открыть папку архива";
    if (list == 0)
        text += std::string("|") + ack;
    if (list == 1)
        text = std::string("XML|Открыть|") + ack;
    if (list == 3)
        text = "DER";
    if (int item = kit::popup(text, this, at))
        contextItem(list, item);
}

// An item number has meaning only together with the list: 1 archives the file in lists 0 and 2,
// opens the XML in list 1 and shows the DER file in list 3. A position of 0 means no current row.
void WorkplaceWindow::contextItem(int list, int item) {
    std::size_t pos = lists_[list]->current();
    if (list == 0 || list == 2) {
        if (item == 1) {
            w_.toArchive(list, pos);
            reread(list);
        } else if (item == 2) {
            ui().shellOpen(w_.folders[list == 0 ? CryptoWorkplace::ToDecryptArh
                                                : CryptoWorkplace::ToCryptArh]);
        } else if (item == 3 && w_.mode == 0) {
            w_.ackNoData(0, pos);
            reread(2);
        }
    } else if (list == 1) {
        if (item == 1 && pos) {
            // Lowered first so that ".XML" matches too; the file is opened under its unchanged
            // name.
            std::string full = lower1251(w_.lists[1][pos].SZFULLNAME.view());
            if (full.find(".xml") != std::string::npos)
                ui().shellOpen(w_.lists[1][pos].SZFULLNAME.view());
        } else if (item == 3 && w_.mode == 0) {
            w_.ackNoData(1, pos);
            reread(2);
        }
    } else if (list == 3 && item == 1 && pos) {
        w_.c.mViewDERFile(w_.lists[3][pos].SZFULLNAME.view());
    }
}

} // namespace tq
