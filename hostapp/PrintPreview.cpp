/*
 * Shows a print document in a dialog, one page at a time. Every page change goes through showPage,
 * which draws the page into a fresh image, hands it to the label inside the scroll area and brings
 * the page number and buttons up to date. The painter is built from the document before any
 * widget, and the constructor ends by showing the first page.
 */
#include "hostapp/PrintPreview.h"

#include "platform/ui/ScreenPlacement.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace kolva::hostapp {

namespace {
constexpr double ScreenDpi = 96.0;
}

PrintPreview::PrintPreview(const print::PrintDocument &doc, QWidget *parent)
    : QDialog(parent), m_painter(doc, QStringLiteral("DejaVu Sans Mono"), 0.25)
{
    setObjectName(QStringLiteral("F_Visualizacao"));
    setWindowTitle(QStringLiteral("Visualização da impressão"));

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("lbPagina"));
    m_image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(m_image);
    scroll->setBackgroundRole(QPalette::Dark);

    m_previous = new QPushButton(QStringLiteral("&Anterior"), this);
    m_previous->setObjectName(QStringLiteral("B_Anterior"));
    m_next = new QPushButton(QStringLiteral("&Próxima"), this);
    m_next->setObjectName(QStringLiteral("B_Proxima"));
    m_number = new QLabel(this);
    m_number->setObjectName(QStringLiteral("lbNumeroPagina"));
    auto *close = new QPushButton(QStringLiteral("&Fechar"), this);
    close->setObjectName(QStringLiteral("B_Fechar"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_previous);
    buttons->addWidget(m_number);
    buttons->addWidget(m_next);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(scroll, 1);
    resize(1100, 760);

    connect(m_previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Must come after the widgets are created, since showPage uses the label, the number and both
    // buttons without testing them.
    showPage(0);
}

void PrintPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimized window is restored;
    // skipping them leaves the dialog where the user put it.
    if (!event->spontaneous())
        ui::placeOnScreen(*this);
}

void PrintPreview::showPage(int index)
{
    const int count = m_painter.pageCount();
    // Out-of-range requests land on the nearest page. With no pages the upper bound is held at 0,
    // because clamp needs its low bound not above its high one.
    m_page = std::clamp(index, 0, std::max(count - 1, 0));
    const QSizeF inches = m_painter.pageSizeInches();
    // Adding 0.5 rounds to the nearest pixel: a width of 8.27 inches gives 793.92, so 794 pixels.
    QImage image(QSize(int(inches.width() * ScreenDpi + 0.5), int(inches.height() * ScreenDpi + 0.5)),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(int(ScreenDpi / 0.0254));
    image.setDotsPerMeterY(int(ScreenDpi / 0.0254));
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is turned into a pixmap.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        m_painter.paint(painter, m_page, ScreenDpi);
    }
    m_image->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not resize its widget by default, so the label has to take the image's
    // size for the scroll bars to cover the whole page.
    m_image->resize(image.size());
    m_number->setText(count == 0 ? QStringLiteral("Nenhuma página")
                                 : QStringLiteral("Página %1 de %2").arg(m_page + 1).arg(count));
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
}

} // namespace kolva::hostapp
