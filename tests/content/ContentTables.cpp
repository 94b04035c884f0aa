// Cell lists of the content check's tables; see ContentTables.h.
#include "ContentTables.h"

namespace ContentCheck
{
std::vector<int> CellRange(int aFirst, int aLast)
{
    std::vector<int> cells;
    for (int cell = aFirst; cell <= aLast; ++cell)
    {
        cells.push_back(cell);
    }
    return cells;
}

std::vector<int> JoinCells(std::initializer_list<std::vector<int>> aParts)
{
    std::vector<int> cells;
    for (const std::vector<int>& part : aParts)
    {
        cells.insert(cells.end(), part.begin(), part.end());
    }
    return cells;
}
} // namespace ContentCheck
