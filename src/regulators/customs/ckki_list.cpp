/*
 * Builds the list of credit-history requests that mCKKI_MakeArchives later sends. Each matching
 * file is read whole, its head is kept as text with a checksum, and its XML is searched for a date
 * and a client. Each readable file is then given the next transport name not yet used in the day's
 * archive folder. Files that cannot be read stay in the list with an error text and without the
 * marks that sending asks for.
 */
#include "regulators/customs/ckki_list.h"

#include "common/crc32.h"
#include "common/tqxml.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/engine/form/form_run.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/number_text.h"
#include "platform/text_trim.h"

#include <cstdio>

namespace tq {

namespace {

// 5 March 2024 becomes "20240305"; a zero or negative date gives an empty text.
std::string ymdText(int32_t date) {
    if (date <= 0)
        return {};
    Ymd d = ymdFromDate(date);
    return zeroPadded(d.year, 4) + zeroPadded(d.month, 2) + zeroPadded(d.day, 2);
}

// 09:05:07 becomes "090507"; zero or less gives an empty text, so DTMF then holds the date alone.
std::string hmsText(int32_t time) {
    if (time <= 0)
        return {};
    Hms t = hmsFromClock(time);
    return zeroPadded(t.hour, 2) + zeroPadded(t.minute, 2) + zeroPadded(t.second, 2);
}

// "dd.mm.yyyy" as "yyyymmdd" (empty when it is not such a date).
std::string ckkiDateValue(std::string_view v) {
    // "05.03.2024" becomes "20240305". Only the length and the two dots are checked, and text
    // after the tenth character is ignored.
    v = trim(v);
    if (v.size() < 10 || v[2] != '.' || v[5] != '.')
        return {};
    return std::string(v.substr(6, 4)) + std::string(v.substr(3, 2)) + std::string(v.substr(0, 2));
}

} // namespace

std::string cExdCkkiList::MakeCkkiSavePath(const cEXD& exd, int32_t date) {
    std::string base(trimRight(exd.SZCKKI_SAVEPATH.view()));
    if (base.empty())
        return {};
    base = fs::withBackslash(base, fs::kBackslash);
    Ymd d = ymdFromDate(date);
    return base + zeroPadded(d.year, 4) + "\\" + zeroPadded(d.month, 2) + "\\" +
           zeroPadded(d.day, 2) + "\\";
}

std::string cExdCkkiList::describe(std::string_view name) {
    if (name.size() < 3)
        return {};
    // The first character is skipped: a name starting "X08" is described as a pack of requests. An
    // unlisted pair gives an empty description.
    const std::string_view k = name.substr(1, 2);
    if (k == "02")
        return "Изменение кода";
    if (k == "03")
        return "Запрос субъекта";
    if (k == "04")
        return "Запрос пользователя";
    if (k == "05")
        return "Установка доп. кода субъекта";
    if (k == "06")
        return "Аннулирование доп. кода субъекта";
    if (k == "08")
        return "Пакет запросов";
    return {};
}

void cExdCkkiList::FillCkkiList(cExdFormRun& run) {
    cEXD& exd = run.exd;
    QFILES39.free();
    std::string folder(trim(run.form.szFN.view()));
    // Separators are stripped and one is added, so the folder ends in a single backslash however
    // the form has it.
    folder = fs::withoutSeparators(folder);
    folder += '\\';
    std::string mask;
    // The list was emptied above, so a failed expansion leaves neither files nor a mask from an
    // earlier call.
    if (!run.expand(folder, folder) || !run.expand(trim(run.step.szParam1.view()), mask)) {
        SZCKKI_FULLMASK.clear();
        return;
    }
    SZCKKI_FULLMASK = folder + mask;
    run.AddTrace("ЦККИ . Путь: " + folder + ". Маска файлов: " + mask);
    const std::string archive = MakeCkkiSavePath(exd, run.DATE);
    std::vector<fs::Entry> found;
    (void)fs::list(folder, found, mask);
    int counter = 0;
    cXML xml;
    for (const fs::Entry& e : found) {
        // Folders and empty files are left out altogether, unlike unreadable files, which are
        // listed with their error.
        if ((e.info.attrib & fs::AttrDirectory) || e.info.size == 0)
            continue;
        tqCkkiFile f;
        f.SZFN = e.name;
        f.SZFN_FULL = folder + e.name;
        f.FDATE = e.info.date;
        f.FTIME = e.info.time;
        f.FSIZE = int32_t(e.info.size);
        // M and FOK are not set on this path, so the sending pass skips the file. The size is
        // tested before anything is loaded.
        if (e.info.size > kMaxRequest || !fs::readAll(f.SZFN_FULL.view(), f.data)) {
            f.SZERROR = "Файл не прочитан";
            f.LSTYLE01 = 1;
            QFILES39.add(f);
            continue;
        }
        std::string text = f.data.substr(0, std::min<std::size_t>(f.data.size(), 6000));
        // Taken over the raw bytes, at most the first 6000, before any conversion from the DOS
        // code page. Moving it below the conversion would change the sums of DOS files.
        f.LCTRLSUM = int32_t(Crc32NoFinalXor(text.data(), uint32_t(text.size())));
        if (run.form.lDOS)
            text = cp866ToCp1251(text);
        f.SZBUFF = text;
        f.M = "*";
        const std::string name(e.name);
        f.OKUD = name.substr(0, name.find('.'));
        f.DTMF = ymdText(e.info.date) + hmsText(e.info.time);
        f.RNKO = exd.SZBANKREGN;
        f.FOK = 1;
        f.SZDESC = describe(name);
        tqXML q;
        xml.mBuff2XML(q, f.OKUD.view(), f.data, name);
        // CreateDate does not end the walk, so a later CreatePackDate may replace it or a name may
        // still supply the client. CreatePackDate and the names do end it, so what follows them is
        // not looked at.
        for (std::size_t i = 1; i <= q.records(); ++i) {
            if (q.kind(i) != XmlKind::Element)
                continue;
            const std::string_view tag = q.name(i);
            if (tag == "CreateDate") {
                f.DTMO = ckkiDateValue(q[i].value());
            } else if (tag == "CreatePackDate") {
                f.DTMO = ckkiDateValue(q[i].value());
                break;
            } else if (tag == "Name" || tag == "LastName") {
                f.SZCLIENT = std::string(trim(q[i].value()));
                break;
            }
        }
        f.LSTYLE01 = f.LSTYLE02 = f.LSTYLE03 = f.LSTYLE04 = f.LSTYLE05 = f.LSTYLE06 = f.LSTYLE07 =
            3;
        // The counter goes on from file to file: the requests of one listing get increasing
        // numbers that skip those the archive folder holds already.
        while (counter <= 999) {
            ++counter;
            // Past 999 the name stays empty, and mCKKI_MakeArchives refuses such a file. The
            // counter stays at 1000, so later files skip the search.
            if (counter > 999)
                break;
            const std::string tr = "CKKI." + zeroPadded(counter, 3);
            // With 001 and 002 in the archive folder the first file gets "CKKI.003", and the next
            // file starts looking at 004.
            if (!fs::exists(archive + tr + "\\" + tr)) {
                f.SZTRFN = tr;
                f.ID_NNN = counter;
                break;
            }
        }
        QFILES39.add(f);
    }
}

} // namespace tq
