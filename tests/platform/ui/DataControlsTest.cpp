/*
 * Drives data-bound controls (edits, memo, check box, radio group, combos and grid) with keys,
 * clicks and signals, and checks what the control shows against what the field holds. Controls are
 * added to the fixture's form and tied to a field with bindField, or to the whole dataset with
 * setDataSource. Typing only puts the dataset into edit; the text reaches the field when the focus
 * moves on, the active control is cleared or the dataset posts. Tests that depend on the focus
 * therefore call showActive first, and often keep a plain line edit to receive it. Refused input
 * leaves the field as it was.
 */
#include "DataFixture.h"
#include "platform/rtl/SilentAbort.h"

using namespace kolva;
using namespace kolva::ui;
using namespace kolva::ui::datatest;

namespace {

// The form is never shown here: following the record does not depend on focus or visibility.
// Closing the dataset must empty the edit and not leave the last record's text in it.
TEST_F(DataFixture, EditShowsTheFieldAndFollowsTheRecord)
{
    auto *edt = add(new DbEdit(&form), "edtNome");
    bindField(edt, &source, QStringLiteral("NOME"));
    EXPECT_EQ(edt->text(), QStringLiteral("Alcatra"));
    ds.next();
    EXPECT_EQ(edt->text(), QStringLiteral("Picanha"));
    ds.close();
    EXPECT_EQ(edt->text(), QString());
}

TEST_F(DataFixture, TypingStartsTheEditAndLosingTheFocusWritesTheField)
{
    auto *edt = add(new DbEdit(&form), "edtNome");
    auto *other = add(new QLineEdit(&form), "edtOutro");
    bindField(edt, &source, QStringLiteral("NOME"));
    int exits = 0;
    QString valueAtExit;
    // Copies the field from inside the handler, since checking it after the focus change would not
    // tell whether the write came before or after the handler.
    edt->onExit = [&](QWidget &) { ++exits; valueAtExit = fieldText("NOME"); };
    showActive(form);
    edt->setFocus();
    // With all of it selected the first key replaces the old text; otherwise the keys would be
    // inserted into Alcatra.
    edt->selectAll();
    QTest::keyClicks(edt, "Maminha");
    EXPECT_EQ(ds.state(), db::DataSetState::Edit);
    EXPECT_EQ(edt->text(), QStringLiteral("Maminha"));
    EXPECT_EQ(fieldText("NOME"), QStringLiteral("Alcatra")); // not yet written
    // The write happens during this call, as the next line reads the field without processing
    // events in between.
    other->setFocus();
    EXPECT_EQ(fieldText("NOME"), QStringLiteral("Maminha"));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(valueAtExit, QStringLiteral("Maminha")); // the exit handler sees the written value
}

// Another window taking the activation (a message box, the user switching
// programs) or a drop-down list opening does not make the user leave the
// control: nothing is written and no exit handler runs until the focus really
// moves to another control.
TEST_F(DataFixture, WindowSwitchAndDropDownAreNoExit)
{
    auto *edt = add(new DbEdit(&form), "edtNome");
    auto *combo = add(new DbComboBox(&form), "cbTipo");
    auto *other = add(new QLineEdit(&form), "edtOutro");
    combo->addItems({QStringLiteral("E"), QStringLiteral("I"), QStringLiteral("X")});
    bindField(edt, &source, QStringLiteral("NOME"));
    bindField(combo, &source, QStringLiteral("TIPO"));
    int exits = 0, comboExits = 0;
    edt->onExit = [&](QWidget &) { ++exits; };
    combo->onExit = [&](QWidget &) { ++comboExits; };
    showActive(form);
    edt->setFocus();
    edt->selectAll();
    QTest::keyClicks(edt, "Maminha");

    // A second window takes the activation, so the edit loses the keyboard focus without another
    // control of its form receiving it.
    QWidget janela;
    showActive(janela);
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(fieldText("NOME"), QStringLiteral("Alcatra"));
    EXPECT_TRUE(edt->isModified());
    showActive(form);
    // The edit must have the focus back, or moving it to `other` below would not be a leaving of
    // this control and the exit count would mean nothing.
    ASSERT_EQ(QApplication::focusWidget(), edt);
    other->setFocus();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(fieldText("NOME"), QStringLiteral("Maminha"));

    combo->setFocus();
    combo->showPopup();
    // Lets focus events caused by the open list arrive before the count is read; a wrong exit that
    // came late would otherwise be missed.
    QApplication::processEvents();
    EXPECT_EQ(comboExits, 0);
    combo->hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(comboExits, 0);
    other->setFocus();
    // The one exit belongs to the real move of the focus; opening and closing the list added none.
    EXPECT_EQ(comboExits, 1);
}

TEST_F(DataFixture, ClearActiveControlWritesThePendingText)
{
    auto *edt = add(new DbEdit(&form), "edtNome");
    bindField(edt, &source, QStringLiteral("NOME"));
    showActive(form);
    edt->setFocus();
    edt->selectAll();
    QTest::keyClicks(edt, "Cupim");
    form.clearActiveControl();
    // Read before the post, so the write is known to come from clearing the active control. The
    // check after the post then shows that posting keeps the value.
    EXPECT_EQ(fieldText("NOME"), QStringLiteral("Cupim"));
    ds.post();
    EXPECT_EQ(fieldText("NOME"), QStringLiteral("Cupim"));
}

// A post run by code while the focus stays in a control (a speed button takes
// no focus) still saves what the user typed there.
TEST_F(DataFixture, PostTakesThePendingTextOfTheFocusedControls)
{
    auto *edt = add(new DbEdit(&form), "edtNome");
    auto *memo = add(new DbMemo(&form), "memTipo");
    auto *combo = add(new DbComboBox(&form), "cbAtivo");
    // An editable combo box takes its typing in an inner line edit, which is the widget that holds
    // the focus, so the keys go there and not to the combo itself.
    combo->setEditable(true);
    bindField(edt, &source, QStringLiteral("NOME"));
    bindField(memo, &source, QStringLiteral("TIPO"));
    bindField(combo, &source, QStringLiteral("ATIVO"));
    showActive(form);
    memo->setFocus();
    memo->selectAll();
    QTest::keyClicks(memo, "Z");
    combo->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "7");
    edt->setFocus();
    edt->selectAll();
    QTest::keyClicks(edt, "Cupim");
    // The edit still has the focus and its field still reads Alcatra, so nothing but the post
    // itself can bring Cupim into the record.
    ASSERT_EQ(QApplication::focusWidget(), edt);
    EXPECT_EQ(fieldText("NOME"), QStringLiteral("Alcatra"));
    ds.post();
    EXPECT_EQ(ds.state(), db::DataSetState::Browse);
    EXPECT_EQ(fieldText("NOME"), QStringLiteral("Cupim"));
    EXPECT_EQ(fieldText("TIPO"), QStringLiteral("Z"));
    EXPECT_EQ(fieldText("ATIVO"), QStringLiteral("7"));
    EXPECT_EQ(edt->text(), QStringLiteral("Cupim"));
    // After the post the text is no longer pending; left marked as modified, it would be written
    // again when the focus moves on.
    EXPECT_FALSE(edt->isModified());
}

// A pending text the field refuses stops the post: the record stays in edit
// with the text still pending, nothing is written.
TEST_F(DataFixture, PostStopsOnAPendingTextTheFieldRefuses)
{
    auto *edt = add(new DbEdit(&form), "edtCep");
    // The mask takes eight digits with a dash before the last three and keeps the dash out of the
    // field. The 12a typed below cannot fill it.
    edt->setEditMaskText(QStringLiteral("00000\\-000;0;_"));
    bindField(edt, &source, QStringLiteral("NOME"));
    showActive(form);
    edt->setFocus();
    edt->selectAll();
    QTest::keyClicks(edt, "12a");
    // Here the refusal reaches the caller as an exception, because code that posts has to learn
    // that the record was not saved. On a change of focus it is reported through `handled`
    // instead.
    EXPECT_ANY_THROW(ds.post());
    EXPECT_EQ(ds.state(), db::DataSetState::Edit);
    EXPECT_EQ(fieldText("NOME"), QStringLiteral("Alcatra"));
    EXPECT_TRUE(edt->isModified());
    EXPECT_EQ(ds.writes, 0);
}

TEST_F(DataFixture, EditMaskShapesTheTextAndRefusesWhatDoesNotFit)
{
    auto *edt = add(new DbEdit(&form), "edtCep");
    edt->setEditMaskText(QStringLiteral("00000\\-000;0;_"));
    auto *other = add(new QLineEdit(&form), "edtOutro");
    bindField(edt, &source, QStringLiteral("NOME"));
    showActive(form);
    edt->setFocus();
    edt->selectAll();
    // Just the digits are typed: 12345678 goes to the field as it is and is shown as 12345-678.
    QTest::keyClicks(edt, "12345678");
    other->setFocus();
    EXPECT_EQ(fieldText("NOME"), QStringLiteral("12345678")); // literals not stored
    EXPECT_EQ(edt->text(), QStringLiteral("12345-678"));

    edt->setFocus();
    edt->selectAll();
    QTest::keyClicks(edt, "12a");
    // The error raised while the focus leaves must not escape from setFocus. It ends up in
    // `handled`, the field keeps its last good value and the edit keeps the text the user has to
    // correct.
    other->setFocus();
    EXPECT_EQ(fieldText("NOME"), QStringLiteral("12345678")); // refused
    EXPECT_TRUE(edt->isModified()); // left to be corrected, shown as refused
    EXPECT_TRUE(edt->isRefused());
    EXPECT_TRUE(handled.contains(QStringLiteral("Valor de entrada inválido")));
}

TEST_F(DataFixture, NumericEditFormatsAndReadsPtBrNumbers)
{
    auto *edt = add(new DbNumericEdit(&form), "edtValor");
    // The format acts on the display alone. Below, 2.345,678 is stored as 2345.678 with all its
    // decimals, while the edit shows it rounded as 2.345,68.
    edt->setDisplayFormat(QStringLiteral(",0.00"));
    auto *other = add(new QLineEdit(&form), "edtOutro");
    bindField(edt, &source, QStringLiteral("VALOR"));
    EXPECT_EQ(edt->text(), QStringLiteral("1.234,50"));
    showActive(form);
    edt->setFocus();
    edt->selectAll();
    QTest::keyClicks(edt, "2.345,678");
    other->setFocus();
    EXPECT_DOUBLE_EQ(ds.fieldByName("VALOR").asFloat(), 2345.678);
    EXPECT_EQ(edt->text(), QStringLiteral("2.345,68"));

    edt->setFocus();
    edt->selectAll();
    // Text that is no number is refused like a wrong mask: the field keeps 2345.678 and an error
    // is reported.
    QTest::keyClicks(edt, "abc");
    other->setFocus();
    EXPECT_DOUBLE_EQ(ds.fieldByName("VALOR").asFloat(), 2345.678);
    EXPECT_FALSE(handled.isEmpty());
}

TEST_F(DataFixture, NumericEditRefusesADotThatIsNoThousandsGrouping)
{
    // "1.5" typed by habit must not become 15: a dot is a thousands
    // separator only between groups of three digits.
    auto *edt = add(new DbNumericEdit(&form), "edtValor");
    auto *other = add(new QLineEdit(&form), "edtOutro");
    bindField(edt, &source, QStringLiteral("VALOR"));
    showActive(form);
    // `stored` is what the field must hold after the focus has left. For the refused texts it is
    // 1234.5, the record's starting value, and that number also marks a case as refused in the
    // loop.
    struct Case { const char *typed; double stored; };
    const Case cases[] = {
        {"1.5", 1234.5}, {"12.34", 1234.5}, {"1.2345", 1234.5}, {"1..000", 1234.5}, {".500", 1234.5},
        {"1.000", 1000}, {"-12.345.678,9", -12345678.9}, {"7,25", 7.25},
    };
    // Order matters: the refused texts come first, while the field still holds 1234.5. One placed
    // after 1.000 would find 1000 in the field and fail although it was refused.
    for (const Case &c : cases) {
        edt->setFocus();
        edt->selectAll();
        QTest::keyClicks(edt, c.typed);
        other->setFocus();
        EXPECT_DOUBLE_EQ(ds.fieldByName("VALOR").asFloat(), c.stored) << c.typed;
        // After a wrong value the later cases would start from it and fail as well, so the loop
        // ends at the first one.
        if (ds.fieldByName("VALOR").asFloat() != c.stored)
            break;
        if (c.stored == 1234.5) { // refused: put the text back for the next case
            // A refused text stays pending in the edit. Typing 1.234,5 gives it a valid text again
            // with the value the field already has, so the next case starts as the first one did.
            edt->setFocus();
            edt->selectAll();
            QTest::keyClicks(edt, "1.234,5");
            other->setFocus();
        }
    }
}

TEST_F(DataFixture, DateEditReadsDayMonthYearAndEmptyClears)
{
    auto *edt = add(new DbDateEdit(&form), "edtData");
    auto *other = add(new QLineEdit(&form), "edtOutro");
    bindField(edt, &source, QStringLiteral("DATA"));
    EXPECT_EQ(edt->text(), QStringLiteral("05/03/2024"));
    showActive(form);
    edt->setFocus();
    edt->selectAll();
    QTest::keyClicks(edt, "28/02/2025");
    other->setFocus();
    EXPECT_EQ(ds.fieldByName("DATA").asDate(), QDate(2025, 2, 28));
    edt->setFocus();
    edt->selectAll();
    // Deleting the whole text and leaving must store a null, not refuse the empty text as a wrong
    // date or keep the old one.
    QTest::keyClick(edt, Qt::Key_Delete);
    other->setFocus();
    EXPECT_TRUE(ds.fieldByName("DATA").isNull());
}

TEST_F(DataFixture, ReadOnlyFieldUndoesTheKeystroke)
{
    // Set on the field and not on the control, so the edit has to ask the field when a key
    // arrives.
    ds.fieldByName("NOME").setReadOnly(true);
    auto *edt = add(new DbEdit(&form), "edtNome");
    bindField(edt, &source, QStringLiteral("NOME"));
    showActive(form);
    edt->setFocus();
    // One key is enough: it must neither stay in the text nor put the dataset into edit, which
    // would leave an open edit that has nothing to save.
    QTest::keyClicks(edt, "x");
    EXPECT_EQ(edt->text(), QStringLiteral("Alcatra"));
    EXPECT_EQ(ds.state(), db::DataSetState::Browse);
}

TEST_F(DataFixture, MemoWritesOnLeaving)
{
    auto *memo = add(new DbMemo(&form), "memObs");
    auto *other = add(new QLineEdit(&form), "edtOutro");
    bindField(memo, &source, QStringLiteral("NOME"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Alcatra"));
    showActive(form);
    memo->setFocus();
    memo->selectAll();
    QTest::keyClicks(memo, "linha");
    // As with the edit, the first key opens the edit of the record while the text itself waits
    // until the memo is left.
    EXPECT_EQ(ds.state(), db::DataSetState::Edit);
    other->setFocus();
    EXPECT_EQ(fieldText("NOME"), QStringLiteral("linha"));
}

TEST_F(DataFixture, CheckBoxStoredValues)
{
    auto *chk = add(new DbCheckBox(QStringLiteral("Ativo"), &form), "chkAtivo");
    // The field holds text, so the two states need their stored values. The three records give one
    // checked, one unchecked and one null, which matches neither and shows as partially checked.
    chk->setValueChecked(QStringLiteral("1"));
    chk->setValueUnchecked(QStringLiteral("0"));
    bindField(chk, &source, QStringLiteral("ATIVO"));
    EXPECT_EQ(chk->checkState(), Qt::Checked);
    ds.next();
    EXPECT_EQ(chk->checkState(), Qt::Unchecked);
    ds.next();
    EXPECT_EQ(chk->checkState(), Qt::PartiallyChecked); // null
    // From the partially checked state a click goes to checked and writes 1, and the next one
    // writes 0, so clicking never brings the null back.
    chk->click();
    EXPECT_EQ(fieldText("ATIVO"), QStringLiteral("1"));
    EXPECT_EQ(chk->checkState(), Qt::Checked);
    chk->click();
    EXPECT_EQ(fieldText("ATIVO"), QStringLiteral("0"));
    chk->setReadOnly(true);
    // The field must still hold the 0 from the click before.
    chk->click();
    EXPECT_EQ(fieldText("ATIVO"), QStringLiteral("0"));
}

TEST_F(DataFixture, RadioGroupStoredValues)
{
    auto *rg = add(new DbRadioGroup(QStringLiteral("Tipo"), &form), "rgTipo");
    rg->setItems({QStringLiteral("Exportação"), QStringLiteral("Interno")});
    rg->setValues({QStringLiteral("E"), QStringLiteral("I")});
    bindField(rg, &source, QStringLiteral("TIPO"));
    EXPECT_EQ(rg->itemIndex(), 0);
    ds.next();
    EXPECT_EQ(rg->itemIndex(), 1);
    ds.next();
    EXPECT_EQ(rg->itemIndex(), -1); // "X" is no item
    // The record had no button checked, so this also covers the first choice in a group without a
    // current one.
    rg->button(0)->click();
    EXPECT_EQ(fieldText("TIPO"), QStringLiteral("E"));
    EXPECT_EQ(rg->itemIndex(), 0);
}

// A screen's handler of a button's click runs after the group wrote the
// field: it reads the new value, with exactly that one button checked, be the
// choice made by the mouse, by the arrow keys or by the space bar. A read-only
// group or a record that refuses the edit leave the field and the buttons as
// they were, and the handler reads the old value.
TEST_F(DataFixture, RadioGroupWritesAndChecksOneButtonBeforeAnyClickHandlerRuns)
{
    auto *rg = add(new DbRadioGroup(QStringLiteral("Tipo"), &form), "rgTipo");
    rg->setItems({QStringLiteral("Exportação"), QStringLiteral("Interno"), QStringLiteral("Outro")});
    rg->setValues({QStringLiteral("E"), QStringLiteral("I"), QStringLiteral("X")});
    bindField(rg, &source, QStringLiteral("TIPO"));
    showActive(form);
    // What a click handler saw at the moment it ran: the field, how many buttons were checked and
    // the group's index. The index starts at -2, which is neither an item nor the -1 for no item,
    // so a record never filled in cannot pass for a real one.
    struct Visto {
        QString campo;
        int marcados = 0;
        int indice = -2;
    };
    std::vector<Visto> vistos;
    for (int i = 0; i < 3; ++i)
        QObject::connect(rg->button(i), &QRadioButton::clicked, &form, [&] {
            Visto v{fieldText("TIPO"), 0, rg->itemIndex()};
            // Counted over all three buttons, because 0 or 2 would show a handler running halfway
            // through the change from one button to the other.
            for (int b = 0; b < 3; ++b)
                v.marcados += rg->button(b)->isChecked();
            vistos.push_back(v);
        });
    // With no click recorded it returns the default Visto, so the checks fail with a clear value
    // instead of reading from an empty vector.
    auto ultimo = [&] { return vistos.empty() ? Visto{} : vistos.back(); };
    // Clicks near the left edge at half height, on the round mark. A radio button takes clicks on
    // its mark and caption only, so the middle of a wide button could miss it.
    auto clica = [&](int i) {
        QTest::mouseClick(rg->button(i), Qt::LeftButton, {}, QPoint(6, rg->button(i)->height() / 2));
    };

    ASSERT_EQ(fieldText("TIPO"), QStringLiteral("E"));
    clica(1);
    // One click must run the handler exactly once; changing the field and the buttons from code
    // must not count as further clicks.
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(ultimo().campo, QStringLiteral("I"));
    EXPECT_EQ(ultimo().marcados, 1);
    EXPECT_EQ(ultimo().indice, 1);
    // The checked button clicked again stays the one checked.
    clica(1);
    EXPECT_EQ(ultimo().campo, QStringLiteral("I"));
    EXPECT_EQ(ultimo().marcados, 1);
    EXPECT_TRUE(rg->button(1)->isChecked());

    // Keys: the arrow chooses the next item, as the mouse does.
    rg->button(1)->setFocus();
    // In an exclusive group Qt turns the arrow key into a move of the focus and a click on the
    // next button, so the handler runs as it does for the mouse.
    QTest::keyClick(rg->button(1), Qt::Key_Down);
    EXPECT_EQ(ultimo().campo, QStringLiteral("X"));
    EXPECT_EQ(ultimo().marcados, 1);
    EXPECT_EQ(ultimo().indice, 2);
    // Giving a button the focus does not check it; the space bar below makes the choice.
    rg->button(0)->setFocus();
    QTest::keyClick(rg->button(0), Qt::Key_Space);
    EXPECT_EQ(ultimo().campo, QStringLiteral("E"));
    EXPECT_EQ(ultimo().indice, 0);
    // Closes the open edit before the dataset moves to another record.
    ds.post();

    // A null value: no button checked; the first click checks one.
    ds.next();
    ds.next();
    ds.edit();
    // The third record holds X, so button 2 is checked when the field is cleared. Qt's exclusive
    // buttons do not let the checked one be unchecked while the others stay off, so the group has
    // to work around that to show a null.
    ds.fieldByName(QStringLiteral("TIPO")).clear();
    for (int b = 0; b < 3; ++b)
        EXPECT_FALSE(rg->button(b)->isChecked()) << b;
    EXPECT_EQ(rg->itemIndex(), -1);
    clica(2);
    EXPECT_EQ(ultimo().campo, QStringLiteral("X"));
    EXPECT_EQ(ultimo().marcados, 1);
    // Leaves the record out of edit. The refusal tested further down needs this, because
    // beforeEdit runs just when an edit begins.
    ds.post();

    // Read-only: nothing written, the previous button stays the checked one.
    rg->setReadOnly(true);
    // Qt checks the clicked button by itself, so a read-only group has to bring the previous one
    // back before the handler looks.
    clica(0);
    EXPECT_EQ(ultimo().campo, QStringLiteral("X"));
    EXPECT_EQ(ultimo().marcados, 1);
    EXPECT_EQ(ultimo().indice, 2);
    rg->setReadOnly(false);

    // A record that refuses the edit: the same.
    ds.beforeEdit = [](db::DataSet &) { throw rtl::SilentAbort(); };
    clica(0);
    EXPECT_EQ(ultimo().campo, QStringLiteral("X"));
    EXPECT_EQ(ultimo().marcados, 1);
    EXPECT_EQ(ultimo().indice, 2);
    // The hook would refuse every later edit of this dataset.
    ds.beforeEdit = nullptr;
}

// Columns: the items fill each column top to bottom, then the next one.
TEST_F(DataFixture, RadioGroupColumnsFillTopToBottomThenLeftToRight)
{
    auto *rg = add(new DbRadioGroup(QStringLiteral("Tipo"), &form), "rgTipo");
    rg->setItems({"G", "R", "S", "P", "D"});
    // Five items in two columns take three lines, the half rounded up: items 0 to 2 in the first
    // column, 3 and 4 in the second.
    rg->setColumns(2);
    // The buttons have their final places only after the form is shown and its layout has run.
    showActive(form);
    auto at = [&](int i) { return rg->button(i)->geometry().topLeft(); };
    // Column 1: items 0, 1, 2; column 2: items 3, 4.
    for (int i : {1, 2})
        EXPECT_EQ(at(i).x(), at(0).x()) << i;
    EXPECT_EQ(at(4).x(), at(3).x());
    EXPECT_GT(at(3).x(), at(0).x());
    EXPECT_LT(at(0).y(), at(1).y());
    EXPECT_LT(at(1).y(), at(2).y());
    // The columns share their lines: item 3 stands level with item 0, and item 4 with item 1.
    EXPECT_EQ(at(3).y(), at(0).y());
    EXPECT_EQ(at(4).y(), at(1).y());
    // Items given again keep the columns; one column is one button per line.
    rg->setItems({"A", "B", "C"});
    EXPECT_EQ(rg->columns(), 2);
    rg->setColumns(1);
    // A layout is recomputed later, not during setColumns. Without these two lines the checks
    // below could read the positions from the two-column arrangement.
    QApplication::processEvents();
    rg->layout()->activate();
    EXPECT_EQ(at(1).x(), at(0).x());
    EXPECT_EQ(at(2).x(), at(0).x());
    EXPECT_GT(at(2).y(), at(1).y());
}

TEST_F(DataFixture, CombosWriteTextAndLookupKey)
{
    auto *cb = add(new DbComboBox(&form), "cbTipo");
    cb->addItems({QStringLiteral("E"), QStringLiteral("I")});
    bindField(cb, &source, QStringLiteral("TIPO"));
    EXPECT_EQ(cb->currentText(), QStringLiteral("E"));
    // Stands for the user's choice in the list; Qt does not send this signal when code sets the
    // index. The current index has not moved, so the control must take the text of the row given
    // by the signal.
    emit cb->activated(1);
    EXPECT_EQ(fieldText("TIPO"), QStringLiteral("I"));
    ds.post();

    auto *lk = add(new DbLookupComboBox(&form), "lcbId");
    // Each row is a key and its text. The field holds the key, so ID 2 shows as Dois, and choosing
    // row 2, counted from 0, writes the key 3 of Três.
    lk->setRows({{1, QStringLiteral("Um")}, {2, QStringLiteral("Dois")}, {3, QStringLiteral("Três")}});
    bindField(lk, &source, QStringLiteral("ID"));
    EXPECT_EQ(lk->currentText(), QStringLiteral("Um"));
    ds.next();
    EXPECT_EQ(lk->currentText(), QStringLiteral("Dois"));
    emit lk->activated(2);
    EXPECT_EQ(ds.fieldByName("ID").asInteger(), 3);
}

TEST_F(DataFixture, GridShowsColumnsFormatsLookupsAndFooters)
{
    auto *grid = add(new DbGrid(&form), "cxGrid1");
    GridColumn id{QStringLiteral("ID"), QStringLiteral("Código")};
    id.footer = GridColumn::Footer::Count;
    id.footerFormat = QStringLiteral("Total:,0");
    GridColumn valor{QStringLiteral("VALOR"), QStringLiteral("Valor"), QStringLiteral(",0.00")};
    valor.footer = GridColumn::Footer::Sum;
    valor.footerFormat = QStringLiteral(",0.00");
    GridColumn ativo{QStringLiteral("ATIVO"), QStringLiteral("Ativo")};
    ativo.checkBox = true;
    GridColumn tipo{QStringLiteral("TIPO"), QStringLiteral("Tipo")};
    tipo.lookup = {{"E", "Exportação"}, {"I", "Interno"}};
    // The model's columns follow the order of this list: ID is 0, VALOR 1, ATIVO 2 and TIPO 3. The
    // indexes used below depend on it.
    DataSetModel *m = grid->setDataSource(&source, {id, valor, ativo, tipo});

    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), QStringLiteral("1.234,50"));
    EXPECT_EQ(m->data(m->index(2, 1)).toString(), QStringLiteral("0,01")); // half away from zero
    EXPECT_EQ(m->data(m->index(0, 2), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(m->data(m->index(1, 2), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(m->data(m->index(1, 3)).toString(), QStringLiteral("Interno"));
    EXPECT_EQ(m->data(m->index(2, 3)).toString(), QString()); // no such key
    EXPECT_EQ(grid->footerText(0), QStringLiteral("Total:3"));
    // The sum is formatted by the footer's own format. ATIVO has no footer, and its text is empty
    // rather than a zero.
    EXPECT_EQ(grid->footerText(1), QStringLiteral("1.244,76"));
    EXPECT_EQ(grid->footerText(2), QString());
    EXPECT_EQ(ds.recNo(), 1); // reading the rows left the position alone

    // The current record follows the grid and the other way round.
    grid->setCurrentIndex(m->index(2, 0));
    EXPECT_EQ(ds.recNo(), 3);
    ds.first();
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // Editing a cell puts the dataset into edit and updates row and footer.
    EXPECT_TRUE(m->setData(m->index(1, 1), QStringLiteral("20,25")));
    EXPECT_EQ(ds.state(), db::DataSetState::Edit);
    EXPECT_EQ(ds.recNo(), 2);
    // The row held 10,25 and now holds 20,25, so the sum grows by 10: from 1.244,76 to 1.254,76,
    // before any post.
    EXPECT_EQ(grid->footerText(1), QStringLiteral("1.254,76"));
    EXPECT_TRUE(m->setData(m->index(1, 2), int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_EQ(fieldText("ATIVO"), QStringLiteral("1"));
    ds.post();
    EXPECT_EQ(m->rowCount(), 3);
    // The sum follows each changed row by its difference, a cancelled edit too.
    EXPECT_TRUE(m->setData(m->index(0, 1), QStringLiteral("1.000,00")));
    // Row 0 goes from 1.234,50 to 1.000,00, which takes 234,50 off 1.254,76. The cancel below has
    // to give the same amount back.
    EXPECT_EQ(grid->footerText(1), QStringLiteral("1.020,26"));
    ds.cancel();
    EXPECT_EQ(grid->footerText(1), QStringLiteral("1.254,76"));
    EXPECT_TRUE(m->setData(m->index(2, 1), QStringLiteral("0,02")));
    ds.post();
    EXPECT_TRUE(m->setData(m->index(0, 1), QStringLiteral("0")));
    ds.post();
    // 0 + 20,25 + 0,02 after three posted changes. Had a difference been added twice or lost on
    // the way, it would still be in this total.
    EXPECT_EQ(grid->footerText(1), QStringLiteral("20,27"));

    // A new record appears and is counted; cancelling removes it.
    ds.append();
    // The new record counts in the rows and in the footer while it is still being edited, so the
    // cancel must take it out of both.
    EXPECT_EQ(m->rowCount(), 4);
    EXPECT_EQ(grid->footerText(0), QStringLiteral("Total:4"));
    ds.cancel();
    EXPECT_EQ(m->rowCount(), 3);
}

TEST_F(DataFixture, GridFillsWithoutMovingTheCursor)
{
    // Screens reload child datasets in their scroll events: filling the grid
    // must not run them once per row.
    ds.last();
    int scrolls = 0;
    // Set after the move to the last record, so that move is not counted, and before the grid is
    // filled, so a scroll caused by reading the rows is.
    ds.beforeScroll = [&](db::DataSet &) { ++scrolls; };
    ds.afterScroll = [&](db::DataSet &) { ++scrolls; };
    auto *grid = add(new DbGrid(&form), "grid");
    DataSetModel *m = grid->setDataSource(&source, {GridColumn{QStringLiteral("NOME"), QStringLiteral("Nome")}});
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral("Alcatra"));
    EXPECT_EQ(m->data(m->index(2, 0)).toString(), QStringLiteral("Fraldinha"));
    EXPECT_EQ(scrolls, 0);
    // Starting from the last record matters: a fill that walked the dataset and went back to the
    // first would show here. Records count from 1 and rows from 0, so record 3 is row 2.
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_EQ(m->currentRow(), 2);
}

TEST_F(DataFixture, GridReadOnlyColumnsTitleClickAndSelectedField)
{
    auto *grid = add(new DbGrid(&form), "grid");
    GridColumn nome{QStringLiteral("NOME"), QStringLiteral("Nome")};
    GridColumn valor{QStringLiteral("VALOR"), QStringLiteral("Valor")};
    valor.readOnly = true;
    DataSetModel *m = grid->setDataSource(&source, {nome, valor});
    EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    // The model itself has to refuse, as code can call setData without looking at the flags.
    EXPECT_FALSE(m->setData(m->index(0, 1), QStringLiteral("1")));
    grid->setReadOnly(true);
    // The column NOME is editable on its own; the read-only grid takes precedence over it.
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);

    QSignalSpy spy(grid, &DbGrid::titleClicked);
    showActive(form);
    // Sent straight from the header in place of a mouse click. The grid must pass on the same
    // column number, once.
    emit grid->horizontalHeader()->sectionClicked(1);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
    // Selects by column, and the name comes from that column's field. VALOR is read-only here,
    // which does not keep it from being the selected one.
    grid->setSelectedIndex(1);
    EXPECT_EQ(grid->selectedFieldName(), QStringLiteral("VALOR"));
}

} // namespace
