// expand: one template through the exchange object's token expander. The settings the tokens
// read come from section "EXD" of the --ini file, each under its field's name ("szBankBIC");
// the date is the report date (today when none is given).
#include "tool.h"

#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "platform/ini.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace tqtool {
namespace {

// Expands one template: the command line is parsed, the exchange object is initialised, its token
// fields are filled from the settings file, and mExpandTokens turns the template into the text
// that goes to standard output. The object lives for one call, so nothing carries over between
// runs. The order matters: the fields are loaded after mInit, and the date is checked before any
// of them is read. Without --ini the fields keep what mInit left in them.
template <std::size_t N> void load(const std::string& ini, const char* key, tq::cstring<N>& f) {
    f = tq::ini::getString(ini, "EXD", key, "");
}

int expandCmd(const Args& a) {
    if (a.empty())
        return usageError("expand");
    std::string ini, date;
    // The number is negated on its way in: --form-type 5 hands -5 to mExpandTokens, and without
    // the option it gets 0.
    int32_t form = 0;
    // Starts at 1 because a[0] is the template. An option that comes last without its value
    // matches no branch and ends in the usage error.
    for (std::size_t i = 1; i < a.size(); ++i) {
        if (a[i] == "--date" && i + 1 < a.size())
            date = a[++i];
        else if (a[i] == "--ini" && i + 1 < a.size())
            ini = a[++i];
        else if (a[i] == "--form-type" && i + 1 < a.size())
            form = -std::atoi(a[++i].c_str());
        else
            return usageError("expand");
    }
    if (!ini.empty() && !haveSettingsFile("expand", ini))
        return 1;
    tq::cEXD e;
    if (!ini.empty())
        e.INIFILE = ini;
    // INIFILE is set before this call, so the path is already in place when the object
    // initialises.
    e.mInit();
    int32_t day = 0;
    if (!date.empty()) {
        int y = 0, m = 0, d = 0;
        // All three numbers must be read and must form a date: "2024-05" yields two and is
        // refused. day stays 0 when no date was given.
        if (std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d) != 3 ||
            (day = tq::dateFromYmd(y, m, d)) == 0) {
            std::fprintf(stderr, "bad date: %s\n", date.c_str());
            return 2;
        }
    }
    if (!ini.empty()) {
// One name serves as both key and field, so the two cannot drift apart; load deduces the length N
// of each field.
#define TQ_LOAD(F) load(ini, #F, e.F)
        TQ_LOAD(SZTRANSPORTTYPE);
        TQ_LOAD(SZREX400_SEND);
        TQ_LOAD(SZREX400_RECEIVE);
        TQ_LOAD(SZPSD_SEND);
        TQ_LOAD(SZPSD_RECEIVE);
        TQ_LOAD(SZUTA_SEND);
        TQ_LOAD(SZUTA_RECEIVE);
        TQ_LOAD(SZASTRAPATH);
        TQ_LOAD(SZASTRAEXE);
        TQ_LOAD(SZASTRAMAILBOX);
        TQ_LOAD(SZASTRAUSER);
        TQ_LOAD(SZASTRAS);
        TQ_LOAD(SZASTRAR);
        TQ_LOAD(SZMASKSAVEDIR);
        TQ_LOAD(SZBASEDIR);
        TQ_LOAD(SZVERBASIGN);
        TQ_LOAD(SZVERBACODE);
        TQ_LOAD(SZGNI);
        TQ_LOAD(SZBANKBIC);
        TQ_LOAD(SZBANKREGN);
        TQ_LOAD(SZNUMFIL);
        TQ_LOAD(SZSP);
        TQ_LOAD(SZTRANSFER);
        TQ_LOAD(SZNSEND);
        TQ_LOAD(SZNSEND2);
        TQ_LOAD(SZKFMPATH);
        TQ_LOAD(SZFNSPATH);
        TQ_LOAD(SZFTSPATH);
        TQ_LOAD(SZCRYPATH);
        TQ_LOAD(SZSELECTEDFILE);
        TQ_LOAD(SZFNSAVE);
        TQ_LOAD(SZFULLNAME);
#undef TQ_LOAD
        e.FUTA_PATHNOTADDSENDTO = tq::ini::getInt(ini, "EXD", "fUTA_PathNotAddSendTo", 0);
    }
    writeOut(e.mExpandTokens(a[0], form, 0, day) + "\n");
    return 0;
}

Register expandReg{"expand", "expand TEMPLATE [--date yyyy-mm-dd] [--ini FILE] [--form-type N]",
                   expandCmd};

} // namespace
} // namespace tqtool
