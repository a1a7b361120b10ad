// The print step: a text file laid out line by line in a fixed-pitch font, handed to the
// window's printer.
#include "exchange/core/exd.h"
#include "exchange/core/exd_windows.h"
#include "exchange/engine/form/form_run.h"
#include "exchange/engine/form/step_param.h"

#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/report.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdlib>

namespace tq {

namespace {

int printNumber(const std::string& s) {
    return std::atoi(std::string(trim(s)).c_str());
}

} // namespace

cExdFormRun::End cExdFormRun::kPrint() {
    if (trim(step.szParam1.view()).empty())
        return End::Next;
    std::string file, text;
    if (!expand(step.szParam1.view(), file))
        return End::Next;
    SCANSTR = file;
    if (!fs::readAll(file, text)) {
        AddTrace("Ошибка загрузки файла: " + file);
        return End::Next;
    }
    AddTrace("Файл загружен: " + file);
    const std::string p3 = step.szParam3.str();
    if (printNumber(stepParam(p3, 113, 113)) != 0)
        text = cp866ToCp1251(text);
    SZPRINTER = stepParam(p3, 1, 65);
    if (SZPRINTER.empty()) {
        AddTrace("Принтер неопределен!");
        return End::Next;
    }
    const int copies = std::max(1, printNumber(stepParam(p3, 66, 66)));
    const std::string face = stepParam(p3, 67, 97);
    const int height = printNumber(stepParam(p3, 98, 103));
    const bool landscape = printNumber(stepParam(p3, 104, 104)) != 0;
    int perPage = printNumber(stepParam(p3, 105, 108));
    const int stepY = printNumber(stepParam(p3, 109, 112));
    if (perPage <= 0)
        perPage = 80;
    // Lines at x = 10 and y = line step times the line's number on its page, in the printer's
    // units; the page model measures in thousandths of an inch, at the 600 units per inch of
    // the printers the layouts were made for.
    auto mils = [](int units) { return units * 1000 / 600; };
    report::Report pages;
    {
        std::size_t slash = file.find_last_of('\\');
        std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
        pages.title = name.substr(0, std::min<std::size_t>(name.size(), 30));
    }
    report::Font font{face.empty() ? "Courier New" : face, height > 0 ? height : 8};
    report::Page* page = &pages.addPage();
    if (landscape)
        std::swap(page->width, page->height);
    int line = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t e = text.find("\r\n", at);
        std::string l = text.substr(at, e == std::string::npos ? std::string::npos : e - at);
        at = e == std::string::npos ? text.size() : e + 2;
        if (line >= perPage) {
            page = &pages.addPage();
            if (landscape)
                std::swap(page->width, page->height);
            line = 0;
        }
        ++line;
        page->text(mils(10), mils(stepY * line), 0, 0, l, font);
    }
    FormRunWindows* w = FormRunWindows::bound();
    if (!w || !w->print(*this, pages, SZPRINTER, copies, landscape)) {
        AddTrace("Файл не напечатан: принтер " + SZPRINTER + " недоступен");
        message("Ошибка печати",
                "Принтер " + SZPRINTER + " недоступен: файл " + file +
                    " не напечатан.||Подробности: Error CreateDC on " + SZPRINTER,
                Icon::Error);
        return End::Next;
    }
    AddTrace("Печать на: " + SZPRINTER);
    return End::Next;
}

} // namespace tq
