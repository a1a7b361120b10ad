#include "ufebs/incoming/ui/envelope_window.h"

#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tq {

EnvelopeWindow::EnvelopeWindow(cUFEBC& u, gEnvelope& env, int mode, QWidget* parent)
    : kit::Window("Просмотр Envelope", parent) {
    moveOnWithEnter();
    const auto& h = env.GHEADER;
    const auto& mi = h.GMESSAGEINFO;
    const auto& ai = h.GACKNOWLEDGEMENTINFO;
    const auto& di = h.GDOCINFO;
    // The receipt text of an acknowledgement that names its file, beside the envelope.
    std::string receipt;
    if (!ai.SZTFN.empty() && !env.SZFN.empty())
        receipt = u.SZCURRPATH.str() + "Receipt_" + ai.SZTFN.str() + "_receipt.txt";
    const std::pair<const char*, std::string> rows[] = {
        {"Файл", std::to_string(env.ID_FILE) + " " + env.SZFN.str()},
        {"xmlns", env.XMLNS.str()},
        {"Файл квитанции", receipt},
        {"To", mi.SZTO.str()},
        {"From", mi.SZFROM.str()},
        {"MessageID", mi.MESSAGEID.str()},
        {"AppMessageID", mi.APPMESSAGEID.str()},
        {"CorrelationMessageID", mi.CORRELATIONMESSAGEID.str()},
        {"LegacyTransportFileName", mi.LEGACYTRANSPORTFILENAME.str()},
        {"MessageType", mi.MESSAGETYPE.str() + " " + mi.SZMESSAGETYPE.str()},
        {"Priority", mi.PRIORITY.str()},
        {"CreateTime", mi.CREATETIME.str()},
        {"SendTime", mi.SENDTIME.str()},
        {"AckRequest", mi.ACKREQUEST.str()},
        {"SequenceNumber", h.GSEQUENCEINFO.SEQUENCENUMBER.str()},
        {"SequenceDate", h.GSEQUENCEINFO.SEQUENCEDATE.str()},
        {"SequenceUIC", h.GSEQUENCEINFO.SEQUENCEUIC.str()},
        {"DocFormat", di.DOCFORMAT.str() + " " + di.SZDOCFORMAT.str()},
        {"DocType", di.DOCTYPE.str()},
        {"EDRefID", std::to_string(di.GEDREFID.EDNO) + " " + edDateText(di.GEDREFID.EDDATE) + " " +
                        di.GEDREFID.EDAUTHOR.str()},
        {"DocID", di.DOCID.str()},
        {"AcknowledgementInfo xmlns", ai.XMLNS.str()},
        {"AcknowledgementType",
         ai.ACKNOWLEDGEMENTTYPE.str() + " " + ai.SZACKNOWLEDGEMENTTYPE.str()},
        {"ResultCode", ai.RESULTCODE.str()},
        {"ResultText", ai.RESULTTEXT.str()},
    };
    table_ = new QTableWidget(static_cast<int>(std::size(rows)), 2, host());
    table_->setHorizontalHeaderLabels({qs("Поле"), qs("Значение")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < static_cast<int>(std::size(rows)); ++r) {
        table_->setItem(r, 0, new QTableWidgetItem(qs(rows[r].first)));
        table_->setItem(r, 1, new QTableWidgetItem(qs(rows[r].second)));
    }
    endRows();
    v_->addWidget(table_, 1);
    if (di.GEDREFID.EDNO != 0)
        button("Просмотр ED", [&u, &di] {
            u.mViewED_ByRef(di.GEDREFID.EDAUTHOR.view(), di.GEDREFID.EDDATE, di.GEDREFID.EDNO);
        });
    // The source file, in view mode, as the message windows offer it.
    if (mode != 1)
        button(
            "Файл:", [&env] { ui().shellOpen(env.SZFN.view()); },
            "Просмотр исходного файла средствами ОС");
    if (mode == 1)
        button(
            "Принять", [this] { closeWith(1); },
            "Обработать файл:\r\nсохранить его в " + env.SZFN.str());
    button("Выход", [this] { closeWith(0); });
    resize(720, 560);
}

} // namespace tq
