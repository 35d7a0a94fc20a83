/*
 * Takes fuzz bytes through two steps, parsing them as a print form and checking the values;
 * std::invalid_argument from either is a refusal, and other exceptions reach the caller.
 */
#include "tests/fuzz/Fuzz.h"

#include "hostapp/PrintFormValues.h"

#include <stdexcept>

namespace kolva::fuzz {

int formulario(const std::uint8_t *data, std::size_t size)
{
    try {
        const QJsonObject values = hostapp::parsePrintForm(
            QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), QStringLiteral("formulario.json"));
        hostapp::checkPrintForm(values);
    } catch (const std::invalid_argument &) {
        // the form refused, naming the key
    }
    return 0;
}

} // namespace kolva::fuzz

#ifdef KOLVA_LIBFUZZER
KOLVA_FUZZ_ENTRY(formulario)
#endif
