// The control-sum tab, the XML version of a report and the close of the job.
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_mpso.h"
#include "exchange/core/exd_windows.h"
#include "exchange/engine/form/form_run.h"

#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

namespace tq {

void cExdFormRun::FindXmlVersion() {
    if (XML_UNIQIDOES.empty())
        return;
    qListXMLReport.free();
    std::size_t slash = lastLoaded.find_last_of('\\');
    const std::string folder = slash == std::string::npos ? "" : lastLoaded.substr(0, slash);
    std::vector<fs::Entry> found;
    (void)fs::list(folder.empty() ? "." : folder, found, "*.xml");
    for (const fs::Entry& e : found) {
        if (e.info.attrib & fs::AttrDirectory)
            continue;
        const std::string full = (folder.empty() ? "" : folder + "\\") + e.name;
        fs::File f;
        std::string head(511, '\0');
        std::size_t got = 0;
        if (!f.open(full, fs::Mode::Read) || !f.read(head.data(), head.size(), got))
            continue;
        head.resize(got);
        if (head.find(XML_UNIQIDOES) == std::string::npos)
            continue;
        tqFiles x;
        x.NAME = e.name;
        x.DATE = e.info.date;
        x.TIME = e.info.time;
        x.SIZE = int32_t(e.info.size);
        x.SZFULLNAME = full;
        qListXMLReport.add(x);
    }
    qListXMLReport.sortBy([](const tqFiles& a, const tqFiles& b) {
        return a.DATE != b.DATE ? a.DATE > b.DATE : a.TIME > b.TIME;
    });
    if (!qListXMLReport.empty())
        FCREATETKFOR_XML = 1;
    if (form.lDate1 != 0 && DATE >= form.lDate1 && FCREATETKFOR_XML == 0)
        message("Ошибка!", "Отправка только XML версии отчета, но файл с ней не найден|Поиск по "
                           "УникИдОЭС=\"" +
                               XML_UNIQIDOES + "\"||Найдите его и повторите отправку!");
}

void cExdFormRun::MakeXmlContainer() {
    if (FCREATETKFOR_XML != 1) {
        AddTrace("loc:fCreateTKFor_XML != 1");
        return;
    }
    if (exd.FEXD_XML_STATUS == 0 && exd.SZEXD_XML_SZPATHTOTU.empty()) {
        AddTrace("szEXD_XML_szPathToTU = \"\"");
        return;
    }
    if (qListXMLReport.empty()) {
        AddTrace("records(qListXMLReport) = 0");
        return;
    }
    XML_CB_FN = std::string(trimRight(qListXMLReport[1].NAME.view()));
    // The transport container is made by the Bank of Russia reports module; without it no
    // container is written and the sent record gets no XML values.
    AddTrace("XML отчет " + qListXMLReport[1].SZFULLNAME.str() +
             " НЕ записан: модуль транспортных контейнеров не подключен");
}

int cExdFormRun::MakeXmlReportContainer(std::size_t row) {
    const tqFiles* f = qListXMLReport.get(row);
    if (!f)
        return 0;
    ExdMpso* mpso = exd.modules().handler<ExdMpso>();
    if (!mpso)
        return cEXD::mNotAvailable("Транспортный контейнер XML отчета");
    return mpso->mMakeContainer_Short(f->SZFULLNAME.view(), "d:\\");
}

cExdFormRun::End cExdFormRun::kCtrlSum() {
    const std::string name = blockName(step.szParam2.view());
    if (!block(name)) {
        message("mRunSteps", "Блок памяти c таким именем \"" + name + "\" НЕ найден!", Icon::Error);
        return End::Fail;
    }
    nextEnabled = true;
    shownTab = "Контрольная сумма";
    AddTrace("Контрольная сумма: " + std::to_string(QZN_EXDSENT.lCtrlSum) +
             " OKUD: " + QZN_EXDSENT.OKUD.str() + " RNKO: " + QZN_EXDSENT.RNKO.str() +
             " DTMO: " + QZN_EXDSENT.DTMO.str() + " DTMF: " + QZN_EXDSENT.DTMF.str());
    if (form.lType == 1 || form.lType == 11)
        FindXmlVersion();
    if (FormRunWindows* w = formRunWindows()) {
        w->showTab(*this, shownTab);
        w->setNext(*this, true);
    }
    return End::Pause;
}

cExdFormRun::End cExdFormRun::kClose() {
    {
        auto lock = cExdKeys::keyUse();
        keys_.mDeleteVirtualDisk();
    }
    if (form.lType == 1 || form.lType == 11)
        MakeXmlContainer();
    AddTrace("Завершение задания");
    if (FormRunWindows* w = formRunWindows())
        w->close(*this);
    return End::Finish;
}

} // namespace tq
