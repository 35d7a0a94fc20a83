#pragma once
// A prepared e-mail notification: one recipient entity with its tags, the
// subject and message with those tags still in them, and its attachments.
//
//   TNotificacoes n;
//   n.assunto = "Ordem de Compra <NUMERO_ORDEM_COMPRA>";
//   n.Entidade->idEntidade = 6;
//   n.Entidade->adicionarTag("<NUMERO_ORDEM_COMPRA>", "2026/3");
//   n.ListaAnexos.append({"ORDEM_COMPRA.PDF", TAnexo{"ORDEM_COMPRA.PDF", path, "12 Kb", 0}});
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <memory>

namespace kolva::framework {

// A tag as written in the texts ("<LISTA_ANEXO>") and what replaces it.
struct TTag {
    QVariant variavel;
    QVariant valor;
};

// The recipient of a notification and its tags, in the order they were added.
class TEntidade {
public:
    QVariant idEntidade;
    QList<QPair<QString, TTag>> ListaTags;

    // Adds a tag (a second tag of the same text is kept too; the first one
    // found is the one looked up). The result carries no meaning.
    bool adicionarTag(const TTag &tag);
    bool adicionarTag(const QVariant &variavel, const QVariant &valor);
    // The tag of that text (letter case ignored); nullptr when there is none.
    TTag *tag(const QString &variavel);
};

// An attachment: the name it is stored under, the file read, a size text and
// the recipient entity it is meant for (0: every recipient).
struct TAnexo {
    QVariant nomeArquivo;
    QVariant caminhoArquivo;
    QVariant tamanhoArquivo;
    QVariant idEntidade = 0;
};

class TNotificacoes {
public:
    TNotificacoes() : Entidade(std::make_unique<TEntidade>()) {}

    QVariant chave, tabela, remetente, destinatario, assunto, mensagem, nome, codigoEmpresa, idProcesso;
    QList<QPair<QString, TAnexo>> ListaAnexos;
    std::unique_ptr<TEntidade> Entidade;

    // Set by the writer: the key of the notification row once it is queued.
    QVariant idNotificacao;
};

} // namespace kolva::framework
