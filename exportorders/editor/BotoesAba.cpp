/*
 * Builds a tab's tool buttons and mirrors them as actions of the grid, so menu entry, shortcut and
 * button all end in the same click.
 */
#include "exportorders/editor/BotoesAba.h"

#include "platform/ui/Form.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>

namespace kolva::exportorders {

QToolButton *botaoDaAba(QWidget *aba, QHBoxLayout *linha, const char *nome, const char *texto, const char *dica)
{
    QToolButton *b = ui::makeSpeedButton(aba, QLatin1String(nome), QString::fromUtf8(texto), QString::fromUtf8(dica));
    linha->addWidget(b);
    return b;
}

std::vector<QAction *> popupDosBotoes(QWidget *grade, std::initializer_list<ItemPopup> itens)
{
    std::vector<QAction *> acoes;
    grade->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const ItemPopup &item : itens) {
        auto *acao = new QAction(QString::fromUtf8(item.texto), grade);
        acao->setObjectName(QLatin1String(item.nome));
        acao->setShortcut(item.tecla);
        acao->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        grade->addAction(acao);
        QToolButton *b = item.botao;
        // The button is the connection's context object, so deleting it ends the connection and
        // the captured pointer is not used afterwards. A disabled button makes the key do nothing.
        QObject::connect(acao, &QAction::triggered, b, [b] {
            if (b->isEnabled())
                b->click();
        });
        acoes.push_back(acao);
    }
    return acoes;
}

} // namespace kolva::exportorders
