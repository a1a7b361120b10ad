// RequestWindow: "Создание запроса" over an opened RequestForm: the head, one tab per message
// kind (only the requested type's tab shown), the test lists and their buttons.
#pragma once

#include "platform/ui/window.h"

#include <functional>
#include <string_view>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace tq {

class RequestForm;
struct gEDRef;
struct tqPickCode;
template <class T> class Queue;

class RequestWindow : public kit::Window {
    Q_OBJECT
public:
    explicit RequestWindow(RequestForm& f, QWidget* parent = nullptr);
    // The form's result when the window closes.
    int runForm();

    QTabWidget* sheet() const { return sheet_; }
    QComboBox* typeList() const { return types_; }
    // Shows the tab of a type (every tab hidden for a type without one).
    void showType(std::string_view type);
    // Every field shown again from the form.
    void reload();

private:
    Form& page(const char* type);
    QLineEdit* textField(QWidget* host, std::function<std::string()> get,
                         std::function<void(const std::string&)> set);
    QComboBox* codeField(QWidget* host, Queue<tqPickCode>& pick, std::function<std::string()> get,
                         std::function<void(const std::string&)> set,
                         std::function<void()> after = {});
    QLineEdit* dateField(QWidget* host, int32_t& date, QLabel* weekday = nullptr);
    // A reference's group; `pickOff`: its "Выбрать" is shown disabled with this reason (the
    // reference comes with another choice of the tab).
    QGroupBox* refGroup(QWidget* host, const char* title, gEDRef& ref,
                        std::function<void()> pick = {}, std::function<void()> view = {},
                        const char* pickOff = nullptr);
    void made(int result);
    void applyDependent();
    void buildTest(Form& p);
    void buildBesp(Form& p);

    RequestForm& f_;
    QComboBox* types_ = nullptr;
    QTabWidget* sheet_ = nullptr;
    std::vector<std::function<void()>> loaders_;
    std::vector<std::function<void()>> refreshLists_;
    QWidget* ed240Session_[2] = {};
    QWidget* ed242Type_[2] = {};
    QGroupBox* ed242Ref_ = nullptr;
    QGroupBox* ed243Details_ = nullptr;
    QGroupBox* ed243Mask_ = nullptr;
    QLabel* ed243NamePrompt_ = nullptr;
};

} // namespace tq
