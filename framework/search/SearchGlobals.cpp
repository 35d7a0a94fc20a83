/*
 * Defines the four search dialog pointers, null until createGlobals fills them and after
 * freeGlobals.
 */
#include "framework/search/SearchGlobals.h"

namespace kolva::framework {

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;
TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;
TF_PesquisaGlobalXE *F_PesquisaGlobalXE = nullptr;

} // namespace kolva::framework
