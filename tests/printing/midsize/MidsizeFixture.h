#pragma once
// Report rows for the mid-size layouts, a host form over them and whole-page
// comparisons: a page is compared cell by cell with a list written from the
// layout's description.
#include "../PrintingFixture.h"

#include "printing/midsize/Layouts.h"

#include <QDate>
#include <algorithm>
#include <map>
#include <tuple>

// Readable texts in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace midsize_test {

using namespace printing_test;
using namespace kolva;
using namespace kolva::printing;

// One report row: column -> value. Unset columns take the defaults of `linha`.
using Valores = std::map<QString, QVariant>;

// Row i of a report: "ITEM i", weight 100 * i + 0,5, quantity i.
inline Valores linha(int i, Valores extra = {})
{
    Valores v = {
        {QStringLiteral("DESCRICAO"), QStringLiteral("ITEM %1").arg(i)},
        {QStringLiteral("PESO"), 100.0 * i + 0.5},
        {QStringLiteral("QUANTIDADE"), double(i)},
        {QStringLiteral("NATUREZA_VOLUME"), QStringLiteral("CAIXA")},
        {QStringLiteral("NUMERO_VOLUMES"), double(2 * i)},
        {QStringLiteral("EMBALAGEM"), QStringLiteral("FARDO")},
        {QStringLiteral("NOTAS"), QStringLiteral("5001")},
        {QStringLiteral("CONSIGNATARIO"), QStringLiteral("CLIENTE ALFA")},
        {QStringLiteral("DESTINO"), QStringLiteral("SANTOS - SP")},
        {QStringLiteral("REMETENTE"), QStringLiteral("FRIGORIFICO UM")},
        {QStringLiteral("EMBARCADOR"), QStringLiteral("EMBARCADORA UM")},
        {QStringLiteral("SIF"), QStringLiteral("1234")},
        {QStringLiteral("SIF_EMPRESA"), QStringLiteral("4321")},
        {QStringLiteral("NOME_FANTASIA"), QStringLiteral("BOI BOM")},
        {QStringLiteral("ESTABELECIMENTO_ORIGEM"), QStringLiteral("ESTAB 9")},
        {QStringLiteral("PONTO_EMBARQUE"), QStringLiteral("CAMPO GRANDE - MS")},
        {QStringLiteral("PLACA_VEICULO"), QStringLiteral("ABC1D23")},
        {QStringLiteral("NUMERO_LACRE"), QStringLiteral("L-77")},
        {QStringLiteral("MEIO_TRANSPORTE"), QStringLiteral("CAMINHAO PLACA: ABC1D23")},
        {QStringLiteral("CIDADE"), QStringLiteral("CAMPO GRANDE")},
        {QStringLiteral("MARCA"), QStringLiteral("BOA VISTA")},
        {QStringLiteral("DATA_EMISSAO"), QDate(2025, 2, 7)},
        {QStringLiteral("OBSERVACAO_CERTIFICADO"), QString()},
        {QStringLiteral("CODIGO_EMPRESA"), 1},
    };
    for (auto &[k, val] : extra)
        v[k] = val;
    return v;
}

inline std::vector<Valores> linhas(int n, const Valores &extra = {})
{
    std::vector<Valores> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(linha(i, extra));
    return out;
}

// The rows as a dataset with every column of `linha` except those omitted.
inline std::unique_ptr<db::MemTable> tabela(const std::vector<Valores> &rows, const QStringList &omitidas = {})
{
    auto t = std::make_unique<db::MemTable>();
    for (const auto &[nome, valor] : linha(0)) {
        if (omitidas.contains(nome))
            continue;
        const int tipo = valor.typeId();
        t->addField(nome,
                    tipo == QMetaType::Double ? db::FieldType::Float
                    : tipo == QMetaType::Int  ? db::FieldType::Int32
                    : tipo == QMetaType::QDate ? db::FieldType::Date
                                               : db::FieldType::String,
                    tipo == QMetaType::QString ? 2000 : 0);
    }
    t->open();
    for (const Valores &r : rows) {
        t->append();
        for (const auto &[nome, valor] : r)
            if (!omitidas.contains(nome))
                t->fieldByName(nome).setValue(valor.isNull() ? QVariant() : valor);
        t->post();
    }
    t->first();
    return t;
}

// A placed cell: line, column, text.
using Cell = std::tuple<int, int, QString>;
using Cells = std::vector<Cell>;

// Every placed, non-empty cell of a page, by line and column.
inline Cells pagina(const print::PrintDocument &doc, int page)
{
    Cells out;
    for (const print::PrintCell &c : doc.cells)
        if (c.page == page && c.placed() && !c.text.isEmpty())
            out.emplace_back(c.line, c.column, c.text);
    std::stable_sort(out.begin(), out.end(), [](const Cell &a, const Cell &b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    return out;
}

inline Cells ordenadas(Cells c)
{
    std::stable_sort(c.begin(), c.end(), [](const Cell &a, const Cell &b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    return c;
}

inline Cells operator+(Cells a, const Cells &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The flags of the first cell placed at a place, 0 when none.
inline uint16_t flagsEm(const print::PrintDocument &doc, int page, int line, int column)
{
    for (const print::PrintCell &c : doc.cells)
        if (c.page == page && c.line == line && c.column == column && c.placed())
            return c.flags;
    return 0;
}

// Weight ",0.000" in 15 and quantity ",0.00" in the given width, as printed.
inline QString peso(const QString &texto) { return texto.rightJustified(15, u' '); }
inline QString qtde(const QString &texto, int largura = 9) { return texto.rightJustified(largura, u' '); }
inline QString peso(const char *texto) { return peso(QString::fromLatin1(texto)); }
inline QString qtde(const char *texto, int largura = 9) { return qtde(QString::fromLatin1(texto), largura); }

// The weight of row "ITEM i" (100 * i + 0,5) as printed.
inline QString pesoItem(int i)
{
    const int v = 100 * i;
    const QString inteiro = v >= 1000 ? QStringLiteral("%1.%2").arg(v / 1000).arg(v % 1000, 3, 10, QChar(u'0'))
                                      : QString::number(v);
    return peso(inteiro + QStringLiteral(",500"));
}

// Item rows "ITEM first".."ITEM last" from a line, in the certificates'
// columns of the Drelva/Quorlin forms (9, 76, 97 in 10, 110) or the guides'
// (5, 76, 96 in 9, 115); natures "CAIXA".
inline Cells itensQuorlin(int first, int last, int line, bool guia)
{
    Cells c;
    for (int i = first; i <= last; ++i, ++line) {
        c.emplace_back(line, guia ? 5 : 9, QStringLiteral("ITEM %1").arg(i));
        c.emplace_back(line, 76, pesoItem(i));
        c.emplace_back(line, guia ? 96 : 97, qtde(QStringLiteral("%1,00").arg(i), guia ? 9 : 10));
        c.emplace_back(line, guia ? 115 : 110, QStringLiteral("CAIXA"));
    }
    return c;
}

class MidsizeTest : public PrintingTest {
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        novoFormulario();
    }

    // A fresh host form: no rows, the company, one order, both reports open.
    void novoFormulario()
    {
        f = std::make_unique<CertificadoInspecaoMemoria>();
        f->setQ_Relatorio(tabela({}));
        f->setQ_Empresa(empresa(QStringLiteral("Campo Grande - MS"), QStringLiteral("FRIGORIFICO UM LTDA")));
        pedidos(QString());
        // The host lets its second component take the layouts' wide cells.
        f->RDprint2().setTamanhoQteColunas(136);
        f->RDprint1().openReport();
        f->RDprint2().openReport();
    }

    void rows(const std::vector<Valores> &r) { f->setQ_Relatorio(tabela(r)); }

    // Q_Pedidos with one order carrying the observation.
    void pedidos(const QString &observacao)
    {
        auto t = std::make_unique<db::MemTable>();
        t->addField(QStringLiteral("SEQUENCIAL_PEDIDO"), db::FieldType::Int32);
        t->addField(QStringLiteral("OBSERVACAO_CERTIFICADO"), db::FieldType::String, 2000);
        t->open();
        t->append();
        t->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(10);
        t->fieldByName(QStringLiteral("OBSERVACAO_CERTIFICADO")).setValue(observacao);
        t->post();
        f->setQ_Pedidos(std::move(t));
    }

    template <typename Proc>
    const print::PrintDocument &imprime(Proc proc, print::PrintComponent &rd)
    {
        TF_CertificadoInspecao *variavel = f.get();
        proc(&variavel);
        rd.endReport();
        return rd.document();
    }

    std::unique_ptr<CertificadoInspecaoMemoria> f;
};

} // namespace midsize_test
