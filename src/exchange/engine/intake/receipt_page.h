// ExdReceiptPage: the pages of the receipt report "KVT" as they are drawn (lines of Courier New
// top to bottom; a page break starts a new page and a full page goes on by itself), and the
// parts of a receipt's general page over the values they show: the header with the sent
// report's data and the outcomes of its receipts, the receipt texts and the signature section.
// The receipt print sets the values for each receipt; a module's page (ExdIntakeKind::printPage)
// changes them and draws with the same parts.
#pragma once

#include "exchange/core/journal_records.h"
#include "platform/report.h"

#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cEXD;

class ExdReceiptPage {
public:
    ExdReceiptPage(cEXD& exd, report::Report& r) : exd(exd), r_(r) {}

    // ---- Drawing ----
    void line(std::string_view text, bool bold = false);
    void lines(std::string_view text);
    void rule();
    // A page break.
    void pb() { page_ = nullptr; }
    // The pages drawn so far.
    const report::Report& report() const { return r_; }

    // ---- The general page's parts ----
    void hat();
    void body1();
    // The second text, on pages of its own past the first one's room.
    void body2();
    void signature();
    void checksum();
    // The general page: the header, the check sum, the texts, the signature, a page break.
    void general();

    // "dd.mm.yyyy" of "yyyymmdd", and of a moment with its time.
    static std::string showDate(std::string_view ymd);
    static std::string showMoment(std::string_view m);
    // The lines of a text (CR LF between them).
    static std::vector<std::string> textLines(std::string_view text);

    // ---- The values of the receipt's page ----
    cEXD& exd;
    ZN_EXDSent s;    // the sent report
    ZN_EXDList form; // its form
    std::string formName, status, name1, name2, file1, file2, text1, text2;

private:
    void newPage();
    static constexpr int kLeft = 600, kWidth = 7200, kLine = 118, kBottom = 11300;
    report::Report& r_;
    report::Page* page_ = nullptr;
    int y_ = 0;
};

} // namespace tq
