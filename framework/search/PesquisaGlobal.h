#pragma once
// The global search dialogs the module creates at load and frees at exit.
// The screens open F_PesquisaGlobal5 (host session) and F_PesquisaGlobalXE
// (the module's own connection); the two older generations are created and
// freed with them and work as their callers of old expect, though no screen
// of the module opens them.
#include "framework/search/PesquisaGlobalBase.h"

namespace kolva::framework {

// The search dialog of the host session's line: its statement runs on the
// database "Data_Base".
class TF_PesquisaGlobal5 : public PesquisaGlobalDialog {
    Q_OBJECT
public:
    // Needs no database until Open runs.
    explicit TF_PesquisaGlobal5(QWidget *owner = nullptr);
    ~TF_PesquisaGlobal5() override;

    db::Query &Query;

protected:
    void prepareQuery() override;
};

// The search dialog of the module's own connection: its statement runs on
// Global_Library's DBXConnection, which must exist when Open runs.
class TF_PesquisaGlobalXE : public PesquisaGlobalDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobalXE(QWidget *owner = nullptr);
    ~TF_PesquisaGlobalXE() override;

    db::Query &query;

protected:
    void prepareQuery() override;
};

// The second generation, on the host session's database "Data_Base": the
// newer dialog without a first ordering, its operators led by "Contendo",
// the search button "&Pesquisar", ROWID shown like any column, and a single
// match left in the list for the person to choose.
class TF_PesquisaGlobal2 : public PesquisaGlobalDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *owner = nullptr);
    ~TF_PesquisaGlobal2() override;

    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    db::Query &Query;
    QToolButton *B_Pesquisa; // the search button

protected:
    void prepareQuery() override;
};

} // namespace kolva::framework

#include "framework/search/PesquisaPalavra.h"

namespace kolva::framework {

// F_PesquisaGlobalXE for a screen opened while the module has none (outside
// its load): made here when missing, freed and cleared with this object.
class PesquisaXEGarantida {
public:
    PesquisaXEGarantida();
    ~PesquisaXEGarantida();
    PesquisaXEGarantida(const PesquisaXEGarantida &) = delete;
    PesquisaXEGarantida &operator=(const PesquisaXEGarantida &) = delete;

private:
    TF_PesquisaGlobalXE *m_propria = nullptr;
};

} // namespace kolva::framework
