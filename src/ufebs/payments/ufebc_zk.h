// cUFEBC_ZK: the protection codes (ZK) of outgoing messages.
//
// The code is computed by the transport server over the normalised text of the message,
// which is built from the record through its type's field table (zk_spec.h), never from
// written XML. Each operation builds its own text: nothing is shared between calls, so any
// number of windows may use the builder of one UFEBS object at once.
//
// Results: 1 is the only success. Creating gives 0 when the computation failed and a negative
// value when it could not be asked for (kZkNo...). Checking gives 1 for a code that matches its
// text, 0 for one that does not (and, after "ЗК не найдено", for a record without a code), and
// a negative value when no check could be made.
#pragma once

#include "ufebs/core/ed_registry.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/payments/payment_records.h"
#include "ufebs/payments/zk_windows.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cUFEBC;
class ZkText;

inline constexpr int kZkNoFacade = -1;  // no transport-server facade
inline constexpr int kZkNoProfile = -2; // no key-set profile chosen
inline constexpr int kZkNoText = -3;    // the type has no normalised text (or no SigValue)
inline constexpr int kZkTooLong = -4;   // the code does not fit the record's SigValue

class cUFEBC_ZK {
public:
    explicit cUFEBC_ZK(cUFEBC* owner = nullptr);
    // Keeps the first owner given; 0.
    int mInit(cUFEBC* owner);

    // ---- By type name, for any registered type with a normalised text ------------------------
    // The normalised text of a record: 0 built (appended to `out`), kZkNoText.
    int mNK(std::string_view type, void* rec, std::string& out);
    int mCreateZK(std::string_view type, void* rec);
    int mCheckZK(std::string_view type, void* rec);
    // The code window over the record's code and text; 0.
    int mViewZK(std::string_view type, void* rec);

    // ---- Per type ---------------------------------------------------------------------------
    int mNK_ED101(gED101& r, std::string& out);
    int mCreate_ZK_ED101(gED101& r);
    int mCheck_ZK_ED101(gED101& r);
    int mView_ZK_ED101(gED101& r);
    int mCreate_ZK_ED103(gED103& r); // ED113 records too
    int mCheck_ZK_ED103(gED103& r);
    int mView_ZK_ED103(gED103& r);
    int mCreate_ZK_ED104(gED104& r); // ED114 records too
    int mCheck_ZK_ED104(gED104& r);
    int mView_ZK_ED104(gED104& r);
    int mCreate_ZK_ED105(gED105& r);
    int mCheck_ZK_ED105(gED105& r);
    int mView_ZK_ED105(gED105& r);
    int mCreate_ZK_ED107(gED107& r);
    int mCheck_ZK_ED107(gED107& r);
    int mNK_ED108(gED108& r, std::string& out);
    int mCreate_ZK_ED108(gED108& r);
    int mCheck_ZK_ED108(gED108& r);
    int mView_ZK_ED108(gED108& r);
    int mCreate_ZK_ED109(gED109& r);
    int mCreate_ZK_ED999(gED999& r);
    int mCheck_ZK_ED999(gED999& r);
    int mView_ZK_ED999(gED999& r);

    // ---- The code, the KA and their signature data (commands 36, 37, 40, 41, 42) ------------
    // The code against the text: 1 valid, 0 not, below 0 no check made.
    int mVerify_ZK(std::string_view text, std::string_view code);
    // The code window "mCheck_ZK"; 0 when it closes (nothing is shown without a binding).
    int mCheck_ZK(std::string_view text, std::string_view code);
    // The authentication code of an envelope's object: 1 valid, else 0.
    int mCheck_KA(std::string_view object, std::string_view ka);
    // The signature data of a code or a KA into `info` (cleared first); a box says so
    // without a facade. 0.
    int mSignInfo_ZK(std::string_view code, IsvkSignedInfo& info);
    int mSignInfo_KA(std::string_view ka, IsvkSignedInfo& info);
    // The transport server's certificate window for filled data. 0.
    int mShowSignInfo(const IsvkSignedInfo& info);
    // The lines "Данные подписи" shows ("|" between them).
    static std::string signInfoText(const IsvkSignedInfo& info);

    int32_t FINIT = 0;
    cUFEBC* PCUFEBC = nullptr;

private:
    friend int zkAttach(EdType& t);
    cUFEBC& owner();
    int create(const ZkText& z, void* rec);
    int check(const ZkText& z, void* rec);
    int view(const ZkText& z, void* rec);
    enum { kCreate = 0, kCheck = 1, kView = 2 };
    int byOp(const char* type, const EdTable& t, void* rec, int op);
};

// The normalised text of a type bound to a record table, built once and kept; nullptr when the
// type has no spec or the table lacks a member the spec names.
const ZkText* zkText(std::string_view type, const EdTable& table);

// The one call a type makes when it registers: its protection-code slots (createZK, checkZK
// where the type has them) from its normalised text. 0 attached; -1 the type has no normalised
// text; -2 its table lacks a member the text names.
int zkAttach(EdType& t);

// Attaches the protection codes of every registered type that has a normalised text and no
// code slots of its own yet.
void registerUfebsZK();

} // namespace tq
