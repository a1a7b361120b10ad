#include "ufebs/workplace/ui/history_window.h"

#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/incoming_windows.h"
#include "ufebs/workplace/workplace_actions.h"

namespace tq {

HistoryWindow::HistoryWindow(cUFEBC& u, const gEDRef& ref, Queue<tqEDLog>& log, QWidget* parent)
    : kit::Window("Прохождение документа", parent), u_(u), log_(log) {
    text("EDAuthor " + ref.EDAUTHOR.str() + "   EDDate " + edDateText(ref.EDDATE) + "   EDNo " +
         std::to_string(ref.EDNO));
    endRows();
    list_ = &list(log_);
    list_->column("STR", "Описание", "", 150)
        .column("DATE", "Дата", "@d05.", 44)
        .column("TIME", "Время", "@t4", 40)
        .column("SZRACE", "Рейс", "", 60)
        .column("ED_TYPE", "ED type", "", 44)
        .column("EDNO", "EDNo", "", 40)
        .column("EDDATE", "EDDate", "@d05.", 44)
        .column("EDAUTHOR", "EDAuthor", "", 50)
        .column("FILEID", "ID", "", 16)
        .column("POS1", "Pos1", "", 20)
        .column("POS2", "Pos2", "", 20)
        .column("SZFN", "Имя", "", 140);
    list_->onChoose([this](std::size_t pos) {
        const tqEDLog* r = log_.get(pos);
        if (!r)
            return;
        if (r->ED_TYPE.view() == "Envelope") {
            if (gEnvelope* e = u_.PQENVELOPE->get(static_cast<std::size_t>(r->PTR)))
                if (IncomingWindows* w = IncomingWindows::bound())
                    w->viewEnvelope(u_, *e, 0);
            return;
        }
        u_.mViewED_ByRef(r->EDAUTHOR.view(), r->EDDATE, r->EDNO);
    });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(1000, 400);
}

} // namespace tq
