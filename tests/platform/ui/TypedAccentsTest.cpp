// Accented text typed with keys (a dead key, then the letter; "ç" by its own
// key) reaches the data-aware edit, the memo and a grid cell whole, and is
// written into the field as typed.
#include "DataFixture.h"
#include "tests/support/GridDriver.h"
#include "tests/support/Keyboard.h"

#include <QKeyEvent>

using namespace kolva;
using namespace kolva::ui;
using namespace kolva::ui::datatest;

namespace {

// The key presses a widget receives: key code and text.
struct KeyPresses : QObject {
    std::vector<std::pair<int, QString>> presses;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            presses.emplace_back(k->key(), k->text());
        }
        return false;
    }
};

const QStringList acentuados = {QStringLiteral("Açúcar"), QStringLiteral("São Paulo"), QStringLiteral("ção"),
                                QStringLiteral("Pêssego à moda, pão, CAFÉ, ÀS, coração")};

TEST_F(DataFixture, AccentedTextTypedInAnEditIsWrittenToTheFieldAsTyped)
{
    auto *edt = add(new DbEdit(&form), "edtNome");
    auto *other = add(new QLineEdit(&form), "edtOutro");
    bindField(edt, &source, QStringLiteral("NOME"));
    showActive(form);
    for (const QString &texto : acentuados) {
        SCOPED_TRACE(texto.toStdString());
        edt->setFocus();
        edt->selectAll();
        test::typeText(edt, texto);
        EXPECT_EQ(edt->text(), texto);
        other->setFocus();
        EXPECT_EQ(fieldText("NOME"), texto);
    }
}

TEST_F(DataFixture, AccentedTextTypedInAMemoIsWrittenToTheFieldAsTyped)
{
    auto *memo = add(new DbMemo(&form), "mmNome");
    auto *other = add(new QLineEdit(&form), "edtOutro");
    bindField(memo, &source, QStringLiteral("NOME"));
    showActive(form);
    memo->setFocus();
    memo->selectAll();
    test::typeText(memo, QStringLiteral("São Paulo"));
    other->setFocus();
    EXPECT_EQ(fieldText("NOME"), QStringLiteral("São Paulo"));
}

TEST_F(DataFixture, AccentedTextTypedInAGridCellIsWrittenToTheField)
{
    auto *grid = add(new DbGrid(&form), "grdNomes");
    GridColumn nome;
    nome.fieldName = QStringLiteral("NOME");
    grid->setDataSource(&source, {nome});
    form.resize(600, 300);
    showActive(form);
    test::GridDriver g(*grid);
    ASSERT_TRUE(g.type(g.cell(1, QStringLiteral("NOME")), QStringLiteral("Açúcar")));
    EXPECT_EQ(fieldText("NOME"), QStringLiteral("Açúcar"));
}

// As a keyboard with dead keys delivers them: the accent's key with no
// text, then the letter's key carrying the composed letter.
TEST(Keyboard, AnAccentedLetterComesAsItsDeadKeyThenTheComposedLetter)
{
    QLineEdit edt;
    KeyPresses teclas;
    edt.installEventFilter(&teclas);
    test::typeText(&edt, QStringLiteral("aãçÉ"));
    const std::vector<std::pair<int, QString>> esperadas = {{Qt::Key_A, QStringLiteral("a")},
                                                            {Qt::Key_Dead_Tilde, QString()},
                                                            {Qt::Key_Atilde, QStringLiteral("ã")},
                                                            {Qt::Key_Ccedilla, QStringLiteral("ç")},
                                                            {Qt::Key_Dead_Acute, QString()},
                                                            {Qt::Key_Eacute, QStringLiteral("É")}};
    EXPECT_EQ(teclas.presses, esperadas);
    EXPECT_EQ(edt.text(), QStringLiteral("aãçÉ"));
}

} // namespace
