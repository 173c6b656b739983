#pragma once
// boost::variant for the project's code. GCC 12 at -O2 and above takes the string alternative of
// the temporary that boost::variant's assignment moves through for possibly unset, once that code
// is inlined into a caller (-Wmaybe-uninitialized): a false alarm inside the library. The pragma
// silences what the library's own lines report: a value that the project's code leaves unset and
// reads is still reported (tests/build checks both), though one handed unset to a variant, and so
// first read inside the library, is not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/variant.hpp>
#pragma GCC diagnostic pop
#else
#include <boost/variant.hpp>
#endif
