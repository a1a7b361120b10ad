// gVFOS: one currency-violation message ("СообщВалютНарушения") as the violation form window
// shows it: the service part and the information parts, each with its detected violations.
// Text fields cut on assignment to their capacity; fields that no element fills stay empty.
#pragma once

#include "platform/fixed_text.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// A text field of N bytes that holds only what it was given: cut on assignment to N-1 bytes as
// a cstring is, its text on the heap. A message holds violations by the ten thousand, and the
// legal act's name of each may run to 20,000 characters, mostly far less.
template <std::size_t N>
struct vcstring {
    static_assert(N >= 1, "a vcstring needs room for its NUL");
    static constexpr std::size_t capacity = N;

    vcstring() = default;
    vcstring(std::string_view s) { assign(s); }
    vcstring& operator=(std::string_view s) { assign(s); return *this; }
    vcstring& operator=(const char* s) { assign(s ? std::string_view(s) : std::string_view()); return *this; }
    vcstring& operator=(const std::string& s) { assign(s); return *this; }

    void assign(std::string_view s) {
        s = s.substr(0, N - 1);
        // A NUL ends the text, as it ends a cstring's.
        s = s.substr(0, std::min(s.size(), s.find('\0')));
        t.assign(s.data(), s.size());
    }
    void clear() { t.clear(); }

    std::size_t size() const { return t.size(); }
    bool empty() const { return t.empty(); }
    const char* c_str() const { return t.c_str(); }
    std::string_view view() const { return t; }
    std::string str() const { return t; }
    operator std::string_view() const { return t; }

    friend bool operator==(const vcstring& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const vcstring& a, const char* b) { return a.view() == std::string_view(b); }

private:
    std::string t;
};

struct gVFOS_FIO {
    cstring<101> SZVFOS_FAM;
    cstring<101> SZVFOS_IMJA;
    cstring<101> SZVFOS_OTCH;
};

struct gVFOS_ADR {
    cstring<4> SZVFOS_KODOKSM;
    cstring<255> SZVFOS_STRANANAIMENOVANIE;
    cstring<21> SZVFOS_INDEX;
    cstring<3> SZVFOS_KODSUBJEKTAPOOKATO;
    cstring<255> SZVFOS_RAJON;
    cstring<255> SZVFOS_PUNKT;
    cstring<255> SZVFOS_ULITSA;
    cstring<61> SZVFOS_DOM;
    cstring<21> SZVFOS_KORP;
    cstring<21> SZVFOS_OF;
};

struct gVFOS_INFBANK {
    cstring<255> SZVFOS_NAIMENOVANIEUB;
    cstring<5> SZVFOS_REGNOMUB;
    cstring<5> SZVFOS_NOMFILIAL;
    cstring<3> SZVFOS_OKATOKO;
};

struct gVFOS_SLUZHCHASTJ {
    cstring<11> SZVFOS_VERSIJAFORMATA;
    cstring<51> SZVFOS_VERSPROG;
    cstring<25> SZVFOS_TIPINF;
    gVFOS_INFBANK GVFOS_INFBANK;
    cstring<12> SZVFOS_DATASOOBTSHENIJA;
    cstring<7> SZVFOS_KODOTCHETPERIOD;
    cstring<255> SZVFOS_ISPOLNITELJ;
    gVFOS_FIO GVFOS_FIOISPOLNITELJ;
    cstring<255> SZVFOS_TELISPOLNITELJ;
    cstring<255> SZVFOS_ELEKTRONNAJAPOCHTA;
};

struct gVFOS_SVEDJUL {
    cstring<501> SZVFOS_NAIMJUL;
    cstring<14> SZVFOS_INNJUL;
    cstring<10> SZVFOS_KPPJUL;
    cstring<51> SZVFOS_OGRNJUL;
    gVFOS_ADR GVFOS_ADRREGJUL;
    gVFOS_ADR GVFOS_ADRJUL;
    gVFOS_ADR GVFOS_ADRPOST;
};

struct gVFOS_SVEDFLIP {
    gVFOS_FIO GVFOS_FIOFLIP;
    cstring<14> SZVFOS_INNFLIP;
    cstring<16> SZVFOS_OGRNIP;
    cstring<2> SZVFOS_TIPPRAVITEPRACTIQUE;
    cstring<61> SZVFOS_REGNNOMER;
    gVFOS_ADR GVFOS_ADRREGIP;
    gVFOS_ADR GVFOS_ADRREG;
};

struct gVFOS_SVEDINBOUL {
    cstring<501> SZVFOS_FULLNAMEINBOUL;
    cstring<255> SZVFOS_NAMEINBOUL;
    cstring<61> SZVFOS_KODINBOUL;
    cstring<61> SZVFOS_NOMERINBOUL;
    gVFOS_ADR GVFOS_MDNAMEINBOUL;
};

struct gVFOS_NORMATIVNYJAKT {
    vcstring<20001> SZVFOS_NAIMNORMAKT; // held on the heap, as long as it is
    cstring<12> SZVFOS_DATANORMAKT;
    cstring<101> SZVFOS_NOMERNORMAKT;
    cstring<101> SZVFOS_STATE;
    cstring<101> SZVFOS_PARTOFSTATE;
    cstring<101> SZVFOS_PUNKT; // every point of the act, joined by ", "
    cstring<101> SZVFOS_SUBPUNKT;
};

struct gVFOS_SVEDVYJAVNARUSH {
    cstring<31> SZVFOS_NOMERZAPISI;
    cstring<12> SZVFOS_DATANARUSHENIJA;
    cstring<6> SZVFOS_CODEPOPERATION;
    cstring<3> SZVFOS_PRIZNAK;
    cstring<4> SZVFOS_KODVAL;
    cstring<31> SZVFOS_SUMOPERATSII;
    cstring<12> SZVFOS_DATADOGOVOR;
    cstring<101> SZVFOS_NOMERDOGOVOR;
    cstring<12> SZVFOS_DATAPOSTANOVKAUCHET;
    cstring<31> SZVFOS_UKNOMER;
    gVFOS_NORMATIVNYJAKT GVFOS_NORMATIVNYJAKT;
    cstring<12> SZVFOS_DATASPD;
    cstring<12> SZVFOS_FILESPD;
    cstring<12> SZVFOS_DATAPREDSTAVLENIA;
    vcstring<2001> SZVFOS_COMMENT;
};

struct gVFOS_INFCHASTJ {
    cstring<2> SZVFOS_TIPKLIENTA;
    cstring<2> SZVFOS_PRIZNAKKLIENTA;
    cstring<31> SZVFOS_TIPREZIDENT;
    gVFOS_SVEDJUL GVFOS_SVEDJUL;
    gVFOS_SVEDFLIP GVFOS_SVEDFLIP;
    gVFOS_SVEDINBOUL GVFOS_SVEDINBOUL;
    // Created when the first violation is added; released by cEXD_VF::mFreeVFOS.
    std::unique_ptr<std::vector<gVFOS_SVEDVYJAVNARUSH>> PQVFOS_SVEDVYJAVNARUSH;
};

struct gVFOS {
    gVFOS_SLUZHCHASTJ GVFOS_SLUZHCHASTJ;
    // Created when the first information part is added.
    std::unique_ptr<std::vector<gVFOS_INFCHASTJ>> PQVFOS_INFCHASTJ;
};

} // namespace tq
