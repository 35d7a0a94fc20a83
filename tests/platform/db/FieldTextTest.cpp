// Numbers and dates read as text: whole numbers and four-digit years are
// written directly, and must come out as the general formatting writes
// them, from a record read by a query and from a value alike.
#include "DbTestSupport.h"

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

#include <cmath>
#include <limits>
#include <random>

using namespace kolva::db;

namespace {

// What a number's text always was: 15 significant digits, a decimal comma.
QString general(double d)
{
    // QString::number writes a point whatever the locale, so the replacement gives the comma. With
    // 15 digits, 'g' changes to an exponent at 1e15: 999999999999999 stays whole while 1e15
    // becomes "1e+15".
    QString s = QString::number(d, 'g', 15);
    s.replace(u'.', u',');
    return s;
}

QString general(QDate d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

std::vector<double> numbers()
{
    // The fixed values sit on both sides of the 15-digit limit and add fractions, a whole number
    // beyond what a double holds exactly, and very large and very small magnitudes.
    std::vector<double> out = {0, 1, -1, 7, 42, 100, 1e6, 123456789012345.0, -123456789012345.0, 999999999999999.0,
                               -999999999999999.0, 1e15, -1e15, 1e16, 9007199254740993.0, 2.5, -0.5, 0.1, 1e-7,
                               12345678.9, 602.5, 1e300, -4.9e-324};
    // The constant seed gives the same values in every run, so a failure can be repeated.
    std::mt19937_64 random(53);
    for (int i = 0; i < 3000; ++i) {
        const int digits = int(random() % 18);
        // Picks a length from 0 to 17, and the division cuts an 18-digit number down to it: with
        // 3, dividing by 1e15 and truncating leaves 0 to 999. Lengths 16 and 17 go past the limit
        // for plain digits.
        const double whole = std::trunc(double(random() % 1000000000000000000ULL) / std::pow(10.0, 18 - digits));
        out.push_back(i % 2 ? whole : -whole);
        out.push_back(whole / 4);
        // The shift leaves 53 random bits, which a double holds exactly, and ldexp spreads them
        // over exponents from -60 to 59.
        out.push_back(std::ldexp(double(random() >> 11), int(random() % 120) - 60));
    }
    return out;
}

std::vector<QDate> dates()
{
    std::vector<QDate> out = {QDate(1, 1, 1), QDate(9999, 12, 31), QDate(2024, 2, 29), QDate(1900, 1, 1),
                              QDate(999, 7, 4), QDate(10, 10, 10), QDate(2000, 12, 9)};
    std::mt19937 random(53);
    // There are 3652059 days from 1 January of year 1 to 31 December 9999, so the offsets 0 to
    // 3652058 stay within four-digit years.
    for (int i = 0; i < 3000; ++i)
        out.push_back(QDate(1, 1, 1).addDays(qint64(random() % 3652059)));
    return out;
}

class FieldText : public test::DbFixture {};

TEST_F(FieldText, NumbersAndDatesOfAQueryReadAsTheGeneralFormatWritesThem)
{
    auto session = openSession();
    session->executeScript(QStringLiteral("CREATE TABLE KOLVA_VEN.TEXTOS (ID INTEGER PRIMARY KEY, N NUMBER(24,6), D DATE);"));
    const std::vector<double> n = numbers();
    const std::vector<QDate> d = dates();
    // The lists differ in length, so the longer one sets the row count and the modulo below starts
    // the shorter one again.
    const size_t count = std::max(n.size(), d.size());
    // One transaction for all the rows spares a commit for each of the thousands of inserts.
    session->startTransaction();
    auto st = session->prepare(QStringLiteral("INSERT INTO KOLVA_VEN.TEXTOS VALUES (?1, ?2, ?3)"));
    for (size_t i = 0; i < count; ++i) {
        st->reset();
        // Bind positions count from 0 while the SQL numbers its parameters from 1, so 0 fills ?1.
        st->bindInteger(0, qint64(i));
        st->bindDouble(1, n[i % n.size()]);
        st->bindDate(2, d[i % d.size()]);
        st->step();
    }
    // Releases the statement itself before the commit, unlike st->reset() in the loop, which
    // readies it to run again.
    st.reset();
    session->commit();
    Query q;
    q.setSession(session);
    // Without an update object, cached updates are what allow the edit() in the loop.
    q.setCachedUpdates(true);
    q.sql().setText(QStringLiteral("SELECT N, D FROM KOLVA_VEN.TEXTOS ORDER BY ID"));
    q.open();
    ASSERT_EQ(size_t(q.recordCount()), count);
    Field &number = q.fieldByName(QStringLiteral("N"));
    Field &date = q.fieldByName(QStringLiteral("D"));
    ASSERT_EQ(number.dataType(), FieldType::Float);
    ASSERT_EQ(date.dataType(), FieldType::Date);
    int shown = 0;
    for (q.first(); !q.eof(); q.next()) {
        // The expected text is built from the value read back, not from the one inserted, so the
        // column's storage of the number does not affect the comparison.
        const double value = number.asFloat();
        EXPECT_EQ(number.asString(), general(value)) << "number " << qPrintable(QString::number(value, 'g', 17));
        EXPECT_EQ(date.asString(), general(date.asDate()));
        // The record's values (the edit buffer) read the same.
        q.edit();
        EXPECT_EQ(number.asString(), general(value));
        EXPECT_EQ(date.asString(), general(date.asDate()));
        q.cancel();
        ++shown;
    }
    EXPECT_EQ(size_t(shown), count);
}

TEST_F(FieldText, ValuesOfEveryKindReadAsTheGeneralFormatWritesThem)
{
    MemTable t;
    t.addField(QStringLiteral("N"), FieldType::Float);
    t.addField(QStringLiteral("D"), FieldType::Date);
    t.open();
    std::vector<double> n = numbers();
    // These have no plain run of digits to write: the sign of a negative zero, the infinities and
    // NaN must come out as the general format gives them.
    n.push_back(-0.0);
    n.push_back(std::numeric_limits<double>::infinity());
    n.push_back(-std::numeric_limits<double>::infinity());
    n.push_back(std::numeric_limits<double>::quiet_NaN());
    std::vector<QDate> d = dates();
    // Years outside 1 to 9999 cannot be written as four plain digits.
    d.push_back(QDate(10000, 1, 1));
    d.push_back(QDate(-44, 3, 15));
    d.push_back(QDate(123456, 5, 6));
    for (size_t i = 0; i < std::max(n.size(), d.size()); ++i) {
        t.append();
        t.fieldByName(QStringLiteral("N")).setValue(n[i % n.size()]);
        t.fieldByName(QStringLiteral("D")).setValue(d[i % d.size()]);
        t.post();
    }
    for (t.first(); !t.eof(); t.next()) {
        Field &number = t.fieldByName(QStringLiteral("N"));
        Field &date = t.fieldByName(QStringLiteral("D"));
        EXPECT_EQ(number.asString(), general(number.asFloat()))
            << "number " << qPrintable(QString::number(number.asFloat(), 'g', 17));
        EXPECT_EQ(date.asString(), general(date.asDate())) << qPrintable(date.asDate().toString(Qt::ISODate));
    }
    // What these texts have always been.
    const struct { double value; const char *text; } pinned[] = {
        {123456789012345.0, "123456789012345"}, {1e15, "1e+15"}, {2.5, "2,5"}, {-7, "-7"}, {0, "0"}};
    // Literal texts catch a change that would alter general() and the field alike. Each row is
    // cancelled, so none stays in the table.
    for (const auto &p : pinned) {
        t.append();
        t.fieldByName(QStringLiteral("N")).setValue(p.value);
        EXPECT_EQ(t.fieldByName(QStringLiteral("N")).asString(), QString::fromLatin1(p.text));
        t.cancel();
    }
    t.append();
    t.fieldByName(QStringLiteral("D")).setValue(QDate(7, 3, 1));
    EXPECT_EQ(t.fieldByName(QStringLiteral("D")).asString(), QStringLiteral("01/03/0007"));
    t.cancel();
}

} // namespace
