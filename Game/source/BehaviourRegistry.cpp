// The behaviour registry and its row table; see BehaviourRegistry.h.
#include "BehaviourRegistry.h"

#include "BehaviourBase.h"

#include "vesk/core/Assert.h"

namespace
{
// A null registrar marks the row as free; Add, GetRegistrar and GetFilledCount all rely on that.
struct FilledRow
{
    BehaviourRowTable::Registrar myRegistrar = nullptr;
    const std::type_info* myType = nullptr;
};

FilledRow* GetRows()
{
    static FilledRow rows[BEHAVIOUR_ROW_COUNT];
    return rows;
}
} // namespace

BehaviourRegistry::Map& BehaviourRegistry::GetInstance()
{
    static Map* map = [] {
        // Never destroyed: behaviours and their factories may still be reached while statics are torn down.
        auto* created = new Map(16);
        created->max_load_factor(1.0f);
        return created;
    }();
    return *map;
}

void BehaviourRegistry::Register(const std::string& aTypeName, BehaviourFactory aFactory)
{
    GetInstance()[aTypeName] = std::move(aFactory);
}

std::unique_ptr<BehaviourBase> BehaviourRegistry::Create(const std::string& aTypeName)
{
    Map& map = GetInstance();
    const auto found = map.find(aTypeName);
    // find, unlike operator[], adds no entry for an unknown name. The second test catches an empty
    // factory, which would throw std::bad_function_call when called.
    if (found == map.end() || !found->second)
    {
        return nullptr;
    }
    return found->second();
}

bool BehaviourRowTable::Add(int aRow, Registrar aRegistrar, const std::type_info& aType)
{
    if (!ORV_ASSERT(aRow >= 1 && aRow <= BEHAVIOUR_ROW_COUNT))
    {
        return false;
    }
    // Rows count from 1 and the array from 0, so row 4 is stored at index 3.
    FilledRow& row = GetRows()[aRow - 1];
    if (!ORV_ASSERT(row.myRegistrar == nullptr && "Behaviour row filled twice"))
    {
        return false;
    }
    row.myRegistrar = aRegistrar;
    // Keeping the address is fine for a typeid result, which lives until the program ends.
    row.myType = &aType;
    return true;
}

BehaviourRowTable::Registrar BehaviourRowTable::GetRegistrar(int aRow)
{
    // The range test comes before the array access: row 37 reads index 36, while 0 and 38 give
    // null.
    return aRow >= 1 && aRow <= BEHAVIOUR_ROW_COUNT ? GetRows()[aRow - 1].myRegistrar : nullptr;
}

const std::type_info* BehaviourRowTable::GetType(int aRow)
{
    return aRow >= 1 && aRow <= BEHAVIOUR_ROW_COUNT ? GetRows()[aRow - 1].myType : nullptr;
}

int BehaviourRowTable::GetFilledCount()
{
    int count = 0;
    for (int row = 1; row <= BEHAVIOUR_ROW_COUNT; ++row)
    {
        count += GetRegistrar(row) != nullptr ? 1 : 0;
    }
    return count;
}

// Call it once static initialisation is over, since the rows are filled then; a row filled later
// stays unregistered. Until it runs, Create has none of these factories to find. Running it again
// only replaces each factory under the same name.
void RegisterAllBehaviours()
{
    for (const BehaviourRow& row : BEHAVIOUR_ROWS)
    {
        if (const BehaviourRowTable::Registrar registrar = BehaviourRowTable::GetRegistrar(row.myRow))
        {
            registrar(row.myTypeName);
        }
    }
}
