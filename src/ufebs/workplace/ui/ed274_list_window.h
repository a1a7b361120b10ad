// "Ответ на ED273 списком": the day's collection orders and payment requests
// grouped by payer, marked with notification codes and answered on leaving; with the two small
// dialogs it opens, "ED274 найден" and "Изменение".
#pragma once

#include "platform/ui/kit.h"
#include "ufebs/workplace/ed274_list.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tq {

class Ed274ListWindow : public kit::Window {
    Q_OBJECT
public:
    explicit Ed274ListWindow(Ed274List& l, QWidget* parent = nullptr);

    // "Запрос": the filter taken from the controls, the list filled again.
    void query();
    // Marks the selected row with a code (0 clears), as the keys 0-9 do.
    void markSelected(int code);
    kit::TreeView* orders() const { return tree_; }
    QLabel* countLabel() const { return count_; }

private:
    void showState();
    void showCount();
    void popup(QPoint at);

    Ed274List& l_;
    QCheckBox* cNo_ = nullptr;
    QCheckBox* cDate_ = nullptr;
    QCheckBox* cDocNo_ = nullptr;
    QCheckBox* cSum_ = nullptr;
    QLineEdit* eNo_ = nullptr;
    QDateEdit* eDate_ = nullptr;
    QLineEdit* eDocNo_ = nullptr;
    QLineEdit* eSum_ = nullptr;
    QLabel* weekday_ = nullptr;
    QLabel* state_ = nullptr;
    QPushButton* loadDay_ = nullptr;
    QLabel* count_ = nullptr;
    kit::TreeView* tree_ = nullptr;
};

// "ED274 найден": 1 "Новый", 0 "Отказ" or closed; "Просмотр" shows the found notice.
class Ed274FoundWindow : public kit::Window {
    Q_OBJECT
public:
    Ed274FoundWindow(Ed274List& l, const tqED274Mark& doc, const EdAny& found,
                     QWidget* parent = nullptr);
};

// "Изменение": the code and the explanation of a row; 1 "Сохранить".
class Ed274EditWindow : public kit::Window {
    Q_OBJECT
public:
    Ed274EditWindow(Ed274List& l, const tqED274Mark& row, std::string& code,
                    std::string& annotation, QWidget* parent = nullptr);
};

} // namespace tq
