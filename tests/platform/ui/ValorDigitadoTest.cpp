// Numbers and dates typed as a Brazilian clerk types them, in every edit and
// grid cell: "." groups thousands, "," starts the decimals, the date's slashes
// come by themselves, and a refusal names the field and leaves nothing typed
// behind as if it had been taken.
#include "DataFixture.h"

#include "tests/support/GridDriver.h"

namespace kolva::ui::datatest {
namespace {

// One typed text and what must come of it, shared by the edit and the grid tests so that both read
// numbers alike.
struct Digitado {
    const char *typed;
    double stored; // the field's value afterwards (unchanged 1234.5 when refused)
    bool refused;
};

// A dot is taken only where it closes a group of three digits: "5.000" is 5000, while "5.5",
// "5.00" and "1.2345" are refused and not guessed at. "5,000.5" is refused for its dot after the
// decimal comma.
const Digitado kNumeros[] = {
    {"5.000", 5000, false},       {"5.000,5", 5000.5, false}, {"1.234.567,89", 1234567.89, false},
    {"7,25", 7.25, false},        {"-12.345,6", -12345.6, false},
    {"5.5", 1234.5, true},        {"5.00", 1234.5, true},     {"1.2345", 1234.5, true},
    {"5,000.5", 1234.5, true},    {"abc", 1234.5, true},
};

// The field's name must stand in double quotes. When the typed text had a dot, the message must
// also mention the comma ("vírgula"); for "abc" the name is enough.
bool refusalNamesTheField(const QString &message, const QString &field, bool dot)
{
    return message.contains(QStringLiteral("\"%1\"").arg(field)) && (!dot || message.contains(QStringLiteral("vírgula")));
}

} // namespace

TEST_F(DataFixture, AnyEditBoundToANumberReadsTheThousandsDotAndRefusesADecimalDot)
{
    auto *plain = add(new DbEdit(&form), "edtValor");
    auto *numeric = add(new DbNumericEdit(&form), "edtValorNumerico");
    auto *other = add(new QLineEdit(&form), "edtOutro");
    bindField(plain, &source, QStringLiteral("VALOR"));
    bindField(numeric, &source, QStringLiteral("VALOR"));
    // The refusal must use this label, not the field name VALOR.
    ds.fieldByName(QStringLiteral("VALOR")).setDisplayLabel(QStringLiteral("Quantidade"));
    showActive(form);
    // The type is spelled out because the two edits are of different classes and a plain braced
    // list would not deduce a common one.
    for (DbLineEdit *edt : std::initializer_list<DbLineEdit *>{plain, numeric}) {
        for (const Digitado &c : kNumeros) {
            // Undoes what the previous case stored, so that a refused text is compared with the
            // original 1234.5.
            ds.cancel();
            handled.clear();
            edt->setFocus();
            edt->selectAll();
            QTest::keyClicks(edt, QString::fromUtf8(c.typed));
            // Leaving the edit is what makes it read the text and store or refuse it.
            other->setFocus();
            EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("VALOR")).asFloat(), c.stored) << edt->objectName().toStdString() << " " << c.typed;
            EXPECT_EQ(!handled.isEmpty(), c.refused) << c.typed << " " << handled.toStdString();
            if (c.refused) {
                EXPECT_TRUE(refusalNamesTheField(handled, QStringLiteral("Quantidade"), QByteArray(c.typed).contains('.')))
                    << handled.toStdString();
                // What was refused stays to be corrected, shown as refused and
                // not taken by a save either.
                EXPECT_TRUE(edt->isRefused()) << c.typed;
                // The edit still holds a refused text, so the post must throw rather than save the
                // old value as if nothing had been typed.
                EXPECT_ANY_THROW(ds.post()) << c.typed;
                // Drops the refused text and its mark; without it the refusal would carry over
                // into the next case.
                edt->reset();
                EXPECT_FALSE(edt->isRefused()) << c.typed;
            } else {
                EXPECT_FALSE(edt->isRefused()) << c.typed;
            }
        }
    }
}

TEST_F(DataFixture, AGridCellReadsTheThousandsDotAndRefusesADecimalDot)
{
    auto *grid = add(new DbGrid(&form), "grid");
    GridColumn valor{QStringLiteral("VALOR"), QStringLiteral("Valor")};
    // Chooses the number editor for the column; the same table as for the edits must then hold in
    // the cell.
    valor.editor = GridColumn::Editor::Number;
    grid->setDataSource(&source, {GridColumn{QStringLiteral("NOME"), QStringLiteral("Nome")}, valor});
    showActive(form);
    test::GridDriver g(*grid);
    for (const Digitado &c : kNumeros) {
        ds.cancel();
        handled.clear();
        g.type(g.cell(0, QStringLiteral("VALOR")), QString::fromUtf8(c.typed));
        // A refused text can leave the editor open. Escape gives it up, so the next case starts
        // from a closed cell.
        if (g.editor())
            g.press(Qt::Key_Escape);
        EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("VALOR")).asFloat(), c.stored) << c.typed;
        // The name expected here is "Valor", the title given to the column, since this test sets
        // no display label.
        if (c.refused)
            EXPECT_TRUE(refusalNamesTheField(handled, QStringLiteral("Valor"), QByteArray(c.typed).contains('.')))
                << c.typed << " " << handled.toStdString();
        else
            EXPECT_TRUE(handled.isEmpty()) << c.typed << " " << handled.toStdString();
    }
}

TEST_F(DataFixture, TheDateEditPutsInTheSlashesAndRefusesAnImpossibleDateNamingTheField)
{
    auto *edt = add(new DbDateEdit(&form), "edtData");
    auto *other = add(new QLineEdit(&form), "edtOutro");
    bindField(edt, &source, QStringLiteral("DATA"));
    ds.fieldByName(QStringLiteral("DATA")).setDisplayLabel(QStringLiteral("Data Embarque"));
    showActive(form);
    edt->setFocus();
    edt->selectAll();
    // Eight digits and no slash: the edit itself must put in the two slashes as they are typed.
    QTest::keyClicks(edt, "15032026");
    EXPECT_EQ(edt->text(), QStringLiteral("15/03/2026"));
    other->setFocus();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("DATA")).asDate(), QDate(2026, 3, 15));
    // Typed with the slashes it comes out the same.
    edt->setFocus();
    edt->selectAll();
    // Another day than before, so the check on the field proves a new write and not the value left
    // from the first typing. The typed slashes must not be doubled.
    QTest::keyClicks(edt, "16/03/2026");
    EXPECT_EQ(edt->text(), QStringLiteral("16/03/2026"));
    other->setFocus();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("DATA")).asDate(), QDate(2026, 3, 16));
    edt->setFocus();
    edt->selectAll();
    // February has no day 31. The field must keep 16/03/2026, the last good date, and not roll
    // over into March.
    QTest::keyClicks(edt, "31022026");
    other->setFocus();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("DATA")).asDate(), QDate(2026, 3, 16));
    EXPECT_TRUE(handled.contains(QStringLiteral("\"Data Embarque\""))) << handled.toStdString();
    // The message shows the date with its slashes, as the edit displays it, not the bare digits
    // that were typed.
    EXPECT_TRUE(handled.contains(QStringLiteral("31/02/2026"))) << handled.toStdString();
    EXPECT_TRUE(edt->isRefused());
}

} // namespace kolva::ui::datatest
