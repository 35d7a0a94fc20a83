/*
 * Defines the shared pointer to the error form, null until assigned.
 */
#include "framework/ErroGlobal.h"

namespace kolva::framework {
TF_Erro *F_Erro = nullptr;
} // namespace kolva::framework
