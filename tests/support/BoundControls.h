#pragma once
// The data-aware controls of a form, found by what they are bound to, and a
// new value typed into each as a person types it, for tests that go over
// every control of a screen (a control added to the form joins by itself).
//
//   for (test::BoundControl &c : test::boundControls(editor)) {
//       if (!test::showControl(c.widget)) continue;          // its tab is hidden
//       const test::Typed t = test::typeNewValue(c);           // keys, focus stays there
//       ... save, reopen ...
//       EXPECT_EQ(test::storedText(c), t.expected);
//   }
#include "platform/db/Field.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/LevelGrid.h"
#include "platform/ui/ScriptedInteraction.h"
#include "tests/support/GridDriver.h"
#include "tests/support/Keyboard.h"

#include <QApplication>
#include <QDate>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <map>
#include <vector>

namespace kolva::test {

struct BoundControl {
    QWidget *widget = nullptr;
    ui::DataFieldLink *link = nullptr;
    QString name() const { return widget->objectName() + QStringLiteral(" (") + link->fieldName() + u')'; }
};

inline ui::FieldLink *fieldLinkOf(QWidget *w)
{
    if (auto *c = qobject_cast<ui::DbLineEdit *>(w))
        return c->fieldLink();
    if (auto *c = qobject_cast<ui::DbMemo *>(w))
        return c->fieldLink();
    if (auto *c = qobject_cast<ui::DbCheckBox *>(w))
        return c->fieldLink();
    if (auto *c = qobject_cast<ui::DbRadioGroup *>(w))
        return c->fieldLink();
    if (auto *c = qobject_cast<ui::DbComboBox *>(w))
        return c->fieldLink();
    if (auto *c = qobject_cast<ui::DbLookupComboBox *>(w))
        return c->fieldLink();
    return nullptr;
}

// Every control of `form` bound to a field of `source` (all of them when
// null), in the order they were made.
inline std::vector<BoundControl> boundControls(QWidget &form, const db::DataSource *source = nullptr)
{
    std::vector<BoundControl> controls;
    for (QWidget *w : form.findChildren<QWidget *>()) {
        auto *link = qobject_cast<ui::DataFieldLink *>(fieldLinkOf(w));
        if (link && (!source || link->dataSource() == source))
            controls.push_back({w, link});
    }
    return controls;
}

// Brings the control into view as a person does, clicking the tabs that
// hold it; false when one of them is hidden or the control cannot take
// what a person types (disabled, read-only, not shown).
inline bool showControl(QWidget *w)
{
    for (QWidget *p = w; p && p->parentWidget(); p = p->parentWidget()) {
        auto *pilha = qobject_cast<QStackedWidget *>(p->parentWidget());
        auto *abas = pilha ? qobject_cast<QTabWidget *>(pilha->parentWidget()) : nullptr;
        if (!abas)
            continue;
        const int i = abas->indexOf(p);
        if (i < 0 || !abas->isTabVisible(i) || !abas->isTabEnabled(i))
            return false;
        if (abas->currentIndex() != i)
            QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(i).center());
    }
    QApplication::processEvents();
    if (!w->isVisible() || !w->isEnabled())
        return false;
    if (auto *l = qobject_cast<QLineEdit *>(w))
        return !l->isReadOnly();
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        return !m->isReadOnly();
    if (auto *c = qobject_cast<ui::DbCheckBox *>(w))
        return !c->isReadOnly();
    if (auto *r = qobject_cast<ui::DbRadioGroup *>(w))
        return !r->isReadOnly() && r->items().size() > 1;
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->isEditable() || c->count() > 1;
    return true;
}

inline bool numerico(db::FieldType tipo)
{
    switch (tipo) {
    case db::FieldType::Int8:
    case db::FieldType::Int16:
    case db::FieldType::Int32:
    case db::FieldType::Int64:
    case db::FieldType::Float:
    case db::FieldType::Currency:
        return true;
    default:
        return false;
    }
}

// What was typed and how the field reads back once saved and read again.
struct Typed {
    QString keys;     // what the person typed (or did)
    QString expected; // the field's value as storedText gives it
};

// The field's value as text: numbers without trailing zeros ("1234.5"),
// dates as "yyyy-MM-dd", texts as they are.
inline QString storedText(const db::Field &f)
{
    if (f.isNull())
        return QString();
    if (db::isDateType(f.dataType()))
        return f.value().toDate().toString(Qt::ISODate);
    if (numerico(f.dataType()))
        return QString::number(f.asFloat(), 'g', 15);
    return f.asString();
}
// For a date control on a field read as text, the date part.
inline QString storedDateText(const db::Field &f)
{
    const QString t = storedText(f);
    return t.size() > 10 && t.at(10) == u'T' ? t.left(10) : t;
}
inline QString storedText(const BoundControl &c)
{
    const db::Field *f = c.link->field();
    if (!f)
        return QStringLiteral("<no field>");
    return qobject_cast<ui::DbDateEdit *>(c.widget) ? storedDateText(*f) : storedText(*f);
}

// Types over a text control's text: focus, select all, delete, the keys.
inline void typeOver(QWidget *w, const QString &keys)
{
    w->setFocus();
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
        w = combo->lineEdit();
    if (auto *l = qobject_cast<QLineEdit *>(w))
        l->selectAll();
    else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        m->selectAll();
    QTest::keyClick(w, Qt::Key_Delete);
    typeText(w, keys);
}

// A value the field does not hold yet, typed (or picked) in the control the
// way a person does; the focus stays in the control. `keys` overrides the
// typed text of an edit (with `expected` the stored value it gives).
inline Typed typeNewValue(const BoundControl &c, const QString &keys = QString(), const QString &expected = QString())
{
    QWidget *w = c.widget;
    const db::Field *f = c.link->field();
    const QString antes = f ? storedText(*f) : QString();
    if (auto *check = qobject_cast<ui::DbCheckBox *>(w)) {
        check->setFocus();
        QTest::keyClick(check, Qt::Key_Space);
        return {QStringLiteral("<space>"), f ? storedText(*f) : QString()};
    }
    if (auto *grupo = qobject_cast<ui::DbRadioGroup *>(w)) {
        const int outro = grupo->itemIndex() == 0 ? 1 : 0;
        QRadioButton *b = grupo->button(outro);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        return {grupo->items().value(outro), f ? storedText(*f) : QString()};
    }
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && !combo->isEditable()) {
        combo->setFocus();
        QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
        return {combo->currentText(), f ? storedText(*f) : QString()};
    }
    if (!keys.isEmpty()) {
        typeOver(w, keys);
        return {keys, expected};
    }
    const db::FieldType tipo = f ? f->dataType() : db::FieldType::String;
    Typed t;
    if (qobject_cast<ui::DbDateEdit *>(w) || db::isDateType(tipo)) {
        t = antes == QLatin1String("2027-03-15") ? Typed{QStringLiteral("16032027"), QStringLiteral("2027-03-16")}
                                                 : Typed{QStringLiteral("15032027"), QStringLiteral("2027-03-15")};
    } else if (c.link->isNumeric()) {
        t = antes == QLatin1String("4321") ? Typed{QStringLiteral("4.322"), QStringLiteral("4322")}
                                           : Typed{QStringLiteral("4.321"), QStringLiteral("4321")};
    } else {
        int limite = f && f->size() > 0 ? f->size() : 40;
        if (auto *l = qobject_cast<ui::DbLineEdit *>(w); l && l->textLimit() > 0)
            limite = std::min(limite, l->textLimit());
        if (auto *c = qobject_cast<ui::DbComboBox *>(w); c && c->textLimit() > 0)
            limite = std::min(limite, c->textLimit());
        if (auto *l = qobject_cast<QLineEdit *>(w); l && l->maxLength() > 0)
            limite = std::min(limite, l->maxLength());
        QString texto = QStringLiteral("Açúcar São Paulo ção").left(limite);
        if (texto == antes)
            texto = QStringLiteral("Pêssego").left(limite);
        auto *l = qobject_cast<ui::DbLineEdit *>(w);
        t = {texto, l && l->upperCase() ? texto.toUpper() : texto};
    }
    typeOver(w, t.keys);
    return t;
}

// ---- grid columns

// A column of a data grid of a form, bound to a field.
struct BoundColumn {
    ui::DbGrid *grid = nullptr;
    int column = -1;
    QString name() const
    {
        return grid->objectName() + u'.' + grid->dataModel()->column(column).fieldName;
    }
    const ui::GridColumn &definition() const { return grid->dataModel()->column(column); }
};

// Every column with a field of every data grid of `form` (in every tab).
inline std::vector<BoundColumn> boundColumns(QWidget &form)
{
    std::vector<BoundColumn> columns;
    for (ui::DbGrid *g : form.findChildren<ui::DbGrid *>()) {
        if (!g->dataModel())
            continue;
        for (int c = 0; c < g->dataModel()->columnCount(); ++c)
            if (!g->dataModel()->column(c).fieldName.isEmpty())
                columns.push_back({g, c});
    }
    return columns;
}

// Brings the grid into view (its tabs clicked) and says whether a person can
// type into the column's cell of `row`, a row with data (not into a cell
// that only its button fills).
inline bool showColumn(const BoundColumn &c, int row)
{
    if (!showControl(c.grid))
        return false;
    ui::DataSetModel &m = *c.grid->dataModel();
    if (row >= m.rowCount() || m.isNewItemRow(row) || c.grid->isColumnHidden(c.column))
        return false;
    if (c.definition().buttonOnly)
        return false; // the cell takes only what its button chooses
    const QModelIndex at = m.index(row, c.column);
    const bool marca = c.definition().checkBox && (m.flags(at) & Qt::ItemIsUserCheckable);
    return marca || (m.flags(at) & Qt::ItemIsEditable);
}

// The field of the column in `row`, as storedText gives it (`row` is made the
// dataset's current record).
inline QString storedText(const BoundColumn &c, int row)
{
    ui::DataSetModel &m = *c.grid->dataModel();
    if (row >= m.rowCount() || !m.moveTo(row))
        return QStringLiteral("<no row>");
    db::DataSet *d = m.dataSource()->dataSet();
    const db::Field *f = d ? d->findField(c.definition().fieldName) : nullptr;
    return f ? storedText(*f) : QStringLiteral("<no field>");
}

// A value the field of `d` does not hold yet, typed (or ticked, or picked)
// in the cell `at` as a person does (click, F2, keys, Enter): the row stays
// in edit. `keys` overrides the typed text (with `expected` the stored
// value it gives). `taken` tells whether the cell took it.
inline Typed typeNewValueAt(GridDriver &g, const QModelIndex &at, const ui::GridColumn &def, db::DataSet *d, bool &taken,
                            const QString &keys = QString(), const QString &expected = QString())
{
    auto agora = [&] {
        const db::Field *f = d ? d->findField(def.fieldName) : nullptr;
        return f ? storedText(*f) : QString();
    };
    const QString antes = agora();
    if (def.checkBox) {
        g.tick(at);
        taken = true;
        return {QStringLiteral("<tick>"), agora()};
    }
    if (!keys.isEmpty()) {
        taken = g.type(at, keys);
        return {keys, expected};
    }
    if (def.editor == ui::GridColumn::Editor::PickList || def.editor == ui::GridColumn::Editor::Lookup) {
        const QStringList itens = g.listOf(at);
        const QString atual = g.text(at);
        QString outro;
        for (const QString &i : itens)
            if (i != atual && !i.isEmpty()) {
                outro = i;
                break;
            }
        taken = !outro.isEmpty() && g.choose(at, outro);
        return {outro, agora()};
    }
    const db::Field *f = d ? d->findField(def.fieldName) : nullptr;
    const db::FieldType tipo = f ? f->dataType() : db::FieldType::String;
    Typed t;
    if (def.editor == ui::GridColumn::Editor::Date || db::isDateType(tipo)) {
        t = antes == QLatin1String("2027-03-15") ? Typed{QStringLiteral("16032027"), QStringLiteral("2027-03-16")}
                                                 : Typed{QStringLiteral("15032027"), QStringLiteral("2027-03-15")};
    } else if (def.editor == ui::GridColumn::Editor::Number || numerico(tipo)) {
        t = antes == QLatin1String("4321") ? Typed{QStringLiteral("4.322"), QStringLiteral("4322")}
                                           : Typed{QStringLiteral("4.321"), QStringLiteral("4321")};
    } else {
        const int limite = f && f->size() > 0 ? f->size() : 40;
        QString texto = QStringLiteral("Açúcar São Paulo ção").left(limite);
        if (texto == antes)
            texto = QStringLiteral("Pêssego").left(limite);
        t = {texto, def.upperCase ? texto.toUpper() : texto};
    }
    taken = g.type(at, t.keys);
    return t;
}

// The same in the cell of `row` of a column of a data grid (`row` is made
// the dataset's current record).
inline Typed typeNewValue(const BoundColumn &c, int row, bool &taken, const QString &keys = QString(),
                          const QString &expected = QString())
{
    GridDriver g(*c.grid);
    ui::DataSetModel &m = *c.grid->dataModel();
    m.moveTo(row);
    return typeNewValueAt(g, m.index(row, c.column), c.definition(), m.dataSource()->dataSet(), taken, keys, expected);
}

// ---- level grid columns

// A column of one level of a level grid of a form, bound to a field.
struct LevelColumn {
    ui::LevelGrid *grid = nullptr;
    int level = 0;
    ui::GridColumn definition;
    QString name() const { return grid->objectName() + u'.' + QString::number(level) + u'.' + definition.fieldName; }
    db::DataSet *dataSet() const { return grid->level(level).source->dataSet(); }
};

// Every column with a field of every level of every level grid of `form`.
inline std::vector<LevelColumn> levelColumns(QWidget &form)
{
    std::vector<LevelColumn> columns;
    for (ui::LevelGrid *g : form.findChildren<ui::LevelGrid *>())
        for (int l = 0; l < g->levelCount(); ++l)
            if (g->level(l).source)
                for (const ui::GridColumn &c : g->level(l).columns)
                    if (!c.fieldName.isEmpty())
                        columns.push_back({g, l, c});
    return columns;
}

// The record of a level of a level grid to type into, by the keys of its
// masters and its own, from the top level down ({invoice, container}).
using LevelRecords = std::map<int, QVariantList>;

// Brings the grid into view (its tabs clicked) and the cell of the column
// in the record that `records` names at its level; invalid when a person
// cannot type into it (the record absent, the column hidden or read-only,
// a cell only its button fills).
inline QModelIndex showCell(const LevelColumn &c, const LevelRecords &records)
{
    const auto path = records.find(c.level);
    if (path == records.end() || path->second.size() != c.level + 1 || !showControl(c.grid) || c.definition.buttonOnly)
        return {};
    GridDriver g(*c.grid);
    // The master of a record of the third level is clicked first: what its
    // lines allow follows the focused master.
    if (c.level == 2) {
        const QModelIndex m = g.row(1, path->second.at(1));
        if (!m.isValid())
            return {};
        g.click(m);
    }
    const QModelIndex at = g.row(c.level, path->second.last(), c.definition.fieldName);
    ui::LevelGridModel &m = *c.grid->model();
    if (!at.isValid() || m.viewColumnOf(c.level, c.definition.fieldName) < 0 || c.grid->view()->isColumnHidden(at.column()))
        return {};
    const bool marca = c.definition.checkBox && (m.flags(at) & Qt::ItemIsUserCheckable);
    return marca || (m.flags(at) & Qt::ItemIsEditable) ? at : QModelIndex();
}

// The field of the column in the record `key` of its level, as storedText
// gives it.
inline QString storedText(const LevelColumn &c, const QVariant &key)
{
    db::DataSet *d = c.dataSet();
    if (!d || !d->locate(c.grid->level(c.level).keyField, key))
        return QStringLiteral("<no record>");
    const db::Field *f = d->findField(c.definition.fieldName);
    return f ? storedText(*f) : QStringLiteral("<no field>");
}

// ---- every control and column of a screen, one at a time

// Opens the screen, runs the steps in it and leaves it, saving what they did
// (true) or not.
using OpenScreen = std::function<void(const std::function<void()> &steps, bool save)>;
// Keys a control (by object name) or a column ("grid.FIELD") needs, where a
// generated value will not do (a code must name a row that exists), and the
// value they store.
struct OwnValue {
    QString keys, expected;
    bool yes = false; // the question the value brings is answered "Sim"
    // What the person does first, once the control or cell shows (a button
    // that opens the cell for typing, say).
    std::function<void()> before = {};
};
using OwnValues = std::map<QString, OwnValue>;

inline QString messagesOf(const ui::ScriptedInteraction &script)
{
    QStringList t;
    for (const auto &m : script.messages())
        t << m.text;
    return t.join(u'|');
}

// The form a screen shows now: a dialog made again at each opening (the
// cost-line dialog of an item, say) is found anew each time.
using CurrentForm = std::function<QWidget *()>;

// The control of the form named `name` (as BoundControl::name gives it).
inline BoundControl controlNamed(QWidget *form, const QString &name)
{
    if (form)
        for (const BoundControl &c : boundControls(*form))
            if (c.name() == name)
                return c;
    return {};
}

// Every control of the form bound to a field that a person can type into
// and that is not in `done`, one at a time: a new value typed, the screen
// left saving it (without leaving the control), opened again, the value
// read back. The controls typed join `done`.
inline void typeEveryControl(const CurrentForm &form, ui::ScriptedInteraction &script, const OpenScreen &open,
                             const OwnValues &own, QStringList &done)
{
    QStringList names;
    const auto collect = [&] {
        QWidget *f = form();
        for (const BoundControl &c : f ? boundControls(*f) : std::vector<BoundControl>{})
            if (c.widget->window() == f && !done.contains(c.name()))
                names << c.name(); // not a dialog of its own, nor typed already
    };
    if (form())
        collect();
    else
        open(collect, false); // a form that exists only while it shows
    EXPECT_FALSE(names.isEmpty() && done.isEmpty()) << "no control found";
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        script.clear();
        Typed t;
        bool typed = false;
        const auto mine = own.find(name.section(u' ', 0, 0));
        open([&] {
            const BoundControl c = controlNamed(form(), name);
            if (!c.widget || !showControl(c.widget))
                return;
            typed = true;
            if (mine != own.end() && mine->second.yes)
                script.answer(ui::Result::Yes);
            if (mine != own.end() && mine->second.before)
                mine->second.before();
            t = mine == own.end() ? typeNewValue(c) : typeNewValue(c, mine->second.keys, mine->second.expected);
        }, true);
        if (!typed)
            continue;
        done << name;
        const QString messages = messagesOf(script);
        script.clear();
        QString read = QStringLiteral("<not shown>");
        open([&] {
            const BoundControl c = controlNamed(form(), name);
            if (!c.widget)
                return;
            showControl(c.widget);
            read = storedText(c);
        }, false);
        EXPECT_EQ(read.toStdString(), t.expected.toStdString())
            << name.toStdString() << " typed " << t.keys.toStdString() << " | " << messages.toStdString();
    }
}
inline void typeEveryControl(QWidget &form, ui::ScriptedInteraction &script, const OpenScreen &open,
                             const OwnValues &own, QStringList &done)
{
    typeEveryControl([&form] { return &form; }, script, open, own, done);
}

// The same for every column of the form's data grids, typed in the first
// row with data (the screen left saving it without leaving the row); the
// row read back is the first again.
inline void typeEveryColumn(QWidget &form, ui::ScriptedInteraction &script, const OpenScreen &open,
                            const OwnValues &own, QStringList &done)
{
    for (const BoundColumn &c : boundColumns(form)) {
        const QString name = c.name();
        if (c.grid->window() != &form || done.contains(name))
            continue;
        SCOPED_TRACE(name.toStdString());
        script.clear();
        Typed t;
        bool typed = false, taken = false;
        const auto mine = own.find(name);
        open([&] {
            if (mine != own.end() && mine->second.before) {
                if (!showControl(c.grid))
                    return;
                mine->second.before();
            }
            if (!showColumn(c, 0))
                return;
            typed = true;
            t = mine == own.end() ? typeNewValue(c, 0, taken)
                                  : typeNewValue(c, 0, taken, mine->second.keys, mine->second.expected);
        }, true);
        if (!typed)
            continue;
        done << name;
        const QString messages = messagesOf(script);
        EXPECT_TRUE(taken) << name.toStdString() << " refused " << t.keys.toStdString() << " | " << messages.toStdString();
        script.clear();
        QString read;
        open([&] {
            showColumn(c, 0);
            read = storedText(c, 0);
        }, false);
        EXPECT_EQ(read.toStdString(), t.expected.toStdString())
            << name.toStdString() << " typed " << t.keys.toStdString() << " | " << messages.toStdString();
    }
}

// The same for every column of the form's level grids, typed in the
// record of its level that `records` names (a level not named is left
// out), the screen left saving it without leaving the row.
inline void typeEveryLevelColumn(QWidget &form, ui::ScriptedInteraction &script, const OpenScreen &open,
                                 const OwnValues &own, const LevelRecords &records, QStringList &done)
{
    for (const LevelColumn &c : levelColumns(form)) {
        const QString name = c.name();
        const auto path = records.find(c.level);
        if (c.grid->window() != &form || done.contains(name) || path == records.end())
            continue;
        SCOPED_TRACE(name.toStdString());
        script.clear();
        Typed t;
        bool typed = false, taken = false;
        const auto mine = own.find(name);
        open([&] {
            if (mine != own.end() && mine->second.before) {
                if (!showControl(c.grid))
                    return;
                mine->second.before();
            }
            const QModelIndex at = showCell(c, records);
            if (!at.isValid())
                return;
            typed = true;
            GridDriver g(*c.grid);
            t = mine == own.end() ? typeNewValueAt(g, at, c.definition, c.dataSet(), taken)
                                  : typeNewValueAt(g, at, c.definition, c.dataSet(), taken, mine->second.keys,
                                                   mine->second.expected);
        }, true);
        if (!typed)
            continue;
        done << name;
        const QString messages = messagesOf(script);
        EXPECT_TRUE(taken) << name.toStdString() << " refused " << t.keys.toStdString() << " | " << messages.toStdString();
        script.clear();
        QString read;
        open([&] {
            showControl(c.grid);
            read = storedText(c, path->second.last());
        }, false);
        EXPECT_EQ(read.toStdString(), t.expected.toStdString())
            << name.toStdString() << " typed " << t.keys.toStdString() << " | " << messages.toStdString();
    }
}

// The object names of the controls of `form` bound to a field, and the
// names of its grid columns, that are not in `done` (of a form that
// exists only while it shows: `untyped(*form(), done)` inside an opening).
inline QStringList untyped(QWidget &form, const QStringList &done)
{
    QStringList left;
    for (const BoundControl &c : boundControls(form))
        if (c.widget->window() == &form && !done.contains(c.name()))
            left << c.widget->objectName();
    for (const BoundColumn &c : boundColumns(form))
        if (c.grid->window() == &form && !done.contains(c.name()))
            left << c.name();
    for (const LevelColumn &c : levelColumns(form))
        if (c.grid->window() == &form && !done.contains(c.name()))
            left << c.name();
    return left;
}

} // namespace kolva::test
