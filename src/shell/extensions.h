// The bank's extension libraries called from the menu. Each entry point takes the address of
// the settings-file path (a NUL-terminated CP1251 text of up to 254 characters) and returns a
// whole number that nobody reads:
//     extern "C" int tq_ext01(char* iniFile);
// The libraries are "<name>.so" in the extension folder (the program's own folder unless
// configured), never the current folder; a file its group or others may write is refused.
#pragma once

#include <string>

namespace tq::shell {

// "ТБСВК (MSSQL)": tq_ext.dll is loaded, tq_ext01 called, the library released, every time.
void callTqExt01(char* iniFile);
// "НБКИ": entry tq_extki<number> (1..8) of tq_extki.dll, loaded once with all eight entries.
void callExtKi(int number, char* iniFile);
// "iBank": "Валютные документы" calls tq_VD01 of tq_IBank.dll; "Лог" only loads the library.
void callIBank(bool documents, char* iniFile);

// Whether the shared libraries are loaded now (tests).
bool extKiLoaded();
bool iBankLoaded();

} // namespace tq::shell
