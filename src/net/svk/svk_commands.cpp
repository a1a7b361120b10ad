// The client's command dispatcher: the numbered commands of the facade cISVK.
//
// An argument is a number or the address of a caller's variable, text buffer, record or queue,
// as each command says; addresses are the machine's own (intptr_t). Variables that receive an
// address are intptr_t, those that receive a number int32_t. Texts written into a caller's
// buffer are cut to the width of the field they come from.
//
// Command 8 hands out the address of the HTTP user name only: the password is set through the
// facade's typed setter and never leaves the client (variable 2 receives 0).
#include "crypto/signatura/spki1.h"
#include "net/svk/isvk.h"
#include "net/svk/svk.h"
#include "platform/fixed_text.h"
#include "platform/text_trim.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace tq {

namespace {

// Turns a command number and eight machine-word arguments into a typed call on the client.
// mGetData casts the arguments through txt, buf, var and avar, checks those a command cannot do
// without, and passes the called method's result back as its own. Commands that work on a key
// profile first call mLoadProfiles, and the two that encode and decode memory first need mInit to
// succeed. Blocks handed out by commands 13 and 14 come from heapCopy and belong to the caller,
// whereas commands 1 and 8 give addresses of data the client keeps.
const char* txt(intptr_t a) {
    return reinterpret_cast<const char*>(a);
}
char* buf(intptr_t a) {
    return reinterpret_cast<char*>(a);
}
int32_t* var(intptr_t a) {
    return reinterpret_cast<int32_t*>(a);
}
// For variables that receive an address. Where a pointer is wider than 32 bits, writing one
// through a caller's int32_t would overwrite what lies next to it, so the choice between this and
// var must follow the caller's declaration.
intptr_t* avar(intptr_t a) {
    return reinterpret_cast<intptr_t*>(a);
}

// A copy of the bytes in a new block the caller frees with std::free; the zero after them is
// not counted.
char* heapCopy(const std::string& s) {
    // One byte more than the text, zeroed by calloc, ends it: "abc" takes 4 bytes. An empty text
    // still yields a block of one zero byte; nullptr means there was no memory.
    char* p = static_cast<char*>(std::calloc(s.size() + 1, 1));
    if (p && !s.empty())
        std::memcpy(p, s.data(), s.size());
    return p;
}

} // namespace

int cSVK::mGetData(int32_t command, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4, intptr_t a5,
                   intptr_t a6, intptr_t a7, intptr_t a8) {
    switch (command) {
    case 1:
        mInit(0);
        mLoadProfiles(0);
        // The caller gets the client's own queue, not a copy, and must not free it.
        if (a1)
            *avar(a1) = reinterpret_cast<intptr_t>(&profiles());
        return 0;
    case 2:
        mProfileWindow(1, static_cast<std::size_t>(a1));
        return 0;
    case 3:
    case 4:
        mLoadProfiles(0);
        // Positions in the queue count from 1, so 0 and negative numbers are turned away before
        // the cast to an unsigned type would make them huge.
        if (a1 <= 0 || !profiles().get(static_cast<std::size_t>(a1)))
            return -1;
        mProfileWindow(command == 3 ? 2 : 3, static_cast<std::size_t>(a1));
        return 0;
    case 5: {
        mLoadProfiles(0);
        const gSPKIProfile* p = a1 > 0 ? profiles().get(static_cast<std::size_t>(a1)) : nullptr;
        if (!p)
            return -1;
        // A reference into the loaded profile: the window gets views of its texts, not copies.
        const GSPKI_KEYSET& k = p->GKEYSET_PROCESSING;
        mCertMenuWindow(k.SZPSE.view(), static_cast<uint32_t>(k.FLAGINIT), k.SZGDBM.view());
        return 0;
    }
    case 6:
        return 0;
    case 7:
        if (a1)
            mFill_qMyCert(*reinterpret_cast<Queue<QSPKI_MYCERT>*>(a1), static_cast<int32_t>(a2),
                          static_cast<int32_t>(a3));
        return 0;
    case 8:
        // The address leads into the client's own field, so the text behind it changes when
        // mOpenConnection takes the user name of another entry.
        if (a1)
            *avar(a1) = reinterpret_cast<intptr_t>(SZHTTP_USER.data());
        if (a2)
            *avar(a2) = 0;
        return 0;
    case 9:
        mLoadSettings();
        return 0;
    case 10:
        mSaveSettings();
        return 0;
    case 11:
        if (!a1)
            return 0;
        return mTransportFileWindow(txt(a1), static_cast<int32_t>(a2));
    case 12:
        if (!a1)
            return 0;
        return mSaveIncomingObject(txt(a1), static_cast<int32_t>(a2), a3 ? txt(a3) : "");
    case 13: {
        if (!a1)
            return 0;
        IncomingObject obj;
        int rc = mObjectFromFile2Buff(txt(a1), static_cast<int32_t>(a2), obj);
        // The kind is reported even when reading failed, so the caller can learn it alongside an
        // error code.
        if (obj.kind && a6)
            *var(a6) = obj.kind;
        // Each output is optional. The copy is made just when argument 3 can receive it, since
        // nobody else would free it. The size leaves out the closing zero.
        if (rc == 0 && !obj.text.empty()) {
            if (a3)
                *avar(a3) = reinterpret_cast<intptr_t>(heapCopy(obj.text));
            if (a4)
                *var(a4) = static_cast<int32_t>(obj.text.size());
            if (a5)
                copyCut(buf(a5), 64, obj.name);
            // An object of kind 2 may have no text: the size is set to 0 and the address variable
            // stays as the caller left it.
            if (a7)
                *var(a7) = obj.date;
        } else if (rc == 0 && obj.kind == 2 && a4) {
            *var(a4) = 0;
        }
        return rc;
    }
    case 14: {
        if (!a1 || !a7)
            return 0;
        // The length comes from argument 4, not from a closing zero, so the message may hold zero
        // bytes. No address, or a length of 0 or less, gives an empty message.
        std::string_view msg(a3 ? txt(a3) : "", a3 && a4 > 0 ? static_cast<std::size_t>(a4) : 0);
        std::string env;
        int rc =
            mCreateEnvelope(std::string_view(txt(a1)).substr(0, 64), static_cast<int32_t>(a2), msg,
                            *reinterpret_cast<const GDOCINFO*>(a7), static_cast<int32_t>(a8), env);
        if (rc == 0 && !env.empty()) {
            char* block = heapCopy(env);
            // With no memory for the block, neither output variable is written.
            if (!block)
                return -5;
            // Without a variable for the address nobody could free the block, so it is released
            // here; argument 6 can still receive the envelope's size.
            if (a5)
                *avar(a5) = reinterpret_cast<intptr_t>(block);
            else
                std::free(block);
            if (a6)
                *var(a6) = static_cast<int32_t>(env.size());
        }
        return rc;
    }
    case 15:
        return mGetRR(a1 ? var(a1) : nullptr, a2 ? var(a2) : nullptr);
    case 16:
        return mSetRR(a1 ? var(a1) : nullptr, a2 ? var(a2) : nullptr);
    case 17:
        return mSetTraceQueues(reinterpret_cast<Queue<gSVKTrace>*>(a1),
                               reinterpret_cast<Queue<gSVKTrace>*>(a2));
    case 18:
        // The conversion is done by PCSPKI1, so initialisation has to succeed and leave that
        // object in place; otherwise the answer is 0 and the buffer is untouched.
        if (!a1 || mInit(0) != 0 || !PCSPKI1)
            return 0;
        return PCSPKI1->mVCERT_EncodeMem(buf(a1), reinterpret_cast<const uint8_t*>(a2),
                                         static_cast<int32_t>(a3));
    case 19:
        if (!a1 || mInit(0) != 0 || !PCSPKI1)
            return 0;
        return PCSPKI1->mVCERT_DecodeMem(reinterpret_cast<uint8_t*>(a1), txt(a2),
                                         static_cast<int32_t>(a3));
    case 20: {
        // The old value is returned so that the caller can put it back later; command 21 reads it
        // without a change.
        int32_t old = FENVELOPE_HEADER_MESSAGEINFO_NOACKREQUEST;
        FENVELOPE_HEADER_MESSAGEINFO_NOACKREQUEST = static_cast<int32_t>(a1);
        return old;
    }
    case 21:
        return FENVELOPE_HEADER_MESSAGEINFO_NOACKREQUEST;
    case 22:
        return mSetBIC(a1 ? txt(a1) : nullptr);
    case 23:
        return a1 ? mGetBIC(buf(a1), SZBIC.capacity) : 0;
    case 24: {
        // An argument of 0 becomes a null pointer in the array and is left for mSetNodes to deal
        // with. Commands 25 and 30 to 33 pass their arrays the same way.
        const char* t[8] = {txt(a1), txt(a2), txt(a3), txt(a4), txt(a5), txt(a6), txt(a7), txt(a8)};
        return mSetNodes(t);
    }
    case 25: {
        char* const o[8] = {buf(a1), buf(a2), buf(a3), buf(a4), buf(a5), buf(a6), buf(a7), buf(a8)};
        return mGetNodes(o, 3);
    }
    case 26: {
        if (!a1)
            return 0;
        // An empty result leaves the caller's buffer as it was, and the answer is 0 either way.
        std::string g = mNewGUID();
        if (!g.empty())
            copyCut(buf(a1), 33, g);
        return 0;
    }
    case 27: {
        // No record means empty callbacks and no variables: arguments 2 and 3 are then ignored.
        const auto* log = reinterpret_cast<const IsvkLog*>(a1);
        if (!log)
            return mSetLog({}, nullptr, nullptr, {});
        return mSetLog(log->add, var(a2), var(a3), log->text);
    }
    case 28:
        return mCheckExpiringKeys();
    case 29:
        mFree_hCtx();
        ID_CERT_SAVE = 0;
        return 0;
    case 30: {
        const char* t[4] = {txt(a1), txt(a2), txt(a3), txt(a4)};
        return mSetSED(t);
    }
    case 31: {
        char* const o[4] = {buf(a1), buf(a2), buf(a3), buf(a4)};
        return mGetSED(o, 64);
    }
    case 32: {
        const char* t[7] = {txt(a1), txt(a2), txt(a3), txt(a4), txt(a5), txt(a6), txt(a7)};
        return mSetCOS(t);
    }
    case 33: {
        char* const o[7] = {buf(a1), buf(a2), buf(a3), buf(a4), buf(a5), buf(a6), buf(a7)};
        return mGetCOS(o, 64);
    }
    case 34:
        return mSetPKCS7(a1 ? var(a1) : nullptr, static_cast<int32_t>(a2));
    case 35:
        return mGetPKCS7(a1 ? var(a1) : nullptr, static_cast<int32_t>(a2));
    case 36:
    case 41:
        // Both commands need the signed text and the record to fill; argument 2 may be 0.
        if (!a1 || !a3)
            return 0;
        if (command == 36)
            return mSignedInfoZK(txt(a1), static_cast<int32_t>(a2),
                                 *reinterpret_cast<GSIGNED_INFO*>(a3));
        return mSignedInfoKA(txt(a1), static_cast<int32_t>(a2),
                             *reinterpret_cast<GSIGNED_INFO*>(a3));
    case 37:
    case 40:
        // A check without its text, code or profile cannot be made.
        if (!a1 || !a2 || !a3)
            return -1;
        return command == 37 ? mCheckZK(txt(a1), txt(a2), static_cast<int32_t>(a3))
                             : mCheckKA(txt(a1), txt(a2), static_cast<int32_t>(a3));
    case 38: {
        if (!a1 || !a2 || !a3)
            return 0;
        // Argument 5 gives the buffer's capacity; without it the buffer holds a KA field.
        std::size_t cap = a5 > 0 ? static_cast<std::size_t>(a5) : kKaText;
        std::string code;
        // Success is exactly 1 from mSignZK. A code that would leave no room for the closing zero
        // is refused, because a shortened signature could not be verified: with a capacity of 64,
        // 63 characters pass and 64 do not. On refusal the buffer is not written.
        if (mSignZK(txt(a1), code, static_cast<int32_t>(a3), static_cast<int32_t>(a4)) != 1 ||
            code.size() >= cap)
            return 0;
        copyCut(buf(a2), cap, code);
        return 1;
    }
    case 39:
        return mProfileVZ(static_cast<int32_t>(a1));
    case 42:
        if (a1)
            mViewSignerCert(*reinterpret_cast<const GSIGNED_INFO*>(a1));
        return 0;
    case 89:
        return mTestED999();
    default:
        // An unknown number does nothing and answers 0, as command 6 does.
        return 0;
    }
}

} // namespace tq
