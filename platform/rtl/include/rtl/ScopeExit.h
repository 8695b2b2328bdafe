/*
** rtl/ScopeExit.h: a clean-up that runs when its scope ends, however it ends: the "finally" of
** the platform's code (end an update, a paint cycle, a modal loop), written once next to what
** it undoes instead of once in a catch block and once after it.
**
** A clean-up that fails on the normal way out throws on; one that fails while an earlier
** failure is leaving the scope is dropped, so that the earlier failure is the one that travels.
*/
#ifndef TAVRO_RTL_SCOPEEXIT_H
#define TAVRO_RTL_SCOPEEXIT_H

#include <exception>
#include <utility>

template <class Fn>
class ScopeExit {
public:
    explicit ScopeExit(Fn undo) : FUndo(std::move(undo)), FFailures(std::uncaught_exceptions()) {}
    ~ScopeExit() noexcept(false) {
        if (std::uncaught_exceptions() == FFailures) {
            FUndo();
            return;
        }
        try {
            FUndo();
        } catch (...) {}
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Fn FUndo;
    int FFailures;  // failures already on their way out when the scope began
};

#endif  // TAVRO_RTL_SCOPEEXIT_H
