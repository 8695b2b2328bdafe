/*
** stackguard: whether the calling thread's stack is nearly used up. The parser and the
** translator recurse as deep as a text nests; besides their limit on nesting, which is
** Oracle's kind of limit, they stop with ORA-03095 where the stack of the thread they run on
** (any size, with any instrumentation) would not take more.
*/
#ifndef TAVRO_BDE_SRC_STACKGUARD_H
#define TAVRO_BDE_SRC_STACKGUARD_H

#include <pthread.h>

#include <cstddef>

namespace bde {

inline bool stackNearlyFull() {
    constexpr size_t kReserve = 256 * 1024;  // for the frames between two checks and what follows
    static thread_local const char* const low = [] {
        const char* addr = nullptr;
        pthread_attr_t attr;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            void* a = nullptr;
            size_t size = 0;
            if (pthread_attr_getstack(&attr, &a, &size) == 0) addr = static_cast<const char*>(a);
            pthread_attr_destroy(&attr);
        }
        return addr;
    }();
    const char* here = static_cast<const char*>(__builtin_frame_address(0));
    return low && here < low + kReserve;
}

}  // namespace bde

#endif  // TAVRO_BDE_SRC_STACKGUARD_H
