// The suggestions of Packing, Temperature and Validity on both engines: the
// company's default first, then the values its orders used (trimmed, blanks,
// other companies and the default left out), the most recently created first,
// ties by the latest order, values never dated last, thirty at most.
#include "exportorders/editor/ChecagensVenda.h"

#include "tests/enterprise/EnterpriseFixture.h"

using namespace kolva;
using namespace kolva::exportorders;

namespace {

class SugestoesTest : public EnterpriseTest {
protected:
    void executa(const QString &sql) { session->execute(sql); }
    QString padrao(const QString &coluna)
    {
        return scalar(*session,
                      QStringLiteral("SELECT %1 FROM KOLVA_VEN.PARAMETRO_EXPORTACAO WHERE CODIGO_EMPRESA = 1").arg(coluna))
            .toString();
    }
    // A new order of `empresa` with `valor` in `coluna` (null for a null
    // pointer) created on `data` (null for a null pointer).
    void ordem(int id, int empresa, const QString &coluna, const char *valor, const char *data)
    {
        auto literal = [](const char *v) {
            return v ? QStringLiteral("'%1'").arg(QString::fromUtf8(v)) : QStringLiteral("NULL");
        };
        executa(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, CODIGO_EMPRESA, %1, DATA_CRIACAO) "
                               "VALUES (%2, %3, %4, %5)")
                    .arg(coluna)
                    .arg(id)
                    .arg(empresa)
                    .arg(literal(valor), literal(data)));
    }
};

struct Uso {
    int id;
    int empresa;
    const char *valor; // "DEFAULT": the company's default with spaces around it
    const char *data;
};

struct Caso {
    const char *nome;
    std::vector<Uso> usos;
    QStringList esperado; // after the default
};

} // namespace

TEST_P(SugestoesTest, ValuesOfTheCompanysOrdersInOrderOfLatestUse)
{
    const Caso casos[] = {
        {"spaces around a value make no other value; a tie of dates goes to the group's latest order",
         {{8005, 1, "A", "2025-01-05"},
          {8002, 1, " A ", "2025-01-01"},
          {8004, 1, "B", "2025-01-05"},
          {8009, 1, "B  ", "2025-01-01"},
          {8006, 1, "C", "2025-01-06"}},
         {"C", "B", "A"}},
        {"blanks, nulls, another company's values and the default are left out",
         {{8001, 1, "", "2025-01-01"},
          {8002, 1, "   ", "2025-01-02"},
          {8003, 1, nullptr, "2025-01-03"},
          {8004, 3, "Outra", "2025-01-04"},
          {8005, 1, "DEFAULT", "2025-01-05"},
          {8006, 1, "X", "2025-01-01"}},
         {"X"}},
        {"a value only on orders never dated comes last; a date on one of its orders counts",
         {{8001, 1, "Sem data", nullptr},
          {8002, 1, "Velho", "2020-01-01"},
          {8003, 1, "Novo", nullptr},
          {8004, 1, "Novo", "2025-01-01"}},
         {"Novo", "Velho", "Sem data"}},
    };
    for (const char *coluna : {"PACKING", "TEMPERATURE", "VALIDITY"}) {
        const QString c = QString::fromLatin1(coluna);
        const QString p = padrao(c);
        ASSERT_FALSE(p.isEmpty()) << "the demo company 1 has a default " << coluna;
        for (const Caso &caso : casos) {
            SCOPED_TRACE(std::string(coluna) + ": " + caso.nome);
            executa(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA >= 8000"));
            executa(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET %1 = NULL").arg(c));
            for (const Uso &u : caso.usos) {
                const QByteArray valor = qstrcmp(u.valor, "DEFAULT") == 0 ? (QStringLiteral("  ") + p + QStringLiteral(" ")).toUtf8()
                                                                        : QByteArray(u.valor);
                ordem(u.id, u.empresa, c, u.valor ? valor.constData() : nullptr, u.data);
            }
            EXPECT_EQ(sugestoes(*session, c, 1).join(u'|'), (QStringList{p} + caso.esperado).join(u'|'));
        }
    }
}

TEST_P(SugestoesTest, ThirtyNewestValuesAtMost)
{
    executa(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET PACKING = NULL"));
    QStringList esperado;
    for (int i = 1; i <= 35; ++i) {
        const QString data = QDate(2025, 1, 1).addDays(i).toString(Qt::ISODate);
        ordem(8000 + i, 1, QStringLiteral("PACKING"), QStringLiteral("Pack %1").arg(i).toUtf8().constData(),
              data.toUtf8().constData());
        if (i > 5)
            esperado.prepend(QStringLiteral("Pack %1").arg(i));
    }
    EXPECT_EQ(sugestoes(*session, QStringLiteral("PACKING"), 1).join(u'|'),
              (QStringList{padrao(QStringLiteral("PACKING"))} + esperado).join(u'|'));
    // Company 3 has no default and no values: an empty first suggestion alone.
    EXPECT_EQ(sugestoes(*session, QStringLiteral("PACKING"), 3), QStringList{QString()});
}

KOLVA_ON_BOTH_ENGINES(SugestoesTest);
