#pragma once
// Purchase orders made for the document and sending tests: approved orders
// of company 1 with approved (and, when asked, unapproved) items, ticked in
// the list and sent through the sending form as a person does.
#include "tests/purchasing/CompraFixture.h"

#include "core/datamodule/GlobalLibrary.h"
#include "framework/report/TF_Preview.h"
#include "platform/report/ui/ReportViewer.h"
#include "purchasing/OrdemCompraDiretaEnviar.h"
#include "tests/framework/report/Support.h"

#include <QToolButton>

class EnvioTest : public CompraTest {
protected:
    // An approved, unsent order of company 1 issued today, with one approved
    // item: 10 boxes (material 1001) at 5.50.
    void criaOrdem(int anoOc, int numero, int fornecedor, int moeda = 1)
    {
        executa(QStringLiteral(
                    "INSERT INTO KOLVA_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, SEQUENCIAL_ORDEM_COMPRA, "
                    "NUMERO_ORDEM, CODIGO_EMPRESA, CODIGO_FORNECEDOR, ID_CATEGORIA_COMPRA_DIRETA, CODIGO_INDICE, "
                    "DATA_CRIACAO, USUARIO_CRIACAO, DATA_EMISSAO, PREVISAO_ENTREGA, SEQUENCIAL_LOCAL_ENTREGA, TIPO_FRETE, "
                    "FRETE, DESCONTO, TIPO_DESCONTO, ACRESCIMOS, TIPO_ACRESCIMO, DESCONTO2, IPI, VALOR_TOTAL, DIRETA, "
                    "WORKFLOW, APROVADO, DATA_APROVADO, ENVIADA, ORIGEM) VALUES (:A, :N, :S, :T, 1, :F, 2, :M, :D, 'KOLVA', "
                    ":D2, :P, 1, 'C', 0, 0, 'P', 0, 'P', 0, 0, 55, 1, 0, 'S', :D3, 0, 'C')"),
                {anoOc, numero, anoOc * 1000 + numero, QStringLiteral("%1/%2").arg(anoOc).arg(numero), fornecedor, moeda,
                 QDate::currentDate(), QDate::currentDate(), QDate::currentDate().addDays(10), QDate::currentDate()});
        item(anoOc, numero, 1001, 10, 5.5, true);
    }
    void item(int anoOc, int numero, int material, double quantidade, double unitario, bool aprovado,
              double percentualIpi = 0)
    {
        executa(QStringLiteral("INSERT INTO KOLVA_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
                               "CODIGO_MATERIAL, QUANTIDADE, CODIGO_UNIDADE_MEDIDA, VALOR_UNITARIO, PERCENTUAL_IPI, "
                               "VALOR_TOTAL, MARCA, APROVADO) VALUES (:I, :A, :N, :M, :Q, 'UN', :V, :P, :T, 'ACME', :AP)"),
                {++m_item, anoOc, numero, material, quantidade, unitario, percentualIpi, quantidade * unitario,
                 aprovado ? 1 : 0});
    }
    QVariant enviada(int anoOc, int numero)
    {
        return valor(QStringLiteral("SELECT ENVIADA FROM KOLVA_MAT.ORDEM_COMPRA WHERE ANO_ORDEM_COMPRA = :A "
                                    "AND NUMERO_ORDEM_COMPRA = :N"),
                     {anoOc, numero});
    }

    // The list of company 1 with the given orders ticked, the cursor on the last.
    kolva::purchasing::TF_OrdemCompraDireta &listaComMarcadas(const QList<QPair<int, int>> &ordens)
    {
        kolva::purchasing::TF_OrdemCompraDireta &lista = novaLista();
        lista.escolheEmpresa(1);
        lista.btnLocaliza->click();
        kolva::db::Query &q = *lista.MainTable;
        for (const auto &[anoOc, numero] : ordens) {
            bool achou = false;
            for (q.first(); !q.eof() && !achou; q.next()) {
                if (q.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asInteger() == anoOc
                    && q.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asInteger() == numero) {
                    achou = true;
                    q.edit();
                    q.fieldByName(QStringLiteral("SELECIONADO")).setAsInteger(1); // posted at once
                    break;
                }
            }
            EXPECT_TRUE(achou) << anoOc << "/" << numero;
        }
        return lista;
    }

    // Opens the sending form from the list and runs `noEnvio` in it.
    void envia(kolva::purchasing::TF_OrdemCompraDireta &lista,
               const std::function<void(kolva::purchasing::TF_OrdemCompraDiretaEnviar &)> &noEnvio)
    {
        bool abriu = false;
        script.onModal([&](QDialog &f) {
            abriu = true;
            noEnvio(dynamic_cast<kolva::purchasing::TF_OrdemCompraDiretaEnviar &>(f));
        });
        lista.btnEnviarOrdemCompra->click();
        EXPECT_TRUE(abriu) << "the sending form did not open";
    }

    // Script for the report viewer: keeps what it showed.
    void esperaPrevia(QStringList &paginas)
    {
        script.onModal([&paginas](QDialog &d) {
            auto &previa = dynamic_cast<kolva::framework::TF_Preview &>(d);
            previa.GeraRelatorio();
            for (const auto &p : previa.ppViewer1->document().pages)
                paginas << p.texts().join(u'\n');
        });
    }

    static QString pdfTexto(const QString &path) { return kolva::testsupport::pdfText(path); }

    int m_item = 5000;
};
