// "Выбор получателя (Список из ED374 по ТУ вашего банка)": a message receiver among the
// participants of the bank's territorial office, searched by the start of the BIC and by a
// part of the name, or (the letter editor's chooser) by the name alone. "Выбрать", Enter or a
// double click take the row's UIS.
#pragma once

#include "platform/queue.h"
#include "platform/ui/kit.h"
#include "ufebs/workplace/workplace_pickers.h"

#include <string>

class QCheckBox;
class QLineEdit;

namespace tq {

class ReceiverEd374Window : public kit::Window {
    Q_OBJECT
public:
    // `uis`: the current receiver; filled with the chosen one when the window closes with 1.
    // With ReceiverSearch::NameOnly the BIC search is not offered (its switch stays off).
    ReceiverEd374Window(const Queue<tqReceiverRow>& all, std::string& uis,
                        ReceiverSearch search = ReceiverSearch::BicAndName,
                        QWidget* parent = nullptr);
    // "Обновить": the rows shown by the switches and their texts.
    void refill();
    // "Выбрать": the current row's UIS, closing with 1 (nothing without a row).
    void choose();
    kit::ListView* rows() const { return list_; }
    QCheckBox* byBic() const { return byBic_; }
    QLineEdit* bicText() const { return bic_; }
    QCheckBox* byName() const { return byName_; }
    QLineEdit* nameText() const { return name_; }

private:
    const Queue<tqReceiverRow>& all_;
    std::string& uis_;
    Queue<tqReceiverRow> shown_;
    kit::ListView* list_ = nullptr;
    QCheckBox* byBic_ = nullptr;
    QLineEdit* bic_ = nullptr;
    QCheckBox* byName_ = nullptr;
    QLineEdit* name_ = nullptr;
};

} // namespace tq
