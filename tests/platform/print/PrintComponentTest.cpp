/*
 * Prints text into a PrintComponent by line and column and checks the document it captures: cells
 * with their flags and errors, page count, and the text grid that renderGrid makes of them.
 * Printing and page changes need an open report, so the tests call openReport first, except where
 * the refusal itself is wanted. Errors leave by an event, a message box callback or a recorded
 * list, and the tests pin down which of these gets which error. The tests share no component, so
 * settings and pages from one don't carry over to another.
 */
#include "platform/print/PrintComponent.h"
#include "platform/print/TextOutput.h"
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>

using namespace kolva::print;

namespace {

// Both texts are compared in full, accents and dots included, so a change of wording in the
// component fails the tests. E04 comes from NovaPagina and E06 from Imp or ImpF when no report is
// open.
const QString E04 = QStringLiteral("Erro #04 - (NOVA PÁGINA) Relatório não foi aberto...");
const QString E06 = QStringLiteral("Erro #06 - (IMP/IMPF) Relatório não foi aberto...");

// A component shaped like the host form's compact-layout printer.
void shapeCompact(PrintComponent &rd)
{
    // The 136 columns are a real limit for ImpF, while the 44 lines are not checked against the
    // line printed on. Pitch code 3 makes 64 the flag that is added when a caller gives no pitch.
    rd.setTamanhoQteLinhas(44);
    rd.setTamanhoQteColunas(136);
    rd.setFonteTamanhoPadrao(3);
}

QString gridLine(const PrintComponent &rd, int page, int line)
{
    // Pages and lines count from 1 as in ImpF, the lists from 0. at() needs an index that exists,
    // so ask only for lines the page is known to reach.
    return renderGrid(rd.document()).at(page - 1).split(u'\n').at(line - 1);
}

} // namespace

TEST(PrintComponent, RecordsCellsInCallOrderAndKeepsOverprints)
{
    PrintComponent rd;
    shapeCompact(rd);
    rd.openReport();
    EXPECT_TRUE(rd.ImpF(3, 1, QStringLiteral("ABCDEF"), 64));
    EXPECT_TRUE(rd.ImpF(5, 10, QStringLiteral("São Paulo"), 16));
    EXPECT_TRUE(rd.ImpF(3, 3, QStringLiteral("xy"), 64));
    rd.endReport();

    const auto &cells = rd.document().cells;
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[0].line, 3);
    EXPECT_EQ(cells[0].column, 1);
    EXPECT_EQ(cells[0].text, QStringLiteral("ABCDEF"));
    EXPECT_EQ(cells[1].text, QStringLiteral("São Paulo"));
    EXPECT_EQ(cells[1].flags, 16);
    EXPECT_EQ(cells[2].column, 3);
    EXPECT_EQ(cells[2].text, QStringLiteral("xy"));
    for (const PrintCell &c : cells) {
        EXPECT_EQ(c.page, 1);
        EXPECT_TRUE(c.placed());
    }
    // Both overprinting cells stay in the capture; the grid shows the later one.
    EXPECT_EQ(gridLine(rd, 1, 3), QStringLiteral("ABxyEF"));
    // Column 10 leaves nine blanks in front of the text.
    EXPECT_EQ(gridLine(rd, 1, 5), QStringLiteral("         São Paulo"));
}

TEST(PrintComponent, EffectiveFlagsGetTheDefaultPitchWhenNoneIsGiven)
{
    struct Case { const char *name; uint16_t passed; bool viaImp; uint16_t expected; };
    // Bold says nothing about pitch, so the default 64 is added to it. Once a pitch such as 16 or
    // 128 is among the flags, the default stays out, since two pitches in one set would contradict
    // each other.
    const Case cases[] = {
        {"Imp: default font", 0, true, 64},
        {"empty set", 0, false, 64},
        {"bold only", FontFlag::Bold, false, FontFlag::Bold | 64},
        {"pitch given", 16, false, 16},
        {"bold and pitch", FontFlag::Bold | 128, false, FontFlag::Bold | 128},
    };
    for (const Case &c : cases) {
        PrintComponent rd;
        shapeCompact(rd); // default pitch code 3 = 17 cpi = flag 64
        rd.openReport();
        if (c.viaImp)
            rd.Imp(1, 1, QStringLiteral("T"));
        else
            rd.ImpF(1, 1, QStringLiteral("T"), c.passed);
        // Stops the test when no cell was captured, since the next line reads index 0.
        ASSERT_EQ(rd.document().cells.size(), 1) << c.name;
        EXPECT_EQ(rd.document().cells[0].flags, c.expected) << c.name;
    }
}

TEST(PrintComponent, EmptyTextIsAcceptedAndPlacesNothing)
{
    PrintComponent rd;
    shapeCompact(rd);
    rd.openReport();
    rd.ImpF(2, 1, QStringLiteral("ABC"), 64);
    // Column 2 is where the B of ABC stands. The call succeeds, yet the B has to survive, so an
    // empty text must not blank out what it is printed over.
    EXPECT_TRUE(rd.ImpF(2, 2, QString(), 64));
    rd.endReport();

    EXPECT_EQ(gridLine(rd, 1, 2), QStringLiteral("ABC"));
    EXPECT_TRUE(rd.recordedMessages().isEmpty());
    for (const PrintCell &c : rd.document().cells)
        EXPECT_TRUE(c.placed());
}

TEST(PrintComponent, ErrorTextsAndRouting)
{
    struct Case {
        const char *name;
        bool reportOpen;
        bool withEvent;
        int code;
        QString text;
        bool boxExpected;
    };
    // Errors 4 and 6 go to the event when one is set and to the message box otherwise. Error 9
    // reaches the event too, but without one it shows only in the return value and in the refused
    // cell.
    const Case cases[] = {
        {"#04 to the event", false, true, 4, E04, false},
        {"#04 to the box", false, false, 4, E04, true},
        {"#06 to the event", false, true, 6, E06, false},
        {"#06 to the box", false, false, 6, E06, true},
        {"#09 to the event", true, true, 9, QStringLiteral("Erro #09 - (POSIÇÃO INVÁLIDA) Linha 15, Coluna 0"), false},
        {"#09 without event: no box", true, false, 9, QStringLiteral("Erro #09 - (POSIÇÃO INVÁLIDA) Linha 15, Coluna 0"), false},
    };
    for (const Case &c : cases) {
        PrintComponent rd;
        shapeCompact(rd);
        QList<PrintError> events;
        if (c.withEvent)
            rd.setOnError([&](const PrintError &e) { events.append(e); });
        if (c.reportOpen)
            rd.openReport();

        // The code selects the call that raises it: NovaPagina or ImpF without a report for 4 and
        // 6, and ImpF at column 0 of an open report for 9.
        if (c.code == 4) {
            EXPECT_EQ(rd.NovaPagina(), -1) << c.name;
        } else if (c.code == 6) {
            EXPECT_FALSE(rd.ImpF(1, 1, QStringLiteral("X"), 64)) << c.name;
        } else {
            EXPECT_FALSE(rd.ImpF(15, 0, QStringLiteral("X"), 64)) << c.name;
        }

        if (c.withEvent) {
            ASSERT_EQ(events.size(), 1) << c.name;
            EXPECT_EQ(events[0].code, c.code) << c.name;
            EXPECT_EQ(events[0].message, c.text) << c.name;
        }
        if (c.boxExpected)
            EXPECT_EQ(rd.recordedMessages(), QStringList{c.text}) << c.name;
        else
            EXPECT_TRUE(rd.recordedMessages().isEmpty()) << c.name;

        // A refused cell is kept with its error; nothing is placed.
        if (c.code != 4) {
            ASSERT_EQ(rd.document().cells.size(), 1) << c.name;
            // Has to end the test if the cell was placed, because the next line reads through its
            // error.
            ASSERT_FALSE(rd.document().cells[0].placed()) << c.name;
            EXPECT_EQ(rd.document().cells[0].error->message, c.text) << c.name;
        }
    }
}

TEST(PrintComponent, MessageBoxCallbackReplacesTheRecorder)
{
    PrintComponent rd;
    QStringList shown;
    rd.setMessageBox([&](const QString &m) { shown.append(m); });
    // No report is open, so this raises E06 and the call after it E04; the callback must get them
    // in that order.
    rd.Imp(1, 1, QStringLiteral("X"));
    rd.NovaPagina();
    EXPECT_EQ(shown, (QStringList{E06, E04}));
    EXPECT_TRUE(rd.recordedMessages().isEmpty());

    rd.setMessageBox({}); // back to recording
    // The two earlier messages went to the callback alone, so the recorded list holds just this
    // one.
    rd.NovaPagina();
    EXPECT_EQ(rd.recordedMessages(), QStringList{E04});
}

TEST(PrintComponent, PositionLimits)
{
    struct Case { int line; int column; bool accepted; };
    const Case cases[] = {
        {1, 1, true},
        {999, 136, true},
        {60, 5, true},      // below the 44-line page: never compared with the page length
        {0, 5, false},
        {1000, 5, false},
        {-3, 5, false},
        {5, 0, false},
        {5, 137, false},    // beyond TamanhoQteColunas
        {5, 1000, false},
    };
    for (const Case &c : cases) {
        PrintComponent rd;
        shapeCompact(rd);
        QList<PrintError> events;
        rd.setOnError([&](const PrintError &e) { events.append(e); });
        rd.openReport();
        EXPECT_EQ(rd.ImpF(c.line, c.column, QStringLiteral("Z"), 64), c.accepted)
            << c.line << "," << c.column;
        if (c.accepted) {
            EXPECT_TRUE(events.isEmpty());
        } else {
            ASSERT_EQ(events.size(), 1);
            // The message quotes the position as it was passed, so line -3 reads "Linha -3, Coluna
            // 5".
            EXPECT_EQ(events[0].message,
                      QStringLiteral("Erro #09 - (POSIÇÃO INVÁLIDA) Linha %1, Coluna %2").arg(c.line).arg(c.column));
        }
    }
}

TEST(PrintComponent, ColumnLimitFollowsTheProperty)
{
    PrintComponent rd;
    shapeCompact(rd);
    rd.openReport();
    EXPECT_FALSE(rd.ImpF(1, 150, QStringLiteral("A"), 64));
    // The limit is looked up at each print: with the report still open, the column 150 refused
    // under 136 is accepted under 155.
    rd.setTamanhoQteColunas(155);
    EXPECT_TRUE(rd.ImpF(1, 150, QStringLiteral("A"), 64));
}

TEST(PrintComponent, CellAtColumnZeroIsRefusedAndThePageStillPrints)
{
    PrintComponent rd;
    shapeCompact(rd);
    rd.openReport();
    // With this base the three columns come out as 0, 4 and 124. Only the first is out of range,
    // and its refusal must not stop the two that follow.
    const int base = -1;
    rd.ImpF(15, base + 1, QStringLiteral("LOST"), 64);
    rd.ImpF(15, base + 5, QStringLiteral("CARNE BOVINA"), 64);
    rd.ImpF(25, base + 125, QStringLiteral("CONTINUA..."), 64);
    rd.endReport();

    const auto &cells = rd.document().cells;
    ASSERT_EQ(cells.size(), 3);
    EXPECT_FALSE(cells[0].placed());
    EXPECT_EQ(cells[0].error->code, 9);
    EXPECT_TRUE(cells[1].placed());
    EXPECT_TRUE(cells[2].placed());
    // Column 4 leaves three blanks before the text, and column 124 leaves 123 on the line below.
    EXPECT_EQ(gridLine(rd, 1, 15), QStringLiteral("   CARNE BOVINA"));
    EXPECT_EQ(gridLine(rd, 1, 25), QString(123, u' ') + QStringLiteral("CONTINUA..."));
    EXPECT_FALSE(renderGrid(rd.document()).join(u'\n').contains(QStringLiteral("LOST")));
}

TEST(PrintComponent, NovaPaginaCountsPagesAndFiresOnNewPage)
{
    PrintComponent rd;
    shapeCompact(rd);
    QList<int> fired;
    // The host's handler may print on the page that just started.
    rd.setOnNewPage([&](int page) {
        fired.append(page);
        rd.ImpF(1, 1, QStringLiteral("HEADER %1").arg(page), 64);
    });
    // Without a report there is no page to count, so the call gives -1 and must not fire the
    // handler either.
    EXPECT_EQ(rd.NovaPagina(), -1);
    EXPECT_TRUE(fired.isEmpty());

    rd.openReport();
    // openReport begins page 1 without firing the handler, which is why page 1 gets no HEADER
    // line.
    EXPECT_EQ(rd.currentPage(), 1);
    rd.ImpF(2, 1, QStringLiteral("ONE"), 64);
    // The page number moves on before the handler runs; otherwise HEADER 2 would land on page 1.
    EXPECT_EQ(rd.NovaPagina(), 2);
    rd.ImpF(2, 1, QStringLiteral("TWO"), 64);
    EXPECT_EQ(rd.NovaPagina(), 3);
    rd.endReport();
    // Refused after endReport, and the count of finished pages below stays at 3.
    EXPECT_EQ(rd.NovaPagina(), -1);

    EXPECT_EQ(fired, (QList<int>{2, 3}));
    EXPECT_EQ(rd.document().pageCount, 3);
    const QStringList pages = renderGrid(rd.document());
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0].split(u'\n').mid(0, 2), (QStringList{QString(), QStringLiteral("ONE")}));
    EXPECT_EQ(pages[1].split(u'\n').mid(0, 2), (QStringList{QStringLiteral("HEADER 2"), QStringLiteral("TWO")}));
    EXPECT_EQ(pages[2].split(u'\n').mid(0, 2), (QStringList{QStringLiteral("HEADER 3"), QString()}));

    // A new report starts afresh on page 1.
    rd.openReport();
    EXPECT_EQ(rd.currentPage(), 1);
    EXPECT_TRUE(rd.document().cells.isEmpty());
}

TEST(PrintComponent, PageProperties)
{
    PrintComponent rd;
    rd.setTamanhoQteLinhas(68);
    rd.setTamanhoQteColunas(92);
    rd.setFonteTamanhoPadrao(4);
    rd.setConfiguracaoExtra(1);
    EXPECT_EQ(rd.TamanhoQteLinhas(), 68);
    EXPECT_EQ(rd.TamanhoQteColunas(), 92);
    EXPECT_EQ(rd.FonteTamanhoPadrao(), 4);
    EXPECT_EQ(rd.ConfiguracaoExtra(), 1);
    rd.openReport();
    rd.Imp(1, 1, QStringLiteral("x"));
    // Code 4 selects the 20 cpi flag, where code 3 in the tests above selects 64.
    EXPECT_EQ(rd.document().cells[0].flags, FontFlag::Pitch20);

    EXPECT_THROW(rd.setFonteTamanhoPadrao(5), std::invalid_argument);
    EXPECT_THROW(rd.setFonteTamanhoPadrao(-1), std::invalid_argument);
    // A rejected code must leave the last good one in place.
    EXPECT_EQ(rd.FonteTamanhoPadrao(), 4);
}

// Acentuacao: by default the text prints as typed; with accents removed,
// every accented letter prints as its plain letter and nothing else changes.
TEST(PrintComponent, AccentsAreRemovedWhenTheComponentSaysSo)
{
    PrintComponent p;
    p.openReport();
    EXPECT_EQ(p.acentuacao(), Acentuacao::Normal);
    p.Imp(1, 1, QStringLiteral("CONTRAFILÉ"));
    // Applies to what is printed from here on. The cell captured before it keeps its É, as the
    // check on cells[0] shows.
    p.setAcentuacao(Acentuacao::SemAcento);
    const struct {
        const char *typed, *printed;
    } cases[] = {
        {"CONTRAFILÉ", "CONTRAFILE"},
        {"Ação São João, Março", "Acao Sao Joao, Marco"},
        {"ÀÁÂÃÄ ÈÉÊË ÌÍÎÏ ÒÓÔÕÖ ÙÚÛÜ Ç Ñ àáâãä ç ñ ü", "AAAAA EEEE IIII OOOOO UUUU C N aaaaa c n u"},
        {"Nº 5, 1ª via, -18 °C", "Nº 5, 1ª via, -18 °C"},
        {"", ""},
    };
    int line = 2;
    for (const auto &c : cases)
        p.Imp(line++, 1, QString::fromUtf8(c.typed));
    const auto &cells = p.document().cells;
    // One cell more than there are cases: the empty text leaves a cell too, so cell i + 1 belongs
    // to case i.
    ASSERT_EQ(cells.size(), 1 + std::size(cases));
    EXPECT_EQ(cells[0].text, QStringLiteral("CONTRAFILÉ"));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cells[qsizetype(i + 1)].text, QString::fromUtf8(cases[i].printed)) << cases[i].typed;
}
