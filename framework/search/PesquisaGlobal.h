#pragma once
// The global search dialogs the module creates at load and frees at exit.
// The screens open F_PesquisaGlobal5 (host session) and F_PesquisaGlobalXE
// (the module's own connection); the two older generations are created and
// freed with them but opened by no screen, so they carry only their parts.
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

// The second generation: created and freed by the module, opened by no screen.
class TF_PesquisaGlobal2 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *owner = nullptr);

    db::Query Query;
    int ResultField = 0;
    QString WordSearch;
    QWidget *TableForm = nullptr;
};

// The first generation: created and freed by the module, opened by no screen.
class TF_PesquisaGlobal : public ui::Form {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *owner = nullptr);

    db::Query Query;
    int ResultField = 0;
    QString WordSearch;
};

} // namespace kolva::framework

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
