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
#include "tests/support/Keyboard.h"

#include <QApplication>
#include <QDate>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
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
    switch (f.dataType()) {
    case db::FieldType::Date:
    case db::FieldType::DateTime:
        return f.value().toDate().toString(Qt::ISODate);
    case db::FieldType::Int8:
    case db::FieldType::Int16:
    case db::FieldType::Int32:
    case db::FieldType::Int64:
    case db::FieldType::Float:
    case db::FieldType::Currency:
        return QString::number(f.asFloat(), 'g', 15);
    default:
        return f.asString();
    }
}
inline QString storedText(const BoundControl &c)
{
    const db::Field *f = c.link->field();
    return f ? storedText(*f) : QStringLiteral("<no field>");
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
    if (tipo == db::FieldType::Date || tipo == db::FieldType::DateTime) {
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

} // namespace kolva::test
