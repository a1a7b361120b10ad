/*
 * Plays the operator for code under test: message() answers boxes from the rules given to on(),
 * the pickers hand out queued answers, and status windows write what they are told into statusLog.
 * One mutex guards the rules, the boxes and the log, and the status windows borrow it, so code
 * under test may call from several threads. The object is the bound port from its constructor to
 * its destructor.
 */
#include "support/scripted_ui.h"

#include "platform/codepage.h"

#include <gtest/gtest.h>


namespace tq::test {

namespace {

// Borrows the ScriptedUi and its mutex, so it must be destroyed before that object; even its
// destructor writes to the log.
class RecordingStatus : public StatusWindow {
public:
    RecordingStatus(ScriptedUi& ui, std::mutex& m) : ui_(ui), m_(m) {}
    ~RecordingStatus() override { log("close", ""); }
    void setTitle(std::string_view t) override { log("title", t); }
    void setText(int line, std::string_view t) override {
        // log() takes the mutex and releases it before the lock below. Calling it with the lock
        // held would deadlock, as std::mutex is not recursive.
        log("text" + std::to_string(line), t);
        std::lock_guard lock(m_);
        // The press counts only if cancelling is on offer when the line is set; a matching text
        // shown earlier is not remembered.
        if (cancellable_ && !ui_.cancelOn.empty() && t.find(ui_.cancelOn) != std::string_view::npos)
            pressed_ = true;
    }
    void setCancellable(bool on) override {
        log("cancel", on ? "offered" : "withdrawn");
        std::lock_guard lock(m_);
        cancellable_ = on;
        // Both offering and withdrawing forget an earlier press, so each offer starts unpressed.
        pressed_ = false;
    }
    bool cancelled() const override {
        std::lock_guard lock(m_);
        return pressed_;
    }
    void setProgress(int, long long, long long) override {}
    void setLineHidden(int line, bool hidden) override {
        log("line" + std::to_string(line), hidden ? "hidden" : "shown");
    }
    void setBarHidden(int bar, bool hidden) override {
        log("bar" + std::to_string(bar), hidden ? "hidden" : "shown");
    }

private:
    void log(const std::string& what, std::string_view t) {
        std::lock_guard lock(m_);
        ui_.statusLog.push_back(what + ": " + std::string(t));
    }
    ScriptedUi& ui_;
    std::mutex& m_;
    bool cancellable_ = false;
    bool pressed_ = false;
};

// The operator reads a box's text to learn what failed: before its details (after
// "Подробности:") it holds at least one Russian word, not only a code, a name or a number.
bool saysInRussian(std::string_view text) {
    const std::size_t details = text.find("Подробности:");
    // With no details the position is npos and substr takes the whole text. In CP1251 the letters
    // А to я are 0xC0 to 0xFF, with Ё at 0xA8 and ё at 0xB8; bytes are read as unsigned so that
    // these comparisons hold.
    for (unsigned char c : text.substr(0, details))
        if (c >= 0xC0 || c == 0xA8 || c == 0xB8)
            return true;
    return false;
}

} // namespace

// The port bound before is kept and put back by the destructor, so nested objects must go in
// reverse order of their making.
ScriptedUi::ScriptedUi() { previous_ = setUi(this); }
ScriptedUi::~ScriptedUi() { setUi(previous_); }

ScriptedUi& ScriptedUi::on(std::string caption, std::string textPart, unsigned answer, int times) {
    std::lock_guard lock(m_);
    // A limit of 2 counts down 2, 1, 0 and the rule is then spent; -1 marks a rule that never runs
    // out.
    rules_.push_back({std::move(caption), std::move(textPart), answer, times > 0 ? times : -1});
    return *this;
}

std::vector<Box> ScriptedUi::boxes() const {
    std::lock_guard lock(m_);
    return boxes_;
}

std::string ScriptedUi::transcript() const {
    std::lock_guard lock(m_);
    std::string out;
    for (const Box& b : boxes_)
        out += cp1251ToUtf8(b.caption) + ": " + cp1251ToUtf8(b.text) + "\n";
    return out;
}

void ScriptedUi::clear() {
    std::lock_guard lock(m_);
    boxes_.clear();
}

unsigned ScriptedUi::message(std::string_view caption, std::string_view text, Icon icon,
                             unsigned buttons, unsigned def) {
    if (isMethodName(caption))
        ADD_FAILURE() << "a message box captioned with a method name: " << cp1251ToUtf8(caption)
                      << ": " << cp1251ToUtf8(text);
    if (!saysInRussian(text))
        ADD_FAILURE() << "a message box that says nothing in Russian before its details: "
                      << cp1251ToUtf8(caption) << ": " << cp1251ToUtf8(text);
    std::unique_lock lock(m_);
    // Rules are tried in the order they were added and the first match wins. A spent rule is
    // passed over, so a later one with the same caption can give the next answer.
    for (Rule& r : rules_) {
        if (r.left == 0)
            continue;
        if (!r.caption.empty() && r.caption != caption)
            continue;
        if (text.find(r.text) == std::string_view::npos)
            continue;
        if (r.left > 0)
            --r.left;
        boxes_.push_back({std::string(caption), std::string(text), icon, buttons, r.answer});
        return r.answer;
    }
    boxes_.push_back({std::string(caption), std::string(text), icon, buttons, def});
    if (!allowAll_) {
        // The failure is reported with the mutex free, so a test listener that calls boxes() or
        // transcript() at that point does not block.
        lock.unlock();
        ADD_FAILURE() << "unexpected message box: " << cp1251ToUtf8(caption) << ": "
                      << cp1251ToUtf8(text);
    }
    return def;
}

std::unique_ptr<StatusWindow> ScriptedUi::openStatus(std::string_view title) {
    {
        std::lock_guard lock(m_);
        statusLog.push_back("open: " + std::string(title));
    }
    return std::make_unique<RecordingStatus>(*this, m_);
}

std::vector<std::string> ScriptedUi::pickFiles(const FilePick&) {
    std::lock_guard lock(m_);
    // Running out of answers is no failure: the caller gets an empty list, as if nothing was
    // picked.
    if (fileAnswers.empty())
        return {};
    auto a = fileAnswers.front();
    fileAnswers.erase(fileAnswers.begin());
    return a;
}

std::string ScriptedUi::pickFolder(std::string_view, std::string_view) {
    std::lock_guard lock(m_);
    if (folderAnswers.empty())
        return {};
    auto a = folderAnswers.front();
    folderAnswers.erase(folderAnswers.begin());
    return a;
}

void ScriptedUi::setClipboard(std::string_view text) {
    std::lock_guard lock(m_);
    clip_ = std::string(text);
}

std::string ScriptedUi::clipboard() {
    std::lock_guard lock(m_);
    return clip_;
}

void ScriptedUi::beep() {
    std::lock_guard lock(m_);
    ++beeps;
}

bool ScriptedUi::shellOpen(std::string_view path) {
    std::lock_guard lock(m_);
    opened.emplace_back(path);
    return openAnswer;
}

} // namespace tq::test
