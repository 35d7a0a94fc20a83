/*
 * Runs the window that turns an order's ticked invoices and ticked document models into printed or
 * e-mailed documents. Two cached queries feed two grids: scrolling the invoice query reopens the
 * document query for that invoice, and the ENVIAR column of each holds the ticks. Sending walks
 * both lists, and produz picks the Word or the report path for each pair, leaving a file path in
 * NomeArquivo where the e-mail dialog needs one. The flag executando suspends the scroll handler
 * while code itself moves through the invoices. FormShow has to run before the buttons mean
 * anything, since the constructor opens no query.
 */
#include "exportorders/documents/TF_OrdemVendaExportacaoDocumentos.h"

#include "core/Kolva.h"
#include "exportorders/documents/TF_OrdemVendaExportacaoDocumentosEmail.h"
#include "framework/report/TF_Preview.h"
#include "platform/db/DataSource.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Param.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/rtl/PrivateFolder.h"
#include "platform/ui/ComponentText.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LevelGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

// The EXISTS test, unlike a join to the log, keeps one row per invoice: an invoice with three log
// rows is still listed once, with ENVIAR 0, and one with no log row gets ENVIAR 1 and so starts
// ticked.
const char *const kInvoices =
    "/*PROG# 7521*/ SELECT I.ID_INVOICE, I.NUMERO_INVOICE, "
    "CASE WHEN EXISTS (SELECT 1 FROM KOLVA_VEN.LOG_IMPRESSAO_DOC_INVOICE L WHERE L.ID_INVOICE = I.ID_INVOICE) "
    "THEN 0 ELSE 1 END AS ENVIAR "
    "FROM KOLVA_VEN.INVOICE I WHERE I.ID_ORDEM_VENDA = :ID_ORDEM_VENDA ORDER BY I.ID_INVOICE";

// The order's models of folders whose document group has users, with the
// invoice's print log (the log names the invoice, not the model).
const char *const kDocumentos =
    "/*PROG# 7521*/ SELECT P.ID_GRUPO_DOCUMENTO_PASTA, P.DESCRICAO AS PASTA, I.ID_INVOICE, M.DESCRICAO, "
    "MAX(L.DATA_IMPRESSAO) AS ENVIO, L.USUARIO, "
    "CASE L.FORMA_ENVIO WHEN 'E' THEN 'E-mail' WHEN 'I' THEN 'Impresso' END AS DESCRICAO_FORMA_ENVIO, "
    "L.FORMA_ENVIO, CASE WHEN COUNT(L.ID_LOG_IMPRESSAO_DOC_INVOICE) > 0 THEN 0 ELSE 1 END AS ENVIAR, "
    "M.ID_MODELO_DOCUMENTO, M.TIPO "
    "FROM KOLVA_VEN.ORDEM_VENDA_DOCUMENTO D "
    "JOIN KOLVA.MODELO_DOCUMENTO M ON M.ID_MODELO_DOCUMENTO = D.ID_MODELO_DOCUMENTO "
    "JOIN KOLVA.GRUPO_DOCUMENTO_PASTA P ON P.ID_GRUPO_DOCUMENTO_PASTA = M.ID_GRUPO_DOCUMENTO_PASTA "
    "JOIN KOLVA_VEN.INVOICE I ON I.ID_INVOICE = :ID_INVOICE "
    "LEFT JOIN KOLVA_VEN.LOG_IMPRESSAO_DOC_INVOICE L ON L.ID_INVOICE = I.ID_INVOICE "
    "WHERE D.ID_ORDEM_VENDA = :ID_ORDEM_VENDA "
    "AND EXISTS (SELECT 1 FROM KOLVA.GRUPO_DOCUMENTO_USUARIO U WHERE U.ID_GRUPO_DOCUMENTO = P.ID_GRUPO_DOCUMENTO) "
    "GROUP BY P.ID_GRUPO_DOCUMENTO_PASTA, P.DESCRICAO, I.ID_INVOICE, M.DESCRICAO, L.USUARIO, L.FORMA_ENVIO, "
    "M.ID_MODELO_DOCUMENTO, M.TIPO "
    "ORDER BY P.DESCRICAO, P.ID_GRUPO_DOCUMENTO_PASTA, M.DESCRICAO";

// Builds a query that is still closed; its parameters are set by FormShow and abreDocumentos just
// before each opening. The text goes through fromUtf8, so the SQL constants must stay UTF-8.
std::unique_ptr<db::Query> consulta(const char *sql)
{
    auto q = std::make_unique<db::Query>();
    q->setDatabaseName(QStringLiteral("Data_Base"));
    q->sql().setText(QString::fromUtf8(sql));
    q->setCachedUpdates(true); // the ticks are the person's choice here, never written
    return q;
}

// Reads the current row only, so the caller must have the query open and placed on a row.
bool marcado(db::Query &q)
{
    return q.fieldByName(QStringLiteral("ENVIAR")).asInteger() == 1;
}

} // namespace

TF_OrdemVendaExportacaoDocumentos::TF_OrdemVendaExportacaoDocumentos(const QVariant &idOrdemVenda,
                                                                     const QVariant &codigoEmpresa, QWidget *parent)
    : TF_Single_Form5(parent), m_ordem(idOrdemVenda), m_empresa(codigoEmpresa), m_invoices(consulta(kInvoices)),
      m_documentos(consulta(kDocumentos))
{
    setObjectName(QStringLiteral("F_OrdemVendaExportacaoDocumentos"));
    setWindowTitle(QStringLiteral("Enviar Documentos"));
    // Q_Invoices and Q_Documentos are plain pointers to what m_invoices and m_documentos own; they
    // must not be deleted or kept beyond this window.
    Q_Invoices = m_invoices.get();
    Q_Documentos = m_documentos.get();
    // The latest log date is an expression: shown as a date and time.
    Q_Documentos->addField(QStringLiteral("ENVIO"), db::FieldType::DateTime);

    B_Enviar = ui::makeSpeedButton(this, QStringLiteral("B_Enviar"), QStringLiteral("&Enviar"),
                                   QStringLiteral("Enviar os documentos marcados"));
    B_SelecionaTodos = ui::makeSpeedButton(this, QStringLiteral("B_SelecionaTodos"), QStringLiteral("&Selecionar Todos"),
                                           QStringLiteral("Marcar todos"));
    addToolButton(B_Enviar);
    addToolButton(B_SelecionaTodos, B_Enviar);
    connect(B_Enviar, &QToolButton::clicked, this, [this] { ui::guard([this] { B_EnviarClick(); }); });
    connect(B_SelecionaTodos, &QToolButton::clicked, this, [this] { ui::guard([this] { B_SelecionaTodosClick(); }); });

    auto *raiz = new QVBoxLayout(clientArea());
    auto *destino = new QHBoxLayout();
    destino->addWidget(new QLabel(QStringLiteral("Destino"), clientArea()));
    ComboBox1 = new QComboBox(clientArea());
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The captions matter to the code: paraEmail compares the text "E-mail", and FormShow selects
    // index 0, the printer, as the starting destination.
    ComboBox1->addItems({QStringLiteral("Impressora"), QStringLiteral("E-mail")});
    // Connected after the items are added, because adding the first item to an empty QComboBox
    // moves its index from -1 to 0 and would already fire the handler.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ui::guard([this] { ComboBox1Change(); }); });
    destino->addWidget(ComboBox1);
    destino->addStretch(1);
    raiz->addLayout(destino);

    auto *listas = new QHBoxLayout();
    // Makes a titled group with its own layout, which the grids below reach through layout(). The
    // weight is the stretch factor: with 1 for the invoices and 3 for the documents, the documents
    // get about three quarters of the width.
    auto grupo = [this, listas](const QString &titulo, int peso) {
        auto *g = new QGroupBox(titulo, clientArea());
        new QVBoxLayout(g);
        listas->addWidget(g, peso);
        return g;
    };
    auto tique = [] {
        ui::GridColumn c{QStringLiteral("ENVIAR"), QStringLiteral("Enviar")};
        c.checkBox = true;
        c.postAtOnce = true;
        c.width = 55;
        return c;
    };
    auto somenteLeitura = [](const char *campo, const char *titulo, int largura) {
        ui::GridColumn c{QLatin1String(campo), QString::fromUtf8(titulo)};
        c.readOnly = true;
        c.width = largura;
        return c;
    };
    QGroupBox *gInvoices = grupo(QStringLiteral("Invoices"), 1);
    cxGrid1 = new ui::DbGrid(gInvoices, ui::DbGrid::Kind::Library);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setDataSource(new db::DataSource(Q_Invoices, cxGrid1), {somenteLeitura("NUMERO_INVOICE", "Número", 140), tique()});
    gInvoices->layout()->addWidget(cxGrid1);
    QGroupBox *gDocumentos = grupo(QStringLiteral("Documentos"), 3);
    // The documents grouped by their folder.
    cxGrid2 = new ui::LevelGrid(gDocumentos);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setLevels({{.source = new db::DataSource(Q_Documentos, cxGrid2),
                         .columns = {somenteLeitura("DESCRICAO", "Descrição", 210), somenteLeitura("ENVIO", "Envio", 130),
                                     somenteLeitura("USUARIO", "Usuário", 70),
                                     somenteLeitura("DESCRICAO_FORMA_ENVIO", "Forma", 65), tique()}}});
    cxGrid2->setGroupBy({QStringLiteral("PASTA")}, {QStringLiteral("Pasta")});
    gDocumentos->layout()->addWidget(cxGrid2);
    raiz->addLayout(listas, 1);
    // These strings are keys for B_SelecionaTodosClick and differ from the grids' object names.
    // Grid stays empty until a first click, which that method treats as the document list.
    connect(cxGrid1, &QAbstractItemView::clicked, this, [this] { Grid = QStringLiteral("cxGrid1DBTableView1"); });
    connect(cxGrid2->view(), &QAbstractItemView::clicked, this, [this] { Grid = QStringLiteral("cxGrid2DBTableView1"); });

    // Moving in the invoice list shows that invoice's documents, except
    // while a run goes through the invoices.
    Q_Invoices->afterScroll = [this](db::DataSet &) {
        if (!executando)
            abreDocumentos();
    };
    resize(1040, 520);
}

// The order matters. The scroll handler goes first, as it captures this window and would reopen
// documents. The grids let go of their sources next, because child widgets are deleted by the
// QWidget destructor, after the members that own the queries are gone. The report is dropped
// before m_dados, which it was built on.
TF_OrdemVendaExportacaoDocumentos::~TF_OrdemVendaExportacaoDocumentos()
{
    Q_Invoices->afterScroll = nullptr;
    cxGrid1->setDataSource(nullptr, {});
    cxGrid2->setLevels({});
    CurrentReport.reset();
    m_dados.destroi();
    Q_Documentos->close();
    Q_Invoices->close();
}

// Read from the combo at each call rather than stored, so produz and the two production methods
// must all see the same destination for one document.
bool TF_OrdemVendaExportacaoDocumentos::paraEmail() const
{
    return ComboBox1->currentText() == QLatin1String("E-mail");
}

void TF_OrdemVendaExportacaoDocumentos::FormShow()
{
    TF_Single_Form5::FormShow();
    executando = true; // the first invoice's documents are opened once, below
    Q_Invoices->close();
    Q_Invoices->paramByName(QStringLiteral("ID_ORDEM_VENDA")).setValue(m_ordem);
    Q_Invoices->open();
    executando = false;
    abreDocumentos();
    // Setting index 0 when it is already 0 emits no signal, so the buttons are updated by the
    // explicit call after it and not through ComboBox1Change.
    ComboBox1->setCurrentIndex(0);
    habilitaBotoes();
}

// Reloads the models for the current invoice. Closing the query drops the cached ticks, so choices
// made in the document list do not survive a move to another invoice: ENVIAR comes back as the log
// gives it.
void TF_OrdemVendaExportacaoDocumentos::abreDocumentos()
{
    Q_Documentos->close();
    Q_Documentos->paramByName(QStringLiteral("ID_ORDEM_VENDA")).setValue(m_ordem);
    // With no invoices the parameter is null, and since a comparison with null matches no row in
    // SQL, the inner join to INVOICE returns an empty list and the buttons end up disabled.
    Q_Documentos->paramByName(QStringLiteral("ID_INVOICE"))
        .setValue(Q_Invoices->isEmpty() ? QVariant() : Q_Invoices->fieldByName(QStringLiteral("ID_INVOICE")).value());
    Q_Documentos->open();
    // Every folder open: the documents are there to be ticked.
    cxGrid2->expandAll();
}

void TF_OrdemVendaExportacaoDocumentos::habilitaBotoes()
{
    // Both lists need a row: an order with invoices but no listed model leaves the buttons
    // disabled, as does the opposite case.
    const bool pode = Q_Invoices->active() && !Q_Invoices->isEmpty() && Q_Documentos->active() && !Q_Documentos->isEmpty();
    B_Enviar->setEnabled(pode);
    B_SelecionaTodos->setEnabled(pode);
}

void TF_OrdemVendaExportacaoDocumentos::ComboBox1Change()
{
    habilitaBotoes();
}

void TF_OrdemVendaExportacaoDocumentos::B_SelecionaTodosClick()
{
    if (!B_SelecionaTodos->isEnabled())
        return;
    // When the invoice list is walked, each step would otherwise fire afterScroll and reopen the
    // document query.
    executando = true;
    // Only the exact key of the invoice grid selects the invoices; another value, the initial
    // empty one included, selects the documents.
    db::Query &lista = Grid == QLatin1String("cxGrid1DBTableView1") ? *Q_Invoices : *Q_Documentos;
    for (lista.first(); !lista.eof(); lista.next()) {
        lista.edit();
        lista.fieldByName(QStringLiteral("ENVIAR")).setAsInteger(1);
        lista.post();
    }
    lista.first();
    executando = false;
}

// The document list is not reloaded between invoices, so the rows ticked on screen apply to each
// ticked invoice: two invoices and three documents give six calls of produz. A failure in one call
// ends the run there and is passed on to the caller.
void TF_OrdemVendaExportacaoDocumentos::B_EnviarClick()
{
    if (!B_Enviar->isEnabled())
        return;
    // A tick may still sit in a row under edit; posting it first makes marcado see it before the
    // loops move off that row.
    for (db::Query *q : {Q_Invoices, Q_Documentos})
        if (q->state() != db::DataSetState::Browse)
            q->post();
    executando = true;
    try {
        for (Q_Invoices->first(); !Q_Invoices->eof(); Q_Invoices->next()) {
            if (!marcado(*Q_Invoices))
                continue;
            // Taken from the invoice row being walked, because the ID_INVOICE column of
            // Q_Documentos keeps the invoice that list was opened for during the whole run.
            const QVariant idInvoice = Q_Invoices->fieldByName(QStringLiteral("ID_INVOICE")).value();
            for (Q_Documentos->first(); !Q_Documentos->eof(); Q_Documentos->next())
                if (marcado(*Q_Documentos))
                    produz(idInvoice);
        }
    } catch (...) {
        // The flag must be cleared on failure too, or scrolling the invoices would no longer
        // refresh the documents.
        executando = false;
        throw;
    }
    executando = false;
    // The lists again, with the new log rows.
    executando = true;
    // Reopening recomputes the ticks from the log: a printed invoice comes back unticked, while
    // one that was only e-mailed has no new row and keeps the state its log gives. The flag holds
    // back the scroll handler so that the documents are opened once, by the call below.
    Q_Invoices->close();
    Q_Invoices->open();
    executando = false;
    abreDocumentos();
    habilitaBotoes();
}

// Works on the current row of Q_Documentos. TIPO "D" takes the Word path and other values the
// report path. Delivery comes second because the e-mail needs the path in NomeArquivo, and an
// exception during production leaves no log row for that document.
void TF_OrdemVendaExportacaoDocumentos::produz(const QVariant &idInvoice)
{
    if (Q_Documentos->fieldByName(QStringLiteral("TIPO")).asString() == QLatin1String("D"))
        GeraDocumentoWord(idInvoice);
    else
        ImprimeRelatorioModelo(idInvoice);
    if (paraEmail())
        enviaPorEmail();
    else
        GravaLogImpressao(QStringLiteral("I"), idInvoice);
}

void TF_OrdemVendaExportacaoDocumentos::enviaPorEmail()
{
    // A null mailSender is allowed here: the dialog then creates its own sender. The dialog reads
    // arquivo only when sending, so setting it before showModal is enough.
    TF_OrdemVendaExportacaoDocumentosEmail email(m_empresa, mailSender, this);
    email.arquivo = NomeArquivo;
    ui::interaction().showModal(email);
}

void TF_OrdemVendaExportacaoDocumentos::GeraDocumentoWord(const QVariant &idInvoice)
{
    // The free function geraDocumentoWord, which differs from this method only in its first
    // letter, makes the file and returns its path.
    NomeArquivo = geraDocumentoWord(Q_Documentos->fieldByName(QStringLiteral("ID_MODELO_DOCUMENTO")).value(), idInvoice);
    // The word processor runs on its own; this window stays responsive.
    if (!paraEmail())
        ui::interaction().openInSystem(NomeArquivo);
}

// Loads the model of the current document row. The old report is dropped before its data is
// destroyed, and the new data must exist before montaRelatorio builds a report on it. If building
// fails, CurrentReport stays null and the error is raised again with the model's description, so
// that the person knows which document stopped the run.
void TF_OrdemVendaExportacaoDocumentos::LoadReport()
{
    const QVariant id = Q_Documentos->fieldByName(QStringLiteral("ID_MODELO_DOCUMENTO")).value();
    const QString descricao = Q_Documentos->fieldByName(QStringLiteral("DESCRICAO")).asString();
    CurrentReport.reset();
    m_dados.destroi();
    db::Params p;
    p.add(QStringLiteral("ID")).setValue(id);
    const QByteArray layout = core::sessaoDataBase()
                                  .scalar(QStringLiteral("/*PROG# 7521*/ SELECT MODELO FROM KOLVA.MODELO_DOCUMENTO "
                                                         "WHERE ID_MODELO_DOCUMENTO = :ID"),
                                          p)
                                  .toByteArray();
    CurrentReportID = id;
    m_dados.cria(id, descricao);
    try {
        CurrentReport = montaRelatorio(layout, m_dados);
    } catch (const std::runtime_error &e) {
        throw db::DbError(QStringLiteral("Modelo \"%1\": %2").arg(descricao, QString::fromUtf8(e.what())));
    }
}

// The report is loaded again for each invoice, even for the same model. Parameters are assigned
// after loading, since LoadReport recreates m_dados, and before the report is prepared or shown.
// The callback resolves a name to the text of a component of this window.
void TF_OrdemVendaExportacaoDocumentos::ImprimeRelatorioModelo(const QVariant &idInvoice)
{
    LoadReport();
    m_dados.atribuiParametros(idInvoice, [this](const QString &nome) { return ui::componentText(this, nome); });
    if (paraEmail()) {
        // The name is the same for each report, so the file has to be used before the next one is
        // written; produz does this by running the modal e-mail dialog straight after.
        NomeArquivo = rtl::PrivateFolder::filePath(QStringLiteral("relatorio.pdf"));
        report::writePdf(CurrentReport->prepare(), NomeArquivo);
        return;
    }
    framework::TF_Preview viewer(this);
    viewer.Execute(*CurrentReport);
}

// A row carries the invoice but no model, so three documents printed for one invoice give three
// rows, and a single row is enough to untick that invoice and each model listed for it.
void TF_OrdemVendaExportacaoDocumentos::GravaLogImpressao(const QString &forma, const QVariant &idInvoice)
{
    db::Session &s = core::sessaoDataBase();
    db::Params p;
    p.add(QStringLiteral("ID")).setAsInteger(s.nextValue(QStringLiteral("KOLVA_VEN.SQ_LOG_IMPRESSAO_DOC_INVOICE")));
    p.add(QStringLiteral("ID_INVOICE")).setValue(idInvoice);
    p.add(QStringLiteral("USUARIO")).setAsString(core::BuscaUsuarioBanco(s).trimmed());
    // Date and user come from the database rather than from this computer, so rows written from
    // different machines share one clock.
    p.add(QStringLiteral("DATA")).setAsDateTime(core::BuscaDataHoraServidor(s));
    p.add(QStringLiteral("FORMA")).setAsString(forma);
    s.execute(QStringLiteral("INSERT INTO KOLVA_VEN.LOG_IMPRESSAO_DOC_INVOICE (ID_LOG_IMPRESSAO_DOC_INVOICE, ID_INVOICE, "
                             "USUARIO, DATA_IMPRESSAO, FORMA_ENVIO) VALUES (:ID, :ID_INVOICE, :USUARIO, :DATA, :FORMA)"),
              p);
}

} // namespace kolva::exportorders
