/*
 * Shows the log rows of one message and opens what a row refers to. Choosing a row leads either to
 * an envelope, found by its record number, or to a message, found by author, date and number. The
 * context menu offers the row's file to the core system's loader. The log is held by reference and
 * read again at each action, so it must outlive the window.
 */
#include "ufebs/workplace/ui/history_window.h"

#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/incoming_windows.h"
#include "platform/ui/popup.h"
#include "ufebs/workplace/workplace_actions.h"
#include "ufebs/workplace/workplace_tools.h"

namespace tq {

HistoryWindow::HistoryWindow(cUFEBC& u, const gEDRef& ref, Queue<tqEDLog>& log, QWidget* parent)
    : kit::Window("Прохождение документа", parent), u_(u), log_(log) {
    moveOnWithEnter();
    text("EDAuthor " + ref.EDAUTHOR.str() + "   EDDate " + edDateText(ref.EDDATE) + "   EDNo " +
         std::to_string(ref.EDNO));
    endRows();
    list_ = &list(log_);
    list_->column("STR", "Описание", "", 150)
        .column("DATE", "Дата", "@d05.", 44)
        .column("TIME", "Время", "@t4", 40)
        .column("SZRACE", "Рейс", "", 60)
        .column("ED_TYPE", "ED type", "", 44)
        .column("EDNO", "EDRef|EDNo", "", 40)
        .column("EDDATE", "EDRef|EDDate", "@d05.", 44)
        .column("EDAUTHOR", "EDRef|EDAuthor", "", 50)
        .column("FILEID", "Файл|ID", "", 16)
        .column("POS1", "Файл|Pos1", "", 20)
        .column("POS2", "Файл|Pos2", "", 20)
        .column("SZFN", "Файл|Имя", "", 140);
    list_->onChoose([this](std::size_t pos) {
        const tqEDLog* r = log_.get(pos);
        if (!r)
            return;
        // For an envelope row PTR is a position in PQENVELOPE, so the author, date and number are
        // not used. Nothing opens if the position has no record or no IncomingWindows is bound.
        if (r->ED_TYPE.view() == "Envelope") {
            if (gEnvelope* e = u_.PQENVELOPE->get(static_cast<std::size_t>(r->PTR)))
                if (IncomingWindows* w = IncomingWindows::bound())
                    w->viewEnvelope(u_, *e, 0);
            return;
        }
        u_.mViewED_ByRef(r->EDAUTHOR.view(), r->EDDATE, r->EDNO);
    });
    // The row's file handed to the core system's loader, with session 0 and the loaded day.
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // The menu acts on the list's current row, which is looked up anew for each request.
        const tqEDLog* r = log_.get(list_->current());
        if (!r)
            return;
        const std::string file = r->SZFN.str();
        // The menu appears for a row without a file name too, but choosing it then does nothing.
        if (kit::popup("Загрузить в АБС файл " + file, this, list_->viewport()->mapToGlobal(at)) ==
                1 &&
            !file.empty())
            WorkplaceTools::mMakeXML2ABSCmd(u_, file, 0, u_.LDATE);
    });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(1000, 400);
}

} // namespace tq
