/*
 * Shows a failure to the user, either as a translated message or, when its text mentions
 * CTB_ONLINE, as a printable list of accounting inconsistencies. Translate picks the path. The
 * message path asks the database for a friendlier text and falls back to the original one; the
 * list path has the inconsistencies recorded, shows them in a modal grid and then clears them,
 * going back to the message path if the list was empty. The list form shares one query between its
 * grid and its report, so printing has to put the grid's row back afterwards.
 */
#include "framework/Erro.h"

#include "core/Kolva.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataset.h"
#include "platform/report/Units.h"
#include "platform/report/ui/ReportPrinter.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/KeyNavigator.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::framework {

namespace {

const QString kDataBase = QStringLiteral("Data_Base");
const QString kInconsistencia = QStringLiteral("KOLVA_FIS.INCONSISTENCIA_CONTABILIZACAO");

// Lets the report engine walk a query of the data layer.
class QueryPipeline : public report::ReportDataset {
public:
    // Keeps a reference and owns nothing, so the dataset has to outlive the pipeline and the
    // report that reads through it.
    explicit QueryPipeline(db::DataSet &dataSet) : m_dataSet(dataSet) {}
    void first() override { m_dataSet.first(); }
    void next() override { m_dataSet.next(); }
    // An empty dataset counts as finished from the start, so the report's walk finds no row to
    // print.
    bool eof() const override { return m_dataSet.eof() || m_dataSet.isEmpty(); }
    QStringList fieldNames() const override { return m_dataSet.fieldNames(); }
    QVariant value(const QString &field) const override
    {
        // A misspelt field name in the report layout raises an error instead of printing a blank;
        // a null value or an empty dataset gives an invalid QVariant.
        db::Field *f = m_dataSet.findField(field);
        if (!f)
            throw std::invalid_argument("campo inexistente: " + field.toStdString());
        if (m_dataSet.isEmpty() || f->isNull())
            return QVariant();
        return f->value();
    }

private:
    db::DataSet &m_dataSet;
};

} // namespace

// ---- TF_Erro ----------------------------------------------------------------

TF_Erro::TF_Erro(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
    resize(460, 190);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(this); // background band along the top
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedHeight(6);
    Image1->setAutoFillBackground(true);
    QPalette band = Image1->palette();
    band.setColor(QPalette::Window, QColor(0x1f, 0x4e, 0x79));
    Image1->setPalette(band);
    outer->addWidget(Image1);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(12, 8, 12, 4);
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    Image2->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    body->addWidget(Image2);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Replaces the text box's built-in menu with PopupMenu1, which is opened by the
    // customContextMenuRequested connection below.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    body->addWidget(Memo1, 1);
    outer->addLayout(body, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 10);
    buttons->addStretch(1);
    SpeedButton1 = ui::makeSpeedButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("&OK"));
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setMinimumWidth(80);
    buttons->addWidget(SpeedButton1);
    outer->addLayout(buttons);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = ui::makeMenuItem(PopupMenu1, QStringLiteral("Copiarinformaestcnicas1"),
                                               QStringLiteral("Copiar informações técnicas"));
    Fechar1 = ui::makeMenuItem(PopupMenu1, QStringLiteral("Fechar1"), QStringLiteral("Fechar"),
                               QKeySequence(Qt::Key_Return));

    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { ui::guard([this] { SpeedButton1Click(); }); });
    connect(Fechar1, &QAction::triggered, this, [this] { ui::guard([this] { SpeedButton1Click(); }); });
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            [this] { ui::guard([this] { Copiarinformaestcnicas1Click(); }); });

    // Enter (either key) closes the form wherever the focus is.
    auto *navigator = new ui::KeyNavigator(this, ui::NavigationRules{0, false});
    navigator->bindShortcut(Fechar1);
    // Qt treats the main Return key and the keypad Enter as different keys. Fechar1 carries the
    // first, so a second action is needed for the other.
    auto *enter = new QAction(this);
    enter->setObjectName(QStringLiteral("FecharEnter"));
    enter->setShortcut(QKeySequence(Qt::Key_Enter));
    connect(enter, &QAction::triggered, this, [this] { ui::guard([this] { SpeedButton1Click(); }); });
    navigator->bindShortcut(enter);
}

TF_Erro::~TF_Erro() = default;

void TF_Erro::SpeedButton1Click()
{
    setModalResult(ui::Result::Ok);
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    // Joins the text the user saw with the message as it was raised, since translation may have
    // hidden the technical detail.
    const QString texto = QStringLiteral("****** Mensagem Exibida ******\n") + Memo1->toPlainText()
                          + QStringLiteral("\n\n****** Mensagem Técnica ******\n") + sMensagemTecnica
                          + u'\n';
    ui::interaction().setClipboardText(texto);
}

// The message travels as a bound parameter, so quotes inside it cannot break the statement.
// Failures are left to propagate; mostraMensagem catches them and shows the original text.
QString TF_Erro::traduz(const QString &mensagem) const
{
    db::Query query;
    query.setDatabaseName(kDataBase);
    query.sql() << QStringLiteral("SELECT KOLVA_PKG_ERRO_MENSAGEM_ERRO(:1) AS MENSAGEM");
    query.paramByName(QStringLiteral("1")).setValue(mensagem);
    query.open();
    return query.fieldByName(QStringLiteral("MENSAGEM")).asString();
}

void TF_Erro::mostraMensagem(const QString &mensagem)
{
    // Stored before the translation is tried, so that the copy command has the original message
    // whatever the database answers.
    sMensagemTecnica = mensagem;
    QString texto;
    try {
        texto = traduz(mensagem);
    } catch (const std::exception &) {
        // Without a translation (database unreachable, say) the user still
        // sees what went wrong.
        texto = mensagem;
    }
    // The lookup can succeed and still bring back a null or blank text; without this the user
    // would face an empty box.
    if (texto.trimmed().isEmpty())
        texto = mensagem;
    Memo1->setPlainText(texto);
    showModal();
}

// The test is case-sensitive and looks for the marker anywhere in the message.
void TF_Erro::Translate(const std::exception &e)
{
    const QString mensagem = ui::exceptionMessage(e);
    if (mensagem.contains(QStringLiteral("CTB_ONLINE")))
        processaInconsistencias(mensagem);
    else
        mostraMensagem(mensagem);
}

// Records, shows and clears the inconsistencies, in that order. The clearing runs whether the list
// was shown, was empty or failed, so that the rows of this failure do not turn up in the next one.
void TF_Erro::processaInconsistencias(const QString &mensagem)
{
    db::Session &session = core::sessaoDataBase();
    session.call(QStringLiteral("KOLVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"));

    // The package reset and the DELETE go through one atomically block because they belong
    // together: the package's state and the table are cleared as a unit.
    auto zera = [&session] {
        session.atomically([&session] {
            session.call(QStringLiteral("KOLVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"));
            session.execute(QStringLiteral("DELETE FROM ") + kInconsistencia);
        });
    };

    bool mostrou = false;
    try {
        // The form lives inside the try block, so its query and grid are already destroyed when
        // zera runs, on the normal path as well as in the handler.
        TF_ProcessarContabilizacaoInconsistencia lista;
        lista.Q_Inconsistencia->close();
        lista.Q_Inconsistencia->open();
        if (!lista.Q_Inconsistencia->isEmpty()) {
            lista.showModal();
            mostrou = true;
        }
    } catch (...) {
        // Clears first and then raises the display failure again, so the caller still learns of
        // it.
        zera();
        throw;
    }
    zera();
    // Nothing was recorded: the failure must not pass unseen.
    if (!mostrou)
        mostraMensagem(mensagem);
}

// ---- TF_ProcessarContabilizacaoInconsistencia -------------------------------

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(900, 480);

    // The unique_ptr owns the query and Q_Inconsistencia is a plain alias to it. The constructor
    // does not open it; whoever shows the form does.
    m_query = std::make_unique<db::Query>();
    Q_Inconsistencia = m_query.get();
    Q_Inconsistencia->setDatabaseName(kDataBase);
    // DESCRICAO is the error text cut to its first 250 characters for the grid. The report uses
    // the full DESCRICAO_ERRO, which comes in through I.*.
    Q_Inconsistencia->sql() << QStringLiteral("SELECT I.*, SUBSTR(I.DESCRICAO_ERRO, 1, 250) AS DESCRICAO")
                            << QStringLiteral("FROM ") + kInconsistencia + QStringLiteral(" I")
                            << QStringLiteral("ORDER BY I.DATA, I.ESPECIE");
    DS_Inconsistencia = new db::DataSource(Q_Inconsistencia, this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    cxGrid1 = new ui::DbGrid(clientArea(), ui::DbGrid::Kind::Library);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    layout->addWidget(cxGrid1);
    // Field names are plain ASCII, but the titles carry accents and must be read as UTF-8.
    auto coluna = [](const char *campo, const char *titulo) {
        ui::GridColumn c;
        c.fieldName = QString::fromLatin1(campo);
        c.caption = QString::fromUtf8(titulo);
        c.readOnly = true;
        c.titleAlignment = Qt::AlignCenter;
        return c;
    };
    std::vector<ui::GridColumn> colunas{coluna("CODIGO_EMPRESA", "Empresa"), coluna("DATA", "Data"),
                                        coluna("CHAVE", "Chave"),           coluna("ESPECIE", "Espécie"),
                                        coluna("DOCUMENTO", "Documento"),   coluna("DESCRICAO", "Descrição")};
    colunas[0].footer = ui::GridColumn::Footer::Count;
    colunas[0].footerFormat = QStringLiteral("Total:,0");
    cxGrid1->setDataSource(DS_Inconsistencia, colunas);
    cxGrid1->setReadOnly(true);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);

    B_Imprime = ui::makeSpeedButton(this, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                    QStringLiteral("Imprimir o relatório"));
    addToolButton(B_Imprime, nullptr);
    addToolButton(B_Sair, B_Imprime);
    connect(B_Imprime, &QToolButton::clicked, this, [this] { ui::guard([this] { B_ImprimeClick(); }); });

    // The report is bound to Q_Inconsistencia, so it can be built only after the query exists.
    // FormCreate reads from the server; an error raised there leaves the constructor and reaches
    // the handler in processaInconsistencias.
    montaRelatorio();
    FormCreate();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    // The grid's model reads the query: let it go first.
    delete cxGrid1;
    // The data source is a child of the form and is destroyed by Qt after the members, m_query
    // included. Detaching it here keeps it from holding a pointer to a query that is gone.
    DS_Inconsistencia->setDataSet(nullptr);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    // Looks up the company name and the period once and keeps them for the report header, which
    // RelatorioBeforePrint fills in later.
    db::Session &session = core::sessaoDataBase();
    const QVariant empresa = core::BuscaEmpresaAtual(session);
    sEmpresaContabil = core::BuscaNomeEmpresa(session, empresa.toDouble());
    const QString hoje = rtl::DateToStr(core::BuscaDataHoraServidor(session).date());
    // Both ends of the period are the server's current date, not the workstation's, so the header
    // reads as today "a" today.
    sPeriodoContabil = hoje + QStringLiteral(" a ") + rtl::DateToStr(core::BuscaDataHoraServidor(session).date());
}

void TF_ProcessarContabilizacaoInconsistencia::montaRelatorio()
{
    using namespace report;
    // The pipeline must exist before the report and its data fields, which keep a plain pointer to
    // it.
    m_pipeline = std::make_unique<QueryPipeline>(*Q_Inconsistencia);
    m_report = std::make_unique<Report>();
    Relatorio = m_report.get();
    Relatorio->setTitle(QStringLiteral("Relação Inconsistências Contabilização"));
    Relatorio->setPageSize(QPageSize(QPageSize::A4));
    Relatorio->setMargins(QMarginsF(6.35, 6.35, 6.35, 19.05));
    Relatorio->setDataset(m_pipeline.get());
    // Taken after the page size and margins are set, because the centred title, the last column
    // and the right side of the footer are all placed from it.
    const double largura = Relatorio->bandWidth();

    auto rotulo = [](Band &band, const QString &nome, const QString &texto, double x, double y, double w,
                     bool negrito = false) -> Label & {
        auto &l = band.add<Label>(nome, texto);
        l.setGeometry(x, y, w, 18);
        l.setBold(negrito);
        return l;
    };
    // Columns of the detail and their titles.
    struct Coluna { const char *campo; const char *titulo; double x, w; };
    // Columns are 5 units apart: Empresa spans 0 to 55 and Espécie starts at 60. Chave takes what
    // is left after 665, so a band 700 wide gives it 35. The field names must exist in the query,
    // or the pipeline raises an error while printing.
    const Coluna colunas[] = {{"CODIGO_EMPRESA", "Empresa", 0, 55},  {"ESPECIE", "Espécie", 60, 90},
                              {"DOCUMENTO", "Documento", 155, 90}, {"DESCRICAO_ERRO", "Descrição", 250, 330},
                              {"DATA", "Data", 585, 75},           {"CHAVE", "Chave", 665, largura - 665}};

    // The height matches what is stacked inside: the column titles start at 76 and are 18 high,
    // ending at 94, and the line below them adds 2, which makes 96.
    Band &cabecalho = Relatorio->addBand(BandKind::PageHeader, QStringLiteral("Cabecalho"), 96);
    auto &titulo = rotulo(cabecalho, QStringLiteral("ppTitulo"), Relatorio->title(), 0, 0, largura, true);
    titulo.setAlignment(Qt::AlignHCenter);
    titulo.setFontSize(12);
    rotulo(cabecalho, QStringLiteral("ppEmpresa"), QStringLiteral("Empresa:"), 0, 30, 70, true);
    // Left empty on purpose: RelatorioBeforePrint finds this label by name and fills it. A name
    // changed in one place alone would leave the company blank without any error.
    rotulo(cabecalho, QStringLiteral("pplbEmpresa"), QString(), 72, 30, largura - 72);
    rotulo(cabecalho, QStringLiteral("ppPeriodo"), QStringLiteral("Período:"), 0, 50, 70, true);
    rotulo(cabecalho, QStringLiteral("pplbPeriodo"), QString(), 72, 50, largura - 72);
    for (const Coluna &c : colunas)
        rotulo(cabecalho, QStringLiteral("ppTit") + QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.x, 76,
               c.w, true);
    auto &linha = cabecalho.add<Shape>(QStringLiteral("ppLinhaCabecalho"), Shape::Kind::HorizontalLine);
    linha.setGeometry(0, 94, largura, 2);

    Band &detalhe = Relatorio->addBand(BandKind::Detail, QStringLiteral("Detalhe"), 18);
    for (const Coluna &c : colunas) {
        auto &t = detalhe.add<DataText>(QStringLiteral("pp") + QString::fromLatin1(c.campo),
                                        QString::fromLatin1(c.campo), m_pipeline.get());
        t.setGeometry(c.x, 0, c.w, 18);
        // The description is the one field that may run over several lines; wrapping and
        // stretching let it print whole, while the other fields keep their height of 18.
        if (QByteArrayView(c.campo) == "DESCRICAO_ERRO") {
            t.setWordWrap(true);
            t.setAutoStretch(true);
        }
    }

    Band &rodape = Relatorio->addBand(BandKind::PageFooter, QStringLiteral("Rodape"), 24);
    rotulo(rodape, QStringLiteral("ppKolva"), QStringLiteral("Kolva - Sistemas Corporativos - RB"), 0, 4, 300);
    auto &emissao = rodape.add<SysData>(QStringLiteral("ppEmissao"), SysData::Kind::Date);
    emissao.setPrefix(QStringLiteral("Emissão: "));
    // The date runs from 300 to 120 units before the right edge and the page number takes the last
    // 110, which leaves a gap of 10 between them.
    emissao.setGeometry(largura - 300, 4, 180, 18);
    auto &pagina = rodape.add<SysData>(QStringLiteral("ppPagina"), SysData::Kind::PageNumber);
    pagina.setPrefix(QStringLiteral("Pag.: "));
    pagina.setGeometry(largura - 110, 4, 110, 18);
    pagina.setAlignment(Qt::AlignRight);
}

// Has to run before prepare, as preparaRelatorio does, for the captions to appear in the output. A
// label that is not found is skipped.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    if (auto *l = Relatorio->find<report::Label>(QStringLiteral("pplbEmpresa")))
        l->setCaption(sEmpresaContabil);
    if (auto *l = Relatorio->find<report::Label>(QStringLiteral("pplbPeriodo")))
        l->setCaption(sPeriodoContabil);
}

void TF_ProcessarContabilizacaoInconsistencia::preparaRelatorio()
{
    RelatorioBeforePrint();
    // The report walks the same query that the grid shows. The user's row is remembered and the
    // controls are switched off, so the grid does not follow the walk.
    const db::Bookmark onde = Q_Inconsistencia->bookmark();
    Q_Inconsistencia->disableControls();
    try {
        Relatorio->prepare();
    } catch (...) {
        // Without this a failed preparation would leave the grid disconnected from its query for
        // as long as the form stays open.
        Q_Inconsistencia->enableControls();
        throw;
    }
    // The row is restored while the controls are still off, so the grid wakes up where the user
    // left it. A bookmark that is no longer valid is ignored.
    if (Q_Inconsistencia->bookmarkValid(onde))
        Q_Inconsistencia->gotoBookmark(onde);
    Q_Inconsistencia->enableControls();
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    // The report is prepared before the dialog opens, so a failure in it shows up before the user
    // has chosen a printer. Cancelling the dialog discards the result and prints nothing.
    preparaRelatorio();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Relatorio->title());
    // The dialog writes the user's choices into this same printer object, which is then handed to
    // printDocument.
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (ui::interaction().showModal(dialog) != ui::Result::Ok)
        return;
    report::printDocument(Relatorio->document(), printer);
}

} // namespace kolva::framework
