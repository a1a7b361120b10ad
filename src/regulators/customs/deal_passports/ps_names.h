// The deal-passport file names: the passport key and the bank number a file name carries, and
// the free name of a new outgoing archive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {
class cEXD;
}

namespace tq::modules::customs {

// Characters `from` to `to` of a name, counted from 1, as far as the name goes.
std::string nameChars(std::string_view s, std::size_t from, std::size_t to);

// The passport key of a file name ("PS12345678_0001_0000_1_9.xml" gives "12345678_1"; the
// accompanying documents DC, FC, EC with their pieces behind); empty for a name of no known
// kind. 0.
int mFN2OKUD(std::string_view fileName, std::string& okud);
// The bank number of a name: the registration number, followed by the branch number when it is
// not "0000". 1.
int mFN2RNKO(std::string_view name, std::string& rnko);
// The same for a name without its leading "PS".
int mFN2RNKO_PS(std::string_view name, std::string& rnko);
// The first free archive name prefix_regn_branch_yyyymmdd_NNN from `counter` up, free when
// folder\name\name.arj is not there: 1 found (the counter is its number), 0 when every number
// up to 999 is taken (the counter is then 1000).
int mGetNewArjName(cEXD& exd, std::string_view prefix, int32_t date, std::string_view folder,
                   std::string& name, int32_t& counter);

} // namespace tq::modules::customs
