#pragma once
// A streaming JSON reader: it walks the text once and reports each value to
// a handler as it meets it, without building a document. Strings without
// escapes are handed over as views into the text itself.
#include <QByteArrayView>

#include <cstdint>
#include <functional>
#include <string_view>

namespace kolva::banking::cli {

// What the reader reports, in document order. `bruto` of a number is its
// text as written.
class EventosJson {
public:
    virtual ~EventosJson() = default;
    virtual void nulo() = 0;
    virtual void logico(bool valor) = 0;
    virtual void inteiro(std::int64_t valor, std::string_view bruto) = 0;
    // A number that is not a whole number of 64 bits: the nearest double, an
    // infinity when it is too large for one, zero when too small.
    virtual void real(double valor, std::string_view bruto) = 0;
    virtual void texto(std::string_view valor) = 0;
    virtual void inicioObjeto() = 0;
    virtual void chave(std::string_view nome) = 0;
    virtual void fimObjeto() = 0;
    virtual void inicioLista() = 0;
    virtual void fimLista() = 0;

    // What a string or a number longer than the reader's bound is: a key, a
    // string value or a number.
    enum class Longo { Chave, Texto, Numero };
    // A string or a number of more bytes than the bound given to lerJson;
    // `inicio` holds its first bytes (the bound and one more, at most 256)
    // as written. The handler may raise (naming the place); when it returns,
    // the text is reported malformed at the byte after those of the bound.
    // Nothing more of it is held.
    virtual void longoDemais(std::string_view inicio, Longo tipo)
    {
        (void)inicio;
        (void)tipo;
    }
};

// No bound on the length of a string or a number.
inline constexpr qsizetype kSemLimite = -1;

// Reads one JSON value (RFC 8259; surrounding white space allowed, nothing
// after it; a UTF-8 byte-order mark at the start is passed over). Returns -1
// when the text is well formed, otherwise the offset of the byte where it
// stops being JSON (the text's size when it ends too early). A string or a
// number of more than `limite` bytes (as written) goes to
// EventosJson::longoDemais. Exceptions of the handler pass through.
qsizetype lerJson(QByteArrayView json, EventosJson &eventos, qsizetype limite = kSemLimite);

// Puts up to `tamanho` bytes of a text at `destino`; how many, 0 at its end.
// What it raises passes through the reading.
using FonteJson = std::function<qsizetype(char *destino, qsizetype tamanho)>;

// The same over a text read a piece at a time (about a megabyte held, more
// only for a single string or number longer than that, and never more than
// `limite`): views handed to the handler are valid during the call only. The
// offset is from the start of the whole text.
qsizetype lerJson(const FonteJson &fonte, EventosJson &eventos, qsizetype limite = kSemLimite);

} // namespace kolva::banking::cli
