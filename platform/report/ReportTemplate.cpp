/*
 * Turns a JSON layout into the page set-up, bands and components of a Report. loadTemplate()
 * accepts only a report without bands, parse() checks the format marker and version, and Builder
 * then walks the tree from page to bands to components, writing straight into the report. Dataset
 * names in the layout are turned into pointers by the caller's resolver. Content that is refused
 * ends in refuse(), which throws std::runtime_error; bands added before that point stay in the
 * report.
 */
#include "platform/report/ReportTemplate.h"

#include "platform/report/Report.h"
#include "platform/report/Units.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>

#include <stdexcept>

namespace kolva::report {

namespace {

// Being noreturn, it lets callers carry on after a failed check as if the value were good, with no
// return or else branch of their own.
[[noreturn]] void refuse(const QString &message)
{
    throw std::runtime_error(("Modelo de relatório inválido: " + message).toStdString());
}

QJsonObject parse(const QByteArray &layout)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(layout, &error);
    // Valid JSON whose top level is an array also ends here; it has no parser error to quote,
    // hence the second text.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        refuse(QStringLiteral("o conteúdo não é um modelo no formato \"kolva-relatorio\" (%1).")
                   .arg(error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("não é um objeto")));
    const QJsonObject root = doc.object();
    if (root.value(QLatin1String("formato")).toString() != QLatin1String("kolva-relatorio"))
        refuse(QStringLiteral("o campo \"formato\" deve ser \"kolva-relatorio\"."));
    // toInt() gives 0 for a missing key or for the string "1", so the version has to be written as
    // a JSON number.
    if (root.value(QLatin1String("versao")).toInt() != 1)
        refuse(QStringLiteral("versão %1 desconhecida (esta versão do sistema lê a versão 1).")
                   .arg(root.value(QLatin1String("versao")).toVariant().toString()));
    return root;
}

// Reads a length in millimetres and returns design units. The fallback is in millimetres too, and
// applies when the key is missing or its value is not a number.
double mm(const QJsonObject &o, const char *key, double fallback = 0)
{
    return mmToUnits(o.value(QLatin1String(key)).toDouble(fallback));
}

// Holds the report being filled and the resolver by reference, so it must not outlive the
// loadTemplate() call that creates it.
class Builder {
public:
    Builder(Report &report, const DatasetResolver &datasets) : m_report(report), m_datasets(datasets) {}

    void build(const QJsonObject &root)
    {
        m_report.setTitle(root.value(QLatin1String("titulo")).toString());
        page(root.value(QLatin1String("pagina")).toObject());
        m_report.setPrintIfEmpty(root.value(QLatin1String("imprimeSemDados")).toBool(true));
        // Without "dados" the report's dataset is left as it was; with none set, the detail prints
        // once.
        if (root.contains(QLatin1String("dados")))
            m_report.setDataset(dataset(root.value(QLatin1String("dados")).toString()));
        const QJsonArray bands = root.value(QLatin1String("bandas")).toArray();
        for (int i = 0; i < bands.size(); ++i)
            band(bands.at(i).toObject(), i + 1);
    }

private:
    void page(const QJsonObject &p)
    {
        // A missing "pagina" arrives here as an empty object and gives A4 portrait. The size is
        // upper-cased first, so "a4" matches, while the orientation below must match exactly.
        const QString size = p.value(QLatin1String("tamanho")).toString(QStringLiteral("A4")).toUpper();
        if (size == QLatin1String("A4"))
            m_report.setPageSize(QPageSize(QPageSize::A4));
        else if (size == QLatin1String("LETTER") || size == QLatin1String("CARTA"))
            m_report.setPageSize(QPageSize(QPageSize::Letter));
        else if (size == QLatin1String("LEGAL") || size == QLatin1String("OFICIO"))
            m_report.setPageSize(QPageSize(QPageSize::Legal));
        else
            refuse(QStringLiteral("tamanho de página \"%1\" desconhecido.").arg(size));
        const QString orientation = p.value(QLatin1String("orientacao")).toString(QStringLiteral("retrato"));
        if (orientation == QLatin1String("paisagem"))
            m_report.setOrientation(QPageLayout::Landscape);
        else if (orientation == QLatin1String("retrato"))
            m_report.setOrientation(QPageLayout::Portrait);
        else
            refuse(QStringLiteral("orientação \"%1\" desconhecida.").arg(orientation));
        const QJsonArray m = p.value(QLatin1String("margens")).toArray();
        // A missing or empty list keeps the report's current margins. The values bypass mm()
        // because setMargins() takes millimetres; [15, 10, 10, 10] gives a left margin of 15 mm.
        if (!m.isEmpty()) {
            if (m.size() != 4)
                refuse(QStringLiteral("\"margens\" leva quatro valores: esquerda, topo, direita e base."));
            m_report.setMargins(QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble()));
        }
    }

    ReportDataset *dataset(const QString &name)
    {
        // An empty resolver and a name it answers with null are refused alike, so callers get a
        // non-null pointer. The report stores it bare, without ownership, so the dataset must
        // still exist when the report is prepared.
        ReportDataset *d = m_datasets ? m_datasets(name) : nullptr;
        if (!d)
            refuse(QStringLiteral("os dados \"%1\" não existem neste modelo.").arg(name));
        return d;
    }

    void band(const QJsonObject &b, int number)
    {
        // Kinds that need only a name and a height. "grupo" is handled apart, as it also takes a
        // break field and may carry its footer nested inside it.
        static const QHash<QString, BandKind> kinds{
            {QStringLiteral("titulo"), BandKind::Title},
            {QStringLiteral("cabecalhoPagina"), BandKind::PageHeader},
            {QStringLiteral("cabecalhoColunas"), BandKind::ColumnHeader},
            {QStringLiteral("detalhe"), BandKind::Detail},
            {QStringLiteral("subDetalhe"), BandKind::SubDetail},
            {QStringLiteral("resumo"), BandKind::Summary},
            {QStringLiteral("rodapePagina"), BandKind::PageFooter},
        };
        const QString kind = b.value(QLatin1String("tipo")).toString();
        const QString name = b.value(QLatin1String("nome")).toString(QStringLiteral("banda%1").arg(number));
        const double height = mm(b, "altura");
        Band *made = nullptr;
        if (kind == QLatin1String("grupo")) {
            // Groups nest in the order of the "bandas" array, the first being the outermost, so
            // reordering them in a layout changes the grouping.
            Band &header = m_report.addGroup(name, b.value(QLatin1String("quebra")).toString(), height);
            if (b.contains(QLatin1String("rodape"))) {
                const QJsonObject footer = b.value(QLatin1String("rodape")).toObject();
                // The footer takes its name from the header: group "banda3" gets "banda3Rodape".
                // It has its own height and components, read from the nested object.
                Band &f = m_report.addGroupFooter(header, name + QStringLiteral("Rodape"), mm(footer, "altura"));
                fill(f, footer);
            }
            made = &header;
        } else if (kinds.contains(kind)) {
            try {
                made = &m_report.addBand(kinds.value(kind), name, height);
            } catch (const std::logic_error &) {
                refuse(QStringLiteral("a banda \"%1\" aparece mais de uma vez.").arg(kind));
            }
            // Must come before fill(): componentDataset() reads the band's dataset while the
            // components are being made.
            if (kind == QLatin1String("subDetalhe"))
                made->setDataset(dataset(b.value(QLatin1String("dados")).toString()));
        } else {
            refuse(QStringLiteral("tipo de banda \"%1\" desconhecido (banda %2).").arg(kind).arg(number));
        }
        fill(*made, b);
    }

    void fill(Band &band, const QJsonObject &b)
    {
        // Both switches are written every time, so a missing key turns them off.
        band.setStartsNewPage(b.value(QLatin1String("novaPagina")).toBool());
        band.setAlignToBottom(b.value(QLatin1String("alinhaAbaixo")).toBool());
        const QJsonArray components = b.value(QLatin1String("componentes")).toArray();
        for (int i = 0; i < components.size(); ++i)
            component(band, components.at(i).toObject(), i + 1);
    }

    // The dataset a component reads: its own "dados", the sub-detail's, or the report's.
    ReportDataset *componentDataset(const Band &band, const QJsonObject &c)
    {
        // The component's own name wins even inside a sub-detail, and goes through dataset(), so
        // an unknown one is refused.
        if (c.contains(QLatin1String("dados")))
            return dataset(c.value(QLatin1String("dados")).toString());
        return band.kind() == BandKind::SubDetail ? band.dataset() : nullptr;
    }

    void component(Band &band, const QJsonObject &c, int number)
    {
        const QString kind = c.value(QLatin1String("tipo")).toString();
        // The default name joins kind, band and position: the third component of "banda2", a
        // "texto", becomes "textobanda2_3".
        const QString name =
            c.value(QLatin1String("nome")).toString(QStringLiteral("%1%2_%3").arg(kind, band.name()).arg(number));
        // Each branch below sets this or refuses, so it is non-null by the time the geometry is
        // set.
        Component *made = nullptr;
        if (kind == QLatin1String("texto")) {
            made = &band.add<Label>(name, c.value(QLatin1String("texto")).toString());
        } else if (kind == QLatin1String("campo")) {
            auto &t = band.add<DataText>(name, c.value(QLatin1String("campo")).toString(), componentDataset(band, c));
            t.setDisplayFormat(c.value(QLatin1String("formato")).toString());
            made = &t;
        } else if (kind == QLatin1String("memo")) {
            auto &m = band.add<Memo>(name);
            m.setText(c.value(QLatin1String("texto")).toString());
            made = &m;
        } else if (kind == QLatin1String("sistema")) {
            static const QHash<QString, SysData::Kind> data{
                {QStringLiteral("data"), SysData::Kind::Date},         {QStringLiteral("hora"), SysData::Kind::Time},
                {QStringLiteral("dataHora"), SysData::Kind::DateTime}, {QStringLiteral("pagina"), SysData::Kind::PageNumber},
                {QStringLiteral("paginas"), SysData::Kind::PageCount}};
            const QString what = c.value(QLatin1String("dado")).toString();
            // Checked first because value() on a missing key would quietly return a
            // default-constructed kind.
            if (!data.contains(what))
                refuse(QStringLiteral("dado de sistema \"%1\" desconhecido.").arg(what));
            auto &s = band.add<SysData>(name, data.value(what));
            s.setPrefix(c.value(QLatin1String("prefixo")).toString());
            made = &s;
        } else if (kind == QLatin1String("total")) {
            static const QHash<QString, Aggregate::Function> functions{
                {QStringLiteral("soma"), Aggregate::Function::Sum},     {QStringLiteral("contagem"), Aggregate::Function::Count},
                {QStringLiteral("minimo"), Aggregate::Function::Min},   {QStringLiteral("maximo"), Aggregate::Function::Max},
                {QStringLiteral("media"), Aggregate::Function::Average}};
            // A total without "funcao" is a sum; a name that is given but not in the table is
            // refused.
            const QString function = c.value(QLatin1String("funcao")).toString(QStringLiteral("soma"));
            if (!functions.contains(function))
                refuse(QStringLiteral("função de total \"%1\" desconhecida.").arg(function));
            auto &a = band.add<Aggregate>(name, functions.value(function), c.value(QLatin1String("campo")).toString(),
                                          componentDataset(band, c));
            a.setDisplayFormat(c.value(QLatin1String("formato")).toString());
            made = &a;
        } else if (kind == QLatin1String("linha") || kind == QLatin1String("retangulo")) {
            Shape::Kind shape = Shape::Kind::Rectangle;
            if (kind == QLatin1String("linha"))
                shape = c.value(QLatin1String("direcao")).toString() == QLatin1String("vertical") ? Shape::Kind::VerticalLine
                                                                                                 : Shape::Kind::HorizontalLine;
            auto &s = band.add<Shape>(name, shape);
            // The pen width is passed on as written, default 1, without the millimetre conversion
            // used for the geometry.
            s.setPen(QPen(Qt::black, c.value(QLatin1String("espessura")).toDouble(1)));
            made = &s;
        } else {
            refuse(QStringLiteral("tipo de componente \"%1\" desconhecido (banda \"%2\", componente %3).")
                       .arg(kind, band.name())
                       .arg(number));
        }
        // Position and width fall back to 0, the height to 5 mm.
        made->setGeometry(mm(c, "x"), mm(c, "y"), mm(c, "largura"), mm(c, "altura", 5));
        // Shapes are not text components and skip the styling; the cast spares each text branch
        // its own call.
        if (auto *text = dynamic_cast<TextComponent *>(made))
            textStyle(*text, c);
    }

    static void textStyle(TextComponent &t, const QJsonObject &c)
    {
        const QJsonObject f = c.value(QLatin1String("fonte")).toObject();
        QFont font = t.font();
        if (f.contains(QLatin1String("nome")))
            font.setFamily(f.value(QLatin1String("nome")).toString());
        // pointSizeF() is -1 for a font sized in pixels; 10 points then stands in, since Qt
        // accepts only sizes above zero.
        font.setPointSizeF(f.value(QLatin1String("tamanho")).toDouble(font.pointSizeF() > 0 ? font.pointSizeF() : 10));
        // Unlike family and size, which keep the component's own values when missing, bold and
        // italic are switched off.
        font.setBold(f.value(QLatin1String("negrito")).toBool());
        font.setItalic(f.value(QLatin1String("italico")).toBool());
        t.setFont(font);
        const QString align = c.value(QLatin1String("alinhamento")).toString(QStringLiteral("esquerda"));
        // An unknown alignment falls back to left instead of being refused.
        t.setAlignment(align == QLatin1String("direita")  ? Qt::AlignRight
                       : align == QLatin1String("centro") ? Qt::AlignHCenter
                                                          : Qt::AlignLeft);
        t.setWordWrap(c.value(QLatin1String("quebraLinha")).toBool());
        t.setAutoStretch(c.value(QLatin1String("estica")).toBool());
    }

    Report &m_report;
    const DatasetResolver &m_datasets;
};

} // namespace

void loadTemplate(Report &report, const QByteArray &layout, const DatasetResolver &datasets)
{
    // Misuse by the caller, hence std::logic_error and not the std::runtime_error of a bad layout.
    // It is tested before anything is changed.
    if (!report.bands().empty())
        throw std::logic_error("loadTemplate: the report already has bands");
    // parse() finishes before build() starts, so a layout with a wrong format or version leaves
    // the report untouched.
    Builder(report, datasets).build(parse(layout));
}

} // namespace kolva::report
