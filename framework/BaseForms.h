#pragma once
#include "platform/ui/Form.h"
#include "platform/db/Field.h"
#include "platform/ui/KeyNavigator.h"

#include <QStringList>

class QAction;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace kolva::db { class DataSet; }
namespace kolva::ui { class DbGrid; }

namespace kolva::framework {

// Root of the first line's forms: a white tool-bar panel on top and a client
// area below it for the descendant's controls. Fixed-size, centred.
class TF_Global_Form5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);

    QFrame *Panel_ToolBar;
    QFrame *Bevel_Panel;
    QWidget *Panel_TopToolBar;
    QWidget *ToolBar1;
    QFrame *Panel_Separator_1;

    // Where descendants lay out their controls.
    QWidget *clientArea() const { return m_client; }
    // Appends a button to the tool bar (after `after` when given).
    void addToolButton(QToolButton *button, QToolButton *after = nullptr);

private:
    QWidget *m_client;
    QHBoxLayout *m_toolLayout;
};

// A sizeable single form with "Sair", Esc on its menu item, and Enter moving
// to the next control except in grids and memos.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);

    QToolButton *B_Sair;
    QMenu *PopupMenu3;
    QAction *Sair1;

    virtual void B_SairClick();
    virtual void Sair1Click();

protected:
    void FormCreate();
    virtual void FormShow() {}
    void onShow() override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

// A consultation form: locate, details, print and chart buttons.
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget *parent = nullptr);

    QToolButton *B_Localiza;
    QToolButton *b_detalhe;
    QToolButton *b_imprime;
    QToolButton *b_grafico;

    // Ends the focused field's input so its exit handling runs before a
    // descendant's search.
    virtual void B_LocalizaClick();
    // Orders the grid's query by the clicked column (logical index); bound
    // to grids' title clicks by descendants.
    void CliqueTitulo(ui::DbGrid *grid, int column);
};

// A filter dialog base: OK and Cancela end the modal loop after the focused
// field finished its input.
class TFilter5 : public ui::Form {
    Q_OBJECT
public:
    explicit TFilter5(QWidget *parent = nullptr);

    QToolButton *SpeedButton2; // "&OK"
    QToolButton *SpeedButton1; // "&Cancela"

    QWidget *clientArea() const { return m_client; }

    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();

private:
    QWidget *m_client;
};

// Root of the second line's forms.
class TCF_Global_FormXE : public ui::Form {
    Q_OBJECT
public:
    explicit TCF_Global_FormXE(QWidget *parent = nullptr);

    QFrame *Panel_ToolBar;
    QFrame *Bevel_Panel;
    QWidget *Panel_TopToolBar;
    QWidget *ToolBar1;
    QFrame *Panel_Separator_1;

    QWidget *clientArea() const { return m_client; }
    void addToolButton(QToolButton *button, QToolButton *after = nullptr);

    // No update flag: for calculated and joined columns, never written.
    static constexpr db::ProviderFlags SemFlags{false, false, false};
    // Each named field gets exactly `flags` and stops being required.
    static void SetFlagField(db::DataSet &dataSet, const QStringList &fields, db::ProviderFlags flags);
    // The named fields become written, compared in WHERE and key; every
    // other field stops being compared in WHERE and keeps its other flags.
    static void SetFlagKey(db::DataSet &dataSet, const QStringList &keys);

private:
    QWidget *m_client;
    QHBoxLayout *m_toolLayout;
};

// The second line's single form: "Sair" on Ctrl+F4; "Localizar" and
// "Limpar Filtro" stay hidden unless the form holds a find-and-filter
// component, which no form of the module does.
class TCF_Single_FormXE : public TCF_Global_FormXE {
    Q_OBJECT
public:
    explicit TCF_Single_FormXE(QWidget *parent = nullptr);

    QToolButton *B_Sair;
    QMenu *Main_PopupMenu;
    QAction *Localizar;
    QAction *LimparFiltro;
    QAction *Sair1;

    virtual void B_SairClick();
    virtual void Sair1Click();
    bool LocalizaFiltro();

protected:
    void FormCreate();
    void contextMenuEvent(QContextMenuEvent *event) override;
};

// Asks for the e-mail password; the opener reads Autenticou, edtSenha and
// cbGravaSenha after the modal show.
class TF_AutenticaSenha : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_AutenticaSenha(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *edtEmail;
    QLineEdit *edtSenha;
    QCheckBox *cbGravaSenha;
    QToolButton *B_Confirma;
    bool Autenticou = false;

    virtual void B_ConfirmaClick();
    void B_SairClick() override;

protected:
    void FormShow() override;
};

} // namespace kolva::framework
