/*
 * Drives a record editor form through modal openings against a real database and checks what ends
 * up in the form, the dataset and the tables. A test first queues a script with script.onModal and
 * then calls AlteraRegistro, NovoRegistro or ConsultaRegistro; the script runs while the form is
 * shown, and the checks after the call see the outcome of closing it. Answers to prompts have to
 * be queued before the action that raises them. Edits pass from the fields into a query with
 * cached updates and reach the PAIS table only when the editor saves, so cache, session and a
 * second session can be checked separately.
 */
#include "FrameworkFixture.h"

#include "framework/DetailGrid.h"
#include "platform/db/DbError.h"
#include "tests/support/LockHolder.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbGrid.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kolva;
using namespace kolva::framework;

namespace {

// A record editor of countries: the code's exit handler fills the description.
class EditorPais : public TF_DetailGrid5 {
public:
    explicit EditorPais(db::DataSource *source)
    {
        setObjectName(QStringLiteral("F_EditorPais"));
        auto *layout = new QVBoxLayout(clientArea());
        edtCodigo = new ui::DbEdit(clientArea());
        edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
        ui::bindField(edtCodigo, source, QStringLiteral("CODIGO_PAIS"));
        // Runs when the code field loses the focus, and also when a save starts while that field
        // still has it. With code 10 changed to 55 the description becomes "País 55", whatever was
        // typed there before.
        edtCodigo->onExit = [this, source](QWidget &) {
            // Counted before the early return, so the number tells how often the handler ran, not
            // how often the code had changed.
            ++saidas;
            db::Field &codigo = source->dataSet()->fieldByName(QStringLiteral("CODIGO_PAIS"));
            // Leaving the field with the code unchanged must not touch the description, otherwise
            // just tabbing through a record would alter it and bring up the close prompt.
            if (codigo.asString() == codigo.oldValue().toString())
                return;
            source->dataSet()->fieldByName(QStringLiteral("DESCRICAO"))
                .setAsString(QStringLiteral("País ") + codigo.asString());
        };
        edtDescricao = new ui::DbEdit(clientArea());
        edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
        ui::bindField(edtDescricao, source, QStringLiteral("DESCRICAO"));
        grade = new ui::DbGrid(clientArea());
        grade->setObjectName(QStringLiteral("DBGrid1"));
        // The second grid is of the Library kind because the editor treats that kind differently:
        // read-only mode skips it and Enter follows other rules there.
        gradeBiblioteca = new ui::DbGrid(clientArea(), ui::DbGrid::Kind::Library);
        gradeBiblioteca->setObjectName(QStringLiteral("cxGrid1"));
        B_Extra = ui::makeSpeedButton(this, QStringLiteral("B_Extra"), QStringLiteral("E&xtra"));
        B_Extra->setEnabled(false); // disabled by the descendant itself
        addToolButton(B_Extra);
        layout->addWidget(edtCodigo);
        layout->addWidget(edtDescricao);
        layout->addWidget(grade);
        layout->addWidget(gradeBiblioteca);
        // The control that has the focus when the form opens. The tests of the exit handler depend
        // on it being the code field.
        FirstTabField = edtCodigo;
    }
    ui::DbEdit *edtCodigo, *edtDescricao;
    ui::DbGrid *grade, *gradeBiblioteca;
    QToolButton *B_Extra;
    int saidas = 0;
};

// Each test starts with rows 900 (Alfa) and 901 (Beta), a cached query over them and an editor
// bound to that query.
class DetailGridTest : public FrameworkDbTest {
protected:
    // The rows go in before the query is opened, so it holds exactly two records and stands on
    // 900. That is the record AlteraRegistro edits in these tests.
    void SetUp() override
    {
        FrameworkDbTest::SetUp();
        session->execute(QStringLiteral("INSERT INTO KOLVA_FIS.PAIS (ID_PAIS, CODIGO_PAIS, DESCRICAO) VALUES "
                                        "(900, 10, 'Alfa'), (901, 20, 'Beta')"));
        // The WHERE clause uses the key as it was before the edit. A record changed from 900 to
        // 905 is thus still found as 900 and moved, where the new key would match nothing or a
        // different row.
        upd.modifySql().setText(QStringLiteral(
            "UPDATE KOLVA_FIS.PAIS SET ID_PAIS = :ID_PAIS, CODIGO_PAIS = :CODIGO_PAIS, DESCRICAO = :DESCRICAO "
            "WHERE ID_PAIS = :OLD_ID_PAIS"));
        upd.insertSql().setText(QStringLiteral(
            "INSERT INTO KOLVA_FIS.PAIS (ID_PAIS, CODIGO_PAIS, DESCRICAO) VALUES (:ID_PAIS, :CODIGO_PAIS, :DESCRICAO)"));
        upd.deleteSql().setText(QStringLiteral("DELETE FROM KOLVA_FIS.PAIS WHERE ID_PAIS = :OLD_ID_PAIS"));
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.sql() << QStringLiteral("SELECT ID_PAIS, CODIGO_PAIS, DESCRICAO FROM KOLVA_FIS.PAIS")
                << QStringLiteral("WHERE ID_PAIS >= 900") << QStringLiteral("ORDER BY ID_PAIS");
        q.setUpdateObject(&upd);
        // Posted changes wait in memory until they are applied, which is what lets a failed save
        // keep the typed values and a later one send them again.
        q.setCachedUpdates(true);
        q.open();
        editor = std::make_unique<EditorPais>(&ds);
        // Column 0 is ID_PAIS and column 1 is DESCRICAO; the title click and Enter tests use these
        // indexes.
        editor->grade->setDataSource(&ds, {{QStringLiteral("ID_PAIS")}, {QStringLiteral("DESCRICAO")}});
    }
    void TearDown() override
    {
        // The editor goes first, while the query, the data source and the session it works with
        // still exist. Left to the member destructors, it would outlive the base class teardown.
        editor.reset();
        FrameworkDbTest::TearDown();
    }
    // The arguments are denials: 1 takes the right away, 0 grants it. The tests change them
    // between openings of the same editor, so the new rights have to take effect at the next
    // opening.
    void direitos(int noInsert, int noUpdate, int noDelete)
    {
        session->execute(QStringLiteral("UPDATE KOLVA.USUARIO_DIREITO SET NO_INSERT = %1, NO_UPDATE = %2, "
                                        "NO_DELETE = %3 WHERE USUARIO = 'KOLVA'")
                             .arg(noInsert).arg(noUpdate).arg(noDelete));
    }
    // Reads the table and not the query's cache, so an edit not yet applied does not show here. It
    // uses the test's own session, which also sees its uncommitted work; proving a commit takes a
    // second session.
    QString descricao(int id)
    {
        return session->scalar(QStringLiteral("SELECT DESCRICAO FROM KOLVA_FIS.PAIS WHERE ID_PAIS = %1").arg(id))
            .toString();
    }
    // Enabled state of every speed button and menu item of the editor, by name.
    QMap<QString, bool> estados()
    {
        QMap<QString, bool> out;
        // Buttons without a name are left out, since they would all share the empty key and
        // overwrite one another in the map.
        for (QToolButton *b : editor->findChildren<QToolButton *>())
            if (!b->objectName().isEmpty())
                out.insert(b->objectName(), b->isEnabled());
        // Separators carry no state of interest and are skipped. Menu items land in the same map
        // as the buttons, so one comparison covers both.
        for (QMenu *m : editor->findChildren<QMenu *>())
            for (QAction *a : m->actions())
                if (!a->isSeparator())
                    out.insert(a->objectName(), a->isEnabled());
        return out;
    }

    // The declaration order matters. Members are destroyed in reverse, so the data source goes
    // before the query it points to, and the query before its update object.
    db::UpdateSql upd;
    db::Query q;
    db::DataSource ds{&q};
    std::unique_ptr<EditorPais> editor;
};

} // namespace

// Opens twice in a row without the update right because the second opening finds the controls
// already disabled. If it saved that state as the one to restore, the buttons would stay disabled
// for good.
TEST_F(DetailGridTest, ReadOnlyModeWithoutUpdateRightAndItsUndoing)
{
    const QMap<QString, bool> antes = estados();
    // The snapshot needs one control that starts disabled and one that starts enabled. Restoring
    // by enabling everything would then fail the comparison on B_Extra.
    ASSERT_FALSE(antes.value(QStringLiteral("B_Extra")));
    ASSERT_TRUE(antes.value(QStringLiteral("B_Grava")));

    direitos(0, 1, 0);
    // Two read-only openings in a row.
    for (int vez = 0; vez < 2; ++vez) {
        script.onModal([&](QDialog &) {
            // The map is a temporary; called on an rvalue, asKeyValueRange takes the map over, so
            // it lives as long as the loop.
            for (auto [nome, ativo] : estados().asKeyValueRange()) {
                // Leaving the form is the one thing still allowed, through the button or the menu
                // item. All other named controls must be disabled.
                const bool livre = nome == QLatin1String("B_Sair") || nome == QLatin1String("Sair1");
                EXPECT_EQ(ativo, livre) << nome.toStdString() << " vez " << vez;
            }
            EXPECT_TRUE(editor->grade->isReadOnly());
            EXPECT_FALSE(editor->gradeBiblioteca->isReadOnly()); // library grids are left alone
            EXPECT_FALSE(editor->edtDescricao->isReadOnly());    // edits stay editable
            // A change, then close: nothing is asked.
            q.fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Mudou"));
            // The description now differs from the stored one, yet no answer is queued: in
            // read-only mode the change is dropped without the prompt that an editable opening
            // would raise.
            editor->close();
            EXPECT_FALSE(editor->isVisible());
        });
        editor->AlteraRegistro(q);
    }
    EXPECT_TRUE(script.messages().empty());
    // Back in Browse with "Alfa" still in the table: the change was discarded and neither left
    // pending in the query nor written.
    EXPECT_EQ(q.state(), db::DataSetState::Browse);
    EXPECT_EQ(descricao(900), QStringLiteral("Alfa"));

    // The next NovoRegistro gives every control its former state back.
    direitos(0, 0, 0);
    // The comparison runs while the form is shown, so the states must be back before the person
    // can use it and not only after closing.
    script.onModal([&](QDialog &) {
        EXPECT_EQ(estados(), antes);
        EXPECT_FALSE(editor->grade->isReadOnly());
        // The saved states are used up by the restore. Entries left over would be applied again by
        // a later opening.
        EXPECT_EQ(editor->SavedObjectsCount(), 0);
        editor->close();
    });
    // Queued before NovoRegistro because the script closes the form inside that call, and closing
    // a record in insert asks whether to save it.
    script.answer(ui::Result::No);
    editor->NovoRegistro(q);
    EXPECT_EQ(estados(), antes);
}

// The same restore as in the previous test, reached through AlteraRegistro: the rights are looked
// up at each opening, and regaining the update right must bring back the snapshot, B_Extra
// disabled included.
TEST_F(DetailGridTest, EditableOpeningAfterReadOnlyOneRestoresTheButtons)
{
    const QMap<QString, bool> antes = estados();
    direitos(0, 1, 0);
    script.onModal([&](QDialog &) { editor->close(); });
    editor->AlteraRegistro(q);
    direitos(0, 0, 0);
    script.onModal([&](QDialog &) {
        EXPECT_EQ(estados(), antes);
        editor->close();
    });
    editor->AlteraRegistro(q);
}

// A consultation blocks saving and inserting even for a user with full rights. The block belongs
// to that one opening, so the controls must be enabled again as soon as the call returns.
TEST_F(DetailGridTest, ConsultaDisablesSaveAndNewOnlyWhileShown)
{
    script.onModal([&](QDialog &) {
        EXPECT_FALSE(editor->B_Grava->isEnabled());
        EXPECT_FALSE(editor->B_Novo->isEnabled());
        EXPECT_FALSE(editor->Grava1->isEnabled());
        EXPECT_FALSE(editor->Novo1->isEnabled());
        EXPECT_TRUE(editor->B_Sair->isEnabled());
    });
    editor->ConsultaRegistro(q);
    EXPECT_TRUE(editor->B_Grava->isEnabled());
    EXPECT_TRUE(editor->Novo1->isEnabled());
}

// The editor does not insist on a transaction of its own. With one already open, the save joins it
// and its commit also makes the caller's earlier work permanent, here row 950.
TEST_F(DetailGridTest, GravaCommitsTheTransactionAlreadyOpen)
{
    session->startTransaction();
    session->execute(QStringLiteral("INSERT INTO KOLVA_FIS.PAIS (ID_PAIS, CODIGO_PAIS, DESCRICAO) VALUES (950, 95, 'Gama')"));
    bool commitHook = false;
    // The flag tells the hook whether a deletion is being committed. A save passes false, so
    // commitHook becomes true only if the hook ran with the right value.
    editor->OnCommit = [&](bool exclusao) {
        commitHook = !exclusao;
        // The transaction is still open at this point, so work done in the hook becomes part of
        // the same commit.
        EXPECT_TRUE(session->inTransaction());
    };
    script.onModal([&](QDialog &) {
        q.fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Alfa nova"));
        editor->B_Grava->click();
        EXPECT_FALSE(editor->isVisible());
    });
    editor->AlteraRegistro(q);
    EXPECT_TRUE(commitHook);
    EXPECT_FALSE(session->inTransaction());
    EXPECT_FALSE(q.updatesPending());
    // A second session sees committed data only. Reading through the first one would find both
    // rows even if the commit had not taken place.
    auto outra = enterprise::openSession(dir.path());
    EXPECT_EQ(outra->scalar(QStringLiteral("SELECT DESCRICAO FROM KOLVA_FIS.PAIS WHERE ID_PAIS = 900")).toString(),
              QStringLiteral("Alfa nova"));
    EXPECT_EQ(outra->scalar(QStringLiteral("SELECT DESCRICAO FROM KOLVA_FIS.PAIS WHERE ID_PAIS = 950")).toString(),
              QStringLiteral("Gama"));
}

TEST_F(DetailGridTest, FailingApplyRollsBackKeepsTheEditAndASecondGravaSaves)
{
    // Occupies key 905 after the query was opened, so the collision comes up when the database
    // refuses the update.
    session->execute(QStringLiteral("INSERT INTO KOLVA_FIS.PAIS (ID_PAIS, CODIGO_PAIS, DESCRICAO) VALUES (905, 50, 'Ocupa')"));
    script.onModal([&](QDialog &) {
        session->startTransaction();
        // Written in the transaction that the save joins. Its absence after the failure shows that
        // the whole transaction was rolled back and not just the failed statement.
        session->execute(QStringLiteral("INSERT INTO KOLVA_FIS.PAIS (ID_PAIS, CODIGO_PAIS, DESCRICAO) VALUES (960, 96, 'Antes')"));
        q.fieldByName(QStringLiteral("ID_PAIS")).setAsInteger(905); // collides with the key of another row
        q.fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Novo nome"));
        editor->B_Grava->click();
        // The failure reached the handler; the form stays open in edit.
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_TRUE(script.messages()[0].text.contains(QStringLiteral("UNIQUE")));
        EXPECT_TRUE(editor->isVisible());
        EXPECT_FALSE(session->inTransaction());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_FIS.PAIS WHERE ID_PAIS = 960")), 0);
        // Edit state, pending update and typed text together make a second save possible: the
        // rollback undoes the database work but must not cancel the cached change.
        EXPECT_EQ(q.state(), db::DataSetState::Edit);
        EXPECT_TRUE(q.updatesPending());
        EXPECT_EQ(q.fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Novo nome"));
        // Fix the cause and save again without retyping.
        session->execute(QStringLiteral("DELETE FROM KOLVA_FIS.PAIS WHERE ID_PAIS = 905"));
        editor->B_Grava->click();
        EXPECT_FALSE(editor->isVisible());
    });
    editor->AlteraRegistro(q);
    EXPECT_EQ(descricao(905), QStringLiteral("Novo nome"));
    // Row 900 became 905. The retry still used 900 as the old key, so the failed attempt did not
    // take the new key over as the original one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_FIS.PAIS WHERE ID_PAIS = 900")), 0);
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(q.state(), db::DataSetState::Browse);
}

TEST_F(DetailGridTest, DataHeldByAnotherProgramIsWaitedForThenToldInPortugueseWithTheEditKept)
{
    // Another workstation (another program) keeps the write lock longer than
    // the save waits for it. Meanwhile the window is painted and its timers
    // run; then the person is told in Portuguese, the typed values stay, and
    // the next "Grava" saves them.
    kolva::db::test::LockHolder outraEstacao;
    // The lock is in place before the editor opens, so the first save runs into it.
    ASSERT_TRUE(outraEstacao.start(dir.filePath(QStringLiteral("kolva_fis.db")), 60000));
    script.onModal([&](QDialog &) {
        q.fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Nome novo"));
        int batidas = 0;
        QTimer relogio;
        // The timer belongs to this thread, so a tick is counted only if the event loop runs
        // during the click below. A save that blocked the thread would leave the count at zero.
        QObject::connect(&relogio, &QTimer::timeout, [&] { ++batidas; });
        relogio.start(200);
        QElapsedTimer espera;
        espera.start();
        editor->B_Grava->click();
        relogio.stop();
        EXPECT_GE(espera.elapsed(), 4000) << "the save did not wait for the other program";
        // A wait of 4000 ms has room for about 20 ticks of 200 ms. Asking for 10 leaves a margin
        // for a slow machine.
        EXPECT_GE(batidas, 10) << "the window's events did not run while the save waited";
        // A failing ASSERT inside the script leaves only this lambda; the checks after
        // AlteraRegistro still run.
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.messages()[0].text, db::DataInUseError::text());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(q.state(), db::DataSetState::Edit);
        EXPECT_EQ(q.fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Nome novo"));
        // Ending the other program frees the lock, so the next save goes through with the values
        // still held in the form.
        outraEstacao.kill();
        editor->B_Grava->click();
        EXPECT_FALSE(editor->isVisible());
    });
    editor->AlteraRegistro(q);
    EXPECT_EQ(descricao(900), QStringLiteral("Nome novo"));
}

TEST_F(DetailGridTest, NewRecordThroughNovoAndGrava)
{
    script.onModal([&](QDialog &) {
        EXPECT_EQ(q.state(), db::DataSetState::Insert);
        q.fieldByName(QStringLiteral("ID_PAIS")).setAsInteger(970);
        q.fieldByName(QStringLiteral("CODIGO_PAIS")).setAsInteger(97);
        // This text does not survive. The code field still has the focus when B_Novo is clicked,
        // and its exit handler finds 97 different from the old value and writes "País 97" over it.
        q.fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Delta"));
        editor->B_Novo->click(); // saves and starts the next record
        // Insert again, but for the next record: the first was saved and the form stayed open in
        // the same modal run.
        EXPECT_EQ(q.state(), db::DataSetState::Insert);
        EXPECT_TRUE(editor->isVisible());
    });
    script.answer(ui::Result::No); // the second, untouched record: discard
    editor->NovoRegistro(q);
    // The code's exit handler ran before the save (the code was focused).
    EXPECT_EQ(descricao(970), QStringLiteral("País 97"));
    EXPECT_EQ(q.state(), db::DataSetState::Browse);
}

TEST_F(DetailGridTest, ExcluiRegistroAsksAndDeletesInOneTransaction)
{
    // The second argument true makes the call ask first. The answer No must leave both the table
    // and the cache as they were.
    script.answer(ui::Result::No);
    editor->ExcluiRegistro(q, true, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_FIS.PAIS WHERE ID_PAIS = 900")), 1);
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].text, QStringLiteral("Deseja excluir registro?"));
    EXPECT_EQ(script.messages()[0].buttons, ui::Buttons::YesNo);

    bool hook = false;
    // The hook gets true for a deletion, the opposite of what a save passes.
    editor->OnCommit = [&](bool exclusao) { hook = exclusao; };
    script.answer(ui::Result::Yes);
    editor->ExcluiRegistro(q, true, 0);
    EXPECT_TRUE(hook);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_FIS.PAIS WHERE ID_PAIS = 900")), 0);
    EXPECT_FALSE(session->inTransaction());
    EXPECT_FALSE(q.updatesPending());

    // Without asking, Retorno decides.
    editor->ExcluiRegistro(q, false, 7);
    // Row 901 is the only one left in the query, so it is the one at risk. With 7 it stays, while
    // the failure test passes 6 and the deletion is attempted.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_FIS.PAIS WHERE ID_PAIS = 901")), 1);
}

TEST_F(DetailGridTest, ExcluiRegistroFailureRollsBackAndCancelsTheCache)
{
    // The statement names a table that does not exist, so the deletion succeeds in the cache and
    // fails only when it is applied.
    upd.deleteSql().setText(QStringLiteral("DELETE FROM KOLVA_FIS.TABELA_QUE_NAO_EXISTE WHERE ID = :OLD_ID_PAIS"));
    session->startTransaction();
    session->execute(QStringLiteral("INSERT INTO KOLVA_FIS.PAIS (ID_PAIS, CODIGO_PAIS, DESCRICAO) VALUES (980, 98, 'Eps')"));
    // Unlike a failed save from the button, which ends in a message, this failure reaches the
    // caller, who has to handle it.
    EXPECT_ANY_THROW(editor->ExcluiRegistro(q, false, 6));
    EXPECT_FALSE(session->inTransaction());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_FIS.PAIS WHERE ID_PAIS = 980")), 0);
    EXPECT_FALSE(q.updatesPending());
    // Cancelling the cache brings the deleted record back, so the query again holds 900 and 901.
    // Without that it would show one record while the table still has both.
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_FIS.PAIS WHERE ID_PAIS = 900")), 1);
}

TEST_F(DetailGridTest, ClosePromptYesSavesNoDiscardsCancelKeepsOpen)
{
    const QString pergunta = QStringLiteral("Dados alterados. Deseja gravar o registro?");
    // Cancel, then No.
    script.onModal([&](QDialog &) {
        q.fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Descartar"));
        // Each answer is queued just before the click that uses it. Cancel keeps the form and the
        // edit, so the second click has to ask again.
        script.answer(ui::Result::Cancel);
        editor->B_Sair->click();
        EXPECT_TRUE(editor->isVisible());
        script.answer(ui::Result::No);
        editor->B_Sair->click();
        EXPECT_FALSE(editor->isVisible());
    });
    editor->AlteraRegistro(q);
    auto msgs = script.messages();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].text, pergunta);
    EXPECT_EQ(msgs[0].buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(descricao(900), QStringLiteral("Alfa"));
    // No discards the cached value too: the field is back to "Alfa", so a later save cannot write
    // the abandoned text.
    EXPECT_EQ(q.fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Alfa"));

    // Yes saves.
    script.clear();
    script.onModal([&](QDialog &) {
        q.fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Guardar"));
        script.answer(ui::Result::Yes);
        editor->close();
        EXPECT_FALSE(editor->isVisible());
    });
    editor->AlteraRegistro(q);
    EXPECT_EQ(descricao(900), QStringLiteral("Guardar"));

    // Changed and changed back: nothing is asked.
    script.clear();
    script.onModal([&](QDialog &) {
        q.fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Outro"));
        // "Guardar" is what the previous step stored, so the record ends up equal to its original.
        // The prompt depends on a difference in values, not on a field having been set.
        q.fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Guardar"));
        editor->close();
        EXPECT_FALSE(editor->isVisible());
    });
    editor->AlteraRegistro(q);
    EXPECT_TRUE(script.messages().empty());
}

TEST_F(DetailGridTest, ExitHandlerOfTheFocusedFieldRunsBeforeGrava)
{
    // Starts at -1 to tell a hook that did not run from one that ran before the exit handler,
    // which would leave 0.
    int saidasAntesDoCommit = -1;
    editor->OnCommit = [&](bool) { saidasAntesDoCommit = editor->saidas; };
    script.onModal([&](QDialog &d) {
        showActive(d);
        ASSERT_EQ(QApplication::focusWidget(), editor->edtCodigo); // FirstTabField
        // Selecting the text makes the typing replace it. Otherwise 55 would be added to the
        // existing 10.
        editor->edtCodigo->selectAll();
        QTest::keyClicks(editor->edtCodigo, QStringLiteral("55"));
        // A shortcut does not take the focus away from the field, so the save itself has to run
        // the exit handler before it writes the record.
        QTest::keyClick(editor->edtCodigo, Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(d.isVisible());
    });
    editor->AlteraRegistro(q);
    EXPECT_EQ(saidasAntesDoCommit, 1); // once, and before the save
    EXPECT_EQ(descricao(900), QStringLiteral("País 55"));
    EXPECT_TRUE(static_cast<bool>(editor->edtCodigo->onExit)); // handler reattached
}

// After Cancel on the close prompt, or a failed save, the control that had the
// focus has it again, whatever kind of control it is.
TEST_F(DetailGridTest, TheFocusedControlKeepsTheFocusAfterCancelAndAfterAFailedSave)
{
    session->execute(QStringLiteral("INSERT INTO KOLVA_FIS.PAIS (ID_PAIS, CODIGO_PAIS, DESCRICAO) VALUES (905, 50, 'Ocupa')"));
    auto *combo = new ui::DbComboBox(editor->clientArea());
    combo->addItems({QStringLiteral("A"), QStringLiteral("B")});
    auto *memo = new ui::DbMemo(editor->clientArea());
    auto *check = new ui::DbCheckBox(QStringLiteral("Ativo"), editor->clientArea());
    const QList<QWidget *> controls{combo, memo, check, editor->edtDescricao};
    // Only the three new controls are added; edtDescricao, the fourth in the list, is already in
    // the layout.
    for (QWidget *w : controls.first(3))
        editor->clientArea()->layout()->addWidget(w);

    for (QWidget *control : controls) {
        // Names the control's class in any failure below, since all passes share the same checks.
        SCOPED_TRACE(control->metaObject()->className());
        script.clear();
        script.onModal([&](QDialog &d) {
            showActive(d);
            control->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), control);
            // Without a change the close would not ask, and there would be no Cancel to test.
            q.fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Mudou"));
            script.answer(ui::Result::Cancel);
            editor->B_Sair->click();
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), control) << "after Cancel";

            q.fieldByName(QStringLiteral("ID_PAIS")).setAsInteger(905); // collides with another row
            editor->B_Grava->click();
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), control) << "after a failed save";

            // Discards both the new key and the new description, so the next control starts again
            // from row 900 as stored.
            script.answer(ui::Result::No);
            editor->B_Sair->click();
        });
        editor->AlteraRegistro(q);
        EXPECT_FALSE(editor->isVisible());
    }
}

TEST_F(DetailGridTest, TitleClickReplacesTheOrderAndKeepsParameters)
{
    db::Query lista;
    lista.setDatabaseName(QStringLiteral("Data_Base"));
    // The marker comments in the SQL show where the clauses belong. The title click has to replace
    // the line after the ORDER BY marker and leave the others alone.
    lista.sql() << QStringLiteral("SELECT ID_PAIS, CODIGO_PAIS, DESCRICAO FROM KOLVA_FIS.PAIS")
                << QStringLiteral("WHERE ID_PAIS >= :MINIMO") << QStringLiteral("/* Clausula WHERE */")
                << QStringLiteral("/* Clausula ORDER BY */") << QStringLiteral("ORDER BY ID_PAIS");
    lista.paramByName(QStringLiteral("MINIMO")).setValue(900);
    lista.open();
    db::DataSource fonte(&lista);
    editor->grade->setDataSource(&fonte, {{QStringLiteral("ID_PAIS")}, {QStringLiteral("DESCRICAO")}});
    QObject::connect(editor->grade, &ui::DbGrid::titleClicked, editor.get(),
                     [this](int c) { editor->CliqueTitulo(editor->grade, c); });
    // The second click shows that the order line is replaced and not appended: the text still has
    // five lines.
    for (int vez = 0; vez < 2; ++vez) {
        emit editor->grade->titleClicked(1);
        EXPECT_EQ(lista.sql().lines(),
                  (QStringList{QStringLiteral("SELECT ID_PAIS, CODIGO_PAIS, DESCRICAO FROM KOLVA_FIS.PAIS"),
                               QStringLiteral("WHERE ID_PAIS >= :MINIMO"), QStringLiteral("/* Clausula WHERE */"),
                               QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY \"DESCRICAO\"")}));
    }
    ASSERT_TRUE(lista.active());
    EXPECT_EQ(lista.paramByName(QStringLiteral("MINIMO")).value().toInt(), 900);
    lista.first();
    EXPECT_EQ(lista.fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Alfa"));
    lista.last();
    EXPECT_EQ(lista.fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Beta"));
    EXPECT_EQ(lista.recordCount(), 2);
    // The grid outlives this test's local query and data source, so it is pointed back to the
    // fixture's source before they are destroyed.
    editor->grade->setDataSource(&ds, {{QStringLiteral("ID_PAIS")}});
}

TEST_F(DetailGridTest, SecondLineEditorNamesAndPortugueseTexts)
{
    TCF_DetailGridXE xe;
    EXPECT_NE(xe.findChild<QMenu *>(QStringLiteral("Detail_PopupMenu")), nullptr);
    EXPECT_NE(xe.findChild<QMenu *>(QStringLiteral("Child_PopupMenu")), nullptr);
    // The two editor lines close with different keys: Ctrl+F4 here, Escape in the one the fixture
    // uses.
    EXPECT_EQ(xe.Sair1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
    EXPECT_EQ(xe.Adiciona1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    EXPECT_EQ(xe.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));
    EXPECT_EQ(xe.B_Novo->toolTip(), QStringLiteral("Gravar e inserir um registro"));
    EXPECT_EQ(editor->Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(editor->Grava1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
}

TEST_F(DetailGridTest, EnterKeyPerControlKind)
{
    script.onModal([&](QDialog &d) {
        showActive(d);
        // An edit: Enter moves on.
        editor->edtCodigo->setFocus();
        QTest::keyClick(editor->edtCodigo, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), editor->edtDescricao);
        // A data grid on its last column: the first column is selected and the grid keeps the focus.
        editor->grade->setFocus();
        // Index 1 is the last of the two columns set in SetUp, so Enter has to wrap round to 0
        // instead of moving to another control.
        editor->grade->setSelectedIndex(1);
        QTest::keyClick(editor->grade, Qt::Key_Return);
        EXPECT_EQ(editor->grade->selectedIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), editor->grade);
        // A library grid does not keep Enter on the first line.
        editor->gradeBiblioteca->setFocus();
        QTest::keyClick(editor->gradeBiblioteca, Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), editor->gradeBiblioteca);
        script.answer(ui::Result::No);
    });
    editor->AlteraRegistro(q);

    // The second line keeps Enter in a library grid.
    TCF_DetailGridXE xe;
    auto *layout = new QVBoxLayout(xe.clientArea());
    // Gives Enter somewhere to go. With the grid as the only control, the focus staying on it
    // would prove nothing.
    auto *edit = new QLineEdit(xe.clientArea());
    auto *lib = new ui::DbGrid(xe.clientArea(), ui::DbGrid::Kind::Library);
    layout->addWidget(lib);
    layout->addWidget(edit);
    xe.show();
    showActive(xe);
    lib->setFocus();
    QTest::keyClick(lib, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), lib);
    xe.hide();
}
