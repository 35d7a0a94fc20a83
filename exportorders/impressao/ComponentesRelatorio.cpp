/*
 * Adds components to a report band and sets their position and style in one call. The builders
 * return a reference to the new component so that the caller can adjust it further, except titulo,
 * which combines a rectangle and a rotulo and returns nothing.
 */
#include "exportorders/impressao/ComponentesRelatorio.h"

namespace kolva::exportorders::rel {

report::Label &rotulo(report::Band &b, const QString &nome, const QString &texto, double x, double y, double w,
                      double fonte, bool negrito, double h)
{
    auto &l = b.add<report::Label>(nome, texto);
    // The height is the last parameter so that it can be defaulted, but setGeometry takes it right
    // after the width.
    l.setGeometry(x, y, w, h);
    l.setFontSize(fonte);
    l.setBold(negrito);
    return l;
}

report::DataText &dado(report::Band &b, const QString &nome, report::ReportDataset *ds, const QString &campo, double x,
                       double y, double w, double fonte, const QString &formato, Qt::Alignment alinhamento, double h)
{
    auto &d = b.add<report::DataText>(nome, campo, ds);
    d.setGeometry(x, y, w, h);
    d.setFontSize(fonte);
    d.setDisplayFormat(formato);
    d.setAlignment(alinhamento);
    return d;
}

report::Memo &memo(report::Band &b, const QString &nome, double x, double y, double w, double h, double fonte)
{
    auto &m = b.add<report::Memo>(nome);
    m.setGeometry(x, y, w, h);
    m.setFontSize(fonte);
    return m;
}

report::Shape &linhaH(report::Band &b, const QString &nome, double x, double y, double w)
{
    auto &s = b.add<report::Shape>(nome, report::Shape::Kind::HorizontalLine);
    // A horizontal line has just a length; its height is fixed at 1, as is the width in linhaV.
    s.setGeometry(x, y, w, 1);
    return s;
}

report::Shape &linhaV(report::Band &b, const QString &nome, double x, double y, double h)
{
    auto &s = b.add<report::Shape>(nome, report::Shape::Kind::VerticalLine);
    s.setGeometry(x, y, 1, h);
    return s;
}

report::Shape &moldura(report::Band &b, const QString &nome, double x, double y, double w, double h)
{
    auto &s = b.add<report::Shape>(nome, report::Shape::Kind::Rectangle);
    s.setGeometry(x, y, w, h);
    return s;
}

void titulo(report::Band &b, const QString &nome, const QString &texto, double y, double largura)
{
    // The suffix gives the bar a name different from its caption's, and the bar is added before
    // the caption that lies over it.
    auto &fundo = b.add<report::Shape>(nome + QStringLiteral("Fundo"), report::Shape::Kind::Rectangle);
    fundo.setGeometry(0, y, largura, 16);
    fundo.setBrush(QColor(225, 225, 225));
    fundo.setPen(QPen(Qt::black, 0.5));
    // The caption sits inside the bar: with largura 700 it starts at 4 and is 692 wide. Its
    // default height of 14 at y + 1 leaves 1 unit above and below in the 16 of the bar.
    rotulo(b, nome, texto, 4, y + 1, largura - 8, 8.5, true);
}

} // namespace kolva::exportorders::rel
