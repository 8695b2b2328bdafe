/*
** JanelaCriada.h: the window that a create handler of the currency windows made, or why
** it is missing.
*/
#ifndef TAVRO_RATES_JANELACRIADA_H
#define TAVRO_RATES_JANELACRIADA_H

#include <string>

#include "rtl/Exceptions.h"

namespace rates {

// The window that a create handler made; when it is missing, the reason the handler failed
// (a command never goes on to a window that is not there).
template <class T>
T& Criada(T* janela, const std::string& falha, const char* nome) {
    if (janela) return *janela;
    throw Exception(falha.empty() ? std::string(nome) + " was not created" : falha);
}

}  // namespace rates

#endif  // TAVRO_RATES_JANELACRIADA_H
