#pragma once
// The module's four global search dialogs, created at load and freed by
// LibExit; nullptr outside that time.
namespace kolva::framework {

class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobalXE;

extern TF_PesquisaGlobal *F_PesquisaGlobal;
extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
extern TF_PesquisaGlobalXE *F_PesquisaGlobalXE;

} // namespace kolva::framework
