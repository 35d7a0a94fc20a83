/*
 * Builds a report in code: the base class lays out the page header and footer, and the listing
 * adds a title band and a detail band filled from a grid. CriaRelatorio turns each visible grid
 * column into a title label and a data text, moving a running left edge across the page. The bands
 * and components are created through m_report and kept here as plain pointers for later changes.
 * The logo is fetched late, on the first preparation, preview or header print, and at most once
 * per report object.
 */
#include "framework/report/TF_Relatorio_Default5.h"

#include "core/Kolva.h"
#include "framework/report/QueryDataset.h"
#include "framework/report/TF_Preview.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DbGrid.h"

namespace kolva::framework {

using namespace kolva::report;

// ---- TF_Relatorio_Default5 ----------------------------------------------------

TF_Relatorio_Default5::TF_Relatorio_Default5()
    : m_report(std::make_unique<Report>())
    , m_logoSource([] { return core::BuscaLogotipoEmpresa(); })
{
    Report &r = *m_report;
    r.setPageSize(QPageSize(QPageSize::A4));
    r.setOrientation(QPageLayout::Portrait);
    r.setMargins(QMarginsF(10, 10, 10, 10));
    // Read after page size, orientation and margins are set, because the header box, title, footer
    // line and page number are all placed from this width.
    const double width = r.bandWidth();

    QRBand2 = &r.addBand(BandKind::PageHeader, QStringLiteral("QRBand2"), 64);
    QRShape1 = &QRBand2->add<Shape>(QStringLiteral("QRShape1"), Shape::Kind::Rectangle);
    QRShape1->setGeometry(0, 0, width, 60);
    QRImage1 = &QRBand2->add<Image>(QStringLiteral("QRImage1"));
    QRImage1->setGeometry(4, 4, 120, 52);
    QRImage1->setStretch(true);
    QRLabel1 = &QRBand2->add<Label>(QStringLiteral("QRLabel1"), QStringLiteral("Título do Relatório"));
    QRLabel1->setGeometry(130, 18, width - 136, 24);
    QRLabel1->setAlignment(Qt::AlignRight);
    QRLabel1->setFontSize(14);
    QRLabel1->setBold(true);
    // Covers a report that is run directly through QuickRep1(), without passing through Prepara or
    // Preview. After those two the logo flag is already set and the call returns at once.
    QRBand2->beforePrint = [this](Band &, bool &) { CarregaLogo(); };

    QRBand4 = &r.addBand(BandKind::PageFooter, QStringLiteral("QRBand4"), 24);
    ShapeRodape = &QRBand4->add<Shape>(QStringLiteral("ShapeRodape"), Shape::Kind::HorizontalLine);
    ShapeRodape->setGeometry(0, 0, width, 4);
    QRLabel4 = &QRBand4->add<Label>(QStringLiteral("QRLabel4"), QStringLiteral(" KOLVA - Sistemas Corporativos"));
    QRLabel4->setGeometry(0, 6, 250, 16);
    QRLabel5 = &QRBand4->add<Label>(QStringLiteral("QRLabel5"), QStringLiteral("Emissão:"));
    QRLabel5->setGeometry(330, 6, 52, 16);
    QRSysData1 = &QRBand4->add<SysData>(QStringLiteral("QRSysData1"), SysData::Kind::DateTime);
    QRSysData1->setGeometry(384, 6, 140, 16);
    QRLabel6 = &QRBand4->add<Label>(QStringLiteral("QRLabel6"), QStringLiteral("Página:"));
    QRLabel6->setGeometry(width - 118, 6, 50, 16);
    QRSysData2 = &QRBand4->add<SysData>(QStringLiteral("QRSysData2"), SysData::Kind::PageNumber);
    QRSysData2->setGeometry(width - 66, 6, 66, 16);
    QRSysData2->setAlignment(Qt::AlignRight);
    for (TextComponent *t : std::initializer_list<TextComponent *>{QRLabel4, QRLabel5, QRSysData1, QRLabel6, QRSysData2})
        t->setFontSize(8);
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

void TF_Relatorio_Default5::CarregaLogo()
{
    if (!QRImage1->isVisible() || m_logoLoaded)
        return;
    // Set before the fetch, so a source that throws or returns a null image is not asked again for
    // every page header. A hidden picture returns earlier and leaves the flag unset, so showing it
    // later still loads the logo.
    m_logoLoaded = true;
    try {
        const QImage logo = m_logoSource ? m_logoSource() : QImage();
        if (!logo.isNull())
            QRImage1->setPicture(logo);
    } catch (...) {
        // No logo: the report prints without it.
    }
}

const Document &TF_Relatorio_Default5::Prepara()
{
    CarregaLogo();
    return m_report->prepare();
}

void TF_Relatorio_Default5::Preview()
{
    CarregaLogo();
    TF_Preview preview;
    preview.Execute(*m_report);
}

// ---- TF_Listagem5 ------------------------------------------------------------

TF_Listagem5::TF_Listagem5()
{
    ColumnHeaderBand1 = &m_report->addBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 20);
    DetailBand1 = &m_report->addBand(BandKind::Detail, QStringLiteral("DetailBand1"), 17);
    QRShape1->setVisible(false);
    ShapeRodape->setVisible(false);
}

// m_dataset belongs to this class and is destroyed before the base class releases m_report.
// Detaching it first keeps the report from holding a pointer to a dead dataset.
TF_Listagem5::~TF_Listagem5()
{
    m_report->setDataset(nullptr);
}

namespace {

// The kinds a listing right-aligns: 16-, 32- and 64-bit integers, floats
// and money (an 8-bit integer is not among them).
bool isNumeric(db::FieldType type)
{
    switch (type) {
    case db::FieldType::Int16:
    case db::FieldType::Int32:
    case db::FieldType::Int64:
    case db::FieldType::Float:
    case db::FieldType::Currency:
        return true;
    default:
        return false;
    }
}

// Removes from the back until the band is empty, reading the list afresh each time because every
// removal changes it.
void clearBand(Band &band)
{
    while (!band.components().empty())
        band.remove(band.components().back().get());
}

} // namespace

void TF_Listagem5::CriaRelatorio(ui::DbGrid *Grid)
{
    ui::DataSetModel *model = Grid ? Grid->dataModel() : nullptr;
    db::DataSet *dataSet = model && model->dataSource() ? model->dataSource()->dataSet() : nullptr;
    if (!dataSet)
        return;

    Report &r = *m_report;
    // Emptying both bands lets CriaRelatorio be called again for another grid or column layout
    // without the old columns remaining. This happens only after the dataset check, so a grid
    // without a dataset leaves the earlier listing as it was.
    clearBand(*ColumnHeaderBand1);
    clearBand(*DetailBand1);
    // The assignment destroys the adapter of an earlier call, so the report must be given the new
    // one before anything uses its dataset again.
    m_dataset = std::make_unique<QueryDataset>(*dataSet);
    r.setDataset(m_dataset.get());

    const bool libraryGrid = Grid->gridKind() == ui::DbGrid::Kind::Library;
    double left = 0;
    for (int visible = 0; visible < Grid->visibleColumnCount(); ++visible) {
        // Columns can be moved or hidden, so the position on screen is mapped to the model's own
        // index, which the column definition, width and title are looked up by.
        const int logical = Grid->logicalColumn(visible);
        const ui::GridColumn &column = model->column(logical);
        const db::Field *field = dataSet->findField(column.fieldName);
        // A column whose field the dataset lacks gets the type Unknown: it is still laid out,
        // left-aligned and without a field display format.
        const db::FieldType type = field ? field->dataType() : db::FieldType::Unknown;

        // The grid-library views right-align texts and dates too.
        const bool right = isNumeric(type)
            || (libraryGrid && (db::isTextType(type) || db::isDateType(type)));
        const Qt::Alignment alignment = right ? Qt::AlignRight : Qt::AlignLeft;
        const double width = Grid->columnWidth(logical);

        auto &title = ColumnHeaderBand1->add<Label>(
            QStringLiteral("QRLabelColuna%1").arg(visible),
            model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString());
        title.setGeometry(left, 2, width, 16);
        title.setBold(true);
        title.setTransparent(true);
        title.setAlignment(alignment);

        auto &data = DetailBand1->add<DataText>(QStringLiteral("QRDBTextColuna%1").arg(visible), column.fieldName);
        data.setGeometry(left, 0, width, 16);
        data.setAlignment(alignment);
        // The grid column's own format wins, then the field's, then an empty one.
        data.setDisplayFormat(!column.displayFormat.isEmpty() ? column.displayFormat
                                                              : field ? field->displayFormat() : QString());

        // The first column that overruns a portrait page turns it, and the date and page texts
        // move right with it: QRSysData1 goes from 384 to 712. The orientation test makes this
        // happen once, since a second shift would push the texts further out. Columns already
        // placed keep their positions.
        if (data.geometry().right() > r.bandWidth() && r.orientation() == QPageLayout::Portrait) {
            r.setOrientation(QPageLayout::Landscape);
            for (Component *c : std::initializer_list<Component *>{QRLabel5, QRSysData1, QRLabel6, QRSysData2})
                c->setLeft(c->left() + LandscapeShift);
        }
        // The band width is read again because the page may just have turned. A dropped column
        // does not advance the left edge, so a narrower one after it can still fit: on a band 1000
        // wide with left at 900, a column of 200 is dropped and a following one of 80 is placed at
        // 900.
        if (data.geometry().right() > r.bandWidth()) {
            ColumnHeaderBand1->remove(&title);
            DetailBand1->remove(&data);
            continue; // this column is not printed
        }
        left += width;
    }
}

} // namespace kolva::framework
