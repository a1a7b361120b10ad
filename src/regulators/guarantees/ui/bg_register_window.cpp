/*
 * Keeps guarantee files in three folders, each shown as a tab with its own queue and list. Menus,
 * buttons and chosen rows are turned into item numbers for workItem() and sendItem(), which call
 * the handler bg_ on the selected file and then refill the lists whose folders may have changed. A
 * file goes from preparation to sending through mToSend and back through mFromSend. The folders
 * are read again by fill(), so the lists follow the disk and not the other way round.
 */
#include "regulators/guarantees/ui/bg_register_window.h"

#include "common/tcio.h"
#include "common/xml.h"
#include "crypto/ui/cert_list_columns.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/ui_port.h"

#include <QTabWidget>

namespace tq::modules::guarantees {

namespace {

// Indexed by the List value, which is also the number of the tab, so the order here must match it.
const char* const kCaptions[3] = {"Подготовка", "Шаблоны", "На отпраку"};
// Separators are not counted: in this menu "XML" is item 7 and "Открыть папку" is 8, in the next
// one 4 and 5. An entry put in the middle shifts the case numbers in workItem() or sendItem().
constexpr const char* kWorkMenu = "Добавить БГ|Скопировать БГ|Изменить БГ|Удалить БГ|Печатаь БГ|-|"
                                  "Переместить на отправку|-|XML|-|Открыть папку";
constexpr const char* kSendMenu = "Просмотр БГ|Печать БГ|-|Снять с отправки|-|XML|-|Открыть папку";

} // namespace

BgRegisterWindow::BgRegisterWindow(cEXD_BG& bg, int32_t formId, int32_t reportDate,
                                   std::string sendFolder, QWidget* parent)
    : kit::Window("Ведение БГ", parent), bg_(bg), formId_(formId),
      date_(reportDate) {
    moveOnWithEnter();
    setObjectName(qs("cEXD_BG.mCreateBG"));
    folders_[Work] = cEXD_BG::workFolder();
    folders_[Templates] = cEXD_BG::templateFolder();
    folders_[Send] = std::move(sendFolder);
    tabs_ = tabs();
    auto menuOf = [this](kit::ListView* l, const char* text, std::function<void(int)> act) {
        l->setContextMenuPolicy(Qt::CustomContextMenu);
        // The inner callback takes l, text and act by value because it runs long after menuOf and
        // its arguments are gone.
        QObject::connect(l, &QWidget::customContextMenuRequested, this,
                         [this, l, text, act](const QPoint& at) {
                             if (int n = kit::popup(text, this, l->mapToGlobal(at)))
                                 act(n);
                         });
    };
    for (int i = 0; i < 3; ++i) {
        kit::Form& p = tab(kCaptions[i]);
        lists_[i] = &fileColumns(p.list(q_[i]));
        p.text(folders_[i]);
        p.button("Обновить", [this, i] { fill(static_cast<List>(i)); });
        if (i == Work) {
            p.button("Добавить", [this] { workItem(1); });
            p.button("Изменить", [this] { workItem(3); });
            p.button("Удалить", [this] { workItem(4); });
        }
        p.button("Открыть папку", [this, i] { openFolder("Открыть папку", folders_[i]); });
    }
    menuOf(lists_[Work], kWorkMenu, [this](int n) { workItem(n); });
    lists_[Work]->onChoose([this](std::size_t) { workItem(3); });
    menuOf(lists_[Send], kSendMenu, [this](int n) { sendItem(n); });
    lists_[Send]->onChoose([this](std::size_t) { sendItem(1); });
    button("Выход", [this] { closeWith(0); });
    statusBar(2);
    setStatusField(1, "Форма ID = " + std::to_string(formId_));
    setStatusField(2, "Дата отчета " + dateText(date_, "@d06."));
    kit::setListStyle(this, 10);
    for (int i = 0; i < 3; ++i)
        fill(static_cast<List>(i));
}

void BgRegisterWindow::fill(List l) {
    // Without a folder the queue is emptied and the count is 0, so no old rows stay and mFillList
    // is not called with an empty path.
    const int n = folders_[l].empty() ? (q_[l].free(), 0) : bg_.mFillList(q_[l], folders_[l]);
    lists_[l]->refresh();
    if (q_[l].records())
        lists_[l]->select(1);
    std::string caption = kCaptions[l];
    // Three files give "Подготовка (3)"; a count of zero or below leaves the bare caption.
    if (n > 0)
        caption += " (" + std::to_string(n) + ")";
    tabs_->setTabText(l, qs(caption));
}

std::string BgRegisterWindow::selected(List l) const {
    const tqFiles* f = q_[l].get(lists_[l]->current());
    return f ? f->SZFULLNAME.str() : std::string();
}

void BgRegisterWindow::workItem(int n) {
    const std::string file = selected(Work);
    if (n == 1) {
        std::string path;
        // On success path holds the new file. fill() highlights the first row, so the new file is
        // then looked up by its bare name and highlighted instead.
        if (bg_.mCreate_gGarant(folders_[Work], path) == 1) {
            fill(Work);
            for (std::size_t p = 1; p <= q_[Work].records(); ++p)
                if (fs::nameOf(path) == q_[Work][p].NAME.view())
                    lists_[Work]->select(p);
        }
        return;
    }
    if (n == 8) {
        openFolder("Открыть папку", folders_[Work]);
        return;
    }
    // The items below act on a file; adding and opening the folder were handled above because they
    // need none.
    if (file.empty()) {
        message("Ведение БГ", "запись не выбрана");
        return;
    }
    switch (n) {
    case 2:
        bg_.mCopy_gGarant(file);
        break;
    case 3:
        bg_.mChange_gGarant(file);
        break;
    case 4:
        bg_.mDelete_gGarant(file);
        break;
    case 5:
        bg_.mPrintFile_gGarant(file);
        return;
    case 6:
        bg_.mToSend(file, folders_[Send], date_);
        // The move changes both folders: the sending list is refilled here and the preparation
        // list after the switch. Items that only print or show a file return early and keep the
        // highlighted row.
        fill(Send);
        break;
    case 7: {
        cXML x;
        x.mInit();
        x.mViewXMLFile(file);
        return;
    }
    }
    fill(Work);
}

void BgRegisterWindow::sendItem(int n) {
    if (n == 5) {
        openFolder("Открыть папку", folders_[Send]);
        return;
    }
    const std::string file = selected(Send);
    if (file.empty()) {
        message("Ведение БГ", "запись не выбрана");
        return;
    }
    switch (n) {
    case 1:
        bg_.mView_gGarant(file);
        break;
    case 2:
        bg_.mPrintFile_gGarant(file);
        return;
    case 3:
        bg_.mFromSend(file);
        // The mirror of the move to sending: the file may be back in preparation, so that list is
        // refilled too, before the sending list below.
        fill(Work);
        break;
    case 4: {
        cXML x;
        x.mInit();
        x.mViewXMLFile(file);
        return;
    }
    }
    fill(Send);
}

} // namespace tq::modules::guarantees
