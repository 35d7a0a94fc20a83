/*
 * Loads the memory datasets behind a product's technical sheet and its fiscal data.
 * preparaRelatorioFichaTecnica takes the list of detail queries from the layout, empties the
 * detail sets, loads the product row and then has abre load the listed details. The product comes
 * first because the packaging queries need its ID_FICHA_TECNICA. The fiscal methods are
 * independent of that sequence and can be called on their own. Everything reads through the one
 * session given to the constructor.
 */
#include "exportorders/impressao/FichaTecnicaDados.h"

#include "core/Kolva.h"
#include "exportorders/impressao/Consulta.h"
#include "exportorders/impressao/FichaTecnicaSql.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/report/ValueFormat.h"

namespace kolva::exportorders {

namespace {

// carregaConsulta fills these fields by name, so a name must match a column of the statement or be
// computed in preparaRelatorioFichaTecnica; otherwise the field stays null.
const QStringList kCamposProduto = {
    QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("SEQUENCIAL_PRODUTO"), QStringLiteral("SIF"),
    QStringLiteral("REGISTRO_ROTULO"), QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO_MINISTERIO"),
    QStringLiteral("QTDE_PECAS_CAIXA"), QStringLiteral("QUANTIDADE_MINIMA_PECAS"), QStringLiteral("QUANTIDADE_MAXIMA_PECAS"),
    QStringLiteral("CLASSIFICACAO_PESO_PECA"), QStringLiteral("LIMITE_PESO_MINIMO"), QStringLiteral("LIMITE_PESO_MAXIMO"),
    QStringLiteral("DIAS_VALIDADE"), QStringLiteral("ID_FICHA_TECNICA"), QStringLiteral("PESO_BRUTO"),
    QStringLiteral("PESO_MEDIO_CAIXA"), QStringLiteral("CONTRA_MARCA_CLIENTE"), QStringLiteral("INFORMACOES_ADICIONAIS"),
    QStringLiteral("TIPO_EMBALAGEM_PRIMARIA"), QStringLiteral("CARACTERISTICA_PRODUTO"),
    QStringLiteral("DESCRITIVO_EMBALAGEM_PRIMARIA"), QStringLiteral("OBS_ADIC_EMBALAGEM_PRIMARIA"),
    QStringLiteral("DESCRITIVO_EMB_SECUNDARIA"), QStringLiteral("OBS_ADIC_EMB_SECUNDARIA"),
    QStringLiteral("INF_ADICIONAIS_FICHA"), QStringLiteral("TEMPERATURA_CONSERVACAO"), QStringLiteral("GTIM_13"),
    QStringLiteral("GTIM_14"), QStringLiteral("DATA_EMISSAO"), QStringLiteral("NUMERO_REVISAO"),
    QStringLiteral("DATA_REVISAO"), QStringLiteral("NOME_USUARIO_PD"), QStringLiteral("ID_HISTORICO_BLOQUEIO_MATERIAL"),
    QStringLiteral("NOME_USUARIO_APROVA"),
};

// Shared by the product, primary and secondary packaging image sets, which differ in the
// TIPO_IMAGEM they are loaded with.
const QStringList kCamposImagem = {QStringLiteral("ARQUIVO"), QStringLiteral("DESCRICAO"), QStringLiteral("NOME_ARQUIVO")};
const QStringList kCamposPadrao = {QStringLiteral("DESCRICAO"), QStringLiteral("REFERENCIA")};
const QStringList kCamposMaterial = {QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("NOME")};

// PRODUTO is computed in abreFiscal from CODIGO_PRODUTO and DESCRICAO, which are read from the
// query and are not fields of this list.
const QStringList kCamposFiscal = {
    QStringLiteral("SEQUENCIAL_PRODUTO"), QStringLiteral("PRODUTO"), QStringLiteral("CLASSIFICACAO_FISCAL"),
    QStringLiteral("NCM"), QStringLiteral("GRUPO_ICMS"), QStringLiteral("DESTACA_IPI_BASE_CALCULO_ICMS"),
    QStringLiteral("SUBSTITUICAO_PIS_COFINS"), QStringLiteral("DESCONTA_DIFERENCA_ICMS"),
    QStringLiteral("SUBSTITUICAO_RETENCAO"), QStringLiteral("PAPEL_IMUNE"), QStringLiteral("NUMERO_RECOPI"),
    QStringLiteral("DESCRICAO_FATURAMENTO"), QStringLiteral("DESCRICAO_MINISTERIO"), QStringLiteral("TIPO_FRETE"),
    QStringLiteral("TIPO_PECA"), QStringLiteral("NBM"), QStringLiteral("CODIGO_INAC"), QStringLiteral("HAM"),
    QStringLiteral("CREDITO_PRESUMIDO"), QStringLiteral("COMESTIVEL"), QStringLiteral("UTILIZA_PAGAMENTO_ICMS"),
    QStringLiteral("PRINCIPAL"), QStringLiteral("TIPO_EFD"), QStringLiteral("GENERO_EFD"),
    QStringLiteral("CLASSIFICACAO_EFD"), QStringLiteral("CODIGO_EX_IPI"), QStringLiteral("CODIGO_LST"),
    QStringLiteral("ALIQUOTA_ICMS_INTERNO"), QStringLiteral("CODIGO_PRODUTO_ANP"), QStringLiteral("DESCRICAO_PRODUTO_ANP"),
    QStringLiteral("ANP_PERCENTUAL_MIXGN"),
};

// A number as the database writes it into text: pt-BR, no thousands separator.
QString numero(const QVariant &v)
{
    return v.isNull() ? QString() : report::defaultFormat(v.toDouble(), QString());
}

// "a<meio>b<fim>", empty when both ends are missing.
QString faixa(const QVariant &a, const QString &meio, const QVariant &b, const QString &fim)
{
    if (a.isNull() && b.isNull())
        return QString();
    // A single missing end leaves its place blank but keeps the words: 10 and 12 give "10 à 12
    // pças", while null and 12 give " à 12 pças".
    return numero(a) + meio + numero(b) + fim;
}

// A date column (an aggregate of dates comes back as ISO text).
QDate comoData(const QVariant &v)
{
    if (v.isNull())
        return {};
    // The first ten characters hold yyyy-MM-dd, so a time after them is ignored. Text in another
    // form gives an invalid date, which the caller treats as missing.
    if (v.typeId() == QMetaType::QString)
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
    return v.toDateTime().date().isValid() ? v.toDateTime().date() : v.toDate();
}

QString tipoPeca(const QVariant &v)
{
    // Null becomes 0, which has no case and so gives an empty text, like an unknown code.
    switch (v.isNull() ? 0 : v.toInt()) {
    case 1: return QStringLiteral("Traseiro");
    case 2: return QStringLiteral("PA");
    case 3: return QStringLiteral("Dianteiro");
    case 4: return QStringLiteral("TR+PA");
    case 5: return QStringLiteral("Corte Menor");
    case 6: return QStringLiteral("DI+TR+PA");
    default: return QString();
    }
}

} // namespace

// Fixes the fields of each dataset and runs no query. The field order is binding for
// Q_InformacaoNutricional and Q_Revisao, because abre appends their rows by position.
FichaTecnicaDados::FichaTecnicaDados(std::shared_ptr<db::Session> sessao)
    : Q_Produto(kCamposProduto),
      Q_DescricaoIdiomas({QStringLiteral("NOME_COLUNA"), QStringLiteral("DESCRICAO_MINISTERIO")}),
      Q_PadraoQualidade(kCamposPadrao), Q_PadraoMicrobiologico(kCamposPadrao),
      Q_InformacaoNutricional({QStringLiteral("LINHA"), QStringLiteral("DESCRICAO_1"), QStringLiteral("QUANTIDADE_1"),
                               QStringLiteral("PERCENTUAL_DIARIO_1"), QStringLiteral("DESCRICAO_2"),
                               QStringLiteral("QUANTIDADE_2"), QStringLiteral("PERCENTUAL_DIARIO_2")}),
      Q_ImagensProduto(kCamposImagem), Q_ImagensEmbalagemPrimaria(kCamposImagem),
      Q_ImagensEmbalagemSecundaria(kCamposImagem), Q_EmbalagemPrimaria(kCamposMaterial),
      Q_EmbalagemSecundaria(kCamposMaterial),
      Q_Revisao({QStringLiteral("NUMERO_REVISAO"), QStringLiteral("DESCRITIVO")}),
      Q_ProdutoFiscal(kCamposFiscal),
      Q_ProdutoFiscalLog({QStringLiteral("DESCRITIVO"), QStringLiteral("USUARIO"), QStringLiteral("DATA")}),
      m_sessao(std::move(sessao))
{
}

QDate FichaTecnicaDados::dataEmissao()
{
    // The server's date is read once and kept, so the sheets prepared by this object carry the
    // same issue date, whatever the workstation's clock says.
    if (!m_hoje.isValid())
        m_hoje = m_sessao->serverNow().date();
    return m_hoje;
}

QVariantList FichaTecnicaDados::produtosPrincipais(const QVariant &sequencial)
{
    // Stays empty when the statement finds no row for this product in the current company.
    QVariantList produtos;
    percorreConsulta(m_sessao, sqlficha::produtoPrincipal(),
                     {{QStringLiteral("SEQUENCIAL_PRODUTO"), sequencial},
                      {QStringLiteral("CODIGO_EMPRESA"), core::BuscaEmpresaAtual(*m_sessao)}},
                     [&](db::Query &q) { produtos << q.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).value(); });
    return produtos;
}

void FichaTecnicaDados::fechaDetalhes()
{
    // Needed before each preparation: abre loads just the sets of the new layout, so the others
    // would keep the previous product's rows. Q_InformacaoNutricional and Q_Revisao are filled by
    // append, without a clear of their own, and would accumulate. Q_Produto is left out because
    // its load clears it.
    for (report::MemoryDataset *ds :
         {&Q_DescricaoIdiomas, &Q_PadraoQualidade, &Q_PadraoMicrobiologico, &Q_InformacaoNutricional, &Q_ImagensProduto,
          &Q_ImagensEmbalagemPrimaria, &Q_ImagensEmbalagemSecundaria, &Q_EmbalagemPrimaria, &Q_EmbalagemSecundaria,
          &Q_Revisao})
        ds->clear();
    m_abertas.clear();
}

void FichaTecnicaDados::preparaRelatorioFichaTecnica(QChar layout, const QVariant &sequencial)
{
    // Kept in a member, since it drives the loop over the detail queries below.
    m_blocos = blocosDoLayout(layout);
    fechaDetalhes();
    const QDate hoje = dataEmissao();
    carregaConsulta(Q_Produto, m_sessao, sqlficha::produto(),
                    {{QStringLiteral("SEQUENCIAL_PRODUTO"), sequencial},
                     {QStringLiteral("CODIGO_EMPRESA"), core::BuscaEmpresaAtual(*m_sessao)}},
                    [&](db::Query &q, QVariantMap &l) {
                        // Reads from the query and not from the map l, which gives access to
                        // columns that are not dataset fields, such as ULTIMA_REVISAO.
                        auto v = [&](const char *c) { return q.fieldByName(QLatin1String(c)).value(); };
                        // Replaces whatever the statement returned under this name with a text
                        // built from the minimum and maximum.
                        l[QStringLiteral("QTDE_PECAS_CAIXA")] =
                            faixa(v("QUANTIDADE_MINIMA_PECAS"), QStringLiteral(" à "), v("QUANTIDADE_MAXIMA_PECAS"),
                                  QStringLiteral(" pças"));
                        l[QStringLiteral("CLASSIFICACAO_PESO_PECA")] =
                            faixa(v("LIMITE_PESO_MINIMO"), QStringLiteral(" kg à "), v("LIMITE_PESO_MAXIMO"),
                                  QStringLiteral(" kg"));
                        // The average box weight shown is the gross weight with its unit: 12 gives
                        // "12 kg". A null weight gives an empty text, not a lone " kg".
                        const QVariant bruto = v("PESO_BRUTO");
                        l[QStringLiteral("PESO_MEDIO_CAIXA")] =
                            bruto.isNull() ? QString() : numero(bruto) + QStringLiteral(" kg");
                        // This field and the next are fixed texts, whatever the product.
                        l[QStringLiteral("CONTRA_MARCA_CLIENTE")] = QStringLiteral("N/A");
                        l[QStringLiteral("INFORMACOES_ADICIONAIS")] = QStringLiteral("N/A");
                        l[QStringLiteral("DATA_EMISSAO")] = hoje;
                        l[QStringLiteral("NUMERO_REVISAO")] = numeroRevisao(v("ULTIMA_REVISAO"));
                        // The latest revision's date, else the product's creation, else its change.
                        QDate data;
                        // The order is the priority: once a valid date is found, the later columns
                        // are not read. A revision date that cannot be parsed counts as missing
                        // and falls through to the creation date.
                        for (const char *c : {"ULTIMA_DATA_REVISAO", "DATA_CRIACAO", "DATA_ALTERACAO"})
                            if (!data.isValid())
                                data = comoData(v(c));
                        // With no usable date the field is set to null, not to an invalid date.
                        l[QStringLiteral("DATA_REVISAO")] = data.isValid() ? QVariant(data) : QVariant();
                    });
    // Places the dataset on its row, from which the sheet id is read next.
    if (Q_Produto.rowCount() > 0)
        Q_Produto.first();
    // Without a product row the id is null, and the detail queries still run with it.
    const QVariant ficha = Q_Produto.rowCount() > 0 ? Q_Produto.value(QStringLiteral("ID_FICHA_TECNICA")) : QVariant();
    // The details follow the order in which the layout lists them.
    for (const QString &consulta : m_blocos.consultas)
        abre(consulta, sequencial, ficha);
}

// Loads one detail set chosen by its name. It relies on fechaDetalhes having emptied the sets, and
// on the sheet id from the product row for the packaging queries.
void FichaTecnicaDados::abre(const QString &consulta, const QVariant &sequencial, const QVariant &fichaTecnica)
{
    const ParametrosConsulta produto{{QStringLiteral("SEQUENCIAL_PRODUTO"), sequencial}};
    // Copies the product parameter and adds one more, for statements shared by several sets and
    // told apart by a type code.
    auto com = [&](const char *nome, const char *valor) {
        ParametrosConsulta p = produto;
        p.insert(QLatin1String(nome), QLatin1String(valor));
        return p;
    };
    if (consulta == QLatin1String("Q_DescricaoIdiomas")) {
        carregaConsulta(Q_DescricaoIdiomas, m_sessao, sqlficha::descricaoIdiomas(), produto,
                        [](db::Query &q, QVariantMap &l) {
                            // "Descrição " and the language with initial capitals.
                            QString idioma = q.fieldByName(QStringLiteral("IDIOMA")).asString().toLower();
                            // True at the start of the text and after any character that is not a
                            // letter, so each word gets a capital: "PORTUGUÊS (BRASIL)" is lowered
                            // first and becomes "Português (Brasil)".
                            bool inicio = true;
                            for (QChar &c : idioma) {
                                if (inicio && c.isLetter())
                                    c = c.toUpper();
                                inicio = !c.isLetter();
                            }
                            l[QStringLiteral("NOME_COLUNA")] = QStringLiteral("Descrição ") + idioma;
                        });
    } else if (consulta == QLatin1String("Q_PadraoQualidade")) {
        // Uses the same statement as the microbiological set; TIPO_PADRAO alone separates them,
        // "Q" here and "M" there.
        carregaConsulta(Q_PadraoQualidade, m_sessao, sqlficha::padraoProduto(), com("TIPO_PADRAO", "Q"));
    } else if (consulta == QLatin1String("Q_PadraoMicrobiologico")) {
        carregaConsulta(Q_PadraoMicrobiologico, m_sessao, sqlficha::padraoProduto(), com("TIPO_PADRAO", "M"));
    } else if (consulta == QLatin1String("Q_InformacaoNutricional")) {
        // The items are collected before any row is written, because dobraNutricional works on the
        // whole list to pair a left and a right item in each printed line.
        QList<ItemNutricional> itens;
        percorreConsulta(m_sessao, sqlficha::informacaoNutricional(), produto, [&](db::Query &q) {
            itens << ItemNutricional{q.fieldByName(QStringLiteral("DESCRICAO")).value(),
                                     q.fieldByName(QStringLiteral("QUANTIDADE")).value(),
                                     q.fieldByName(QStringLiteral("PERCENTUAL_DIARIO")).value()};
        });
        // The values follow the field order given in the constructor: line, left item, right item.
        // Changing one order requires changing the other.
        for (const LinhaNutricional &l : dobraNutricional(itens))
            Q_InformacaoNutricional.append({l.linha, l.esquerda.descricao, l.esquerda.quantidade,
                                            l.esquerda.percentualDiario, l.direita.descricao, l.direita.quantidade,
                                            l.direita.percentualDiario});
    } else if (consulta == QLatin1String("Q_ImagensProduto")) {
        carregaConsulta(Q_ImagensProduto, m_sessao, sqlficha::imagens(), com("TIPO_IMAGEM", "PR"));
    } else if (consulta == QLatin1String("Q_ImagensEmbalagemPrimaria")) {
        carregaConsulta(Q_ImagensEmbalagemPrimaria, m_sessao, sqlficha::imagens(), com("TIPO_IMAGEM", "EP"));
    } else if (consulta == QLatin1String("Q_ImagensEmbalagemSecundaria")) {
        carregaConsulta(Q_ImagensEmbalagemSecundaria, m_sessao, sqlficha::imagens(), com("TIPO_IMAGEM", "ES"));
    } else if (consulta == QLatin1String("Q_EmbalagemPrimaria") || consulta == QLatin1String("Q_EmbalagemSecundaria")) {
        // Both packaging sets share this branch; the flag picks the target set and the matching
        // type, so the two choices cannot diverge.
        const bool primaria = consulta == QLatin1String("Q_EmbalagemPrimaria");
        // Packaging is looked up by technical sheet, not by product, so the product parameter is
        // not passed.
        carregaConsulta(primaria ? Q_EmbalagemPrimaria : Q_EmbalagemSecundaria, m_sessao, sqlficha::embalagem(),
                        {{QStringLiteral("ID_FICHA_TECNICA"), fichaTecnica},
                         {QStringLiteral("TIPO_EMBALAGEM"), primaria ? QStringLiteral("P") : QStringLiteral("S")}});
    } else if (consulta == QLatin1String("Q_Revisao")) {
        // Also gathered in full first, since linhasRevisao turns the complete list into the
        // printed lines, which are then appended as number and text.
        QList<QPair<int, QString>> revisoes;
        percorreConsulta(m_sessao, sqlficha::revisao(), produto, [&](db::Query &q) {
            revisoes << qMakePair(q.fieldByName(QStringLiteral("NUMERO_REVISAO")).asInteger(),
                                  q.fieldByName(QStringLiteral("DESCRITIVO")).asString());
        });
        for (const LinhaRevisao &l : linhasRevisao(revisoes))
            Q_Revisao.append({l.numero, l.descritivo});
    }
    // Recorded after the load, so a query that throws is not listed as open.
    m_abertas << consulta;
}

void FichaTecnicaDados::abreFiscal(const QVariant &sequencial)
{
    // Replaces the previous fiscal rows by itself; fechaDetalhes does not touch this set, and it
    // is not noted in m_abertas.
    carregaConsulta(Q_ProdutoFiscal, m_sessao, sqlficha::produtoFiscal(),
                    {{QStringLiteral("SEQUENCIAL_PRODUTO"), sequencial}}, [](db::Query &q, QVariantMap &l) {
                        auto texto = [&](const char *c) { return q.fieldByName(QLatin1String(c)).asString(); };
                        // Joins code and description, as in "123 - Picanha".
                        l[QStringLiteral("PRODUTO")] = texto("CODIGO_PRODUTO") + QStringLiteral(" - ") + texto("DESCRICAO");
                        // The raw code has already been copied into the map under this name and is
                        // overwritten by its text: 3 becomes "Dianteiro".
                        l[QStringLiteral("TIPO_PECA")] = tipoPeca(q.fieldByName(QStringLiteral("TIPO_PECA")).value());
                    });
}

void FichaTecnicaDados::abreFiscalLog(const QVariant &sequencial)
{
    // No callback is passed, so the log columns go into the dataset unchanged, matched by name.
    carregaConsulta(Q_ProdutoFiscalLog, m_sessao, sqlficha::produtoFiscalLog(),
                    {{QStringLiteral("SEQUENCIAL_PRODUTO"), sequencial}});
}

} // namespace kolva::exportorders
