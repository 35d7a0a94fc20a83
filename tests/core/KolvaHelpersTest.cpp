/*
 * Tests small helpers of the core: the check on table and column names, the choice of the computer
 * name and the IIF function. The name check comes in a form that returns a bool and forms that
 * throw std::invalid_argument, for one name or a comma-separated list. The computer name is tested
 * first through nomeComputadorDe, which gets its inputs as arguments, and then through
 * BuscaNomeComputador, which reads the environment.
 */
#include "core/Kolva.h"

#include <QSysInfo>
#include <gtest/gtest.h>

using namespace kolva::core;

TEST(Identificador, PlainNamesOnly)
{
    struct Case { const char *nome; bool ok; };
    // A name starts with an ASCII letter and goes on with letters, digits, underscore, $ or #; one
    // dot may join two such names. Blanks, quotes, punctuation and accented letters are refused.
    const Case cases[] = {
        {"EMPRESA", true},
        {"KOLVA_FIS.EMPRESA", true},
        {"kolva_fis.empresa", true},
        {"SYS$X#1", true},
        {"A1", true},
        {"", false},
        {"1ABC", false},
        {"_ABC", false},
        {"A.B.C", false},
        {"A.", false},
        {".A", false},
        {"A B", false},
        {"A;DROP TABLE X", false},
        {"A--", false},
        {"\"A\"", false},
        {"RAZAO_SOCIAL NOME", false},
        {"COUNT(*)", false},
        {"CAMPOÇ", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromUtf8(c.nome);
        EXPECT_EQ(identificadorValido(nome), c.ok);
        if (c.ok)
            EXPECT_NO_THROW(checaIdentificador(nome));
        else
            EXPECT_THROW(checaIdentificador(nome), std::invalid_argument);
    }
}

TEST(Identificador, ListOfColumns)
{
    // Blanks around the commas are tolerated, but each item must pass as a name by itself, so an
    // empty item or an empty list throws.
    EXPECT_NO_THROW(checaListaIdentificadores(QStringLiteral("A, B ,E.C")));
    EXPECT_NO_THROW(checaListaIdentificadores(QStringLiteral("A")));
    EXPECT_THROW(checaListaIdentificadores(QStringLiteral("A,,B")), std::invalid_argument);
    EXPECT_THROW(checaListaIdentificadores(QStringLiteral("A, B FROM X --")), std::invalid_argument);
    EXPECT_THROW(checaListaIdentificadores(QString()), std::invalid_argument);
}

TEST(NomeComputador, VariableOrMachineName)
{
    const QString maquina = QStringLiteral("estacao-expedicao-07.frigorifico.local");
    const QString daMaquina = QStringLiteral("ESTACAO-EXPEDIC"); // no domain, 15 characters
    struct Case { std::optional<QString> var; QString esperado; };
    const Case cases[] = {
        {QStringLiteral("caixa-03"), QStringLiteral("CAIXA-03")},
        {QStringLiteral("  balança12 "), QStringLiteral("  BALANÇA12 ")}, // raw value, upper-cased
        {std::nullopt, daMaquina},
        {QString(), daMaquina},
        {QStringLiteral("   "), daMaquina},
        {QStringLiteral("Console"), daMaquina},
        {QStringLiteral(" Console "), daMaquina},
        {QStringLiteral("MS Sans Serif"), daMaquina},
        {QStringLiteral("abc"), daMaquina},
        {QStringLiteral(" abc  "), daMaquina},
        {QStringLiteral("abcd"), QStringLiteral("ABCD")},
        {QStringLiteral("PC??01"), daMaquina},
        {QStringLiteral("PC\u00FF01"), daMaquina},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.var.value_or(QStringLiteral("<unset>")).toStdString());
        EXPECT_EQ(nomeComputadorDe(c.var, maquina), c.esperado);
    }
    EXPECT_EQ(nomeComputadorDe(std::nullopt, QStringLiteral("curto")), QStringLiteral("CURTO"));
}

TEST(NomeComputador, ReadsTheEnvironment)
{
    qputenv("ClientName", "terminal-fiscal");
    EXPECT_EQ(BuscaNomeComputador(), QStringLiteral("TERMINAL-FISCAL"));
    qputenv("ClientName", "Console");
    EXPECT_EQ(BuscaNomeComputador(),
              QSysInfo::machineHostName().section(u'.', 0, 0).left(15).toUpper());
    // The variable belongs to the whole process, so it is removed to keep later tests from seeing
    // Console.
    qunsetenv("ClientName");
}

TEST(IIF, PicksByCondition)
{
    EXPECT_EQ(IIF(true, 1, QStringLiteral("x")), QVariant(1));
    EXPECT_EQ(IIF(false, 1, QStringLiteral("x")), QVariant(QStringLiteral("x")));
    // The condition need not be a bool: 0 picks the second value and 2, like other nonzero
    // numbers, the first. A null QVariant that is picked comes back null.
    EXPECT_EQ(IIF(0, QStringLiteral("a"), QStringLiteral("b")), QVariant(QStringLiteral("b")));
    EXPECT_EQ(IIF(2, QStringLiteral("a"), QStringLiteral("b")), QVariant(QStringLiteral("a")));
    EXPECT_TRUE(IIF(true, QVariant(), 5).isNull());
}
