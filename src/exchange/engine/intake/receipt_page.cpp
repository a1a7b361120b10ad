// The pages of the receipt report and the parts of a receipt's general page.
#include "exchange/engine/intake/receipt_page.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/journal_records.h"
#include "platform/clock.h"

namespace tq {

// Splits on CR LF only. "a\r\n\r\nb" gives "a", "" and "b"; a line end at the very end adds no
// empty line, and a lone "\n" stays inside its line.
std::vector<std::string> ExdReceiptPage::textLines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find("\r\n", pos);
        if (end == std::string_view::npos) {
            out.emplace_back(text.substr(pos));
            break;
        }
        out.emplace_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}

// Turns "20240131" into "31.01.2024"; text shorter than eight characters is returned unchanged,
// and anything after the eighth is ignored.
std::string ExdReceiptPage::showDate(std::string_view ymd) {
    if (ymd.size() < 8)
        return std::string(ymd);
    return std::string(ymd.substr(6, 2)) + "." + std::string(ymd.substr(4, 2)) + "." +
           std::string(ymd.substr(0, 4));
}

// "20240131093005" becomes "31.01.2024 09:30:05". With fewer than 14 characters the time is
// dropped and showDate() decides what is shown.
std::string ExdReceiptPage::showMoment(std::string_view m) {
    if (m.size() < 14)
        return showDate(m);
    return showDate(m) + " " + std::string(m.substr(8, 2)) + ":" + std::string(m.substr(10, 2)) +
           ":" + std::string(m.substr(12, 2));
}

void ExdReceiptPage::line(std::string_view text, bool bold) {
    // The check comes before drawing, so a line that would pass kBottom starts the next page; the
    // first call also creates the first page.
    if (!page_ || y_ + kLine > kBottom)
        newPage();
    report::Font f{"Courier New", 8, bold};
    page_->text(kLeft, y_, kWidth, kLine, text, f);
    y_ += kLine;
}

void ExdReceiptPage::lines(std::string_view text) {
    for (const std::string& l : textLines(text))
        line(l);
}

void ExdReceiptPage::rule() {
    if (!page_)
        newPage();
    // Drawn at half the line height, so the rule takes up one text row and y_ advances as it does
    // for text.
    page_->line(kLeft, y_ + kLine / 2, kLeft + kWidth, y_ + kLine / 2);
    y_ += kLine;
}

void ExdReceiptPage::newPage() {
    page_ = &r_.addPage();
    y_ = 600;
}

void ExdReceiptPage::hat() {
    line("ID = " + std::to_string(s.ID) + "   " + showDate(journalDate(today())));
    line("Отчет об отправке ОЭС", true);
    line(formName, true);
    line("Сообщение: " + s.OKUD.str() + "   " + status);
    line("Рег.номер: " + s.RNKO.str());
    line("Отчетная дата: " + showDate(s.DTMO.view()));
    line("Время формирования ОЭС: " + showMoment(s.DTMF.view()));
    line("Время регистрации ОЭС: " + showMoment(s.DTMR.view()));
    line("Результат регистрации ОЭС: " + s.szTIED1.str());
    line("Время приема ОЭС: " + showMoment(s.DTMG.view()));
    line("Результат приема ОЭС: " + s.szTIED2.str());
}

void ExdReceiptPage::body1() {
    rule();
    line("Файл: " + file1 + "  " + name1);
    lines(text1);
}

// Up to 44 lines go out in one piece. Longer text is cut into 45 lines, then up to 81 at a time,
// with the heading repeated: 130 lines become 45, 81 and 4. Without a second text not even the
// heading is printed, unlike body1().
void ExdReceiptPage::body2() {
    if (text2.empty())
        return;
    std::vector<std::string> l = textLines(text2);
    auto head = [&] {
        rule();
        line("Файл: " + file2 + "  " + name2);
    };
    head();
    if (l.size() <= 44) {
        for (const std::string& x : l)
            line(x);
        return;
    }
    std::size_t at = 0;
    for (; at < 45 && at < l.size(); ++at)
        line(l[at]);
    do {
        pb();
        head();
        for (std::size_t n = 0; n < 81 && at < l.size(); ++n, ++at)
            line(l[at]);
    } while (at < l.size());
}

void ExdReceiptPage::signature() {
    rule();
    line("Исполнитель: " + form.szPerson.str());
    line("Контактное лицо: " + form.szContacts.str());
    if (!s.szSignBy.empty())
        line("Подписано: " + s.szSignBy.str());
    line("Отправил: " + s.szSentBy.str());
}

void ExdReceiptPage::checksum() {
    // The cast prints a negative stored value in its unsigned form, for example -1 as 4294967295.
    line("Контрольная сумма: " + std::to_string(uint32_t(s.lCtrlSum)));
}

// Each part writes at the current y_, so the order of these calls is the order on paper.
void ExdReceiptPage::general() {
    hat();
    checksum();
    body1();
    body2();
    signature();
    pb();
}

} // namespace tq
