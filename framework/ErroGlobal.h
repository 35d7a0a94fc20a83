#pragma once
// The module's error form: created at load, its Translate installed as the
// application's exception handler by DBSync, freed by LibExit.
namespace kolva::framework {
class TF_Erro;
extern TF_Erro *F_Erro;
} // namespace kolva::framework
