#pragma once
// Brackets code that opens a GL context under the leak checker.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The GL driver keeps allocations for the life of the process; they are not ours to free.
#define GL_LEAKS_IGNORED_BEGIN() __lsan_disable()
#define GL_LEAKS_IGNORED_END() __lsan_enable()
#else
#define GL_LEAKS_IGNORED_BEGIN()
#define GL_LEAKS_IGNORED_END()
#endif
