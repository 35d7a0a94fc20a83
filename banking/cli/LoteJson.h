#pragma once
// Reading a batch of slips from JSON. Property names are those of the slip
// model (TslCobranca, TslTitulo, TslCedente, TslPessoa, TslEndereco,
// TslContaBancaria); enumerations by member name ("toRemessaRegistrar"),
// dates as ISO text ("2024-01-15" or "2024-01-15T10:20:30"), money as a
// decimal text ("123.45") or a number.
#include "banking/batch/Cobranca.h"
#include "banking/cli/EventosJson.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

namespace kolva::banking::cli {

// Bad JSON input: the message names the place (line, or the property path).
class ErroJson : public std::runtime_error {
public:
    explicit ErroJson(const QString &mensagem) : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString &mensagem() const noexcept { return m_mensagem; }

private:
    QString m_mensagem;
};

// A slip read from the batch, with its position (0-based), handed over as
// soon as its object closes.
using TituloLido = std::function<void(std::unique_ptr<TslTitulo>, int)>;

// Reads the batch's properties into `cobranca` and hands every slip to
// `aoTitulo`, one at a time; raises ErroJson (the line of malformed JSON, or
// the path of the property that is wrong).
void lerLoteJson(QByteArrayView json, TslCobranca &cobranca, const TituloLido &aoTitulo);

// The same over a text read a piece at a time: `abrir` gives a source of the
// whole text from its start, once for the reading and once more to name the
// place of malformed JSON.
void lerLoteJson(const std::function<FonteJson()> &abrir, TslCobranca &cobranca, const TituloLido &aoTitulo);

// Fills `cobranca` from the JSON text, every slip in its list; raises ErroJson.
void lerLoteJson(const QByteArray &json, TslCobranca &cobranca);

} // namespace kolva::banking::cli
