/*
 * Turns the fuzz bytes into return lines, reads the slips from them and builds a report for each
 * slip as it is handed over. The header report comes last, from the same object, and is reached
 * only when no earlier step threw ErroCobranca.
 */
#include "tests/fuzz/Fuzz.h"

#include "banking/SlipErrors.h"
#include "banking/batch/Cobranca.h"
#include "banking/cnab/LinhasRetorno.h"

namespace kolva::fuzz {

int retorno(const std::uint8_t *data, std::size_t size)
{
    using namespace kolva::banking;
    TslCobranca cobranca;
    cobranca.NomeArquivo = QStringLiteral("retorno.ret");
    try {
        const cnab::LinhasRetorno linhas =
            cnab::LinhasRetorno::deBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        cobranca.LerRetorno(linhas, [](const TslTitulo &t) {
            QStringList relatorio;
            TslCobranca::RelatorioTitulo(t, relatorio);
        });
        QStringList cabecalho;
        cobranca.RelatorioCabecalho(cabecalho);
    } catch (const ErroCobranca &) {
        // the return refused, naming the line
    }
    return 0;
}

} // namespace kolva::fuzz

#ifdef KOLVA_LIBFUZZER
KOLVA_FUZZ_ENTRY(retorno)
#endif
