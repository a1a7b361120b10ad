// The record list of the DBF browser: one row per shown record, one column per entry of the
// table's structure list, built when the table loads. The texts are the file object's own
// (DbfBrowseFile::cellText); the model only hands them to the list.
#pragma once

#include "formats/dbf_browse.h"

#include <QAbstractTableModel>

namespace tq {

class DbfRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DbfRowsModel(const DbfBrowseFile& file, QObject* parent = nullptr)
        : QAbstractTableModel(parent), file_(file) {}

    // After a load, a sort or a row that left the list.
    void reset();
    // After one row changed in place.
    void rowChanged(std::size_t index);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    const DbfBrowseFile& file_;
};

} // namespace tq
