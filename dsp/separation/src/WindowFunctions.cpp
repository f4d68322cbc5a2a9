#include "kostrel/separation/WindowFunctions.h"

#include "kosf/VectorPrimitiveTable.h"

#include <cmath>

namespace kostrel
{

void makeHannWindow (Vector<float>& window)
{
    // Every step in single precision, in this order, so the coefficients are reproducible.
    const float denominator = static_cast<float> (window.size) + 1.0f;

    for (int i = 0; i < window.size; ++i)
    {
        const float x = (static_cast<float> (i) + 1.0f) * 6.2831855f / denominator;
        window.data[i] = (1.0f - std::cos (x)) * 0.5f;
    }
}

void makeRectangularWindow (Vector<float>& window)
{
    if (window.data == nullptr)
        return;

    VectorPrimitiveTable.zero (window.data, window.size);
    VectorPrimitiveTable.addScalar (window.data, 1.0f, window.size);
}

} // namespace kostrel
