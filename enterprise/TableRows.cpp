/*
 * Reads and writes table rows without knowing their columns beforehand, by building the SQL text
 * from names and binding the values. Reads go through a query on the caller's session and return
 * detached lists or maps; writes run directly on the session. The row copy asks the database for
 * the column list first, so it also carries columns that its caller doesn't name.
 */
#include "enterprise/TableRows.h"

#include "platform/db/Param.h"
#include "platform/db/Query.h"

namespace kolva::enterprise {

std::shared_ptr<db::Session> semDono(db::Session &s)
{
    // The empty deleter leaves the session alive when the query lets go of it, so the session must
    // outlive the pointer.
    return std::shared_ptr<db::Session>(&s, [](db::Session *) {}); // the caller owns it
}

QStringList colunas(db::Session &s, const QString &tabela)
{
    db::Query q;
    q.setSession(semDono(s));
    // The condition is false for every row: only the field names are wanted.
    q.sql() << QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(tabela);
    q.open();
    QStringList nomes = q.fieldNames();
    for (QString &n : nomes)
        n = n.toUpper();
    return nomes;
}

QVariantList chaves(db::Session &s, const QString &tabela, const QString &chave, const QString &coluna,
                    const QVariant &valor)
{
    db::Query q;
    q.setSession(semDono(s));
    q.sql() << QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :VALOR ORDER BY %1").arg(chave, tabela, coluna);
    q.paramByName(QStringLiteral("VALOR")).setValue(valor);
    q.open();
    QVariantList lista;
    for (q.first(); !q.eof(); q.next())
        lista << q.field(0).value();
    return lista;
}

std::vector<QVariantMap> consulta(db::Session &s, const QString &sql, const QVariant &valor)
{
    db::Query q;
    q.setSession(semDono(s));
    q.sql() << sql;
    // Set by position, so the statement may name its parameter freely, but it must have one.
    q.params()[0].setValue(valor);
    q.open();
    const QStringList nomes = q.fieldNames();
    std::vector<QVariantMap> lista;
    for (q.first(); !q.eof(); q.next()) {
        QVariantMap linha;
        // Upper-case keys let callers look columns up in one spelling; of two columns with the
        // same name the later one wins.
        for (int i = 0; i < nomes.size(); ++i)
            linha.insert(nomes.at(i).toUpper(), q.field(i).value());
        lista.push_back(linha);
    }
    return lista;
}

std::vector<QVariantMap> linhas(db::Session &s, const QString &tabela, const QString &coluna, const QVariant &valor,
                                const QString &ordem)
{
    return consulta(s, QStringLiteral("SELECT * FROM %1 WHERE %2 = :VALOR ORDER BY %3").arg(tabela, coluna, ordem), valor);
}

void insereLinha(db::Session &s, const QString &tabela, const QVariantMap &valores)
{
    QStringList nomes, marcas;
    db::Params p;
    int n = 0;
    // Names and markers grow in the same pass and so stay paired: {A: 1, B: 2} gives "(A, B)
    // VALUES (:V1, :V2)".
    for (auto it = valores.constBegin(); it != valores.constEnd(); ++it) {
        const QString nome = QStringLiteral("V%1").arg(++n);
        nomes << it.key();
        marcas << QLatin1Char(':') + nome;
        p.add(nome).setValue(it.value());
    }
    s.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(tabela, nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
              p);
}

void copiaLinha(db::Session &s, const QString &tabela, const QString &chave, const QVariant &origem,
                const QVariantMap &novos)
{
    QStringList destino, fonte;
    db::Params p;
    int n = 0;
    for (const QString &c : colunas(s, tabela)) {
        destino << c;
        // The lookup is case-sensitive and the columns are upper case, so the keys of novos must
        // be too; a key that matches no column is ignored.
        const auto novo = novos.constFind(c);
        if (novo == novos.constEnd()) {
            fonte << c;
            continue;
        }
        const QString nome = QStringLiteral("V%1").arg(++n);
        fonte << QLatin1Char(':') + nome;
        p.add(nome).setValue(novo.value());
    }
    p.add(QStringLiteral("ORIGEM")).setValue(origem);
    // With columns ID and NOME and a new ID this reads "INSERT INTO T (ID, NOME) SELECT :V1, NOME
    // FROM T WHERE ID = :ORIGEM". When no row has the source key, nothing is inserted.
    s.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 = :ORIGEM")
                  .arg(tabela, destino.join(QStringLiteral(", ")), fonte.join(QStringLiteral(", ")), chave),
              p);
}

QVariant proxima(db::Session &s, const char *sequencia)
{
    return QVariant(qint64(s.nextValue(QLatin1String(sequencia))));
}

} // namespace kolva::enterprise
