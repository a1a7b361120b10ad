/*
 * Walks a transport file through three pages: its tags, the parts of its envelope and the decoded
 * content. The constructor parses the file for the first page; showPage then runs partsStep on the
 * way from page 0 to 1 and decodeStep from 1 to 2. partsStep leaves the element's text in object_,
 * which decodeStep needs together with the switches in v_. The tab bar is hidden so that pages
 * change through showPage and neither step is bypassed.
 */
#include "net/ui/svk_transport_file_window.h"

#include "common/xml.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace tq {

namespace {

// Rebuilds the rows from a parsed queue, whose items are numbered from 1. Nesting is shown by
// leading spaces, one less than the level: level 3 gets two, and levels 1 and 0 get none.
void fill(const tqXML& q, Queue<SvkTagRow>& rows) {
    rows.free();
    for (std::size_t i = 1; i <= q.records(); ++i) {
        SvkTagRow r;
        r.LEVEL = q[i].level();
        std::string name(q[i].STR());
        if (!q[i].SZPREFIX().empty())
            name = std::string(q[i].SZPREFIX()) + ":" + name;
        r.SZFIELD = std::string(static_cast<std::size_t>(std::max(0, r.LEVEL - 1)), ' ') + name;
        // 254 characters are what a cstring<255> holds beside its terminator.
        r.SZVALUE = q[i].value().substr(0, 254);
        rows.add(r);
    }
}

} // namespace

SvkTransportFileWindow::SvkTransportFileWindow(cSVK& svk, std::string_view file, int32_t profile,
                                               QWidget* parent)
    : kit::Window("Разбор XML файла", parent), svk_(svk), file_(file) {
    moveOnWithEnter();
    v_.ID_PROFILE = profile;
    cXML xml;
    xml.mInit();
    xml.FXML = 1;
    tqXML q;
    xml.mXML_NextFile(q, file_);
    fill(q, tags_);
    xml.mFreeQueue(q);

    kit::Form& p1 = tab("Разбор XML файла");
    tagList_ = &p1.list(tags_)
                    .column("SZFIELD", "Поле", "@s128", 120)
                    .column("SZVALUE", "Значение", "@s255", 240);
    kit::Form& p2 = tab("Извлечение значения элемента <Object>");
    p2.entry("Размер", kit::field(v_, "LSIZE"), "@n12", 60);
    p2.check("Раскодировать base64", kit::field(v_, "FDECODE"));
    p2.check("Дешифровать", kit::field(v_, "FDECRYPT"));
    p2.check("Распаковать (UnZip)", kit::field(v_, "FUNZIP"));
    p2.entry("Профиль", kit::field(v_, "ID_PROFILE"), "@n6", 30);
    p2.entry("Кодировка:", kit::field(v_, "SZENCODING"), "@s30", 60);
    p2.entry("КА", kit::field(v_, "SZKA"), "@s255", 240);
    p2.text("sen:Object:");
    objectText_ = p2.text("");
    objectText_->setWordWrap(true);
    objectText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    kit::Form& p3 = tab("Decoded");
    p3.text("XML Out");
    resultList_ = &p3.list(result_)
                       .column("SZFIELD", "Поле", "@s128", 120)
                       .column("SZVALUE", "Значение", "@s255", 240);
    p3.text("Crypt_Info");
    infoText_ = p3.text("");
    infoText_->setFont(QFont(QStringLiteral("Courier New")));
    back_ = button("Назад", [this] { showPage(page_ - 1); });
    next_ = button("Дальше", [this] { showPage(page_ + 1); });
    create_ = button("Создать", [this] {
        if (!storeAll())
            return;
        closeWith(1);
    });
    button("Выход", [this] { closeWith(0); });
    tabs_->tabBar()->hide();
    loadAll();
    // page_ is already 0, so this runs neither step and just sets the buttons.
    showPage(0);
    setListStyle(this, 10);
}

void SvkTransportFileWindow::showPage(int page) {
    if (page < 0 || page > 2)
        return;
    // Stores the switches and the profile number before a step reads them; a refused store keeps
    // the current page.
    if (!storeAll())
        return;
    const int from = page_;
    page_ = page;
    // Going back from page 2 to 1 does not repeat this step, so the values on page 1 stay.
    // Decoding does run again on each move from 1 to 2 and picks up changed switches.
    if (from == 0 && page == 1)
        partsStep();
    if (page == 2 && from == 1)
        decodeStep();
    tabs_->setCurrentIndex(page);
    back_->setEnabled(page > 0);
    next_->setEnabled(page < 2);
    create_->setVisible(page == 2);
}

// Clears the earlier results first, so a part absent from the file shows as empty and not as an
// old value. When a name occurs more than once, the last one wins.
void SvkTransportFileWindow::partsStep() {
    object_.clear();
    objectText_->clear();
    v_.SZENCODING.clear();
    v_.SZKA.clear();
    cXML xml;
    xml.mInit();
    xml.FXML = 1;
    tqXML q;
    xml.mXML_NextFile(q, file_);
    for (std::size_t i = 1; i <= q.records(); ++i) {
        std::string_view name = q[i].STR();
        if (name == "encoding")
            v_.SZENCODING = q[i].value().substr(0, 30);
        else if (name == "MACValue")
            v_.SZKA = q[i].value().substr(0, 255);
        else if (name == "Object")
            object_ = std::string(q[i].value());
    }
    xml.mFreeQueue(q);
    v_.LSIZE = static_cast<int32_t>(object_.size());
    // Only the displayed text is limited to 65536 bytes; object_ and LSIZE keep the full length
    // for decoding.
    objectText_->setText(qs(object_.substr(0, 65536)));
    loadAll();
}

void SvkTransportFileWindow::decodeStep() {
    result_.free();
    cryptInfo_.clear();
    cSVK::ViewerDecoding dec;
    int rc = svk_.mDecodeObject(object_, v_.ID_PROFILE, v_.FDECODE != 0, v_.FDECRYPT != 0,
                                v_.FUNZIP != 0, dec);
    uncompress_ = dec.uncompressResult;
    cryptInfo_ = dec.cryptInfo;
    // The result is parsed as XML only after a successful run with unzipping on. Otherwise the
    // result list stays empty, while the crypt information is still shown.
    if (rc == 0 && v_.FUNZIP) {
        cXML xml;
        xml.mInit();
        tqXML q;
        xml.mBuff2XML(q, "СВК-файл", dec.bytes, file_);
        fill(q, result_);
        xml.mFreeQueue(q);
    }
    infoText_->setText(qs(cryptInfo_));
    resultList_->refresh();
}

} // namespace tq
