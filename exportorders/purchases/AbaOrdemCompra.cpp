/*
 * Shows the purchase orders of one export order and runs the three buttons that change them. The
 * constructor builds the query, grid and buttons but reads nothing; abre() sets the parameters and
 * opens the query. Each button follows one path: salvaOrdem() first, then either vincula() or
 * desvincula() on the host's session or abreCompras() on a connection of its own, and abre() last.
 * The row to act on is the current row of the tab's query, so its key has to be taken before
 * abre() reads the list again. When a step throws, the steps after it, abre() included, are not
 * reached.
 */
#include "exportorders/purchases/AbaOrdemCompra.h"

#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Param.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "purchasing/OrdemCompraDireta.h"
#include "purchasing/OrdemCompraDiretaDetalhe.h"
#include "purchasing/OrdemCompraSql.h"

#include <QDate>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

// The purchase orders a person may link: those of no export order, newest
// issue first, with the supplier's city and state by its postal code. The
// last column is the chosen order's year and number.
const char *const kOrdensSemVinculo =
    "SELECT OC.ANO_ORDEM_COMPRA AS \"Ano\", OC.NUMERO_ORDEM_COMPRA AS \"Número O.C\", "
    "OC.DATA_EMISSAO AS \"Data Emissão\", OC.CODIGO_FORNECEDOR AS \"Fornecedor\", "
    "TRIM(F.RAZAO_SOCIAL) AS \"Razão Social\", C.DESCRICAO_CIDADE AS \"Cidade\", C.UF AS \"UF\", "
    "OC.PREVISAO_ENTREGA AS \"Data Entrega\", OC.VALOR_TOTAL AS \"Valor Total\", OC.NUMERO_ORDEM AS \"Número Ordem\", "
    "OC.ANO_ORDEM_COMPRA || '/' || OC.NUMERO_ORDEM_COMPRA AS \"Ano/Número\" "
    "FROM KOLVA_MAT.ORDEM_COMPRA OC "
    "LEFT JOIN KOLVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = OC.CODIGO_FORNECEDOR "
    "LEFT JOIN KOLVA_GER.CEP C ON C.CEP = F.CEP "
    "WHERE OC.ID_ORDEM_VENDA IS NULL "
    "ORDER BY OC.DATA_EMISSAO DESC";
// Position of "Ano/Número" in the SELECT above, counted from 1: "Ano" is 1, "Data Entrega" 8,
// "Número Ordem" 10, "Ano/Número" 11. A column added before it changes this number.
constexpr int kColunaChave = 11;

// Link and unlink name one purchase order by its key, and only while it is
// free (link) or still this export order's (unlink).
const char *const kVincula = "UPDATE KOLVA_MAT.ORDEM_COMPRA SET ID_ORDEM_VENDA = :ID_ORDEM_VENDA "
                             "WHERE ANO_ORDEM_COMPRA = :ANO AND NUMERO_ORDEM_COMPRA = :NUMERO "
                             "AND ID_ORDEM_VENDA IS NULL";
const char *const kDesvincula = "UPDATE KOLVA_MAT.ORDEM_COMPRA SET ID_ORDEM_VENDA = NULL "
                                "WHERE ANO_ORDEM_COMPRA = :ANO AND NUMERO_ORDEM_COMPRA = :NUMERO "
                                "AND ID_ORDEM_VENDA = :ID_ORDEM_VENDA";

// Serves both statements, since they use the same three parameter names. In kVincula the export
// order's id is the value written; in kDesvincula it is a condition the row must still meet.
db::Params chave(const QVariant &ano, const QVariant &numero, const QVariant &idOrdem)
{
    db::Params p;
    p.add(QStringLiteral("ANO")).setValue(ano);
    p.add(QStringLiteral("NUMERO")).setValue(numero);
    p.add(QStringLiteral("ID_ORDEM_VENDA")).setValue(idOrdem);
    return p;
}

} // namespace

AbaOrdemCompra::AbaOrdemCompra(QWidget *aba, ContextoOrdemCompra contexto)
    : QObject(aba), m_contexto(std::move(contexto)), m_query(std::make_unique<db::Query>())
{
    // m_query owns the query and Q_OrdemCompra is only a plain pointer to it for outside use. The
    // data source needs the query and the grid needs the data source, hence the order in which
    // they are made.
    setObjectName(QStringLiteral("AbaOrdemCompra"));
    // The purchase list's own statement in its export-order mode: the
    // situation and the descriptions have one definition for both screens.
    Q_OrdemCompra = m_query.get();
    Q_OrdemCompra->setDatabaseName(QStringLiteral("Data_Base"));
    Q_OrdemCompra->sql().setLines(purchasing::sql::ordensCompra());

    auto *raiz = new QHBoxLayout(aba);
    cxgOrdemCompraTB = new ui::DbGrid(aba);
    cxgOrdemCompraTB->setObjectName(QStringLiteral("cxgOrdemCompraTB"));
    Ds_OrdemCompra = new db::DataSource(Q_OrdemCompra, this);
    Ds_OrdemCompra->setObjectName(QStringLiteral("Ds_OrdemCompra"));
    // A column with a number format is also aligned to the right, which here applies to "Frete"
    // and "Valor Total". Titles go through fromUtf8 because they hold accents, while field names
    // and formats are plain ASCII.
    auto col = [](const char *campo, const char *titulo, const char *formato = "") {
        ui::GridColumn c{QLatin1String(campo), QString::fromUtf8(titulo), QLatin1String(formato), true};
        if (*formato)
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return c;
    };
    ui::GridColumn redespacho = col("REDESPACHO", "Redespacho");
    redespacho.checkBox = true;
    cxgOrdemCompraTB->setDataSource(Ds_OrdemCompra,
                                    {col("ANO_ORDEM_COMPRA", "Ano"), col("NUMERO_ORDEM_COMPRA", "Número"),
                                     col("NUMERO_ORDEM", "Documento"), redespacho, col("DATA_EMISSAO", "Emissão"),
                                     col("USUARIO_CRIACAO", "Usuário"), col("SITUACAO_COMPRA", "Situação"),
                                     col("PREVISAO_ENTREGA", "Previsão Entrega"), col("LOCAL_ENTREGA", "Local Entrega"),
                                     col("FRETE", "Frete", "###,###,##0.00"),
                                     col("VALOR_TOTAL", "Valor Total", "###,###,##0.00")});
    cxgOrdemCompraTB->setReadOnly(true);
    // Columns count from 0 here: "Ano" is 0, "Redespacho" 3, "Usuário" 5 and "Situação" 6.
    // Inserting a column before it means changing this number too.
    cxgOrdemCompraTB->setColumnWidth(6, 170); // "Recebimento em Atraso", "Liberado Aprovação"
    raiz->addWidget(cxgOrdemCompraTB, 1);

    auto *botoes = new QVBoxLayout();
    // The click handler copies acao because it runs long after this local lambda and its
    // parameters are gone. The member pointer lets one lambda wire all three buttons.
    auto botao = [&](const char *nome, const char *texto, const char *dica, void (AbaOrdemCompra::*acao)()) {
        QToolButton *b = ui::makeSpeedButton(aba, QLatin1String(nome), QString::fromUtf8(texto), QString::fromUtf8(dica));
        connect(b, &QToolButton::clicked, this, [this, acao] { ui::guard([this, acao] { (this->*acao)(); }); });
        botoes->addWidget(b);
        return b;
    };
    b_IncluirOrdemCompra =
        botao("b_IncluirOrdemCompra", "Incluir", "Incluir Ordem Compra", &AbaOrdemCompra::b_IncluirOrdemCompraClick);
    b_AlteraOrdemCompra =
        botao("b_AlteraOrdemCompra", "Alterar", "Altera Ordem Compra", &AbaOrdemCompra::b_AlteraOrdemCompraClick);
    B_ExcluirOrdemCompra =
        botao("B_ExcluirOrdemCompra", "Excluir", "Exclui Ordem Compra", &AbaOrdemCompra::B_ExcluirOrdemCompraClick);
    botoes->addStretch(1);
    raiz->addLayout(botoes);
}

AbaOrdemCompra::~AbaOrdemCompra()
{
    // The grid is a child of the tab page, not of this object, so it lets go of the data source
    // before the query is closed and destroyed.
    cxgOrdemCompraTB->setDataSource(nullptr, {});
    m_query->close();
}

void AbaOrdemCompra::abre()
{
    // "Altera" serves only the company that makes its purchase orders here.
    b_AlteraOrdemCompra->setVisible(!m_contexto.informaOrdemCompra());
    // Asked anew on each call, because the order may have received its key since the last one.
    // Null and 0 both become -1, while a key such as 57 is used as it is.
    QVariant id = m_contexto.idOrdem();
    // An order without its key yet has no purchase orders (0 would list
    // those of every export order).
    if (id.isNull() || id.toDouble() == 0)
        id = -1;
    db::Query &q = *Q_OrdemCompra;
    q.close();
    q.paramByName(QStringLiteral("ORIGEM")).setAsString(QStringLiteral("O"));
    q.paramByName(QStringLiteral("ID_ORDEM_VENDA")).setValue(id);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(0);
    q.paramByName(QStringLiteral("DATA_INICIAL")).setAsDate(QDate());
    q.paramByName(QStringLiteral("DIA_APOS_FINAL")).setAsDate(QDate());
    q.open();
}

// Does nothing when the order is not being edited. An exception from gravaOrdem() leaves the
// calling button handler before any purchase order is touched.
void AbaOrdemCompra::salvaOrdem()
{
    // The export order's change is committed on the host's session before
    // the purchase side writes on its own connection.
    if (m_contexto.ordemEmEdicao())
        m_contexto.gravaOrdem();
}

void AbaOrdemCompra::b_IncluirOrdemCompraClick()
{
    // A disabled button sends no click, but the handler is public and can be called directly, so
    // it tests the button itself. The other two handlers do the same.
    if (!b_IncluirOrdemCompra->isEnabled())
        return;
    salvaOrdem();
    if (m_contexto.informaOrdemCompra())
        vincula();
    else
        abreCompras(Acao::Novo);
    abre();
}

void AbaOrdemCompra::b_AlteraOrdemCompraClick()
{
    if (!b_AlteraOrdemCompra->isEnabled())
        return;
    salvaOrdem();
    // With an empty list there is no row to change and the press only reads the list again. The
    // company's mode is not tested here, because abre() hides this button for a company that
    // informs its purchase orders.
    if (Q_OrdemCompra->active() && !Q_OrdemCompra->isEmpty())
        abreCompras(Acao::Altera);
    abre();
}

void AbaOrdemCompra::B_ExcluirOrdemCompraClick()
{
    if (!B_ExcluirOrdemCompra->isEnabled())
        return;
    salvaOrdem();
    if (Q_OrdemCompra->active() && !Q_OrdemCompra->isEmpty()) {
        // "Excluir" has two meanings: for a company that informs its purchase orders it only
        // removes the link and the purchase order stays; otherwise the purchase editor is asked to
        // delete it.
        if (m_contexto.informaOrdemCompra())
            desvincula();
        else
            abreCompras(Acao::Exclui);
    }
    abre();
}

void AbaOrdemCompra::abreCompras(Acao acao)
{
    // The key is copied from the tab's row now and looked up later in the other list, which has
    // rows of its own. For Acao::Novo the values are not used, so they may be null.
    const QVariant ano = Q_OrdemCompra->active() ? Q_OrdemCompra->fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).value()
                                                 : QVariant();
    const QVariant numero = Q_OrdemCompra->active()
                                ? Q_OrdemCompra->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).value()
                                : QVariant();
    const db::Database *database = db::Database::find(QStringLiteral("Data_Base"));
    if (!database)
        throw db::DbError(QStringLiteral("Banco de dados Data_Base não encontrado"));
    // The purchase lookups search on that connection (the editor binds them when made).
    const framework::PesquisaXEGarantida pesquisa;

    // A new login on the module's own connection for this press; the list
    // frees it when it is destroyed, also on error.
    auto lista = std::make_unique<purchasing::TF_OrdemCompraDireta>(
        m_contexto.dono, database->param(QStringLiteral("SERVER NAME")), database->param(QStringLiteral("USER NAME")),
        database->param(QStringLiteral("PASSWORD")), database->param(QStringLiteral("DEFAULT COMPANY")));
    // Origin, export order and company must be in place before FormShow() runs. The list is
    // destroyed before pesquisa, since locals go in reverse order, so the lookups' connection
    // outlasts the editor that uses them.
    lista->OrigemOrdemCompra = QStringLiteral("O");
    lista->IdOrdemVenda = m_contexto.idOrdem().toDouble();
    lista->vCodEmpresa = m_contexto.empresa().toInt();
    lista->FormShow();
    // The hook is optional, and calling an empty std::function would throw.
    if (listaAberta)
        listaAberta(*lista);
    purchasing::TF_OrdemCompraDiretaDetalhe &editor = *lista->F_OrdemCompraDiretaDetalhe;
    db::Query &compras = *lista->MainTable;
    // A new purchase order needs no existing row, so this case returns before the search below,
    // which would have no key to look for when the tab is empty.
    if (acao == Acao::Novo) {
        editor.NovoRegistro(compras);
        return;
    }
    // The purchase order chosen in the tab, never whichever row is current.
    if (!compras.locate(QStringLiteral("ANO_ORDEM_COMPRA;NUMERO_ORDEM_COMPRA"), {ano, numero})) {
        // Reached when the row was unlinked or removed elsewhere after the tab last read its list.
        // The handler's abre() then refreshes the tab.
        ui::showError(QStringLiteral("A ordem de compra %1/%2 não pertence mais a esta ordem de venda.")
                          .arg(ano.toString(), numero.toString()));
        return;
    }
    if (acao == Acao::Altera)
        editor.AlteraRegistro(compras);
    else
        editor.ExcluiRegistro(compras, true, 0);
}

void AbaOrdemCompra::vincula()
{
    // The search form is a shared object made elsewhere; this code uses it and does not create it.
    if (!framework::F_PesquisaGlobal5)
        throw db::DbError(QStringLiteral("Pesquisa global não criada"));
    const QVariant escolhida =
        framework::F_PesquisaGlobal5->Open(QString::fromUtf8(kOrdensSemVinculo), kColunaChave, 2, 3,
                                           framework::pgWordSearch, QString());
    if (escolhida.isNull())
        return;
    // The search gives back the text of the key column: "2024/135" splits into year 2024 and
    // number 135. A text without exactly two parts links nothing.
    const QStringList partes = escolhida.toString().split(QLatin1Char('/'));
    if (partes.size() != 2)
        return;
    const qint64 linhas = m_contexto.sessao().execute(QString::fromUtf8(kVincula),
                                                      chave(partes[0].toInt(), partes[1].toInt(), m_contexto.idOrdem()));
    // No row updated means the purchase order stopped being free between the search and this
    // statement, as kVincula changes a row only while its ID_ORDEM_VENDA is null.
    if (linhas == 0)
        ui::showError(QStringLiteral("A ordem de compra %1 já foi vinculada a outra ordem de venda.")
                          .arg(escolhida.toString()));
}

// Reads the current row, so the caller must first make sure that the query is open and not empty.
// The row count is not looked at: if the link has changed meanwhile nothing is updated, and abre()
// shows the present state.
void AbaOrdemCompra::desvincula()
{
    m_contexto.sessao().execute(QString::fromUtf8(kDesvincula),
                                chave(Q_OrdemCompra->fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).value(),
                                      Q_OrdemCompra->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).value(),
                                      m_contexto.idOrdem()));
}

} // namespace kolva::exportorders
