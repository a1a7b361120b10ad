// The hash self-test window ("cCrypt32.mTest") over a HashSelfTest.
#pragma once

#include "crypto/cryptoapi/hash_self_test.h"
#include "platform/ui/kit.h"

class QPlainTextEdit;

namespace tq {

class HashTestWindow : public kit::Window {
    Q_OBJECT
public:
    explicit HashTestWindow(HashSelfTest& t, QWidget* parent = nullptr);
    kit::Entry* fileEntry() const { return file_; }
    QPlainTextEdit* data() const { return data_; }
    kit::Entry* computedEntry() const { return computed_; }
    kit::Entry* sampleEntry() const { return sample_; }

    // The values the entries are bound to by field name, which is why the record description below
    // has to list each of them.
    struct Values {
        cstring<255> SZFILE;
        cstring<129> SZSAMPLE, SZHASH;
    };

private:
    // Refreshes the data and the computed hash from the test. It hides QWidget::show() for this
    // class.
    void show();
    // Not owned; the test must outlive the window.
    HashSelfTest& t_;
    Values v_;
    kit::Entry* file_;
    QPlainTextEdit* data_;
    kit::Entry* sample_;
    kit::Entry* computed_;
};

TQ_RECORD(HashTestWindow::Values, TQ_FIELD(SZFILE), TQ_FIELD(SZSAMPLE), TQ_FIELD(SZHASH))

} // namespace tq
