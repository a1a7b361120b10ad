#include "ufebs/workplace/ui/xml2abs_window.h"

#include "common/tcio.h"
#include "common/xml.h"
#include "platform/fixed_text.h"
#include "platform/record.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/workplace/workplace_tools.h"

namespace tq {

struct tqXml2Abs {
    cstring<5> YEAR, MONTH, DAY, RACE;
    cstring<256> FILE, CMD;
};
TQ_RECORD(tqXml2Abs, TQ_FIELD(YEAR), TQ_FIELD(MONTH), TQ_FIELD(DAY), TQ_FIELD(RACE), TQ_FIELD(FILE),
          TQ_FIELD(CMD))

Xml2AbsWindow::Xml2AbsWindow(cUFEBC& u, std::string_view file, std::string_view race, int32_t date,
                             QWidget* parent)
    : kit::Window("Загруз XML в АБС через запуск CMD", parent), u_(u),
      rec_(std::make_unique<tqXml2Abs>()) {
    // [script, file, race, dd, mm, yy] as the headless run would pass them.
    const std::vector<std::string> a = WorkplaceTools::xml2absArgv(u, file, race, date);
    rec_->CMD = a[0];
    rec_->FILE = a[1];
    rec_->RACE = a[2];
    rec_->DAY = a[3];
    rec_->MONTH = a[4];
    rec_->YEAR = a[5];
    entry("Год", kit::field(*rec_, "YEAR"), "", 24);
    entry("Месяц", kit::field(*rec_, "MONTH"), "", 24);
    entry("День", kit::field(*rec_, "DAY"), "", 24);
    entry("Рейс", kit::field(*rec_, "RACE"), "", 24);
    entry("Файл для загрузки:", kit::field(*rec_, "FILE"), "", 260);
    entry("Командный файл", kit::field(*rec_, "CMD"), "", 260);
    endRows();
    button("Просмотр XML файла", [this] {
        if (!storeAll())
            return;
        cXML x;
        x.mInit();
        x.mViewXMLFile(rec_->FILE.view());
    });
    button("Просмотр CMD файла", [this] {
        if (!storeAll())
            return;
        tcIO().mViewTxtFile(rec_->CMD.view(), 0);
    });
    button(
        "Запуск", [this] { start(); }, "Выполнить командный файл");
    button("Отмена", [this] { closeWith(-1); });
    kit::enter2Tab(this);
}

Xml2AbsWindow::~Xml2AbsWindow() = default;

std::vector<std::string> Xml2AbsWindow::argv() const {
    return {rec_->CMD.str(), rec_->FILE.str(),  rec_->RACE.str(),
            rec_->DAY.str(), rec_->MONTH.str(), rec_->YEAR.str()};
}

int Xml2AbsWindow::start() {
    if (!storeAll())
        return -2;
    const int rc = WorkplaceTools::startXml2Abs(u_, argv());
    if (rc != -2)
        closeWith(rc);
    return rc;
}

} // namespace tq
