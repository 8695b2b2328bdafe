/*
** library: the shared library's own translation unit. The engine is built as the static
** archive bde_core (also linked by its unit tests) and linked here whole, so that every
** function marked BDE_API is exported from libbde.so and nothing else is.
*/
#include "bde.h"
