/*
 * Expands the core's key list into table rows, reads and writes settings through such rows, and
 * merges the modules' rows into a table. A row with accessor functions goes straight to a field of
 * ExdSettings; one without them goes to the keyed store, whose text and update methods are here
 * too. Numbers arriving as text on either route pass through the same lenient parser, so both
 * convert alike.
 */
#include "exchange/core/exd_setting_key.h"

#include "exchange/core/exd_module_settings.h"
#include "exchange/core/exd_setting_keys.h"
#include "exchange/core/exd_settings_fields.h"
#include "platform/codepage.h"

#include <algorithm>
#include <climits>
#include <type_traits>

namespace tq {

namespace {

// The assertion ties the width in the key list to the field's own capacity, so changing one
// without the other stops the build. The lambdas capture nothing, which lets them convert to the
// row's plain function pointers.
#define T(KEY, FIELD, W, DK, DEF, DESC, SAVE, HOOK)                                                \
    ExdSettingKey {                                                                                \
#KEY, #FIELD, ExdKeyKind::Text, W, ExdDefault::DK, DEF, DESC, ExdSave::SAVE,               \
            ExdLoadHook::HOOK,                                                                     \
            [](const ExdSettings& e) {                                                                    \
                static_assert(std::remove_reference_t<decltype(e.FIELD)>::capacity == W, #FIELD); \
                return e.FIELD.str();                                                              \
            },                                                                                     \
            [](ExdSettings& e, std::string_view v) { e.FIELD = v; }       \
    }
#define N(KEY, FIELD, DK, DEF, DESC, SAVE, HOOK)                                                   \
    ExdSettingKey {                                                                                \
#KEY, #FIELD, ExdKeyKind::Number, 0, ExdDefault::DK, DEF, DESC, ExdSave::SAVE,             \
            ExdLoadHook::HOOK,                                                                     \
            [](const ExdSettings& e) {                                                                    \
                static_assert(std::is_same_v<std::remove_cvref_t<decltype(e.FIELD)>, int32_t>, #FIELD);           \
                return std::to_string(e.FIELD);                                                    \
            },                                                                                     \
            [](ExdSettings& e, std::string_view v) { e.FIELD = exdNumber(v); }       \
    }

#define T_ROW(...) T(__VA_ARGS__),
#define N_ROW(...) N(__VA_ARGS__),
const std::vector<ExdSettingKey> kCoreKeys = {EXD_SETTING_KEYS(T_ROW, N_ROW)};
#undef T_ROW
#undef N_ROW

#undef T
#undef N

// Lookup and update both fold the key here, so spellings that differ only in case reach one entry.
std::string moduleKeyName(std::string_view key) {
    return upper1251(key);
}

} // namespace

const std::vector<ExdSettingKey>& exdCoreSettingKeys() {
    return kCoreKeys;
}

std::string ExdSettingKey::get(const ExdSettings& e) const {
    if (read)
        return read(e);
    if (kind == ExdKeyKind::Number)
        return std::to_string(e.moduleSettings.number(key));
    return e.moduleSettings.text(key);
}

void ExdSettingKey::set(ExdSettings& e, std::string_view value) const {
    if (write) {
        write(e, value);
        return;
    }
    if (kind == ExdKeyKind::Number) {
        // Stores the parsed number rather than the given text: "12abc" is kept as "12".
        e.moduleSettings.set(key, std::to_string(exdNumber(value)));
        return;
    }
    // Width 255 leaves 254 bytes; a width of 0 or 1 leaves none, so the stored text is empty.
    const std::size_t cap = width > 1 ? std::size_t(width - 1) : 0;
    e.moduleSettings.set(key, value.substr(0, std::min(cap, value.size())));
}

int exdSettingIndexIn(std::span<const ExdSettingKey> table, std::string_view key) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (equalNoCase1251(table[i].key, key))
            return static_cast<int>(i);
    return -1;
}

void exdPlaceSettingKeys(std::vector<ExdSettingKey>& table, std::vector<ExdSettingKey> keys) {
    // With A, B in the table and X (rank 1) and Y (rank 0) both after A, Y is placed first and X
    // then steps past it: A, Y, X, B.
    std::stable_sort(keys.begin(), keys.end(), [](const ExdSettingKey& a, const ExdSettingKey& b) {
        return a.rank < b.rank;
    });
    // A key waits until the key it follows is in the table (it may be another module's, placed
    // in a later pass); what no pass can place goes to the end, in the order given.
    bool placed = true;
    // A pass that places nothing ends the loop, so unknown names or keys that follow each other in
    // a circle cannot keep it running.
    while (!keys.empty() && placed) {
        placed = false;
        std::vector<ExdSettingKey> waiting;
        for (ExdSettingKey& k : keys) {
            // Looked up afresh for each key, because every insertion shifts the rows behind it. A
            // key with a null `after` waits through every pass and joins the tail.
            const int anchor = k.after ? exdSettingIndexIn(table, k.after) : -1;
            if (anchor < 0) {
                waiting.push_back(std::move(k));
                continue;
            }
            std::size_t at = std::size_t(anchor) + 1;
            // The modules' keys already placed after the same key stay before this one.
            while (at < table.size() && table[at].ofModule() && table[at].after &&
                   equalNoCase1251(table[at].after, k.after))
                ++at;
            table.insert(table.begin() + std::ptrdiff_t(at), std::move(k));
            placed = true;
        }
        keys = std::move(waiting);
    }
    table.insert(table.end(), keys.begin(), keys.end());
}

int32_t exdNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Capping at 2147483648, one above INT_MAX, keeps long digit strings from overflowing and
        // still lets "-2147483648" come out exactly.
        if (v > static_cast<long long>(INT_MAX) + 1)
            v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        v = -v;
    // Only a positive value can still be too large here: "2147483648" becomes 2147483647.
    if (v > INT_MAX)
        v = INT_MAX;
    return static_cast<int32_t>(v);
}

// ---- The modules' values ------------------------------------------------------------------------

std::string ExdModuleSettings::text(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(moduleKeyName(key));
    return it == values_.end() ? std::string() : it->second;
}

// Takes the lock only inside text() and parses the returned copy after its release; an absent key
// reads as empty text and so gives 0.
int32_t ExdModuleSettings::number(std::string_view key) const {
    return exdNumber(text(key));
}

void ExdModuleSettings::set(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    values_[moduleKeyName(key)] = std::string(value);
}

} // namespace tq
