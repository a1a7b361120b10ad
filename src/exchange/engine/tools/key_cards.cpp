/*
 * Turns the public-key files of a key set into printable pages. mPrintKeyCards drops the previous
 * result, has readCard look for the encryption key and then the signature key, and passes what was
 * collected to layout, which draws one page per card. The cards vector is the link between the two
 * stages: readCard appends to it and layout reads it. A key that cannot be read costs its own card
 * but does not stop the other one.
 */
#include "exchange/engine/tools/key_cards.h"

#include "exchange/core/exd.h"
#include "platform/fs.h"
#include "platform/fs_file.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>

namespace tq {

namespace {

// Cuts a fixed-width text field out of a key record. Data that ends before the field gives an
// empty string, a field cut short by the end of the data gives what is there, and a NUL inside the
// field ends it before the blanks are trimmed.
std::string piece(const std::string& d, std::size_t at, std::size_t n) {
    if (d.size() <= at)
        return {};
    std::string v = d.substr(at, n);
    if (std::size_t z = v.find('\0'); z != std::string::npos)
        v.resize(z);
    return std::string(trim(v));
}

// Rows are numbered from 1 and the last one may be shorter: 20 bytes give "01:" with 16 values and
// "02:" with 4. The cast to unsigned char keeps bytes from 80 up at two digits instead of
// sign-extending them.
std::vector<std::string> hexLines(const std::string& data) {
    std::vector<std::string> out;
    for (std::size_t at = 0, n = 1; at < data.size(); at += 16, ++n) {
        char head[8];
        std::snprintf(head, sizeof head, "%02zu:", n);
        std::string line = head;
        for (std::size_t i = at; i < std::min(at + 16, data.size()); ++i) {
            char b[4];
            std::snprintf(b, sizeof b, " %02X", static_cast<unsigned char>(data[i]));
            line += b;
        }
        out.push_back(line);
    }
    return out;
}

// The dump needs a fixed-width font so that the byte columns line up from row to row.
const report::Font head{"Times New Roman", 12, true};
const report::Font body{"Times New Roman", 10, false};
const report::Font mono{"Courier New", 9, false};

// The buffer is sized to the limit and then cut to the bytes really read. An empty file counts as
// a failure, so readCard reports it in the same way as one that cannot be opened.
bool readHead(const std::string& path, std::string& out) {
    fs::File f;
    if (!f.open(path, fs::Mode::Read))
        return false;
    out.assign(cExdKeyCards::kMaxKeyFile, '\0');
    std::size_t got = 0;
    if (!f.read(out.data(), out.size(), got))
        return false;
    out.resize(got);
    return got > 0;
}

} // namespace

// With a name, that file is read; without one, the mask must match exactly one file in the folder,
// since there is no way to choose between several. The mask comes with its leading backslash,
// which suits the message but is dropped for the listing.
bool cExdKeyCards::readCard(const std::string& folder, const std::string& name,
                            const std::string& mask, bool encryption) {
    std::string file;
    if (!name.empty()) {
        file = folder + "\\" + name;
    } else {
        std::vector<fs::Entry> found;
        (void)fs::list(folder, found, mask.substr(1));
        std::vector<std::string> files;
        for (const fs::Entry& e : found)
            if (!(e.info.attrib & fs::AttrDirectory))
                files.push_back(e.name);
        if (files.size() != 1) {
            message("", folder + mask + "|Записей " + std::to_string(files.size()));
            return false;
        }
        file = folder + "\\" + files[0];
    }
    std::string data;
    if (!readHead(file, data)) {
        message("", "Не найден файл " + file);
        return false;
    }
    Card c;
    c.encryption = encryption;
    c.file = file;
    // Record layout used here: key number in bytes 0-3, series in 4-9, personal code in 10-11,
    // owner in 14-133, date in 134-143. A personal code is taken for the signature key alone.
    c.keyNumber = piece(data, 0, 4);
    c.series = piece(data, 4, 6);
    c.personalCode = encryption ? std::string() : piece(data, 10, 2);
    c.owner = piece(data, 14, 120);
    c.date = piece(data, 134, 10);
    // 240 bytes make the 15 rows of 16 that layout prints.
    c.dump = hexLines(data.substr(0, std::min<std::size_t>(data.size(), 240)));
    cards.push_back(std::move(c));
    return true;
}

bool cExdKeyCards::mPrintKeyCards(std::string_view folderIn, const tqKeyCardRequest& r) {
    cards.clear();
    pages = {};
    std::string folder(trimRight(folderIn));
    folder = fs::withoutSeparators(folder);
    const std::string num(trim(r.SZKEYNUM.view()));
    const std::string code(trim(r.SZSIGNNUM.view()));
    // Key number "1234" gives "1234.pub", and with personal code "01" the signature file is
    // "123401.lfx". The signature name needs both parts; if either is blank, that file is searched
    // for by mask instead.
    readCard(folder, num.empty() ? "" : std::string(trim(r.SZKEYNUM.view())) + ".pub", "\\*.PUB",
             true);
    readCard(folder,
             num.empty() || code.empty() ? ""
                                         : std::string(trim(r.SZKEYNUM.view())) + code + ".lfx",
             "\\*.lfx", false);
    // The results of the two readCard calls are not looked at: one card is enough to go on.
    if (cards.empty())
        return false;
    layout(r);
    return true;
}

void cExdKeyCards::layout(const tqKeyCardRequest& r) {
    const std::string fio1 = exd_.SZBANKFIO1.str().substr(0, 80);
    const std::string fio2 = exd_.SZBANKFIO2.str().substr(0, 80);
    for (const Card& c : cards) {
        report::Page& p = pages.addPage();
        int y = 600;
        // Draws at the current height and then moves down by step, so a larger step leaves a gap
        // after the line, not before it.
        auto line = [&](std::string_view s, const report::Font& f = body, int step = 220) {
            p.text(700, y, 7000, 200, s, f);
            y += step;
        };
        line("СКЗИ \"ВЕРБА-О\" регистрационный номер " + r.SZREGNUM.str(), head, 300);
        line(std::string("Регистрационная карточка открытого ключа ") +
                 (c.encryption ? "шифрования" : "КА"),
             head, 400);
        line("Корреспондент: " + c.owner);
        line("Банк: " + r.SZBANK.str());
        line("Ключ действующий");
        line("Серия: " + c.series);
        line("Номер ключа: " + c.keyNumber);
        line("Личный код: " + c.personalCode, body, 300);
        // Labels stand beside the first row of each group: row 0 starts at byte 0, row 9 at byte
        // 144 and row 13 at byte 208. The row indices must change together with the 16-byte row
        // length in hexLines.
        for (std::size_t i = 0; i < c.dump.size() && i < 15; ++i) {
            const char* label = i == 0    ? "Атрибуты"
                                : i == 9  ? "Открытый ключ"
                                : i == 13 ? "Хэш-функция"
                                          : "";
            if (*label)
                p.text(700, y, 1500, 200, label, body);
            p.text(2300, y, 5600, 200, c.dump[i], mono);
            y += 200;
            // Rows 8 and 12 end their groups, so an extra blank row follows them. A full dump
            // takes 15 rows and 2 gaps, 3400 units in all, and moves y from 2700 to 6100.
            if (i == 8 || i == 12)
                y += 200;
        }
        y += 200;
        line("Дата формирования ключа " + c.date, body, 400);
        line("Руководитель КО ____________________ " + fio1);
        line("\"____\" ______________ 20  г.", body, 300);
        line("Главный бухгалтер КО ____________________ " + fio2);
        line("\"____\" ______________ 20  г.", body, 300);
        line("М.П.", body, 400);
        line("Администатор ЦУКС ____________________");
        line("\"____\" ______________ 20  г.");
    }
}

} // namespace tq
