// KeyProfiles: the transport-server client's key-set profiles of the circuit for "Ключ:" of the
// workplace's main window, with the client's warning about keys near their end. The client
// lives in a library the workplace does not depend on: the program hands its source over once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tq {

class cUFEBC;

// One key-set profile with the certificate of its own key.
struct tqKeyProfile {
    int32_t ID = 0;
    int32_t LSTYLE = 0;             // 1 green, 2 blue bold, 3 red bold
    std::string SZNAME;             // "Профиль"
    std::string SZORGANIZATIONNAME; // "Владелец"
    std::string SZISSUER;           // "Издатель"
    int32_t FROMDATE = 0, FROMTIME = 0, TODATE = 0, TOTIME = 0;
    std::string SZKEYID, SZBIC, SZEXT, SZSUBJECT, SZDESCR;
    int32_t FDEFAULT = 0;
    int32_t FTEST = 0;
};

class KeyProfiles {
public:
    // The client's profiles of a circuit (`test` 1 the test one) and the warning texts of the
    // profiles whose keys end soon or have ended; 0, or -1 without a client.
    using Source = std::function<int(cUFEBC&, int32_t test, std::vector<tqKeyProfile>& rows,
                                     std::vector<std::string>& warnings)>;
    static void setSource(Source source);

    // The text shown beside the list when any profile carries a warning.
    static constexpr const char* kWarning = "Предупреждение о истечении срока";

    // The profiles of the object's circuit and the warning text ("" none): 0, or
    // UFEBS_NOT_AVAILABLE when no client is there to ask.
    static int mFill(cUFEBC& u, std::vector<tqKeyProfile>& rows, std::string& info);
    // The row to select (0-based, -1 for an empty list): on the test circuit the first test
    // profile, otherwise the first default one, otherwise the first.
    static int chosen(const std::vector<tqKeyProfile>& rows, bool test);
    // The row of the profile `id` (0-based), -1 when the list has none.
    static int indexOf(const std::vector<tqKeyProfile>& rows, int32_t id);
    // The row's text in the drop list: its columns joined by " | ".
    static std::string rowText(const tqKeyProfile& r);
};

} // namespace tq
