#pragma once
// The purchase-order document: one document per order (a new page each),
// with the buying company and its logo, the supplier, the delivery, the
// instalments, the approved items with the requisitions behind each, the
// totals and either the purchasing conditions or the electronic approval.
// Rendering an order (its group header) calls aoImprimirOrdem once per order
// and rendering: the sending form marks the order as sent there.
//
//   DocumentoOrdemCompra doc(session);
//   doc.aoImprimirOrdem = [](int ano, double numero) { ... };
//   doc.abreRelatorio(2, numero, ano);          // one order
//   doc.gravaPdf(path);                          // or TCF_PreviewXE().Execute(doc.ppReport1)
#include "platform/report/Report.h"
#include "platform/report/ReportDataset.h"

#include <QImage>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

namespace kolva::db { class Session; }

namespace kolva::purchasing {

class DocumentoOrdemCompra {
public:
    explicit DocumentoOrdemCompra(std::shared_ptr<db::Session> session);

    report::Report ppReport1;
    // One row per approved item of the orders, ordered by year, number and material.
    report::MemoryDataset Q_Relatorio;
    report::MemoryDataset Q_PagamentoCompra; // instalments of the order being printed
    report::MemoryDataset Q_Solicitacao;     // requisitions of the item being printed
    report::MemoryDataset Q_CondicaoFE;      // special conditions of the order
    report::MemoryDataset Q_CondicaoF;       // the company's general conditions
    report::MemoryDataset QR_Obs;            // the order's observation

    // Called once per order and rendering, when its header prints.
    std::function<void(int ano, double numero)> aoImprimirOrdem;

    // Reads the approved items of order (ano, numero), or, with numero 0,
    // of every order of the pair list `chave`.
    void abreRelatorio(int chave, double numero, int ano);
    // The captions of the instalment block from the first row: days or due
    // dates, or the payment forms (for the screen rendering of printed orders).
    void defineLegendasParcelas();
    // Lays the document out (marking every order printed).
    const report::Document &prepara();
    // Lays the document out and writes it as a PDF file.
    void gravaPdf(const QString &path);

    // Captions and columns of the instalment block.
    QString legendaVencimento() const { return m_legendaVencimento; }
    QString legendaValor() const { return m_legendaValor; }
    QString colunaVencimento() const { return m_colunaVencimento; }

private:
    void montaRelatorio();
    void montaCabecalho(report::Band &band);
    void montaItens(report::Band &detalhe, report::Band &solicitacao);
    void montaTotais(report::Band &band);
    void montaCondicoes(report::Band &band);
    void montaAprovacao(report::Band &band);
    void montaRodape(report::Band &band);
    void antesDoRelatorio();
    void antesDoCabecalho(report::Band &band);
    void antesDoDetalhe();
    void antesDaSolicitacao(report::Band &band);
    void antesDosTotais(report::Band &band);
    void antesDasCondicoes(report::Band &band, bool &imprime);
    void antesDaAprovacao(report::Band &band, bool &imprime);
    QString aprovadoresDa(double sequencial, const QVariant &dataAprovado) const;

    std::shared_ptr<db::Session> m_session;
    QSet<QString> m_marcadas; // orders marked in this rendering
    QString m_legendaVencimento = QStringLiteral("Data Vencimento");
    QString m_legendaValor = QStringLiteral("Valor Parcela");
    QString m_colunaVencimento = QStringLiteral("DATA_VENCIMENTO");
    bool m_mostraSolicitacoes = true;
    bool m_contaContabil = false;   // unified chart: stock requisitions print their ledger account
    bool m_grupoContas = false;     // the group's ledger accounts are kept per company
    QString m_mascaraCnpj;
    struct {
        int ano = 0;
        double numero = 0;
        int empresa = 0;
        bool temQuantidadeTotal = false;
    } m_ultimo; // the order of the last item printed
};

} // namespace kolva::purchasing
