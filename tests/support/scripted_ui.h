// A message port for tests: every box is recorded, answered from rules, and a box that no
// rule expects fails the test.
//
//   tq::test::ScriptedUi ui;                 // binds itself for the test's lifetime
//   ui.on("tcIO.ReadFile", "Error CreateFile", tq::BtnOk);
//   ... code under test ...
//   EXPECT_EQ(ui.boxes().size(), 1u);
//
// Rules match when the caption equals the rule's caption (empty matches any) and the text
// contains the rule's text. Texts are CP1251 as the program shows them.
#pragma once

#include "platform/ui_port.h"

#include <mutex>
#include <string>
#include <vector>

namespace tq::test {

struct Box {
    std::string caption;
    std::string text;
    Icon icon;
    unsigned buttons;
    unsigned answer;
};

class ScriptedUi : public UiPort {
public:
    ScriptedUi();
    ~ScriptedUi() override;

    // Answers boxes that match; `times` 0 means any number of times.
    ScriptedUi& on(std::string caption, std::string textPart, unsigned answer, int times = 0);
    // Lets every box through with its default answer (recorded, never a failure).
    ScriptedUi& allowAll() { allowAll_ = true; return *this; }

    std::vector<Box> boxes() const;
    // The transcript as "caption: text" lines (UTF-8, for readable failures).
    std::string transcript() const;
    void clear();

    unsigned message(std::string_view caption, std::string_view text, Icon icon, unsigned buttons,
                     unsigned def) override;
    std::unique_ptr<StatusWindow> openStatus(std::string_view title) override;
    std::vector<std::string> pickFiles(const FilePick& pick) override;
    std::string pickFolder(std::string_view title, std::string_view folder) override;
    void setClipboard(std::string_view text) override;
    std::string clipboard() override;
    void beep() override;
    bool shellOpen(std::string_view path) override;

    // Answers of the pickers, taken in order.
    std::vector<std::vector<std::string>> fileAnswers;
    std::vector<std::string> folderAnswers;
    std::vector<std::string> opened; // documents given to shellOpen
    bool openAnswer = true;          // what shellOpen answers (false: nothing opens them)
    std::vector<std::string> statusLog; // "open: title", texts shown, "close: "
    // The operator presses a status window's offered "Отмена" once one of its lines shows
    // this text (empty: never).
    std::string cancelOn;
    int beeps = 0;

private:
    struct Rule {
        std::string caption, text;
        unsigned answer;
        int left;
    };
    mutable std::mutex m_;
    std::vector<Rule> rules_;
    std::vector<Box> boxes_;
    std::string clip_;
    bool allowAll_ = false;
    UiPort* previous_ = nullptr;
};

} // namespace tq::test
