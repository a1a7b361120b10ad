#include "test_types.h"

#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/ufebs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>

namespace tq::test {
namespace {

struct gRef {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
};

const EdTable& tRef() {
    static const EdTable t = edTable<gRef>("EDRefID", {
                                                          ED_ROW(gRef, EDNO, "EDNo", Whole),
                                                          ED_ROW(gRef, EDDATE, "EDDate", Date),
                                                          ED_ROW(gRef, EDAUTHOR, "EDAuthor", Text),
                                                      });
    return t;
}

struct gT208 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<6> RESULTCODE;
    cstring<151> ANNOTATION;
    gRef GEDREFID;
    int32_t FILEID = 0;
};
struct gT222 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<2> CASHDC;
    cstring<11> CASHDOCNO;
    int32_t CASHDOCDATE = 0;
    edsum SUM;
    cstring<21> CASHACC;
    cstring<10> BIC;
    cstring<21> CORRACC;
    cstring<4> SESSIONID;
    cstring<255> REFDOCINFO;
    gRef GEDREFID;
    int32_t FILEID = 0;
};
struct gT273 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    int32_t FILEID = 0;
};
struct gT274 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<3> INFOCODE;
    cstring<512> SZINFOCODE;
    cstring<701> ANNOTATION;
    gRef GEDREFID;
    int32_t FILEID = 0;
};

template <class T> void finish(EdTable& x) {
    x.fileIdOffset = static_cast<long>(offsetof(T, FILEID));
}

const EdTable& t208() {
    static const EdTable t = [] {
        EdTable x =
            edTable<gT208>("ED208", {
                                        ED_ROW(gT208, EDNO, "EDNo", Whole).F(),
                                        ED_ROW(gT208, EDDATE, "EDDate", Date).F(),
                                        ED_ROW(gT208, EDAUTHOR, "EDAuthor", Text).F(),
                                        ED_ROW(gT208, EDRECEIVER, "EDReceiver", Text),
                                        ED_ROW(gT208, RESULTCODE, "ResultCode", Text),
                                        ED_ROW(gT208, ANNOTATION, "Annotation", Text).elem(),
                                        ED_BLOCK(gT208, GEDREFID, "EDRefID", tRef()),
                                    });
        finish<gT208>(x);
        return x;
    }();
    return t;
}
const EdTable& t222() {
    static const EdTable t = [] {
        EdTable x = edTable<gT222>("ED222", {
                                                ED_ROW(gT222, EDNO, "EDNo", Whole).F(),
                                                ED_ROW(gT222, EDDATE, "EDDate", Date).F(),
                                                ED_ROW(gT222, EDAUTHOR, "EDAuthor", Text).F(),
                                                ED_ROW(gT222, CASHDC, "CashDC", Text),
                                                ED_ROW(gT222, CASHDOCNO, "CashDocNo", Text),
                                                ED_ROW(gT222, CASHDOCDATE, "CashDocDate", Date),
                                                ED_ROW(gT222, SUM, "Sum", Amount),
                                                ED_ROW(gT222, CASHACC, "CashAcc", Text),
                                                ED_ROW(gT222, BIC, "BIC", Text),
                                                ED_ROW(gT222, CORRACC, "CorrAcc", Text),
                                                ED_ROW(gT222, SESSIONID, "SessionID", Text),
                                                ED_ROW(gT222, REFDOCINFO, "RefDocInfo", Text),
                                                ED_BLOCK(gT222, GEDREFID, "EDRefID", tRef()),
                                            });
        finish<gT222>(x);
        return x;
    }();
    return t;
}
const EdTable& t273() {
    static const EdTable t = [] {
        EdTable x = edTable<gT273>("ED273", {
                                                ED_ROW(gT273, EDNO, "EDNo", Whole).F(),
                                                ED_ROW(gT273, EDDATE, "EDDate", Date).F(),
                                                ED_ROW(gT273, EDAUTHOR, "EDAuthor", Text).F(),
                                                ED_ROW(gT273, EDRECEIVER, "EDReceiver", Text),
                                            });
        finish<gT273>(x);
        return x;
    }();
    return t;
}
const EdTable& t274() {
    static const EdTable t = [] {
        EdTable x =
            edTable<gT274>("ED274", {
                                        ED_ROW(gT274, EDNO, "EDNo", Whole).F(),
                                        ED_ROW(gT274, EDDATE, "EDDate", Date).F(),
                                        ED_ROW(gT274, EDAUTHOR, "EDAuthor", Text).F(),
                                        ED_ROW(gT274, EDRECEIVER, "EDReceiver", Text),
                                        ED_ROW(gT274, INFOCODE, "InfoCode", Text),
                                        ED_ROW(gT274, ANNOTATION, "Annotation", Text).elem(),
                                        ED_BLOCK(gT274, GEDREFID, "EDRefID", tRef()),
                                    });
        finish<gT274>(x);
        return x;
    }();
    return t;
}

template <class T>
void add(const char* name, int number, const EdTable& table, std::vector<EdCarriage> carried) {
    EdType t = edTypeOf<T>(name, number, table);
    const EdTable* tb = &table;
    t.read = [tb](cUFEBC& u, void* rec, tqXML& q, std::size_t& pos, int32_t fileId) {
        return edRead(u, *tb, rec, q, pos, fileId);
    };
    const std::string nm = name;
    t.load = [nm](cUFEBC& u, const EdAny& msg, const EdLoadContext& at) {
        const T& r = *static_cast<const T*>(msg.rec.get());
        if (at.checkDate && !u.mCheckEDDate(nm + " EDDate", r.EDDATE))
            return -1;
        if (u.mXML_CheckUniqueED(at, r.EDAUTHOR.view(), r.EDDATE, nm, nm, r.EDNO) != 0)
            return -1;
        T c = r;
        c.FILEID = at.fileId;
        u.PQ(nm)->add(&c);
        return 0;
    };
    t.carriedBy = std::move(carried);
    edRegistry().add(std::move(t));
}

} // namespace

void registerWorkplaceTestTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        add<gT208>("ED208", 208, t208(), {{"PacketESID"}, {"PacketEID"}});
        add<gT222>("ED222", 222, t222(), {{"PacketESID"}});
        add<gT273>("ED273", 273, t273(), {{"PacketEID"}});
        add<gT274>("ED274", 274, t274(), {{"PacketEID"}});
    });
}

void setField(const EdType& t, void* rec, const char* label, std::string_view text, int32_t n) {
    for (const EdField& f : t.table->fields)
        if (std::strcmp(f.label, label) == 0) {
            char* p = static_cast<char*>(rec) + f.offset;
            if (f.kind == EdKind::Text) {
                std::memset(p, 0, f.cap);
                std::memcpy(p, text.data(), std::min(text.size(), f.cap - 1));
            } else {
                std::memcpy(p, &n, sizeof n);
            }
            return;
        }
    FAIL() << label;
}

} // namespace tq::test
