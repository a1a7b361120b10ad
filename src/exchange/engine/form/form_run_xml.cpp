// The control-sum tab, the XML version of a report and the close of the job.
#include "common/tqxml.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_mpso.h"
#include "exchange/core/exd_windows.h"
#include "exchange/engine/form/form_run.h"

#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

namespace tq {

namespace {

// The report's form code: "КодФормы" of the head of the file, an attribute (as the reporting
// format has it on its root) or an element, the last one read. It becomes part of a file name,
// so a code holding a token mark, a folder or a wildcard is not taken.
std::string formCode(std::string_view text) {
    cXML x;
    x.mInit();
    tqXML q;
    (void)x.mBuff2XML(q, "", text, ""); // the head is cut: the tags before the cut are read
    std::string code;
    for (std::size_t pos = 1; pos <= q.records(); ++pos)
        if ((q.kind(pos) == XmlKind::Attribute || q.kind(pos) == XmlKind::Element) &&
            q.name(pos) == "КодФормы")
            code = std::string(trim(q.data(pos).substr(0, 30)));
    x.mFreeQueue(q);
    if (!fs::isPlainName(code) || code.find('~') != std::string::npos)
        return {};
    return code;
}

} // namespace

void cExdFormRun::FindXmlVersion() {
    if (XML_UNIQIDOES.empty())
        return;
    qListXMLReport.free();
    QFORMATTACH.free();
    attachmentsShown = false;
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
        // The KOH forms' XML files named "634..." are theirs without the identifier.
        const bool kohFile =
            form.szCode.view().starts_with("KOH") && std::string_view(e.name).starts_with("634");
        if (head.find(XML_UNIQIDOES) == std::string::npos && !kohFile)
            continue;
        tqFiles x;
        x.NAME = e.name;
        x.DATE = e.info.date;
        x.TIME = e.info.time;
        x.SIZE = int32_t(e.info.size);
        x.SZFULLNAME = full;
        x.SZDESC = formCode(head);
        qListXMLReport.add(x);
    }
    // A report whose text version gave no keys takes them from its XML version's header, the
    // last file of the listing first.
    if (OKUD.empty())
        if (ExdMpso* mpso = exd.modules().handler<ExdMpso>())
            for (std::size_t i = qListXMLReport.records(); i >= 1; --i) {
                std::string okud, rnko, dtmo, dtmf;
                if (!mpso->mReportKeys(qListXMLReport[i].SZFULLNAME.view(), okud, rnko, dtmo,
                                       dtmf))
                    continue;
                OKUD = okud;
                RNKO = rnko;
                DTMO = dtmo;
                DTMF = dtmf;
                CheckAlreadySent();
                break;
            }
    qListXMLReport.sortBy([](const tqFiles& a, const tqFiles& b) {
        return a.DATE != b.DATE ? a.DATE > b.DATE : a.TIME > b.TIME;
    });
    if (!qListXMLReport.empty())
        FCREATETKFOR_XML = 1;
    if (form.lDate1 != 0 && DATE >= form.lDate1) {
        if (FCREATETKFOR_XML == 0)
            message("Ошибка!",
                    "Отправка только XML версии отчета, но файл с ней не найден|Поиск по "
                    "УникИдОЭС=\"" +
                        XML_UNIQIDOES + "\"||Найдите его и повторите отправку!");
        // Only the XML version goes: its attachments take the archive list's place.
        if (form.lType == 11 && !qListXMLReport.empty())
            if (ExdMpso* mpso = exd.modules().handler<ExdMpso>()) {
                mpso->mFillAttachments(qListXMLReport[1].SZFULLNAME.view(), QFORMATTACH);
                attachmentsShown = true;
            }
    }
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
    // The transport container is made by the Bank of Russia reports module; without it no
    // container is written and the sent record gets no XML values.
    ExdMpso* mpso = exd.modules().handler<ExdMpso>();
    if (mpso && qListXMLReport.records() > 1) {
        AddTrace("специальная обработка records(qListXMLReport) = " +
                 std::to_string(qListXMLReport.records()));
        MakeXmlContainers(*mpso);
        return;
    }
    const tqFiles& report = qListXMLReport[1];
    XML_CB_FN = std::string(trimRight(report.NAME.view()));
    const std::string source = report.SZFULLNAME.str();
    if (!mpso) {
        AddTrace("XML отчет " + source +
                 " НЕ записан: модуль транспортных контейнеров не подключен");
        return;
    }
    if (exd.FEXD_XML_STATUS == 1) {
        mpso->SZMAILBOX.clear();
        MakeXmlContainerFile(*mpso, source, "");
    } else if (exd.FEXD_XML_STATUS == 0) {
        const std::string folder = exd.SZEXD_XML_SZPATHTOTU.str();
        const std::string mailbox = mpso->SZMAILBOX.str();
        if (exd.FEXD_XML_ADD_TPSOD)
            mpso->SZMAILBOX = kExdTestMailbox;
        (void)mpso->mMakeContainer(source, folder, XML_UniqIDTK, 0);
        if (exd.FEXD_XML_ADD_TPSOD)
            mpso->SZMAILBOX = mailbox;
        AddTrace("XML отчет " + source + " в " + folder);
        Save_Sent_szStr();
    }
}

void cExdFormRun::MakeXmlContainers(ExdMpso& mpso) {
    for (const tqFiles& report : qListXMLReport) {
        XML_CB_FN = std::string(trimRight(report.NAME.view()));
        mpso.SZMAILBOX.clear();
        MakeXmlContainerFile(mpso, report.SZFULLNAME.str(), report.SZDESC.str());
    }
}

void cExdFormRun::MakeXmlContainerFile(ExdMpso& mpso, const std::string& source,
                                        const std::string& formCode) {
    // The container's file: the write step's file template, with the report's form code when
    // there are several, expanded for the XML folder, and "_xml".
    std::string unknown;
    const std::string target =
        exd.mExpandTokensStrict(SCANSTRXML + formCode, form.ID, modeFlags | 2, DATE, unknown) +
        "_xml";
    if (!unknown.empty()) {
        AddTrace("XML отчет " + source + " НЕ записан: шаблон имени файла \"" + SCANSTRXML +
                 "\" не раскрыт");
        return;
    }
    (void)fs::removeFile(target);
    (void)mpso.mMakeContainer(source, target, XML_UniqIDTK, 1);
    if (fs::exists(target)) {
        AddTrace("XML отчет " + source + " записан в " + target);
        Save_Sent_szStr();
    } else {
        AddTrace("XML отчет " + source + " НЕ записан в " + target);
    }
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
        message("Прогон формы остановлен", "Блок памяти c таким именем \"" + name + "\" НЕ найден!",
                Icon::Error);
        return End::Fail;
    }
    nextEnabled = true;
    shownTab = "Контрольная сумма";
    AddTrace("Контрольная сумма: " + std::to_string(QZN_EXDSENT.lCtrlSum) +
             " OKUD: " + QZN_EXDSENT.OKUD.str() + " RNKO: " + QZN_EXDSENT.RNKO.str() +
             " DTMO: " + QZN_EXDSENT.DTMO.str() + " DTMF: " + QZN_EXDSENT.DTMF.str());
    if (form.lType == 1 || form.lType == 11)
        FindXmlVersion();
    if (FormRunWindows* w = FormRunWindows::bound()) {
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
    // The run's window closes once the run said what became of the report (mRunSteps).
    return End::Finish;
}

} // namespace tq
