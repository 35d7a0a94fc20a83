/*
 * Searches an in-memory table for fields by name: on a miss findField() returns null and
 * fieldByName() throws, and on a hit both must give the same field object.
 */
#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

using namespace kolva::db;

namespace {

// Fields are found by name in any case, the name trimmed; names of the same
// length that differ in one letter are different fields.
TEST(FieldLookup, AnyCaseTrimmedAndOnlyTheFieldNamed)
{
    MemTable t;
    for (const char *nome : {"NOME", "NOTA", "Ação", "DATA_EMISSÃO", "SIF", "sif2"})
        t.addField(QString::fromUtf8(nome), FieldType::String, 20);
    t.open();

    // achado is the spelling the field was added with, which a hit must return whatever case was
    // searched; null marks a miss.
    struct Case { const char *procurado; const char *achado; };
    // Case folding covers accented letters, so "AÇÃO" finds "Ação", but accents count: "Acao"
    // finds nothing. Only outer blanks are trimmed, so "NO ME" misses.
    const Case cases[] = {
        {"NOME", "NOME"},
        {"nome", "NOME"},
        {"NoTa", "NOTA"},
        {"  nota\t", "NOTA"},
        {"AÇÃO", "Ação"},
        {"ação", "Ação"},
        {"data_emissão", "DATA_EMISSÃO"},
        {"Sif", "SIF"},
        {"SIF2", "sif2"},
        {"NOM", nullptr},
        {"NOMES", nullptr},
        {"NOMA", nullptr},
        {"Acao", nullptr},
        {"NO ME", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        const QString procurado = QString::fromUtf8(c.procurado);
        SCOPED_TRACE(procurado.toStdString());
        Field *f = t.findField(procurado);
        if (!c.achado) {
            EXPECT_EQ(f, nullptr);
            EXPECT_THROW(t.fieldByName(procurado), DbError);
            continue;
        }
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->fieldName(), QString::fromUtf8(c.achado));
        EXPECT_EQ(&t.fieldByName(procurado), f);
    }
}

} // namespace
