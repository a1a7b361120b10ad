/*
 * Takes one decoded incoming message from recognition to filing. mHandleInFile finds the root
 * element and follows one of three paths: an envelope, a packet or a single ED. Each is read,
 * given a file name, shown in the caller's mode and, if accepted, passed to accept(). There the
 * date and names are checked before the first move, then both files are moved, and copies to other
 * systems come last. Refusals go through refuse(), which picks between a message window and the
 * silent batch's error text.
 */
#include "ufebs/incoming/in_file_dispatcher.h"

#include "common/misc.h"
#include "common/tqxml.h"
#include "platform/fs.h"
#include "platform/fs_same_bytes.h"
#include "platform/one_of.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/envelope.h"
#include "ufebs/incoming/packet_reader.h"
#include "ufebs/incoming/packet_views.h"

#include <algorithm>
#include <initializer_list>

namespace tq {

namespace {

// Where the file name of a single ED comes from: Transport derives it from the transport file
// before the window opens; Window leaves it to the viewing step, and accept() takes what the
// record holds afterwards.
enum class Name { None, Transport, Window };

// The dispatch table of single messages: how the file is named, or None when the type is not
// dispatched.
Name nameRule(int n) {
    // A new type must be added to one of these lists as well as registered; a number in neither is
    // refused even if a reader for it exists.
    if (oneOf(n, {101, 103, 104, 105, 107, 108, 109, 201, 202, 203, 204, 205, 206, 207, 208,
                  209, 210, 211, 213, 214, 215, 217, 218, 219, 220, 221, 222, 240, 241, 242,
                  243, 244, 245, 273, 274, 318, 319, 330, 333, 373, 374, 501, 999}))
        return Name::Transport;
    if (oneOf(n, {408, 499, 799, 801, 802, 804, 805, 806, 807, 808, 503,
                  508, 510, 511, 512, 530, 540, 541, 542, 573, 574, 599}))
        return Name::Window;
    return Name::None;
}

} // namespace

InFileDispatcher::InFileDispatcher(cUFEBC& u) : u_(u) {
    u_.mInit();
}

void InFileDispatcher::refuse(const std::string& text) {
    // In the silent batch the text replaces any earlier one, so the caller finds the latest
    // refusal. The log line is written in both cases.
    if (u_.FHANDLEINFILES_SILENT)
        u_.SZHANDLEINFILES_ERROR = text;
    else
        message("Внимание!", text, Icon::Warning);
    u_.mTrace(text, 1);
}

int InFileDispatcher::mCheckInFileDate(int32_t date) {
    if (date == u_.LDATE)
        return 0;
    refuse("Дата EDDate (" + edDateText(date) + ") не совпадает с текущей " + edDateText(u_.LDATE));
    return -1;
}

int InFileDispatcher::mCheckInFileDate101(int32_t date, int32_t chargeOff,
                                          std::string_view author) {
    // A payment of the loaded day passes whatever its charge-off date and author are; the
    // exception below matters only for other dates.
    if (date == u_.LDATE)
        return 0;
    // The one sender whose earlier payments are let through on their charge-off day.
    const bool listed = author == "4501002000";
    const std::string tail =
        " ChargeOffDate = " + edDateText(chargeOff) + " EDAuthor = " + std::string(author);
    // All three conditions are needed. Counting days as plain numbers, with day 10 loaded the
    // listed sender's payment of day 9 passes if its charge-off day is 10 and is refused if it is
    // 11. A payment dated 11 is refused in any case.
    if (date < u_.LDATE && chargeOff == u_.LDATE && listed) {
        u_.mTrace("Прокускаем датой " + edDateText(u_.LDATE) + ": EDDate = " + edDateText(date) +
                      ", ChargeOffDate = " + edDateText(chargeOff) +
                      " EDAuthor = " + std::string(author),
                  0);
        return 0;
    }
    refuse("Дата EDDate (" + edDateText(date) + ") не совпадает с текущей " + edDateText(u_.LDATE) +
           tail);
    return -1;
}

int InFileDispatcher::mMoveFile(std::string_view from, std::string_view to) {
    std::string target(to);
    // A folder as target keeps the source's file name: moving "x/a.xml" to the day folder gives
    // "a.xml" there.
    if (fs::isDir(target)) {
        target = fs::withSeparator(target);
        target += fs::nameOf(from);
    }
    // An existing file of the day folder is never replaced.
    const Status st = fs::rename(from, target, false);
    if (st)
        return 0;
    refuse("Ошибка перемещения|" + std::string(from) + "|" + target + "|" +
           cMisc().mGetErrorText(static_cast<int32_t>(st.code())));
    return -1;
}

int InFileDispatcher::accept(int32_t date, bool ed101, int32_t chargeOff, std::string_view author,
                             const std::string& target, std::string_view decoded,
                             std::string_view transport, bool abs, bool dbo) {
    // INT32_MIN means the message has no date to check; envelopes are passed this way.
    if (date != INT32_MIN) {
        const int r = ed101 ? mCheckInFileDate101(date, chargeOff, author) : mCheckInFileDate(date);
        if (r != 0)
            return 0;
    }
    const std::string name = fs::nameOf(target);
    // The target must lie directly in the day folder. This is checked here, at the last point
    // before the move, because the name may come from a message or from the viewing step.
    if (fs::folderOf(target) != u_.SZCURRPATH.view() || !fs::isPlainName(name)) {
        refuse("Файл не в папке дня, не обрабатывается: " + target);
        return 0;
    }
    // The transport name is checked before anything moves, so a bad one cannot leave the message
    // filed alone. An empty transport path means there is no second file.
    const std::string tname = transport.empty() ? std::string() : fs::nameOf(transport);
    if (!transport.empty() && !fs::isPlainName(tname)) {
        refuse("Имя транспортного файла не является именем файла: " + tname);
        return 0;
    }
    // A dispatch killed between its two moves left the message in the day folder and the
    // transport file where it came: the same message dispatched again finishes it.
    const bool finishing = !transport.empty() && fs::exists(target) &&
                           !fs::exists(u_.SZCURRPATH.str() + tname) &&
                           fs::sameBytes(std::string(decoded), target);
    // Without this branch the repeat would be refused for good, as a move never replaces the
    // target that is already there. Equal bytes prove it is the same message and not another one
    // under the same name.
    if (finishing) {
        u_.mTrace("Прием завершается после прерванного: " + target, 0);
        // The transport file moves first; the decoded copy is removed only afterwards, since its
        // content is already in the target. If the move fails the copy stays and the dispatch can
        // be repeated.
        if (mMoveFile(transport, u_.SZCURRPATH.view()) != 0)
            return 0;
        (void)fs::removeFile(decoded);
    } else if (mMoveFile(decoded, target) != 0) {
        // Both files are filed or neither: a refused dispatch leaves the day folder as it was.
        return 0;
    } else if (!transport.empty() && mMoveFile(transport, u_.SZCURRPATH.view()) != 0) {
        // Puts the message back where it came from. A failure here is only logged, so the error
        // text of the silent batch still tells of the transport move that caused the refusal.
        if (Status st = fs::rename(target, decoded, false); !st)
            u_.mTrace("Ошибка перемещения|" + target + "|" + std::string(decoded) + "|" +
                          cMisc().mGetErrorText(static_cast<int32_t>(st.code())),
                      1);
        return 0;
    }
    // Set only once the files are in place, so a refused dispatch leaves both result paths empty.
    // The copies below follow the filing, and their outcome does not change the result.
    SZFN = target;
    if (!transport.empty())
        SZTRANSPORTDST = u_.SZCURRPATH.str() + tname;
    if (abs)
        DayServices::mCopy2ABS(u_, target);
    if (dbo)
        DayServices::mCopy2DBO(u_, target);
    return 1;
}

int InFileDispatcher::mHandleInFile(tqXML& q, std::string_view transportFile, int mode,
                                    std::string_view decodedFile) {
    // The day's lock is held for the whole dispatch, viewing included, so the loaded day compared
    // in accept() stays the same for other threads that take this lock.
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    SZFN.clear();
    SZTRANSPORTDST.clear();
    (void)fs::createFolders(u_.SZCURRPATH.view());
    std::size_t pos = 0;
    // The root is the first element at level 3 that is not the "xml" declaration. If there is
    // none, the result is 0 with no refusal text.
    for (std::size_t p = 1; q.has(p); ++p)
        if (q.level(p) == 3 && q.kind(p) == XmlKind::Element && q.name(p) != "xml") {
            pos = p;
            break;
        }
    if (!pos)
        return 0;
    const std::string local(q.name(pos));
    // Envelopes and packets are recognised by the local name, so any prefix will do; a single ED
    // is matched with its prefix, so "x:ED101" is not taken as one.
    const std::string full =
        q.prefix(pos).empty() ? local : std::string(q.prefix(pos)) + ":" + local;
    // Modes 1 and 3 can file; in another mode the message is only shown, and the result is 0
    // whatever the window returns.
    const bool accepting = mode == 1 || mode == 3;

    if (local == "Envelope") {
        gEnvelope env;
        EnvelopeReader::mXML_gEnvelope(u_, env, pos, q, 0);
        // A starting value only: the viewing replaces it with the name in the day folder or clears
        // it when no usable name exists.
        env.SZFN = decodedFile;
        const int r = EnvelopeReader::mViewEnvelope(u_, env, mode);
        if (r != 1 || !accepting || env.SZFN.empty())
            return 0;
        // The receipt text is written once the envelope is filed, never for a refused one.
        if (accept(INT32_MIN, false, 0, {}, env.SZFN.str(), decodedFile, transportFile, false,
                   false) != 1)
            return 0;
        EnvelopeReader::mWriteReceipt(u_, env);
        return 1;
    }

    if (PacketReader::isPacketKind(local)) {
        std::string name;
        if (!DayServices::mDayFileName(u_, transportFile, name)) {
            refuse("Имя транспортного файла не является именем файла: " +
                   fs::nameOf(transportFile));
            return 0;
        }
        gPacket head;
        std::vector<tqED1__> pays;
        std::vector<tqED2> others;
        // A packet the reader refused (cut, nested, counts or sums that disagree) is never
        // shown for acceptance: the reader has logged why.
        if (PacketReader(u_).read(local, head, 0, pays, others, pos, q) < 0) {
            refuse("Документ поврежден, не принят: " + fs::nameOf(transportFile));
            return 0;
        }
        // The name goes in after reading, because the reader fills `head`, and before viewing, so
        // that the window has it.
        head.GFILEPOS.SZFN = name;
        const int r = PacketViews::view(u_, head, pays, others, mode);
        if (r != 1 || !accepting)
            return 0;
        return accept(head.EDDATE, false, 0, {}, head.GFILEPOS.SZFN.str(), decodedFile,
                      transportFile, true, false);
    }

    // A single ED: "ED" and three digits from 100 to 999, prefix included.
    if (full.size() != 5 || full.compare(0, 2, "ED") != 0 ||
        !std::all_of(full.begin() + 2, full.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    // The check above left exactly three digits, so the conversion cannot fail. "ED099" passes
    // that check, gives 99 and is dropped here.
    const int n = std::stoi(full.substr(2));
    if (n < 100)
        return 0;
    // These numbers end quietly with 0, unlike an unlisted number, which is refused with a text.
    if (oneOf(n, {810, 811, 813, 815}))
        return 0;
    const Name rule = nameRule(n);
    const EdType* t = edTypeFor(u_, full);
    if ((n == 243 || n == 244) && u_.FED243_V2 != 0 && u_.FED243_V2 != 1)
        return 0;
    // A type registered without a reader, as the pending ones are, ends here just like an unknown
    // one.
    if (rule == Name::None || !t || !t->read) {
        refuse("Пакет с типом " + std::to_string(n) + " пока не обрабатывается");
        return 0;
    }
    EdAny a = edRegistry().make(t->name);
    if (edRegistry().read(u_, a, q, pos, 0) < 0) {
        edRegistry().release(a);
        refuse("Документ поврежден, не принят: " + fs::nameOf(transportFile));
        return 0;
    }
    gFilePos* fp = edFilePos(*t, a.rec.get());
    if (rule == Name::Transport && fp) {
        std::string name;
        if (!DayServices::mDayFileName(u_, transportFile, name)) {
            refuse("Имя транспортного файла не является именем файла: " +
                   fs::nameOf(transportFile));
            return 0;
        }
        fp->SZFN = name;
    }
    const int r = edRegistry().view(u_, a, mode);
    int result = 0;
    // A record without a file position has no name to be filed under, so even an accepted one
    // gives 0.
    if (r == 1 && accepting && fp) {
        const EdTable& tb = *t->table;
        const int32_t chargeOff = edParseWhole(edValueText(tb, a.rec.get(), "CHARGEOFFDATE"));
        // The copy is skipped for 999 and for a 215 whose status code is "16"; a 215 with another
        // status is copied. CHARGEOFFDATE is read for each type, but accept() looks at it only for
        // 101.
        const bool abs =
            n != 999 && !(n == 215 && edValueText(tb, a.rec.get(), "STATUSCODE") == "16");
        result = accept(edDate(*t, a.rec.get()), n == 101, chargeOff,
                        std::string(edAuthor(*t, a.rec.get())), fp->SZFN.str(), decodedFile,
                        transportFile, abs, n == 807);
    }
    // The record is released after accept(), because `fp` points into it and the date, author and
    // name are read from it for that call.
    edRegistry().release(a);
    return result;
}

} // namespace tq
