#include "regulators/tax/tax_bands.h"
#include "regulators/tax/tax_setting_keys.h"

#include "exchange/core/exd.h"
#include "platform/ui_port.h"
#include "regulators/tax/fns_names.h"
#include "regulators/tax/tax_print.h"

namespace tq::modules::tax {

namespace {

TaxPageSaver& pageSaver() {
    static TaxPageSaver saver;
    return saver;
}

} // namespace

void setTaxPageSaver(TaxPageSaver saver) {
    pageSaver() = std::move(saver);
}

std::string date8(std::string_view d) {
    d = trimRight(d);
    if (d.size() < 8)
        return std::string(d);
    return std::string(d.substr(0, 4)) + "." + std::string(d.substr(4, 2)) + "." +
           std::string(d.substr(6, 2));
}

std::string moment14(std::string_view d) {
    d = trimRight(d);
    if (d.size() < 14)
        return date8(d);
    return date8(d) + " " + std::string(d.substr(8, 2)) + ":" + std::string(d.substr(10, 2)) + "." +
           std::string(d.substr(12, 2));
}

void messageHeader(Bands& b, const QKVT& e, std::string_view title) {
    b.right(e.ID_SENT ? std::to_string(e.ID_SENT) : std::string());
    b.title(title);
    b.fields({{"Транспортный файл:", e.SZKVT4.view()}, {"Код:", e.SZOKUD.view()}});
    b.field("Архивный файл:", e.SZFNTR.view());
    b.field("Файл сообщение:", e.SZFILE1.view());
    b.field("Дата сообщения:", date8(e.SZDTMO.view()));
    b.field("Сообщение создано:", moment14(e.SZDTMF.view()));
    b.field("Время получения:", moment14(e.SZDTMR.view()));
    b.multi("Результат проверки:", e.SZRESULTAT1.view());
}

void savePageCopy(cEXD& exd, std::string_view fileName, const report::Report& pages,
                  std::size_t first, std::string_view logTag) {
    savePageCopy(exd, fileName, pages, first, logTag, isTaxFileName);
}

void savePageCopy(cEXD& exd, std::string_view fileName, const report::Report& pages,
                  std::size_t first, std::string_view logTag, bool (*nameOk)(std::string_view)) {
    if (!exd.FPRINTWMFNOW || pages.pages.size() <= first)
        return;
    const std::string name = trimmedRight(fileName);
    const std::string tag(logTag);
    if (!nameOk(name)) {
        exd.mLog(tag + ": копия страницы не сохранена, имя файла \"" + name + "\" недопустимо", 1);
        return;
    }
    if (!pageSaver()) {
        exd.mLog(tag + ": копия страницы не сохранена, программа работает без окон", 1);
        return;
    }
    const std::string folder =
        exd.mExpandTokens(exd.moduleSettings.text(tax_keys::szPrintWMFPath), 0, 0, 0);
    const std::string path = folder + name + ".png";
    if (!pageSaver()(pages.pages.back(), path))
        message("Печать", "Не удалось сохранить копию страницы в файл " + path);
}

} // namespace tq::modules::tax
