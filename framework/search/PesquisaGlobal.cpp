#include "framework/search/PesquisaGlobal.h"

#include "core/datamodule/GlobalLibrary.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DbError.h"
#include "platform/ui/DbGrid.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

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

void TF_PesquisaGlobalXE::prepareQuery()
{
    // The holder of the connection is created and freed with the purchase
    // screens: take the one alive now.
    if (!core::Global_Library)
        throw db::DbError(QStringLiteral("Conexão DBXConnection não criada"));
    query.setConnection(core::Global_Library->DBXConnection);
}

// ---- the older generations --------------------------------------------------

namespace {

void buildOldSearchForm(ui::Form &form, const QString &name)
{
    form.setObjectName(name);
    form.setWindowTitle(QStringLiteral("Pesquisa "));
    auto *layout = new QVBoxLayout(&form);
    auto *text = new QLineEdit(&form);
    text->setObjectName(QStringLiteral("Word_Search"));
    auto *grid = new ui::DbGrid(&form);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setReadOnly(true);
    layout->addWidget(text);
    layout->addWidget(grid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (const auto &[objectName, caption] :
         {std::pair{"B_Pesquisa", "&Pesquisar"}, std::pair{"B_OK", "&OK"}, std::pair{"B_Cancela", "&Cancela"}})
        buttons->addWidget(ui::makeSpeedButton(&form, QString::fromLatin1(objectName), QString::fromUtf8(caption)));
    layout->addLayout(buttons);
}

} // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *owner) : ui::Form(owner)
{
    buildOldSearchForm(*this, QStringLiteral("F_PesquisaGlobal2"));
    Query.setDatabaseName(QStringLiteral("Data_Base"));
}

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *owner) : ui::Form(owner)
{
    buildOldSearchForm(*this, QStringLiteral("F_PesquisaGlobal"));
    Query.setDatabaseName(QStringLiteral("Data_Base"));
}

} // namespace kolva::framework

namespace kolva::framework {

PesquisaXEGarantida::PesquisaXEGarantida()
{
    if (!F_PesquisaGlobalXE)
        F_PesquisaGlobalXE = m_propria = new TF_PesquisaGlobalXE();
}

PesquisaXEGarantida::~PesquisaXEGarantida()
{
    if (!m_propria)
        return;
    if (F_PesquisaGlobalXE == m_propria)
        F_PesquisaGlobalXE = nullptr;
    delete m_propria;
}

} // namespace kolva::framework
