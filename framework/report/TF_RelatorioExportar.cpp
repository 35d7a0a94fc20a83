/*
 * Lets the user pick a format and a target path, then passes the work to the export routines of a
 * TF_Print_Form5 that the dialog owns. Callers set Q_Registro and ppRelatorio beforehand; the
 * dialog only borrows these pointers. FormShow resets the format, b_arquivoClick fills the path
 * box, and B_LocalizaClick reads both controls and starts the export. The path can also be typed,
 * so the save dialog is optional.
 */
#include "framework/report/TF_RelatorioExportar.h"

#include "framework/report/TF_Print_Form5.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ScreenPlacement.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kolva::framework {

// The export form is created without a parent widget, so the unique_ptr is its only owner and it
// is destroyed together with this dialog.
TF_RelatorioExportar::TF_RelatorioExportar(QWidget *parent)
    : TF_Consult_Form5(parent)
    , m_printForm(std::make_unique<TF_Print_Form5>())
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    B_Localiza->setStatusTip(QStringLiteral("Salvar"));
    b_detalhe->hide();
    b_imprime->hide();

    auto *grid = new QGridLayout(clientArea());
    Label1 = new QLabel(QStringLiteral("Formato"), clientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    cxComboFormaExportar = new QComboBox(clientArea());
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    Label2 = new QLabel(QStringLiteral("Caminho"), clientArea());
    Label2->setObjectName(QStringLiteral("Label2"));
    caminho = new QLineEdit(clientArea());
    caminho->setObjectName(QStringLiteral("caminho"));
    // The chosen file shows whole, the dialog grown for it.
    ui::widenForText(*caminho, 320);
    b_arquivo = new QToolButton(clientArea());
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setText(QStringLiteral("..."));
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cxComboFormaExportar, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(caminho, 1, 1);
    grid->addWidget(b_arquivo, 1, 2);
    connect(b_arquivo, &QToolButton::clicked, this, [this] { ui::guard([this] { b_arquivoClick(); }); });
}

TF_RelatorioExportar::~TF_RelatorioExportar() = default;

// Index 0 is "Excel", the first item added in the constructor, so reordering the items changes the
// default. The path from an earlier showing is not touched here.
void TF_RelatorioExportar::FormShow()
{
    cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::b_arquivoClick()
{
    QString file = ui::interaction().saveFileName(QStringLiteral("Salvar"), QString(),
                                                  QStringLiteral("Planilha (*.xlsx);;Todos os arquivos (*)"));
    // An empty name means the save dialog was cancelled; the path already in the box is kept.
    if (file.isEmpty())
        return;
    // The save dialog's default extension.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".xlsx");
    caminho->setText(file);
}

void TF_RelatorioExportar::B_LocalizaClick()
{
    clearActiveControl();
    if (caminho->text().isEmpty()) {
        ui::showInformation(QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
        caminho->setFocus();
        return;
    }
    // The format is chosen by the item's text, so these literals must stay equal to the ones added
    // to the combo box in the constructor.
    const QString forma = cxComboFormaExportar->currentText();
    if (forma == QStringLiteral("PDF")) {
        // The PDF comes from the laid-out report, while the workbook comes from the dataset rows;
        // each branch needs only its own pointer and does nothing when that one is null.
        if (ppRelatorio)
            m_printForm->exportar_pdf(*ppRelatorio, caminho->text() + QStringLiteral(".pdf"));
    } else if (forma == QStringLiteral("Excel")) {
        if (Q_Registro)
            m_printForm->exportar_excel2(*Q_Registro, caminho->text());
    }
}

} // namespace kolva::framework
