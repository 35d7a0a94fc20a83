#pragma once
// A scripted transport: records every request and answers from a queue
// (200 with "{}" when the queue is empty).
#include "banking/pix/TransporteHttp.h"

#include <QList>

namespace kolva::banking::teste {

class TransporteFalso : public TransporteHttp {
public:
    QList<RequisicaoHttp> enviadas;
    QList<RespostaHttp> respostas;

    RespostaHttp enviar(const RequisicaoHttp &requisicao) override
    {
        enviadas.append(requisicao);
        if (respostas.isEmpty())
            return responder(200, "{}");
        return respostas.takeFirst();
    }

    static RespostaHttp responder(int codigo, const QByteArray &corpo,
                                  const QList<QPair<QByteArray, QByteArray>> &cabecalhos = {})
    {
        RespostaHttp r;
        r.transmitido = true;
        r.codigo = codigo;
        r.textoStatus = codigo == 200 ? "OK" : codigo == 201 ? "Created" : "Status";
        r.corpo = corpo;
        r.cabecalhos = cabecalhos;
        return r;
    }
    void enfileirar(int codigo, const QByteArray &corpo, const QList<QPair<QByteArray, QByteArray>> &cab = {})
    {
        respostas.append(responder(codigo, corpo, cab));
    }

    // Value of a header of a recorded request (any case); null when absent.
    static QByteArray cabecalho(const RequisicaoHttp &r, const QByteArray &nome)
    {
        for (const QByteArray &c : r.cabecalhos) {
            const qsizetype p = c.indexOf(':');
            if (p > 0 && c.left(p).trimmed().compare(nome, Qt::CaseInsensitive) == 0)
                return c.mid(p + 1).trimmed();
        }
        return QByteArray();
    }
};

} // namespace kolva::banking::teste
