/*
 * Ties a code field's edit box to a search dialog and to a query that fills the description
 * fields. F3 or the button runs search(), which writes the chosen code into the dataset and then
 * calls lookup(). Leaving the edit box runs the same lookup(), so typed and chosen codes are
 * checked alike. Both paths read and write the current record of m_dataSet, which therefore
 * carries the code between them.
 */
#include "framework/search/LookupBinding.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace kolva::framework {

// The edit box is the QObject parent, so the binding lives as long as the box does. The dialog and
// the dataset are held by reference and must outlive it.
LookupBinding::LookupBinding(ui::DbLineEdit &edit, QAbstractButton *button, PesquisaGlobalDialog &search,
                             db::DataSet &dataSet, db::SessionSource &line, LookupSetup setup)
    : QObject(&edit), m_edit(&edit), m_button(button), m_search(search), m_dataSet(dataSet), m_setup(std::move(setup))
{
    m_lookup.setLine(line);
    edit.installEventFilter(this);
    edit.onExit = [this](QWidget &) { lookup(); };
    if (button)
        connect(button, &QAbstractButton::clicked, this, [this] { ui::guard([this] { this->search(); }); });
}

bool LookupBinding::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        // Going through the button makes F3 obey its enabled state, as click() does nothing on a
        // disabled button. The key is consumed either way.
        if (m_button)
            m_button->click();
        else
            ui::guard([this] { this->search(); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void LookupBinding::search()
{
    if (m_button && !m_button->isEnabled())
        return;
    if (m_edit)
        m_edit->setFocus();
    if (beforeSearch)
        beforeSearch();
    // Values from the setup win; only names missing there are taken from the current record. Names
    // are compared without case, so a setup key "EMPRESA" satisfies a parameter ":empresa".
    QVariantMap params = m_setup.searchParams;
    for (const QString &name : db::Params::parseNames(m_setup.searchSql)) {
        bool given = false;
        for (auto it = params.cbegin(); it != params.cend() && !given; ++it)
            given = it.key().compare(name, Qt::CaseInsensitive) == 0;
        if (given)
            continue;
        if (const db::Field *f = m_dataSet.findField(name))
            params.insert(name, f->value());
    }
    const QVariant chosen = m_search.Open(m_setup.searchSql, params, m_setup.resultColumn,
                                          m_setup.searchColumn, m_setup.searchOperator, m_setup.style, m_setup.orderBy);
    // No choice was made: the code and its descriptions stay unchanged.
    if (!chosen.isValid() || chosen.isNull())
        return;
    writeField(m_setup.field, chosen);
    if (m_edit)
        m_edit->reset();
    lookup();
}

// Null, blanks and any text that reads as zero count as no code, so "0" and "000" are both empty
// while "A0" is not.
bool LookupBinding::codeIsEmpty() const
{
    const db::Field &code = m_dataSet.fieldByName(m_setup.field);
    if (code.isNull())
        return true;
    const QVariant v = code.value();
    bool numeric = false;
    const double n = v.toDouble(&numeric);
    if (numeric && n == 0)
        return true;
    return v.toString().trimmed().isEmpty();
}

// Only a browsing dataset is switched to edit; a record already being inserted or edited continues
// in its state.
void LookupBinding::writeField(const QString &name, const QVariant &value)
{
    if (m_dataSet.state() == db::DataSetState::Browse)
        m_dataSet.edit();
    m_dataSet.fieldByName(name).setValue(value);
}

// Checks first whether there is anything to clear, so that merely leaving an empty code box does
// not put the dataset into edit.
void LookupBinding::clearDescriptions()
{
    bool any = false;
    for (const auto &fill : m_setup.fills)
        any = any || !m_dataSet.fieldByName(fill.second).isNull();
    if (!any)
        return;
    for (const auto &fill : m_setup.fills)
        writeField(fill.second, QVariant());
}

void LookupBinding::lookup()
{
    if (m_edit && !m_edit->isEnabled())
        return;
    if (!m_dataSet.active())
        return;
    // A set exitCheck replaces the whole standard lookup: no descriptions are filled or cleared
    // here, and neither onCleared nor onFound runs.
    if (exitCheck) {
        exitCheck();
        return;
    }
    if (codeIsEmpty()) {
        clearDescriptions();
        if (onCleared)
            onCleared();
        return;
    }
    m_lookup.close();
    m_lookup.sql().setText(m_setup.lookupSql);
    // Here the record's field comes before the setup's value, the reverse of search(). A parameter
    // found in neither place raises an error before the query is opened.
    for (db::Param &p : m_lookup.params()) {
        if (const db::Field *f = m_dataSet.findField(p.name())) {
            if (f->isNull())
                p.setNull(f->dataType());
            else
                p.setValue(f->value());
            continue;
        }
        bool found = false;
        for (auto it = m_setup.lookupParams.cbegin(); it != m_setup.lookupParams.cend(); ++it) {
            if (it.key().compare(p.name(), Qt::CaseInsensitive) == 0) {
                p.setValue(it.value());
                found = true;
                break;
            }
        }
        if (!found)
            throw db::DbError(QStringLiteral("Sem valor para o parâmetro ") + p.name(), m_setup.lookupSql);
    }
    m_lookup.open();
    // The unknown code stays in the record while its descriptions are cleared, so they cannot
    // describe a previous code. The abort then ends the operation before onFound.
    if (m_lookup.isEmpty()) {
        ui::showError(m_setup.notFound, m_setup.notFoundCaption);
        clearDescriptions();
        throw rtl::SilentAbort();
    }
    for (const auto &[column, field] : m_setup.fills)
        writeField(field, m_lookup.fieldByName(column).value());
    if (onFound)
        onFound(m_lookup);
}

} // namespace kolva::framework
