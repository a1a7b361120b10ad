/*
 * Shows the queue of archive records in a tree and passes the chosen one, with the archive's file
 * name, to mARJ_ViewEntry of the archive object. Choosing a record in the tree, the popup menu and
 * viewCurrent all end in viewAt, which looks the record up by its position in the queue. The queue
 * and the archive object are shared with the caller by reference.
 */
#include "formats/ui/arj_list_window.h"

#include "formats/arj/unarj.h"

#include <QFont>
#include <QHeaderView>
#include <QStyledItemDelegate>

namespace tq {

namespace {

// Cells show their values without the padding of the pictures (numbers stay right-aligned),
// so narrow columns keep their digits. The name and method columns are set in a typewriter
// face, the method in red, so that names line up and the packing stands out.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(bool typewriter, QColor text, QObject* parent)
        : QStyledItemDelegate(parent), typewriter_(typewriter), text_(text) {}

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
        // The base call fills the option from the model, so it has to come first; run later, it
        // would put back the untrimmed text and the default font.
        QStyledItemDelegate::initStyleOption(o, i);
        o->text = o->text.trimmed();
        if (typewriter_) {
            QFont f(u"Courier New"_qs);
            f.setStyleHint(QFont::TypeWriter);
            // A font sized in pixels reports a point size of -1, which setPointSizeF does not
            // accept, so the size is copied only when it is positive.
            if (o->font.pointSizeF() > 0)
                f.setPointSizeF(o->font.pointSizeF());
            f.setBold(o->font.bold());
            o->font = f;
        }
        // A default-made QColor is invalid, which here means "leave the palette as the base set
        // it". Both roles are set so that the colour also holds on a selected row.
        if (text_.isValid()) {
            o->palette.setColor(QPalette::Text, text_);
            o->palette.setColor(QPalette::HighlightedText, text_);
        }
    }

private:
    bool typewriter_;
    QColor text_;
};

} // namespace

// The archive and the queue must outlive the window. The file name is copied into a string, so the
// caller's view may end earlier.
ArjListWindow::ArjListWindow(cUnArj& arj, Queue<qArjList>& list, std::string_view fileName,
                             QWidget* parent)
    : kit::Window("Сканирование ARJ_", parent), arj_(arj), list_(list), fileName_(fileName) {
    text(fileName_);
    tree_ = &Form::tree(list_, "LEVEL")
                 .column("SZFN", "Файл", "", 120)
                 .column("METHOD", "mtd", "@n2B", 20)
                 .column("ORIGINAL_SIZE", "Размер\nисходный", "@n15B", 60)
                 .column("COMPRESSED_SIZE", "Размер\nупакованный", "@n15B", 70)
                 .column("RATIO", "%", "@n9.3B", 36)
                 .column("FILE_TYPE", "Тип", "@n2B", 22)
                 .column("DDATE", "Дата", "@d05.", 50)
                 .column("TTIME", "Время", "@t4", 50)
                 .column("SZCRC", "CRC", "", 54, "LSTYLE10")
                 .column("LDATAOFFSET", "Смещ.данных", "@n12B", 66)
                 .column("SZDESC", "Описание", "", 120)
                 .defineStyle(1, {})
                 .defineStyle(2, {QColor(Qt::red), {}, QColor(Qt::red), {}, true})
                 .onChoose([this](std::size_t pos) { viewAt(pos); });
    // A column's own delegate wins over the view-wide one, so columns 0 and 1 use theirs. The view
    // does not own its delegates; the parent tree_ frees them.
    tree_->setItemDelegate(new CellDelegate(false, {}, tree_));
    tree_->setItemDelegateForColumn(0, new CellDelegate(true, {}, tree_));
    tree_->setItemDelegateForColumn(1, new CellDelegate(true, QColor(Qt::red), tree_));
    tree_->header()->setDefaultAlignment(Qt::AlignCenter);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (kit::popup("Просмотр", tree_, tree_->viewport()->mapToGlobal(at)) == 1)
            viewCurrent();
    });
    tree_->expandAll();
    if (list_.records())
        tree_->select(1);

    button("Выход", [this] { closeWith(0); });
    button("Test", [this] { arj_.mTestARJ(); });

    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    resize(kit::dialogUnitsX(this, 720), kit::dialogUnitsY(this, 220));
}

void ArjListWindow::viewCurrent() {
    viewAt(tree_->current());
}

void ArjListWindow::viewAt(std::size_t pos) {
    // Positions count from 1. A position without a record gives null, and then nothing is viewed.
    if (const qArjList* r = list_.get(pos))
        arj_.mARJ_ViewEntry(fileName_, *r);
}

} // namespace tq
