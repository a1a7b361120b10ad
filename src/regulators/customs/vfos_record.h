// gVFOS: one currency-violation message ("СообщВалютНарушения") as the violation form window
// shows it: the service part and the information parts, each with its detected violations.
// Text fields cut on assignment to their capacity; fields that no element fills stay empty. A
// field of up to 16 bytes is a cstring, a wider one a vcstring, which is no larger.
#pragma once

#include "platform/fixed_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace tq {

// A text field of N bytes that holds only what it was given: cut on assignment to N-1 bytes as
// a cstring is. A message holds violations by the ten thousand, each with a few short values
// (dates, codes, sums) and a legal act's name that may run to 20,000 characters: up to 15 bytes
// stay in the field's own 16, a longer text goes to the heap at its length.
template <std::size_t N>
class vcstring {
public:
    static_assert(N >= 1, "a vcstring needs room for its NUL");
    static constexpr std::size_t capacity = N;

    vcstring() = default;
    vcstring(std::string_view s) { assign(s); }
    vcstring(const vcstring& o) { assign(o.view()); }
    vcstring(vcstring&& o) noexcept {
        std::memcpy(b_, o.b_, sizeof b_);
        std::memset(o.b_, 0, sizeof o.b_);
    }
    vcstring& operator=(const vcstring& o) {
        if (this != &o)
            assign(o.view());
        return *this;
    }
    vcstring& operator=(vcstring&& o) noexcept {
        if (this != &o) {
            release();
            std::memcpy(b_, o.b_, sizeof b_);
            std::memset(o.b_, 0, sizeof o.b_);
        }
        return *this;
    }
    ~vcstring() { release(); }
    vcstring& operator=(std::string_view s) { assign(s); return *this; }
    vcstring& operator=(const char* s) { assign(s ? std::string_view(s) : std::string_view()); return *this; }
    vcstring& operator=(const std::string& s) { assign(s); return *this; }

    void assign(std::string_view s) {
        s = s.substr(0, N - 1);
        // A NUL ends the text, as it ends a cstring's.
        s = s.substr(0, std::min(s.size(), s.find('\0')));
        // The text may be this field's own: it is copied before the old one goes.
        if (s.size() < sizeof b_) {
            char in[sizeof b_] = {};
            std::memcpy(in, s.data(), s.size());
            release();
            std::memcpy(b_, in, sizeof b_);
            return;
        }
        char* p = new char[s.size() + 1];
        std::memcpy(p, s.data(), s.size());
        p[s.size()] = 0;
        release();
        const uint32_t n = static_cast<uint32_t>(s.size());
        std::memcpy(b_, &p, sizeof p);
        std::memcpy(b_ + sizeof p, &n, sizeof n);
        b_[kFlag] = 1;
    }
    void clear() { release(); }

    std::size_t size() const { return view().size(); }
    bool empty() const { return view().empty(); }
    const char* c_str() const { return onHeap() ? heap() : b_; }
    std::string_view view() const {
        if (!onHeap())
            return {b_, std::strlen(b_)};
        uint32_t n;
        std::memcpy(&n, b_ + sizeof(char*), sizeof n);
        return {heap(), n};
    }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }

    friend bool operator==(const vcstring& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const vcstring& a, const char* b) { return a.view() == std::string_view(b); }

private:
    // In place: the text and its NUL, the last byte 0. On the heap: the pointer, the length,
    // the last byte 1.
    static constexpr std::size_t kFlag = 15;
    bool onHeap() const { return b_[kFlag] != 0; }
    char* heap() const {
        char* p;
        std::memcpy(&p, b_, sizeof p);
        return p;
    }
    void release() {
        if (onHeap())
            delete[] heap();
        std::memset(b_, 0, sizeof b_);
    }
    char b_[16] = {};
};

struct gVFOS_FIO {
    vcstring<101> SZVFOS_FAM;
    vcstring<101> SZVFOS_IMJA;
    vcstring<101> SZVFOS_OTCH;
};

struct gVFOS_ADR {
    cstring<4> SZVFOS_KODOKSM;
    vcstring<255> SZVFOS_STRANANAIMENOVANIE;
    vcstring<21> SZVFOS_INDEX;
    cstring<3> SZVFOS_KODSUBJEKTAPOOKATO;
    vcstring<255> SZVFOS_RAJON;
    vcstring<255> SZVFOS_PUNKT;
    vcstring<255> SZVFOS_ULITSA;
    vcstring<61> SZVFOS_DOM;
    vcstring<21> SZVFOS_KORP;
    vcstring<21> SZVFOS_OF;
};

// A block held only when the message gives it: a part names up to seven addresses and three
// kinds of client, most of them not, and all held in place would make a part of a few dozen
// bytes of XML cost a kilobyte.
template <class T> class vfosHeld {
public:
    vfosHeld() = default;
    vfosHeld(const vfosHeld& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
    vfosHeld(vfosHeld&&) noexcept = default;
    vfosHeld& operator=(const vfosHeld& o) {
        if (this != &o)
            p_ = o.p_ ? std::make_unique<T>(*o.p_) : nullptr;
        return *this;
    }
    vfosHeld& operator=(vfosHeld&&) noexcept = default;

    // The block as read (all fields empty when the message gives none).
    const T& get() const {
        static const T none{};
        return p_ ? *p_ : none;
    }
    // The block to read into, made empty.
    T& make() {
        p_ = std::make_unique<T>();
        return *p_;
    }
    bool given() const { return p_ != nullptr; }

private:
    std::unique_ptr<T> p_;
};

using gVFOS_ADR_REF = vfosHeld<gVFOS_ADR>;

struct gVFOS_INFBANK {
    vcstring<255> SZVFOS_NAIMENOVANIEUB;
    cstring<5> SZVFOS_REGNOMUB;
    cstring<5> SZVFOS_NOMFILIAL;
    cstring<3> SZVFOS_OKATOKO;
};

struct gVFOS_SLUZHCHASTJ {
    cstring<11> SZVFOS_VERSIJAFORMATA;
    vcstring<51> SZVFOS_VERSPROG;
    vcstring<25> SZVFOS_TIPINF;
    gVFOS_INFBANK GVFOS_INFBANK;
    cstring<12> SZVFOS_DATASOOBTSHENIJA;
    cstring<7> SZVFOS_KODOTCHETPERIOD;
    vcstring<255> SZVFOS_ISPOLNITELJ;
    gVFOS_FIO GVFOS_FIOISPOLNITELJ;
    vcstring<255> SZVFOS_TELISPOLNITELJ;
    vcstring<255> SZVFOS_ELEKTRONNAJAPOCHTA;
};

struct gVFOS_SVEDJUL {
    vcstring<501> SZVFOS_NAIMJUL;
    cstring<14> SZVFOS_INNJUL;
    cstring<10> SZVFOS_KPPJUL;
    vcstring<51> SZVFOS_OGRNJUL;
    gVFOS_ADR_REF GVFOS_ADRREGJUL;
    gVFOS_ADR_REF GVFOS_ADRJUL;
    gVFOS_ADR_REF GVFOS_ADRPOST;
};

struct gVFOS_SVEDFLIP {
    gVFOS_FIO GVFOS_FIOFLIP;
    cstring<14> SZVFOS_INNFLIP;
    cstring<16> SZVFOS_OGRNIP;
    cstring<2> SZVFOS_TIPPRAVITEPRACTIQUE;
    vcstring<61> SZVFOS_REGNNOMER;
    gVFOS_ADR_REF GVFOS_ADRREGIP;
    gVFOS_ADR_REF GVFOS_ADRREG;
};

struct gVFOS_SVEDINBOUL {
    vcstring<501> SZVFOS_FULLNAMEINBOUL;
    vcstring<255> SZVFOS_NAMEINBOUL;
    vcstring<61> SZVFOS_KODINBOUL;
    vcstring<61> SZVFOS_NOMERINBOUL;
    gVFOS_ADR_REF GVFOS_MDNAMEINBOUL;
};

struct gVFOS_NORMATIVNYJAKT {
    vcstring<20001> SZVFOS_NAIMNORMAKT;
    cstring<12> SZVFOS_DATANORMAKT;
    vcstring<101> SZVFOS_NOMERNORMAKT;
    vcstring<101> SZVFOS_STATE;
    vcstring<101> SZVFOS_PARTOFSTATE;
    vcstring<101> SZVFOS_PUNKT; // every point of the act, joined by ", "
    vcstring<101> SZVFOS_SUBPUNKT;
};

struct gVFOS_SVEDVYJAVNARUSH {
    vcstring<31> SZVFOS_NOMERZAPISI;
    cstring<12> SZVFOS_DATANARUSHENIJA;
    cstring<6> SZVFOS_CODEPOPERATION;
    cstring<3> SZVFOS_PRIZNAK;
    cstring<4> SZVFOS_KODVAL;
    vcstring<31> SZVFOS_SUMOPERATSII;
    cstring<12> SZVFOS_DATADOGOVOR;
    vcstring<101> SZVFOS_NOMERDOGOVOR;
    cstring<12> SZVFOS_DATAPOSTANOVKAUCHET;
    vcstring<31> SZVFOS_UKNOMER;
    gVFOS_NORMATIVNYJAKT GVFOS_NORMATIVNYJAKT;
    cstring<12> SZVFOS_DATASPD;
    cstring<12> SZVFOS_FILESPD;
    cstring<12> SZVFOS_DATAPREDSTAVLENIA;
    vcstring<2001> SZVFOS_COMMENT;
};

struct gVFOS_INFCHASTJ {
    cstring<2> SZVFOS_TIPKLIENTA;
    cstring<2> SZVFOS_PRIZNAKKLIENTA;
    vcstring<31> SZVFOS_TIPREZIDENT;
    vfosHeld<gVFOS_SVEDJUL> GVFOS_SVEDJUL;
    vfosHeld<gVFOS_SVEDFLIP> GVFOS_SVEDFLIP;
    vfosHeld<gVFOS_SVEDINBOUL> GVFOS_SVEDINBOUL;
    // Created when the first violation is added; released by cEXD_VF::mFreeVFOS.
    std::unique_ptr<std::deque<gVFOS_SVEDVYJAVNARUSH>> PQVFOS_SVEDVYJAVNARUSH;
};

struct gVFOS {
    gVFOS_SLUZHCHASTJ GVFOS_SLUZHCHASTJ;
    // Created when the first information part is added.
    std::unique_ptr<std::deque<gVFOS_INFCHASTJ>> PQVFOS_INFCHASTJ;
};

} // namespace tq
