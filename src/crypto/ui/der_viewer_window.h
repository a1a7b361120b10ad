// The DER viewer window: a DER tree with positions, sizes and values, and its text view.
#pragma once

#include "crypto/der/der_viewer.h"

#include <QDialog>

class QTreeWidget;

namespace tq {

class DerViewerWindow : public QDialog {
public:
    DerViewerWindow(std::string_view title, const Queue<QDER>& tree, std::size_t textCapacity,
                    QWidget* parent = nullptr);
    QTreeWidget* tree() const { return tree_; }
    // The text view ("Сохранить"): the tree as text, shown until it is closed.
    void showText();
    const std::string& text() const { return text_; }

private:
    const Queue<QDER>& rows_;
    std::size_t capacity_;
    QTreeWidget* tree_;
    std::string text_;
};

// The viewer the DER readers call.
class QtDerViewer : public DerViewer {
public:
    void showTree(std::string_view title, Queue<QDER>& tree, std::size_t textCapacity,
                  bool listStyle) override;
};

} // namespace tq
