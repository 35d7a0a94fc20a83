#include "platform/ui/GridStyle.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionViewItem>

#include <cstring>

namespace kolva::ui {

namespace {

bool plainClass(const QStyle *style)
{
    const char *name = style ? style->metaObject()->className() : "";
    return std::strcmp(name, "QFusionStyle") == 0 || std::strcmp(name, "QWindowsStyle") == 0;
}

} // namespace

GridStyle::GridStyle(QStyle *base) : QProxyStyle(base) {}

GridStyle *GridStyle::forApplication()
{
    static QPointer<GridStyle> shared;
    QStyle *application = QApplication::style();
    if (!plainClass(application))
        return nullptr;
    if (shared && std::strcmp(shared->baseStyle()->metaObject()->className(), application->metaObject()->className()) == 0)
        return shared;
    // An instance of its own of the application's style (a proxy owns the
    // style it stands for), gone with the application.
    QStyle *base = QStyleFactory::create(application->name());
    if (!base || std::strcmp(base->metaObject()->className(), application->metaObject()->className()) != 0) {
        delete base;
        return nullptr;
    }
    shared = new GridStyle(base);
    shared->setParent(qApp);
    return shared;
}

void GridStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    // The plain styles fill a row panel only for a selected or alternate row.
    if (element == PE_PanelItemViewRow) {
        const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option);
        if (item && !(item->state & State_Selected) && !(item->features & QStyleOptionViewItem::Alternate))
            return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

bool plainStyle(const QStyle *style)
{
    if (const auto *grid = dynamic_cast<const GridStyle *>(style))
        style = grid->baseStyle();
    return plainClass(style);
}

} // namespace kolva::ui
