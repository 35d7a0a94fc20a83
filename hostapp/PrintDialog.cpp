/*
 * Builds the print window, fills it from the database and hands the clerk's choices to
 * runHostPrint. Selecting a load runs loadOrders, which refills the order list; choosing a layout
 * runs layoutChosen, which ticks a kind of document. Both print buttons go through ready(), which
 * gathers load, orders, export address and field values into one request, or shows a message and
 * stops. The edits' object names double as the keys of formValues(), so renaming one changes the
 * data sent to the print. runPrintDialogVerb preselects from the command line and then shows the
 * window.
 */
#include "hostapp/PrintDialog.h"

#include "hostapp/VerbArgs.h"

#include "hostapp/HostPrintRun.h"
#include "hostapp/HostReport.h"
#include "hostapp/PrintLayouts.h"
#include "hostapp/PrintOutputs.h"
#include "hostapp/PrintPreview.h"
#include "hostapp/Temperature.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <limits>

namespace kolva::hostapp {

namespace {

// With `multi` a plain click toggles one row and leaves the others as they are, which lets the
// clerk drop single orders from a full selection; without it a click replaces the choice. The grid
// starts with no rows, so the loading code inserts them one by one.
QTableWidget *makeGrid(QWidget *parent, const QString &name, const QStringList &headers, bool multi)
{
    auto *grid = new QTableWidget(0, int(headers.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(headers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(multi ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setMinimumHeight(100);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// The key goes into the user data of each cell written, not just the first column: callers take
// the id from whichever cell selectedItems() lists first. The row must already exist, since
// setItem() does not add rows.
void setRow(QTableWidget *grid, int row, const QStringList &texts, qint64 key)
{
    for (int c = 0; c < texts.size(); ++c) {
        auto *item = new QTableWidgetItem(texts.at(c));
        item->setData(Qt::UserRole, key);
        grid->setItem(row, c, item);
    }
}

// Runs a button's work: the silent abort ends it quietly (the layout showed
// its message), any other failure is shown to the clerk.
template <typename F>
void runShowingErrors(F &&work)
{
    // This runs inside slots, and Qt does not support exceptions that leave a slot. The silent
    // abort has its handler ahead of the general one, so it is matched first. An exception not
    // derived from std::exception still passes through.
    try {
        work();
    } catch (const rtl::SilentAbort &) {
    } catch (const std::exception &e) {
        ui::showError(errorParts(e).text);
    }
}

} // namespace

// The order of the steps matters: the widgets are built with their starting values, then the
// signals are connected, and the database is read last, when the lists and their handlers exist.
// Widgets get a parent here or through the layout they join, so Qt deletes them with the window.
HostPrintDialog::HostPrintDialog(std::shared_ptr<db::Session> session, ExportLookup exportByName, QWidget *parent)
    : ui::Form(parent), m_session(std::move(session)), m_exportByName(std::move(exportByName))
{
    setObjectName(QStringLiteral("F_CertificadoInspecao"));
    setWindowTitle(QStringLiteral("Certificado de Inspeção"));

    // The loads and their orders.
    m_loads = makeGrid(this, QStringLiteral("DBGrid1"),
                       {QStringLiteral("Carga"), QStringLiteral("Empresa"), QStringLiteral("Descrição"),
                        QStringLiteral("Placa"), QStringLiteral("Lacre")},
                       false);
    m_orders = makeGrid(this, QStringLiteral("DBGrid2"),
                        {QStringLiteral("Pedido"), QStringLiteral("Cliente"), QStringLiteral("Destino")}, true);
    m_orderObservation = new QPlainTextEdit(this);
    m_orderObservation->setObjectName(QStringLiteral("DBMemo1"));
    m_orderObservation->setReadOnly(true);
    m_orderObservation->setMaximumHeight(48);

    auto *loadsBox = new QGroupBox(QStringLiteral("Cargas"), this);
    (new QVBoxLayout(loadsBox))->addWidget(m_loads);
    auto *ordersBox = new QGroupBox(QStringLiteral("Pedidos da carga (selecionados são impressos)"), this);
    auto *ordersLayout = new QVBoxLayout(ordersBox);
    ordersLayout->addWidget(m_orders);
    ordersLayout->addWidget(new QLabel(QStringLiteral("Observação do pedido:"), ordersBox));
    ordersLayout->addWidget(m_orderObservation);

    // The document: layout, kind and number.
    auto *documentBox = new QGroupBox(QStringLiteral("Documento"), this);
    m_layout = new QComboBox(documentBox);
    m_layout->setObjectName(QStringLiteral("cbModelo"));
    for (const PrintLayout &l : printLayouts())
        m_layout->addItem(l.title(), QString::fromLatin1(l.exportName));
    // Filling an empty combo box makes its first item current. Going back to -1 leaves no layout
    // chosen, which is the state ready() tests for before it lets a print start.
    m_layout->setCurrentIndex(-1);
    m_layout->setPlaceholderText(QStringLiteral("Escolha o modelo do cliente"));
    auto *kindBox = new QGroupBox(documentBox);
    kindBox->setObjectName(QStringLiteral("AdrockRadioGroup1"));
    auto *kindLayout = new QHBoxLayout(kindBox);
    const QString kindNames[3] = {QStringLiteral("Guia de Trânsito"), QStringLiteral("Certificado Sanitário"),
                                  QStringLiteral("Certificado Adicional")};
    // The index is the value that formValues() writes under AdrockRadioGroup1, and checkPrintForm
    // accepts 0 to 2 there. layoutChosen() also relies on the order: 0 is the guide and 1 the
    // certificate.
    for (int i = 0; i < 3; ++i) {
        m_kinds[i] = new QRadioButton(kindNames[i], kindBox);
        m_kinds[i]->setObjectName(QStringLiteral("rbTipo%1").arg(i));
        kindLayout->addWidget(m_kinds[i]);
    }
    m_kinds[1]->setChecked(true);
    m_document = new QSpinBox(documentBox);
    m_document->setObjectName(QStringLiteral("edDocumento"));
    // The same range as NumeroDocumentoLote has in the form file's check, so the spin box cannot
    // hold a number that check would refuse.
    m_document->setRange(1, std::numeric_limits<int>::max());
    auto *documentLayout = new QGridLayout(documentBox);
    documentLayout->addWidget(new QLabel(QStringLiteral("Modelo:"), documentBox), 0, 0);
    documentLayout->addWidget(m_layout, 0, 1);
    documentLayout->addWidget(new QLabel(QStringLiteral("Nº do documento:"), documentBox), 0, 2);
    documentLayout->addWidget(m_document, 0, 3);
    documentLayout->addWidget(kindBox, 1, 0, 1, 4);
    documentLayout->setColumnStretch(1, 1);

    // The form's fields.
    auto *fieldsBox = new QGroupBox(QStringLiteral("Dados da impressão"), this);
    auto *fields = new QGridLayout(fieldsBox);
    // Counts the fields placed so far, three pairs of label and field to a grid row. The seal time
    // has slot 4: row 4 / 3 = 1, label in column (4 % 3) * 2 = 2, field in column 3.
    int slot = 0;
    auto place = [&](const QString &label, QWidget *w) {
        const int row = slot / 3, col = (slot % 3) * 2;
        fields->addWidget(new QLabel(label, fieldsBox), row, col);
        fields->addWidget(w, row, col + 1);
        ++slot;
    };
    // Besides placing the edit, this enters it in m_edits, from where formValues() reads it under
    // its object name. The name must be a key of the print form exactly, letter case included:
    // "EdtSIF" stands beside "edSerie".
    auto edit = [&](const char *name, const QString &label, const QString &text = QString()) {
        auto *e = new QLineEdit(text, fieldsBox);
        e->setObjectName(QString::fromLatin1(name));
        m_edits << e;
        place(label, e);
        return e;
    };
    edit("edSerie", QStringLiteral("Série:"), QStringLiteral("0"));
    edit("edGrau1", QStringLiteral("Temperatura:"), QStringLiteral("0"));
    edit("edGrau2", QStringLiteral("Unidade:"), QStringLiteral("GRAUS"));
    m_copies = new QSpinBox(fieldsBox);
    m_copies->setObjectName(QStringLiteral("edVias"));
    // The limits match those of edVias in the form file's check, 0 to 99. Zero copies is thus a
    // value the clerk can enter.
    m_copies->setRange(0, 99);
    m_copies->setValue(1);
    place(QStringLiteral("Vias:"), m_copies);
    m_sealTime = new QTimeEdit(QTime(0, 0), fieldsBox);
    m_sealTime->setObjectName(QStringLiteral("AdrockDateTimeEdit3"));
    m_sealTime->setDisplayFormat(QStringLiteral("HH:mm"));
    place(QStringLiteral("Hora lacre:"), m_sealTime);
    // The issue date is empty unless ticked: the layouts then print their own.
    auto *dateRow = new QWidget(fieldsBox);
    auto *dateLayout = new QHBoxLayout(dateRow);
    dateLayout->setContentsMargins(0, 0, 0, 0);
    auto *hasDate = new QCheckBox(dateRow);
    hasDate->setObjectName(QStringLiteral("chkDataEmissao"));
    m_issueDate = new QDateEdit(QDate::currentDate(), dateRow);
    m_issueDate->setObjectName(QStringLiteral("edit_data_emissao"));
    m_issueDate->setCalendarPopup(true);
    m_issueDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The enabled state doubles as the answer to whether a date was given: the tick box is not
    // kept in a member, and formValues() asks isEnabled() instead.
    m_issueDate->setEnabled(false);
    connect(hasDate, &QCheckBox::toggled, m_issueDate, &QWidget::setEnabled);
    dateLayout->addWidget(hasDate);
    dateLayout->addWidget(m_issueDate, 1);
    place(QStringLiteral("Data de emissão:"), dateRow);
    edit("EdtSIF", QStringLiteral("SIF:"));
    edit("edit_notas", QStringLiteral("Notas:"));
    edit("edit_consignatario", QStringLiteral("Consignatário:"));
    edit("edit_destino", QStringLiteral("Destino:"));
    edit("edit_remetente", QStringLiteral("Remetente:"));
    edit("edit_embarcador", QStringLiteral("Embarcador:"));
    QLineEdit *general = edit("edObsGeral", QStringLiteral("Observação geral:"));
    // textEdited fires for the user's typing and not for setText(), so the handler does not call
    // itself. setText() moves the cursor to the end, which would make typing in the middle of the
    // text jump; hence the position is saved and put back.
    connect(general, &QLineEdit::textEdited, general, [general](const QString &text) {
        const int cursor = general->cursorPosition();
        general->setText(text.toUpper());
        general->setCursorPosition(cursor);
    });
    m_validity = new QCheckBox(QStringLiteral("Imprime Data de Validade"), fieldsBox);
    m_validity->setObjectName(QStringLiteral("CheckBox1"));
    m_validity->setChecked(true);
    // Takes the row below the last field. Thirteen fields have been placed, the last of them (slot
    // 12) in row 4, and slot is now 13: 13 / 3 + 1 = 5.
    fields->addWidget(m_validity, slot / 3 + 1, 0, 1, 2);

    auto *splitBox = new QGroupBox(this);
    m_split = new QCheckBox(QStringLiteral("Com Desdobramento de Transferência"), splitBox);
    m_split->setObjectName(QStringLiteral("CheckBox2"));
    auto *splitLayout = new QGridLayout(splitBox);
    splitLayout->addWidget(m_split, 0, 0, 1, 6);
    const std::pair<const char *, QString> splitEdits[] = {
        {"edtPontoEmbarque", QStringLiteral("Ponto de embarque:")},
        {"edtMarca", QStringLiteral("Marca:")},
        {"edtEstabelecimentoOrigem", QStringLiteral("Estab. origem:")},
        {"edtRemetente", QStringLiteral("Remetente:")},
        {"edtEmbarcador", QStringLiteral("Embarcador:")},
    };
    int i = 0;
    // Row 0 holds the tick box across all six columns, so the edits start in row 1, three to a
    // row. The fourth one, i = 3, goes to row 2, columns 0 and 1. Each follows the tick box, which
    // starts unticked, as the edits start disabled.
    for (const auto &[name, label] : splitEdits) {
        auto *e = new QLineEdit(splitBox);
        e->setObjectName(QString::fromLatin1(name));
        e->setEnabled(false);
        m_splitEdits << e;
        splitLayout->addWidget(new QLabel(label, splitBox), 1 + i / 3, (i % 3) * 2);
        splitLayout->addWidget(e, 1 + i / 3, (i % 3) * 2 + 1);
        ++i;
        connect(m_split, &QCheckBox::toggled, e, &QWidget::setEnabled);
    }

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setMaximumHeight(64);
    auto *memoBox = new QGroupBox(QStringLiteral("Observações Corpo"), this);
    (new QVBoxLayout(memoBox))->addWidget(m_memo);

    auto *preview = new QPushButton(QStringLiteral("&Visualizar"), this);
    preview->setObjectName(QStringLiteral("B_Visualiza"));
    auto *print = new QPushButton(QStringLiteral("&Imprimir"), this);
    print->setObjectName(QStringLiteral("B_Imprime"));
    auto *close = new QPushButton(QStringLiteral("&Fechar"), this);
    close->setObjectName(QStringLiteral("B_Fechar"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(preview);
    buttons->addWidget(print);
    buttons->addWidget(close);

    auto *top = new QHBoxLayout;
    top->addWidget(loadsBox, 3);
    top->addWidget(ordersBox, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(documentBox);
    layout->addWidget(fieldsBox);
    // The transfer split and the body's observations side by side: the form
    // fits an office screen of 1366 x 768 with its buttons in view.
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(splitBox, 3);
    bottom->addWidget(memoBox, 2);
    layout->addLayout(bottom);
    layout->addLayout(buttons);
    resize(1100, 700);

    // Connected after the combo box was filled and reset, so that the setup does not run
    // layoutChosen(). The handlers run at once on a change, which selectLoad() and selectLayout()
    // count on.
    connect(m_loads, &QTableWidget::itemSelectionChanged, this, [this] { loadOrders(); });
    connect(m_orders, &QTableWidget::currentCellChanged, this, [this] { showOrderObservation(); });
    connect(m_layout, &QComboBox::currentIndexChanged, this, [this] { layoutChosen(); });
    connect(preview, &QPushButton::clicked, this, [this] { visualiza(); });
    connect(print, &QPushButton::clicked, this, [this] { imprime(); });
    connect(close, &QPushButton::clicked, this, [this] { setModalResult(ui::Result::Cancel); });

    // A failed query shows its message here and does not escape the constructor; the window then
    // opens with an empty list of loads.
    runShowingErrors([this] { loadLoads(); });
}

// Lists the loads by id. The left join keeps a load whose company has no row. Errors are left to
// the caller, which wraps the call in runShowingErrors.
void HostPrintDialog::loadLoads()
{
    db::Query q;
    q.setSession(m_session);
    q.sql() << QStringLiteral("SELECT C.ID_CARGA, E.NOME_FANTASIA, C.DESCRICAO, C.PLACA_VEICULO, C.NUMERO_LACRE")
            << QStringLiteral("  FROM KOLVA_VEN.CARGA C")
            << QStringLiteral("  LEFT JOIN KOLVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = C.CODIGO_EMPRESA")
            << QStringLiteral(" ORDER BY C.ID_CARGA");
    q.open();
    // Emptied once the query is open, so a query that fails to open leaves the rows as they were.
    m_loads->setRowCount(0);
    for (q.first(); !q.eof(); q.next()) {
        const int row = m_loads->rowCount();
        m_loads->insertRow(row);
        const qint64 id = q.fieldByName(QStringLiteral("ID_CARGA")).asInteger();
        setRow(m_loads, row,
               {QString::number(id), q.fieldByName(QStringLiteral("NOME_FANTASIA")).asString(),
                q.fieldByName(QStringLiteral("DESCRICAO")).asString(),
                q.fieldByName(QStringLiteral("PLACA_VEICULO")).asString(),
                q.fieldByName(QStringLiteral("NUMERO_LACRE")).asString()},
               id);
    }
    m_loads->resizeColumnsToContents();
}

// Runs on each change of the load selection, also when the selection is lost. The chosen load's
// orders are listed by number and all selected; with no load chosen the list stays empty.
void HostPrintDialog::loadOrders()
{
    // Cleared before the query, in contrast to loadLoads(): if the query fails, no orders of the
    // load chosen before may remain, or ready() would send them with the new load's id.
    m_orders->setRowCount(0);
    m_orderObservation->clear();
    const QList<QTableWidgetItem *> chosen = m_loads->selectedItems();
    if (chosen.isEmpty())
        return;
    runShowingErrors([&] {
        db::Query q;
        q.setSession(m_session);
        q.sql() << QStringLiteral("SELECT CP.SEQUENCIAL_PEDIDO, CLI.RAZAO_SOCIAL,")
                << QStringLiteral("       CP.CIDADE_DESTINO || ' - ' || CP.UF_DESTINO DESTINO, CP.OBSERVACAO_CERTIFICADO")
                << QStringLiteral("  FROM KOLVA_VEN.CARGA_PEDIDO CP")
                << QStringLiteral("  LEFT JOIN KOLVA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = CP.SEQUENCIAL_PEDIDO")
                << QStringLiteral("  LEFT JOIN KOLVA_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = P.CODIGO_CLIENTE")
                << QStringLiteral(" WHERE CP.ID_CARGA = :CARGA ORDER BY CP.SEQUENCIAL_PEDIDO");
        // Any cell of the selected row will do, since setRow() stores the load's id in all of
        // them.
        q.paramByName(QStringLiteral("CARGA")).setAsInteger(chosen.first()->data(Qt::UserRole).toLongLong());
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const int row = m_orders->rowCount();
            m_orders->insertRow(row);
            const qint64 order = q.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asInteger();
            setRow(m_orders, row,
                   {QString::number(order), q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
                    q.fieldByName(QStringLiteral("DESTINO")).asString()},
                   order);
            // The observation is kept in the first column only, one role above the order number.
            // showOrderObservation() must read it from that column.
            m_orders->item(row, 0)->setData(Qt::UserRole + 1,
                                            q.fieldByName(QStringLiteral("OBSERVACAO_CERTIFICADO")).asString());
        }
        // Every order of the load prints unless the clerk leaves some out.
        m_orders->selectAll();
        // NoUpdate moves the current cell without touching the selection. The grid toggles rows,
        // so the default command could take the first order out of what selectAll() has just
        // selected.
        if (m_orders->rowCount() > 0)
            m_orders->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
        m_orders->resizeColumnsToContents();
        // Called directly as well, so the box is right even when the current cell did not change
        // and no signal came.
        showOrderObservation();
    });
}

void HostPrintDialog::showOrderObservation()
{
    // The row is -1 when there is no current cell, and the item can be null because insertRow()
    // adds a row before setRow() fills it. Both show an empty box.
    const int row = m_orders->currentRow();
    m_orderObservation->setPlainText(row < 0 || !m_orders->item(row, 0)
                                         ? QString()
                                         : m_orders->item(row, 0)->data(Qt::UserRole + 1).toString());
}

// Presets the kind that goes with the layout: 0 for a guide, 1 for the others. Kind 2 is not
// preset, and the clerk can change the kind afterwards, until another layout is chosen. With no
// layout current the name is empty.
void HostPrintDialog::layoutChosen()
{
    const QString name = m_layout->currentData().toString();
    for (const PrintLayout &l : printLayouts())
        if (name == QLatin1String(l.exportName))
            m_kinds[l.guide ? 0 : 1]->setChecked(true);
}

bool HostPrintDialog::selectLoad(qint64 load)
{
    // Compares the ids stored in the cells, not the displayed text. Selecting the row fires
    // itemSelectionChanged, so loadOrders() has already run, and the orders are selected, when
    // this returns true.
    for (int row = 0; row < m_loads->rowCount(); ++row) {
        if (m_loads->item(row, 0)->data(Qt::UserRole).toLongLong() == load) {
            m_loads->selectRow(row);
            m_loads->setCurrentCell(row, 0);
            return true;
        }
    }
    return false;
}

bool HostPrintDialog::selectLayout(const QString &exportName)
{
    // Searches the export names stored as item data, not the titles shown. A match that changes
    // the current index also runs layoutChosen(), so the kind of document follows. Without a match
    // the present choice stays.
    const int index = m_layout->findData(exportName);
    if (index >= 0)
        m_layout->setCurrentIndex(index);
    return index >= 0;
}

// Goes through the rows from top to bottom, so the orders come out by number whatever sequence the
// clerk clicked them in. Testing the first cell is enough because whole rows are selected.
QList<qint64> HostPrintDialog::selectedOrders() const
{
    QList<qint64> orders;
    for (int row = 0; row < m_orders->rowCount(); ++row)
        if (m_orders->item(row, 0)->isSelected())
            orders << m_orders->item(row, 0)->data(Qt::UserRole).toLongLong();
    return orders;
}

// The values are written as checkPrintForm reads them: numbers for the copies, the kind and the
// document number, booleans for the tick boxes and text for the rest. The order's observation is
// shown in the window but not sent.
QJsonObject HostPrintDialog::formValues() const
{
    QJsonObject v;
    for (const QLineEdit *e : m_edits)
        v[e->objectName()] = e->text();
    // These texts go along even while the split is unticked and its edits are disabled; the tick
    // itself travels separately as CheckBox2.
    for (const QLineEdit *e : m_splitEdits)
        v[e->objectName()] = e->text();
    v[QStringLiteral("CheckBox1")] = m_validity->isChecked();
    v[QStringLiteral("CheckBox2")] = m_split->isChecked();
    for (int i = 0; i < 3; ++i)
        if (m_kinds[i]->isChecked())
            v[QStringLiteral("AdrockRadioGroup1")] = i;
    v[QStringLiteral("edVias")] = m_copies->value();
    v[QStringLiteral("AdrockDateTimeEdit3")] = m_sealTime->time().toString(QStringLiteral("HH:mm"));
    // A disabled date edit still holds a date, so an unticked box has to be sent as an empty
    // string, which the form file's check reads as no date. The ISO form is the first one that
    // check tries.
    v[QStringLiteral("edit_data_emissao")] =
        m_issueDate->isEnabled() ? m_issueDate->date().toString(Qt::ISODate) : QString();
    // Sent as one text with its line breaks; formLines() accepts that as well as a list and does
    // the splitting.
    v[QStringLiteral("Memo1")] = m_memo->toPlainText();
    v[QStringLiteral("NumeroDocumentoLote")] = m_document->value();
    return v;
}

// Checks load, orders, layout, temperature and export in that order and stops at the first one
// that fails, so the clerk sees one message at a time. The outputs are for use only after true: on
// false the request may be partly filled.
bool HostPrintDialog::ready(HostPrintRequest &request, void *&exportAddress)
{
    const QList<QTableWidgetItem *> chosen = m_loads->selectedItems();
    if (chosen.isEmpty()) {
        ui::showWarning(QStringLiteral("Escolha a carga a imprimir."));
        return false;
    }
    request.load = chosen.first()->data(Qt::UserRole).toLongLong();
    request.orders = selectedOrders();
    if (request.orders.isEmpty()) {
        ui::showWarning(QStringLiteral("Selecione ao menos um pedido da carga."));
        return false;
    }
    if (m_layout->currentIndex() < 0) {
        ui::showWarning(QStringLiteral("Escolha o modelo do cliente."));
        return false;
    }
    // The temperature prints before its unit ("-18 GRAUS"): a number only.
    QLineEdit *temperature = findChild<QLineEdit *>(QStringLiteral("edGrau1"));
    // Looked up by object name because the edit has no member of its own. After the warning the
    // field gets the focus with its text selected, so typing replaces the wrong value.
    if (temperature && !isTemperature(temperature->text())) {
        ui::showWarning(QStringLiteral("A temperatura \"%1\" não é um número: informe-a em graus, como -18 ou 4,5.")
                            .arg(temperature->text()));
        temperature->setFocus(Qt::OtherFocusReason);
        temperature->selectAll();
        return false;
    }
    const QString name = m_layout->currentData().toString();
    // The layout's stored export name is turned into an address in the module. The list of layouts
    // and the module are separate sources, so a listed layout can lack its export.
    exportAddress = m_exportByName(name);
    if (!exportAddress) {
        ui::showError(QStringLiteral("O módulo não tem a exportação %1.").arg(name));
        return false;
    }
    request.formValues = formValues();
    return true;
}

void HostPrintDialog::visualiza()
{
    runShowingErrors([this] {
        HostPrintRequest request;
        void *exportAddress = nullptr;
        if (!ready(request, exportAddress))
            return;
        // No output function and false as the flag, where imprime() passes a writer and true. The
        // resulting document is just handed to the preview window, which stays open as a modal
        // child of this one.
        const HostPrintResult result = runHostPrint(m_session, exportAddress, request, {}, false);
        PrintPreview preview(result.document, this);
        ui::interaction().showModal(preview);
    });
}

// The target file is asked for after ready() has accepted the input and before the layout runs, so
// a cancelled file dialog costs no print run.
void HostPrintDialog::imprime()
{
    runShowingErrors([this] {
        HostPrintRequest request;
        void *exportAddress = nullptr;
        if (!ready(request, exportAddress))
            return;
        // Kind 0 gives a name such as "guia-carga-12.pdf" in the home folder; the two certificate
        // kinds share "certificado-carga-12.pdf".
        const QString suggested = QDir::home().filePath(
            QStringLiteral("%1-carga-%2.pdf").arg(m_kinds[0]->isChecked() ? QStringLiteral("guia") : QStringLiteral("certificado"))
                .arg(request.load));
        const QString file = ui::interaction().saveFileName(
            QStringLiteral("Imprimir em arquivo"), suggested,
            QStringLiteral("Documento PDF (*.pdf);;Impressora matricial ESC/P (*.prn)"));
        // An empty name means the file dialog was cancelled: nothing is printed and no message is
        // shown.
        if (file.isEmpty())
            return;
        // The file's ending decides the format, not the filter picked in the dialog. "x.PRN" gives
        // ESC/P bytes; any other name, also one without an ending, gives a PDF.
        const bool printerBytes = file.endsWith(QLatin1String(".prn"), Qt::CaseInsensitive);
        PrintOutputs outputs({{printerBytes ? PrintOutputs::Kind::Escp : PrintOutputs::Kind::Pdf, file}});
        // Writing and placing the output are separate callbacks, so runHostPrint decides when each
        // happens. Both lambdas hold `outputs` by reference, which is sound because it outlives
        // this call.
        const HostPrintResult result = runHostPrint(
            m_session, exportAddress, request, [&](const print::PrintDocument &doc) { outputs.write(doc); }, true,
            [&] { outputs.place(); });
        // Reached when runHostPrint returned normally. A failure leaves through the exception, so
        // no file is announced that was not completed.
        ui::showInformation(QStringLiteral("Documento %1 gravado em %2: %3 página(s); %4 lote(s) com o documento.")
                                .arg(result.documentNumber)
                                .arg(file)
                                .arg(result.document.pageCount)
                                .arg(result.stampedLots));
    });
}

int runPrintDialogVerb(const HostOptions &options, const std::shared_ptr<db::Session> &session,
                       const ExportLookup &exportByName, QTextStream &)
{
    const PrintDialogArgs args = parsePrintDialogArgs(options.verbArgs, options.batch);
    const qint64 load = args.load;
    const QString &layout = args.layout;
    HostPrintDialog dialog(session, exportByName);
    // Zero or a negative number means no load was asked for. A load that is not in the list ends
    // the verb with a usage error before the window is shown, and so does an unknown layout below.
    if (load > 0 && !dialog.selectLoad(load))
        throw UsageError(QStringLiteral("Carga %1 não encontrada.").arg(load).toStdString());
    if (!layout.isEmpty() && !dialog.selectLayout(layout))
        throw UsageError(QStringLiteral("O formulário não oferece o modelo %1.").arg(layout).toStdString());
    dialog.showModal();
    return 0;
}

} // namespace kolva::hostapp
