/*
 * Shows an order's counter-marks with their items and lets them be added, altered and deleted. One
 * joined query feeds the grid and also the dialog, which works on the same dataset. The
 * counter-mark row is written by the update statements, while its item rows go through the
 * dialog's OnCommit. The three buttons first run verificaProducao, which throws to stop them, and
 * read the query again after the dialog, because the joined and calculated columns come from the
 * database. The order is taken from the context's MainTable, which must stand on its row.
 */
#include "exportorders/items/AbaContraMarca.h"

#include "core/Kolva.h"
#include "exportorders/items/TF_OrdemVendaExportacaoDetalheContraMarca.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/UpdateSql.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LevelGrid.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

// The object is a child of the page and goes with it, while the dialog is given dono as its
// parent. The context is kept by reference, so it must outlive this object.
AbaContraMarca::AbaContraMarca(QWidget *pagina, QTabWidget *abas, ContextoOrdemVenda &contexto, QWidget *dono)
    : QObject(pagina), m_contexto(contexto)
{
    m_contraMarca = std::make_unique<db::Query>();
    Q_ContraMarca = m_contraMarca.get();
    Q_ContraMarca->setDatabaseName(QStringLiteral("Data_Base"));
    // The outer joins keep a counter-mark without items as one row with empty item columns; with
    // three items it appears on three rows. By weight, a quantity of 500 at 20 net per piece gives
    // volume 500 / 20 = 25 and weight 500; by unit, a quantity of 25 gives volume 25 and weight 25
    // * 20 = 500. A filled QUANTIDADE_PECAS takes the place of the calculated volume. NULLIF turns
    // a net weight of zero into an empty volume instead of a division by zero.
    Q_ContraMarca->sql()
        << QStringLiteral("SELECT M.ID_ORDEM_VENDA_CONTRA_MARCA, M.ID_ORDEM_VENDA, M.CONTRA_MARCA,")
        << QStringLiteral("  M.QUANTIDADE_MAXIMA_VOLUME, M.QUANTIDADE_MAXIMA_PESO, P.CODIGO_PRODUTO, P.DESCRICAO AS DESCRICAO_PRODUTO,")
        << QStringLiteral("  CASE WHEN I.ID_ORDEM_VENDA_ITEM IS NULL THEN NULL WHEN I.TIPO_UNIDADE = 'P' THEN 'Peso' ELSE 'Unidade' END "
                          "AS DESC_TIPO_UNIDADE,")
        << QStringLiteral("  ROUND(COALESCE(I.QUANTIDADE_PECAS, CASE WHEN I.TIPO_UNIDADE = 'P' "
                          "THEN CI.QUANTIDADE / NULLIF(P.PESO_LIQUIDO, 0) ELSE CI.QUANTIDADE END), 0) AS VOLUME,")
        << QStringLiteral("  CASE WHEN I.TIPO_UNIDADE = 'P' THEN CI.QUANTIDADE ELSE CI.QUANTIDADE * P.PESO_LIQUIDO END AS PESO,")
        << QStringLiteral("  M.ID_ORDEM_VENDA_CONTRA_MARCA || ' - ' || M.CONTRA_MARCA AS DESC_CONTRA_MARCA, CI.ID_OV_CONTRA_MARCA_ITEM")
        << QStringLiteral("FROM KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA M")
        << QStringLiteral("LEFT JOIN KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM CI ON CI.ID_ORDEM_VENDA_CONTRA_MARCA = M.ID_ORDEM_VENDA_CONTRA_MARCA")
        << QStringLiteral("LEFT JOIN KOLVA_VEN.ORDEM_VENDA_ITEM I ON I.ID_ORDEM_VENDA_ITEM = CI.ID_ORDEM_VENDA_ITEM")
        << QStringLiteral("LEFT JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO")
        << QStringLiteral("WHERE M.ID_ORDEM_VENDA = :id_ordem_venda")
        << QStringLiteral("ORDER BY M.ID_ORDEM_VENDA_CONTRA_MARCA, P.CODIGO_PRODUTO, CI.ID_OV_CONTRA_MARCA_ITEM");
    m_upd = std::make_unique<db::UpdateSql>();
    upd_ContraMarca = m_upd.get();
    // The query is a join, so writing needs statements of its own. They touch the counter-mark's
    // table alone; product, volume and weight are display columns and are not saved from here.
    upd_ContraMarca->insertSql()
        << QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA (ID_ORDEM_VENDA_CONTRA_MARCA, ID_ORDEM_VENDA, "
                          "CONTRA_MARCA, QUANTIDADE_MAXIMA_VOLUME, QUANTIDADE_MAXIMA_PESO)")
        << QStringLiteral("VALUES (:ID_ORDEM_VENDA_CONTRA_MARCA, :ID_ORDEM_VENDA, :CONTRA_MARCA, :QUANTIDADE_MAXIMA_VOLUME, "
                          ":QUANTIDADE_MAXIMA_PESO)");
    // The OLD_ parameter carries the key as it was read, so the row is found by its stored key and
    // not by an edited value.
    upd_ContraMarca->modifySql()
        << QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA SET ID_ORDEM_VENDA = :ID_ORDEM_VENDA, "
                          "CONTRA_MARCA = :CONTRA_MARCA, QUANTIDADE_MAXIMA_VOLUME = :QUANTIDADE_MAXIMA_VOLUME, "
                          "QUANTIDADE_MAXIMA_PESO = :QUANTIDADE_MAXIMA_PESO")
        << QStringLiteral("WHERE ID_ORDEM_VENDA_CONTRA_MARCA = :OLD_ID_ORDEM_VENDA_CONTRA_MARCA");
    upd_ContraMarca->deleteSql() << QStringLiteral(
        "DELETE FROM KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA WHERE ID_ORDEM_VENDA_CONTRA_MARCA = :OLD_ID_ORDEM_VENDA_CONTRA_MARCA");
    Q_ContraMarca->setUpdateObject(upd_ContraMarca);
    // A post is held in memory until the updates are applied, which lets the counter-mark and its
    // items be written together.
    Q_ContraMarca->setCachedUpdates(true);
    Q_ContraMarca->afterInsert = [this](db::DataSet &) { novaContraMarca(); };
    // Set at each opening, when the fields of the result are there to receive a format.
    Q_ContraMarca->afterOpen = [this](db::DataSet &d) {
        d.fieldByName(QStringLiteral("VOLUME")).setDisplayFormat(QStringLiteral(",0"));
        d.fieldByName(QStringLiteral("PESO")).setDisplayFormat(QStringLiteral(",0.00"));
    };
    dsContraMarca = new db::DataSource(Q_ContraMarca, this);
    dsContraMarca->setObjectName(QStringLiteral("dsContraMarca"));

    auto *raiz = new QVBoxLayout(pagina);
    auto *botoes = new QHBoxLayout();
    auto botao = [pagina, botoes](const char *nome, const char *texto, const char *dica) {
        QToolButton *b = ui::makeSpeedButton(pagina, QLatin1String(nome), QString::fromUtf8(texto), QString::fromUtf8(dica));
        botoes->addWidget(b);
        return b;
    };
    AddContraMarca = botao("AddContraMarca", "Adicionar", "Adicionar Documento");
    AltContraMarca = botao("AltContraMarca", "Alterar", "Alterar Documento");
    ExclContraMarca = botao("ExclContraMarca", "Excluir", "Excluir Documento");
    botoes->addStretch();
    raiz->addLayout(botoes);
    // Grouped by the counter-mark (not a column); each group's footer, shown
    // open or closed, and the grid's footer sum the volume and the weight.
    grdContraMarca = new ui::LevelGrid(pagina);
    grdContraMarca->setObjectName(QStringLiteral("grdContraMarca"));
    ui::GridColumn produto{QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("Produto")};
    ui::GridColumn descricao{QStringLiteral("DESCRICAO_PRODUTO"), QStringLiteral("Descrição")};
    ui::GridColumn tipo{QStringLiteral("DESC_TIPO_UNIDADE"), QStringLiteral("Tipo")};
    ui::GridColumn volume{QStringLiteral("VOLUME"), QStringLiteral("Volume"), QStringLiteral(",0")};
    volume.footer = ui::GridColumn::Footer::Sum;
    volume.footerFormat = QStringLiteral("#,###,##0");
    ui::GridColumn peso{QStringLiteral("PESO"), QStringLiteral("Peso Líquido/Caixas"), QStringLiteral(",0.00")};
    peso.footer = ui::GridColumn::Footer::Sum;
    peso.footerFormat = QStringLiteral("#,###,##0.00");
    volume.alignment = peso.alignment = Qt::AlignRight | Qt::AlignVCenter;
    produto.width = volume.width = 90;
    descricao.width = 280;
    tipo.width = 70;
    peso.width = 140;
    // The key is the item's, because the counter-mark's id repeats on the rows of its items. The
    // grid is read-only; changes go through the dialog.
    grdContraMarca->setLevels({{.source = dsContraMarca,
                                .columns = {produto, descricao, tipo, volume, peso},
                                .keyField = QStringLiteral("ID_OV_CONTRA_MARCA_ITEM"),
                                .readOnly = true}});
    // The grouping text starts with the id, so two counter-marks with the same name stay apart, as
    // in "12 - A" and "15 - A".
    grdContraMarca->setGroupBy({QStringLiteral("DESC_CONTRA_MARCA")}, {QStringLiteral("Contra Marca")});
    grdContraMarca->setGroupSummaries({}, {QStringLiteral("VOLUME"), QStringLiteral("PESO")}, ui::GroupFooters::Always);
    grdContraMarca->setBands({{QStringLiteral("Quantidade"),
                               {QStringLiteral("DESC_TIPO_UNIDADE"), QStringLiteral("VOLUME"), QStringLiteral("PESO")}}});
    raiz->addWidget(grdContraMarca, 1);

    dialogo = new TF_OrdemVendaExportacaoDetalheContraMarca(contexto, dsContraMarca, dono);
    // The dialog's save: the checks before the counter-mark posts, the item
    // rows written in the same transaction; a delete takes the items along.
    Q_ContraMarca->beforePost = [this](db::DataSet &) {
        // The item checks concern what the dialog shows, so a post made while it is hidden skips
        // them.
        if (dialogo->isVisible())
            dialogo->validaItens();
    };
    dialogo->OnCommit = [this](bool exclusao) {
        // For a new or altered counter-mark the dialog writes its items and nothing else is
        // needed; the statement below serves deletions.
        if (!exclusao) {
            dialogo->gravaItens();
            return;
        }
        db::Params p;
        // The id comes from m_excluida and not from the dataset, whose current row may no longer
        // be the deleted counter-mark at this point.
        p.add(QStringLiteral("ID")).setValue(m_excluida);
        core::sessaoDataBase().execute(
            QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM WHERE ID_ORDEM_VENDA_CONTRA_MARCA = :ID"), p);
    };

    // Connects a button to a method of this class. What the method throws, such as the SilentAbort
    // of verificaProducao, goes to ui::guard first and not straight into Qt's signal delivery.
    auto liga = [this](QToolButton *b, void (AbaContraMarca::*h)()) {
        connect(b, &QToolButton::clicked, this, [this, h] { ui::guard([&] { (this->*h)(); }); });
    };
    liga(AddContraMarca, &AbaContraMarca::AddContraMarcaClick);
    liga(AltContraMarca, &AbaContraMarca::AltContraMarcaClick);
    liga(ExclContraMarca, &AbaContraMarca::ExclContraMarcaClick);
    // A double click on a counter-mark's row alters it.
    connect(grdContraMarca->view(), &QAbstractItemView::doubleClicked, this, [this] {
        // Goes through the button instead of calling the method, so a disabled button also blocks
        // the double click.
        if (grdContraMarca->focusedLevel() == 0)
            AltContraMarca->click();
    });
    // Loaded each time the tab is shown.
    connect(abas, &QTabWidget::currentChanged, this, [this, abas, pagina] {
        // The signal comes for a change to whichever tab, so the query runs just when this page is
        // the one now shown.
        if (abas->currentWidget() == pagina)
            ui::guard([this] { abre(); });
    });
}

// The hooks capture this object. They are removed before the close, so nothing the dataset does
// while it is being taken down can call back into it.
AbaContraMarca::~AbaContraMarca()
{
    Q_ContraMarca->beforePost = nullptr;
    Q_ContraMarca->afterInsert = nullptr;
    Q_ContraMarca->afterOpen = nullptr;
    Q_ContraMarca->close();
}

// Closing first makes the open run the query again even when the order is the same, which is how
// changes made in the dialog reach the grid.
void AbaContraMarca::abre()
{
    Q_ContraMarca->close();
    Q_ContraMarca->paramByName(QStringLiteral("id_ordem_venda"))
        .setValue(m_contexto.MainTable->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).value());
    Q_ContraMarca->open();
}

// Runs after each insert into the dataset. The key is drawn from the sequence now, not at the
// save, so item rows can refer to it before the counter-mark is stored; an abandoned insert leaves
// a gap in the numbers. The maximum volume and weight start with the order's values, and the
// order's id ties the row to it.
void AbaContraMarca::novaContraMarca()
{
    auto ordem = [this](const char *c) { return m_contexto.MainTable->fieldByName(QLatin1String(c)).value(); };
    auto campo = [this](const char *c) -> db::Field & { return Q_ContraMarca->fieldByName(QLatin1String(c)); };
    campo("ID_ORDEM_VENDA_CONTRA_MARCA")
        .setAsFloat(core::ProximoSequencial(core::sessaoDataBase(), QStringLiteral("KOLVA_VEN.SQ_ORDEM_VENDA_CONTRA_MARCA")));
    campo("QUANTIDADE_MAXIMA_VOLUME").setValue(ordem("QUANTIDADE_MAXIMA_VOLUME"));
    campo("QUANTIDADE_MAXIMA_PESO").setValue(ordem("QUANTIDADE_MAXIMA_PESO"));
    campo("ID_ORDEM_VENDA").setValue(ordem("ID_ORDEM_VENDA"));
}

void AbaContraMarca::preparaOrdem()
{
    m_contexto.passaRegrasDaOrdem();
}

// Stops the caller when the order has production entries. The query asks for one row at most, as
// their existence is enough, and gives null when there is none. Otherwise the message is shown and
// the exception leaves the calling click method, so the steps after the call do not run; it must
// therefore come before the dialog opens.
void AbaContraMarca::verificaProducao(const QString &mensagem)
{
    db::Params p;
    p.add(QStringLiteral("OV")).setValue(m_contexto.MainTable->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).value());
    const QVariant produzido = core::sessaoDataBase().scalar(
        QStringLiteral("/*PRG #8214*/ SELECT 1 FROM KOLVA_PCP.ITEM_TABELA_PCP T JOIN KOLVA_PCP.LOTE_ENTRADA L "
                       "ON L.ID_TABELA_PCP = T.ID_TABELA_PCP AND L.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO "
                       "WHERE T.ID_ORDEM_VENDA = :OV LIMIT 1"),
        p);
    if (!produzido.isNull()) {
        ui::showError(mensagem);
        throw rtl::SilentAbort();
    }
}

void AbaContraMarca::AddContraMarcaClick()
{
    preparaOrdem();
    // The callback is optional, and calling an empty std::function would throw.
    if (carregaProdutos)
        carregaProdutos();
    verificaProducao(QStringLiteral("Atenção! Ordem de Venda possui itens produzidos! "));
    // The dialog inserts into this dataset, so it has to be open; it can still be closed if the
    // tab has not loaded it.
    if (!Q_ContraMarca->active())
        abre();
    dialogo->NovoRegistro(*Q_ContraMarca);
    // Read again whether the dialog saved or was cancelled. Reopening rebuilds the groups, hence
    // the expansion afterwards.
    abre();
    grdContraMarca->expandAll();
}

void AbaContraMarca::AltContraMarcaClick()
{
    preparaOrdem();
    if (carregaProdutos)
        carregaProdutos();
    verificaProducao(QStringLiteral("Atenção! Ordem de Venda possui itens produzidos! "));
    // Without a counter-mark there is nothing to alter and the click ends silently. This comes
    // after the production check, so its message can appear even on an empty list.
    if (!Q_ContraMarca->active() || Q_ContraMarca->isEmpty())
        return;
    dialogo->AlteraRegistro(*Q_ContraMarca);
    abre();
    grdContraMarca->expandAll();
}

void AbaContraMarca::ExclContraMarcaClick()
{
    verificaProducao(QStringLiteral("Atenção! Ordem de Venda, possui itens produzidos! "));
    if (!Q_ContraMarca->active() || Q_ContraMarca->isEmpty())
        return;
    // Remembered before the deletion starts, because OnCommit needs the id to remove the items and
    // runs from within ExcluiRegistro. Setting it later would delete the items of the previously
    // remembered counter-mark, or none.
    m_excluida = Q_ContraMarca->fieldByName(QStringLiteral("ID_ORDEM_VENDA_CONTRA_MARCA")).value();
    dialogo->ExcluiRegistro(*Q_ContraMarca, true, 0);
    abre();
}

} // namespace kolva::exportorders
