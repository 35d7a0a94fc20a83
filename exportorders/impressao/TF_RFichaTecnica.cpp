/*
 * Turns one product and a set of ticked layouts into technical sheets for the viewer, the printer
 * or a PDF file. The typed code is only input: edtProdutoExit resolves it to vSequencialProduto,
 * and that is the value geraLayout hands to the report. Code that fills edtProduto itself
 * therefore has to call edtProdutoExit before generating. geraDocumento joins the ticked layouts
 * in one document, executa handles them one by one, and gerarPDF takes product and layout from its
 * arguments, without the checks or the boxes.
 */
#include "exportorders/impressao/TF_RFichaTecnica.h"
#include "exportorders/impressao/Consulta.h"

#include "core/Kolva.h"
#include "framework/report/TF_Preview.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/report/Render.h"
#include "platform/report/ui/ReportPrinter.h"
#include "platform/rtl/PrivateFolder.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

// Zero counts as missing too, because clearing the product stores 0 and not null.
bool semProduto(const QVariant &v) { return v.isNull() || v.toDouble() == 0; }

} // namespace

// m_relatorio keeps a reference to the object m_dados owns, so that object must exist first and
// not be replaced while the report is in use.
TF_RFichaTecnica::TF_RFichaTecnica(QWidget *parent)
    : TF_Print_Form5(parent), m_dados(std::make_unique<FichaTecnicaDados>(sessaoDoHost())),
      m_relatorio(std::make_unique<RelatorioFichaTecnica>(*m_dados))
{
    setObjectName(QStringLiteral("F_RFichaTecnica"));
    setWindowTitle(QStringLiteral("Ficha Técnica"));
    auto *raiz = new QVBoxLayout(clientArea());
    pnlProduto = new QWidget(clientArea());
    pnlProduto->setObjectName(QStringLiteral("pnlProduto"));
    auto *linha = new QHBoxLayout(pnlProduto);
    linha->addWidget(new QLabel(QStringLiteral("Produto"), pnlProduto));
    edtProduto = new QLineEdit(pnlProduto);
    edtProduto->setObjectName(QStringLiteral("edtProduto"));
    // The range binds typing only; setText bypasses the validator, so codes set by the program are
    // not limited by it.
    edtProduto->setValidator(new QIntValidator(0, 999999999, edtProduto));
    edtProduto->setAlignment(Qt::AlignRight);
    edtProduto->setMaximumWidth(100);
    edtProduto->installEventFilter(this);
    btnProduto = new QToolButton(pnlProduto);
    btnProduto->setObjectName(QStringLiteral("btnProduto"));
    btnProduto->setText(QStringLiteral("..."));
    txtProduto = new QLabel(pnlProduto);
    txtProduto->setObjectName(QStringLiteral("txtProduto"));
    linha->addWidget(edtProduto);
    linha->addWidget(btnProduto);
    linha->addWidget(txtProduto, 1);
    raiz->addWidget(pnlProduto);

    auto caixa = [this, raiz](const char *nome, const QString &texto) {
        auto *c = new QCheckBox(texto, clientArea());
        c->setObjectName(QLatin1String(nome));
        raiz->addWidget(c);
        return c;
    };
    ckbLayoutComercial = caixa("ckbLayoutComercial", QStringLiteral("Layout Comercial"));
    ckbLayoutExportacao = caixa("ckbLayoutExportacao", QStringLiteral("Layout Exportação"));
    ckbLayoutFabrica = caixa("ckbLayoutFabrica", QStringLiteral("Layout Fábrica"));
    // The doubled ampersand shows as "P&D"; a single one would make D a shortcut key.
    ckbLayoutPD = caixa("ckbLayoutPD", QStringLiteral("Layout P&&D"));
    ckbLayoutFiscal = caixa("ckbLayoutFiscal", QStringLiteral("Layout Fiscal"));
    ckbLayoutComercial->setChecked(true);
    raiz->addStretch(1);

    connect(btnProduto, &QToolButton::clicked, this, [this] { ui::guard([this] { btnProdutoClick(); }); });
    habilitaPesquisaProduto(true);
}

TF_RFichaTecnica::~TF_RFichaTecnica() = default;

// Showing the panel resets the product, so one set earlier has to be set again. Hiding it keeps
// the product and takes the panel's height hint off the window: a hint of 34 gives 232.
void TF_RFichaTecnica::habilitaPesquisaProduto(bool ativar)
{
    pnlProduto->setVisible(ativar);
    if (ativar) {
        edtProduto->setText(QStringLiteral("0"));
        vSequencialProduto = 0;
        txtProduto->clear();
        resize(width(), 266);
    } else {
        resize(width(), 266 - pnlProduto->sizeHint().height());
    }
}

double TF_RFichaTecnica::retornaTamanhoMemo(const QString &pTexto, int pTamanhoLinha, double pAlturaLinha) const
{
    // The namespace is spelled out because the bare name would find this method and call itself
    // without end.
    return exportorders::retornaTamanhoMemo(pTexto, pTamanhoLinha, pAlturaLinha);
}

bool TF_RFichaTecnica::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtProduto) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
            // F3 is consumed even while the button is disabled, so it does not reach the field.
            if (btnProduto->isEnabled())
                ui::guard([this] { btnProdutoClick(); });
            return true;
        }
        // The focus change is not consumed, as the field needs it for its own handling. The guard
        // stands around the call because edtProdutoExit can throw and Qt does not support
        // exceptions leaving an event handler.
        if (event->type() == QEvent::FocusOut)
            ui::guard([this] { edtProdutoExit(); });
    }
    return TF_Print_Form5::eventFilter(watched, event);
}

void TF_RFichaTecnica::btnProdutoClick()
{
    edtProduto->setFocus();
    const QString sql = QStringLiteral("SELECT /*PRG #7520*/ PR.CODIGO_PRODUTO AS \"Código\", PR.DESCRICAO AS \"Descrição\" "
                                       "FROM KOLVA_VEN.PRODUTO PR ORDER BY PR.DESCRICAO");
    const QVariant escolhido = framework::F_PesquisaGlobal5->Open(sql, 1, 2, 3, framework::pgWordSearch, QString());
    // A null answer keeps the product that was chosen before.
    if (escolhido.isNull())
        return;
    // setText brings no focus change, so edtProdutoExit is called directly to look up
    // SEQUENCIAL_PRODUTO for the new code.
    edtProduto->setText(QString::number(qint64(escolhido.toDouble())));
    edtProdutoExit();
}

void TF_RFichaTecnica::edtProdutoExit()
{
    // toLongLong gives 0 for empty or non-numeric text, so both clear the product without a
    // warning, the same as typing 0.
    const qint64 codigo = edtProduto->text().trimmed().toLongLong();
    if (codigo == 0) {
        txtProduto->clear();
        vSequencialProduto = 0;
        return;
    }
    auto achado = core::BuscaRegistro(*m_dados->sessao(), QStringLiteral("KOLVA_VEN.PRODUTO"),
                                      QStringLiteral("SEQUENCIAL_PRODUTO, DESCRICAO"), QStringLiteral("CODIGO_PRODUTO"),
                                      QString(), codigo);
    if (!achado) {
        ui::showWarning(QStringLiteral("ATENÇÃO! Produto não localizado."));
        // Cleared before the throw so that a later print cannot use the product found for the
        // previous code. The exception stops callers that set the code themselves before they lay
        // anything out.
        vSequencialProduto = 0;
        txtProduto->clear();
        throw rtl::SilentAbort();
    }
    vSequencialProduto = achado->byName(QStringLiteral("SEQUENCIAL_PRODUTO")).value();
    txtProduto->setText(achado->byName(QStringLiteral("DESCRICAO")).value().toString());
}

void TF_RFichaTecnica::verificaEscolhas()
{
    // The product is tested first, so with both choices missing only its warning appears; the
    // exception ends the caller before any layout is generated.
    if (semProduto(vSequencialProduto)) {
        ui::showWarning(QStringLiteral("Atenção! É necessário informar um produto. Por favor verifique!"));
        throw rtl::SilentAbort();
    }
    if (layoutsMarcados().isEmpty()) {
        ui::showWarning(
            QStringLiteral("Atenção! É necessário selecionar ao menos uma opção de Relatório. Por favor verifique!"));
        throw rtl::SilentAbort();
    }
}

report::Document TF_RFichaTecnica::geraLayout(QChar layout)
{
    tipoRelatorio = layout;
    // The fiscal report covers vSequencialProduto alone. The other layouts also read the list of
    // key 1, so products left there are printed with it.
    if (layout == QChar::fromLatin1(LayoutFiscal))
        return m_relatorio->geraFiscal(vSequencialProduto);
    return m_relatorio->geraFichas(vSequencialProduto, layout);
}

QList<QChar> TF_RFichaTecnica::layoutsMarcados() const
{
    QList<QChar> layouts;
    // The table fixes the order of the reports whatever the order of ticking: Fiscal ticked before
    // Comercial still gives Comercial first.
    const QList<QPair<QCheckBox *, char>> caixas = {{ckbLayoutComercial, LayoutComercial},
                                                    {ckbLayoutExportacao, LayoutExportacao},
                                                    {ckbLayoutFabrica, LayoutFabrica},
                                                    {ckbLayoutPD, LayoutPD},
                                                    {ckbLayoutFiscal, LayoutFiscal}};
    for (const auto &[caixa, letra] : caixas)
        if (caixa->isChecked())
            layouts << QChar::fromLatin1(letra);
    return layouts;
}

report::Document TF_RFichaTecnica::geraDocumento()
{
    verificaEscolhas();
    report::Document documento;
    for (const QChar layout : layoutsMarcados())
        report::appendDocument(documento, geraLayout(layout));
    return documento;
}

void TF_RFichaTecnica::executa(bool tela)
{
    verificaEscolhas();
    // Each ticked layout is its own report, shown or printed in turn.
    for (const QChar layout : layoutsMarcados()) {
        report::Document documento = geraLayout(layout);
        // The copy is kept before the preview takes the document by move, after which the content
        // of `documento` can't be relied on.
        m_documentos.push_back(documento);
        if (tela) {
            framework::TF_Preview preview;
            preview.Execute(std::move(documento));
        } else if (documento.pageCount() > 0) {
            printer().setDocName(documento.title);
            QPrintDialog dialogo(&printer(), this);
            dialogo.setObjectName(QStringLiteral("PrintDialog"));
            // Declining the dialog skips this layout only; the loop goes on to the next one.
            if (ui::interaction().showModal(dialogo) == ui::Result::Ok)
                report::printDocument(documento, printer());
        }
    }
}

void TF_RFichaTecnica::B_VisualizaClick()
{
    executa(true);
}

void TF_RFichaTecnica::B_ImprimeClick()
{
    executa(false);
}

QString TF_RFichaTecnica::gerarPDF(const QVariant &pSequencialProduto, int layout)
{
    // geraLayout reads the product from the form and not from the argument, so it has to be set
    // first.
    setSequencialProduto(pSequencialProduto);
    const report::Document documento = geraLayout(letraDoLayout(layout));
    // Product 57 gives the name "Produto57.pdf"; the layout is not part of it.
    const QString arquivo = rtl::PrivateFolder::filePath(
        rtl::safeFileName(QStringLiteral("Produto") + QString::number(qint64(pSequencialProduto.toDouble())) + QStringLiteral(".pdf")));
    report::writePdf(documento, arquivo);
    return arquivo;
}

void visualizaFichaTecnicaExportacao(const QVariant &codigoProduto)
{
    TF_RFichaTecnica ficha;
    // One product's sheet: products an earlier order print left in the list stay out.
    core::ApagaClausulaIn(*ficha.dados().sessao(), 1);
    ficha.edtProduto->setText(codigoProduto.isNull() ? QStringLiteral("0")
                                                     : QString::number(qint64(codigoProduto.toDouble())));
    // An unknown code throws here, so the viewer does not open for it.
    ficha.edtProdutoExit();
    ficha.ckbLayoutComercial->setChecked(false);
    ficha.ckbLayoutExportacao->setChecked(true);
    ficha.ExecutaVisualiza();
}

} // namespace kolva::exportorders
