// The letters of the financial messaging through the tool:
//   ufebs-create ED501 --ini F --date yyyy-mm-dd [--test] [--doc FILE] [--receiver UIS]
//                [--attachment TEXT] [--initial NO/yyyy-mm-dd/AUTHOR] [--no N]
//       "Создание ED501" without its window: the document loaded from FILE (refused from
//       32,000 bytes on), the receiver's steps, then "Создать". Prints the letter as it was
//       handed over; exits 1 when nothing was handed over.
//   The prints of ED501, ED510 and ED511 join "ufebs-print FILE ... --pdf OUT".
#include "tool.h"

#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/fs.h"
#include "shell/program.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/financial/ed501_editor.h"
#include "ufebs/financial/ed501_view.h"
#include "ufebs/financial/fin_letter.h"
#include "ufebs/workplace/workplace_day.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tqtool {

namespace {

// The letter's text as captureLetter received it. It sits at file scope because the callback's
// parameters leave no place for the tool's own state; still empty after the creation, it means the
// callback got no text.
std::string gHanded;

// Stands in for the real hand-over while the letter is created: copies the text, sends it nowhere
// and answers 1, the value ufebsCreateLetter takes as success.
int captureLetter(tq::cUFEBC&, std::string& text, int32_t&, int32_t, std::string_view,
                  std::string_view) {
    gHanded = text;
    return 1;
}

} // namespace

int ufebsCreateLetter(const Args& a) {
    std::string ini, date, doc, receiver, attachment, initial, no;
    bool test = false, haveAttachment = false;
    for (std::size_t i = 1; i < a.size(); ++i) {
        // Takes the value after an option and moves i onto it, so the loop's own step then passes
        // it. An option at the end of the line fails; a following word is taken as the value even
        // when it begins with "--".
        auto next = [&](std::string& v) {
            if (i + 1 >= a.size())
                return false;
            v = a[++i];
            return true;
        };
        bool ok = true;
        if (a[i] == "--ini")
            ok = next(ini);
        else if (a[i] == "--date")
            ok = next(date);
        else if (a[i] == "--test")
            test = true;
        else if (a[i] == "--doc")
            ok = next(doc);
        else if (a[i] == "--receiver")
            ok = next(receiver);
        else if (a[i] == "--attachment")
            ok = haveAttachment = next(attachment);
        else if (a[i] == "--initial")
            ok = next(initial);
        else if (a[i] == "--no")
            ok = next(no);
        else
            ok = false;
        if (!ok)
            return usageError("ufebs-create");
    }
    // Zero stands for no date, so the test below refuses a missing --date and an unreadable one
    // alike.
    const int32_t d = tq::edParseDate(date);
    if (ini.empty() || !d)
        return usageError("ufebs-create");
    if (!haveSettingsFile("ufebs-create", ini))
        return 1;
    tq::assembleUfebs();
    tq::cUFEBC u;
    u.INIFILE = ini;
    u.mInit();
    u.FSVK_TEST = test ? 1 : 0;
    u.mReadINI();
    loadDayToCreate(u, d);
    tq::gEDRef answered;
    if (!initial.empty()) {
        // Cut at the first and the last slash. With a two-digit number and a yyyy-mm-dd date p1 is
        // 2 and p2 is 13: the date is the 10 characters from index 3, the author starts at index
        // 14. A single slash makes p1 equal p2 and is refused.
        const std::size_t p1 = initial.find('/'), p2 = initial.rfind('/');
        if (p1 == std::string::npos || p2 == p1)
            return usageError("ufebs-create");
        answered.EDNO = std::atoi(initial.substr(0, p1).c_str());
        answered.EDDATE = tq::edParseDate(initial.substr(p1 + 1, p2 - p1 - 1));
        answered.EDAUTHOR = initial.substr(p2 + 1);
    }
    tq::Ed501Editor e(u);
    if (!e.open(initial.empty() ? nullptr : &answered))
        return 1;
    if (!no.empty())
        e.EDNO = std::atoi(no.c_str());
    // The receiver must be in place before receiverEntry runs, as that call is given no argument.
    if (!receiver.empty()) {
        e.ACTUALRECEIVER = receiver;
        e.receiverEntry();
    }
    if (!doc.empty() && !e.loadFile(programPath(doc))) {
        std::fprintf(stderr, "ufebs-create: the document %s was not taken\n", shown(doc).c_str());
        return 1;
    }
    // Tested by the flag, not by the text, so an empty --attachment still replaces what the editor
    // holds.
    if (haveAttachment)
        e.attachment = attachment;
    // The capture is installed for create() alone, and the previous handler is put back before the
    // result is judged, so the failure return below leaves it restored too.
    tq::EdHandOverFn before = tq::setEdHandOver(&captureLetter);
    const int r = e.create();
    tq::setEdHandOver(before);
    if (r != 1 || gHanded.empty()) {
        std::fprintf(stderr, "ufebs-create: nothing was handed over (result %d)\n", r);
        return 1;
    }
    writeOut(gHanded);
    return 0;
}

// Fills r from the first ED501, ED510 or ED511 element of the file and ignores later ones. On
// false r is left as it was.
bool finPrintPages(tq::cUFEBC& u, const std::string& file, tq::report::Report& r) {
    if (!tq::fs::exists(file))
        return false;
    tq::tqXML q;
    if (u.PCXML->mXML_NextFile(q, file) < 0)
        return false;
    for (std::size_t pos = 1; pos <= q.records(); ++pos) {
        if (q.kind(pos) != tq::XmlKind::Element)
            continue;
        const std::string name(q.name(pos));
        if (name != "ED501" && name != "ED510" && name != "ED511")
            continue;
        tq::EdAny m = tq::edRegistry().make(name);
        if (!m || tq::edRegistry().read(u, m, q, pos, 0) < 0)
            return false;
        // Each cast relies on the record having been made under the same name that is compared
        // here.
        if (name == "ED501") {
            const auto& g = *static_cast<const tq::gED501*>(m.rec.get());
            // Only document kind 0 is laid out; for another kind its number goes to standard error
            // and the search ends, even if a printable message follows.
            if (tq::Ed501Document::kindOf(g.PROPRIETORYDOCUMENT).number != 0) {
                std::fprintf(stderr, "DocType = %d\n",
                             tq::Ed501Document::kindOf(g.PROPRIETORYDOCUMENT).number);
                return false;
            }
            r = tq::ed501Pages(u, g, g.PROPRIETORYATTACHMENT, g.PROPRIETORYDOCUMENT);
        } else if (name == "ED510") {
            r = tq::ed510Pages(u, *static_cast<const tq::gED510*>(m.rec.get()));
        } else {
            r = tq::ed511Pages(u, *static_cast<const tq::gED511*>(m.rec.get()));
        }
        return true;
    }
    return false;
}

} // namespace tqtool
