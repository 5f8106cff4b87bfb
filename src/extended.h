#pragma once

#include "soft_extended.h"

#include <limits>
#include <type_traits>

// The pair chosen depends on how squared distances round, so every platform computes them in
// x87 extended precision: natively where long double is it, in software elsewhere. Defining
// DOTS_SOFT_EXTENDED takes the software form everywhere, so that it can be tried on x86 too.
#if defined(DOTS_SOFT_EXTENDED)
using extended = soft_extended_t;
#else
using extended = std::conditional_t<std::numeric_limits<long double>::digits == 64, long double,
                                    soft_extended_t>;
#endif
