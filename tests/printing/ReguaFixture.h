#pragma once
// The ruler-flow layouts printed through their exports, with hand-written
// captures: every placed cell of a page as "line column |text|" in print
// order, with "/flags" after the cells whose font flags are not 64.
#include "PrintingFixture.h"

#include "printing/hostform/CertificadoInspecao.h"

extern "C" {
void ex_impressao_guia_transito_ostrel(kolva::printing::TF_CertificadoInspecao **Form);
void ex_impressao_guia_transito_dusken(kolva::printing::TF_CertificadoInspecao **Form);
void ex_impressao_guia_transito_velkir_fenwary(kolva::printing::TF_CertificadoInspecao **Form);
void ex_ImpressaoGuiaTransitoVelkir(kolva::printing::TF_CertificadoInspecao **Form);
void ex_impressao_certificado_sanitario_ostrel(kolva::printing::TF_CertificadoInspecao **Form);
}

namespace printing_test {

using Export = void (*)(kolva::printing::TF_CertificadoInspecao **);

// A typed capture, one cell a line.
inline QStringList esperado(const char *texto) { return QString::fromUtf8(texto).split(u'\n', Qt::SkipEmptyParts); }

class ReguaTest : public PrintingTest {
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        addOrder(10, 1, {1});
        addLot(1, 10, QStringLiteral("1234"));
        selectOrders({10});
    }

    static std::vector<Linha> rows(int n) { return linhasNumeradas(n); }

    // Q_Verifica_Imprime_Dados with the company's two print switches.
    static std::unique_ptr<db::MemTable> chaves(double imprimeDados, double somaFrete)
    {
        auto t = std::make_unique<db::MemTable>();
        t->addField(QStringLiteral("IMPRIME_DADOS_CERTIFICADO"), db::FieldType::Float);
        t->addField(QStringLiteral("SOMA_FRETE_NOTA"), db::FieldType::Float);
        t->open();
        t->append();
        t->fieldByName(QStringLiteral("IMPRIME_DADOS_CERTIFICADO")).setValue(imprimeDados);
        t->fieldByName(QStringLiteral("SOMA_FRETE_NOTA")).setValue(somaFrete);
        t->post();
        return t;
    }

    // The host's RDprint1 is 160 columns wide.
    std::unique_ptr<kolva::printing::CertificadoInspecaoMemoria> hostForm(const std::vector<Linha> &linhas,
                                                                          double imprimeDados = 0, double somaFrete = 0)
    {
        auto f = form(linhas);
        f->RDprint1().setTamanhoQteColunas(160);
        f->setQ_Verifica_Imprime_Dados(chaves(imprimeDados, somaFrete));
        return f;
    }

    static void print(kolva::printing::CertificadoInspecaoMemoria &f, Export e)
    {
        kolva::printing::TF_CertificadoInspecao *variavel = &f;
        e(&variavel);
        f.RDprint1().endReport();
    }

    // The placed cells of a page from a line on, in print order.
    static QStringList captura(const kolva::print::PrintDocument &doc, int pagina, int desdeLinha = 1,
                               int ateLinha = 999)
    {
        QStringList out;
        for (const kolva::print::PrintCell &c : doc.cells) {
            if (c.page != pagina || c.line < desdeLinha || c.line > ateLinha || !c.placed() || c.text.isEmpty())
                continue;
            QString linha = QStringLiteral("%1 %2 |%3|").arg(c.line).arg(c.column).arg(c.text);
            if (c.flags != 64)
                linha += QStringLiteral("/%1").arg(c.flags);
            out << linha;
        }
        return out;
    }
};

} // namespace printing_test
