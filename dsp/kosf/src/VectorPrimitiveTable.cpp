/*
 * Fills the global table of vector primitives once, at the best instruction-set level the CPU
 * allows under a cap. The generic set is installed first, and a level-specific filler then runs
 * over it. Later calls return early unless they ask for a lower cap than the current level.
 */
#include "kosf/VectorPrimitiveTable.h"

#include "CpuFeatures.h"

VectorPrimitiveSlots VectorPrimitiveTable{};
bool vectorPrimitivesFilled = false;
std::int32_t vectorPrimitiveLevel = -1;

namespace
{
std::int32_t indexTimesTwo (std::int32_t index)
{
    return 2 * index;
}

std::int32_t indexTimesTwoPlusOne (std::int32_t index)
{
    return 2 * index + 1;
}

std::int32_t runFiller (std::int32_t level)
{
    switch (level)
    {
        case 6:
            return setAvxVectorPrimitives();
        case 5:
            return setSse42VectorPrimitives();
        case 4:
            return setSse3VectorPrimitives();
        case 3:
            return setSse2VectorPrimitives();
        default:
            // Levels below 3 keep the generic set and its reported level.
            return vectorPrimitiveLevel;
    }
}
} // namespace

namespace
{
bool selectionStands (std::int32_t maxLevel)
{
    // A maxLevel of -1 accepts any level. For example, with the table at level 6, a call with
    // maxLevel 3 finds 6 <= 3 false and refills it.
    return vectorPrimitivesFilled && (vectorPrimitiveLevel <= maxLevel || maxLevel == -1);
}
} // namespace

void kosf::selectVectorPrimitivesFor (std::int32_t maxLevel, const CpuFeatures& features)
{
    if (selectionStands (maxLevel))
        return;

    VectorPrimitiveTable.indexTimesTwo = indexTimesTwo;
    VectorPrimitiveTable.indexTimesTwoPlusOne = indexTimesTwoPlusOne;
    vectorPrimitivesFilled = true;
    vectorPrimitiveLevel = setGenericVectorPrimitives();

    // Any negative maxLevel means no cap, so the highest level runFiller knows is used.
    const auto cap = maxLevel >= 0 ? maxLevel : 6;
    vectorPrimitiveLevel = runFiller (bestVectorLevel (features, cap));
}

void selectVectorPrimitives (std::int32_t maxLevel)
{
    // Every unit's static initialisation lands here; only the first needs the registers.
    if (selectionStands (maxLevel))
        return;

    kosf::selectVectorPrimitivesFor (maxLevel, kosf::readCpuFeatures());
}
