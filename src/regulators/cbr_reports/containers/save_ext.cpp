// The extra copies of a filed receipt: the report, its receipt texts, the files the form lists
// and, for a Bank of Russia XML report, the XML report, into the folder the form names.
#include "regulators/cbr_reports/containers/cexd_mpso.h"

#include "common/misc.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_queues.h"
#include "exchange/core/journal_records.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdlib>

namespace tq::modules::cbr_reports {

namespace {

constexpr std::size_t kReceiptText = 16000;

// The date of a yyyymmdd text.
int32_t dayOfDigits(std::string_view d) {
    // "20240301" is split into 2024, 3 and 1, and anything past the eighth character is ignored. A
    // shorter text gives 0 instead of a date.
    if (d.size() < 8)
        return 0;
    return dateFromYmd(std::atoi(std::string(d.substr(0, 4)).c_str()),
                       std::atoi(std::string(d.substr(4, 2)).c_str()),
                       std::atoi(std::string(d.substr(6, 2)).c_str()));
}

} // namespace

// The failure is shown here, so callers need not report it again. The callers below ignore the
// result, so one failed copy does not stop the others.
bool cEXD_MPSO::copyExt(std::string_view from, std::string_view to) {
    if (Status st = fs::copyFile(from, to); !st) {
        message("Файл не скопирован",
                "Ошибка копирования|" + std::string(from) + "|в " + std::string(to) + "|" +
                    cMisc().mGetErrorText(int32_t(st.code())),
                Icon::Warning);
        return false;
    }
    return true;
}

// The result is 0 on every path; failures reach the operator only as messages. qAr may be null, in
// which case the notices are not copied.
int cEXD_MPSO::mSaveExt(const QKVT& k, const Queue<QAR>* qAr) {
    cEXD& exd = *PCEXD;
    ExdJournal& j = exd.journal();
    std::string pathTemplate, listTemplate;
    j.mGetAF(1, k.ID_LIST, pathTemplate, "ExtSavePath");
    j.mGetAF(1, k.ID_LIST, listTemplate, "ExtSaveFileList");
    // The form's path template is the switch for the whole feature: without it nothing is created
    // or copied.
    if (trim(pathTemplate).empty())
        return 0;
    const int32_t date = dayOfDigits(k.SZDTMO.view());
    // Targets below are formed as folder + name, so the separator must be at the end after the
    // tokens are expanded and trailing blanks are cut.
    const std::string folder = fs::withSeparator(
        trimRight(exd.mExpandTokens(fs::withSeparator(trim(pathTemplate)), k.ID_LIST, 0, date)));
    (void)fs::createFolders(folder);
    ZN_EXDList form;
    // The form's type and its DOS flag steer the steps below, so without the record nothing is
    // copied.
    if (j.mGet_EXDList_rec(form, k.ID_LIST) != 0)
        return 0;
    // The report: the first parameter of the form's first loading step.
    Queue<ZN_EXDStep> steps;
    j.mFill_qSteps_ByKind(steps, k.ID_LIST, 1);
    std::string source;
    // Queue positions count from 1, so this is the first step.
    if (!steps.empty())
        source = exd.mExpandTokens(trimRight(steps[1].szParam1.view()), k.ID_LIST, 0, date);
    // Worked out even when the report itself is skipped, because the listed files and the XML
    // report are looked for in this folder.
    const std::string sourceFolder = fs::folderOf(source);
    const bool skipReport =
        std::atoi(exd.mGetIniValue("fSaveExt_SkipSourceReport", "0",
                                   "Расширенное сохранение - пропустить сам отчет")
                      .c_str()) != 0;
    if (!skipReport && form.lType != 16 && !source.empty() && fs::exists(source))
        copyExt(source, folder + fs::nameOf(source));
    // Unlike the setting above, where any non-zero number skips, only exactly 1 skips here: a
    // value of 2 would still save the texts.
    const bool skipText =
        std::atoi(exd.mGetIniValue("fSaveExt_SkipCBXMLTXT", "0",
                                   "Расширенное сохранение - пропустить отбойки XML в текстовом "
                                   "представлении")
                      .c_str()) == 1;
    for (const auto& [file, text] : {std::pair{k.SZFILE1.str(), std::string(k.SZBUFF1.view())},
                                     std::pair{k.SZFILE2.str(), std::string(k.SZBUFF2.view())}}) {
        std::string name = fs::nameOf(trimRight(file));
        if (name.empty() || trimRight(text).empty() || !fs::isPlainName(name))
            continue;
        // The lower-cased copy serves only the test. The saved name keeps its case and gains an
        // ending: "KVT1.XML" is written as "KVT1.XML.txt".
        if (lower1251(name).find(".xml") != std::string::npos) {
            if (skipText)
                continue;
            name += ".txt";
        }
        // Cut before the conversion; both code pages use one byte per character, so the limit
        // holds for the written text as well.
        std::string body = text.substr(0, kReceiptText);
        if (form.lDOS)
            body = cp1251ToCp866(body);
        if (Status st = fs::writeAtomic(folder + name, body); !st)
            message("Файл не скопирован",
                    "Ошибка копирования|" + name + "|в " + folder + name + "|" +
                        cMisc().mGetErrorText(int32_t(st.code())),
                    Icon::Warning);
    }
    const std::string list = exd.mExpandTokens(listTemplate, k.ID_LIST, 0, date);
    if (!sourceFolder.empty() && fs::exists(sourceFolder)) {
        std::size_t from = 0;
        while (from <= list.size()) {
            // Without the min, a search that finds no comma would give npos, and npos + 1 wraps to
            // 0 and restarts the loop. For "a.txt, b.doc" the ends are 5 and 12, then from is 13
            // and the loop stops. An empty list makes one pass with an empty name.
            const std::size_t comma = std::min(list.find(',', from), list.size());
            const std::string name(trim(std::string_view(list).substr(from, comma - from)));
            from = comma + 1;
            // A listed name reaches a file of the report's folder only.
            if (name.empty() || !fs::isPlainName(name))
                continue;
            const std::string file = fs::withSeparator(sourceFolder) + name;
            if (fs::exists(file))
                copyExt(file, folder + name);
        }
    }
    // An empty source folder is passed on as empty, without a separator, because SaveExtXML_CB
    // takes that to mean there is no report folder.
    if (form.lType == 1 && k.LTYPEREC == 1 && k.FTEST == 0)
        SaveExtXML_CB(k, sourceFolder.empty() ? std::string() : fs::withSeparator(sourceFolder),
                      folder, qAr);
    return 0;
}

// Both folders must end with a separator, except that sourceFolder may be empty. The report and
// the notices are independent: skipping the report by its setting does not hold back the notices.
int cEXD_MPSO::SaveExtXML_CB(const QKVT& k, const std::string& sourceFolder,
                             const std::string& folder, const Queue<QAR>* qAr) {
    cEXD& exd = *PCEXD;
    const bool skip =
        std::atoi(exd.mGetIniValue("fSaveExt_SkipXMLSourceReport", "0",
                                   "Расширенное сохранение - пропустить сам отчет XML")
                      .c_str()) != 0;
    if (!skip) {
        std::string name;
        // Looked up by the sent record, not by the form, since the XML file's name belongs to one
        // particular sending.
        exd.journal().mGetAF(2, k.ID_SENT, name, "Ext_CB_XML_FN");
        name = std::string(trim(name));
        if (name.empty())
            message("Отчет не скопирован",
                    "Имя XML отчета не записано при его отправке: отчет не скопирован в папку "
                    "дополнительного сохранения.||Подробности: SaveExtXML_CB: Доп поле не "
                    "установлено eszExt_CB_XML_FN");
        else if (fs::isPlainName(name)) {
            const std::string file = sourceFolder + name;
            if (!sourceFolder.empty() && fs::exists(file))
                copyExt(file, folder + name);
            else
                message("Отчет не скопирован", "XML отчет не найден: " + file);
        }
    }
    if (!qAr)
        return 0;
    // The notices filed into this receipt, beside the report and in the extra folder.
    for (const auto& [pos, field] :
         {std::pair{k.ID_QAR, "ID_qAR"}, std::pair{k.ID_QAR2, "ID_qAR2"}}) {
        const std::string f(field);
        const std::string which = f == "ID_qAR" ? "первой" : "второй";
        const std::string caption = "Извещение не скопировано";
        if (pos == 0) {
            message(caption, "Файл " + which + " квитанции не принят в этом сеансе: его извещение "
                             "не скопировано.||Подробности: SaveExtXML_CB: pqKVT." + f + " = 0");
            continue;
        }
        // The check for a positive number keeps a negative position from turning into a huge
        // index; it ends in the same message as a position with no record.
        const QAR* a = pos > 0 ? qAr->get(std::size_t(pos)) : nullptr;
        if (!a) {
            message(caption, "Принятый файл " + which + " квитанции не найден: его извещение не "
                             "скопировано.||Подробности: error get(pqAR, pqKVT." + f + ") pqKVT." +
                                 f + " = " + std::to_string(pos));
            continue;
        }
        const std::string name(trimRight(a->SZGTD_ESDT.view()));
        if (name.empty()) {
            message(caption, "У " + which + " квитанции нет имени файла извещения: оно не "
                             "скопировано.||Подробности: SaveExtXML_CB: pqAR.szGTD_ESDT = \"\"");
            continue;
        }
        // Both are checked because the view below is built straight from this pointer and length.
        if (!a->ARJPTR || a->ARJSIZE <= 0) {
            // The preposition changes with the word that follows: "В первой" but "Во второй".
            message(caption, std::string(f == "ID_qAR" ? "В" : "Во") + " " + which +
                                 " квитанции нет текста "
                             "извещения: оно не скопировано.||Подробности: SaveExtXML_CB: "
                             "pqAR.ArjPtr = 0");
            continue;
        }
        // The name came from a received container: a plain name only.
        if (!fs::isPlainName(name))
            continue;
        // A view, not a copy: the bytes stay in the queue's record, which must remain until both
        // targets are written.
        const std::string_view notice(a->ARJPTR, std::size_t(a->ARJSIZE));
        for (const std::string& target : {sourceFolder + name, folder + name}) {
            // With an empty source folder the target would be the bare name, which would be
            // written into the current directory.
            if (target == name) // no report folder
                continue;
            if (Status st = fs::writeAtomic(target, notice); !st) {
                message("Файл не скопирован",
                        "Ошибка копирования|" + name + "|в " + target + "|" +
                            cMisc().mGetErrorText(int32_t(st.code())),
                        Icon::Warning);
                // Goes on to the other target, and leaves out setting the times on a file that was
                // not written.
                continue;
            }
            (void)fs::setTimes(target, a->ARJDATE, a->ARJTIME);
        }
    }
    return 0;
}

} // namespace tq::modules::cbr_reports
