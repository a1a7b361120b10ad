// cED2__: writers of the ED2xx requests and answers, the received notices ED277 and ED280,
// and the creation of ED204, ED240 and ED242.
#include "ufebs/info/ed2xx.h"

#include "platform/fs.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/info/info_frame.h"
#include "ufebs/info/info_windows.h"
#include "ufebs/payments/packet_creation.h"
#include "ufebs/payments/packet_epd.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace tq {

namespace {

constexpr const char* kNs = "urn:cbr-ru:ed:v2.0";

// Sets the namespace on the caller's own record before writing, which is why the record is taken
// by non-const reference and stays changed afterwards. The result is a fixed 1 and carries nothing
// back from edWriteMessage.
template <class T> int writeAs(cUFEBC& u, const EdTable& t, std::string& buf, int level, T& r) {
    r.XMLNS = kNs;
    edWriteMessage(u, t, &r, buf, level);
    return 1;
}

// Null until a source is set, and createED242 then reports that the base is not up. The atomic
// covers the pointer alone, not the list the source returns.
std::atomic<Ed241ListSource> gEd241{nullptr};

} // namespace

// Gives back the source that was set before, so a caller that swaps one in for a while can restore
// it.
Ed241ListSource setEd241ListSource(Ed241ListSource s) {
    return gEd241.exchange(s);
}
Ed241ListSource ed241ListSource() {
    return gEd241.load();
}

// This and the writers below each pair a record type with its field table by hand. All tables
// share the type EdTable and T is deduced from the record alone, so the compiler does not notice a
// table that belongs to another record.
int mED202_2_XML(cUFEBC& u, std::string& buf, int level, gED202& r) {
    return writeAs(u, tED202(), buf, level, r);
}
int mED203_2_XML(cUFEBC& u, std::string& buf, int level, gED203& r) {
    return writeAs(u, tED203(), buf, level, r);
}
int mED204_2_XML(cUFEBC& u, std::string& buf, int level, gED204& r) {
    return writeAs(u, tED204(), buf, level, r);
}
int mED210_2_XML(cUFEBC& u, std::string& buf, int level, gED210& r) {
    return writeAs(u, tED210(), buf, level, r);
}
int mED214_2_XML(cUFEBC& u, std::string& buf, int level, gED214& r) {
    return writeAs(u, tED214(), buf, level, r);
}
int mED218_2_XML(cUFEBC& u, std::string& buf, int level, gED218& r) {
    return writeAs(u, tED218(), buf, level, r);
}
int mED240_2_XML(cUFEBC& u, std::string& buf, int level, gED240& r) {
    return writeAs(u, tED240(), buf, level, r);
}
int mED242_2_XML(cUFEBC& u, std::string& buf, int level, gED242& r) {
    return writeAs(u, tED242(), buf, level, r);
}
int mED243_2_XML(cUFEBC& u, std::string& buf, int level, gED243_v2& r) {
    return writeAs(u, tED243_v2(), buf, level, r);
}
int mED244_2_XML(cUFEBC& u, std::string& buf, int level, gED244_v2& r) {
    return writeAs(u, tED244_v2(), buf, level, r);
}
int mED274_2_XML(cUFEBC& u, std::string& buf, int level, gED274& r) {
    return writeAs(u, tED274(), buf, level, r);
}
int mED275_2_XML(cUFEBC& u, std::string& buf, int level, gED275& r) {
    return writeAs(u, tED275(), buf, level, r);
}
int mED276_2_XML(cUFEBC& u, std::string& buf, int level, gED276& r) {
    return writeAs(u, tED276(), buf, level, r);
}

// The block writers take a const record because a block gets no namespace of its own. They give 0,
// where the message writers give 1.
int mEDDefineRequestInfo_2_XML(cUFEBC& u, const gEDDefineRequestInfo_v2& g, int indent,
                               std::string& buf) {
    edWriteBlock(u, tEDDefineRequestInfo_v2(), &g, buf, indent);
    return 0;
}
int mEDDefineAnswerInfo_2_XML(cUFEBC& u, const gEDDefineAnswerInfo_v2& g, int indent,
                              std::string& buf) {
    edWriteBlock(u, tEDDefineAnswerInfo_v2(), &g, buf, indent);
    return 0;
}

// ---- ED2xx creation --------------------------------------------------------------------------

namespace {

// cED2__.mCreateED204: the recall of a document the bank sent.
int createED204(cUFEBC& u, const gEDRef& doc) {
    if (u.LDATE == 0) {
        message("", "День не загружен", Icon::Warning);
        return 0;
    }
    // An ED206 already present for the document does not forbid the recall. It only adds a
    // question before the usual confirmation, and with an empty history that question is skipped.
    std::vector<tqHistoryRow> history;
    DayServices::mHistoryAdd_ED206(u, doc, history);
    if (!history.empty() &&
        !askYesNo("Внимание!", "По этому документу уже есть ED206 (Списано)||Продолжать?"))
        return 0;
    if (!askYesNo("Внимание!", "Создать ED204 - отзыв документа EDDate = \"" +
                                   dateText(doc.EDDATE) + "\" EDNo = \"" +
                                   std::to_string(doc.EDNO) + "\"  EDAuthor = \"" +
                                   doc.EDAUTHOR.str() + "\"?"))
        return 0;
    gED204 r;
    // The recall is dated by the loaded day and authored by the bank's own code; the date, number
    // and author of the recalled document travel only in GEDREFID.
    r.EDDATE = u.LDATE;
    r.EDAUTHOR = u.SZCODE.view();
    r.XMLNS = kNs;
    r.CODE = "0";
    r.GEDREFID = doc;
    const EdType* t = edRegistry().find("ED204");
    return t ? infoCreate(u, *t, &r, "Создание ED204", true) : 0;
}

// cED2__.mCreateED240.
int createED240(cUFEBC& u) {
    if (u.LDATE == 0) {
        message("", "День не загружен!", Icon::Warning);
        return 0;
    }
    InfoWindows* w = InfoWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    Ed240Form f;
    // Both dates start as the loaded day. The request is later dated from u.LDATE again, while the
    // day asked about is taken from the form as the dialog leaves it.
    f.LDATE = u.LDATE;
    f.INQUIRYDATE = u.LDATE;
    u.mGetCodeText("ExchangeTypeCode", "2", f.SZEXCHANGETYPECODE);
    if (w->createED240(u, f) != 1)
        return 0;
    // "Передача пакетом": the packet class builds the ED240 of each kind ticked and hands them
    // over as one PacketESID; the dialog's exchange type code is not passed.
    if (f.ASPACKET) {
        PacketCreation::mCreatePacketESID_ED240(u, 1, f.bits(), f.INQUIRYDATE);
        return 1;
    }
    // The order must match the indexes of f.PACKET: tick 0 asks for PacketEPD, tick 3 for
    // PacketCash. Moving a name here would send a request for a different kind than the one
    // ticked.
    static const char* const kinds[] = {"PacketEPD", "PacketESID", "PacketEID", "PacketCash"};
    std::vector<std::string> types;
    for (int k = 0; k < 4; ++k)
        if (f.PACKET[k])
            types.emplace_back(kinds[k]);
    // With nothing ticked, one empty type is added so that the loop below still runs once and
    // makes a single request with a blank EDTYPENO. Ticks 0 and 3 give two requests, no ticks give
    // one.
    if (types.empty())
        types.emplace_back();
    const EdType* t = edRegistry().find("ED240");
    if (!t)
        return 0;
    // The record is built anew on each pass, so nothing that infoCreate may set in one request
    // reaches the next.
    for (const std::string& type : types) {
        gED240 r;
        r.EDAUTHOR = u.SZCODE.view();
        r.EDDATE = u.LDATE;
        r.EXCHANGETYPECODE = f.EXCHANGETYPECODE.view();
        r.INQUIRYDATE = f.INQUIRYDATE;
        r.EDTYPENO = type;
        r.XMLNS = kNs;
        // A failed hand-over of one request does not stop the next.
        infoCreate(u, *t, &r, "Создание ED240", f.PREVIEW);
    }
    return 1;
}

// cED2__.mCreateED242.
int createED242(cUFEBC& u) {
    if (u.LDATE == 0) {
        message("", "День не загружен!", Icon::Warning);
        return 0;
    }
    // The source is read once into a local, so the null test and the call use the same pointer
    // even if another thread swaps it in between.
    const Ed241ListSource src = ed241ListSource();
    const std::vector<tqEDRequisiteList>* list = src ? src(u) : nullptr;
    // A null list and an empty one are different cases: null means that there is no source or that
    // it has no list to give, empty means that the list is there but holds no ED241.
    if (!list) {
        message("", "База не поднята", Icon::Warning);
        return 0;
    }
    if (list->empty()) {
        message("",
                "Нет ED241. Создайте запрос ED240, получите ответ от ТУ ED241 и попробуйте вновь.",
                Icon::Warning);
        return 0;
    }
    InfoWindows* w = InfoWindows::bound();
    if (!w)
        return UFEBS_NOT_AVAILABLE;
    Ed242List l(u, *list);
    if (w->createED242(u, l) != 1)
        return 0;
    const EdType* t = edRegistry().find("ED242");
    if (!t)
        return 0;
    // One ED242 goes out for each row still marked when the dialog closes. If no row is marked,
    // nothing is created and the result is still 1.
    for (const tqEd242Row& row : l.rows) {
        if (row.M.view() != "*")
            continue;
        gED242 r;
        r.EDAUTHOR = u.SZCODE.view();
        r.EDDATE = u.LDATE;
        r.REPEATRECEPTINQCODE = "1";
        // The reference repeats the number, date and author of the listed row. Its date may differ
        // from the EDDATE of the request, which is the loaded day.
        r.GEDREFID.EDNO = row.EDNO;
        r.GEDREFID.EDDATE = row.EDDATE;
        r.GEDREFID.EDAUTHOR = row.EDAUTHOR.view();
        r.XMLNS = kNs;
        // The result is not looked at, so one request that fails to go through does not hold back
        // the remaining rows.
        infoCreate(u, *t, &r, "Создание ED242", l.preview);
    }
    return 1;
}

} // namespace

// ---- The ED242 reconciliation list ------------------------------------------------------------

Ed242List::Ed242List(cUFEBC& u, const std::vector<tqEDRequisiteList>& source)
    : u_(u), source_(source) {
    // Collects the distinct non-zero dates in the order they first appear, without sorting. Source
    // dates 5, 0, 7, 5 give 5, 7, and the list opens on 5. If all dates are zero, no fill takes
    // place.
    for (const tqEDRequisiteList& r : source_)
        if (r.EDDATE != 0 && std::find(dates_.begin(), dates_.end(), r.EDDATE) == dates_.end())
            dates_.push_back(r.EDDATE);
    if (!dates_.empty())
        fill(dates_.front());
}

// Rebuilds the rows for one day from the whole source, so marks set on the earlier rows are lost.
void Ed242List::fill(int32_t d) {
    // Everything is reset before the date is tested, so a zero date leaves an empty list with no
    // rows, count or path of the day shown before.
    rows.clear();
    marked = 0;
    date = d;
    path.clear();
    if (d == 0) {
        message("Создание ED242",
                "Дата выверки не задана: список пуст.||Подробности: loc:InquiryDate = 0",
                Icon::Warning);
        return;
    }
    // The test and the working exchange have separate path masks. reconcile puts file names
    // straight after this path and adds no separator of its own.
    u_.mMaskPathAnyRace(u_.FSVK_TEST ? u_.SZPATHMASK_SVK_TEST.view() : u_.SZPATHMASK.view(), d,
                        path);
    for (const tqEDRequisiteList& r : source_) {
        if (r.EDDATE != d)
            continue;
        // Rows are unique by transport file name and the first one in the source wins. Entries
        // with an empty name also count as equal to each other, so just one of them is kept.
        const bool seen = std::any_of(rows.begin(), rows.end(), [&](const tqEd242Row& x) {
            return x.TRANSPORTFILENAME.view() == r.TRANSPORTFILENAME.view();
        });
        if (seen)
            continue;
        tqEd242Row row;
        row.EDNO = r.EDNO;
        row.EDDATE = r.EDDATE;
        row.EDAUTHOR = r.EDAUTHOR.view();
        row.EDTYPENO = r.EDTYPENO.view();
        row.EDPROCESSINGTIME = r.EDPROCESSINGTIME;
        row.TRANSPORTFILENAME = r.TRANSPORTFILENAME.view();
        std::string fn(r.TRANSPORTFILENAME.view());
        // Cuts at the last dot only: "a.b.xml" becomes "a.b", and a name without a dot stays
        // whole. reconcile adds ".xml" to this base name.
        const std::size_t dot = fn.rfind('.');
        if (dot != std::string::npos)
            fn.resize(dot);
        row.SZFN = fn;
        rows.push_back(row);
    }
    // Orders by processing time, then by type. The sort is stable, so rows equal in both keep
    // their source order.
    std::stable_sort(rows.begin(), rows.end(), [](const tqEd242Row& a, const tqEd242Row& b) {
        if (a.EDPROCESSINGTIME != b.EDPROCESSINGTIME)
            return a.EDPROCESSINGTIME < b.EDPROCESSINGTIME;
        return a.EDTYPENO.view() < b.EDTYPENO.view();
    });
}

// Marks the rows that lack the transport file or the XML file in the day's folder. It overwrites
// marks set by toggle or markAll, and it relies on the path that fill has built.
void Ed242List::reconcile() {
    marked = 0;
    for (tqEd242Row& r : rows) {
        // Only a plain base name is looked for in the folder; any other counts as not found.
        const bool transport = fs::isPlainName(r.TRANSPORTFILENAME.view()) &&
                               fs::exists(path + std::string(r.TRANSPORTFILENAME.view()));
        if (transport) {
            r.M = "";
        } else {
            r.M = "*";
            ++marked;
        }
        const bool xml =
            fs::isPlainName(r.SZFN.view()) && fs::exists(path + std::string(r.SZFN.view()) + ".xml");
        if (xml) {
            r.SZXML = "+";
        } else {
            r.SZXML = "";
            // The row is counted here only if the missing transport file has not counted it
            // already. With both files missing, marked grows by 1, not 2; with only the XML
            // missing, the mark cleared above is set again and counted once.
            if (r.M.view() != "*") {
                r.M = "*";
                ++marked;
            }
        }
    }
}

// Keeps marked equal to the number of rows carrying "*". An index past the end is ignored.
void Ed242List::toggle(std::size_t i) {
    if (i >= rows.size())
        return;
    if (rows[i].M.view() == "*") {
        rows[i].M = "";
        --marked;
    } else {
        rows[i].M = "*";
        ++marked;
    }
}

// Counts from zero instead of adjusting the old value, so the result does not depend on which rows
// were marked before.
void Ed242List::markAll(bool on) {
    marked = 0;
    for (tqEd242Row& r : rows) {
        r.M = on ? "*" : "";
        marked += on ? 1 : 0;
    }
}

// ---- Views of the received notices -------------------------------------------------------------

namespace {

int viewED277(cUFEBC& u, void* rec, int mode) {
    const EdType* t = edRegistry().find("ED277");
    auto& r = *static_cast<gED277*>(rec);
    return edFrameView(u, *t, rec, infoReceivedMode(u, *t, rec, mode), [&u, &r](EdFrameModel& m) {
        EdFrameGroup& id = m.group();
        infoIdentityRows(id, r);
        id.row("Дата и время составления ЭС:", r.EDDATETIME.str());
        m.group("Реквизиты извещения")
            .row("Дата извещения:", dateText(r.GNOTIFICATIONINFO.LNOTIFICATIONDATE))
            .row("Номер извещения:", r.GNOTIFICATIONINFO.NOTIFICATIONNUM.str());
        m.group("Реквизиты кредитной организации")
            .row("Регистрационный номер:", r.GORGINFO.ORGREGNUM.str())
            .row("Дата Договора об участии:", dateText(r.GORGINFO.AGREEMENTDATE))
            .row("Номер Договора об участии:", r.GORGINFO.AGREEMENTNUM.str())
            .row("Номер депозитного счета:", r.GORGINFO.ACCDEPOSITNUM.str())
            .row("Наименование:", r.GORGINFO.ORGNAME_PRN.str());
        const gED277DepositTerms& d = r.GED277DEPOSITTERMS;
        m.group("Сведения о привлечении депозита")
            .row("Сумма депозита:", d.APPLICATIONSUM.text())
            .row("Ставка:", d.APPLICATIONRATE.text())
            .row("Дата размещения:", dateText(d.PLACEMENTDATE))
            .row("Дата возврата:", dateText(d.RETURNDATE));
        // The button's action holds references to u and to the record, so both must live as long
        // as the frame can still call it.
        m.buttons.push_back({"Печать", {}, [&u, &r] { mPrintED277(u, r); }});
    });
}

int viewED280(cUFEBC& u, void* rec, int mode) {
    const EdType* t = edRegistry().find("ED280");
    auto& r = *static_cast<gED280*>(rec);
    return edFrameView(u, *t, rec, infoReceivedMode(u, *t, rec, mode), [&u, &r](EdFrameModel& m) {
        EdFrameGroup& id = m.group();
        infoIdentityRows(id, r);
        id.row("EDCreationTime Время составления ЭС", r.EDCREATIONTIME.str())
            .row("OrgBIC- БИК отправителя", r.ORGBIC.str() + "  " + r.SZORGBIC.str())
            .row("BicPBR- БИК получателя", r.BICPBR.str() + "  " + r.SZBICPBR.str())
            .row("Наименование клиента - отправителя", r.NAMECLIENT.str());
        m.group("Идентификаторы исходного ЭПС (пакета ЭПС) - InitialED")
            .row("EDNo:", std::to_string(r.GINITIALED.EDNO))
            .row("EDDate:", dateText(r.GINITIALED.EDDATE))
            .row("EDAuthor:", r.GINITIALED.EDAUTHOR.str())
            .button("Просмотр", edRefAction(u, r.GINITIALED));
    });
}

// Registers one written type: infoType supplies the common slots, and the typed writer is wrapped
// to fit the untyped write slot.
template <class T>
void addWritten(const char* name, int number, const EdTable& table, EdPolicy p,
                int (*writer)(cUFEBC&, std::string&, int, T&)) {
    EdType t = infoType<T>(name, number, table, std::move(p), false);
    t.write = [writer](cUFEBC& u, const void* rec, std::string& out, int level) {
        // The write slot gets a const record, but the writer sets the namespace in what it is
        // given. Working on a copy leaves the caller's record as it was, at the cost of copying
        // the nested lists of ED243 and ED244.
        T r = *static_cast<const T*>(rec);
        return writer(u, out, level, r);
    };
    infoRegister(std::move(t));
}

// Every policy built here has the Ed201 link rule. The received notices below take a plain
// EdPolicy instead and so do not get that rule from here.
EdPolicy policy(EdReceiverRule rx = EdReceiverRule::Optional, bool zk = false) {
    EdPolicy p;
    p.receiver = rx;
    p.zk = zk;
    p.link = EdLinkRule::Ed201;
    return p;
}

} // namespace

// Within this function a type is added before it is amended, and that order must hold for ED240,
// ED242, ED243_V2 and ED244_V2. ED204 is not added here, so its amendment works on an entry
// registered elsewhere.
void registerUfebsInfoED2xx() {
    using R = EdReceiverRule;
    addWritten<gED202>("ED202", 202, tED202(), policy(), &mED202_2_XML);
    addWritten<gED203>("ED203", 203, tED203(), policy(), &mED203_2_XML);
    addWritten<gED210>("ED210", 210, tED210(), policy(), &mED210_2_XML);
    addWritten<gED214>("ED214", 214, tED214(), policy(R::Forced, true), &mED214_2_XML);
    addWritten<gED218>("ED218", 218, tED218(), policy(), &mED218_2_XML);
    addWritten<gED240>("ED240", 240, tED240(), policy(R::None, true), &mED240_2_XML);
    addWritten<gED242>("ED242", 242, tED242(), policy(R::None, true), &mED242_2_XML);
    addWritten<gED243_v2>("ED243_V2", 243, tED243_v2(), policy(R::Optional, true), &mED243_2_XML);
    EdPolicy p244 = policy(R::Optional, true);
    p244.nameWithAuthor = true;
    addWritten<gED244_v2>("ED244_V2", 244, tED244_v2(), p244, &mED244_2_XML);
    addWritten<gED274>("ED274", 274, tED274(), policy(R::Optional, true), &mED274_2_XML);
    addWritten<gED275>("ED275", 275, tED275(), policy(), &mED275_2_XML);
    addWritten<gED276>("ED276", 276, tED276(), policy(R::Optional, true), &mED276_2_XML);
    // The second format's answer releases only its nested lists (its caller reads it on).
    edRegistry().amend("ED244_V2", [&](EdType& t) {
        t.release = [](void* rec) {
            auto& g = static_cast<gED244_v2*>(rec)->GEDDEFINEANSWERINFO;
            // Clearing the register items also frees the field list inside each of them. The plain
            // fields stay readable, and a second release simply finds empty lists.
            g.PQEDFIELDLIST.clear();
            g.PQEDREESTRINFO.clear();
            return 0;
        };
    });
    edRegistry().amend("ED243_V2", [&](EdType& t) {
        t.release = [](void* rec) {
            auto& g = static_cast<gED243_v2*>(rec)->GEDDEFINEREQUESTINFO;
            g.PQEDFIELDLIST.clear();
            g.PQEDREESTRINFO.clear();
            return 0;
        };
    });

    // The received notices: loaded into the day, also from their packets (skip flag).
    EdPolicy notice;
    notice.skipDateFlag = true;
    EdType t277 = infoType<gED277>("ED277", 277, tED277(), notice, true);
    t277.view = &viewED277;
    t277.print = [](cUFEBC& u, const void* rec) {
        return mPrintED277(u, *static_cast<const gED277*>(rec));
    };
    infoRegister(std::move(t277));
    EdType t280 = infoType<gED280>("ED280", 280, tED280(), notice, true);
    t280.view = &viewED280;
    infoRegister(std::move(t280));

    // The recall the bank writes and creates on the answers' declaration.
    edRegistry().amend("ED204", [&](EdType& t) {
        // Replaces the whole policy, so nothing set in the earlier one survives. Slots not
        // assigned in this amendment keep what the answers' declaration gave them.
        t.policy = policy(R::Optional, true);
        t.write = [](cUFEBC& u, const void* rec, std::string& out, int level) {
            gED204 r = *static_cast<const gED204*>(rec);
            return mED204_2_XML(u, out, level, r);
        };
        // The recall needs a document to refer to, so without one the result is 0 and no question
        // is asked. Number, date and author are read through the document's own type, which lets
        // one slot serve documents of different types.
        t.create = [](cUFEBC& u, const EdAny* from) {
            if (!from || !*from)
                return 0;
            const EdType& ft = *from->type;
            gEDRef doc;
            doc.EDNO = edNo(ft, from->rec.get());
            doc.EDDATE = edDate(ft, from->rec.get());
            doc.EDAUTHOR = edAuthor(ft, from->rec.get());
            return createED204(u, doc);
        };
    });
    edRegistry().amend("ED240", [&](EdType& t) {
        // The selected document is ignored: what to ask for comes from the dialog, not from a row
        // the user stands on.
        t.create = [](cUFEBC& u, const EdAny*) { return createED240(u); };
    });
    edRegistry().amend("ED242", [&](EdType& t) {
        t.create = [](cUFEBC& u, const EdAny*) { return createED242(u); };
    });
}

} // namespace tq
