// RnpTable: the read-only lists of the register windows: a table with its column titles,
// filled from rows of texts with one display style per row (0 plain, 1 green, 2 red, 3 blue,
// the styles bold).
#pragma once

#include <QTableWidget>

#include <string>
#include <vector>

namespace tq {

class RnpTable : public QTableWidget {
    Q_OBJECT
public:
    RnpTable(const std::vector<std::string>& headers, QWidget* parent = nullptr);
    void fill(const std::vector<std::vector<std::string>>& rows,
              const std::vector<int>& styles = {});
    // The text of a cell (CP1251); empty outside the table.
    std::string cell(int row, int column) const;
};

} // namespace tq
