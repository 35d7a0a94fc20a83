#include "banking/BankRegistry.h"
#include "banking/banks/BancoTabelado.h"
#include "banking/banks/Bancos.h"

namespace kolva::banking {

// The module's bank classes in the module's registration order. Banks 341, 653
// and 104 offer no remittance or return here: their CNAB files are not part of
// these classes, so the batch reports them as not available.
void registrarBancosDoModulo(RegistroBancos &registro)
{
    using namespace banks;
    using Fabrica = std::unique_ptr<TslClasseBanco> (*)();
    static const Fabrica fabricas[] = {
        &criarBanco707,
        &criarBanco237,
        &criarBanco001,
        &criarBanco004,
        &criarBanco275,
        &criarBanco356,
        &criarBanco033,
        &criarBanco341,
        &criarBanco453,
        &criarBanco422,
        &criarBanco399,
        &criarBanco479,
        &criarBanco409,
        &criarBanco347,
        &criarBanco653,
        &criarBanco745,
        &criarBanco748,
        &criarBanco756,
        &criarBanco104,
        &criarBanco246,
        &criarBanco212,
        &criarBanco643,
        &criarBanco224,
        &criarBanco021,
        &criarBanco604,
        &criarBanco329,
        &criarBanco457,
        &criarBanco094,
        &criarBanco274,
        &criarBanco594,
        &criarBanco133,
        &criarBanco336,
        &criarBanco208,
        &criarBanco637,
    };
    for (const Fabrica criar : fabricas) {
        std::shared_ptr<const TslClasseBanco> classe = criar();
        const auto &banco = static_cast<const BancoTabelado &>(*classe);
        OperacoesBanco operacoes = OperacoesBanco::todas();
        if (banco.linha().arquivos == Arquivos::Cnab)
            operacoes = operacoes.sem(OperacaoBanco::GerarRemessa).sem(OperacaoBanco::LerRetorno);
        registro.registrar(QStringLiteral("TslBanco") + banco.linha().codigo, std::move(classe), operacoes);
    }
}

} // namespace kolva::banking
