#include "tests/fuzz/Fuzz.h"

#include "banking/Barcode.h"
#include "banking/SlipErrors.h"
#include "banking/batch/Cobranca.h"
#include "banking/cli/LoteJson.h"

namespace kolva::fuzz {

int lote(const std::uint8_t *data, std::size_t size)
{
    using namespace kolva::banking;
    TslCobranca cobranca;
    try {
        cli::lerLoteJson(QByteArrayView(data, qsizetype(size)), cobranca, [](std::unique_ptr<TslTitulo> t, int) {
            QStringList relatorio;
            TslCobranca::RelatorioTitulo(*t, relatorio);
            try {
                const TslCobCodBar codigo = t->CodigoBarra();
                (void)codigo.LinhaDigitavel();
            } catch (const ErroCobranca &) {
                // a slip the bank refuses: the slips verb names it and stops
            }
        });
    } catch (const cli::ErroJson &) {
        // the batch refused, naming the place
    }
    return 0;
}

} // namespace kolva::fuzz

#ifdef KOLVA_LIBFUZZER
KOLVA_FUZZ_ENTRY(lote)
#endif
