// ExdSettingKey: one key of section "EXD" as the exchange object's key table holds it, the
// core's and the modules' alike. A row names the key, its kind and width, its default (a
// literal text, the value just read for an earlier key, or a value of the installation), its
// description (documentation only, never written to the file), how the save writes it and what
// the load does right after reading it.
//
// The core's rows are made from the key list (exd_setting_keys.h) and fill the exchange
// object's fields (ExdSettings). A module declares its own rows (ExdModule::settingKeys): they
// have no field, their values live in the exchange object's keyed store
// (ExdSettings::moduleSettings), and each stands in the table after the key it names, so the
// section is read and written in the order it always was.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

struct ExdSettings;

enum class ExdKeyKind { Text, Number };
enum class ExdDefault {
    Literal,      // `def` is the text
    Copy,         // `def` names an earlier key: its value as just read
    Installation, // a value of this installation (the bank's own key identifiers)
};
enum class ExdSave {
    Yes,          // written when changed
    AddBackslash, // a trailing "\" is added to a non-empty value before it is stored
    DelBackslash, // one trailing "\" is removed first
    Digits4,      // four digits with leading zeros, compared as a number
    Digits9,      // nine digits with leading zeros, compared as a number
    Timer,        // written when changed; outside 0..65 it becomes 20
    No,           // never written by the settings save
};
enum class ExdLoadHook {
    None,
    AddBackslash,    // "\" appended to a non-empty value
    ForceOne,        // the field is 1 whatever the file says
    LowerTypeSendTo, // the form types' send-to folders lower-cased when the flag is set
    ReadExtGroups,   // the six extension-export groups are read next
    TimerRange,      // outside 0..65 becomes 20
    FromVerbaPath,   // the Verba-OW folder without its trailing "\" (the file's value is ignored)
};

// A module's text key holds at most this many bytes (its width; the value holds width - 1).
inline constexpr int kExdModuleKeyWidth = 255;

struct ExdSettingKey {
    const char* key = nullptr;
    const char* field = nullptr; // the exchange object's field; null for a module's key
    ExdKeyKind kind = ExdKeyKind::Text;
    int width = 0; // text capacity in bytes (the value holds width - 1); 0 for numbers
    ExdDefault defKind = ExdDefault::Literal;
    const char* def = "";
    const char* description = "";
    ExdSave save = ExdSave::Yes;
    ExdLoadHook hook = ExdLoadHook::None;
    // The field's reader and writer (texts cut to the width; numbers converted); null for a
    // module's key, whose value is in the keyed store.
    std::string (*read)(const ExdSettings&) = nullptr;
    void (*write)(ExdSettings&, std::string_view) = nullptr;
    // A module's key: the key it is read after (the core's); null: the same as the module's key
    // before it, after which it follows (the first of a module's keys without one goes to the
    // end of the table).
    const char* after = nullptr;
    // Its rank among the modules' keys read after the same key: lower ranks first, equal ranks
    // in registration order.
    int32_t rank = 0;

    // The key's value in the exchange object, as text.
    std::string get(const ExdSettings& e) const;
    // Sets it: a text cut to the width, a number converted.
    void set(ExdSettings& e, std::string_view value) const;
    // True for a module's key.
    bool ofModule() const { return read == nullptr; }
};

// The core's keys, in read order.
const std::vector<ExdSettingKey>& exdCoreSettingKeys();
// Places the modules' keys into the table, each after the key it names and after the modules'
// keys of a lower or equal rank placed after that key; a key may name a module's key placed in
// the same call, whatever the order of the list. A key whose `after` names no key of the table
// goes to the end.
void exdPlaceSettingKeys(std::vector<ExdSettingKey>& table, std::vector<ExdSettingKey> keys);
// The row of a key in a table (names without regard to case), -1 when there is none.
int exdSettingIndexIn(std::span<const ExdSettingKey> table, std::string_view key);

// The decimal value of a settings text ("12abc" gives 12, text that is no number 0).
int32_t exdNumber(std::string_view text);

} // namespace tq
