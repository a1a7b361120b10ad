// AbsLoad: the window that starts the bank's program loading the day's messages into the core
// banking system. The setting names the program; the session and the date go to it as
// arguments of their own: the session as two digits, then the day, the month and the year's
// last two digits, each as two digits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

class cUFEBC;

class AbsLoad {
public:
    AbsLoad(cUFEBC& u, int32_t date, int32_t session);

    // cUFEBC.mRunLoadInABS: date 0 is the loaded day (today when none), session 0 is 3; the
    // window does not open when the setting is empty. 0.
    static int mRunLoadInABS(cUFEBC& u, int32_t date, int32_t session);

    // The program of the circuit (RunLoadInABSXML, or its test twin in the test circuit).
    std::string program() const;
    // Rebuilds the shown command line from the date and session.
    void rebuild();
    // The argument vector: the program, the session, the day, the month, the year.
    std::vector<std::string> argv() const;
    // "Запуск": the line rebuilt and the program started without waiting; false (after a
    // message) when it could not be started.
    bool start();

    int32_t DATE = 0;    // "Дата"
    int32_t SESSION = 0; // "Рейс"
    std::string SZCOMMAND;

private:
    cUFEBC& u_;
};

} // namespace tq
