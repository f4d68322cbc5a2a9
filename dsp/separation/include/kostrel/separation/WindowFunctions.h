#pragma once

#include "kostrel/framework/Parameter.h"
#include "kostrel/framework/Validators.h"

#include "kosf/Vector.h"

#include <cstring>
#include <sstream>
#include <string>

namespace kostrel
{

/** Fills every element of the vector it is given with window coefficients and never
    resizes it: the vector's size is the window length. The null pointer is not a window.
    Travels as the value of the "analysisWindow" and "synthesisWindow" parameters.
*/
using WindowFunction = void (*) (Vector<float>&);

/** The symmetric Hann window of n + 2 points without its two zero end points:
    (1 - cos ((i + 1) * 2pi / (n + 1))) * 0.5, in single precision. Every coefficient is
    above 0; n = 1 gives 1.0, n = 3 gives 0.5, 1.0, 0.5.
*/
void makeHannWindow (Vector<float>& window);

/** Every coefficient exactly 1.0; a vector without storage is left alone. */
void makeRectangularWindow (Vector<float>& window);

/** A window function is written as its address, the way the standard stream writes a
    pointer (it would otherwise be written as the bool 1). */
template <>
struct ValueText<WindowFunction, void>
{
    static std::string of (const WindowFunction& function)
    {
        static_assert (sizeof (WindowFunction) == sizeof (const void*), "function pointers must fit an object pointer");
        const void* address = nullptr;
        std::memcpy (&address, &function, sizeof (address));

        std::ostringstream stream;
        stream << address;
        return stream.str();
    }
};

} // namespace kostrel
