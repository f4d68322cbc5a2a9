/*
 * Gives the two exception types declared in Any.h their fixed what() text.
 */
#include "kostrel/framework/Any.h"

namespace kostrel
{

const char* bad_any_cast::what() const noexcept { return "Unknown exception"; }

const char* bad_optional_access::what() const noexcept { return "Unknown exception"; }

} // namespace kostrel
