#pragma once
// The data work of a label transfer, without a window: the label dataset of
// the origin order walked by the chosen criterion, and each label whose
// producing company the destination order releases moved to it, all in one
// transaction.
//
//   TransferenciaLotes t(sessao, etiquetas);
//   const ResultadoTransferencia r = t.transfere({CriterioTransferencia::PesoLiquido, 111, "1001", 0, 50});
#include "labeltransfer/ConsultasEtiquetas.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace kolva::db { class Query; class Session; }

namespace kolva::labeltransfer {

enum class CriterioTransferencia { QuantidadeEtiquetas, PesoLiquido, Selecionadas };

struct PedidoTransferencia {
    CriterioTransferencia criterio = CriterioTransferencia::Selecionadas;
    double destino = 0;    // the destination export order
    QString produto;       // the product's code; under Selecionadas, empty for every product
    double quantidade = 0; // labels to move (QuantidadeEtiquetas)
    double peso = 0;       // net kg to reach, in whole labels (PesoLiquido)
};

struct ResultadoTransferencia {
    int transferidas = 0, rejeitadas = 0;
    double pesoTransferido = 0, pesoRejeitado = 0;
    // Box numbers of the labels that were no longer the origin's when their
    // turn came (another workstation moved, shipped or tied them meanwhile).
    QStringList naoMovidas;
};

class TransferenciaLotes {
public:
    // etiquetas: the labels of the origin order (ID_LOTE_ENTRADA,
    // CODIGO_EMPRESA, CODIGO_PRODUTO, PESO_LIQUIDO, SELECIONADO,
    // NUMERO_CAIXA), open on
    // the session `sessao`.
    TransferenciaLotes(db::Session &sessao, db::Query &etiquetas);
    ~TransferenciaLotes();

    // Moves the labels the request names. Starts a transaction unless one is
    // open, and commits it once every label is moved; on any failure rolls
    // it back and raises the failure. A label that is no longer the origin's
    // (another workstation moved it meanwhile) stays where it is and is
    // listed in naoMovidas; the count and weight criteria go on to the next
    // label. The label dataset is left as walked (filtered by product): its
    // owner reads it again.
    ResultadoTransferencia transfere(const PedidoTransferencia &pedido);

    db::Query *Q_ExecutaTransferencia;
    db::Query *Q_VerificaTransfEmpresa;
    db::Query *Q_VerficaProdtoOVDestino;

private:
    bool empresaLiberada(double destino);
    bool move(double destino);
    void anotaNaoMovida(ResultadoTransferencia &r) const;
    void filtraProduto(const QString &produto);

    db::Session &m_sessao;
    db::Query &m_etiquetas;
    ConsultasEtiquetas m_queries;
};

} // namespace kolva::labeltransfer
