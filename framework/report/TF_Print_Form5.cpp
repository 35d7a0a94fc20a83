/*
 * Gives a report window its query, report and printer, shows or prints through its buttons, and
 * writes data to spreadsheet, CSV and PDF files. A click on Visualiza or Imprime goes through
 * ui::guard to executa, which lets one handler run at a time. The exports take their dataset or
 * report as a parameter, walk a dataset from its first record and save the file at the end. They
 * differ on failure: exportaPlanilha shows its own message, while the CSV export raises again with
 * a prefix.
 */
#include "framework/report/TF_Print_Form5.h"

#include "framework/report/TF_Preview.h"
#include "framework/report/TF_RelatorioExportar.h"
#include "platform/db/Query.h"
#include "platform/office/CsvFile.h"
#include "platform/office/XlsxWorkbook.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/rtl/Parse.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/KeyNavigator.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>
#include <QUrl>

#include <stdexcept>

namespace kolva::framework {

namespace {

const QString Sucesso = QStringLiteral("Relatório exportado com sucesso");
const QString Sobrescrever =
    QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");

// The wait cursor for as long as the object lives.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; that is why
    // copying is forbidden and the destructor, which also runs on an exception, does the
    // restoring.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Asks before an existing file is replaced; true to go on.
bool podeGravar(const QString &caminho)
{
    // A new file needs no question; for an existing one only Yes goes on, and every other result
    // keeps the file.
    if (!QFileInfo::exists(caminho))
        return true;
    return ui::interaction().message(ui::MessageKind::Warning, QString(), Sobrescrever, ui::Buttons::YesNo)
        == ui::Result::Yes;
}

bool isNumeric(db::FieldType type)
{
    return db::isIntegerType(type) || type == db::FieldType::Float || type == db::FieldType::Currency;
}

} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget *parent)
    : TF_Global_Form5(parent)
    , m_mainTable(std::make_unique<db::Query>())
    , m_relatorio(std::make_unique<report::Report>())
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowTitle(QStringLiteral("Relatorio"));
    MainTable = m_mainTable.get();
    MainTable->setDatabaseName(QStringLiteral("Data_Base"));
    ppRelatorio = m_relatorio.get();

    B_Visualiza = ui::makeSpeedButton(this, QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                      QStringLiteral("Exibir o relatório em vídeo"));
    B_Imprime = ui::makeSpeedButton(this, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                    QStringLiteral("Imprimir o relatório"));
    B_Exportar = ui::makeSpeedButton(this, QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"),
                                     QStringLiteral("Exportar"));
    B_Envia = ui::makeSpeedButton(this, QStringLiteral("B_Envia"), QStringLiteral("&Envia"),
                                  QStringLiteral("Enviar E-mail"));
    B_Sair = ui::makeSpeedButton(this, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                 QStringLiteral("Fechar a janela"));
    for (QToolButton *b : {B_Visualiza, B_Imprime, B_Exportar, B_Envia, B_Sair})
        addToolButton(b);
    B_Exportar->hide();
    B_Envia->hide();
    connect(B_Sair, &QToolButton::clicked, this, [this] { ui::guard([this] { B_SairClick(); }); });

    // Enter moves to the next control, except in data grids and memos.
    new ui::KeyNavigator(this, ui::NavigationRules{ui::KeepInDataGrid | ui::KeepInMemo, false});
    // Called last because it connects buttons made above. From a constructor a virtual call stays
    // in this class, so a derived form's own FormCreate is not reached.
    FormCreate();
}

TF_Print_Form5::~TF_Print_Form5() = default;

void TF_Print_Form5::FormCreate()
{
    ui::Application::processMessages();
    BotaoClicado = false;
    connect(B_Visualiza, &QToolButton::clicked, this, [this] { ui::guard([this] { ExecutaVisualiza(); }); });
    connect(B_Imprime, &QToolButton::clicked, this, [this] { ui::guard([this] { ExecutaImprime(); }); });
}

void TF_Print_Form5::executa(void (TF_Print_Form5::*handler)())
{
    clearActiveControl();
    // A handler may run an event loop, for instance in a modal window, and so let another click
    // in; that click is dropped here.
    if (BotaoClicado)
        return;
    BotaoClicado = true;
    try {
        (this->*handler)();
    } catch (...) {
        // Without this reset an error would leave both buttons dead for as long as the form lives;
        // the error itself goes on to ui::guard.
        BotaoClicado = false;
        throw;
    }
    BotaoClicado = false;
}

void TF_Print_Form5::ExecutaVisualiza()
{
    executa(&TF_Print_Form5::B_VisualizaClick);
}

void TF_Print_Form5::ExecutaImprime()
{
    executa(&TF_Print_Form5::B_ImprimeClick);
}

void TF_Print_Form5::B_SairClick()
{
    close();
}

void TF_Print_Form5::ToolButton6Click()
{
    close();
}

void TF_Print_Form5::B_ConfiguraClick()
{
    // The dialog works on the form's own printer, so what is accepted stays there for later use
    // and the result is not looked at.
    QPrintDialog PrintDialog1(m_printer.get(), this);
    PrintDialog1.setObjectName(QStringLiteral("PrintDialog1"));
    PrintDialog1.setOption(QAbstractPrintDialog::PrintPageRange, true);
    ui::interaction().showModal(PrintDialog1);
}

void TF_Print_Form5::Preview(QObject *, report::Report &Report)
{
    TF_Preview preview; // released when the modal show ends
    preview.Execute(Report);
}

// ---- exports -------------------------------------------------------------------

void TF_Print_Form5::exportar_excel(db::DataSet &Q_Registro, const QString &caminho, int NumeroTotalColunas)
{
    if (!podeGravar(caminho))
        return;

    office::XlsxWorkbook book;
    office::XlsxSheet &sheet = book.addSheet(QStringLiteral("Plan1"));
    // 0, a negative number or one too large means all columns: of 12 fields, 5 gives the first
    // five, while 0 and 20 give all 12.
    if (NumeroTotalColunas <= 0 || NumeroTotalColunas > Q_Registro.fieldCount())
        NumeroTotalColunas = Q_Registro.fieldCount();

    WaitCursor cursor;
    Q_Registro.first();
    // Rows count from 1 since row 0 holds the titles. These are written while the first record
    // passes, so an empty dataset gives a sheet without them.
    for (int r = 1; !Q_Registro.eof() && !Q_Registro.isEmpty(); ++r) {
        for (int c = 0; c < NumeroTotalColunas; ++c) {
            const db::Field &field = Q_Registro.field(c);
            if (r == 1) {
                const QString title = field.displayLabel();
                if (sheet.columnWidth(c) < title.size())
                    sheet.setColumnWidth(c, title.size() + 3);
                sheet.writeText(0, c, title);
            }
            const QString text = field.asString();
            // Widths only grow: a 20-character value in a column of width 15 makes it 30, and a
            // later one of 25 leaves it at 30.
            if (!field.isNull() && sheet.columnWidth(c) < text.size())
                sheet.setColumnWidth(c, text.size() + 10);

            // Typed by the text: digits in a text column arrive as numbers.
            double number = 0;
            QDate date;
            // The number test comes before the date test. A numeric field is written from its own
            // value, so nothing is lost to the text's formatting; "007" in a text field becomes 7.
            if (rtl::TryStrToFloat(text, number)) {
                sheet.writeNumber(r, c, isNumeric(field.dataType()) ? field.asFloat() : number);
            } else if (rtl::TryStrToDate(text, date)) {
                // A date field keeps its time of day; text that merely reads as a date is written
                // without one.
                if (db::isDateType(field.dataType()))
                    sheet.writeDateTime(r, c, field.asDateTime());
                else
                    sheet.writeDate(r, c, date);
            } else {
                sheet.writeText(r, c, text);
            }
        }
        Q_Registro.next();
    }
    book.save(caminho);
    ui::showInformation(Sucesso);
}

void TF_Print_Form5::exportaPlanilha(db::DataSet &dataSet, const QString &caminho, const QString *fields)
{
    try {
        office::XlsxWorkbook book;
        office::XlsxSheet &sheet = book.addSheet(QStringLiteral("Relatório"));

        std::vector<int> kept;
        for (int i = 0; i < dataSet.fieldCount(); ++i) {
            const QString name = dataSet.field(i).displayLabel();
            // The list holds display labels and needs a comma at both ends: ",Nome,Valor," keeps
            // both fields, "Nome,Valor" keeps neither. The commas also stop "Valor" from matching
            // inside "Valor Total". A null list keeps every field.
            if (!fields || fields->contains(u',' + name + u','))
                kept.push_back(i);
        }
        dataSet.first();
        // Columns close up: fields 0, 2 and 5 go to columns 0, 1 and 2. Titles are written even
        // when there are no records.
        for (size_t c = 0; c < kept.size(); ++c)
            sheet.writeText(0, int(c), dataSet.field(kept[c]).displayLabel());

        for (int r = 1; !dataSet.eof() && !dataSet.isEmpty(); ++r) {
            for (size_t k = 0; k < kept.size(); ++k) {
                const db::Field &field = dataSet.field(kept[k]);
                const int c = int(k);
                if (field.isNull())
                    continue; // an empty cell, not a zero
                const db::FieldType type = field.dataType();
                // Typed by the field and not by its text as in exportar_excel, so "007" in a text
                // field stays as it is.
                if (type == db::FieldType::Float || type == db::FieldType::Currency)
                    sheet.writeNumber(r, c, field.asFloat());
                else if (db::isIntegerType(type))
                    sheet.writeInteger(r, c, field.asInteger());
                else if (db::isDateType(type))
                    sheet.writeDateTime(r, c, field.asDateTime());
                else
                    sheet.writeText(r, c, field.asString());
            }
            dataSet.next();
        }
        book.save(caminho);

        if (ui::interaction().message(ui::MessageKind::Confirmation, QStringLiteral(".:: Processo Concluído ::."),
                                      QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                                      ui::Buttons::YesNo)
            == ui::Result::Yes)
            AbrePlanilha(caminho);
    } catch (const rtl::SilentAbort &) {
        // An abort that is meant to be silent must not turn into the error message below.
        throw;
    } catch (...) {
        // The error ends here: the caller gets no exception and cannot tell a failed export from a
        // finished one.
        ui::showInformation(QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: "
                                           "Office ou OpenOffice."));
    }
}

void TF_Print_Form5::exportar_excel2(db::DataSet &Q_Registro, const QString &caminho)
{
    exportaPlanilha(Q_Registro, caminho, nullptr);
}

void TF_Print_Form5::exportar_excel_filtro_fields(db::DataSet &Q_Registro, const QString &pFields,
                                                  const QString &caminho)
{
    exportaPlanilha(Q_Registro, caminho, &pFields);
}

void TF_Print_Form5::exportar_csv_filtro_fields(db::DataSet &DataSet, const QString &caminho,
                                                const QString &pJsonArrayStr)
{
    try {
        QJsonParseError error{};
        // Expects an array such as [{"campo":"NOME","descricao":"Cliente"}]; its order is the
        // column order, and the list is checked in full before the dataset is moved.
        const QJsonDocument json = QJsonDocument::fromJson(pJsonArrayStr.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError)
            throw std::runtime_error(error.errorString().toStdString());
        if (!json.isArray())
            throw std::runtime_error("A lista de colunas não é um array JSON");

        struct Coluna {
            db::Field *field;
            QString descricao;
        };
        std::vector<Coluna> colunas;
        for (const QJsonValue &item : json.array()) {
            const QJsonObject o = item.toObject();
            for (const char *member : {"campo", "descricao"})
                if (!o.contains(QLatin1String(member)))
                    throw std::runtime_error(std::string("Membro \"") + member + "\" não encontrado");
            // A field the dataset does not have is left out without an error, its title included.
            if (db::Field *f = DataSet.findField(o.value(QLatin1String("campo")).toString()))
                colunas.push_back({f, o.value(QLatin1String("descricao")).toString()});
        }

        office::CsvFile csv;
        QStringList titles;
        for (const Coluna &c : colunas)
            titles << c.descricao;
        csv.addLine(titles);

        // Every row, whatever record is current; the position comes back.
        const db::Bookmark position = DataSet.bookmark();
        // Keeps linked controls from following every record; each disableControls needs one
        // enableControls, so the normal path and the catch both call it.
        DataSet.disableControls();
        try {
            for (DataSet.first(); !DataSet.eof() && !DataSet.isEmpty(); DataSet.next()) {
                QStringList values;
                for (const Coluna &c : colunas)
                    values << c.field->asString();
                csv.addLine(values);
            }
            if (DataSet.bookmarkValid(position))
                DataSet.gotoBookmark(position);
        } catch (...) {
            DataSet.enableControls();
            throw;
        }
        DataSet.enableControls();
        // Saved after the dataset is back in order, so a failed write does not disturb it.
        csv.save(caminho);
    } catch (const std::exception &e) {
        throw std::runtime_error("Erro ao Gerar Arquivo!\r" + std::string(e.what()));
    }
}

void TF_Print_Form5::exportar_pdf(report::Report &relatorio, const QString &caminho)
{
    if (!podeGravar(caminho))
        return;
    {
        // The inner block gives the normal cursor back before the message is shown.
        WaitCursor cursor;
        report::writePdf(relatorio.prepare(), caminho);
    }
    ui::showInformation(Sucesso);
}

void TF_Print_Form5::exportar_relatorio(db::DataSet *Q_Registro, report::Report *relatorio, int NumeroTotalColunas)
{
    // Both sources are borrowed by the dialog and have to live until showModal returns.
    TF_RelatorioExportar dialog;
    dialog.Q_Registro = Q_Registro;
    dialog.ppRelatorio = relatorio;
    dialog.NumeroTotalColunas = NumeroTotalColunas;
    dialog.showModal();
}

bool TF_Print_Form5::abreNoSistema(const QString &arquivo)
{
    // fromLocalFile turns a relative path into a relative URL, so the path is made absolute first.
    // False means the system could not open the file.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(arquivo).absoluteFilePath()));
}

void TF_Print_Form5::AbrePlanilha(const QString &Arquivo)
{
    if (abreNoSistema(Arquivo))
        return;
    ui::interaction().message(ui::MessageKind::Warning, QStringLiteral(".:: Advertência ::."),
                              QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\n"
                                             "Verifique se algum destes softwares estão instalado!"),
                              ui::Buttons::Ok);
}

} // namespace kolva::framework
