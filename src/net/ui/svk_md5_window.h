// "MD5 test": the RFC 1321 test suite, each text with its expected and computed digest and
// the result; "RunTest" computes again.
#pragma once

#include "net/svk/md5_test_row.h"
#include "platform/ui/kit.h"

namespace tq {

class SvkMd5Window : public kit::Window {
    Q_OBJECT
public:
    explicit SvkMd5Window(QWidget* parent = nullptr);
    void runTest();
    const Queue<gMD5TestRow>& rows() const { return rows_; }

private:
    Queue<gMD5TestRow> rows_;
    kit::ListView* list_ = nullptr;
};

} // namespace tq
