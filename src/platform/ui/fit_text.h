// Entries that show a value whole: a read-only value cannot be scrolled by typing, so its entry
// is made wide enough for the longest text it shows (a date, a sum with kopecks, an account, a
// fingerprint, a description), up to half a screen; a longer text shows its beginning.
#pragma once

class QLineEdit;
class QString;

namespace tq::kit {

// The widest an entry is made for its value.
constexpr int kWholeValueLimit = 620;

// The width `e` needs to show `text` whole: the text, the entry's frame and margins.
int entryWidthFor(const QLineEdit* e, const QString& text);

// Makes `e` at least as wide as `longest` needs (never narrower than it is asked to be); an
// entry of a fixed width keeps it fixed at the wider width.
void fitEntryTo(QLineEdit* e, const QString& longest);

} // namespace tq::kit
