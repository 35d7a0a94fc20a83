/*
 * Gives the shared search dialog its concrete forms, which differ in where the statement runs and,
 * for one of them, in how matches are offered. The base Open calls prepareQuery before it sets and
 * runs the caller's SELECT, so an override only has to make the database or connection ready. A
 * small guard object at the end supplies the XE dialog for a scope in which the global pointer is
 * null.
 */
#include "framework/search/PesquisaGlobal.h"

#include "core/datamodule/GlobalLibrary.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DbError.h"

#include <QToolButton>

namespace kolva::framework {

// ---- TF_PesquisaGlobal5 ---------------------------------------------------

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *owner)
    : PesquisaGlobalDialog(owner), Query(statement())
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    Query.setDatabaseName(QStringLiteral("Data_Base"));
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;

void TF_PesquisaGlobal5::prepareQuery()
{
    // The database is found by name when the statement runs.
}

// ---- TF_PesquisaGlobalXE --------------------------------------------------

TF_PesquisaGlobalXE::TF_PesquisaGlobalXE(QWidget *owner)
    : PesquisaGlobalDialog(owner), query(statement())
{
    setObjectName(QStringLiteral("F_PesquisaGlobalXE"));
}

TF_PesquisaGlobalXE::~TF_PesquisaGlobalXE() = default;

// Runs on each Open rather than once in the constructor, so the dialog can outlive one
// Global_Library and work with the next. The throw leaves Open before the dialog is shown.
void TF_PesquisaGlobalXE::prepareQuery()
{
    // The holder of the connection is created and freed with the purchase
    // screens: take the one alive now.
    if (!core::Global_Library)
        throw db::DbError(QStringLiteral("Conexão DBXConnection não criada"));
    query.setConnection(core::Global_Library->DBXConnection);
}

// ---- TF_PesquisaGlobal2 -----------------------------------------------------

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *owner)
    : PesquisaGlobalDialog(owner), Query(statement()), B_Pesquisa(B_Localiza)
{
    // Query and B_Pesquisa are other names for the base's statement and its B_Localiza button. The
    // base constructor has already made both, so nothing here is created twice.
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    Query.setDatabaseName(QStringLiteral("Data_Base"));
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    // Replaces the base's list, so a DefaultOperator number selects by position in this order, not
    // in the base's.
    setOperators(searchOperatorsContendoFirst());
    m_hidesRowId = false;
    m_choosesSingleMatch = false;
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() = default;

// Declaring this Open hides the base overloads for calls made on this type, including the one that
// takes bound parameters.
QVariant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    return PesquisaGlobalDialog::Open(SQL, ResultField, DefaultField, DefaultOperator, Style, QString());
}

void TF_PesquisaGlobal2::prepareQuery()
{
    // The database is found by name when the statement runs.
}

} // namespace kolva::framework

namespace kolva::framework {

// Creates a dialog only when the global pointer is null. In nested use the inner object finds the
// outer one's dialog and owns nothing, so the outer object must live longer.
PesquisaXEGarantida::PesquisaXEGarantida()
{
    if (!F_PesquisaGlobalXE)
        F_PesquisaGlobalXE = m_propria = new TF_PesquisaGlobalXE();
}

PesquisaXEGarantida::~PesquisaXEGarantida()
{
    if (!m_propria)
        return;
    // The global is cleared only while it still points to the dialog made here; a different one
    // put there since belongs to someone else.
    if (F_PesquisaGlobalXE == m_propria)
        F_PesquisaGlobalXE = nullptr;
    delete m_propria;
}

} // namespace kolva::framework
