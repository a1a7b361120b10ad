// "Просмотр": one stored receipt (its sent record, type, file name and text).
#pragma once

#include "platform/ui/kit.h"

#include <cstdint>
#include <string>

class QPlainTextEdit;

namespace tq {

class cEXD;

class KvtViewWindow : public kit::Window {
    Q_OBJECT
public:
    KvtViewWindow(cEXD& exd, int32_t idSent, int32_t type, const std::string& fileName,
                  const std::string& text, QWidget* parent = nullptr);
    QString text() const;

private:
    QPlainTextEdit* text_ = nullptr;
};

} // namespace tq
