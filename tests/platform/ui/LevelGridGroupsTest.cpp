// Grouping of the level grid as a person sees it: groups inside groups as
// deep as the screen asks, each group row's caption with its count, group
// footers with the sums under their columns, groups opened and closed with
// the arrow keys, sums following an edit, and a selected group row whose
// caption can still be read in full.
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/LevelGrid.h"
#include "platform/ui/ScriptedInteraction.h"
#include "tests/support/GridDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

using namespace kolva;
using namespace kolva::ui;
using kolva::test::GridDriver;

namespace {

struct GroupedGridFixture : ::testing::Test {
    using T = db::FieldType;
    ScriptedInteraction script;
    ScopedInteraction scope{script};
    db::MemTable lines;
    db::DataSource source{&lines};
    QWidget form;
    LevelGrid *grid = new LevelGrid(&form);
    LevelGridModel &model = *grid->model();

    void SetUp() override
    {
        for (const auto &[name, type] : std::initializer_list<std::pair<const char *, T>>{
                 {"ID", T::Int32}, {"CONTAINER", T::String}, {"ROMANEIO", T::Int32}, {"PEDIDO", T::Int32},
                 {"PRODUTO", T::String}, {"QTD", T::Float}, {"PESO", T::Float}})
            lines.addField(QString::fromLatin1(name), type, type == T::String ? 30 : 0);
        lines.open();
        // The last line belongs to the first order: grouping gathers it there.
        for (const QVariantList &row : std::initializer_list<QVariantList>{
                 {1, "MSKU1", 7, 501, "Picanha", 10.0, 100.5},
                 {2, "MSKU1", 7, 501, "Alcatra", 2.5, 20.25},
                 {3, "MSKU1", 7, 502, "Cupim", 4.0, 40.0},
                 {4, "MSKU1", 8, 503, "Fraldinha", 1.0, 11.0},
                 {5, "TGHU2", 9, 504, "Picanha", 3.0, 30.0},
                 {6, "MSKU1", 7, 501, "Maminha", 0.5, 5.5}}) {
            lines.append();
            for (int i = 0; i < row.size(); ++i)
                lines.field(i).setValue(row[i]);
            lines.post();
        }
        lines.first();
        auto sum = [](const char *field, const char *caption, const char *format) {
            GridColumn c{QString::fromLatin1(field), QString::fromUtf8(caption), QString::fromLatin1(format)};
            c.footer = GridColumn::Footer::Sum;
            c.footerFormat = c.displayFormat;
            return c;
        };
        GridColumn items{QStringLiteral("ID"), QStringLiteral("Item")};
        items.footer = GridColumn::Footer::Count;
        items.footerFormat = QStringLiteral("Itens -> ,0");
        grid->setLevels({{.source = &source,
                          .columns = {{QStringLiteral("PRODUTO"), QStringLiteral("Produto")}, items,
                                      sum("QTD", "Qtd", ",0.000"), sum("PESO", "Peso", ",0.00")},
                          .keyField = QStringLiteral("ID")}});
        grid->setGroupBy({QStringLiteral("CONTAINER"), QStringLiteral("ROMANEIO"), QStringLiteral("PEDIDO")},
                         {QStringLiteral("N° Container"), QStringLiteral("Romaneio"), QStringLiteral("N° Pedido")});
        grid->setGroupSummaries({QStringLiteral("ID")}, {QStringLiteral("QTD"), QStringLiteral("PESO")});
        (new QVBoxLayout(&form))->addWidget(grid);
        form.resize(700, 500);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        app().setExceptionHandler([](const std::exception &e) { showError(exceptionMessage(e)); });
    }
    void TearDown() override { app().removeExceptionHandler(); }

    int col(const char *field) const { return model.viewColumnOf(0, QString::fromLatin1(field)); }
    QString text(const QModelIndex &at, const char *field = nullptr) const
    {
        return model.index(at.row(), field ? col(field) : 0, at.parent()).data().toString();
    }
    // The child rows of a row: the caption of groups, the product of records,
    // "footer" for the group footer.
    QStringList children(const QModelIndex &parent) const
    {
        QStringList out;
        for (int r = 0; r < model.rowCount(parent); ++r) {
            const QModelIndex i = model.index(r, 0, parent);
            const LevelGridModel::Node *n = model.nodeOf(i);
            out << (n->kind == LevelGridModel::Node::Footer ? QStringLiteral("footer") : i.data().toString());
        }
        return out;
    }
    QModelIndex childCaptioned(const QModelIndex &parent, const QString &caption) const
    {
        for (int r = 0; r < model.rowCount(parent); ++r)
            if (model.index(r, 0, parent).data().toString() == caption)
                return model.index(r, 0, parent);
        return QModelIndex();
    }
    QModelIndex footerOf(const QModelIndex &group) const { return model.index(model.rowCount(group) - 1, 0, group); }
};

} // namespace

TEST_F(GroupedGridFixture, ThreeGroupingFieldsNestGroupsWithTheirCountsAndSums)
{
    EXPECT_EQ(children({}), (QStringList{QStringLiteral("N° Container: MSKU1 (Itens -> 5)"),
                                         QStringLiteral("N° Container: TGHU2 (Itens -> 1)")}));
    const QModelIndex msku = model.index(0, 0);
    EXPECT_EQ(children(msku), (QStringList{QStringLiteral("Romaneio: 7 (Itens -> 4)"),
                                           QStringLiteral("Romaneio: 8 (Itens -> 1)"), QStringLiteral("footer")}));
    const QModelIndex romaneio7 = model.index(0, 0, msku);
    EXPECT_EQ(children(romaneio7), (QStringList{QStringLiteral("N° Pedido: 501 (Itens -> 3)"),
                                                QStringLiteral("N° Pedido: 502 (Itens -> 1)"), QStringLiteral("footer")}));
    // The records of a group keep the list's order; its footer closes it.
    const QModelIndex pedido501 = model.index(0, 0, romaneio7);
    EXPECT_EQ(children(pedido501), (QStringList{QStringLiteral("Picanha"), QStringLiteral("Alcatra"),
                                                QStringLiteral("Maminha"), QStringLiteral("footer")}));

    // Each group's footer shows its sums under their columns, at every depth.
    struct Case {
        QModelIndex group;
        QVariantList values;
        const char *qtd, *peso;
        double qtdValue;
    };
    const QModelIndex tghu = model.index(1, 0);
    const QModelIndex romaneio8 = model.index(1, 0, msku);
    for (const Case &c : std::initializer_list<Case>{
             {msku, {"MSKU1"}, "18,000", "177,25", 18.0},
             {romaneio7, {"MSKU1", 7}, "17,000", "166,25", 17.0},
             {romaneio8, {"MSKU1", 8}, "1,000", "11,00", 1.0},
             {pedido501, {"MSKU1", 7, 501}, "13,000", "126,25", 13.0},
             {model.index(1, 0, romaneio7), {"MSKU1", 7, 502}, "4,000", "40,00", 4.0},
             {model.index(0, 0, model.index(0, 0, tghu)), {"TGHU2", 9, 504}, "3,000", "30,00", 3.0}}) {
        const QModelIndex footer = footerOf(c.group);
        SCOPED_TRACE(c.group.data().toString().toStdString());
        EXPECT_EQ(text(footer, "QTD"), QString::fromUtf8(c.qtd));
        EXPECT_EQ(text(footer, "PESO"), QString::fromUtf8(c.peso));
        EXPECT_EQ(text(footer, "PRODUTO"), QString());
        EXPECT_EQ(text(footer, "ID"), QString()); // the count is on the group row, not in its footer
        EXPECT_DOUBLE_EQ(grid->groupFooterValue(c.values, QStringLiteral("QTD")).toDouble(), c.qtdValue);
        // The group row itself shows its caption only: no value under it.
        EXPECT_EQ(text(c.group, "QTD"), QString());
        EXPECT_EQ(text(c.group, "PESO"), QString());
    }
    EXPECT_DOUBLE_EQ(grid->footerValue(QStringLiteral("QTD")).toDouble(), 21.0);
    EXPECT_EQ(grid->footerText(QStringLiteral("ID")), QStringLiteral("Itens -> 6"));

    // A fourth grouping field: groups go one level deeper.
    grid->setGroupBy({QStringLiteral("CONTAINER"), QStringLiteral("ROMANEIO"), QStringLiteral("PEDIDO"),
                      QStringLiteral("PRODUTO")});
    const QModelIndex deep = model.index(0, 0, model.index(0, 0, model.index(0, 0, model.index(0, 0))));
    EXPECT_EQ(deep.data().toString(), QStringLiteral("PRODUTO: Alcatra (Itens -> 1)"));
    EXPECT_EQ(children(deep), (QStringList{QStringLiteral("Alcatra"), QStringLiteral("footer")}));
    EXPECT_DOUBLE_EQ(grid->groupFooterValue({"MSKU1", 7, 501, "Picanha"}, QStringLiteral("PESO")).toDouble(), 100.5);
}

TEST_F(GroupedGridFixture, GroupFootersShowWhenTheGroupIsOpenAndFollowAnEdit)
{
    GridDriver g(*grid);
    const QModelIndex msku = model.index(0, 0);
    const QModelIndex footer = footerOf(msku);
    EXPECT_FALSE(g.isExpanded(msku));
    EXPECT_TRUE(grid->view()->visualRect(footer).isEmpty());
    // Right opens the group with all it holds; its footer then shows.
    g.expand(msku);
    EXPECT_TRUE(g.isExpanded(model.index(0, 0, model.index(0, 0, msku))));
    QApplication::processEvents();
    EXPECT_FALSE(grid->view()->visualRect(footer).isEmpty());
    EXPECT_EQ(grid->focusedLevel(), -1); // a group row is no record
    EXPECT_FALSE(grid->focusedKey().isValid());

    // A quantity typed in a record changes the sums of every group holding it.
    ASSERT_TRUE(g.type(g.row(0, 2, "QTD"), QStringLiteral("12,5")));
    g.click(g.row(0, 4, "PRODUTO")); // leaving the row posts it
    EXPECT_EQ(lines.state(), db::DataSetState::Browse);
    EXPECT_EQ(text(footerOf(model.index(0, 0, model.index(0, 0, msku))), "QTD"), QStringLiteral("23,000"));
    EXPECT_EQ(text(footerOf(model.index(0, 0, msku)), "QTD"), QStringLiteral("27,000"));
    EXPECT_EQ(text(footerOf(model.index(0, 0)), "QTD"), QStringLiteral("28,000"));
    EXPECT_EQ(text(footerOf(model.index(1, 0)), "QTD"), QStringLiteral("3,000"));
    EXPECT_DOUBLE_EQ(grid->footerValue(QStringLiteral("QTD")).toDouble(), 31.0);
    EXPECT_TRUE(g.isExpanded(model.index(0, 0))); // the post kept the groups open

    // Down and Up go from row to row, passing over the footer rows.
    g.click(g.row(0, 6, "PRODUTO")); // Maminha, the last line of order 501
    g.press(Qt::Key_Down);
    EXPECT_EQ(grid->view()->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("N° Pedido: 502 (Itens -> 1)"));
    EXPECT_EQ(grid->view()->currentIndex().column(), col("PRODUTO"));
    g.press(Qt::Key_Up);
    EXPECT_EQ(grid->focusedKey().toInt(), 6);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("PRODUTO")).asString(), QStringLiteral("Maminha"));

    // Left closes the group and what it holds.
    g.collapse(model.index(0, 0));
    EXPECT_FALSE(g.isExpanded(model.index(0, 0)));
    EXPECT_FALSE(g.isExpanded(model.index(0, 0, model.index(0, 0))));
}

TEST_F(GroupedGridFixture, FootersShownAlwaysStandUnderTheirGroupRowOpenOrClosed)
{
    grid->setGroupBy({QStringLiteral("CONTAINER"), QStringLiteral("ROMANEIO")});
    grid->setGroupSummaries({}, {QStringLiteral("QTD")}, GroupFooters::Always);
    EXPECT_EQ(children({}), (QStringList{QStringLiteral("CONTAINER: MSKU1"), QStringLiteral("footer"),
                                         QStringLiteral("CONTAINER: TGHU2"), QStringLiteral("footer")}));
    EXPECT_EQ(text(model.index(1, 0), "QTD"), QStringLiteral("18,000"));
    EXPECT_EQ(text(model.index(3, 0), "QTD"), QStringLiteral("3,000"));
    EXPECT_EQ(text(model.index(1, 0), "PESO"), QString()); // only the sums asked of groups
    // Seen while the group is closed.
    QApplication::processEvents();
    EXPECT_FALSE(grid->view()->isExpanded(model.index(0, 0)));
    EXPECT_FALSE(grid->view()->visualRect(model.index(1, 0)).isEmpty());
    // Inside: each load with its footer under it, then the load's records.
    const QModelIndex msku = model.index(0, 0);
    EXPECT_EQ(children(msku), (QStringList{QStringLiteral("ROMANEIO: 7"), QStringLiteral("footer"),
                                           QStringLiteral("ROMANEIO: 8"), QStringLiteral("footer")}));
    EXPECT_EQ(text(model.index(1, 0, msku), "QTD"), QStringLiteral("17,000"));
    EXPECT_EQ(text(model.index(3, 0, msku), "QTD"), QStringLiteral("1,000"));
    EXPECT_EQ(children(model.index(0, 0, msku)), (QStringList{QStringLiteral("Picanha"), QStringLiteral("Alcatra"),
                                                              QStringLiteral("Cupim"), QStringLiteral("Maminha")}));
    // Focusing a record through its groups still works with the footers in between.
    ASSERT_TRUE(grid->focusRecord(0, 5));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("PRODUTO")).asString(), QStringLiteral("Picanha"));
    EXPECT_EQ(grid->view()->currentIndex().parent().data().toString(), QStringLiteral("ROMANEIO: 9"));
}

TEST_F(GroupedGridFixture, ASelectedGroupRowShowsItsWholeCaption)
{
    // The first column is narrower than the caption: the caption runs over
    // the next ones once, whole, selected or not.
    grid->setColumnWidth(QStringLiteral("PRODUTO"), 60);
    grid->setColumnWidth(QStringLiteral("ID"), 70);
    grid->setColumnWidth(QStringLiteral("QTD"), 70);
    GridDriver g(*grid);
    QTreeView &view = *grid->view();
    const QModelIndex second = model.index(1, 0);
    const QString caption = second.data().toString();
    QFont bold = view.font();
    bold.setBold(true);
    const QRect cell = view.visualRect(second);
    const QRect area(cell.left(), cell.top() + 1, QFontMetrics(bold).horizontalAdvance(caption) + 12, cell.height() - 2);
    ASSERT_GT(area.right(), view.visualRect(second.siblingAtColumn(2)).right()); // it crosses two columns
    // Where the text is: pixels far from the row's background.
    auto ink = [&](const QImage &image, const QColor &background) {
        std::vector<bool> out;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor p = image.pixelColor(x, y);
                out.push_back(std::abs(p.red() - background.red()) + std::abs(p.green() - background.green())
                                  + std::abs(p.blue() - background.blue())
                              > 150);
            }
        return out;
    };
    // The caption drawn once from the first cell, as it should read.
    QImage expected(view.viewport()->size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter p(&expected);
        p.setFont(bold);
        p.setPen(Qt::black);
        p.drawText(QRect(cell.left() + 3, cell.top(), area.width(), cell.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   caption);
    }
    const std::vector<bool> wanted = ink(expected, Qt::white);
    auto overlap = [&](const std::vector<bool> &seen) {
        int both = 0, either = 0;
        for (size_t i = 0; i < seen.size(); ++i) {
            both += seen[i] && wanted[i];
            either += seen[i] || wanted[i];
        }
        return either ? double(both) / either : 0.0;
    };
    auto shown = [&](const QColor &background) {
        QApplication::processEvents();
        return overlap(ink(view.viewport()->grab().toImage(), background));
    };
    EXPECT_GT(shown(view.palette().color(QPalette::Base)), 0.9);
    g.click(second);
    ASSERT_EQ(view.currentIndex().siblingAtColumn(0), second);
    ASSERT_TRUE(view.selectionModel()->isRowSelected(second.row(), second.parent()));
    EXPECT_GT(shown(view.palette().color(QPalette::Highlight)), 0.75) << "the selected caption is cut or repeated";
}
