#pragma once
// The full-page layouts on the printing fixture: orders of every product
// kind, the company's print switches, and a look at what each page holds.
#include "../PrintingFixture.h"

#include "host/kolvaexp.h"

#include <set>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace printing_test {

using Export = void (*)(kolva::printing::TF_CertificadoInspecao **);

// Orders of the fixture by the kind of their products.
enum Pedido {
    PedidoComestivel = 10,   // COMESTIVEL 1
    PedidoNaoComestivel = 11, // 0
    PedidoNulo = 12,         // NULL
    PedidoMisto = 13,        // 0 and 1
    PedidoOutro = 14,        // 2
    PedidoSemProduto = 20,
};

// A text of exactly n characters, no blank at either end.
inline QString textoObs(int n)
{
    QString t;
    for (int i = 0; i < n; ++i)
        t += QChar(u'a' + i % 26);
    return t;
}

class PaginaInteiraTest : public PrintingTest {
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        exec("INSERT INTO KOLVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, DESCRICAO, NATUREZA_VOLUME, COMESTIVEL) VALUES "
             "(4, 'OSSO', 'SACO', 2)");
        addOrder(PedidoComestivel, 1, {1});
        addOrder(PedidoNaoComestivel, 1, {2});
        addOrder(PedidoNulo, 1, {3});
        addOrder(PedidoMisto, 1, {2, 1});
        addOrder(PedidoOutro, 1, {4});
        addOrder(PedidoSemProduto, 1, {});
    }

    // Rows "ITEM i" of an order: weight i kg, one volume each.
    static std::vector<Linha> itens(int n, int pedido = PedidoComestivel)
    {
        std::vector<Linha> out;
        for (int i = 1; i <= n; ++i) {
            Linha l;
            l.descricao = QStringLiteral("ITEM %1").arg(i);
            l.peso = i;
            l.quantidade = 1;
            l.pedido = pedido;
            out.push_back(l);
        }
        return out;
    }

    // A host form over the rows with the company's IMPRIME_DADOS_CERTIFICADO.
    std::unique_ptr<printing::CertificadoInspecaoMemoria> formulario(const std::vector<Linha> &linhas,
                                                                      int imprimeDados = 0)
    {
        auto f = form(linhas);
        // These forms reach column 154: the host sets its page up that wide.
        f->RDprint1().setTamanhoQteColunas(160);
        // A flow that starts pages without end fails here instead of hanging.
        f->RDprint1().setOnNewPage([](int pagina) {
            if (pagina > 20)
                throw std::runtime_error("páginas sem fim");
        });
        auto dados = std::make_unique<db::MemTable>();
        dados->addField(QStringLiteral("IMPRIME_DADOS_CERTIFICADO"), db::FieldType::Int32);
        dados->open();
        dados->append();
        dados->fieldByName(QStringLiteral("IMPRIME_DADOS_CERTIFICADO")).setValue(imprimeDados);
        dados->post();
        f->setQ_Verifica_Imprime_Dados(std::move(dados));
        return f;
    }

    static void imprime(Export exportacao, printing::CertificadoInspecaoMemoria &f)
    {
        printing::TF_CertificadoInspecao *variavel = &f;
        exportacao(&variavel);
        f.RDprint1().endReport();
    }
};

// What the item area of one page holds: item rows "ITEM i", ruler lines of
// "x" and observation lines, all at the description column.
struct AreaItens {
    std::map<int, int> itens; // line -> item number
    std::set<int> reguas;
    std::set<int> observacoes;
};

inline AreaItens areaItens(const print::PrintDocument &doc, int pagina, int coluna, int largura)
{
    AreaItens a;
    const QString regua(largura, u'x');
    for (const print::PrintCell &c : doc.cells) {
        if (c.page != pagina || c.column != coluna || !c.placed() || c.text.isEmpty())
            continue;
        if (c.text.startsWith(QLatin1String("ITEM ")))
            a.itens[c.line] = c.text.mid(5).toInt();
        else if (c.text == regua)
            a.reguas.insert(c.line);
        else
            a.observacoes.insert(c.line);
    }
    return a;
}

} // namespace printing_test
