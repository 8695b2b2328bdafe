/*
** A library with its own copy of the run-time library, as each plug-in has: it tells what its
** clock reads, so a test sees that a fixed local time reaches every copy in the process.
*/
#include "rtl/DateTime.h"

extern "C" __attribute__((visibility("default"))) double clock_probe_now() { return Now(); }
